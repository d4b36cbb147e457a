/*
 * Provides buffered file access over the replaceable file system. Open turns the mode flags into
 * open flags and, for reading, refuses anything but a regular file. A read buffer filled by
 * FillBuffer serves ReadString, ReadLine and Read. A separate write buffer collects WriteString's
 * output until Flush hands it to WriteAll. Both buffers are allocated on first use, errors are
 * thrown as CFileException with errno and the path, and seeking or Abort discards buffered read
 * bytes.
 */
#include "platform/StdioFile.h"

#include "platform/FileSystem.h"
#include "platform/SplitPath.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The first LF in [first, last), or null. Model lines are short, so eight bytes are looked at in one
// step without the set-up of a library search.
static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
const char* FindNewline(const char* first, const char* last) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    constexpr std::uint64_t kNewlines = kOnes * '\n';
    const char* p = first;
    for (; last - p >= 8; p += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t x = word ^ kNewlines;
        // The lowest marked byte is the first LF (markings above it may be false).
        const std::uint64_t found = (x - kOnes) & ~x & kHighBits;
        if (found != 0) {
            return p + std::countr_zero(found) / 8;
        }
    }
    // The last bytes, fewer than eight, go to memchr.
    return static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(last - p)));
}

} // namespace

CStdioFile::CStdioFile(const std::string& path, UINT flags) {
    CFileException error;
    if (!Open(path, flags, &error)) {
        // Throwing the filled exception keeps the cause, errno and path that Open recorded.
        throw error;
    }
}

CStdioFile::~CStdioFile() {
    if (m_fd >= 0) {
        try {
            Flush();
        } catch (const CFileException&) {
            // A destructor cannot report; callers that care call Close themselves.
        }
        Abort();
    }
}

BOOL CStdioFile::Open(const std::string& path, UINT flags, CFileException* pError) {
    if (m_fd >= 0) {
        // Reopening an object that is already open closes the old descriptor and discards its
        // unwritten bytes.
        Abort();
    }
    // The low two bits hold the access mode: modeRead, modeWrite, or else read and write.
    const UINT access = flags & 0x3;
    int openFlags = O_CLOEXEC;
    if (access == modeRead) {
        // Non-blocking, so a FIFO without a writer is refused instead of hanging the run.
        openFlags |= O_RDONLY | O_NONBLOCK;
    } else {
        // Non-blocking too: a FIFO without a reader (a log named after one) fails instead of hanging.
        openFlags |= (access == modeWrite ? O_WRONLY : O_RDWR) | O_NONBLOCK;
        if (flags & modeCreate) {
            openFlags |= O_CREAT;
            if (!(flags & modeNoTruncate)) {
                openFlags |= O_TRUNC;
            }
        }
        if (flags & osAppend) {
            openFlags |= O_APPEND;
        }
    }
    IFileSystem& fileSystem = FileSystem();
    const int fd = fileSystem.Open(path, openFlags, 0666);
    int error = fd < 0 ? errno : 0;
    // Only a read-only open is checked: a folder fails as EISDIR and a FIFO or device as EACCES,
    // with the descriptor closed again.
    if (fd >= 0 && access == modeRead) {
        struct stat st {};
        if (fileSystem.FileStat(fd, st) != 0) {
            error = errno;
        } else if (!S_ISREG(st.st_mode)) {
            error = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        }
        if (error != 0) {
            fileSystem.Close(fd);
        }
    }
    if (error != 0) {
        if (pError != nullptr) {
            *pError = CFileException(CFileException::CauseFromErrno(error), error, path);
        }
        return 0;
    }
    // Blocking is restored once the open has succeeded, so later reads and writes wait as usual.
    fileSystem.ClearNonBlocking(fd);
    Attach(fd, path, flags);
    return 1;
}

void CStdioFile::Attach(int fd, const std::string& path, UINT flags) {
    m_fd = fd;
    m_nFlags = flags;
    m_strPath = path;
    m_readPos = m_readEnd = 0;
    m_writeUsed = 0;
}

// Retries reads cut short by a signal; returns false at end of file, with the buffer left empty.
bool CStdioFile::FillBuffer() {
    if (!m_readBuffer) {
        m_readBuffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    }
    for (;;) {
        const ssize_t got = FileSystem().Read(m_fd, m_readBuffer.get(), kBufferSize);
        if (got >= 0) {
            m_readPos = 0;
            m_readEnd = static_cast<std::size_t>(got);
            return got > 0;
        }
        if (errno != EINTR) {
            ThrowError(errno);
        }
    }
}

// Gathers a line across as many buffer fills as it needs, dropping the LF and one CR before it.
// Returns false only when nothing at all remains; a last line without an LF returns true.
bool CStdioFile::ReadString(std::string& line) {
    line.clear();
    if (m_fd < 0) {
        ThrowError(EBADF);
    }
    bool readAny = false;
    for (;;) {
        if (m_readPos == m_readEnd && !FillBuffer()) {
            return readAny;
        }
        const char* start = m_readBuffer.get() + m_readPos;
        const std::size_t available = m_readEnd - m_readPos;
        const void* newline = std::memchr(start, '\n', available);
        if (newline != nullptr) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start);
            line.append(start, length);
            m_readPos += length + 1;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return true;
        }
        line.append(start, available);
        m_readPos = m_readEnd;
        readAny = true;
    }
}

