#include "platform/AtomicOutputFile.h"

#include "platform/FileSystem.h"
#include "platform/SplitPath.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

// Bytes go out as given: the writers end their lines with CR LF themselves, which spares the search for
// newlines in every line a text-mode write would make.
constexpr UINT kOutputFlags = CFile::modeWrite | CFile::modeCreate | CFile::typeBinary;
constexpr int kHiddenNameAttempts = 100;

bool IsProtected(const struct stat& st, std::span<const FileIdentity> protectedFiles) {
    const FileIdentity identity{st.st_dev, st.st_ino};
    return std::find(protectedFiles.begin(), protectedFiles.end(), identity) != protectedFiles.end();
}

// A name in folder that no file of this process has had; another process's file may still hold it.
std::string HiddenPath(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    std::string path = folder;
    path.append("/.tarvolin-").append(std::to_string(::getpid()));
    path.append("-").append(std::to_string(counter.fetch_add(1))).append(".tmp");
    return path;
}

// Gives the unnamed file behind fd the name linkPath. Without the capability that linking by descriptor
// needs, the same link is made through /proc.
bool LinkDescriptor(IFileSystem& fileSystem, int fd, const std::string& linkPath) {
    if (fileSystem.LinkDescriptor(fd, linkPath) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    std::string procPath = "/proc/self/fd/";
    procPath.append(std::to_string(fd));
    return fileSystem.Link(procPath, linkPath) == 0;
}

[[noreturn]] void ThrowFileError(int error, const std::string& path) {
    throw CFileException(CFileException::CauseFromErrno(error), error, path);
}

} // namespace

CAtomicOutputFile::~CAtomicOutputFile() {
    Abandon();
}

bool CAtomicOutputFile::Create(const std::string& path, std::span<const FileIdentity> protectedFiles) {
    Abandon();
    IFileSystem& fileSystem = FileSystem();
    m_strTargetPath = path;
    m_bReplacing = false;
    std::optional<struct stat> replaced;
    struct stat st {};
    if (fileSystem.LinkStat(path, st) == 0) {
        m_bReplacing = true;
        if (S_ISDIR(st.st_mode)) {
            return false;
        }
        // A link is replaced itself, so only a file in place must be writable, as opening it would need.
        if (!S_ISLNK(st.st_mode)) {
            if (fileSystem.Access(path, W_OK) != 0) {
                return false;
            }
            replaced = st;
        }
        struct stat target {};
        if (fileSystem.Stat(path, target) == 0 && IsProtected(target, protectedFiles)) {
            return false;
        }
    } else if (errno != ENOENT) {
        return false;
    }
    // The temporary lives in the target's folder: it must be on the same file system to go into place.
    if (!CreateTemporary(FolderOf(path))) {
        return false;
    }
    if (replaced && !KeepOwnerAndMode(*replaced)) {
        Abandon();
        return false;
    }
    return true;
}

bool CAtomicOutputFile::CreateTemporary(const std::string& folder) {
    IFileSystem& fileSystem = FileSystem();
    int fd = fileSystem.Open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        m_bUnnamed = true;
        Attach(fd, m_strTargetPath, kOutputFlags);
        return true;
    }
    // File systems without unnamed files get a hidden one that never carries the target's name.
    for (int attempt = 0; attempt < kHiddenNameAttempts; ++attempt) {
        std::string hidden = HiddenPath(folder);
        fd = fileSystem.Open(hidden, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_strHiddenPath = std::move(hidden);
            Attach(fd, m_strTargetPath, kOutputFlags);
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool CAtomicOutputFile::KeepOwnerAndMode(const struct stat& replaced) {
    IFileSystem& fileSystem = FileSystem();
    // Owner first, as changing it may clear set-id bits that the mode then restores. Only root may give
    // a file away; anyone else keeps the new file as their own, which is all a refusal means.
    [[maybe_unused]] const bool owned =
        fileSystem.ChangeOwner(GetHandle(), replaced.st_uid, replaced.st_gid) == 0;
    return fileSystem.ChangeMode(GetHandle(), replaced.st_mode & 07777) == 0;
}

void CAtomicOutputFile::LinkUnderHiddenName() {
    const std::string folder = FolderOf(m_strTargetPath);
    for (int attempt = 0; attempt < kHiddenNameAttempts; ++attempt) {
        std::string hidden = HiddenPath(folder);
        if (LinkDescriptor(FileSystem(), GetHandle(), hidden)) {
            m_strHiddenPath = std::move(hidden);
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    ThrowFileError(errno, m_strTargetPath);
}

void CAtomicOutputFile::Close() {
    if (!IsOpen()) {
        return;
    }
    IFileSystem& fileSystem = FileSystem();
    bool linkedInPlace = false;
    try {
        Flush();
        // A new file is linked straight into place: there is never a moment with a stray name. When
        // that fails, something has taken the name since Create and is replaced like an older file.
        if (m_bUnnamed && !m_bReplacing) {
            linkedInPlace = LinkDescriptor(fileSystem, GetHandle(), m_strTargetPath);
            m_bReplacing = !linkedInPlace;
        }
        if (!linkedInPlace) {
            // On the disk before it replaces anything, so a crash leaves the older file or this one.
            if (m_bReplacing && fileSystem.Sync(GetHandle()) != 0) {
                ThrowFileError(errno, m_strTargetPath);
            }
            if (m_bUnnamed) {
                LinkUnderHiddenName();
            }
        }
        m_bUnnamed = false;
        CStdioFile::Close();
        if (!linkedInPlace) {
            if (fileSystem.Rename(m_strHiddenPath, m_strTargetPath) != 0) {
                ThrowFileError(errno, m_strTargetPath);
            }
            m_strHiddenPath.clear();
        }
    } catch (...) {
        if (linkedInPlace) {
            // Nothing was at the path before, so taking the incomplete file away restores it.
            fileSystem.Unlink(m_strTargetPath);
        }
        Abandon();
        throw;
    }
}

void CAtomicOutputFile::Abandon() {
    Abort();
    if (!m_strHiddenPath.empty()) {
        FileSystem().Unlink(m_strHiddenPath);
        m_strHiddenPath.clear();
    }
    m_bUnnamed = false;
}
