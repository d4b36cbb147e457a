// CCurrentFolder: the process's current folder for as long as it lives; the one before comes back at
// its end. Run logs and relative paths are taken from it.
#pragma once

#include <filesystem>

class CCurrentFolder {
public:
    explicit CCurrentFolder(const std::filesystem::path& folder)
        : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CCurrentFolder() { std::filesystem::current_path(m_previous); }
    CCurrentFolder(const CCurrentFolder&) = delete;
    CCurrentFolder& operator=(const CCurrentFolder&) = delete;

private:
    std::filesystem::path m_previous;
};
