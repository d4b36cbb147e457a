#include "model/ModelLineRules.h"

namespace {

// What follows the first token, so that a keyword in any case still has its numbers read.
std::string_view AfterFirstToken(std::string_view text) {
    std::size_t pos = 0;
    NextToken(text, pos);
    return text.substr(pos);
}

} // namespace

int BlockLineCount(std::string_view header) {
    return LeadingInt(AfterFirstToken(TrimLeftBlanks(header)));
}

std::string_view PositionNumbersText(std::string_view line) {
    return AfterFirstToken(TrimLeftBlanks(line));
}
