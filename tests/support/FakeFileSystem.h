// CFakeFileSystem: the real file system with the failures a test asks for: no unnamed files, links
// that cannot be made, a rename or a sync that fails, a disk that fills up, writes that put out less
// than they were given. Install it with CScopedFileSystem. It counts every call, so a test also sees
// which way a routine went.
#pragma once

#include "platform/PosixFileSystem.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class CFakeFileSystem : public CPosixFileSystem {
public:
    // One kind of call; an open with O_TMPFILE is OpenUnnamed, not Open.
    enum class Call {
        Open,
        OpenUnnamed,
        Close,
        Read,
        ReadAt,
        Write,
        Seek,
        ClearNonBlocking,
        Sync,
        Stat,
        LinkStat,
        FileStat,
        Access,
        ChangeMode,
        ChangeOwner,
        LinkDescriptor,
        Link,
        Rename,
        Unlink,
        MakeFolder,
        ReadLink,
        ListFolder,
    };

    // Calls of this kind fail with error: the nth from now on (1 is the next one), or all with nth 0.
    // A close that fails still frees its descriptor, as on Linux.
    void Fail(Call call, int error, int nth = 0);
    // Writes to the descriptors that filter selects (every one without a filter) go out until
    // allowedBytes have gone out in all, then fail with ENOSPC; the write that crosses the limit puts
    // out what still fits first, as on a real full disk.
    void FillDiskAfter(std::size_t allowedBytes, std::function<bool(int fd)> filter = {});
    // Every write puts out at most bytes; the caller must write the rest.
    void ShortenWritesTo(std::size_t bytes);
    // Ends every failure and limit: from now on each call is the real one.
    void Repair();

    // Calls made so far (failed ones included), and calls failed on purpose.
    int Calls(Call call) const;
    int Failures() const { return m_nFailures; }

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

private:
    // Counts the call; true, with errno set, when it is to fail.
    bool Fails(Call call);

    struct Failure {
        Call call;
        int error;
        int callNumber; // the call's count at which it fails; 0 for every call
    };
    struct FullDisk {
        std::size_t allowedBytes;
        std::function<bool(int fd)> filter;
    };

    std::map<Call, int> m_calls;
    std::vector<Failure> m_failures;
    std::optional<FullDisk> m_fullDisk;
    std::size_t m_nWriteLimit = 0; // 0: none
    int m_nFailures = 0;
};
