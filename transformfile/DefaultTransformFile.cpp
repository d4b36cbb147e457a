/*
 * Chooses where the default transformation file lives. It goes beside the executable when the
 * executable folder is empty, when that file already exists, or when the folder is writable and is
 * not the install folder. Otherwise it goes in NAME/NAME.ini under the user configuration folder.
 */
#include "transformfile/DefaultTransformFile.h"

#include "platform/FileSystem.h"
#include "platform/UserConfigFolder.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool IsInstallFolder(const std::string& dir) {
    std::error_code error;
    // Both paths are made canonical before they are compared, and any error means the folder is
    // not treated as the install folder.
    const fs::path installed = fs::weakly_canonical(TARVOLIN_INSTALL_BINDIR, error);
    return !error && fs::weakly_canonical(dir, error) == installed && !error;
}

} // namespace

std::string DefaultTransformFilePath(const std::string& exeDir, const std::string& name) {
    const std::string beside = exeDir + name + ".ini";
    struct stat info {};
    if (exeDir.empty() || FileSystem().LinkStat(beside, info) == 0 ||
        (FileSystem().Access(exeDir, W_OK) == 0 && !IsInstallFolder(exeDir))) {
        return beside;
    }
    return UserConfigFolder() + "/" + name + "/" + name + ".ini";
}
