// tarvolin-batch run as a process on scratch fixture folders: outputs, log bytes, standard output and
// error lines and the exit status of each kind of invocation.
#include "ChildProcess.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

// One node named small_hat01, with a position, two vertices and CR LF line ends. match=small_*
// picks it up, and under scale (2,2,2) the position 0.1 0.0 1.2 becomes 0.2 0.0 2.4, as the first
// test expects.
const std::string kHat = "node small_hat01\r\n  position 0.1 0.0 1.2\r\n  verts 2\r\n    0.0 0.0 0.0\r\n"
                         "    1.0 2.0 3.0\r\nendnode\r\n";

class BatchCliTest : public ::testing::Test {
protected:
    // Sources are written under in, and out is the default destination that WriteTransforms names.
    void SetUp() override {
        fs::create_directories(m_dir.Path() / "in");
        fs::create_directories(m_dir.Path() / "out");
    }

    // A transformation file in the scratch folder; groups is the text of the group sections.
    std::string WriteTransforms(int groups, const std::string& sections, const std::string& destDir = "out") {
        // An empty destDir leaves DestDir= with no value, which the "No destination directory
        // selected." case relies on. With LogLevel=1, records above level 1 are dropped, and the
        // log is run.log in the scratch folder.
        const std::string path = m_dir / "t.ini";
        WriteFileBytes(path, Crlf("[Global]\nDestDir=" + (destDir.empty() ? "" : m_dir / destDir) +
                                  "\nnTransforms=" + std::to_string(groups) +
                                  "\nLogFileName=" + m_dir / "run.log" + "\nLogLevel=1\n" + sections));
        return path;
    }
    // One group renames small_* to large* and doubles every coordinate, so small_hat01.mdl gives
    // out/large_hat01.mdl.
    std::string WriteScaleGroup() {
        return WriteTransforms(1, "[s0]\nmatch=small_*\nsubstitute=large*\nscale=(2,2,2)\n");
    }

    std::string Source(const std::string& name, const std::string& bytes = kHat) {
        const std::string path = m_dir / ("in/" + name);
        WriteFileBytes(path, bytes);
        return path;
    }

    // The binary's path goes first, as the program name, and the child runs with the scratch
    // folder as its working folder; onTick is passed on to RunChild.
    CChildResult Run(std::vector<std::string> args, const std::function<void(int)>& onTick = {}) {
        args.insert(args.begin(), TARVOLIN_BATCH_PATH);
        return RunChild(args, m_dir.Path().string(), onTick);
    }

    // A model big enough for a signal to land while it is rewritten, and its output under scale (2,2,2).
    static std::pair<std::string, std::string> BigModel() {
        // 1.25 2.5 3.75 and their doubles 2.5 5 7.5 are exact in binary floating point, so the
        // expected text with seven decimals does not depend on rounding.
        std::string big = "node big\r\n  verts 400000\r\n";
        std::string bigOutput = big;
        for (int i = 0; i < 400000; ++i) {
            big += "    1.25 2.5 3.75\r\n";
            bigOutput += "    2.5000000 5.0000000 7.5000000\r\n";
        }
        return {big, bigOutput};
    }

    std::string Log() const { return ReadFileBytes(m_dir.Path() / "run.log"); }
    bool Exists(const std::string& name) const { return fs::exists(m_dir.Path() / name); }

    CTempDir m_dir;
};

// other.mdl matches no group, so it counts as a source but yields no output: 2 source files, 1
// outputs written. The log opens with an empty line, and nothing goes to standard output.
TEST_F(BatchCliTest, ANormalRunWritesOutputsLogAndSummary) {
    const std::string transforms = WriteScaleGroup();
    const std::string hat = Source("small_hat01.mdl");
    const std::string other = Source("other.mdl", "node other\r\n");
    const CChildResult result = Run({"-t", transforms, hat, other});
    EXPECT_EQ(result.m_nExitStatus, 0);
    EXPECT_EQ(result.m_strStdout, "");
    EXPECT_EQ(result.m_strStderr, "tarvolin-batch: summary: 2 source files, 1 outputs written, 0 failed\n"
                                  "tarvolin-batch: Finished Processing!\n");
    EXPECT_EQ(ReadFileBytes(m_dir.Path() / "out/large_hat01.mdl"),
              Crlf("node large_hat01\n  position 0.2000000 0.0000000 2.4000000\n  verts 2\n"
                   "    0.0000000 0.0000000 0.0000000\n    2.0000000 4.0000000 6.0000000\nendnode\n"));
    EXPECT_EQ(Log(),
              Crlf("\nStarting...\nProcessing...\nOpening new input file for small_hat01\n"
                   "Processing large_hat01.mdl\nOpening new input file for other\nFinished Processing!\n"
                   "Closing... \n"));
}

