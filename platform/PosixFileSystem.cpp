/*
 * Passes each call straight to its POSIX or Linux system call and returns that call's result, with
 * errno as the call left it. ReadLink and ListFolder do more: the first grows its buffer until the
 * target fits, and the second collects entry names and keeps readdir's error in errno.
 */
#include "platform/PosixFileSystem.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <utility>

int CPosixFileSystem::Open(const std::string& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags, mode);
}

int CPosixFileSystem::Close(int fd) {
    return ::close(fd);
}

ssize_t CPosixFileSystem::Read(int fd, void* data, std::size_t size) {
    return ::read(fd, data, size);
}

ssize_t CPosixFileSystem::ReadAt(int fd, void* data, std::size_t size, off_t offset) {
    return ::pread(fd, data, size, offset);
}

ssize_t CPosixFileSystem::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

off_t CPosixFileSystem::Seek(int fd, off_t offset, int whence) {
    return ::lseek(fd, offset, whence);
}

// Writes the status flags back without O_NONBLOCK, so later calls on fd block; returns -1 when the
// flags cannot be read.
int CPosixFileSystem::ClearNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags < 0 ? -1 : ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

int CPosixFileSystem::Sync(int fd) {
    return ::fsync(fd);
}

int CPosixFileSystem::Stat(const std::string& path, struct stat& info) {
    return ::stat(path.c_str(), &info);
}

// Unlike Stat, describes a symbolic link itself rather than what it points at.
int CPosixFileSystem::LinkStat(const std::string& path, struct stat& info) {
    return ::lstat(path.c_str(), &info);
}

int CPosixFileSystem::FileStat(int fd, struct stat& info) {
    return ::fstat(fd, &info);
}

int CPosixFileSystem::Access(const std::string& path, int mode) {
    return ::access(path.c_str(), mode);
}

int CPosixFileSystem::ChangeMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int CPosixFileSystem::ChangeOwner(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}

// With AT_EMPTY_PATH and an empty name, linkat gives the open file fd itself the new name newPath.
int CPosixFileSystem::LinkDescriptor(int fd, const std::string& newPath) {
    return ::linkat(fd, "", AT_FDCWD, newPath.c_str(), AT_EMPTY_PATH);
}

int CPosixFileSystem::Link(const std::string& path, const std::string& newPath) {
    // When path is a symbolic link, AT_SYMLINK_FOLLOW links newPath to the link's target rather
    // than to the link.
    return ::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, newPath.c_str(), AT_SYMLINK_FOLLOW);
}

int CPosixFileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int CPosixFileSystem::Unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

int CPosixFileSystem::MakeFolder(const std::string& path, mode_t mode) {
    return ::mkdir(path.c_str(), mode);
}

int CPosixFileSystem::ReadLink(const std::string& path, std::string& target) {
    // A link's size as lstat reports it can be 0 (/proc) or stale, so grow until the target fits.
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            return -1;
        }
        // readlink does not NUL-terminate and silently cuts a long target, so only a length below
        // the buffer size is whole. A 300-byte target fills all 256 bytes, then fits in 512.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            target = std::move(buffer);
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

int CPosixFileSystem::ListFolder(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return -1;
    }
    names.clear();
    int error = 0;
    for (;;) {
        // readdir returns null both at the end and on error; only a changed errno tells the two
        // apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    // closedir may change errno, so the readdir error is put back. names keeps what was read
    // before an error, and is left untouched when opendir fails.
    errno = error;
    return error == 0 ? 0 : -1;
}
