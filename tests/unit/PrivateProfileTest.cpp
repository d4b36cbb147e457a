/*
 * Checks the INI reader and writer against real files in a scratch folder, and, through a fake
 * file system installed for a fixture's lifetime, against a failure at each step of a save. Reads
 * go through the local helper Read, which also checks that the returned count matches the length
 * of the string it returns. Writes are checked byte for byte against the whole file. Most write
 * tests also check that the folder then holds only the target file, so no temporary file is left
 * behind. One test covers a read scope that keeps the file's contents until the same file is
 * written under another path.
 */
#include "platform/PrivateProfile.h"

#include "support/FakeFileSystem.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads one value into a 256-byte buffer, so at most 255 characters and the terminator come back.
// The default is a marker string, so a test can tell a missing key from an empty value.
std::string Read(const std::string& file, std::string_view section, std::string_view key,
                 std::string_view defaultValue = "<default>") {
    std::array<char, 256> buffer{};
    // The count must equal the length up to the first NUL, so it leaves out the terminator: a
    // value of "lf" gives 2.
    const UINT count = GetPrivateProfileString(section, key, defaultValue, buffer, file);
    EXPECT_EQ(count, std::string(buffer.data()).size());
    return buffer.data();
}

TEST(PrivateProfile, ReadsByTheIniRules) {
    CTempDir dir;
    const std::string file = dir / "t.ini";
    WriteFileBytes(file, Crlf("orphan=before any section\n"
                              "; comment=not a key of any section\n"
                              "[Global]\n"
                              "  SourceDir \t=  C:\\Models\\In \t\n"
                              "DestDir=\n"
                              "eq=a=b\n"
                              "Quoted=\"  spaced  \"\n"
                              "Single='x'\n"
                              "Lone=\"\n"
                              "Mixed=\"abc'\n"
                              "Blanked= \" (1,1,1)\"\n"
                              "no equals sign here\n"
                              "[global]\n"
                              "SourceDir=second section is never read\n"
                              "[Dup]\n"
                              "a=first\n"
                              "A=second\n"
                              "  [Tricky = name ] trailing=text\n"
                              "key=in tricky\n"
                              "[Open\n"
                              "k=v\n"));
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // Section and key names match without regard to case, and only the first section named Global
    // is searched, so [global] is never read. Blanks around the key and the value go. A value in
    // matching double or single quotes loses the quotes, while a lone or mismatched quote stays. A
    // line with no '=' or starting with ';' is no key, and keys before any section belong to none.
    // A section name ends at the first ']' and is trimmed, and a header without ']' still opens a
    // section.
    const Case cases[] = {
        {"Global", "SourceDir", "C:\\Models\\In"},
        {"GLOBAL", "sourcedir", "C:\\Models\\In"},
        {"Global", "DestDir", ""},
        {"Global", "Missing", "<default>"},
        {"Global", "eq", "a=b"},
        {"Global", "Quoted", "  spaced  "},
        {"Global", "Single", "x"},
        {"Global", "Lone", "\""},
        {"Global", "Mixed", "\"abc'"},
        {"Global", "Blanked", " (1,1,1)"},
        {"Global", "no equals sign here", "<default>"},
        {"Global", "; comment", "<default>"},
        {"", "orphan", "<default>"},
        {"Dup", "a", "first"},
        {"Tricky = name", "key", "in tricky"},
        {"Tricky = name ] trailing=text", "key", "<default>"},
        {"Open", "k", "v"},
        {"Nowhere", "k", "<default>"},
    };
    // The section and key are streamed with each failure so the failing row of the table can be
    // found.
    for (const auto& c : cases) {
        EXPECT_EQ(Read(file, c.section, c.key), c.expected) << c.section << " / " << c.key;
    }
}

TEST(PrivateProfile, SplitsLinesAsTextModeReadsDo) {
    CTempDir dir;
    const std::string file = dir / "t.ini";
    // LF alone ends a line too; a CR that is not before an LF belongs to the line.
    WriteFileBytes(file, "[a]\nk=lf\n[b]\r\nk=crlf\r\n[c]\rk=cr only\r\n[d]\nk=last line");
    EXPECT_EQ(Read(file, "a", "k"), "lf");
    EXPECT_EQ(Read(file, "b", "k"), "crlf");
    // A bare CR does not end a line, so "[c]\rk=cr only" is one header line with trailing text,
    // and section c has no key k.
    EXPECT_EQ(Read(file, "c", "k"), "<default>");
    // The last line needs no line end.
    EXPECT_EQ(Read(file, "d", "k"), "last line");
}

