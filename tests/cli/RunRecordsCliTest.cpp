// What tarvolin-batch tells of each output as a process: -v's line of counts after each output (and its
// warning for an output the group changed nothing in), and --report's JSON file of every pair of a
// source and a group, read back with a strict JSON reader and checked against the files the run left,
// for runs with failures, a cancelled run and a report that cannot be written. Both are the same bytes
// with -j 1 and -j 4.
#include "ChildProcess.h"
#include "support/JsonValue.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Three vertex lines (one outside the box of s0, one without numbers), two texture-vertex lines under
// the bitmap small_hat01 (one with a third value that keeps it outside any texture box), a position.
const std::string kHat = "node small_hat01\r\n  position 0.1 0.0 1.2\r\n  bitmap Small_Hat01\r\n  verts 3\r\n"
                         "    0.0 0.0 0.0\r\n    1.0 2.0 3.0\r\n    x y z\r\n  tverts 2\r\n    0.5 0.5 0\r\n"
                         "    0.25 0.75 1\r\nendnode\r\n";
const std::string kOther = "node other\r\n  position 5 5 5\r\nendnode\r\n";
const std::string kCut = "node cut\r\n  verts 3\r\n    1 2 3\r\n";

// s0 scales inside a box, s1 moves texture vertices under one bitmap, s2 only copies (the output has
// the source's name), s3 places positions.
const std::string kTransforms = "[Global]\nDestDir=out\nnTransforms=4\nLogFileName=run.log\n"
                                "[s0]\nmatch=small_*\nsubstitute=large*\nscale=(2,2,2)\nminimum=(-1,-1,1)\n"
                                "[s1]\nmatch=*\nsubstitute=*_t\ntscale=(2,2)\ntbitmap=small_hat01\n"
                                "[s2]\nmatch=*\nsubstitute=*\n"
                                "[s3]\nmatch=other*\nsubstitute=*_p\nposition=(1,2,3)\n";

class RunRecordsCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_dir.Path() / "in");
        fs::create_directories(m_dir.Path() / "out");
        WriteFileBytes(m_dir / "t.ini", Crlf(kTransforms));
    }

    // Relative to the scratch folder, where the program runs.
    std::string Source(const std::string& name, const std::string& bytes) {
        WriteFileBytes(m_dir / ("in/" + name), bytes);
        return "in/" + name;
    }

    CChildResult Run(std::vector<std::string> args, const std::function<void(int)>& onTick = {}) {
        args.insert(args.begin(), {TARVOLIN_BATCH_PATH, "-q", "-t", "t.ini"});
        return RunChild(args, m_dir.Path().string(), onTick);
    }

    std::string Read(const std::string& name) const { return ReadFileBytes(m_dir.Path() / name); }
    bool Exists(const std::string& name) const { return fs::exists(m_dir.Path() / name); }

    CTempDir m_dir;
};

// "SOURCE SECTION OUTPUT STATUS (REASON)" of each record, section and output "-" when null.
std::vector<std::string> RecordLines(const CJsonValue& report) {
    std::vector<std::string> lines;
    for (const CJsonValue& record : report["records"].Array()) {
        EXPECT_EQ(record.Keys(),
                  (std::vector<std::string>{"source", "section", "output", "status", "reason", "counts"}));
        const bool written = record["status"].String() == "written";
        EXPECT_EQ(record["reason"].IsNull(), written);
        EXPECT_EQ(record["counts"].IsNull(), !written);
        lines.push_back(record["source"].String() + " " +
                        (record["section"].IsNull() ? "-" : record["section"].String()) + " " +
                        (record["output"].IsNull() ? "-" : record["output"].String()) + " " +
                        record["status"].String() + (written ? "" : " (" + record["reason"].String() + ")"));
    }
    return lines;
}