TEST_F(BatchCliTest, ARejectedGroupIsReportedAndTheRunGoesOn) {
    // s0's scale has no commas, so that whole group is rejected and reported. s1 still renames the
    // file, and the rejection alone makes the exit status 1 although no file failed.
    const std::string transforms =
        WriteTransforms(2, "[s0]\nmatch=*\nscale=( 2 2 2 )\n[s1]\nmatch=small_*\nsubstitute=*_b\n");
    const CChildResult result = Run({"-t", transforms, "-d", m_dir / "out", Source("small_hat01.mdl")});
    EXPECT_EQ(result.m_nExitStatus, 1);
    EXPECT_EQ(result.m_strStderr,
              "tarvolin-batch: Invalid parameter in section s0 = ( 2 2 2 ). Ignoring this transform group.\n"
              "tarvolin-batch: summary: 1 source files, 1 outputs written, 0 failed\n"
              "tarvolin-batch: Finished Processing!\n");
    EXPECT_TRUE(Exists("out/small_hat01_b.mdl"));
}

TEST_F(BatchCliTest, AFailedSourceIsListedAfterTheRun) {
    const std::string transforms = WriteScaleGroup();
    // A missing file and a named pipe both fail: each prints an error line as it happens, and the
    // failed paths are then listed in argument order before the summary.
    const std::string missing = m_dir / "in/small_missing.mdl";
    const std::string fifo = m_dir / "in/small_pipe.mdl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const CChildResult result = Run({"-q", "-t", transforms, missing, fifo, Source("small_hat01.mdl")});
    EXPECT_EQ(result.m_nExitStatus, 1);
    EXPECT_EQ(result.m_strStderr,
              "tarvolin-batch: Error processing files.\n"
              "tarvolin-batch: Error processing files.\n"
              "tarvolin-batch: failed: " +
                  missing + "\ntarvolin-batch: failed: " + fifo +
                  "\ntarvolin-batch: summary: 3 source files, 1 outputs written, 2 failed\n"
                  "tarvolin-batch: Finished Processing!\n");
}

// A folder argument stands for its .mdl files. The extension matches in any case (b.MDL) and
// hidden files are included, while notes.txt and the folder in/sub.mdl are left out. The order is
// by name, '.' before 'a' before 'b'. With -n each planned mapping is printed, and neither outputs
// nor a log are written.
TEST_F(BatchCliTest, AFolderStandsForItsModelFilesSortedByName) {
    const std::string transforms = WriteTransforms(1, "[s0]\nmatch=*\nsubstitute=*_x\n");
    Source("b.MDL", "b\r\n");
    Source("a.mdl", "a\r\n");
    Source(".hidden.mdl", "h\r\n");
    Source("notes.txt", "n\r\n");
    fs::create_directory(m_dir.Path() / "in/sub.mdl");
    const CChildResult result = Run({"-n", "-t", transforms, m_dir / "in/"});
    EXPECT_EQ(result.m_nExitStatus, 0);
    const std::string in = m_dir / "in/";
    const std::string out = m_dir / "out/";
    EXPECT_EQ(result.m_strStdout, in + ".hidden.mdl -> " + out + ".hidden_x.mdl\n" + in + "a.mdl -> " + out +
                                      "a_x.mdl\n" + in + "b.MDL -> " + out + "b_x.MDL\n");
    EXPECT_EQ(result.m_strStderr, "");
    EXPECT_FALSE(Exists("run.log"));
    EXPECT_TRUE(fs::is_empty(m_dir.Path() / "out"));
}

