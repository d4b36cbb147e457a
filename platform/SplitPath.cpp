/*
 * Splits a path at its last separator and then at its last dot. A dot in the folder part never
 * counts, since the folder is cut off first.
 */
#include "platform/SplitPath.h"

SplitPathParts SplitPath(std::string_view path) {
    SplitPathParts parts;
    const auto lastSeparator = path.find_last_of("/\\");
    if (lastSeparator != std::string_view::npos) {
        parts.dir = std::string(path.substr(0, lastSeparator + 1));
        path.remove_prefix(lastSeparator + 1);
    }
    const auto lastDot = path.find_last_of('.');
    if (lastDot != std::string_view::npos) {
        // dir/a.b.txt gives dir "dir/", fname "a.b" and ext ".txt"; a name with no dot has no
        // extension.
        parts.ext = std::string(path.substr(lastDot));
        path = path.substr(0, lastDot);
    }
    parts.fname = std::string(path);
    return parts;
}

std::string_view FileNameOf(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
