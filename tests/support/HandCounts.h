// The rows of a golden case's counts.txt (what each group does to each source, counted by hand) and
// the same row made from counts, so that the run's counts and the preview's are compared with them.
#pragma once

#include "model/RewriteCounts.h"

#include <filesystem>
#include <string>
#include <vector>

// counts.txt without its comments, each line's fields joined by single spaces.
std::vector<std::string> HandCountedRows(const std::filesystem::path& file);

// The twelve counts in counts.txt's order, each after a space.
std::string CountsFields(const CRewriteCounts& counts);

// "NAME sG" and the twelve counts in counts.txt's order: vertex, texture-vertex and position lines by
// outcome, then the lines with the name replaced.
std::string CountsRow(const std::string& sourceName, int group, const CRewriteCounts& counts);
