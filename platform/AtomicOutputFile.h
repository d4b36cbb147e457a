// CAtomicOutputFile: the one way Tarvolin replaces a file, for model outputs and the saved
// transformation file alike. The bytes go to a temporary file in the same folder (unnamed where the
// file system allows, else hidden: .tarvolin-PID-N.tmp), and Close puts it in place under its name once
// it is complete. Whatever fails, a file that was at the path stays whole and no temporary file is left
// behind. The data is synced to the disk before it replaces a file, so a power cut cannot leave a short
// file where a good one was; a new file needs no sync. Bytes are written untranslated: callers put
// CR LF at the end of each line themselves.
#pragma once

#include "platform/StdioFile.h"

#include <compare>
#include <span>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// A file as the file system knows it: links to one file share one identity.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

class CAtomicOutputFile : public CStdioFile {
public:
    CAtomicOutputFile() = default;
    // Abandons a file that was not closed.
    ~CAtomicOutputFile() override;

    // Checks what is at path and makes the temporary file. False, with nothing created, when path is a
    // folder, a file the user may not write, one of protectedFiles (also through a link), cannot be
    // examined, or the folder takes no temporary file. A symbolic link at path is replaced itself, never
    // its target (a caller that means the target resolves the link first). A replaced file's permission
    // bits are kept, and its owner and group where the user may give them.
    bool Create(const std::string& path, std::span<const FileIdentity> protectedFiles = {});

    // Writes what is buffered and puts the file in place under its name; throws CFileException when
    // that fails, and the temporary file is gone then too.
    void Close() override;

    // Drops the temporary file; whatever was at the path before stays. Never throws.
    void Abandon();

private:
    bool CreateTemporary(const std::string& folder);
    // Takes the owner, group and permission bits of the file being replaced; false when the bits
    // cannot be set (an owner the user may not give is no failure).
    bool KeepOwnerAndMode(const struct stat& replaced);
    // Names the unnamed file by a hidden name, so that a rename can put it over what is in place.
    void LinkUnderHiddenName();

    std::string m_strTargetPath;
    std::string m_strHiddenPath; // the named temporary file, while there is one
    bool m_bUnnamed = false;     // written to an O_TMPFILE file, which has no name yet
    bool m_bReplacing = false;   // something is at the target path, so the data is synced first
};
