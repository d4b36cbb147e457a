#include "platform/FileSystem.h"

#include "platform/PosixFileSystem.h"

#include <atomic>

namespace {

// Written only by tests, before the threads that use it start; read on every file operation.
std::atomic<IFileSystem*> g_pInstalledFileSystem{nullptr};

} // namespace

IFileSystem& FileSystem() {
    static CPosixFileSystem real;
    IFileSystem* installed = g_pInstalledFileSystem.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : real;
}

IFileSystem* SetFileSystem(IFileSystem* fileSystem) {
    return g_pInstalledFileSystem.exchange(fileSystem, std::memory_order_acq_rel);
}
