#include "transformfile/TransformFileLoader.h"

#include "platform/FileSystem.h"
#include "platform/FormatString.h"
#include "platform/MessageBox.h"
#include "platform/PrivateProfile.h"
#include "res/Resource.h"
#include "support/RunLog.h"
#include "transformfile/Profile.h"
#include "transformfile/TransformFileKeys.h"
#include "transformfile/TransformTable.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <system_error>

namespace {

void RejectGroup(CTransformGroup& group, const std::string& section, const std::string& value) {
    std::string text;
    AfxFormatString2(text, IDS_INVALID_PARAMETER, section, value);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    group.SetMatch("");
}

// A group key's value as the file gives it, or defaultValue.
using KeyValue = std::function<std::string(std::string_view key, std::string_view defaultValue)>;

// False when the value holds fewer numbers than the key needs; the group is then rejected.
bool ReadNumberKey(const KeyValue& keyValue, CTransformGroup& group, const std::string& section,
                   const NumberKey& key) {
    const std::string value = keyValue(key.key, key.defaultValue);
    std::array<double, 3> numbers{};
    if (!ReadNumbers(value, key, numbers)) {
        RejectGroup(group, section, value);
        return false;
    }
    ApplyNumbers(group, key, numbers);
    return true;
}

// Every key of a group in the order they are read; false when the group was rejected.
bool ReadGroupKeys(const KeyValue& keyValue, CTransformGroup& group, const std::string& section) {
    group.Reset();
    group.SetMatch(keyValue(kMatchKey, ""));
    group.SetSubstitute(keyValue(kSubstituteKey, "*"));
    for (const NumberKey& key : kNumberKeys) {
        if (!ReadNumberKey(keyValue, group, section, key)) {
            return false;
        }
    }
    if (const std::string bitmap = keyValue(kTBitmapKey, ""); !bitmap.empty()) {
        group.SetTBitmap(bitmap);
    }
    return ReadNumberKey(keyValue, group, section, kPositionKey);
}

// False when the group was rejected.
bool ReadGroup(CProfile& profile, CTransformGroup& group, int index) {
    const std::string section = "s" + std::to_string(index);
    profile.SetSection(section);
    return ReadGroupKeys(
        [&profile](std::string_view key, std::string_view defaultValue) {
            return profile.GetString(key, defaultValue);
        },
        group, section);
}

} // namespace

int LoadTransformationFile(ITransformFileTarget& target, const std::string& path, LogOpening logOpening) {
    CProfile profile(path);
    // A load looks up up to 14 keys per group; the file is read and parsed once for all of them.
    const CProfileReadScope readOnce(profile.GetFileName());
    g_strLoadedTransformFile = profile.GetFileName();
    profile.SetSection(kGlobalSection);

    target.SetSourceDir(profile.GetString(kSourceDirKey, ""));
    target.SetDestDir(profile.GetString(kDestDirKey, ""));

    profile.ExchangeInt(true, g_nTransforms, kTransformCountKey, std::nullopt, 0);

    if (!theLog.m_bOpen && logOpening == LogOpening::Open) {
        const std::string logFileName = profile.GetString(kLogFileNameKey, "");
        int logLevel = 1;
        profile.ExchangeInt(true, logLevel, kLogLevelKey, std::nullopt, 1);
        // Set even when the open fails; the next load then tries again with its own file's values.
        theLog.m_nLogLevel = logLevel;
        theLog.OpenLog(logFileName);
        theLog.WriteLine(1, "\nStarting...");
    }

    if (g_nTransforms > MAXTEMPLATES) {
        g_nTransforms = MAXTEMPLATES;
        theLog.WriteLine(1, "\nSetting max transforms at MAXTEMPLATES...");
    }
    // A negative count reads no group, like 0; keeping it as 0 spares every reader a negative size.
    if (g_nTransforms < 0) {
        g_nTransforms = 0;
    }

    g_pTransforms.reset();
    if (g_nTransforms > 0) {
        g_pTransforms = std::make_unique<CTransformGroup[]>(static_cast<std::size_t>(g_nTransforms));
    }

    int rejected = 0;
    for (int i = 0; i < g_nTransforms; ++i) {
        if (!ReadGroup(profile, g_pTransforms[static_cast<std::size_t>(i)], i)) {
            ++rejected;
        }
    }

    target.ResetSelection();
    return rejected;
}

void WriteRememberedFolders(const std::string& sourceDir, const std::string& destDir) {
    CProfile profile;
    // The default file in the configuration folder may be the first file there.
    const std::string& file = profile.GetFileName();
    MakeFolders(file.substr(0, file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/')));
    profile.SetSection(kGlobalSection);
    if (!sourceDir.empty()) {
        profile.WriteString(kSourceDirKey, sourceDir);
    }
    profile.WriteString(kDestDirKey, destDir);
}

CTransformGroup DefaultTransformGroup(const std::string& match, const std::string& substitute) {
    CTransformGroup group;
    ReadGroupKeys(
        [&match, &substitute](std::string_view key, std::string_view defaultValue) {
            if (key == kMatchKey) {
                return match;
            }
            return key == kSubstituteKey ? substitute : std::string(defaultValue);
        },
        group, "");
    return group;
}
