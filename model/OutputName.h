// OutputNameFor: the output's model name, made from the source's model name by a group's substitute
// pattern. The batch run names its outputs with it, and so do the plan made before a parallel run and
// the report of a run, from names alone.
#pragma once

#include "geometry/TransformGroup.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// '*' keeps the rest of the model name, '?' keeps one character, and any other character replaces the
// one at the write position or extends the name; the characters that cannot stand in a file name
// (" / : < > \ |) are dropped. The name is cut after the last position written.
std::string OutputNameFor(std::string_view modelName, std::string_view substitute);

// An output a source is given by one group.
struct CPlannedOutput {
    std::size_t m_nGroup; // the group's place in the table
    std::string m_strPath;
};

// The outputs the run names for sourcePath, from its name alone (no file is opened): one per group of
// groups whose pattern selects its lowercased base name, in table order, as DEST/NAME.EXT. None for a
// path without a base name, which the run fails before any group.
std::vector<CPlannedOutput> PlanOutputsByName(const std::string& sourcePath, const std::string& destDir,
                                              std::span<const CTransformGroup> groups);
