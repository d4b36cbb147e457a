// The batch run driven through a recording window: every window-bound step, message box and progress
// call lands in one event list, so the order of what the user would see is checked as a whole.
#include "batch/TarvolinCore.h"
#include "model/RewriteFailure.h"
#include "platform/Exceptions.h"
#include "platform/MessageBox.h"
#include "support/FakeFileSystem.h"
#include "support/FreshRunLog.h"
#include "support/ModelTestSupport.h"
#include "support/RunLog.h"
#include "support/ScopedTransformTable.h"
#include "support/TestFiles.h"
#include "transformfile/TransformFileLoader.h"
#include "transformfile/TransformTable.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::string>;

// Progress window that writes each call into the window's own event list, so progress calls and
// window calls appear in one order.
class CRecordingProgress : public IBatchProgress {
public:
    CRecordingProgress(Events& events, int cancelAtPump) : m_events(events), m_nCancelAtPump(cancelAtPump) {}
    // Logged so a test sees when the run destroys the progress window relative to its messages.
    ~CRecordingProgress() override { m_events.push_back("progress deleted"); }

    bool BeginModal(const std::string& caption, bool) override {
        m_events.push_back("BeginModal " + caption);
        return true;
    }
    void SetRange(int lower, int upper, int step) override {
        m_events.push_back("SetRange " + std::to_string(lower) + " " + std::to_string(upper) + " " +
                           std::to_string(step));
    }
    void SetText(const std::string& text) override { m_events.push_back("SetText " + text); }
    // Logs the new position and returns the old one: the first call logs Step 1 and returns 0.
    int Step() override {
        m_events.push_back("Step " + std::to_string(++m_nPosition));
        return m_nPosition - 1;
    }
    // Counts pumps and sets the request on the matching one; the request then stays set for every
    // later pump and for IsCancelRequested.
    bool PumpMessages(bool cancelOnEscape) override {
        m_events.push_back(cancelOnEscape ? "Pump escape" : "Pump");
        if (++m_nPumps == m_nCancelAtPump) {
            m_bCancelRequested = true;
        }
        return m_bCancelRequested;
    }
    bool IsCancelRequested() const override { return m_bCancelRequested; }

private:
    Events& m_events;
    int m_nCancelAtPump;
    int m_nPosition = 0;
    int m_nPumps = 0;
    bool m_bCancelRequested = false;
};

// Stands in for the window: each overridden CTarvolinCore hook that would touch the screen records
// an event instead.
class CRecordingWindow : public CTarvolinCore {
public:
    Events m_events;
    // The n-th PumpMessages (from 1) finds the Cancel button pressed; 0 never.
    int m_nCancelAtPump = 0;
    // With m_bRecordOutputs: "NAME sG STATUS REASON" per record, output by its file name.
    Events m_records;

protected:
    // kStatus is indexed by the status value, so it keeps the order written, failed, skipped; a
    // failure of b_1.mdl in group 0 reads "b_1.mdl s0 failed cannot write output file".
    void OnOutputRecord(const COutputRecord& record) override {
        static const char* const kStatus[] = {"written", "failed", "skipped"};
        m_records.push_back(std::filesystem::path(record.m_strOutputPath).filename().string() + " s" +
                            std::to_string(record.m_nGroup) + " " +
                            kStatus[static_cast<int>(record.m_status)] +
                            (record.m_strReason.empty() ? "" : " " + record.m_strReason));
    }
    // The refresh towards the screen records m_strStatus, so tests see the status the user would
    // be shown at that point.
    bool UpdateData(bool bSaveAndValidate) override {
        m_events.push_back(bSaveAndValidate ? "UpdateData in" : "UpdateData out: " + m_strStatus);
        return true;
    }
    void OnSelectionCleared() override { m_events.push_back("selection cleared"); }
    // m_nCancelAtPump is read when the progress window is made, so a test sets it before OnGo.
    std::unique_ptr<IBatchProgress> CreateProgressWindow(const std::string& caption) override {
        m_events.push_back("progress created " + caption);
        return std::make_unique<CRecordingProgress>(m_events, m_nCancelAtPump);
    }
};

