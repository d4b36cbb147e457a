// The one way a file is replaced, through a file system that fails on demand: every fallback it takes
// where the file system lacks something, and every step that can fail, for a new file and for one that
// replaces an older file. Whatever happens, the path holds the older file whole (or nothing) unless the
// new file is complete, and no temporary file is left behind.
#include "platform/AtomicOutputFile.h"

#include "support/FakeFileSystem.h"
#include "support/TestFiles.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Call = CFakeFileSystem::Call;

// kOlder and kNewer differ, so reading the path afterwards tells which one it holds; kNewer is
// longer than 3 bytes, so ShortenWritesTo(3) forces several writes.
const std::string kOlder = "older\r\n";
const std::string kNewer = "the new content, longer than a short write\r\n";

// Written means Create, WriteString and Close all succeeded; Refused means Create returned false;
// WriteError means WriteString or Close threw CFileException.
enum class Outcome { Written, Refused, WriteError };

// One fault set-up, with the outcome it must give when the path is absent (onNewFile) and when an
// older file is there (onReplacing).
struct Case {
    const char* what;
    std::function<void(CFakeFileSystem&)> arrange;
    Outcome onNewFile;
    Outcome onReplacing;
    // A call that only the fallback makes, to show that it was taken.
    std::optional<Call> fallback = std::nullopt;
};

// Keeps the permission bits, including the set-ID and sticky bits, and drops the file type.
mode_t Mode(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// Creates, writes and closes path through the fake; what came of it.
Outcome Replace(CFakeFileSystem& fake, const std::string& path) {
    // useFake is made first, so the whole sequence from Create to Close runs with the fake
    // installed.
    const CScopedFileSystem useFake(fake);
    CAtomicOutputFile file;
    if (!file.Create(path)) {
        return Outcome::Refused;
    }
    // Any other exception leaves Replace and fails the test instead of counting as an outcome.
    try {
        file.WriteString(kNewer);
        file.Close();
    } catch (const CFileException&) {
        return Outcome::WriteError;
    }
    return Outcome::Written;
}

// Each call gets its own folder and a fresh fake, so failures arranged or counted for one run
// never reach the next.
void ExpectOutcome(const Case& c, bool replacing) {
    SCOPED_TRACE(std::string(c.what) + (replacing ? ", replacing a file" : ", a new file"));
    const CTempDir dir;
    const std::string path = dir / "out.mdl";
    if (replacing) {
        WriteFileBytes(path, kOlder);
        // An uncommon mode, so the check at the end shows that the new file took on the older
        // file's bits.
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    }
    CFakeFileSystem fake;
    c.arrange(fake);
    const Outcome expected = replacing ? c.onReplacing : c.onNewFile;
    EXPECT_EQ(Replace(fake, path), expected);
    // If the fallback call was made at least once, the route through the fallback was taken
    // instead of the first choice.
    if (c.fallback) {
        EXPECT_GT(fake.Calls(*c.fallback), 0);
    }
    if (expected == Outcome::Written) {
        EXPECT_EQ(ReadFileBytes(path), kNewer);
        if (replacing) {
            EXPECT_EQ(Mode(path), 0640u);
        }
        // FileNamesIn lists hidden names too, so a single entry proves that no temporary file
        // remained.
        EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"out.mdl"});
    } else if (replacing) {
        EXPECT_EQ(ReadFileBytes(path), kOlder);
        EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"out.mdl"});
    } else {
        EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{});
    }
}

TEST(AtomicOutputFile, TakesAFallbackForWhatTheFileSystemLacks) {
    // Every case here ends in Written, for a new file and for a replacing one; only the route
    // differs.
    const Case cases[] = {
        {"no unnamed files", [](CFakeFileSystem& fs) { fs.Fail(Call::OpenUnnamed, EOPNOTSUPP); },
         Outcome::Written, Outcome::Written, Call::Open},
        {"no link by descriptor, so through /proc",
         [](CFakeFileSystem& fs) { fs.Fail(Call::LinkDescriptor, ENOENT); }, Outcome::Written,
         Outcome::Written, Call::Link},
        {"no unnamed files and a hidden name taken",
         [](CFakeFileSystem& fs) {
             // With unnamed files unsupported and Open failing with EEXIST, the case still expects
             // Written, so a taken hidden name does not end the attempt.
             fs.Fail(Call::OpenUnnamed, EOPNOTSUPP);
             fs.Fail(Call::Open, EEXIST, 1);
         },
         Outcome::Written, Outcome::Written, Call::Open},
        {"a name taken at the link", [](CFakeFileSystem& fs) { fs.Fail(Call::LinkDescriptor, EEXIST, 1); },
         Outcome::Written, Outcome::Written, Call::Rename},
        {"writes cut short", [](CFakeFileSystem& fs) { fs.ShortenWritesTo(3); }, Outcome::Written,
         Outcome::Written},
        {"an owner the user may not give", [](CFakeFileSystem& fs) { fs.Fail(Call::ChangeOwner, EPERM); },
         Outcome::Written, Outcome::Written},
    };
    for (const Case& c : cases) {
        ExpectOutcome(c, false);
        ExpectOutcome(c, true);
    }
}