TEST_F(RunRecordsCliTest, VerboseTellsWhatEachGroupDidAndWarnsOfOutputsItChangedNothingIn) {
    const std::vector<std::string> sources = {Source("small_hat01.mdl", kHat), Source("cut.mdl", kCut),
                                              Source("other.mdl", kOther)};
    const std::string expected =
        "tarvolin-batch: large_hat01.mdl: 1 of 3 vertices moved, 1 outside the box, 1 copied unparsed; "
        "0 of 2 texture vertices moved, 2 copied unparsed; 1 positions moved; model name replaced in 2 "
        "lines\n"
        "tarvolin-batch: small_hat01_t.mdl: 0 of 3 vertices moved, 3 copied unparsed; 1 of 2 texture "
        "vertices moved, 1 outside the texture box; 1 positions not moved; model name replaced in 2 lines\n"
        "tarvolin-batch: small_hat01.mdl: 0 of 3 vertices moved, 3 copied unparsed; 0 of 2 texture "
        "vertices moved, 2 copied unparsed; 1 positions not moved\n"
        "tarvolin-batch: warning: small_hat01.mdl: the group changed nothing\n"
        "tarvolin-batch: Invalid model file (cut) - unexpected end of file found!\n"
        "tarvolin-batch: Error processing files.\n"
        "tarvolin-batch: other_t.mdl: 0 vertices; 0 texture vertices; 1 positions not moved; model name "
        "replaced in 1 lines\n"
        "tarvolin-batch: other.mdl: 0 vertices; 0 texture vertices; 1 positions not moved\n"
        "tarvolin-batch: warning: other.mdl: the group changed nothing\n"
        "tarvolin-batch: other_p.mdl: 0 vertices; 0 texture vertices; 1 positions placed; model name "
        "replaced in 1 lines\n"
        "tarvolin-batch: failed: in/cut.mdl\n"
        "tarvolin-batch: summary: 3 source files, 6 outputs written, 1 failed\n"
        "tarvolin-batch: Finished Processing!\n";
    for (const char* jobs : {"1", "4"}) {
        std::vector<std::string> args = {"-v", "-j", jobs};
        args.insert(args.end(), sources.begin(), sources.end());
        const CChildResult result = Run(args);
        EXPECT_EQ(result.m_nExitStatus, 1) << jobs;
        EXPECT_EQ(result.m_strStdout, "") << jobs;
        EXPECT_EQ(result.m_strStderr, expected) << "-j " << jobs;
    }
    // Without -v, nothing of it.
    const CChildResult quiet = Run(sources);
    EXPECT_EQ(quiet.m_strStderr, "tarvolin-batch: Invalid model file (cut) - unexpected end of file found!\n"
                                 "tarvolin-batch: Error processing files.\n"
                                 "tarvolin-batch: failed: in/cut.mdl\n"
                                 "tarvolin-batch: summary: 3 source files, 6 outputs written, 1 failed\n"
                                 "tarvolin-batch: Finished Processing!\n");
}

