/*
 * Turns the -t argument into an absolute path, or into the default profile path when it is empty,
 * and checks that the file opens for reading before it is used.
 */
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
    // When absolute reports an error, the argument is returned unchanged instead of failing here.
    return error ? given : absolute.string();
}

std::optional<std::string> ReadableTransformFile(const std::string& given, CConsole& console) {
    std::string path = TransformFilePath(given);
    CStdioFile file;
    if (file.Open(path, CFile::modeRead | CFile::typeText) == 0) {
        console.Message("cannot read the transformation file " + path);
        return std::nullopt;
    }
    return path;
}

std::string ShownTransformFile(const std::string& given, const std::string& path) {
    // Shows the -t argument as the user typed it, not the absolute path.
    return given.empty() ? path : given;
}
