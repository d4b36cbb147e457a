// CRunLog and theLog: the one run log of the process, a text file records are appended to.
// A record of level L reaches the file only while the log is open and L <= m_nLogLevel; each record
// is one WriteLine, written with CR LF line ends and flushed at once. The log never reports a failure:
// a write that fails closes it for the rest of the process (a later Open is refused too).
// Only one thread writes the file; another thread's records go to the capture it installed, and
// m_nLogLevel stays as it is meanwhile.
#pragma once

#include "platform/ScopedInstaller.h"
#include "platform/StdioFile.h"

#include <string>
#include <string_view>

class CMatrix;

// Takes the records of one thread instead of the file, so that a thread rewriting a source file
// alongside others keeps its records until one thread writes them in the order of the run.
class IRunLogCapture {
public:
    virtual ~IRunLogCapture() = default;
    // A record of a level the log keeps, not yet tested against the open state or for emptiness.
    virtual void CaptureRecord(int level, std::string record) = 0;
};

class CRunLog : public CStdioFile {
public:
    CRunLog() = default;
    ~CRunLog() override = default;

    // The file a log of fileName is: an empty name is "Tarvolin.Log", relative to the current folder.
    static std::string FileNameFor(const std::string& fileName);
    // Always opens FileNameFor(fileName) with modeWrite | modeCreate | modeNoTruncate | typeText (0x7001),
    // after an "Internal Error 301" record when other flags were asked for. Every record is appended at
    // the end of the file.
    BOOL Open(const std::string& fileName, UINT flags, CFileException* pError = nullptr) override;
    BOOL OpenLog(const std::string& fileName);

    // Whether records of level are kept at all, so that a caller can spare making them.
    bool Records(int level) const { return level <= m_nLogLevel; }

    // text followed directly by suffix, as one record; an empty record writes nothing.
    void WriteLine(int level, std::string_view text, std::string_view suffix = {});
    void WriteResourceLine(int level, UINT id, std::string_view suffix = {});
    // text and suffix, then the four rows of a 4 x 4 matrix as "( %.7f , %.7f , %.7f , %.7f )".
    void WriteMatrix(int level, std::string_view text, const CMatrix& matrix, std::string_view suffix = {});

    // Also ends the open state: later records are dropped.
    void Close() override;

    // Closes the log and forgets its level and a failed write, as the process starts. Only CFreshRunLog
    // (tests/support) calls it: use that.
    void ResetForTesting();

    int m_nLogLevel = 0;
    bool m_bOpen = false;

    static constexpr UINT kLogOpenFlags = modeWrite | modeCreate | modeNoTruncate | typeText;

private:
    // Set by a failed write; the log then refuses to open again in this process.
    bool m_bFailed = false;
};

extern CRunLog theLog;

// Installs capture for the calling thread only (null: records go to the file again) and returns the
// previous one.
IRunLogCapture* SetThreadLogCapture(IRunLogCapture* capture);
using CScopedThreadLogCapture = CScopedInstaller<IRunLogCapture*, &SetThreadLogCapture>;
