// CRunReport: tarvolin-batch --report: every pair of a source and a group of the run as a record of a
// JSON file, written through the one safe replace (a temporary file, put in place when complete). The
// file is made before the run, so that a report that cannot be written stops the run from starting,
// and put in place after it, whatever the run came to (finished, with failures, cancelled).
#pragma once

#include "batch/OutputRecord.h"
#include "platform/AtomicOutputFile.h"

#include <span>
#include <string>

class CRunReport {
public:
    explicit CRunReport(std::string path) : m_strPath(std::move(path)) {}

    const std::string& Path() const { return m_strPath; }
    // The temporary file; false when it cannot be made, or the path is one of protectedFiles.
    bool Create(std::span<const FileIdentity> protectedFiles);
    // Records in the order of the run.
    void Add(const COutputRecord& record);
    // Writes the records and puts the file in place; CFileException when that fails.
    void Commit(bool cancelled);

private:
    std::string m_strPath;
    CAtomicOutputFile m_file;
    std::string m_strRecords;
};
