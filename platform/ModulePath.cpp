/*
 * Yields the running executable's path, taking a process-wide override first when one is set, and
 * otherwise resolving /proc/self/exe.
 */
#include "platform/ModulePath.h"

#include "platform/FileSystem.h"

#include <utility>

namespace {

std::string& OverridePath() {
    static std::string path;
    return path;
}

} // namespace

std::string GetModuleFileName() {
    if (!OverridePath().empty()) {
        return OverridePath();
    }
    std::string path;
    // An unreadable link yields an empty path.
    return FileSystem().ReadLink("/proc/self/exe", path) == 0 ? path : std::string();
}

std::string SetModuleFileNameForTesting(std::string path) {
    return std::exchange(OverridePath(), std::move(path));
}
