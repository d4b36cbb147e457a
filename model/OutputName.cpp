/*
 * Derives output names from a model name. OutputNameFor edits the name by a substitute pattern,
 * and PlanOutputsByName applies it for every group whose pattern matches, without opening any
 * file.
 */
#include "model/OutputName.h"

#include "platform/SplitPath.h"
#include "platform/TextUtil.h"
#include "transformfile/WildcardMatch.h"

namespace {

bool IsIgnoredInFileName(char ch) {
    return std::string_view("\"/:<>\\|").find(ch) != std::string_view::npos;
}

} // namespace

std::string OutputNameFor(std::string_view modelName, std::string_view substitute) {
    std::string name(modelName);
    std::size_t p = 0;
    for (const char ch : substitute) {
        if (IsIgnoredInFileName(ch)) {
            continue;
        }
        if (ch == '*') {
            p = name.size();
        } else if (ch == '?') {
            ++p;
        } else {
            if (p < name.size()) {
                name[p] = ch;
            } else {
                name += ch;
            }
            ++p;
        }
    }
    // After '?' or '*', p can pass the end, so the name is only cut, never padded.
    if (p < name.size()) {
        name.resize(p);
    }
    return name;
}

std::vector<CPlannedOutput> PlanOutputsByName(const std::string& sourcePath, const std::string& destDir,
                                              std::span<const CTransformGroup> groups) {
    std::vector<CPlannedOutput> outputs;
    const SplitPathParts parts = SplitPath(sourcePath);
    const std::string modelName = ToLower(parts.fname);
    if (modelName.empty()) {
        return outputs;
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (WildcardMatch(groups[g].m_strMatch, modelName)) {
            outputs.push_back(
                {g, destDir + "/" + OutputNameFor(modelName, groups[g].m_strSubstitute) + parts.ext});
        }
    }
    return outputs;
}
