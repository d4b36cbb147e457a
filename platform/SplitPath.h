// _splitpath: a path as directory, base name and extension.
// Both '/' and '\' separate folders; the directory runs up to and including the last separator,
// the extension starts at the last '.' of what remains. Linux paths have no drive part.
#pragma once

#include <string>
#include <string_view>

struct SplitPathParts {
    std::string dir;
    std::string fname;
    std::string ext;
};

SplitPathParts SplitPath(std::string_view path);

// The part of path after its last '/' (all of it when there is none): a file's name without its folder.
std::string_view FileNameOf(std::string_view path);

// The folder that holds path, as the file system reads it: the part before its last '/', "/" for a file
// in the root folder, "." for a bare name.
std::string FolderOf(const std::string& path);
