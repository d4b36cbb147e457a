/*
 * Expands SOURCE operands in the order given. A folder that can be listed becomes its regular .mdl
 * files, sorted by name, and any other operand is passed on unchanged.
 */
#include "cli/SourceList.h"

#include "platform/FileSystem.h"
#include "platform/TextUtil.h"

#include <algorithm>

namespace {

bool HasModelExtension(const std::string& name) {
    // The extension is compared without regard to case, so a.MDL counts. A name shorter than four
    // characters never counts.
    return name.size() >= 4 && ToLower(std::string_view(name).substr(name.size() - 4)) == ".mdl";
}

bool IsFolder(IFileSystem& fileSystem, const std::string& path) {
    struct stat info {};
    return fileSystem.Stat(path, info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(IFileSystem& fileSystem, const std::string& path) {
    struct stat info {};
    return fileSystem.Stat(path, info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::vector<std::string> ExpandSources(const std::vector<std::string>& operands) {
    IFileSystem& fileSystem = FileSystem();
    std::vector<std::string> sources;
    for (const std::string& operand : operands) {
        std::vector<std::string> names;
        // A missing path, a plain file or a folder whose listing fails is kept exactly as given,
        // not dropped.
        if (!IsFolder(fileSystem, operand) || fileSystem.ListFolder(operand, names) != 0) {
            sources.push_back(operand);
            continue;
        }
        // A trailing slash is not doubled: both dir and dir/ give dir/a.mdl.
        const std::string prefix = operand.ends_with('/') ? operand : operand + "/";
        std::erase_if(names, [&](const std::string& name) {
            return !HasModelExtension(name) || !IsRegularFile(fileSystem, prefix + name);
        });
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            sources.push_back(prefix + name);
        }
    }
    return sources;
}
