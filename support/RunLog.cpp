/*
 * Writes the process's run log: WriteLine hands each record to the calling thread's capture when
 * one is installed, and otherwise appends it with a newline to the open file and flushes. Open is
 * refused after a failed write; WriteMatrix formats its rows, then calls WriteLine.
 */
#include "support/RunLog.h"

#include "geometry/Matrix.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <string>
#include <utility>

CRunLog theLog;

namespace {

// This is per thread: a capture installed by one worker leaves every other thread writing to the
// file.
thread_local IRunLogCapture* t_pCapture = nullptr;

} // namespace

IRunLogCapture* SetThreadLogCapture(IRunLogCapture* capture) {
    return std::exchange(t_pCapture, capture);
}

std::string CRunLog::FileNameFor(const std::string& fileName) {
    return fileName.empty() ? std::string("Tarvolin.Log") : fileName;
}

BOOL CRunLog::Open(const std::string& fileName, UINT flags, CFileException* pError) {
    if (flags != kLogOpenFlags) {
        WriteLine(1, "Internal Error 301: tried to open log in wrong mode. Overriding to correct mode.");
    }
    if (m_bFailed) {
        return 0;
    }
    const BOOL opened = CStdioFile::Open(FileNameFor(fileName), kLogOpenFlags | osAppend, pError);
    if (opened) {
        m_bOpen = true;
    }
    return opened;
}

BOOL CRunLog::OpenLog(const std::string& fileName) {
    return Open(fileName, kLogOpenFlags, nullptr);
}

void CRunLog::WriteLine(int level, std::string_view text, std::string_view suffix) {
    if (t_pCapture != nullptr) {
        // A captured record is tested against the level only; the return keeps a capturing thread
        // off the file.
        if (level <= m_nLogLevel) {
            std::string record(text);
            t_pCapture->CaptureRecord(level, record.append(suffix));
        }
        return;
    }
    if (level > m_nLogLevel || !m_bOpen) {
        return;
    }
    std::string record;
    record.reserve(text.size() + suffix.size() + 1);
    record.append(text).append(suffix);
    // Nothing is written only when text and suffix are both empty, so an empty record adds no
    // blank line.
    if (record.empty()) {
        return;
    }
    record += '\n';
    try {
        WriteString(record);
        Flush();
    } catch (...) {
        // Silent for good: a log with a hole in it would mislead more than no log.
        m_bOpen = false;
        // m_bFailed makes every later Open return 0, and Abort closes the file without throwing
        // again.
        m_bFailed = true;
        Abort();
    }
}

void CRunLog::WriteResourceLine(int level, UINT id, std::string_view suffix) {
    WriteLine(level, LoadResourceString(id), suffix);
}

void CRunLog::WriteMatrix(int level, std::string_view text, const CMatrix& matrix, std::string_view suffix) {
    // Formatting four rows costs; skip it for a record that would be dropped.
    if (level > m_nLogLevel || !m_bOpen) {
        return;
    }
    std::string record(text);
    record.append(suffix);
    // row stays fixed while col runs, so each printed line is one row of four values with 7
    // decimals.
    for (int row = 0; row < 4; ++row) {
        record += "\n( ";
        for (int col = 0; col < 4; ++col) {
            if (col > 0) {
                record += " , ";
            }
            AppendFixed(record, matrix.GetAt(col, row), 7);
        }
        record += " )";
    }
    WriteLine(level, record);
}

void CRunLog::Close() {
    m_bOpen = false;
    CStdioFile::Close();
}

void CRunLog::ResetForTesting() {
    // This returns the log to a new process's state, so one test's level or failure reaches no
    // other.
    Abort();
    m_bOpen = false;
    m_bFailed = false;
    m_nLogLevel = 0;
}