TEST_F(BatchCliTest, ListPrintsTheSortedListingAndNeedsNoSources) {
    const std::string transforms =
        WriteTransforms(11, "[s0]\nmatch=small_*\nsubstitute=large*\n[s10]\nmatch=x\nposition=(1,2,3)\n");
    const CChildResult result = Run({"--list", "-t", transforms});
    EXPECT_EQ(result.m_nExitStatus, 0);
    const std::string lines = result.m_strStdout;
    EXPECT_TRUE(lines.starts_with("   0a small_*\tlarge*\tscale(1.0000, 1.0000, 1.0000)\trotate(0, 0, 0)\t"
                                  "translate(0.0000, 0.0000, 0.0000)\n   1a \t*\t"))
        << lines;
    EXPECT_TRUE(lines.ends_with("  10c\t\tposition(1.0000, 2.0000, 3.0000)\n")) << lines;
    EXPECT_EQ(Log(), Crlf("\nStarting...\nClosing... \n"));
}

TEST_F(BatchCliTest, RunsThatCannotStartExitWithTwo) {
    // Written with an empty destDir, so a run with this file and no -d has no destination.
    const std::string transforms = WriteTransforms(1, "[s0]\nmatch=*\n", "");
    struct Case {
        std::vector<std::string> args;
        std::string stderrText;
        bool logged;
    };
    // Only the last two cases get as far as opening the log; the first four fail on the command
    // line or on the transformation file before that.
    const Case cases[] = {
        {{"-t", m_dir / "absent.ini", "x.mdl"},
         "tarvolin-batch: cannot read the transformation file " + m_dir / "absent.ini" + "\n",
         false},
        {{"-t", transforms}, "tarvolin-batch: no SOURCE given (see --help)\n", false},
        {{"--bogus", "x.mdl"}, "tarvolin-batch: unknown option --bogus (see --help)\n", false},
        {{"-t"}, "tarvolin-batch: option -t needs an argument (see --help)\n", false},
        {{"-t", transforms, "x.mdl"}, "tarvolin-batch: No destination directory selected.\n", true},
        {{"-t", transforms, "-d", m_dir / "out", m_dir / "out"},
         "tarvolin-batch: No files selected to process.\n",
         true},
    };
    for (const auto& c : cases) {
        // Removed before each case, so that Exists reports this case's log and not an earlier
        // one's.
        fs::remove(m_dir.Path() / "run.log");
        const CChildResult result = Run(c.args);
        EXPECT_EQ(result.m_nExitStatus, 2) << c.stderrText;
        EXPECT_EQ(result.m_strStderr, c.stderrText);
        EXPECT_EQ(result.m_strStdout, "");
        EXPECT_EQ(Exists("run.log"), c.logged) << c.stderrText;
        if (c.logged) {
            EXPECT_TRUE(Log().ends_with(Crlf("Closing... \n")));
        }
    }
}

TEST_F(BatchCliTest, HelpAndVersionNeedNothingElse) {
    const CChildResult help = Run({"--help"});
    EXPECT_EQ(help.m_nExitStatus, 0);
    EXPECT_TRUE(help.m_strStdout.starts_with(
        "Usage: tarvolin-batch [-t FILE] [-d DIR] [-j N] [-n] [-q] [-v] [--report FILE] [--list] [--] "
        "SOURCE...\n"));
    const CChildResult version = Run({"--version"});
    EXPECT_EQ(version.m_nExitStatus, 0);
    EXPECT_EQ(version.m_strStdout, std::string("tarvolin-batch ") + TARVOLIN_VERSION + "\n");
}

