// Whole runs over the cases in tests/cases/NAME: Tarvolin.ini is loaded, the batch run of "&Go!" takes
// every source of in/ in name order into a scratch folder, and that folder must then hold exactly the
// files of expected/ (outputs and the run log), byte for byte. messages.txt lists the message boxes shown,
// and counts.txt what each group did to each source's lines, counted by hand: the counts the run's pass
// gives its outputs must be those.
#include "support/CurrentFolder.h"
#include "support/FreshRunLog.h"
#include "support/HandCounts.h"
#include "support/RecordingBatch.h"
#include "support/RunLog.h"
#include "support/ScopedTransformTable.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Every regular file of folder with its bytes, by name.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    }
    return files;
}

std::vector<std::string> ExpectedMessages(const fs::path& caseDir) {
    std::vector<std::string> messages;
    if (fs::exists(caseDir / "messages.txt")) {
        std::istringstream lines(ReadFileBytes(caseDir / "messages.txt"));
        for (std::string line; std::getline(lines, line);) {
            messages.push_back(line);
        }
    }
    return messages;
}

// The case's transformation file loaded and its sources run as "&Go!" runs them; the messages shown.
std::vector<std::string> RunCase(const fs::path& caseDir, const std::string& destDir,
                                 std::vector<COutputRecord>* records = nullptr) {
    CRecordingBatch batch;
    batch.m_bRecordOutputs = records != nullptr;
    batch.LoadTransformationFile((caseDir / "Tarvolin.ini").string());
    std::vector<std::string> sources;
    for (const auto& entry : fs::directory_iterator(caseDir / "in")) {
        sources.push_back(entry.path().string());
    }
    std::sort(sources.begin(), sources.end());
    batch.Run(sources, destDir);
    if (records != nullptr) {
        *records = batch.m_arrRecords;
    }
    std::vector<std::string> messages;
    for (const auto& event : batch.m_arrEvents) {
        if (event.starts_with("message ")) {
            messages.push_back(event.substr(8));
        }
    }
    return messages;
}

class GoldenCase : public ::testing::TestWithParam<std::string> {
protected:
    CFreshRunLog m_freshLog;
    CScopedTransformTable m_table;
};

TEST_P(GoldenCase, WritesExactlyTheExpectedFiles) {
    const fs::path caseDir = GoldenCasesDir() / GetParam();
    const CTempDir scratch;
    const fs::path dest = scratch.Path() / "out";
    fs::create_directory(dest);
    std::vector<std::string> messages;
    {
        // The cases' logs are named relative to the current folder.
        const CCurrentFolder inDest(dest);
        messages = RunCase(caseDir, dest.string());
        theLog.Close();
    }
    EXPECT_EQ(messages, ExpectedMessages(caseDir));
    const auto written = FilesIn(dest);
    const auto expected = FilesIn(caseDir / "expected");
    for (const auto& [name, bytes] : expected) {
        const auto found = written.find(name);
        if (found == written.end()) {
            ADD_FAILURE() << name << " was not written";
        } else {
            EXPECT_EQ(found->second, bytes) << name;
        }
    }
    for (const auto& [name, bytes] : written) {
        EXPECT_TRUE(expected.contains(name)) << name << " should not have been written";
    }
}

// A pass that fails writes no output, so its counts up to the failure are the preview's alone (its own
// test compares them); here such a row must be a failed pair, and a refused source a source the run
// finds no ASCII model file.
TEST_P(GoldenCase, CountsAreTheHandCountedOnes) {
    const fs::path caseDir = GoldenCasesDir() / GetParam();
    const CTempDir scratch;
    std::vector<COutputRecord> records;
    {
        const CCurrentFolder inScratch(scratch.Path());
        RunCase(caseDir, scratch.Path().string(), &records);
        theLog.Close();
    }
    std::vector<std::string> rows;
    for (const COutputRecord& record : records) {
        const std::string name = fs::path(record.m_strSource).filename().string();
        const std::string pair = name + " s" + std::to_string(record.m_nGroup);
        if (record.m_status == COutputRecord::EStatus::Written) {
            rows.push_back(CountsRow(name, record.m_nGroup, record.m_counts));
        } else if (record.m_strReason == "not an ASCII model file") {
            rows.push_back(pair + " refused");
        } else {
            rows.push_back(pair + " fails: " + record.m_strReason);
        }
    }
    std::vector<std::string> expected = HandCountedRows(caseDir / "counts.txt");
    for (std::string& row : expected) {
        if (row.ends_with(" fails")) {
            // "NAME sG" and the twelve counts: only the pair stays.
            row = row.substr(0, row.find(' ', row.find(' ') + 1)) + " fails: unexpected end of file";
        }
    }
    EXPECT_EQ(rows, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenCase, ::testing::ValuesIn(GoldenCaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

} // namespace