TEST(PrivateProfile, CutsValuesToTheBuffer) {
    CTempDir dir;
    const std::string file = dir / "t.ini";
    const std::string longValue(300, 'v');
    WriteFileBytes(file, "[s]\r\nlong=" + longValue + "\r\nquoted=\"" + longValue + "\"\r\n");
    // The 256-byte buffer holds 255 characters, so a 300-character value is cut to its first 255.
    EXPECT_EQ(Read(file, "s", "long"), longValue.substr(0, 255));
    // The quoted value also comes back as 255 'v's, so the opening quote takes no place in the
    // buffer.
    EXPECT_EQ(Read(file, "s", "quoted"), longValue.substr(0, 255));
    // A default longer than the buffer is cut the same way.
    EXPECT_EQ(Read(file, "s", "missing", longValue), longValue.substr(0, 255));

    std::array<char, 4> small{};
    // With a 4-byte buffer the count is 3: three characters and the terminator.
    EXPECT_EQ(GetPrivateProfileString("s", "long", "", small, file), 3u);
    EXPECT_STREQ(small.data(), "vvv");
}

TEST(PrivateProfile, ReadsDefaultsWhenTheFileCannotBeRead) {
    CTempDir dir;
    fs::create_directory(dir / "folder.ini");
    EXPECT_EQ(Read(dir / "missing.ini", "s", "k", "d"), "d");
    // A directory with the file's name cannot be read as a file, so, like a missing file, it
    // yields the default.
    EXPECT_EQ(Read(dir / "folder.ini", "s", "k", "d"), "d");
    // An empty default gives an empty result, and Read checks that the count is then zero.
    EXPECT_EQ(Read(dir / "missing.ini", "s", "k", ""), "");
}

TEST(PrivateProfile, AReadScopeReadsTheFileOnceButSeesItsOwnWrites) {
    CTempDir dir;
    const std::string file = dir / "t.ini";
    WriteFileBytes(file, "[s]\r\nk=one\r\n");
    {
        // While the scope lives, reads of this file come from the contents taken on the first
        // read, so the direct rewrite two lines down is not seen.
        const CProfileReadScope outer(file);
        EXPECT_EQ(Read(file, "s", "k"), "one");
        WriteFileBytes(file, "[s]\r\nk=two\r\n");
        EXPECT_EQ(Read(file, "s", "k"), "one");
        // Written under another name: the scope reads the file again.
        fs::create_symlink("t.ini", dir / "link.ini");
        EXPECT_TRUE(WritePrivateProfileString("s", "added", "yes", dir / "link.ini"));
        // The write through the link made the scope read the file again, so this read sees both
        // the outside rewrite and the added key.
        EXPECT_EQ(Read(file, "s", "k"), "two");
        EXPECT_EQ(Read(file, "s", "added"), "yes");
    }
    WriteFileBytes(file, "[s]\r\nk=three\r\n");
    // After the scope ends, each read goes to the file again.
    EXPECT_EQ(Read(file, "s", "k"), "three");
}