// Ctrl-C during the run is Cancel: the file in progress is finished, later ones are not touched.
TEST_F(BatchCliTest, AnInterruptDuringAFileCancelsTheRest) {
    const std::string transforms = WriteTransforms(1, "[s0]\nmatch=*\nsubstitute=*_x\nscale=(2,2,2)\n");
    const auto [big, bigOutput] = BigModel();
    std::vector<std::string> args = {"-t",
                                     transforms,
                                     "-d",
                                     m_dir / "out",
                                     Source("big1.mdl", big),
                                     Source("big2.mdl", big),
                                     Source("big3.mdl", big),
                                     Source("last.mdl")};
    bool signalled = false;
    // The log names each output before its pass, so the signal lands while big1 is being rewritten
    // (or, on a slow machine, a little later; either way between the first file's start and the last).
    const CChildResult result =
        Run(args, InterruptOnceFileHolds(m_dir / "run.log", "Processing big1_x.mdl", signalled));
    ASSERT_TRUE(signalled);
    // 130 is 128 plus the number of SIGINT, 2.
    EXPECT_EQ(result.m_nExitStatus, 130);
    EXPECT_NE(result.m_strStderr.find("tarvolin-batch: Processing cancelled.\n"), std::string::npos);
    EXPECT_EQ(result.m_strStderr.find("Finished Processing!"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(m_dir.Path() / "out/big1_x.mdl"), bigOutput);
    // A later file that was begun before the signal was seen must still be whole; it is compared
    // by size only.
    for (const char* later : {"out/big2_x.mdl", "out/big3_x.mdl"}) {
        if (Exists(later)) {
            EXPECT_EQ(ReadFileBytes(m_dir.Path() / later).size(), bigOutput.size()) << later;
        }
    }
    EXPECT_FALSE(Exists("out/last_x.mdl"));
    EXPECT_EQ(Log().find("input file for last"), std::string::npos);
    // Standard error lacks "Finished Processing!" for the cancelled run, yet the log still ends
    // with it and with the closing record.
    EXPECT_TRUE(Log().ends_with(Crlf("Finished Processing!\nClosing... \n")));
}

// Every byte tarvolin-batch leaves is the same whatever -j says: files that share outputs or are
// outputs of others keep their order, and what each file shows and logs comes in the run's order.
TEST_F(BatchCliTest, JobsChangeNothingThatShows) {
    // Two identical copies of this fixture are run, with -j 1 and -j 4. DestDir=in puts outputs
    // beside the sources. s2 maps every a* file to same.mdl, so a.mdl and ab.mdl share one output.
    // s1 turns b.mdl into in/b_x.mdl, which is itself listed later as a source, as is the folder
    // in.
    std::map<std::string, std::string> job = {
        {"t.ini", Crlf("[Global]\nDestDir=in\nnTransforms=3\nLogFileName=run.log\nLogLevel=2\n"
                       "[s0]\nmatch=*\nsubstitute=b*\nscale=(2,2,2)\n"
                       "[s1]\nmatch=*\nsubstitute=*_x\ntscale=(2,2)\ntbitmap=tex\n"
                       "[s2]\nmatch=a*\nsubstitute=same\nrotate=(0,0,90)\n")},
        {"in/a.mdl",
         Crlf("node a\n  tverts 1\n    0.5 0.5 0\n  bitmap tex\n  verts 1\n    1 2 3\nendnode\n")},
        {"in/b.mdl", Crlf("node b\n  verts 1\n    4 5 6\n")},
        {"in/ab.mdl", Crlf("node ab\n  verts 3\n    1 2 3\n")},
        {"in/cut.mdl", Crlf("node cut\n  verts 3\n    1 2 3\n")},
        {"in/bin.mdl", std::string("node\0bin\r\n", 11)},
    };
    // in/a.mdl appears twice and in/missing.mdl does not exist; the -j 1 run is expected to exit
    // with 1, and the -j 4 run must match it.
    const std::vector<std::string> sources = {"in/a.mdl",       "in/ab.mdl",  "in/b.mdl",
                                              "in/missing.mdl", "in/a.mdl",   "in/cut.mdl",
                                              "in/bin.mdl",     "in/b_x.mdl", "in"};
    std::map<std::string, std::string> firstFiles;
    CChildResult first;
    for (const char* jobs : {"1", "4"}) {
        const fs::path folder = m_dir.Path() / (std::string("jobs") + jobs);
        for (const auto& [name, bytes] : job) {
            fs::create_directories((folder / name).parent_path());
            WriteFileBytes(folder / name, bytes);
        }
        std::vector<std::string> args = {TARVOLIN_BATCH_PATH, "-q", "-t", "t.ini", "-j", jobs};
        args.insert(args.end(), sources.begin(), sources.end());
        const CChildResult result = RunChild(args, folder.string());
        std::map<std::string, std::string> files;
        // Every entry is keyed by its path relative to the run folder, with folders marked
        // "(folder)", so an extra, missing or different file in either run makes the maps differ.
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            files[entry.path().lexically_relative(folder).string()] =
                entry.is_regular_file() ? ReadFileBytes(entry.path()) : "(folder)";
        }
        if (std::string(jobs) == "1") {
            first = result;
            firstFiles = files;
            EXPECT_EQ(result.m_nExitStatus, 1);
            continue;
        }
        EXPECT_EQ(result.m_nExitStatus, first.m_nExitStatus);
        EXPECT_EQ(result.m_strStdout, first.m_strStdout);
        EXPECT_EQ(result.m_strStderr, first.m_strStderr);
        EXPECT_EQ(files, firstFiles);
    }
}