// Members are destroyed in reverse order: the message handler and the window go before the scratch
// folder, the transform table and the log reset.
class BatchRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(m_dir.Path() / "in");
        std::filesystem::create_directory(m_dir.Path() / "out");
        m_window.m_strDestDir = m_dir / "out";
    }

    void OpenLog() {
        // Tests that never call this run without an open log, and only those that call it read
        // Log().
        theLog.m_nLogLevel = 1;
        ASSERT_TRUE(theLog.OpenLog(m_dir / "run.log"));
    }
    std::string Log() const { return ReadFileBytes(m_dir.Path() / "run.log"); }

    // Groups that scale by 2, each with its match and substitute.
    void SetGroups(const std::vector<std::pair<std::string, std::string>>& patterns) {
        std::vector<CTransformGroup> groups;
        for (const auto& [match, substitute] : patterns) {
            groups.push_back(MakeDefaultGroup(match, substitute));
            const CQuietLog quiet;
            groups.back().SetScale(2, 2, 2);
        }
        // Fill drops whatever the table held, so a repeated SetGroups replaces the groups instead
        // of adding to them.
        m_table.Fill(groups);
    }

    // Source files in in/, selected in this order.
    void Select(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            const std::string path = m_dir / ("in/" + name);
            // Names beginning with missing are selected but never written, so opening them fails
            // during the run.
            if (!name.starts_with("missing")) {
                // Each source is one node named after the file stem, with the single vertex 1 2 3;
                // a scale of 2 makes it 2 4 6.
                WriteFileBytes(path,
                               "node " + name.substr(0, name.find('.')) + "\r\n  verts 1\r\n    1 2 3\r\n");
            }
            m_window.m_arrSourceFiles.push_back(path);
        }
        // Counts only this call's names, so between runs the array must be cleared first, as the
        // cancel test does.
        m_window.m_nSourceFiles = static_cast<int>(names.size());
    }

    std::vector<std::string> Outputs() const { return FileNamesIn(m_dir.Path() / "out"); }

    CFreshRunLog m_freshLog;
    CScopedTransformTable m_table;
    CTempDir m_dir;
    CRecordingWindow m_window;
    // Every message box is recorded in the same event list and answered at once with IDOK, so no
    // run waits for the user.
    const CScopedMessageBoxHandler m_handler{[this](const std::string& text, UINT) {
        m_window.m_events.push_back("message " + text);
        return IDOK;
    }};
};

TEST_F(BatchRunTest, NothingSelectedShowsOneMessageAndLogsNothing) {
    OpenLog();
    // Without a selection the run stops after reading the controls: no progress window appears and
    // the opened log stays empty.
    m_window.OnGo();
    EXPECT_EQ(m_window.m_events, (Events{"UpdateData in", "message No files selected to process."}));
    EXPECT_EQ(Log(), "");
}

TEST_F(BatchRunTest, AnEmptyDestinationIsRefusedBeforeAnythingHappens) {
    OpenLog();
    SetGroups({{"*", "*_x"}});
    Select({"a.mdl"});
    m_window.m_strDestDir.clear();
    // The empty destination is caught before any progress window or log line, although a group and
    // a file are ready.
    m_window.OnGo();
    EXPECT_EQ(m_window.m_events, (Events{"UpdateData in", "message No destination directory selected."}));
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(Outputs().empty());
}

TEST_F(BatchRunTest, OneFileWithoutGroupsIsOpenedAndNothingWritten) {
    OpenLog();
    Select({"a.mdl"});
    m_window.OnGo();
    // SetRange spans 0 to the file count in steps of 1; the one Pump after the file is where a
    // cancel would be seen.
    EXPECT_EQ(m_window.m_events,
              (Events{"UpdateData in", "progress created Tarvolin Progress", "BeginModal Progress",
                      "SetRange 0 1 1", "SetText Processing...", "Step 1", "Pump escape", "progress deleted",
                      "UpdateData out: Ready", "message Finished Processing!"}));
    EXPECT_EQ(Log(), Crlf("Processing...\nOpening new input file for a\nFinished Processing!\n"));
    EXPECT_TRUE(Outputs().empty());
}

