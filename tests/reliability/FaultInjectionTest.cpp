// The batch run under failing conditions: a destination that takes no file, a disk that fills up while
// an output, the run log or the transformation file is written, a source that vanishes or shrinks
// between two groups. In every case no source changes, no partial output appears under an output's
// name, an older output stays whole, the user is told, and the run goes on with the next file.
#include "platform/ModulePath.h"
#include "support/FakeFileSystem.h"
#include "support/FreshRunLog.h"
#include "support/ModelTestSupport.h"
#include "support/RecordingBatch.h"
#include "support/ScopedTransformTable.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A two-vertex model. Rewritten is what a scale of 2 makes of it: every coordinate doubled,
// printed with seven decimals, and the node renamed to the output's name.
std::string Model(const std::string& name) {
    return "node " + name + "\r\n  verts 2\r\n    1 2 3\r\n    4 5 6\r\nendnode\r\n";
}

std::string Rewritten(const std::string& name) {
    return "node " + name +
           "\r\n  verts 2\r\n    2.0000000 4.0000000 6.0000000\r\n"
           "    8.0000000 10.0000000 12.0000000\r\nendnode\r\n";
}

// Two groups that scale by 2 and name their outputs NAME_a and NAME_b.
std::vector<CTransformGroup> ScalingGroups() {
    // Every name is selected by both groups, so each source NAME gives NAME_a and NAME_b.
    std::vector<CTransformGroup> groups{MakeDefaultGroup("*", "*_a"), MakeDefaultGroup("*", "*_b")};
    const CQuietLog quiet;
    for (CTransformGroup& group : groups) {
        group.SetScale(2, 2, 2);
    }
    return groups;
}

// Members are built in order: the temp folder, the fresh log, the group table, the fake disk, the
// scope that routes file calls to it, and the batch. m_useDisk comes after m_disk, so it is torn
// down before the fake it refers to.
class FaultInjection : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(m_dir.Path() / "in");
        fs::create_directory(m_dir.Path() / "out");
    }

    // Source files in in/, named NAME.mdl, in this order.
    std::vector<std::string> Sources(const std::vector<std::string>& names) {
        // Paths are returned in the order of names, and each file holds Model(name).
        std::vector<std::string> paths;
        for (const auto& name : names) {
            paths.push_back(m_dir / ("in/" + name + ".mdl"));
            WriteFileBytes(paths.back(), Model(name));
        }
        return paths;
    }
    void ExpectSourcesUnchanged(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            EXPECT_EQ(ReadFileBytes(m_dir.Path() / "in" / (name + ".mdl")), Model(name)) << name;
        }
    }
    std::string Out(const std::string& name) const { return ReadFileBytes(m_dir.Path() / "out" / name); }

    CTempDir m_dir;
    CFreshRunLog m_freshLog;
    CScopedTransformTable m_table{ScalingGroups()};
    CFakeFileSystem m_disk;
    const CScopedFileSystem m_useDisk{m_disk};
    CRecordingBatch m_batch;
};