TEST_F(BatchCliTest, JobsMustBeAWholeNumberFromOne) {
    const std::string transforms = WriteScaleGroup();
    // Each value, the empty one included, is refused with exit status 2 before the log is opened;
    // --jobs=3 then checks that the long form with = is accepted.
    for (const char* jobs : {"0", "x", "-1", "2x", ""}) {
        const CChildResult result = Run({"-j", jobs, "-t", transforms, Source("small_hat01.mdl")});
        EXPECT_EQ(result.m_nExitStatus, 2) << jobs;
        EXPECT_EQ(result.m_strStderr,
                  std::string("tarvolin-batch: option -j needs a whole number from 1 on, not '") + jobs +
                      "' (see --help)\n");
        EXPECT_FALSE(Exists("run.log"));
    }
    const CChildResult result = Run({"--jobs=3", "-t", transforms, Source("small_hat01.mdl")});
    EXPECT_EQ(result.m_nExitStatus, 0);
    EXPECT_TRUE(Exists("out/large_hat01.mdl"));
}

// Ctrl-C with two files in flight: no further file begins, both are finished and reported, and the run
// ends as a cancelled one.
TEST_F(BatchCliTest, AnInterruptWithTwoJobsFinishesTheFilesInFlight) {
    const std::string transforms = WriteTransforms(1, "[s0]\nmatch=*\nsubstitute=*_x\nscale=(2,2,2)\n");
    const auto [big, bigOutput] = BigModel();
    std::vector<std::string> args = {"-j", "2", "-t", transforms, "-d", m_dir / "out"};
    for (const char* name : {"big1.mdl", "big2.mdl", "big3.mdl", "big4.mdl"}) {
        args.push_back(Source(name, big));
    }
    args.push_back(Source("last.mdl"));
    bool signalled = false;
    const CChildResult result =
        Run(args, InterruptOnceFileHolds(m_dir / "run.log", "Processing big1_x.mdl", signalled));
    ASSERT_TRUE(signalled);
    EXPECT_EQ(result.m_nExitStatus, 130);
    // The summary counts only the sources that were begun: 2 of the five given.
    EXPECT_TRUE(result.m_strStderr.ends_with(
        "tarvolin-batch: Processing cancelled.\n"
        "tarvolin-batch: summary: 2 source files, 2 outputs written, 0 failed\n"))
        << result.m_strStderr;
    EXPECT_EQ(ReadFileBytes(m_dir.Path() / "out/big1_x.mdl"), bigOutput);
    EXPECT_EQ(ReadFileBytes(m_dir.Path() / "out/big2_x.mdl"), bigOutput);
    for (const char* later : {"out/big3_x.mdl", "out/big4_x.mdl", "out/last_x.mdl"}) {
        EXPECT_FALSE(Exists(later)) << later;
    }
    // Each file's records stay together and in run order, even though the two files were rewritten
    // at the same time.
    EXPECT_TRUE(Log().ends_with(Crlf("Opening new input file for big1\nProcessing big1_x.mdl\n"
                                     "Opening new input file for big2\nProcessing big2_x.mdl\n"
                                     "Finished Processing!\nClosing... \n")))
        << Log();
}

} // namespace
