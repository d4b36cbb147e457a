/*
 * Records files by device and inode, so another path or link to the same file matches; a path that
 * cannot be stat'ed adds nothing.
 */
#include "model/ProtectedFiles.h"

#include "platform/FileSystem.h"

void CProtectedFiles::AddPath(const std::string& path) {
    struct stat info {};
    if (FileSystem().Stat(path, info) == 0) {
        m_identities.push_back({info.st_dev, info.st_ino});
    }
}

void CProtectedFiles::AddOpenFile(int fd) {
    struct stat info {};
    if (FileSystem().FileStat(fd, info) == 0) {
        m_identities.push_back({info.st_dev, info.st_ino});
    }
}