TEST_F(BatchRunTest, GroupsRunInTableOrderAndOnlyWhereTheyMatch) {
    OpenLog();
    // zzz matches nothing, so it gets no SetText and no output, while the other two groups run in
    // table order.
    SetGroups({{"a*", "*_one"}, {"zzz", "*_never"}, {"*", "*_two"}});
    Select({"a.mdl"});
    m_window.OnGo();
    const Events expected{"UpdateData in",
                          "progress created Tarvolin Progress",
                          "BeginModal Progress",
                          "SetRange 0 1 1",
                          "SetText Processing...",
                          "Step 1",
                          "SetText Processing a_one.mdl",
                          "SetText Processing a_two.mdl",
                          "Pump escape",
                          "progress deleted",
                          "UpdateData out: Ready",
                          "message Finished Processing!"};
    EXPECT_EQ(m_window.m_events, expected);
    EXPECT_EQ(Log(), Crlf("Processing...\nOpening new input file for a\nProcessing a_one.mdl\n"
                          "Processing a_two.mdl\nFinished Processing!\n"));
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"a_one.mdl", "a_two.mdl"}));
    // The node takes the output's stem, and 1 2 3 scaled by 2 is written with seven decimals and a
    // dot, although the tests run in a decimal-comma locale.
    EXPECT_EQ(ReadFileBytes(m_dir.Path() / "out/a_two.mdl"),
              Crlf("node a_two\n  verts 1\n    2.0000000 4.0000000 6.0000000\n"));
    EXPECT_EQ(m_window.m_lastRun.m_nOutputsWritten, 2);
}

TEST_F(BatchRunTest, CancelTakesEffectAfterTheFileInProgress) {
    // One pump follows each file. At 2 the cancel comes after b, so c is never opened; at 3 it
    // comes after c, so all three are written and the run still counts as cancelled.
    for (const int cancelAt : {2, 3}) {
        // Each pass resets the log, the outputs, the events and the selection, so nothing from the
        // previous pass is counted.
        const CFreshRunLog freshLog;
        std::filesystem::remove_all(m_dir.Path() / "out");
        std::filesystem::create_directory(m_dir.Path() / "out");
        std::filesystem::remove(m_dir.Path() / "run.log");
        m_window.m_events.clear();
        m_window.m_arrSourceFiles.clear();
        m_window.m_nCancelAtPump = cancelAt;
        OpenLog();
        SetGroups({{"*", "*_x"}});
        Select({"a.mdl", "b.mdl", "c.mdl"});
        m_window.OnGo();
        const std::vector<std::string> written =
            cancelAt == 2 ? std::vector<std::string>{"a_x.mdl", "b_x.mdl"}
                          : std::vector<std::string>{"a_x.mdl", "b_x.mdl", "c_x.mdl"};
        EXPECT_EQ(Outputs(), written);
        const Events& events = m_window.m_events;
        // On a cancel the message comes before the progress window is deleted.
        const Events tail{"message Processing cancelled.", "progress deleted", "UpdateData out: Ready"};
        ASSERT_GE(events.size(), tail.size());
        EXPECT_EQ(Events(events.end() - 3, events.end()), tail) << cancelAt;
        // Even a cancelled run ends its log with the last output and Finished Processing!.
        EXPECT_TRUE(Log().ends_with(Crlf("Processing " + written.back() + "\nFinished Processing!\n")))
            << Log();
        EXPECT_EQ(Log().find("input file for c") == std::string::npos, cancelAt == 2);
        EXPECT_TRUE(m_window.m_lastRun.m_bCancelled);
    }
}

TEST_F(BatchRunTest, AFailedFileIsReportedAndTheRunGoesOn) {
    OpenLog();
    SetGroups({{"*", "*_x"}});
    Select({"missing.mdl", "b.mdl", "c.mdl"});
    m_window.OnGo();
    const Events& events = m_window.m_events;
    const auto error = std::find(events.begin(), events.end(), "message Error processing files.");
    ASSERT_NE(error, events.end());
    // The missing source fails right after its step, before any SetText, and the run goes on to b
    // and c.
    EXPECT_EQ(*(error - 1), "Step 1");
    EXPECT_EQ(events.back(), "message Finished Processing!");
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"b_x.mdl", "c_x.mdl"}));
    // The failed list holds full paths, and the started count includes the file that failed.
    EXPECT_EQ(m_window.m_lastRun.m_arrFailedFiles, (std::vector<std::string>{m_dir / "in/missing.mdl"}));
    EXPECT_EQ(m_window.m_lastRun.m_nSourcesStarted, 3);
}