// For each destination that cannot take a file, both sources fail separately and the run still
// ends with "Finished". The listings prove that no output, temporary or otherwise, appears
// anywhere and that "plain" is left untouched.
TEST_F(FaultInjection, ADestinationThatTakesNoFileFailsEachSourceAndTheRunGoesOn) {
    WriteFileBytes(m_dir / "plain", "a file, not a folder");
    const struct {
        const char* what;
        std::string dest;
    } cases[] = {
        {"missing", m_dir / "out/missing"},
        {"a regular file", m_dir / "plain"},
        {"a path through a regular file", m_dir / "plain/sub"},
        // A folder that refuses new files even to root.
        {"not writable", "/proc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh batch per case keeps events and m_lastRun from carrying over.
        CRecordingBatch batch;
        batch.Run(Sources({"hat", "helm"}), c.dest);
        EXPECT_EQ(batch.m_arrEvents, (std::vector<std::string>{"message Error processing files.",
                                                               "message Error processing files.",
                                                               "message Finished Processing!"}));
        EXPECT_EQ(batch.m_lastRun.m_arrFailedFiles.size(), 2U);
        ExpectSourcesUnchanged({"hat", "helm"});
        EXPECT_EQ(FileNamesIn(m_dir.Path()), (std::vector<std::string>{"in", "out", "plain"}));
        EXPECT_EQ(FileNamesIn(m_dir.Path() / "out"), std::vector<std::string>{});
        EXPECT_EQ(ReadFileBytes(m_dir.Path() / "plain"), "a file, not a folder");
    }
}

// A folder, a FIFO, a device and a missing path each fail on their own before hat.mdl, which is
// then processed normally. Opening a FIFO for reading blocks until a writer appears, so a run that
// tried to read it would hang.
TEST_F(FaultInjection, ASourceThatIsNoRegularFileFailsAloneWithoutWaiting) {
    fs::create_directory(m_dir.Path() / "in/folder.mdl");
    ASSERT_EQ(::mkfifo((m_dir / "in/pipe.mdl").c_str(), 0666), 0);
    const std::vector<std::string> odd = {m_dir / "in/folder.mdl", m_dir / "in/pipe.mdl", "/dev/zero",
                                          m_dir / "in/missing.mdl"};
    std::vector<std::string> sources = odd;
    sources.push_back(Sources({"hat"})[0]);
    m_batch.Run(sources, m_dir / "out");
    std::vector<std::string> expected(odd.size(), "message Error processing files.");
    expected.insert(expected.end(),
                    {"Processing hat_a.mdl", "Processing hat_b.mdl", "message Finished Processing!"});
    EXPECT_EQ(m_batch.m_arrEvents, expected);
    EXPECT_EQ(m_batch.m_lastRun.m_arrFailedFiles, odd);
    EXPECT_EQ(FileNamesIn(m_dir.Path() / "out"), (std::vector<std::string>{"hat_a.mdl", "hat_b.mdl"}));
}

// After the failure in hat_a.mdl, hat_b.mdl is never begun: the events go straight to the error
// and then to helm. The repair hook fires when helm_a is announced.
TEST_F(FaultInjection, AFullDiskDuringAnOutputKeepsTheOlderOutputAndTheRunGoesOn) {
    WriteFileBytes(m_dir / "out/hat_a.mdl", "older output\r\n");
    // The disk fills 10 bytes into the first output and has room again by the next source file.
    m_disk.FillDiskAfter(10);
    m_batch.m_onProcessing = [this](const std::string& text) {
        if (text == "Processing helm_a.mdl") {
            m_disk.Repair();
        }
    };
    m_batch.Run(Sources({"hat", "helm"}), m_dir / "out");
    EXPECT_EQ(m_batch.m_arrEvents,
              (std::vector<std::string>{"Processing hat_a.mdl", "message Error processing files.",
                                        "Processing helm_a.mdl", "Processing helm_b.mdl",
                                        "message Finished Processing!"}));
    EXPECT_EQ(FileNamesIn(m_dir.Path() / "out"),
              (std::vector<std::string>{"hat_a.mdl", "helm_a.mdl", "helm_b.mdl"}));
    EXPECT_EQ(Out("hat_a.mdl"), "older output\r\n");
    EXPECT_EQ(Out("helm_a.mdl"), Rewritten("helm_a"));
    EXPECT_EQ(Out("helm_b.mdl"), Rewritten("helm_b"));
    ExpectSourcesUnchanged({"hat", "helm"});
}

// The failure filter only matches the log's handle, so output writes keep succeeding. The log
// keeps exactly 30 bytes: "Processing...\r\n" is 15 and "Opening new inp" is the other 15.
TEST_F(FaultInjection, AFullDiskUnderTheRunLogSilencesTheLogButNotTheRun) {
    theLog.m_nLogLevel = 2;
    ASSERT_TRUE(theLog.OpenLog(m_dir / "run.log"));
    m_disk.FillDiskAfter(30, [](int fd) { return fd == theLog.GetHandle(); });
    m_batch.Run(Sources({"hat", "helm"}), m_dir / "out");
    EXPECT_GT(m_disk.Failures(), 0);
    EXPECT_EQ(m_batch.m_arrEvents, (std::vector<std::string>{"Processing hat_a.mdl", "Processing hat_b.mdl",
                                                             "Processing helm_a.mdl", "Processing helm_b.mdl",
                                                             "message Finished Processing!"}));
    for (const char* name : {"hat_a", "hat_b", "helm_a", "helm_b"}) {
        EXPECT_EQ(Out(std::string(name) + ".mdl"), Rewritten(name));
    }
    // What fitted stays; nothing is written after the first failure.
    EXPECT_EQ(ReadFileBytes(m_dir.Path() / "run.log"), Crlf("Processing...\n") + "Opening new inp");
    EXPECT_FALSE(theLog.m_bOpen);
}

// The module path points into m_dir, so the Tarvolin.ini beside it is the file saved at exit. A
// save cut off after 12 bytes leaves the old file whole and leaves no other file beside it. Once
// there is room again, a second save writes the new folders.
TEST_F(FaultInjection, TheTransformationFileSurvivesAFailedSaveAtExit) {
    const CScopedModuleFileName executable(m_dir / "Tarvolin");
    const std::string original = Crlf("[Global]\nSourceDir=/models/in\nDestDir=/models/out\nnTransforms=0\n");
    WriteFileBytes(m_dir / "Tarvolin.ini", original);
    m_batch.m_strSourceDir = "/elsewhere/in";
    m_batch.m_strDestDir = "/elsewhere/out";
    m_disk.FillDiskAfter(12);
    m_batch.CloseDown(CTarvolinCore::FolderMemory::Write);
    EXPECT_GT(m_disk.Failures(), 0);
    m_disk.Repair();
    EXPECT_EQ(ReadFileBytes(m_dir.Path() / "Tarvolin.ini"), original);
    EXPECT_EQ(FileNamesIn(m_dir.Path()), (std::vector<std::string>{"Tarvolin.ini", "in", "out"}));

    m_batch.m_strSourceDir = "/elsewhere/in";
    m_batch.m_strDestDir = "/elsewhere/out";
    m_batch.CloseDown(CTarvolinCore::FolderMemory::Write);
    EXPECT_EQ(ReadFileBytes(m_dir.Path() / "Tarvolin.ini"),
              Crlf("[Global]\nSourceDir=/elsewhere/in\nDestDir=/elsewhere/out\nnTransforms=0\n"));
}

// helm.mdl is removed while hat_a is announced and fails alone when its turn comes. hat.mdl is
// removed while hat_b is announced, yet hat_b.mdl is still whole, since all groups take their data
// from a read of hat.mdl made before the removal.
TEST_F(FaultInjection, ASourceRemovedBetweenGroupsIsStillReadWholeAndALaterOneFailsAlone) {
    const std::vector<std::string> sources = Sources({"hat", "helm", "crate"});
    m_batch.m_onProcessing = [&sources](const std::string& text) {
        if (text == "Processing hat_a.mdl") {
            fs::remove(sources[1]);
        } else if (text == "Processing hat_b.mdl") {
            fs::remove(sources[0]);
        }
    };
    m_batch.Run(sources, m_dir / "out");
    EXPECT_EQ(m_batch.m_arrEvents,
              (std::vector<std::string>{"Processing hat_a.mdl", "Processing hat_b.mdl",
                                        "message Error processing files.", "Processing crate_a.mdl",
                                        "Processing crate_b.mdl", "message Finished Processing!"}));
    EXPECT_EQ(m_batch.m_lastRun.m_arrFailedFiles, std::vector<std::string>{sources[1]});
    for (const char* name : {"hat_a", "hat_b", "crate_a", "crate_b"}) {
        EXPECT_EQ(Out(std::string(name) + ".mdl"), Rewritten(name));
    }
    ExpectSourcesUnchanged({"crate"});
}

// With one output per pass, each group reads hat.mdl on its own. The file is cut short after hat_a
// is written, so the read for hat_b fails and the older hat_b.mdl stays.
TEST_F(FaultInjection, ASourceCutShortBetweenGroupsLeavesNoPartialOutput) {
    WriteFileBytes(m_dir / "out/hat_b.mdl", "older output\r\n");
    const std::vector<std::string> sources = Sources({"hat", "helm"});
    // Each group reads the source anew, so that it can change between two groups' reads.
    m_batch.m_nMaxOutputsPerPass = 1;
    m_batch.m_onProcessing = [&sources](const std::string& text) {
        if (text == "Processing hat_b.mdl") {
            // The same file, now ending inside its vertex block.
            fs::resize_file(sources[0], std::string("node hat\r\n  verts 2\r\n    1 2 3\r\n").size());
        }
    };
    m_batch.Run(sources, m_dir / "out");
    EXPECT_EQ(m_batch.m_arrEvents,
              (std::vector<std::string>{"Processing hat_a.mdl", "Processing hat_b.mdl",
                                        "message Invalid model file (hat) - unexpected end of file found!",
                                        "message Error processing files.", "Processing helm_a.mdl",
                                        "Processing helm_b.mdl", "message Finished Processing!"}));
    EXPECT_EQ(Out("hat_a.mdl"), Rewritten("hat_a"));
    EXPECT_EQ(Out("hat_b.mdl"), "older output\r\n");
    EXPECT_EQ(FileNamesIn(m_dir.Path() / "out"),
              (std::vector<std::string>{"hat_a.mdl", "hat_b.mdl", "helm_a.mdl", "helm_b.mdl"}));
}

// Three groups share one read. The 20000 lines make the output buffers flush while the source is
// still being read. hat_a.mdl is finished whole, hat_b.mdl keeps its older bytes, and hat_c is
// never announced or written, so m_nOutputsWritten is 1.
TEST_F(FaultInjection, AFullDiskUnderALaterOutputOfOneReadKeepsTheOutputsBeforeIt) {
    m_table.Fill({MakeDefaultGroup("*", "*_a"), MakeDefaultGroup("*", "*_b"), MakeDefaultGroup("*", "*_c")});
    std::string model = "node hat\r\n  position 1 2 3\r\n";
    std::string output = "node hat_a\r\n  position 1.0000000 2.0000000 3.0000000\r\n";
    for (int i = 0; i < 20000; ++i) {
        model += "endnode " + std::to_string(i) + "\r\n";
        output += "endnode " + std::to_string(i) + "\r\n";
    }
    WriteFileBytes(m_dir / "in/hat.mdl", model);
    WriteFileBytes(m_dir / "out/hat_b.mdl", "older output\r\n");
    // The outputs fill their buffers in table order while the source is read: the second write is the
    // first one of hat_b.
    m_disk.Fail(CFakeFileSystem::Call::Write, ENOSPC, 2);
    m_batch.Run({m_dir / "in/hat.mdl"}, m_dir / "out");
    EXPECT_EQ(m_batch.m_arrEvents,
              (std::vector<std::string>{"Processing hat_a.mdl", "Processing hat_b.mdl",
                                        "message Error processing files.", "message Finished Processing!"}));
    EXPECT_EQ(Out("hat_a.mdl"), output);
    EXPECT_EQ(Out("hat_b.mdl"), "older output\r\n");
    EXPECT_EQ(FileNamesIn(m_dir.Path() / "out"), (std::vector<std::string>{"hat_a.mdl", "hat_b.mdl"}));
    EXPECT_EQ(m_batch.m_lastRun.m_nOutputsWritten, 1);
}

// With the default of one read for all groups, the cut happens before that read. No group gets
// output: both older files stay, and only hat_a was announced before the error.
TEST_F(FaultInjection, ASourceCutShortBeforeItsOneReadLeavesNoOutputOfAnyGroup) {
    WriteFileBytes(m_dir / "out/hat_a.mdl", "older output a\r\n");
    WriteFileBytes(m_dir / "out/hat_b.mdl", "older output b\r\n");
    const std::vector<std::string> sources = Sources({"hat", "helm"});
    m_batch.m_onProcessing = [&sources](const std::string& text) {
        if (text == "Processing hat_a.mdl") {
            fs::resize_file(sources[0], std::string("node hat\r\n  verts 2\r\n    1 2 3\r\n").size());
        }
    };
    m_batch.Run(sources, m_dir / "out");
    EXPECT_EQ(m_batch.m_arrEvents,
              (std::vector<std::string>{"Processing hat_a.mdl",
                                        "message Invalid model file (hat) - unexpected end of file found!",
                                        "message Error processing files.", "Processing helm_a.mdl",
                                        "Processing helm_b.mdl", "message Finished Processing!"}));
    EXPECT_EQ(Out("hat_a.mdl"), "older output a\r\n");
    EXPECT_EQ(Out("hat_b.mdl"), "older output b\r\n");
    EXPECT_EQ(FileNamesIn(m_dir.Path() / "out"),
              (std::vector<std::string>{"hat_a.mdl", "hat_b.mdl", "helm_a.mdl", "helm_b.mdl"}));
}

} // namespace
