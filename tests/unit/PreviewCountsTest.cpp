// The preview's counts for every golden-file case against the table counted by hand in the case's
// counts.txt, and the messages the preview shows against those of the run (the case's messages.txt
// without the run's closing "Finished Processing!"): the preview decides as the run does. It writes no
// run-log record, also where the log is open.
#include "preview/PreviewRun.h"
#include "support/HandCounts.h"
#include "support/MessageRecorder.h"
#include "support/PreviewTestSupport.h"
#include "support/RunLog.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string Row(const CPreviewEntry& entry) {
    const std::string name = fs::path(entry.m_strSource).filename().string();
    if (entry.m_strPicture.empty()) {
        return name + " s" + std::to_string(entry.m_nGroup) + " refused";
    }
    const std::string row = CountsRow(name, entry.m_nGroup, entry.m_counts);
    return entry.m_strFailure.empty() ? row : row + " fails";
}

class PreviewCounts : public ::testing::TestWithParam<std::string> {};

TEST_P(PreviewCounts, AreTheHandCountedOnesAndTheRunsMessages) {
    const fs::path caseDir = GoldenCasesDir() / GetParam();
    const CTempDir scratch;
    const CLoadedTransforms transforms(caseDir / "Tarvolin.ini");
    const CMessageRecorder messages;
    theLog.ResetForTesting();
    theLog.m_nLogLevel = 2;
    ASSERT_TRUE(theLog.OpenLog(scratch / "run.log"));
    CPreviewRun preview((scratch.Path() / "preview").string(), "");
    for (const std::string& source : SourcesIn(caseDir / "in", (caseDir / "in/").string())) {
        preview.AddSource(source, TransformTable());
    }
    std::vector<std::string> rows;
    for (const CPreviewEntry& entry : preview.Entries()) {
        rows.push_back(Row(entry));
    }
    EXPECT_EQ(rows, HandCountedRows(caseDir / "counts.txt"));
    theLog.Close();
    theLog.ResetForTesting();
    EXPECT_EQ(ReadFileBytes(scratch.Path() / "run.log"), "");

    std::vector<std::string> runMessages = Lines(ReadFileBytes(caseDir / "messages.txt"));
    ASSERT_FALSE(runMessages.empty());
    EXPECT_EQ(runMessages.back(), "Finished Processing!");
    runMessages.pop_back();
    EXPECT_EQ(messages.Texts(), runMessages);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewCounts, ::testing::ValuesIn(GoldenCaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

} // namespace