TEST_F(BatchRunTest, AnOutputThatCannotBeCreatedSkipsTheFilesRemainingGroups) {
    OpenLog();
    SetGroups({{"*", "*_1"}, {"*", "*_2"}, {"*", "*_3"}});
    Select({"a.mdl", "b.mdl"});
    // A folder where a_2.mdl should go makes that output fail to open.
    std::filesystem::create_directory(m_dir.Path() / "out/a_2.mdl");
    m_window.OnGo();
    // a_2.mdl is listed only because of the folder; a_3 is skipped once a_2 fails, so four outputs
    // are written: a_1 and all three of b.
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"a_1.mdl", "a_2.mdl", "b_1.mdl", "b_2.mdl", "b_3.mdl"}));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.Path() / "out/a_2.mdl"));
    EXPECT_EQ(ReadFileBytes(m_dir.Path() / "out/a_1.mdl"),
              Crlf("node a_1\n  verts 1\n    2.0000000 4.0000000 6.0000000\n"));
    const Events& events = m_window.m_events;
    const auto error = std::find(events.begin(), events.end(), "message Error processing files.");
    ASSERT_NE(error, events.end());
    // The error box follows a_1's text directly, so a_2 gets no SetText before it.
    EXPECT_EQ(*(error - 1), "SetText Processing a_1.mdl");
    EXPECT_EQ(m_window.m_lastRun.m_nOutputsWritten, 4);
}

// The records of a run name, for each pair not written, the reason the run knows, also where the file
// system fails under an output; after a cancel, the files not begun are skipped.
TEST_F(BatchRunTest, RecordsTellWhyEachPairWasNotWritten) {
    SetGroups({{"*", "*_1"}, {"*", "*_2"}});
    Select({"a.mdl", "b.mdl", "c.mdl"});
    m_window.m_bRecordOutputs = true;
    // The second pump, after b, cancels, so both pairs of c are skipped as cancelled.
    m_window.m_nCancelAtPump = 2;
    CFakeFileSystem fileSystem;
    const CScopedFileSystem faults(&fileSystem);
    // Each small output goes out in one write: a's two are written, the disk is full from b's first on.
    std::size_t writes = 0;
    // The int argument is ignored, and writes is captured by reference, so the count runs across
    // all outputs instead of starting again for each file.
    fileSystem.FillDiskAfter(0, [&writes](int) { return ++writes > 2; });
    m_window.OnGo();
    // Groups show as s0 and s1, counted from 0; after b_1 fails, b_2 is skipped for that reason
    // and never tried.
    EXPECT_EQ(
        m_window.m_records,
        (Events{"a_1.mdl s0 written", "a_2.mdl s1 written", "b_1.mdl s0 failed cannot write output file",
                "b_2.mdl s1 skipped an earlier group of the source failed",
                "c_1.mdl s0 skipped the run was cancelled", "c_2.mdl s1 skipped the run was cancelled"}));
}

// Both the exception type and, for CTextException, its exact message text decide the words;
// anything not recognised, even a thrown int, gives unexpected error.
TEST(RewriteFailure, NamesTheErrorsOfARewrite) {
    const std::string source = "in/a.mdl";
    // The two CFileException cases differ in both cause and path: fileNotFound on the source reads
    // as a read problem, and diskFull on an output reads as a write problem.
    const std::pair<std::exception_ptr, const char*> cases[] = {
        {std::make_exception_ptr(CFileException(CFileException::fileNotFound, ENOENT, source)),
         "cannot read source"},
        {std::make_exception_ptr(CFileException(CFileException::diskFull, ENOSPC, "out/a.mdl")),
         "cannot write output file"},
        {std::make_exception_ptr(CTextException("Invalid file name.")), "source has no file name"},
        {std::make_exception_ptr(CTextException("Invalid model file.")), "not an ASCII model file"},
        {std::make_exception_ptr(CTextException("Cannot open output file.")), "cannot open output file"},
        {std::make_exception_ptr(CTextException("Unexepected EOF processing tverts")),
         "unexpected end of file"},
        {std::make_exception_ptr(std::bad_alloc()), "out of memory"},
        {std::make_exception_ptr(CTextException("something else")), "unexpected error"},
        {std::make_exception_ptr(42), "unexpected error"},
    };
    for (const auto& [error, words] : cases) {
        EXPECT_EQ(DescribeRewriteFailure(error, source), words);
    }
}

