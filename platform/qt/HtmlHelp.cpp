/*
 * Opens help in order: the CHM beside the executable, else the HTML manual, else a failure
 * message.
 */
#include "platform/qt/HtmlHelp.h"

#include "platform/MessageBox.h"
#include "platform/ModulePath.h"
#include "platform/SplitPath.h"
#include "platform/qt/ShellOpen.h"

#include <filesystem>
#include <system_error>

namespace {

bool IsFile(const std::string& path) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable path count as no file instead of
    // throwing.
    return std::filesystem::is_regular_file(path, error);
}

// The desktop starts its opener even for a file that is not there, so look first.
bool OpenIfThere(const std::string& path) {
    return !path.empty() && IsFile(path) && ShellOpen(path);
}

} // namespace

std::string HelpFilePath() {
    const SplitPathParts parts = SplitPath(GetModuleFileName());
    return parts.dir + parts.fname + ".CHM";
}

std::string ManualFilePath() {
    const SplitPathParts parts = SplitPath(GetModuleFileName());
    for (const std::string& path : {parts.dir + parts.fname + ".html",
                                    parts.dir + TARVOLIN_MANUAL_FROM_BINDIR + "/" + parts.fname + ".html"}) {
        if (IsFile(path)) {
            // The build copy is tried first; lexically_normal folds "." and ".." segments of the
            // joined path without touching the file system.
            return std::filesystem::path(path).lexically_normal().string();
        }
    }
    return {};
}

bool LaunchHelp() {
    // Short-circuit order: the manual is looked for only when the help file does not open.
    if (OpenIfThere(HelpFilePath()) || OpenIfThere(ManualFilePath())) {
        return true;
    }
    AfxMessageBox("Failed to launch help.");
    return false;
}
