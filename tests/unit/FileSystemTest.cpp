// MakeFolders, the one helper over the file-system interface: it makes what is missing, accepts what is
// there, and reports a file in the way or a folder it may not make.
#include "platform/FileSystem.h"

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
