/*
 * Finds and uses the INI profile: a test's override path wins, else the app-named INI in Qt's
 * generic config folder. Integers are read as text and written back in decimal.
 */
#include "platform/qt/AppProfile.h"

#include "platform/NumberText.h"
#include "platform/PrivateProfile.h"
#include "platform/qt/AppName.h"

#include <QStandardPaths>
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Empty means no override; a function-local static is ready on its first use.
std::string& OverridePath() {
    static std::string path;
    return path;
}

} // namespace

std::string SetProfileFilePathForTesting(std::string path) {
    return std::exchange(OverridePath(), std::move(path));
}

std::string ProfileFilePath() {
    if (!OverridePath().empty()) {
        return OverridePath();
    }
    const std::filesystem::path folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    return (folder / (AfxGetAppName() + ".INI")).string();
}

int GetProfileInt(std::string_view section, std::string_view entry, int nDefault) {
    std::array<char, 32> buffer{};
    // With an empty default, a missing entry and an empty value both give length 0, so both fall
    // back to nDefault.
    const UINT length = GetPrivateProfileString(section, entry, "", buffer, ProfileFilePath());
    if (length == 0) {
        return nDefault;
    }
    return LeadingInt(std::string_view(buffer.data(), length));
}

bool WriteProfileInt(std::string_view section, std::string_view entry, int nValue) {
    const std::filesystem::path path = ProfileFilePath();
    std::error_code error;
    // The error_code overload keeps a failure here from throwing; only the write's result is
    // returned.
    std::filesystem::create_directories(path.parent_path(), error);
    return WritePrivateProfileString(section, entry, std::to_string(nValue), path.string());
}
