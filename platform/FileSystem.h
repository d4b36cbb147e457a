// IFileSystem: every file operation of the core goes through this one interface, so that a test can
// put a file system in its place that fails on demand (a full disk, no unnamed files, no hard links,
// a rename that fails) and reach the branches a test machine never takes.
// Each call behaves as the POSIX call it names: on failure it returns -1 and sets errno.
#pragma once

#include "platform/ScopedInstaller.h"

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // open(2); with O_TMPFILE, path is a folder and the new file has no name yet.
    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    virtual int Close(int fd) = 0;
    virtual ssize_t Read(int fd, void* data, std::size_t size) = 0;
    // pread(2): leaves the file position alone.
    virtual ssize_t ReadAt(int fd, void* data, std::size_t size, off_t offset) = 0;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
    virtual off_t Seek(int fd, off_t offset, int whence) = 0;
    // Clears O_NONBLOCK once an open that must not wait has succeeded.
    virtual int ClearNonBlocking(int fd) = 0;
    // fsync(2): the data on the disk before what comes next.
    virtual int Sync(int fd) = 0;

    virtual int Stat(const std::string& path, struct stat& info) = 0;
    // lstat(2): a symbolic link itself, not what it points to.
    virtual int LinkStat(const std::string& path, struct stat& info) = 0;
    virtual int FileStat(int fd, struct stat& info) = 0;
    virtual int Access(const std::string& path, int mode) = 0;
    virtual int ChangeMode(int fd, mode_t mode) = 0;
    virtual int ChangeOwner(int fd, uid_t owner, gid_t group) = 0;

    // Gives the open file fd the name newPath (linkat with AT_EMPTY_PATH, which needs a capability).
    virtual int LinkDescriptor(int fd, const std::string& newPath) = 0;
    // A hard link newPath to what path names, following a symbolic link at path (as /proc/self/fd/N is).
    virtual int Link(const std::string& path, const std::string& newPath) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Unlink(const std::string& path) = 0;
    // mkdir(2): one folder, its parent must exist.
    virtual int MakeFolder(const std::string& path, mode_t mode) = 0;
    // What the symbolic link at path holds, whole.
    virtual int ReadLink(const std::string& path, std::string& target) = 0;
    // The names in folder ("." and ".." left out), in the order the file system gives them.
    virtual int ListFolder(const std::string& folder, std::vector<std::string>& names) = 0;
};

// The file system in force: the real one (CPosixFileSystem) unless a test installed its own.
IFileSystem& FileSystem();

// Installs fileSystem (kept alive by the caller; null restores the real one) and returns the previous
// one. Only CScopedFileSystem calls it: use that.
IFileSystem* SetFileSystem(IFileSystem* fileSystem);

// Makes folder and every missing folder above it (mkdir -p); -1 with errno when one cannot be made.
int MakeFolders(const std::string& folder);

using CScopedFileSystem = CScopedInstaller<IFileSystem*, &SetFileSystem>;
