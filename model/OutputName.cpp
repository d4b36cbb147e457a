#include "model/OutputName.h"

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
    if (p < name.size()) {
        name.resize(p);
    }
    return name;
}
