// OutputNameFor: the output's model name, made from the source's model name by a group's substitute
// pattern. The batch run names its outputs with it, and so does the plan made before a parallel run.
#pragma once

#include <string>
#include <string_view>

// '*' keeps the rest of the model name, '?' keeps one character, and any other character replaces the
// one at the write position or extends the name; the characters that cannot stand in a file name
// (" / : < > \ |) are dropped. The name is cut after the last position written.
std::string OutputNameFor(std::string_view modelName, std::string_view substitute);
