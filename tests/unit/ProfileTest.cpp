/*
 * Checks how a CProfile finds its file and how it reads and writes strings and integers in it. The
 * executable's path is replaced for each test, so every file lands in a scratch folder. The
 * default file is named after the executable and sits beside it, unless an app name is set or the
 * executable's folder cannot keep the file, in which case a configuration folder is used. Reads
 * give the default for a missing key, cut values to 255 characters and take integers from the
 * leading digits.
 */
#include "transformfile/Profile.h"

#include "platform/ModulePath.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"
#include "transformfile/TransformFileLoader.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    CTempDir m_dir;
    // With this executable path, the default file is m_dir/Tarvolin.ini.
    const CScopedModuleFileName m_executable{m_dir / "Tarvolin"};
};

TEST_F(ProfileTest, ResolvesPathsBesideTheExecutable) {
    EXPECT_EQ(GetDefaultProfilePath(), m_dir / "Tarvolin.ini");
    EXPECT_EQ(CProfile().GetFileName(), m_dir / "Tarvolin.ini");
    EXPECT_EQ(CProfile("").GetFileName(), m_dir / "Tarvolin.ini");
    EXPECT_EQ(CProfile("/models/t.ini").GetFileName(), "/models/t.ini");
    // A relative name is taken beside the executable, not in the current folder.
    EXPECT_EQ(CProfile("t.ini").GetFileName(), m_dir / "t.ini");
    EXPECT_EQ(CProfile("sub/t.ini").GetFileName(), m_dir / "sub/t.ini");
    EXPECT_EQ(CProfile().GetSection(), "Tarvolin");
}

TEST_F(ProfileTest, TheCommandLineSharesTheWindowProgramsFile) {
    const CScopedModuleFileName batchExecutable(m_dir / "tarvolin-batch");
    EXPECT_EQ(CProfile().GetFileName(), m_dir / "tarvolin-batch.ini");
    // Setting the app name overrides the executable's name, so this program uses Tarvolin.ini too.
    const CScopedAppName appName("Tarvolin");
    EXPECT_EQ(CProfile().GetFileName(), m_dir / "Tarvolin.ini");
    EXPECT_EQ(CProfile("").GetSection(), "Tarvolin");
}

TEST_F(ProfileTest, ReadsStringsAndIntegers) {
    WriteFileBytes(m_dir / "Tarvolin.ini", Crlf("[s]\n"
                                                "empty=\n"
                                                "text=hello\n"
                                                "trailing=12abc\n"
                                                "negative=-3\n"
                                                "word=abc\n"
                                                "huge=99999999999\n"
                                                "long=" +
                                                std::string(300, 'x') + "\n"));
    CProfile profile;
    profile.SetSection("s");
    EXPECT_EQ(profile.GetString("missing"), "");
    EXPECT_EQ(profile.GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(profile.GetString("empty", "dflt"), "");
    EXPECT_EQ(profile.GetString("text", "dflt"), "hello");
    // Values are cut to 255 characters, as in the underlying read.
    EXPECT_EQ(profile.GetString("long"), std::string(255, 'x'));

    struct IntCase {
        const char* key;
        int expected;
    };
    // Integers come from the leading digits, so "12abc" gives 12. A word or an empty value gives 0
    // rather than the default, a missing key gives the default, and a value too big for an int
    // gives INT_MAX.
    const IntCase ints[] = {{"missing", 1},   {"empty", 0}, {"trailing", 12},
                            {"negative", -3}, {"word", 0},  {"huge", INT_MAX}};
    for (const auto& c : ints) {
        EXPECT_EQ(profile.GetInt(c.key, 1), c.expected) << c.key;
        int value = 77;
        // ExchangeInt with true reads into value, overwriting the 77, and must agree with GetInt
        // in every case.
        profile.ExchangeInt(true, value, c.key, std::nullopt, 1);
        EXPECT_EQ(value, c.expected) << c.key;
    }
}

TEST_F(ProfileTest, AGivenSectionStaysCurrent) {
    WriteFileBytes(m_dir / "Tarvolin.ini", "[a]\r\nk=in a\r\n[b]\r\nk=in b\r\nn=5\r\n");
    CProfile profile;
    profile.SetSection("a");
    EXPECT_EQ(profile.GetString("k"), "in a");
    // A section named in a call becomes the current one, so the next call without a section reads
    // b. The GetInt with "a" makes a current again.
    EXPECT_EQ(profile.GetString("k", "", "b"), "in b");
    EXPECT_EQ(profile.GetString("k"), "in b");
    EXPECT_EQ(profile.GetInt("n", 0, "a"), 0);
    EXPECT_EQ(profile.GetSection(), "a");
}

TEST_F(ProfileTest, WritesStringsAndIntegers) {
    // A relative name puts the file beside the executable.
    CProfile profile("sub.ini");
    profile.WriteString("DestDir", "/out", "Global");
    profile.WriteInt("X", -12, "Settings");
    int y = 40;
    // ExchangeInt with false writes y into the current section, which the WriteInt call left as
    // Settings.
    profile.ExchangeInt(false, y, "Y");
    EXPECT_EQ(ReadFileBytes(m_dir / "sub.ini"),
              "[Global]\r\nDestDir=/out\r\n[Settings]\r\nX=-12\r\nY=40\r\n");
}

// Beside the executable when a file is there or the folder can be written; otherwise (a folder that
// cannot be written, or the one a package installs to, whoever runs it) in the configuration folder.
TEST_F(ProfileTest, TheDefaultFileMovesToTheConfigurationFolderWhereTheExecutableCannotKeepIt) {
    const CScopedEnv config("XDG_CONFIG_HOME", (m_dir / "config").c_str());
    const CScopedEnv home("HOME", (m_dir / "home").c_str());
    // When the executable's folder can be written, the configuration variables are not used.
    EXPECT_EQ(GetDefaultProfilePath(), m_dir / "Tarvolin.ini");

    {
        const CScopedModuleFileName absent(m_dir / "absent/Tarvolin");
        // An executable in a folder that does not exist cannot keep the file, so XDG_CONFIG_HOME
        // is used with a subfolder named Tarvolin.
        EXPECT_EQ(GetDefaultProfilePath(), m_dir / "config/Tarvolin/Tarvolin.ini");
    }
    const CScopedModuleFileName installed(std::string(TARVOLIN_INSTALL_BINDIR) + "/tarvolin-batch");
    const CScopedAppName appName("Tarvolin");
    // The install folder counts as one that cannot keep the file.
    EXPECT_EQ(GetDefaultProfilePath(), m_dir / "config/Tarvolin/Tarvolin.ini");
    {
        const CScopedEnv relative("XDG_CONFIG_HOME", "config");
        // A relative XDG_CONFIG_HOME is passed over, and HOME/.config is used instead.
        EXPECT_EQ(GetDefaultProfilePath(), m_dir / "home/.config/Tarvolin/Tarvolin.ini");
    }

    // The remembered folders are written there, the folder made on the way.
    WriteRememberedFolders("/models/in", "/models/out");
    EXPECT_EQ(ReadFileBytes(m_dir / "config/Tarvolin/Tarvolin.ini"),
              "[Global]\r\nSourceDir=/models/in\r\nDestDir=/models/out\r\n");
}

} // namespace
