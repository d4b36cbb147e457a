// Scoped installers nest: each puts back exactly what it replaced, so a test's replacement never
// outlives it, whatever the replacements around it.
#include "platform/FileSystem.h"
#include "platform/ModulePath.h"
#include "platform/PosixFileSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(ScopedInstaller, PutsBackWhatItReplacedInNestedScopes) {
    const std::string real = GetModuleFileName();
    IFileSystem* const realFileSystem = &FileSystem();
    CPosixFileSystem outerFileSystem;
    CPosixFileSystem innerFileSystem;
    {
        const CScopedModuleFileName outer("/a/Tarvolin");
        const CScopedFileSystem outerUse(outerFileSystem);
        {
            const CScopedModuleFileName inner("/b/tarvolin-batch");
            const CScopedFileSystem innerUse(innerFileSystem);
            EXPECT_EQ(GetModuleFileName(), "/b/tarvolin-batch");
            EXPECT_EQ(&FileSystem(), &innerFileSystem);
        }
        EXPECT_EQ(GetModuleFileName(), "/a/Tarvolin");
        EXPECT_EQ(&FileSystem(), &outerFileSystem);
    }
    EXPECT_EQ(GetModuleFileName(), real);
    EXPECT_EQ(&FileSystem(), realFileSystem);
}

} // namespace
