#include "transformfile/TransformFileLoader.h"

#include "platform/FormatString.h"
#include "platform/MessageBox.h"
#include "platform/PrivateProfile.h"
#include "res/Resource.h"
#include "support/RunLog.h"
#include "transformfile/Profile.h"
#include "transformfile/TransformFileKeys.h"
#include "transformfile/TransformTable.h"

#include <array>
#include <filesystem>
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

// False when the value holds fewer numbers than the key needs; the group is then rejected.
bool ReadNumberKey(CProfile& profile, CTransformGroup& group, const std::string& section,
                   const NumberKey& key) {
    const std::string value = profile.GetString(key.key, key.defaultValue);
    std::array<double, 3> numbers{};
    if (!ReadNumbers(value, key, numbers)) {
        RejectGroup(group, section, value);
        return false;
    }
    ApplyNumbers(group, key, numbers);
    return true;
}

// False when the group was rejected.
bool ReadGroup(CProfile& profile, CTransformGroup& group, int index) {
    group.Reset();
    const std::string section = "s" + std::to_string(index);
    profile.SetSection(section);
    group.SetMatch(profile.GetString(kMatchKey, ""));
    group.SetSubstitute(profile.GetString(kSubstituteKey, "*"));
    for (const NumberKey& key : kNumberKeys) {
        if (!ReadNumberKey(profile, group, section, key)) {
            return false;
        }
    }
    if (const std::string bitmap = profile.GetString(kTBitmapKey, ""); !bitmap.empty()) {
        group.SetTBitmap(bitmap);
    }
    return ReadNumberKey(profile, group, section, kPositionKey);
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
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(profile.GetFileName()).parent_path(), error);
    profile.SetSection(kGlobalSection);
    if (!sourceDir.empty()) {
        profile.WriteString(kSourceDirKey, sourceDir);
    }
    profile.WriteString(kDestDirKey, destDir);
}