// Returns a view into the read buffer when the whole line is there, so the view lasts only until
// the next read on this file. A line split across fills is copied into m_strSplitLine instead.
bool CStdioFile::ReadLine(std::string_view& line) {
    if (m_fd < 0) {
        ThrowError(EBADF);
    }
    if (m_readPos == m_readEnd && !FillBuffer()) {
        return false;
    }
    const char* start = m_readBuffer.get() + m_readPos;
    const std::size_t available = m_readEnd - m_readPos;
    const char* newline = FindNewline(start, start + available);
    if (newline != nullptr) {
        auto length = static_cast<std::size_t>(newline - start);
        m_readPos += length + 1;
        if (length > 0 && start[length - 1] == '\r') {
            --length;
        }
        line = {start, length};
        return true;
    }
    // The buffer ends inside the line: ReadString gathers it across the next fills.
    ReadString(m_strSplitLine);
    line = m_strSplitLine;
    return true;
}

// Unlike the line readers, reads past the buffer go straight into the caller's memory; the result
// falls short of count only at end of file.
UINT CStdioFile::Read(void* buffer, UINT count) {
    if (m_fd < 0) {
        ThrowError(EBADF);
    }
    auto* out = static_cast<char*>(buffer);
    // Bytes a ReadString has already buffered come first.
    std::size_t done = std::min<std::size_t>(count, m_readEnd - m_readPos);
    if (done > 0) {
        std::memcpy(out, m_readBuffer.get() + m_readPos, done);
        m_readPos += done;
    }
    while (done < count) {
        const ssize_t got = FileSystem().Read(m_fd, out + done, count - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowError(errno);
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<UINT>(done);
}

void CStdioFile::WriteString(std::string_view text) {
    if (m_fd < 0) {
        ThrowError(EBADF);
    }
    if (!m_writeBuffer) {
        m_writeBuffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    }
    // Without typeBinary each LF is written as CR LF, so "a\nb" becomes a, CR, LF, b.
    const bool translate = (m_nFlags & typeBinary) == 0;
    while (!text.empty()) {
        const auto newline = translate ? text.find('\n') : std::string_view::npos;
        const std::size_t chunk = newline == std::string_view::npos ? text.size() : newline;
        // Copy the run before the newline, spilling the buffer as it fills.
        std::size_t done = 0;
        while (done < chunk) {
            if (m_writeUsed == kBufferSize) {
                Flush();
            }
            const std::size_t n = std::min(chunk - done, kBufferSize - m_writeUsed);
            std::memcpy(m_writeBuffer.get() + m_writeUsed, text.data() + done, n);
            m_writeUsed += n;
            done += n;
        }
        if (newline == std::string_view::npos) {
            break;
        }
        // Both bytes need room at once, so a buffer with a single free byte is flushed first.
        if (kBufferSize - m_writeUsed < 2) {
            Flush();
        }
        m_writeBuffer[m_writeUsed++] = '\r';
        m_writeBuffer[m_writeUsed++] = '\n';
        text.remove_prefix(chunk + 1);
    }
}

// Makes sure size bytes fit in the write buffer, flushing it when they don't; size must not exceed
// kBufferSize for them to fit.
void CStdioFile::MakeWriteRoom(std::size_t size) {
    if (m_fd < 0) {
        ThrowError(EBADF);
    }
    if (!m_writeBuffer) {
        m_writeBuffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    }
    if (kBufferSize - m_writeUsed < size) {
        Flush();
    }
}

void CStdioFile::WriteAll(const char* data, std::size_t size) {
    IFileSystem& fileSystem = FileSystem();
    while (size > 0) {
        const ssize_t put = fileSystem.Write(m_fd, data, size);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowError(errno);
        }
        // A write that returns zero would loop forever, so it is reported as a full disk.
        if (put == 0) {
            ThrowError(ENOSPC);
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

void CStdioFile::Flush() {
    if (m_fd < 0 || m_writeUsed == 0) {
        return;
    }
    const std::size_t used = m_writeUsed;
    // Drop the bytes even when the write fails, so a later close does not try them again.
    m_writeUsed = 0;
    WriteAll(m_writeBuffer.get(), used);
}

void CStdioFile::SeekToBegin() {
    Flush();
    // The read buffer is dropped after seeking, since its bytes belong to the old position.
    if (FileSystem().Seek(m_fd, 0, SEEK_SET) < 0) {
        ThrowError(errno);
    }
    m_readPos = m_readEnd = 0;
}

void CStdioFile::SeekToEnd() {
    Flush();
    if (FileSystem().Seek(m_fd, 0, SEEK_END) < 0) {
        ThrowError(errno);
    }
    m_readPos = m_readEnd = 0;
}

void CStdioFile::Close() {
    if (m_fd < 0) {
        return;
    }
    int error = 0;
    try {
        Flush();
    } catch (const CFileException& e) {
        error = e.m_lOsError;
    }
    // A flush error is reported ahead of a close error; the descriptor is released either way.
    if (FileSystem().Close(m_fd) != 0 && error == 0) {
        error = errno;
    }
    m_fd = -1;
    if (error != 0 && error != EINTR) {
        ThrowError(error);
    }
}

void CStdioFile::Abort() {
    if (m_fd >= 0) {
        FileSystem().Close(m_fd);
        m_fd = -1;
    }
    // Unwritten bytes are discarded, not written.
    m_writeUsed = 0;
    m_readPos = m_readEnd = 0;
}

// Only the part after the last '/' of the path given to Open.
std::string CStdioFile::GetFileName() const {
    return std::string(FileNameOf(m_strPath));
}

// CauseFromErrno turns error into the exception's cause, and the path that was opened is carried
// along.
void CStdioFile::ThrowError(int error) const {
    throw CFileException(CFileException::CauseFromErrno(error), error, m_strPath);
}
