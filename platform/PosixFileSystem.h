// CPosixFileSystem: the file system as the kernel gives it, call for call. It holds no state, so any
// number of threads may share it; a test's file system derives from it to fail single calls.
#pragma once

#include "platform/FileSystem.h"

class CPosixFileSystem : public IFileSystem {
public:
    int Open(const std::string& path, int flags, mode_t mode) override;
    int Close(int fd) override;
    ssize_t Read(int fd, void* data, std::size_t size) override;
    ssize_t ReadAt(int fd, void* data, std::size_t size, off_t offset) override;
    ssize_t Write(int fd, const void* data, std::size_t size) override;
    off_t Seek(int fd, off_t offset, int whence) override;
    int ClearNonBlocking(int fd) override;
    int Sync(int fd) override;

    int Stat(const std::string& path, struct stat& info) override;
    int LinkStat(const std::string& path, struct stat& info) override;
    int FileStat(int fd, struct stat& info) override;
    int Access(const std::string& path, int mode) override;
    int ChangeMode(int fd, mode_t mode) override;
    int ChangeOwner(int fd, uid_t owner, gid_t group) override;

    int LinkDescriptor(int fd, const std::string& newPath) override;
    int Link(const std::string& path, const std::string& newPath) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int MakeFolder(const std::string& path, mode_t mode) override;
    int ReadLink(const std::string& path, std::string& target) override;
    int ListFolder(const std::string& folder, std::vector<std::string>& names) override;
};
