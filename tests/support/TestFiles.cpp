/*
 * Implements the scratch folder and the whole-file helpers declared in TestFiles.h. CTempDir makes
 * a unique folder when built; when destroyed it first gives owner rights back to every folder
 * inside, then deletes the tree. The read, write and listing helpers work in binary mode, so CR LF
 * line ends pass through unchanged, and they throw std::runtime_error when a file cannot be opened
 * or written.
 */
#include "support/TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

CTempDir::CTempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so the buffer of pattern becomes the created
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvolin-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

CTempDir::~CTempDir() {
    // The error_code overloads keep the destructor from throwing; the walk stops at its first
    // error.
    std::error_code error;
    // Restore rights a test may have taken away, so the folder can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Folders reached through a symlink keep their rights.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
    }
    // The iterator lists only what lies below m_path, so the folder itself gets its rights back
    // here.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(m_path, error);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FileNamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string Crlf(std::string_view text) {
    std::string result;
    // Reserves one extra byte per 16 input bytes for the inserted CRs; more line ends just grow
    // the string. Example: "a\nb" becomes "a\r\nb".
    result.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

const std::filesystem::path& GoldenCasesDir() {
    // Built once, on the first call, from the TARVOLIN_CASES_DIR macro.
    static const std::filesystem::path folder = TARVOLIN_CASES_DIR;
    return folder;
}

std::vector<std::string> GoldenCaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(GoldenCasesDir())) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}
