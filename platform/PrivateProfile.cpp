/*
 * Reads and writes single INI values kept in a file's bytes. A read looks for the innermost
 * CProfileReadScope with the same file name and fills it once; with no such scope, it reads the
 * whole file afresh. A write follows symbolic links, reads the current bytes, lets CIniText
 * produce the new content and replaces the file whole, then marks every scope stale. Scopes are a
 * process-wide stack, so they must end in the reverse of the order they began.
 */
#include "platform/PrivateProfile.h"

#include "platform/AtomicOutputFile.h"
#include "platform/FileSystem.h"
#include "platform/IniText.h"
#include "platform/StdioFile.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Appends to bytes without clearing it. CStdioFile::Read comes back short only at end of file, so
// a chunk under 64 KiB ends the loop. A file of exactly 64 KiB takes one more read, which returns
// 0.
ReadResult ReadWholeFile(const std::string& path, std::string& bytes) {
    CStdioFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error)) {
        return error.m_lOsError == ENOENT ? ReadResult::missing : ReadResult::failed;
    }
    try {
        char chunk[64 * 1024];
        for (;;) {
            const UINT got = file.Read(chunk, sizeof chunk);
            bytes.append(chunk, got);
            if (got < sizeof chunk) {
                return ReadResult::read;
            }
        }
    } catch (const CFileException&) {
        return ReadResult::failed;
    }
}

namespace {

// The file a chain of symbolic links ends at, so that the save replaces the target, not the link.
std::string FollowLinks(std::string path) {
    IFileSystem& fileSystem = FileSystem();
    // At most 40 links are followed; past that, the path reached so far is used. A failed stat or
    // readlink stops at the current path.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        std::string link;
        if (fileSystem.LinkStat(path, info) != 0 || !S_ISLNK(info.st_mode) ||
            fileSystem.ReadLink(path, link) != 0) {
            return path;
        }
        if (!link.starts_with('/')) {
            // Relative to the folder that holds the link.
            const auto slash = path.find_last_of('/');
            // Prefixes the link's own path up to and including its last '/': /cfg/a.ini pointing
            // at b.ini becomes /cfg/b.ini.
            link.insert(0, path, 0, slash == std::string::npos ? 0 : slash + 1);
        }
        path = std::move(link);
    }
    return path;
}

// The whole new content in place of the file, or false with the file as it was.
bool ReplaceFile(const std::string& target, std::string_view content) {
    CAtomicOutputFile file;
    if (!file.Create(target)) {
        return false;
    }
    try {
        file.WriteString(content);
        file.Close();
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

// What a scope holds of its file; text is empty when the file could not be read.
struct Snapshot {
    std::string fileName;
    bool read = false;
    std::optional<CIniText> text;
};

// Innermost scope last.
std::vector<Snapshot>& Snapshots() {
    static std::vector<Snapshot> snapshots;
    return snapshots;
}

std::optional<CIniText> ReadIniText(const std::string& fileName) {
    std::string bytes;
    if (ReadWholeFile(fileName, bytes) != ReadResult::read) {
        return std::nullopt;
    }
    return CIniText(std::move(bytes));
}

std::optional<std::string> FindIn(const std::optional<CIniText>& text, std::string_view section,
                                  std::string_view key) {
    if (!text) {
        return std::nullopt;
    }
    const std::optional<std::string_view> value = text->Find(section, key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::optional<std::string> FindValue(const std::string& fileName, std::string_view section,
                                     std::string_view key) {
    auto& snapshots = Snapshots();
    // Searches from the innermost scope. Names match only as identical strings, not as the same
    // file.
    const auto scope = std::find_if(snapshots.rbegin(), snapshots.rend(),
                                    [&fileName](const Snapshot& s) { return s.fileName == fileName; });
    if (scope == snapshots.rend()) {
        return FindIn(ReadIniText(fileName), section, key);
    }
    // A failed read is kept as an empty text, so the file is not tried again until a write resets
    // the scope.
    if (!scope->read) {
        scope->text = ReadIniText(fileName);
        scope->read = true;
    }
    return FindIn(scope->text, section, key);
}

} // namespace

CProfileReadScope::CProfileReadScope(const std::string& fileName) {
    Snapshots().push_back(Snapshot{fileName, false, std::nullopt});
}

CProfileReadScope::~CProfileReadScope() {
    Snapshots().pop_back();
}

UINT GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                             std::span<char> buffer, const std::string& fileName) {
    // Without room even for the terminator, nothing is written.
    if (buffer.empty()) {
        return 0;
    }
    const std::optional<std::string> found = FindValue(fileName, section, key);
    const std::string_view value = found ? std::string_view(*found) : defaultValue;
    // With a 4-character buffer, the value hello is copied as hel plus a NUL, and 3 is returned.
    const std::size_t count = std::min(value.size(), buffer.size() - 1);
    std::copy_n(value.data(), count, buffer.data());
    buffer[count] = '\0';
    return static_cast<UINT>(count);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& fileName) {
    const std::string target = FollowLinks(fileName);
    std::string bytes;
    const ReadResult result = ReadWholeFile(target, bytes);
    if (result == ReadResult::failed) {
        // Nothing may be written over a file whose content cannot be kept.
        return false;
    }
    const bool exists = result == ReadResult::read;
    if (exists && FileSystem().Access(target, W_OK) != 0) {
        return false;
    }
    const CIniText text(std::move(bytes));
    const std::string updated = text.WithValue(section, key, value);
    // An existing file whose content would not change is not rewritten. A missing file goes on to
    // be created, even with empty content.
    if (exists && updated == text.GetBytes()) {
        return true;
    }
    if (!ReplaceFile(target, updated)) {
        return false;
    }
    // A scope may name the file by another path, so every scope reads again.
    for (Snapshot& snapshot : Snapshots()) {
        snapshot.read = false;
        snapshot.text.reset();
    }
    return true;
}
