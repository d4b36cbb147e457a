// tarvolin-batch --check run as a process: each small transformation file (and its source files) with
// the exact lines it prints and its exit status.
#include "ChildProcess.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// One case of the table below: a label that names the case in failure messages, the transformation
// file's text, the arguments that follow "--check -t t.ini", the whole expected standard output
// and the expected exit status.
struct CheckCase {
    const char* name;
    std::string ini;
    std::vector<std::string> args;
    // Each finding is one newline-ended line, in the order the program prints them; an empty
    // string means the file passed.
    std::string expected;
    // In the table, 0 goes with empty output and 1 with any finding; the usage errors of the last
    // test give 2.
    int exitStatus;
};

class CheckCliTest : public ::testing::Test {
protected:
    // Every test starts from the same tree: five files under in, each holding the same one-line
    // model, and an empty out folder, which is where kGlobal's DestDir points.
    void SetUp() override {
        // "in/.mdl" has an empty stem, which the run reports as a source with no name; in/t.ini is
        // a second t.ini, apart from the one Check writes, that cases pass as a source or match as
        // an output.
        for (const char* name : {"in/small_a.mdl", "in/small_b.mdl", "in/other.mdl", "in/t.ini", "in/.mdl"}) {
            fs::create_directories((m_dir.Path() / name).parent_path());
            WriteFileBytes(m_dir.Path() / name, "node x\r\n");
        }
        // The cases that use kGlobal need out to exist, and the end of the first test checks that
        // it is still empty.
        fs::create_directories(m_dir.Path() / "out");
    }

    // Rewrites the t.ini in the fixture's root on each call, so the cases of one test run one
    // after another against the same tree.
    CChildResult Check(const std::string& ini, std::vector<std::string> args) {
        WriteFileBytes(m_dir.Path() / "t.ini", Crlf(ini));
        // The relative "t.ini" resolves against the fixture's root, because RunChild makes that
        // the child's working directory; case arguments such as in/small_a.mdl resolve the same
        // way.
        args.insert(args.begin(), {TARVOLIN_BATCH_PATH, "--check", "-t", "t.ini"});
        return RunChild(args, m_dir.Path().string());
    }

    CTempDir m_dir;
};

const std::string kGlobal = "[Global]\nDestDir=out\nnTransforms=1\nLogFileName=run.log\n";

