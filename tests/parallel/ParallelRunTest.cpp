// What only a parallel run has: a cancel while several files are in flight.
#include "batch/TarvolinCore.h"
#include "platform/MessageBox.h"
#include "support/FreshRunLog.h"
#include "support/ModelTestSupport.h"
#include "support/RunLog.h"
#include "support/ScopedTransformTable.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A progress display whose n-th look for input finds Cancel pressed.
class CCancellingProgress : public IBatchProgress {
public:
    // events is held by reference, so the vector must outlive the display. cancelAt counts calls
    // to PumpMessages from one, so 0 or a negative value never cancels.
    CCancellingProgress(std::vector<std::string>& events, int cancelAt)
        : m_events(events), m_nCancelAt(cancelAt) {}
    bool BeginModal(const std::string&, bool) override { return true; }
    void SetRange(int, int, int) override {}
    void SetText(const std::string& text) override { m_events.push_back(text); }
    // Each step is recorded as the word "step", so the test can check where steps fall among the
    // texts and messages.
    int Step() override {
        m_events.push_back("step");
        return 0;
    }
    // The || short-circuits, so counting stops once a cancel is seen and the request stays set.
    // With cancelAt 2, the first call returns false and the second and every later call return
    // true.
    bool PumpMessages(bool) override {
        m_bCancelRequested = m_bCancelRequested || ++m_nPumps == m_nCancelAt;
        return m_bCancelRequested;
    }
    bool IsCancelRequested() const override { return m_bCancelRequested; }

private:
    std::vector<std::string>& m_events;
    int m_nCancelAt;
    int m_nPumps = 0;
    bool m_bCancelRequested = false;
};

// The batch core with its window hooks stubbed out. UpdateData always succeeds, and each progress
// window it asks for records into m_events and cancels at m_nCancelAt.
class CCancelledBatch : public CTarvolinCore {
public:
    // The progress display and the message handler both write here, so texts, steps and messages
    // land in one list in the order they happened.
    std::vector<std::string> m_events;
    int m_nCancelAt = 0;

protected:
    bool UpdateData(bool) override { return true; }
    void OnSelectionCleared() override {}
    std::unique_ptr<IBatchProgress> CreateProgressWindow(const std::string&) override {
        return std::make_unique<CCancellingProgress>(m_events, m_nCancelAt);
    }
};

// Two workers take the first two files at once; a cancel asked for before the n-th file would begin
// begins no further file, and the files begun are finished and reported before the run ends.
TEST(ParallelRun, ACancelBeginsNoNewFileAndFinishesTheFilesBegun) {
    // cancelAt 1 cancels before any file begins, while 2 and 3 let one or two files begin first;
    // in every case cancelAt - 1 files start and are finished.
    for (const int cancelAt : {1, 2, 3}) {
        SCOPED_TRACE(cancelAt);
        const CTempDir dir;
        fs::create_directory(dir.Path() / "out");
        const CFreshRunLog freshLog;
        theLog.m_nLogLevel = 1;
        ASSERT_TRUE(theLog.OpenLog(dir / "run.log"));
        // One group that renames every source NAME to NAME_x in the destination.
        const CScopedTransformTable table({MakeDefaultGroup("*", "*_x")});
        CCancelledBatch batch;
        batch.m_nCancelAt = cancelAt;
        // Message boxes are recorded into the same event list and answered with IDOK.
        const CScopedMessageBoxHandler messages([&batch](const std::string& text, UINT) {
            batch.m_events.push_back("message " + text);
            return IDOK;
        });
        std::vector<std::string> written;
        std::string log = "Processing...\n";
        std::vector<std::string> events{"Processing..."};
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            batch.m_arrSourceFiles.push_back(dir / (std::string("in_") + name + ".mdl"));
            WriteFileBytes(batch.m_arrSourceFiles.back(), std::string("node ") + name + "\r\n");
            // All five sources are written, but only the first cancelAt - 1 get an expected
            // output, log lines and events. For cancelAt 3 that is in_a_x.mdl and in_b_x.mdl.
            if (static_cast<int>(written.size()) < cancelAt - 1) {
                written.push_back(std::string("in_") + name + "_x.mdl");
                log += std::string("Opening new input file for in_") + name + "\nProcessing " +
                       written.back() + "\n";
                events.insert(events.end(), {"step", "Processing " + written.back()});
            }
        }
        batch.m_nSourceFiles = 5;
        batch.m_strDestDir = dir / "out";
        // Two workers, so with cancelAt 3 both begun files can be in flight when the cancel
        // arrives.
        batch.m_nJobs = 2;
        batch.OnGo();
        // The log is closed before its bytes are read back.
        theLog.Close();
        // The cancel message is expected after every event of the files that were begun.
        events.push_back("message Processing cancelled.");
        EXPECT_EQ(batch.m_events, events);
        EXPECT_EQ(FileNamesIn(dir.Path() / "out"), written);
        EXPECT_EQ(ReadFileBytes(dir.Path() / "run.log"), Crlf(log + "Finished Processing!\n"));
        EXPECT_EQ(batch.m_lastRun.m_nSourcesStarted, cancelAt - 1);
        EXPECT_TRUE(batch.m_lastRun.m_bCancelled);
    }
}

} // namespace
