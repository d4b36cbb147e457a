/*
 * Wraps each CPosixFileSystem call so that Fails first counts it by kind and checks the failures a
 * test has queued. A call picked to fail returns -1 with the queued errno and, except for Close,
 * never reaches the real file system. Write also applies a per-write cap and then a shared byte
 * budget for a full disk before passing on. Fail counts nth from the calls made so far, so it must
 * be called before the calls it targets. Repair drops every queued failure and limit but keeps the
 * counts.
 */
#include "support/FakeFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

void CFakeFileSystem::Fail(Call call, int error, int nth) {
    // nth becomes an absolute call number. With 3 Writes already made, Fail(Write, EIO, 2) stores
    // 5, so the fifth Write fails, while 0 stays 0 and matches every call. Entries accumulate, and
    // Fails uses the first one that matches.
    m_failures.push_back({call, error, nth == 0 ? 0 : Calls(call) + nth});
}

void CFakeFileSystem::FillDiskAfter(std::size_t allowedBytes, std::function<bool(int fd)> filter) {
    // Replaces any earlier budget; an empty filter selects every descriptor.
    m_fullDisk = FullDisk{allowedBytes, std::move(filter)};
}

void CFakeFileSystem::ShortenWritesTo(std::size_t bytes) {
    // 0 turns the cap off, since Write only shortens when the limit is nonzero.
    m_nWriteLimit = bytes;
}

void CFakeFileSystem::Repair() {
    m_failures.clear();
    m_fullDisk.reset();
    m_nWriteLimit = 0;
}

int CFakeFileSystem::Calls(Call call) const {
    const auto found = m_calls.find(call);
    return found == m_calls.end() ? 0 : found->second;
}

bool CFakeFileSystem::Fails(Call call) {
    // The count rises before the match, so a failed call still counts and call numbers start at 1.
    const int number = ++m_calls[call];
    const auto failure = std::find_if(m_failures.begin(), m_failures.end(), [&](const Failure& f) {
        return f.call == call && (f.callNumber == 0 || f.callNumber == number);
    });
    if (failure == m_failures.end()) {
        return false;
    }
    // errno is set here, so each override only has to return -1.
    ++m_nFailures;
    errno = failure->error;
    return true;
}

int CFakeFileSystem::Open(const std::string& path, int flags, mode_t mode) {
    // O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared; a plain O_DIRECTORY
    // open stays an Open.
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    return Fails(unnamed ? Call::OpenUnnamed : Call::Open) ? -1 : CPosixFileSystem::Open(path, flags, mode);
}

int CFakeFileSystem::Close(int fd) {
    // The real close runs even when a failure is queued, so the descriptor is released. errno is
    // saved before it because the real close can overwrite it, and it is restored afterwards so
    // the caller sees the queued error.
    const bool fails = Fails(Call::Close);
    const int error = errno;
    const int result = CPosixFileSystem::Close(fd);
    if (fails) {
        errno = error;
        return -1;
    }
    return result;
}

ssize_t CFakeFileSystem::Read(int fd, void* data, std::size_t size) {
    return Fails(Call::Read) ? -1 : CPosixFileSystem::Read(fd, data, size);
}

ssize_t CFakeFileSystem::ReadAt(int fd, void* data, std::size_t size, off_t offset) {
    return Fails(Call::ReadAt) ? -1 : CPosixFileSystem::ReadAt(fd, data, size, offset);
}