TEST_F(CheckCliTest, EachFileGivesItsFindings) {
    // "( 1 , 1 , " is 10 characters, so the 255-character cut keeps 245 of the 250 spaces and
    // drops the "2 )"; the value read then holds two numbers, which the expected finding reports
    // as not 3.
    const std::string longValue = "( 1 , 1 , " + std::string(250, ' ') + "2 )";
    // Worked examples from the table: scale=(1.00005,0.99995,1) lies within 0.0001 of the identity
    // on each axis and is skipped, while s1's scale=(1.0001,1,1), exactly at the bound, and
    // translate=(-0,0,0), exactly the identity, draw no line; nTransforms=1500 is capped to s0 to
    // s1023, so with only sections s0 and s2 present, s1 and s3 to s1023 are reported as having no
    // section.
    const CheckCase cases[] = {
        {"clean",
         kGlobal + "[s0]\nmatch=small_*\nsubstitute=large*\nscale=(2,2,2)\n",
         {"in/small_a.mdl", "in/small_b.mdl"},
         "",
         0},
        {"quoted values are unquoted, names match in any case",
         "[GLOBAL]\nnTransforms=\"1\"\n[S0]\nMATCH='small_*'\nScale=\"(2,2,2)\"\n",
         {},
         "",
         0},
        {"every bad value of a group, as read, and the Global integers",
         "[Global]\nnTransforms=1 group\nLogLevel=\n[s0]\nmatch=*\nscale=( 2 2 2 )\nrotate=\n"
         "trotate=(30,5)\ntminimum=(1)\nposition=\" (1,2,3)\"\n",
         {},
         "t.ini:2: Global: nTransforms: \"1 group\" is not a whole number: read as 1\n"
         "t.ini:3: Global: LogLevel: \"\" is not a whole number: read as 0\n"
         "t.ini:6: s0: scale: \"( 2 2 2 )\" is not 3 numbers: the group is ignored\n"
         "t.ini:7: s0: rotate: \"\" is not 3 numbers: the group is ignored\n"
         "t.ini:9: s0: tminimum: \"(1)\" is not 2 numbers: the group is ignored\n"
         "t.ini:10: s0: position: \" (1,2,3)\" is not 3 numbers: the group is ignored\n",
         1},
        {"only the first 255 characters of a value count",
         kGlobal + "[s0]\nmatch=*\nscale=" + longValue + "\n",
         {},
         "t.ini:7: s0: scale: \"" + longValue.substr(0, 255) + "\" is not 3 numbers: the group is ignored\n",
         1},
        {"near the identity, but not at it or at the bound",
         "[Global]\nnTransforms=2\n[s0]\nmatch=*\nscale=(1.00005,0.99995,1)\nrotate=(0,0,-0.00009)\n"
         "translate=(-0,0,0)\ntscale=(1,1)\ntrotate=(0.00001)\nttranslate=(0,0.0001)\n"
         "[s1]\nmatch=*\nscale=(1.0001,1,1)\ntranslate=(0,0,0.00005)\n",
         {},
         "t.ini:5: s0: scale: is skipped: within 0.0001 of the identity\n"
         "t.ini:6: s0: rotate: is skipped: within 0.0001 of the identity\n"
         "t.ini:9: s0: trotate: is skipped: within 0.0001 of the identity\n"
         "t.ini:14: s1: translate: is skipped: within 0.0001 of the identity\n",
         1},
        {"boxes that hold nothing; a texture box is never ruled out by its third coordinate",
         "[Global]\nnTransforms=2\n[s0]\nmatch=*\nscale=(2,2,2)\nminimum=(0,5,5)\nmaximum=(1,1,5)\n"
         "tminimum=(0,0,7)\ntmaximum=(1,1,-7)\n[s1]\nmatch=*\nmaximum=(1,1,-1000)\ntmaximum=(-1000,1)\n",
         {},
         "t.ini:6: s0: minimum: above maximum on y: the box holds no vertex\n"
         "t.ini:12: s1: maximum: below minimum on z: the box holds no vertex\n"
         "t.ini:13: s1: tmaximum: below tminimum on u: the box holds no texture vertex\n",
         1},
        {"a bitmap without a texture transform, a position out of force, empty matches",
         "[Global]\nnTransforms=3\n[s0]\nmatch=*\ntbitmap=Gold\ntscale=(1.00001,1)\nposition=(-998,-999,-998)"
         "\n"
         "[s1]\nmatch=\ntbitmap=Gold\ntrotate=(90)\nposition=(-999,-999,-999)\n[s2]\nsubstitute=x\n",
         {},
         "t.ini:5: s0: tbitmap: has no effect: no texture transform is in force\n"
         "t.ini:6: s0: tscale: is skipped: within 0.0001 of the identity\n"
         "t.ini:7: s0: position: not in force: no component is above -998\n"
         "t.ini:9: s1: match: is empty: the group selects nothing\n"
         "t.ini:13: s2: match: is missing: the group selects nothing\n",
         1},
        {"sections and keys that are never read, with the nearest known name",
         "nTransforms=2\n[Global]\nnTransforms=2\nDestDr=out\nmatch=*\n[Globl]\n[s0]\nmatch=*\nscael=(2,2,2)"
         "\n"
         "DestDir=out\n; scale=(3,3,3)\nscale (2,2,2)\nmatch=x\n[s1]\nmatch=*\n[s01]\n[s2]\n[s0]\nmatch=y\n",
         {},
         "t.ini:1: nTransforms: stands before the first section: never read\n"
         "t.ini:4: Global: DestDr: unknown key: never read (did you mean DestDir?)\n"
         "t.ini:5: Global: match: never read: it belongs in a group section\n"
         "t.ini:6: Globl: unknown section: never read (did you mean Global?)\n"
         "t.ini:9: s0: scael: unknown key: never read (did you mean scale?)\n"
         "t.ini:10: s0: DestDir: never read: it belongs in Global\n"
         "t.ini:12: s0: no '=' in this line: never read\n"
         "t.ini:13: s0: match: repeats the key of line 8: never read\n"
         "t.ini:16: s01: unknown section: never read (did you mean s0?)\n"
         "t.ini:17: s2: never read: only s0 to s1 are read\n"
         "t.ini:18: s0: repeats the section of line 7: never read\n",
         1},
        {"group counts: above 1024, and groups without a section",
         "[Global]\nnTransforms=1500\n[s0]\nmatch=*\n[s2]\nmatch=*\n[s1024]\n",
         {},
         "t.ini:2: Global: nTransforms: 1500 is above 1024: only s0 to s1023 are read\n"
         "t.ini:2: Global: nTransforms: s1 has no section: it selects nothing\n"
         "t.ini:2: Global: nTransforms: s3 to s1023 have no section: they select nothing\n"
         "t.ini:7: s1024: never read: only s0 to s1023 are read\n",
         1},
        {"no group at all reads no section",
         "[Global]\nnTransforms=-1\n[s0]\nmatch=*\n",
         {},
         "t.ini:3: s0: never read: nTransforms reads no group\n",
         1},
        {"every kind at once",
         "orphan=1\n[Global]\nDestDir=in\nnTransforms=1500x\nLogFileName=in/log.mdl\nColour=red\nmatch=*\n"
         "[Globl]\n[s0]\nmatch=small_a\nsubstitute=small_b\nscael=(2,2,2)\nscale (2,2,2)\nmatch=x\n"
         "[s1]\nmatch=small_*\nsubstitute=log\nscale=(1.00005,1,1)\nminimum=(0,0,5)\nmaximum=(1,1,1)\n"
         "tbitmap=gold\nposition=(-999,-998.5,-999)\n[s2]\nmatch=other\n[s3]\nmatch=\n[s4]\nmatch=*\n"
         "scale=( 2 2 2 )\nrotate=(0,90)\n[s5]\nmatch=statue_*\n[s6]\nmatch=small_*\nsubstitute=fixed\n"
         "[s0]\n[s1024]\n",
         {"in/small_a.mdl", "in/small_b.mdl", "in/other.mdl", "in/t.ini", "in/missing.mdl"},
         "t.ini:1: orphan: stands before the first section: never read\n"
         "t.ini:4: Global: nTransforms: \"1500x\" is not a whole number: read as 1500\n"
         "t.ini:4: Global: nTransforms: 1500 is above 1024: only s0 to s1023 are read\n"
         "t.ini:4: Global: nTransforms: s7 to s1023 have no section: they select nothing\n"
         "t.ini:6: Global: Colour: unknown key: never read\n"
         "t.ini:7: Global: match: never read: it belongs in a group section\n"
         "t.ini:8: Globl: unknown section: never read (did you mean Global?)\n"
         "t.ini:11: s0: substitute: in/small_a.mdl -> in/small_b.mdl: replaces the source in/small_b.mdl\n"
         "t.ini:12: s0: scael: unknown key: never read (did you mean scale?)\n"
         "t.ini:13: s0: no '=' in this line: never read\n"
         "t.ini:14: s0: match: repeats the key of line 10: never read\n"
         "t.ini:17: s1: substitute: in/small_a.mdl -> in/log.mdl: is the run log: refused\n"
         "t.ini:17: s1: substitute: in/small_b.mdl -> in/log.mdl: is the run log: refused\n"
         "t.ini:18: s1: scale: is skipped: within 0.0001 of the identity\n"
         "t.ini:19: s1: minimum: above maximum on z: the box holds no vertex\n"
         "t.ini:21: s1: tbitmap: has no effect: no texture transform is in force\n"
         "t.ini:22: s1: position: not in force: no component is above -998\n"
         "t.ini:23: s2: in/other.mdl -> in/other.mdl: is the source itself: refused\n"
         "t.ini:26: s3: match: is empty: the group selects nothing\n"
         "t.ini:29: s4: scale: \"( 2 2 2 )\" is not 3 numbers: the group is ignored\n"
         "t.ini:30: s4: rotate: \"(0,90)\" is not 3 numbers: the group is ignored\n"
         "t.ini:32: s5: match: selects none of the sources\n"
         "t.ini:35: s6: substitute: in/small_b.mdl -> in/fixed.mdl: also written from in/small_a.mdl by s6; "
         "the last one stays\n"
         "t.ini:36: s0: repeats the section of line 9: never read\n"
         "t.ini:37: s1024: never read: only s0 to s1023 are read\n"
         "t.ini: in/t.ini: no group selects it\n"
         "t.ini: in/missing.mdl: cannot be read: the run fails it\n",
         1},
        {"what the groups select among the sources",
         "[Global]\nDestDir=out\nnTransforms=3\n[s0]\nmatch=small_*\n[s1]\nmatch=statue_*\n[s2]\nmatch=\n",
         {"in", "in/missing.mdl"},
         "t.ini:7: s1: match: selects none of the sources\n"
         "t.ini:9: s2: match: is empty: the group selects nothing\n"
         "t.ini: in/.mdl: has no name: the run fails it\n"
         "t.ini: in/other.mdl: no group selects it\n"
         "t.ini: in/missing.mdl: cannot be read: the run fails it\n",
         1},
        {"outputs that clash or replace what they must not",
         "[Global]\nDestDir=in\nnTransforms=4\nLogFileName=in/"
         "log.mdl\n[s0]\nmatch=small_a\nsubstitute=small_b\n"
         "[s1]\nmatch=small_*\nsubstitute=log\n[s2]\nmatch=other\n[s3]\nmatch=small_*\nsubstitute=fixed\n",
         {"in/small_a.mdl", "in/small_b.mdl", "in/other.mdl"},
         "t.ini:7: s0: substitute: in/small_a.mdl -> in/small_b.mdl: replaces the source in/small_b.mdl\n"
         "t.ini:10: s1: substitute: in/small_a.mdl -> in/log.mdl: is the run log: refused\n"
         "t.ini:10: s1: substitute: in/small_b.mdl -> in/log.mdl: is the run log: refused\n"
         "t.ini:11: s2: in/other.mdl -> in/other.mdl: is the source itself: refused\n"
         "t.ini:15: s3: substitute: in/small_b.mdl -> in/fixed.mdl: also written from in/small_a.mdl by s3; "
         "the last one stays\n",
         1},
        {"an output over the transformation file",
         "[Global]\nDestDir=.\nnTransforms=1\n[s0]\nmatch=t\n",
         {"in/t.ini"},
         "t.ini:4: s0: in/t.ini -> ./t.ini: is the transformation file: refused\n",
         1},
        {"the destination, from the file or -d",
         "[Global]\nDestDir=absent\nnTransforms=1\n[s0]\nmatch=*\n",
         {"in/other.mdl"},
         "t.ini:2: Global: DestDir: absent does not exist: every source fails\n",
         1},
        {"-d alone checks the destination",
         kGlobal + "[s0]\nmatch=*\n",
         {"-d", "t.ini"},
         "t.ini: the destination t.ini is not a folder: every source fails\n",
         1},
        {"no destination, no source files",
         "[Global]\nDestDir=\n",
         {"out"},
         "t.ini:2: Global: DestDir: no destination folder: the run does not start\n"
         "t.ini: no source files: the run does not start\n",
         1},
    };
    // The cases share one fixture, so each sees the in and out trees as earlier cases left them;
    // Check rewrites only t.ini.
    for (const CheckCase& c : cases) {
        const CChildResult result = Check(c.ini, c.args);
        // c.name labels whichever expectation fails, since this one loop runs every case.
        EXPECT_EQ(result.m_strStdout, c.expected) << c.name;
        EXPECT_EQ(result.m_nExitStatus, c.exitStatus) << c.name;
        // Findings go to standard output; no case of the table writes anything to standard error.
        EXPECT_EQ(result.m_strStderr, "") << c.name;
    }
    // Nothing is written: no run log, no output.
    EXPECT_FALSE(fs::exists(m_dir.Path() / "run.log"));
    // Several cases name in/log.mdl as the run log, with DestDir=in and a substitute aimed at it,
    // yet --check must not create it.
    EXPECT_FALSE(fs::exists(m_dir.Path() / "in/log.mdl"));
    // kGlobal and the case about what the groups select both write to out, and it received
    // nothing.
    EXPECT_TRUE(fs::is_empty(m_dir.Path() / "out"));
}