TEST_F(RunRecordsCliTest, TheReportHasARecordOfEveryPairAsTheRunLeftIt) {
    fs::create_directory(m_dir.Path() / "out/other_t.mdl");
    const std::vector<std::string> sources = {Source("small_hat01.mdl", kHat),
                                              Source("cut.mdl", kCut),
                                              Source("bin.mdl", std::string("node\0b\r\n", 8)),
                                              "in/missing.mdl",
                                              Source(".mdl", kOther),
                                              Source("other.mdl", kOther)};
    std::vector<std::string> args = {"--report", "report.json"};
    args.insert(args.end(), sources.begin(), sources.end());
    const CChildResult result = Run(args);
    EXPECT_EQ(result.m_nExitStatus, 1);
    const std::string bytes = Read("report.json");
    const CJsonValue report = CJsonValue::Parse(bytes);
    EXPECT_EQ(report.Keys(), (std::vector<std::string>{"format", "cancelled", "records"}));
    EXPECT_EQ(report["format"].String(), "tarvolin-batch report 1");
    EXPECT_FALSE(report["cancelled"].Bool());
    const char* const later = "skipped (an earlier group of the source failed)";
    EXPECT_EQ(RecordLines(report), (std::vector<std::string>{
                                       "in/small_hat01.mdl s0 out/large_hat01.mdl written",
                                       "in/small_hat01.mdl s1 out/small_hat01_t.mdl written",
                                       "in/small_hat01.mdl s2 out/small_hat01.mdl written",
                                       "in/cut.mdl s1 out/cut_t.mdl failed (unexpected end of file)",
                                       std::string("in/cut.mdl s2 out/cut.mdl ") + later,
                                       "in/bin.mdl s1 out/bin_t.mdl failed (not an ASCII model file)",
                                       std::string("in/bin.mdl s2 out/bin.mdl ") + later,
                                       "in/missing.mdl s1 out/missing_t.mdl failed (cannot read source)",
                                       std::string("in/missing.mdl s2 out/missing.mdl ") + later,
                                       "in/.mdl - - failed (source has no file name)",
                                       "in/other.mdl s1 out/other_t.mdl failed (cannot open output file)",
                                       std::string("in/other.mdl s2 out/other.mdl ") + later,
                                       std::string("in/other.mdl s3 out/other_p.mdl ") + later,
                                   }));
    // A written output is there; no other output is (the folder in other_t.mdl's way excepted).
    for (const CJsonValue& record : report["records"].Array()) {
        if (!record["output"].IsNull() && record["output"].String() != "out/other_t.mdl") {
            EXPECT_EQ(Exists(record["output"].String()), record["status"].String() == "written")
                << record["output"].String();
        }
    }
    const CJsonValue& counts = report["records"][0]["counts"];
    EXPECT_EQ(counts.Keys(),
              (std::vector<std::string>{"vertices", "texture_vertices", "positions", "names_replaced"}));
    const auto values = [](const CJsonValue& kind) {
        std::vector<std::string> pairs;
        for (const std::string& key : kind.Keys()) {
            pairs.push_back(key + "=" + std::to_string(kind[key].Integer()));
        }
        return pairs;
    };
    EXPECT_EQ(values(counts["vertices"]),
              (std::vector<std::string>{"moved=1", "outside_box=1", "unparsed=1"}));
    EXPECT_EQ(values(counts["texture_vertices"]),
              (std::vector<std::string>{"moved=0", "other_bitmap=0", "outside_box=0", "unparsed=2"}));
    EXPECT_EQ(values(counts["positions"]),
              (std::vector<std::string>{"moved=1", "placed=0", "not_moved=0", "unparsed=0"}));
    EXPECT_EQ(counts["names_replaced"].Integer(), 2);

    // The same bytes with files rewritten at the same time; the messages as without --report.
    args[1] = "report4.json";
    args.insert(args.begin(), {"-j", "4"});
    const CChildResult parallel = Run(args);
    EXPECT_EQ(Read("report4.json"), bytes);
    EXPECT_EQ(parallel.m_strStderr, result.m_strStderr);
    const CChildResult plain = Run(sources);
    EXPECT_EQ(plain.m_strStderr, result.m_strStderr);
}

