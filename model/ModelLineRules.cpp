#include "model/ModelLineRules.h"

#include "platform/NumberText.h"
#include "platform/TextUtil.h"

namespace {

// The first token equals keyword (lowercase) once lowercased.
bool IsKeyword(std::string_view token, std::string_view keyword) {
    if (token.size() != keyword.size()) {
        return false;
    }
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (AsciiLower(token[i]) != keyword[i]) {
            return false;
        }
    }
    return true;
}

// What follows the first token, so that a keyword in any case still has its numbers read.
std::string_view AfterFirstToken(std::string_view text) {
    std::size_t pos = 0;
    NextToken(text, pos);
    return text.substr(pos);
}

} // namespace

EModelLine ClassifyModelLine(std::string_view line, std::size_t& pos) {
    const std::string_view token = NextToken(line, pos);
    if (IsKeyword(token, "verts")) {
        return EModelLine::Verts;
    }
    if (IsKeyword(token, "tverts")) {
        return EModelLine::TVerts;
    }
    if (IsKeyword(token, "bitmap")) {
        return EModelLine::Bitmap;
    }
    if (IsKeyword(token, "position")) {
        return EModelLine::Position;
    }
    if (IsKeyword(token, "filedependancy")) {
        return EModelLine::FileDependancy;
    }
    return EModelLine::Ordinary;
}

int BlockLineCount(std::string_view header) {
    return LeadingInt(AfterFirstToken(TrimLeftBlanks(header)));
}

bool ReadThreeNumbers(std::string_view text, CTransformGroup::Row& p) {
    const char* next = text.data();
    const char* const end = next + text.size();
    for (int i = 0; i < 3; ++i) {
        next = ParseDouble(next, end, p[i]);
        if (next == nullptr) {
            return false;
        }
    }
    p[3] = 1.0;
    return true;
}

std::string_view PositionNumbersText(std::string_view line) {
    return AfterFirstToken(TrimLeftBlanks(line));
}
