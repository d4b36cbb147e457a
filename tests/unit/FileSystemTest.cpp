// MakeFolders, the one helper over the file-system interface: it makes what is missing, accepts what is
// there, and reports a file in the way or a folder it may not make. And the split of a path into the
// folder the file operations work in and the file's name.
#include "platform/FileSystem.h"

#include "platform/SplitPath.h"
#include "support/FakeFileSystem.h"
#include "support/TestFiles.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

TEST(FileSystem, MakeFoldersMakesWhatIsMissingAndReportsWhatStandsInTheWay) {
    CTempDir dir;
    EXPECT_EQ(MakeFolders(dir / "a/b/c"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_EQ(MakeFolders(dir / "a/b"), 0) << "an existing folder is fine";

    WriteFileBytes(dir / "file", "x");
    errno = 0;
    EXPECT_EQ(MakeFolders(dir / "file/sub"), -1);
    EXPECT_EQ(errno, ENOTDIR);

    CFakeFileSystem fake;
    const CScopedFileSystem use(fake);
    fake.Fail(CFakeFileSystem::Call::MakeFolder, EACCES);
    errno = 0;
    EXPECT_EQ(MakeFolders(dir / "d/e"), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_FALSE(std::filesystem::exists(dir / "d"));
}

} // namespace

TEST(FileSystem, APathSplitsIntoTheFolderThatHoldsItAndItsName) {
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"out/a.mdl", "out", "a.mdl"}, {"/srv/out/a.mdl", "/srv/out", "a.mdl"},
        {"/a.mdl", "/", "a.mdl"},      {"a.mdl", ".", "a.mdl"},
        {"out/", "out", ""},           {"a\\b.mdl", ".", "a\\b.mdl"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
    }
}