TEST_F(RunRecordsCliTest, NamesThatAreNoUtf8OrHoldControlCharactersStayValidJson) {
    const std::string odd = "in/a\"b\\c\x01\xC3\xA9\xFF.mdl";
    WriteFileBytes(m_dir / odd, kOther);
    const CChildResult result = Run({"--report", "report.json", odd});
    EXPECT_EQ(result.m_nExitStatus, 0);
    const std::string bytes = Read("report.json");
    EXPECT_NE(bytes.find(R"("in/a\"b\\c\u0001é\ufffd.mdl")"), std::string::npos) << bytes;
    const CJsonValue report = CJsonValue::Parse(bytes);
    EXPECT_EQ(report["records"][0]["source"].String(), "in/a\"b\\c\x01\xC3\xA9\xEF\xBF\xBD.mdl");
    // A backslash parts folders in a model path, so the model name begins after it.
    EXPECT_EQ(report["records"][0]["output"].String(), "out/c\x01\xC3\xA9\xEF\xBF\xBD_t.mdl");
}

// Ctrl-C during the first file: the report is written all the same, with the files not begun skipped.
TEST_F(RunRecordsCliTest, ACancelledRunReportsWhatItDid) {
    WriteFileBytes(m_dir / "t.ini", Crlf("[Global]\nDestDir=out\nnTransforms=1\nLogFileName=run.log\n"
                                         "[s0]\nmatch=*\nsubstitute=*_x\nscale=(2,2,2)\n"));
    std::string big = "node big\r\n  verts 400000\r\n";
    for (int i = 0; i < 400000; ++i) {
        big += "    1.25 2.5 3.75\r\n";
    }
    const std::vector<std::string> names = {"big1", "big2", "big3", "last"};
    std::vector<std::string> args = {"--report", "report.json"};
    for (const std::string& name : names) {
        args.push_back(Source(name + ".mdl", name == "last" ? kOther : big));
    }
    bool signalled = false;
    const CChildResult result =
        Run(args, InterruptOnceFileHolds(m_dir / "run.log", "Processing big1_x.mdl", signalled));
    ASSERT_TRUE(signalled);
    EXPECT_EQ(result.m_nExitStatus, 130);
    const CJsonValue report = CJsonValue::Parse(Read("report.json"));
    EXPECT_TRUE(report["cancelled"].Bool());
    const std::vector<std::string> lines = RecordLines(report);
    ASSERT_EQ(lines.size(), names.size());
    // The files begun are written (at least the first), the others skipped, in run order.
    std::size_t written = 0;
    while (written < lines.size() && lines[written].ends_with(" written")) {
        ++written;
    }
    EXPECT_GE(written, 1u);
    EXPECT_LT(written, names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string output = "out/" + names[i] + "_x.mdl";
        const std::string status = i < written ? "written" : "skipped (the run was cancelled)";
        EXPECT_EQ(lines[i], "in/" + names[i] + ".mdl s0 " + output + " " + status);
        EXPECT_EQ(Exists(output), i < written) << output;
    }
}

// The report's file is made before the run: one that cannot be, or that would replace a file the run
// reads or an output it writes, stops the run before it starts (status 2, nothing written but the log's
// first records).
TEST_F(RunRecordsCliTest, AReportThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    const std::string hat = Source("small_hat01.mdl", kHat);
    fs::create_directory(m_dir.Path() / "folder.json");
    for (const std::string& path :
         {std::string("no/such/folder/r.json"), std::string("folder.json"), hat, std::string("t.ini"),
          std::string("run.log"), std::string("out/../out/large_hat01.mdl")}) {
        fs::remove(m_dir.Path() / "run.log");
        const CChildResult result = Run({"--report", path, hat});
        EXPECT_EQ(result.m_nExitStatus, 2) << path;
        EXPECT_EQ(result.m_strStderr, "tarvolin-batch: cannot write the report " + path + "\n");
        EXPECT_TRUE(fs::is_empty(m_dir.Path() / "out")) << path;
        EXPECT_EQ(Read(hat), kHat);
        EXPECT_TRUE(Read("run.log").ends_with(Crlf("Starting...\nClosing... \n"))) << Read("run.log");
    }
}

TEST_F(RunRecordsCliTest, VerboseAndReportBelongToARun) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-v", "-n", "x.mdl"},
                                                 {"--report", "r.json", "--list"},
                                                 {"-v", "--check"},
                                                 {"--report", "r.json", "--preview", "p", "x.mdl"}}) {
        const CChildResult result = Run(args);
        EXPECT_EQ(result.m_nExitStatus, 2) << args[0];
        EXPECT_EQ(result.m_strStderr, "tarvolin-batch: " + args[0] +
                                          " tells of a run: it cannot be combined with --check, --list, "
                                          "--dry-run or --preview (see --help)\n");
    }
}

} // namespace
