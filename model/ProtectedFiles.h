// CProtectedFiles: the files no output may replace, by identity, so that a link to one counts too: the
// run's open run log and loaded transformation file, found once when the run starts, and each rewriter's
// own source. Only read once built, so rewriters on several threads may share one.
#pragma once

#include "platform/AtomicOutputFile.h"

#include <span>
#include <string>
#include <vector>

class CProtectedFiles {
public:
    // The file that path names now, through links; nothing when it names none.
    void AddPath(const std::string& path);
    void AddOpenFile(int fd);

    std::span<const FileIdentity> Identities() const { return m_identities; }

private:
    std::vector<FileIdentity> m_identities;
};