TEST_F(BatchRunTest, NoOutputReplacesTheRunLogOrTheLoadedTransformationFile) {
    OpenLog();
    // Groups a and b map to the fixed names log and ini, which the symlinks below point at the run
    // log and at the loaded transformation file.
    WriteFileBytes(m_dir / "t.ini", Crlf("[Global]\nnTransforms=3\n[s0]\nmatch=a\nsubstitute=log\n"
                                         "[s1]\nmatch=b\nsubstitute=ini\n[s2]\nmatch=c\nsubstitute=*_x\n"));
    m_window.LoadTransformationFile(m_dir / "t.ini");
    const std::string ini = ReadFileBytes(m_dir.Path() / "t.ini");
    std::filesystem::create_symlink(m_dir / "run.log", m_dir / "out/log.mdl");
    std::filesystem::create_symlink(m_dir / "t.ini", m_dir / "out/ini.mdl");
    m_window.m_strDestDir = m_dir / "out";
    Select({"a.mdl", "b.mdl", "c.mdl"});
    m_window.OnGo();
    // The run fails a and b instead of writing through either symlink, leaves both links and t.ini
    // as they were, and still writes c.
    EXPECT_EQ(m_window.m_lastRun.m_arrFailedFiles,
              (std::vector<std::string>{m_dir / "in/a.mdl", m_dir / "in/b.mdl"}));
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"c_x.mdl", "ini.mdl", "log.mdl"}));
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "out/log.mdl"));
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "out/ini.mdl"));
    EXPECT_EQ(ReadFileBytes(m_dir.Path() / "t.ini"), ini);
    // The log still begins with the run's first line, so no output replaced it.
    EXPECT_TRUE(Log().starts_with(Crlf("Processing...\n"))) << Log();
}

TEST_F(BatchRunTest, ProgressStepsBeforeEachFile) {
    SetGroups({{"*", "*_x"}});
    Select({"a.mdl", "b.mdl", "c.mdl", "d.mdl"});
    m_window.OnGo();
    Events steps;
    for (const auto& event : m_window.m_events) {
        if (event.starts_with("Step") || event.starts_with("SetText Processing ") ||
            event.starts_with("SetRange")) {
            steps.push_back(event);
        }
    }
    // Each Step comes before the text of the file it counts, and the range is 0 to 4 for four
    // files.
    EXPECT_EQ(steps, (Events{"SetRange 0 4 1", "Step 1", "SetText Processing a_x.mdl", "Step 2",
                             "SetText Processing b_x.mdl", "Step 3", "SetText Processing c_x.mdl", "Step 4",
                             "SetText Processing d_x.mdl"}));
}

TEST_F(BatchRunTest, ARepeatedRunReplacesItsOutputs) {
    SetGroups({{"*", "*_x"}});
    Select({"a.mdl"});
    m_window.OnGo();
    // The source changes between runs; 1 1 1 scaled by 2 shows that the second run's output
    // replaced the first.
    WriteFileBytes(m_dir.Path() / "in/a.mdl", "node a\r\n  verts 1\r\n    1 1 1\r\n");
    m_window.OnGo();
    EXPECT_EQ(ReadFileBytes(m_dir.Path() / "out/a_x.mdl"),
              Crlf("node a_x\n  verts 1\n    2.0000000 2.0000000 2.0000000\n"));
    EXPECT_EQ(m_window.m_strStatus, "Ready");
}

TEST_F(BatchRunTest, TheSelectionResetEndsInAwaitingInput) {
    Select({"a.mdl"});
    m_window.ResetSelection();
    EXPECT_TRUE(m_window.m_arrSourceFiles.empty());
    EXPECT_EQ(m_window.m_nSourceFiles, 0);
    // Clearing the selection ends with a refresh that shows Awaiting input files...; no message
    // box appears.
    EXPECT_EQ(m_window.m_events, (Events{"selection cleared", "UpdateData out: Awaiting input files..."}));
}

} // namespace