ssize_t CFakeFileSystem::Write(int fd, const void* data, std::size_t size) {
    if (Fails(Call::Write)) {
        return -1;
    }
    // The cap comes before the budget: with a cap of 4 and 10 bytes left, a 100-byte write puts
    // out 4 and leaves 6.
    if (m_nWriteLimit != 0) {
        size = std::min(size, m_nWriteLimit);
    }
    // Without a budget, or for a descriptor the filter rejects, the write goes through and uses no
    // budget.
    if (!m_fullDisk || (m_fullDisk->filter && !m_fullDisk->filter(fd))) {
        return CPosixFileSystem::Write(fd, data, size);
    }
    // Once the budget is spent, each selected write fails with ENOSPC and adds to Failures,
    // although Calls(Write) has already counted it.
    if (m_fullDisk->allowedBytes == 0) {
        ++m_nFailures;
        errno = ENOSPC;
        return -1;
    }
    // A write that crosses the limit puts out only what remains: with 10 bytes left, a 25-byte
    // write returns 10 and the next one returns -1.
    const ssize_t put = CPosixFileSystem::Write(fd, data, std::min(size, m_fullDisk->allowedBytes));
    // Only bytes actually written come off the budget; a real error or a zero result leaves it
    // unchanged.
    if (put > 0) {
        m_fullDisk->allowedBytes -= static_cast<std::size_t>(put);
    }
    return put;
}

// The remaining overrides all follow one pattern: a queued failure returns -1 without touching the
// file system; otherwise the real call's result is returned.
off_t CFakeFileSystem::Seek(int fd, off_t offset, int whence) {
    return Fails(Call::Seek) ? -1 : CPosixFileSystem::Seek(fd, offset, whence);
}

int CFakeFileSystem::ClearNonBlocking(int fd) {
    return Fails(Call::ClearNonBlocking) ? -1 : CPosixFileSystem::ClearNonBlocking(fd);
}

int CFakeFileSystem::Sync(int fd) {
    return Fails(Call::Sync) ? -1 : CPosixFileSystem::Sync(fd);
}

int CFakeFileSystem::Stat(const std::string& path, struct stat& info) {
    return Fails(Call::Stat) ? -1 : CPosixFileSystem::Stat(path, info);
}

int CFakeFileSystem::LinkStat(const std::string& path, struct stat& info) {
    return Fails(Call::LinkStat) ? -1 : CPosixFileSystem::LinkStat(path, info);
}

int CFakeFileSystem::FileStat(int fd, struct stat& info) {
    return Fails(Call::FileStat) ? -1 : CPosixFileSystem::FileStat(fd, info);
}

int CFakeFileSystem::Access(const std::string& path, int mode) {
    return Fails(Call::Access) ? -1 : CPosixFileSystem::Access(path, mode);
}

int CFakeFileSystem::ChangeMode(int fd, mode_t mode) {
    return Fails(Call::ChangeMode) ? -1 : CPosixFileSystem::ChangeMode(fd, mode);
}

int CFakeFileSystem::ChangeOwner(int fd, uid_t owner, gid_t group) {
    return Fails(Call::ChangeOwner) ? -1 : CPosixFileSystem::ChangeOwner(fd, owner, group);
}

int CFakeFileSystem::LinkDescriptor(int fd, const std::string& newPath) {
    return Fails(Call::LinkDescriptor) ? -1 : CPosixFileSystem::LinkDescriptor(fd, newPath);
}

int CFakeFileSystem::Link(const std::string& path, const std::string& newPath) {
    return Fails(Call::Link) ? -1 : CPosixFileSystem::Link(path, newPath);
}

int CFakeFileSystem::Rename(const std::string& from, const std::string& to) {
    return Fails(Call::Rename) ? -1 : CPosixFileSystem::Rename(from, to);
}

int CFakeFileSystem::Unlink(const std::string& path) {
    return Fails(Call::Unlink) ? -1 : CPosixFileSystem::Unlink(path);
}

int CFakeFileSystem::ReadLink(const std::string& path, std::string& target) {
    return Fails(Call::ReadLink) ? -1 : CPosixFileSystem::ReadLink(path, target);
}

int CFakeFileSystem::MakeFolder(const std::string& path, mode_t mode) {
    return Fails(Call::MakeFolder) ? -1 : CPosixFileSystem::MakeFolder(path, mode);
}

int CFakeFileSystem::ListFolder(const std::string& folder, std::vector<std::string>& names) {
    return Fails(Call::ListFolder) ? -1 : CPosixFileSystem::ListFolder(folder, names);
}
