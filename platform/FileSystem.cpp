/*
 * Picks the file system that each file operation goes through: the real POSIX one, held in a
 * function-local static, unless a test has installed its own through SetFileSystem. MakeFolders
 * builds a whole chain of folders through that same choice, so an installed file system sees every
 * step.
 */
#include "platform/FileSystem.h"

#include "platform/PosixFileSystem.h"

#include <atomic>
#include <cerrno>

namespace {

// Written only by tests, before the threads that use it start; read on every file operation.
std::atomic<IFileSystem*> g_pInstalledFileSystem{nullptr};

} // namespace

IFileSystem& FileSystem() {
    static CPosixFileSystem real;
    // The acquire load pairs with the exchange in SetFileSystem, so any setup done on an installed
    // object before it was installed is visible here.
    IFileSystem* installed = g_pInstalledFileSystem.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : real;
}

IFileSystem* SetFileSystem(IFileSystem* fileSystem) {
    return g_pInstalledFileSystem.exchange(fileSystem, std::memory_order_acq_rel);
}

int MakeFolders(const std::string& folder) {
    struct stat info {};
    if (folder.empty() || FileSystem().Stat(folder, info) == 0) {
        // An empty path counts as done. An existing path that is not a folder fails with ENOTDIR.
        return folder.empty() || S_ISDIR(info.st_mode) ? 0 : (errno = ENOTDIR, -1);
    }
    const auto slash = folder.find_last_of('/');
    // Parents are made first, from the top down: "a/b/c" makes "a", then "a/b", then "a/b/c". A
    // slash at position 0 means the parent is the root, so there is nothing above it to make.
    if (slash != std::string::npos && slash > 0 && MakeFolders(folder.substr(0, slash)) != 0) {
        return -1;
    }
    // EEXIST counts as success, so a folder that appears after the Stat above does not fail the
    // call.
    if (FileSystem().MakeFolder(folder, 0777) != 0 && errno != EEXIST) {
        return -1;
    }
    return 0;
}
