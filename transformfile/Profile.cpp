/*
 * Implements CProfile on top of the private-profile calls. The file and the first section are
 * fixed at construction, and the section can be changed later. A process-wide name override takes
 * the place of the executable's base name; it names both the default file and a new profile's
 * section. Each read fills the one 256-character buffer m_szValue, and GetInt parses the text that
 * GetString left there.
 */
#include "transformfile/Profile.h"

#include "platform/ModulePath.h"
#include "platform/NumberText.h"
#include "platform/PrivateProfile.h"
#include "platform/SplitPath.h"
#include "transformfile/DefaultTransformFile.h"

#include <utility>

namespace {

// A function-local static is built on first use, so it is ready before any other static code calls
// SetAppName.
std::string& AppNameOverride() {
    static std::string name;
    return name;
}

} // namespace

std::string CProfile::SetAppName(std::string name) {
    // Returning the previous name lets CScopedAppName put it back later.
    return std::exchange(AppNameOverride(), std::move(name));
}

std::string CProfile::GetAppName() {
    if (!AppNameOverride().empty()) {
        return AppNameOverride();
    }
    return SplitPath(GetModuleFileName()).fname;
}

std::string GetDefaultProfilePath() {
    return DefaultTransformFilePath(SplitPath(GetModuleFileName()).dir, CProfile::GetAppName());
}

void ResolveProfilePath(std::string& path) {
    // Only a leading '/' counts as absolute; anything else is placed in the executable's folder.
    if (!path.starts_with('/')) {
        path = SplitPath(GetModuleFileName()).dir + path;
    }
}

CProfile::CProfile() : m_strFileName(GetDefaultProfilePath()), m_strSection(GetAppName()) {}

CProfile::CProfile(const std::string& path)
    : m_strFileName(path.empty() ? GetDefaultProfilePath() : path), m_strSection(GetAppName()) {
    ResolveProfilePath(m_strFileName);
}

void CProfile::SetSection(std::string_view name) {
    m_strSection = name;
}

std::string CProfile::GetString(std::string_view key, std::string_view defaultValue,
                                std::optional<std::string_view> section) {
    if (section) {
        SetSection(*section);
    }
    GetPrivateProfileString(m_strSection, key, defaultValue, m_szValue, m_strFileName);
    // The result ends at the buffer's first NUL.
    return m_szValue.data();
}

int CProfile::GetInt(std::string_view key, int defaultValue, std::optional<std::string_view> section) {
    // The default is turned into text first, so a missing key is parsed back into defaultValue. An
    // empty value still parses to 0.
    GetString(key, std::to_string(defaultValue), section);
    return LeadingInt(m_szValue.data());
}

void CProfile::WriteString(std::string_view key, std::string_view value,
                           std::optional<std::string_view> section) {
    if (section) {
        SetSection(*section);
    }
    WritePrivateProfileString(m_strSection, key, value, m_strFileName);
}

void CProfile::WriteInt(std::string_view key, int value, std::optional<std::string_view> section) {
    WriteString(key, std::to_string(value), section);
}

void CProfile::ExchangeInt(bool bRead, int& value, std::string_view key,
                           std::optional<std::string_view> section, int defaultValue) {
    if (bRead) {
        value = GetInt(key, defaultValue, section);
    } else {
        WriteInt(key, value, section);
    }
}