TEST_F(CheckCliTest, TheBundledExampleIsClean) {
    // The examples are read in place; only the working directory is the fixture's, so "-d out"
    // below names the empty out folder that SetUp made.
    const std::string examples = TARVOLIN_EXAMPLES_DIR;
    // Without sources only the file itself is checked, and it prints nothing with status 0.
    const CChildResult alone =
        RunChild({TARVOLIN_BATCH_PATH, "--check", "-t", examples + "/Tarvolin.ini"}, m_dir.Path().string());
    EXPECT_EQ(alone.m_strStdout, "");
    EXPECT_EQ(alone.m_nExitStatus, 0);
    // With its models, the one group meant to select nothing here says so.
    const CChildResult withModels = RunChild(
        {TARVOLIN_BATCH_PATH, "--check", "-t", examples + "/Tarvolin.ini", "-d", "out", examples + "/models"},
        m_dir.Path().string());
    // The finding is prefixed with the transformation file's path as given to -t, here the full
    // examples path rather than t.ini.
    EXPECT_EQ(withModels.m_strStdout,
              examples + "/Tarvolin.ini:49: s5: match: selects none of the sources\n");
    EXPECT_EQ(withModels.m_nExitStatus, 1);
}

// Status 2 is kept apart from 1: the check did not run, and the message goes to standard error
// rather than standard output.
TEST_F(CheckCliTest, UsageErrorsAndUnreadableFilesExitWithTwo) {
    // Check puts "--check -t t.ini" first, so appending --list combines the two modes, which the
    // program refuses.
    const CChildResult combined = Check(kGlobal, {"--list"});
    EXPECT_EQ(combined.m_nExitStatus, 2);
    EXPECT_EQ(combined.m_strStderr,
              "tarvolin-batch: --check cannot be combined with --list or --dry-run (see --help)\n");
    // RunChild is called directly so that -t names a file that does not exist in the fixture's
    // root.
    const CChildResult absent =
        RunChild({TARVOLIN_BATCH_PATH, "--check", "-t", "absent.ini"}, m_dir.Path().string());
    EXPECT_EQ(absent.m_nExitStatus, 2);
    // The message names the path joined to the working directory, m_dir / "absent.ini", not the
    // relative name given on the command line.
    EXPECT_EQ(absent.m_strStderr,
              "tarvolin-batch: cannot read the transformation file " + m_dir / "absent.ini" + "\n");
    EXPECT_EQ(absent.m_strStdout, "");
}

} // namespace
