#include "cli/TransformFileArgument.h"

#include "platform/StdioFile.h"
#include "transformfile/Profile.h"

#include <filesystem>
#include <system_error>

std::string TransformFilePath(const std::string& given) {
    if (given.empty()) {
        return GetDefaultProfilePath();
    }
    // Relative to the current folder, not to the executable as a path inside the file would be.
    std::error_code error;
    const auto absolute = std::filesystem::absolute(given, error);
    return error ? given : absolute.string();
}

bool CanReadTransformFile(const std::string& path) {
    CStdioFile file;
    return file.Open(path, CFile::modeRead | CFile::typeText) != 0;
}
