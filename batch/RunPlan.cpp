#include "batch/RunPlan.h"

#include "model/OutputName.h"
#include "platform/FileSystem.h"
#include "platform/SplitPath.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unordered_map>

namespace {

// How many symbolic links in a row the plan follows, as the kernel does.
constexpr int kMaxLinkHops = 40;

std::string IdentityKey(const FileIdentity& identity) {
    return "i:" + std::to_string(identity.device) + ":" + std::to_string(identity.inode);
}

// The keys by which the plan knows the files of the run: the entry a path names (its folder by
// identity, its name without regard to ASCII case, for folders that ignore it) and the file behind it.
class CFileKeys {
public:
    // The directory entry path names; replacing it replaces what other paths reach through it.
    std::string EntryKey(const std::string& path) {
        const std::string folder = FolderOf(path);
        const std::string name = ToLower(FileNameOf(path));
        const auto known = m_folderKeys.find(folder);
        if (known != m_folderKeys.end()) {
            return known->second + name;
        }
        struct stat info {};
        std::string folderKey;
        if (FileSystem().Stat(folder, info) == 0) {
            folderKey = "n:" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":";
        } else {
            std::error_code error;
            folderKey =
                "p:" + ToLower(std::filesystem::absolute(folder, error).lexically_normal().string()) + "/";
        }
        m_folderKeys.emplace(folder, folderKey);
        return folderKey + name;
    }

    // The file path reaches now (through links), when there is one.
    void AddIdentity(const std::string& path, std::vector<std::string>& keys) {
        struct stat info {};
        if (FileSystem().Stat(path, info) == 0) {
            keys.push_back(IdentityKey({info.st_dev, info.st_ino}));
        }
    }

    // A source: the entry of each link on the way to the file, the entry of the file, and the file.
    std::vector<std::string> SourceKeys(const std::string& path) {
        std::vector<std::string> keys;
        AddIdentity(path, keys);
        std::string current = path;
        for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
            keys.push_back(EntryKey(current));
            struct stat info {};
            std::string target;
            if (FileSystem().LinkStat(current, info) != 0 || !S_ISLNK(info.st_mode) ||
                FileSystem().ReadLink(current, target) != 0 || target.empty()) {
                break;
            }
            current = target.front() == '/' ? target : FolderOf(current) + "/" + target;
        }
        return keys;
    }

    // An output: its entry, which the run replaces, and (to be safe) whatever file is there now.
    std::vector<std::string> OutputKeys(const std::string& path) {
        std::vector<std::string> keys{EntryKey(path)};
        AddIdentity(path, keys);
        return keys;
    }

private:
    std::unordered_map<std::string, std::string> m_folderKeys;
};

} // namespace

CRunPlan::CRunPlan(std::span<const std::string> sources, const std::string& destDir,
                   std::span<const CTransformGroup> groups, std::span<const FileIdentity> runWrites)
    : m_waits(sources.size()), m_runsAlone(sources.size(), 0) {
    CFileKeys fileKeys;
    std::vector<std::string> runWriteKeys;
    for (const FileIdentity& identity : runWrites) {
        runWriteKeys.push_back(IdentityKey(identity));
    }
    // Each key's latest file so far: waiting for it waits for every earlier one, which it waited for.
    std::unordered_map<std::string, std::size_t> lastFile;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        std::vector<std::string> keys = fileKeys.SourceKeys(sources[i]);
        m_runsAlone[i] = std::any_of(keys.begin(), keys.end(), [&runWriteKeys](const std::string& key) {
            return std::find(runWriteKeys.begin(), runWriteKeys.end(), key) != runWriteKeys.end();
        });
        for (const CPlannedOutput& output : PlanOutputsByName(sources[i], destDir, groups)) {
            for (std::string& key : fileKeys.OutputKeys(output.m_strPath)) {
                keys.push_back(std::move(key));
            }
        }
        std::vector<std::size_t>& waits = m_waits[i];
        for (const std::string& key : keys) {
            const auto [found, added] = lastFile.try_emplace(key, i);
            if (!added && found->second != i) {
                waits.push_back(found->second);
                found->second = i;
            }
        }
        std::sort(waits.begin(), waits.end());
        waits.erase(std::unique(waits.begin(), waits.end()), waits.end());
    }
}