// One write: the file's bytes before, the section, key and value written, and the exact bytes
// expected after.
struct WriteCase {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(PrivateProfile, WritesChangeOnlyTheOneLine) {
    // An existing key is replaced by a line written as Key=value, using the caller's spelling of
    // the key. New lines end in CR LF whatever the file uses. A last line with no line end gets CR
    // LF only when a new line follows it, not when that line itself is replaced.
    const WriteCase cases[] = {
        // Replaced in place: comments, other sections, odd spacing and line ends all stay.
        {"; my folders\r\n[Other]\r\nDestDir=elsewhere\r\n\r\n  [ global ]  \r\n  destdir =  old  \r\n"
         "nTransforms = 3\r\n[s0]\r\nmatch=*\r\n",
         "Global", "DestDir", "/new/out",
         "; my folders\r\n[Other]\r\nDestDir=elsewhere\r\n\r\n  [ global ]  \r\nDestDir=/new/out\r\n"
         "nTransforms = 3\r\n[s0]\r\nmatch=*\r\n"},
        {"[Global]\nDestDir=old\nSourceDir=x", "Global", "SourceDir", "",
         "[Global]\nDestDir=old\nSourceDir="},
        {"[Global]\rDestDir=old\r", "Global", "SourceDir", "y", "[Global]\rDestDir=old\r\r\nSourceDir=y\r\n"},
        // Added after the section's last key line, before what follows it.
        {"[Global]\r\nSourceDir=a\r\n\r\n; next\r\n[s0]\r\n", "Global", "DestDir", "b",
         "[Global]\r\nSourceDir=a\r\nDestDir=b\r\n\r\n; next\r\n[s0]\r\n"},
        {"[Global]\n\n[s0]\n", "Global", "DestDir", "b", "[Global]\nDestDir=b\r\n\n[s0]\n"},
        {"[Global]\nSourceDir=a", "Global", "DestDir", "b", "[Global]\nSourceDir=a\r\nDestDir=b\r\n"},
        // Only the first matching section counts.
        {"[Global]\r\n[Global]\r\nDestDir=second\r\n", "Global", "DestDir", "b",
         "[Global]\r\nDestDir=b\r\n[Global]\r\nDestDir=second\r\n"},
        // Appended as a new section at the end.
        {"[Other]\r\nk=v\r\n", "Global", "DestDir", "", "[Other]\r\nk=v\r\n[Global]\r\nDestDir=\r\n"},
        {"[Other]\nk=v", "Global", "DestDir", "b", "[Other]\nk=v\r\n[Global]\r\nDestDir=b\r\n"},
        {"", "Global", "DestDir", "b", "[Global]\r\nDestDir=b\r\n"},
    };
    CTempDir dir;
    const std::string file = dir / "t.ini";
    // Each case first overwrites the same file, so no case depends on another.
    for (const auto& c : cases) {
        WriteFileBytes(file, c.before);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file)) << c.before;
        EXPECT_EQ(ReadFileBytes(file), c.after) << c.before;
    }
    // Only t.ini remains, so no write left a temporary or backup file behind.
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"t.ini"});
}

TEST(PrivateProfile, CreatesAMissingFileAndReadsBackWhatItWrote) {
    CTempDir dir;
    const std::string file = dir / "new.ini";
    EXPECT_TRUE(WritePrivateProfileString("Global", "SourceDir", "/in", file));
    EXPECT_TRUE(WritePrivateProfileString("Global", "DestDir", "/out", file));
    EXPECT_TRUE(WritePrivateProfileString("Settings", "X", "10", file));
    // New sections go at the end and new keys after their section's last key, each line ending in
    // CR LF.
    EXPECT_EQ(ReadFileBytes(file), "[Global]\r\nSourceDir=/in\r\nDestDir=/out\r\n[Settings]\r\nX=10\r\n");
    // Reading back matches section and key names without regard to case.
    EXPECT_EQ(Read(file, "global", "destdir"), "/out");
    // A missing folder is not created, so the write fails.
    EXPECT_FALSE(WritePrivateProfileString("Global", "DestDir", "/out", dir / "no-such-folder/new.ini"));
}

// m_useDisk is declared after m_disk, so it is built after and destroyed before the fake it
// installs.
class PrivateProfileFailure : public ::testing::Test {
protected:
    CFakeFileSystem m_disk;
    const CScopedFileSystem m_useDisk{m_disk};
};

TEST_F(PrivateProfileFailure, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    CTempDir dir;
    const std::string file = dir / "Tarvolin.ini";
    // The 5000 semicolons make the file large enough that half its size is reached partway through
    // writing the new file.
    const std::string old =
        "[Global]\r\nSourceDir=/keep/me\r\nDestDir=/old\r\n" + std::string(5000, ';') + "\r\n";
    WriteFileBytes(file, old);
    // The disk fills after part of the new file has gone out.
    m_disk.FillDiskAfter(old.size() / 2);
    EXPECT_FALSE(WritePrivateProfileString("Global", "DestDir", "/new", file));
    // At least two write calls show that the new file was partly written before the disk filled,
    // not refused at once.
    EXPECT_GE(m_disk.Calls(CFakeFileSystem::Call::Write), 2);
    // The original file is untouched, byte for byte.
    EXPECT_EQ(ReadFileBytes(file), old);
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"Tarvolin.ini"});
}

