/*
 * Runs one job in a fresh temporary folder and records all it produced. CRecordedBatch swaps the
 * core's progress window, message boxes and record callback for hooks that append text to one
 * event list, so their relative order is kept. RunJob fills the folder, makes it current, runs the
 * sources, closes the log and then reads the folder back recursively. FirstDifference compares two
 * snapshots, first the summary, then events, then files, and returns the first mismatch or an
 * empty string.
 */
#include "BatchSnapshot.h"

#include "batch/TarvolinCore.h"
#include "platform/MessageBox.h"
#include "support/CurrentFolder.h"
#include "support/FreshRunLog.h"
#include "support/HandCounts.h"
#include "support/RunLog.h"
#include "support/ScopedTransformTable.h"
#include "support/TestFiles.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class CRecordedProgress : public IBatchProgress {
public:
    explicit CRecordedProgress(std::vector<std::string>& events) : m_events(events) {}
    // Always agrees to start, and never reports a cancel, so a run recorded here goes through
    // every source.
    bool BeginModal(const std::string&, bool) override { return true; }
    void SetRange(int lower, int upper, int step) override {
        m_events.push_back("range " + std::to_string(lower) + " " + std::to_string(upper) + " " +
                           std::to_string(step));
    }
    void SetText(const std::string& text) override { m_events.push_back("text " + text); }
    // Each step is recorded; the value 0 it returns carries no information.
    int Step() override {
        m_events.push_back("step");
        return 0;
    }
    // How often a run looks for a cancel depends on how it runs; only what it does with one shows.
    bool PumpMessages(bool) override { return false; }
    bool IsCancelRequested() const override { return false; }

private:
    std::vector<std::string>& m_events;
};

std::string RecordText(const COutputRecord& record) {
    // Indexed by the status's underlying value, 0 to 2.
    static const char* const kStatus[] = {"written", "failed", "skipped"};
    return "record " + record.m_strSource + " s" + std::to_string(record.m_nGroup) + " " +
           record.m_strOutputPath + " " + kStatus[static_cast<int>(record.m_status)] + " (" +
           record.m_strReason + ")" + CountsFields(record.m_counts);
}

class CRecordedBatch : public CTarvolinCore {
public:
    std::vector<std::string> m_events;
    std::vector<COutputRecord> m_records;

protected:
    void OnOutputRecord(const COutputRecord& record) override {
        m_events.push_back(RecordText(record));
        m_records.push_back(record);
    }
    bool UpdateData(bool) override { return true; }
    void OnSelectionCleared() override {}
    std::unique_ptr<IBatchProgress> CreateProgressWindow(const std::string&) override {
        return std::make_unique<CRecordedProgress>(m_events);
    }
};

// Uses the same key form as CBatchJob: a folder gets a trailing '/', and a symlink gets '@' with
// its target as the value. recursive_directory_iterator does not follow directory symlinks by
// default, so nothing behind a link is read twice.
void Collect(const fs::path& root, std::map<std::string, std::string>& files) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (entry.is_symlink()) {
            files[name + "@"] = fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            files[name + "/"] = "";
        } else {
            files[name] = ReadFileBytes(entry.path());
        }
    }
}

// The cancelled flag prints as 0 or 1. The failed paths are relative because the sources are given
// that way.
std::string Summary(const CBatchSummary& run) {
    std::string summary = std::to_string(run.m_nSourcesStarted) + " started, " +
                          std::to_string(run.m_nOutputsWritten) + " written, cancelled " +
                          std::to_string(run.m_bCancelled) + ", failed:";
    for (const std::string& path : run.m_arrFailedFiles) {
        summary += " " + path;
    }
    return summary;
}

} // namespace

// create_directories on each file's parent means the map's sorted order can never put a file
// before its folder.
void MaterializeJob(const CBatchJob& job, const fs::path& folder) {
    for (const auto& [path, bytes] : job.m_files) {
        if (path.ends_with('/')) {
            fs::create_directories(folder / path);
        } else {
            fs::create_directories((folder / path).parent_path());
            WriteFileBytes(folder / path, bytes);
        }
    }
}

std::string CRunWay::Name() const {
    return std::to_string(m_nOutputsPerPass) + " outputs per read, -j " + std::to_string(m_nJobs);
}

CBatchSnapshot RunJob(const CBatchJob& job, const CRunWay& way) {
    const CTempDir scratch;
    MaterializeJob(job, scratch.Path());
    CBatchSnapshot snapshot;
    {
        const CCurrentFolder inScratch(scratch.Path());
        const CFreshRunLog freshLog;
        const CScopedTransformTable table;
        CRecordedBatch batch;
        // Every message box is answered OK, and its text and type are recorded as an event among
        // the progress calls.
        const CScopedMessageBoxHandler messages([&batch](const std::string& text, UINT type) {
            batch.m_events.push_back("message " + text + " " + std::to_string(type));
            return IDOK;
        });
        batch.LoadTransformationFile((scratch.Path() / "Tarvolin.ini").string());
        batch.m_nMaxOutputsPerPass = way.m_nOutputsPerPass;
        batch.m_nJobs = way.m_nJobs;
        batch.m_bRecordOutputs = true;
        // Relative paths, so that the failed list reads the same in every scratch folder.
        batch.m_arrSourceFiles = job.m_sources;
        // The count is set next to the list so the core sees every source, repeats included.
        batch.m_nSourceFiles = static_cast<int>(job.m_sources.size());
        batch.OnGo();
        theLog.Close();
        snapshot.m_events = std::move(batch.m_events);
        snapshot.m_records = std::move(batch.m_records);
        snapshot.m_strSummary = Summary(batch.m_lastRun);
    }
    Collect(scratch.Path(), snapshot.m_files);
    return snapshot;
}

std::string FirstDifference(const CBatchSnapshot& expected, const CBatchSnapshot& actual) {
    if (expected.m_strSummary != actual.m_strSummary) {
        return "summary: " + expected.m_strSummary + " | " + actual.m_strSummary;
    }
    // Events are compared index by index. The shorter list reads as "(none)", so an extra or
    // missing event is reported where it occurs.
    for (std::size_t i = 0; i < std::max(expected.m_events.size(), actual.m_events.size()); ++i) {
        const std::string want = i < expected.m_events.size() ? expected.m_events[i] : "(none)";
        const std::string got = i < actual.m_events.size() ? actual.m_events[i] : "(none)";
        if (want != got) {
            return "event " + std::to_string(i) + ": " + want + " | " + got;
        }
    }
    for (const auto& [name, bytes] : expected.m_files) {
        const auto found = actual.m_files.find(name);
        if (found == actual.m_files.end()) {
            return name + " is missing";
        }
        if (found->second != bytes) {
            // at is the first differing byte, or the shorter length when one file is a prefix of
            // the other. The excerpt starts 40 bytes before it: at = 100 shows bytes 60 to 139 of
            // each.
            std::size_t at = 0;
            while (at < bytes.size() && at < found->second.size() && bytes[at] == found->second[at]) {
                ++at;
            }
            return name + " differs at byte " + std::to_string(at) + ": ..." +
                   bytes.substr(at > 40 ? at - 40 : 0, 80) + " | ..." +
                   found->second.substr(at > 40 ? at - 40 : 0, 80);
        }
    }
    // Files the expected run did not leave but the actual run did.
    for (const auto& [name, bytes] : actual.m_files) {
        if (!expected.m_files.contains(name)) {
            return name + " should not be there";
        }
    }
    return {};
}