TEST(AtomicOutputFile, KeepsTheOlderFileWhicheverStepFails) {
    // Reading the expectations: Access and ChangeMode refuse only when replacing, so they are
    // consulted only for an existing file. Sync and the unnamed-file Rename fail only when
    // replacing, so a new unnamed file needs neither. Failures after Create, the link included,
    // show up as WriteError from Close.
    const auto noUnnamedFiles = [](CFakeFileSystem& fs) { fs.Fail(Call::OpenUnnamed, EOPNOTSUPP); };
    const Case cases[] = {
        {"the path cannot be examined", [](CFakeFileSystem& fs) { fs.Fail(Call::LinkStat, ENAMETOOLONG); },
         Outcome::Refused, Outcome::Refused},
        {"a file the user may not write", [](CFakeFileSystem& fs) { fs.Fail(Call::Access, EACCES); },
         Outcome::Written, Outcome::Refused},
        {"a full disk at the temporary file",
         [&](CFakeFileSystem& fs) {
             // Without unnamed files the hidden temporary is opened with Open, so ENOSPC there
             // refuses at Create.
             noUnnamedFiles(fs);
             fs.Fail(Call::Open, ENOSPC);
         },
         Outcome::Refused, Outcome::Refused},
        {"permission bits that cannot be kept", [](CFakeFileSystem& fs) { fs.Fail(Call::ChangeMode, EPERM); },
         Outcome::Written, Outcome::Refused},
        {"a full disk at the first write", [](CFakeFileSystem& fs) { fs.FillDiskAfter(0); },
         Outcome::WriteError, Outcome::WriteError},
        {"a full disk part-way", [](CFakeFileSystem& fs) { fs.FillDiskAfter(10); }, Outcome::WriteError,
         Outcome::WriteError},
        {"a full disk at the sync", [](CFakeFileSystem& fs) { fs.Fail(Call::Sync, ENOSPC); },
         Outcome::Written, Outcome::WriteError},
        {"no link at all (no capability, no /proc)",
         [](CFakeFileSystem& fs) {
             // With both the descriptor link and the /proc link gone, nothing can give the file
             // its name, so Close throws.
             fs.Fail(Call::LinkDescriptor, ENOENT);
             fs.Fail(Call::Link, ENOENT);
         },
         Outcome::WriteError, Outcome::WriteError},
        {"a full folder at the link",
         [](CFakeFileSystem& fs) {
             fs.Fail(Call::LinkDescriptor, ENOSPC);
             fs.Fail(Call::Link, ENOSPC);
         },
         Outcome::WriteError, Outcome::WriteError},
        {"the rename fails", [](CFakeFileSystem& fs) { fs.Fail(Call::Rename, EXDEV); }, Outcome::Written,
         Outcome::WriteError},
        {"the close fails", [](CFakeFileSystem& fs) { fs.Fail(Call::Close, EIO, 1); }, Outcome::WriteError,
         Outcome::WriteError},
        {"no unnamed files and a full disk",
         [&](CFakeFileSystem& fs) {
             noUnnamedFiles(fs);
             fs.FillDiskAfter(10);
         },
         Outcome::WriteError, Outcome::WriteError},
        {"no unnamed files and the sync fails",
         [&](CFakeFileSystem& fs) {
             // The hidden temporary is renamed even for a new file, yet a sync failure only
             // matters when replacing, as the Written for a new file shows.
             noUnnamedFiles(fs);
             fs.Fail(Call::Sync, EIO);
         },
         Outcome::Written, Outcome::WriteError},
        {"no unnamed files and the rename fails",
         [&](CFakeFileSystem& fs) {
             noUnnamedFiles(fs);
             fs.Fail(Call::Rename, ENOSPC);
         },
         Outcome::WriteError, Outcome::WriteError},
        {"no unnamed files and the close fails",
         [&](CFakeFileSystem& fs) {
             noUnnamedFiles(fs);
             fs.Fail(Call::Close, EIO, 1);
         },
         Outcome::WriteError, Outcome::WriteError},
    };
    for (const Case& c : cases) {
        ExpectOutcome(c, false);
        ExpectOutcome(c, true);
    }
}

TEST(AtomicOutputFile, SyncsOnlyWhatReplacesAFile) {
    const CTempDir dir;
    const std::string path = dir / "out.mdl";
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary" : "hidden temporary");
        // Removed so that each pass starts with the path absent.
        std::filesystem::remove(path);
        CFakeFileSystem fake;
        if (!unnamed) {
            fake.Fail(Call::OpenUnnamed, EOPNOTSUPP);
        }
        // The same fake counts across both calls: the first run creates the file without a sync,
        // and the second replaces it and adds exactly one.
        ASSERT_EQ(Replace(fake, path), Outcome::Written);
        EXPECT_EQ(fake.Calls(Call::Sync), 0);
        ASSERT_EQ(Replace(fake, path), Outcome::Written);
        EXPECT_EQ(fake.Calls(Call::Sync), 1);
    }
    // A file that takes the name while the new one is written is replaced like an older file.
    std::filesystem::remove(path);
    CFakeFileSystem fake;
    const CScopedFileSystem useFake(fake);
    CAtomicOutputFile file;
    ASSERT_TRUE(file.Create(path));
    file.WriteString(kNewer);
    // The file appears after Create, so whether to sync is decided at Close, from what the path
    // holds then.
    WriteFileBytes(path, kOlder);
    file.Close();
    EXPECT_EQ(fake.Calls(Call::Sync), 1);
    EXPECT_EQ(ReadFileBytes(path), kNewer);
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"out.mdl"});
}

TEST(AtomicOutputFile, KeepsTheOwnerOfAReplacedFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser may give a file away";
    }
    const CTempDir dir;
    const std::string path = dir / "out.mdl";
    WriteFileBytes(path, kOlder);
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    // Set after the chown, since changing the owner can clear the set-group-ID bit that 02750
    // carries.
    ASSERT_EQ(::chmod(path.c_str(), 02750), 0);
    // Nothing is arranged to fail, so the run itself must carry the owner, group and mode over.
    CFakeFileSystem real;
    ASSERT_EQ(Replace(real, path), Outcome::Written);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 8765u);
    EXPECT_EQ(info.st_mode & 07777, 02750u);
}

} // namespace