TEST_F(PrivateProfileFailure, EachFallbackSavesAndEachFailureKeepsTheOldFile) {
    using Call = CFakeFileSystem::Call;
    // Each case breaks one step of the save, and saved tells whether the write must still succeed
    // by another route. Unnamed files, linking by descriptor and short writes each have a way
    // around them. A failed read, access check, disk space, sync, rename, or both kinds of link do
    // not.
    const struct {
        const char* what;
        std::function<void(CFakeFileSystem&)> arrange;
        bool saved;
    } cases[] = {
        {"no unnamed files", [](CFakeFileSystem& fs) { fs.Fail(Call::OpenUnnamed, EOPNOTSUPP); }, true},
        {"no link by descriptor", [](CFakeFileSystem& fs) { fs.Fail(Call::LinkDescriptor, ENOENT); }, true},
        {"writes cut short", [](CFakeFileSystem& fs) { fs.ShortenWritesTo(5); }, true},
        {"the old file cannot be read", [](CFakeFileSystem& fs) { fs.Fail(Call::Read, EIO); }, false},
        {"a file the user may not write", [](CFakeFileSystem& fs) { fs.Fail(Call::Access, EACCES); }, false},
        {"a full disk", [](CFakeFileSystem& fs) { fs.FillDiskAfter(0); }, false},
        {"a failed sync", [](CFakeFileSystem& fs) { fs.Fail(Call::Sync, EIO); }, false},
        {"no link at all",
         [](CFakeFileSystem& fs) {
             fs.Fail(Call::LinkDescriptor, ENOENT);
             fs.Fail(Call::Link, ENOENT);
         },
         false},
        {"a failed rename", [](CFakeFileSystem& fs) { fs.Fail(Call::Rename, EIO); }, false},
    };
    CTempDir dir;
    const std::string file = dir / "Tarvolin.ini";
    const std::string old = "[Global]\r\nDestDir=/old\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(file, old);
        // Repair clears the previous case's failures before this case arranges its own.
        m_disk.Repair();
        c.arrange(m_disk);
        EXPECT_EQ(WritePrivateProfileString("Global", "DestDir", "/new", file), c.saved);
        // A successful save holds exactly the new line; a failed one leaves the old bytes.
        EXPECT_EQ(ReadFileBytes(file), c.saved ? "[Global]\r\nDestDir=/new\r\n" : old);
        // Whether the save succeeded or failed, no temporary file is left in the folder.
        EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"Tarvolin.ini"});
    }
}

TEST_F(PrivateProfileFailure, AFileThatIsNoRegularFileIsNeverReplaced) {
    CTempDir dir;
    fs::create_directory(dir / "folder.ini");
    // The write fails, and the next two checks show the directory was neither replaced nor written
    // into.
    EXPECT_FALSE(WritePrivateProfileString("Global", "DestDir", "/new", dir / "folder.ini"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.ini"));
    EXPECT_TRUE(fs::is_empty(dir / "folder.ini"));
}

TEST(PrivateProfile, WritesThroughASymbolicLinkAndKeepsThePermissionBits) {
    CTempDir dir;
    fs::create_directory(dir / "real");
    const std::string target = dir / "real/t.ini";
    WriteFileBytes(target, "[Global]\r\nDestDir=old\r\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link is relative, so it is read back later as the same text.
    fs::create_symlink("real/t.ini", dir / "link.ini");

    EXPECT_TRUE(WritePrivateProfileString("Global", "DestDir", "new", dir / "link.ini"));
    // The link itself stays a link to the same target, and the new contents land in the target.
    EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
    EXPECT_EQ(fs::read_symlink(dir / "link.ini"), "real/t.ini");
    EXPECT_EQ(ReadFileBytes(target), "[Global]\r\nDestDir=new\r\n");
    // Only owner read, owner write and group read were set, and exactly these bits remain after
    // the save.
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // No temporary file remains beside the target.
    EXPECT_EQ(FileNamesIn(dir / "real"), std::vector<std::string>{"t.ini"});
}

} // namespace
