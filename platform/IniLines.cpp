/*
 * Splits INI text into lines and sorts each one as a section header, a key line or another line.
 * Each line goes to the callback as offsets and views into the caller's text, with no copy made,
 * so the views stay valid only as long as that text does.
 */
#include "platform/IniLines.h"

#include "platform/TextUtil.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
    text = TrimLeftBlanks(text);
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        // Only a matching pair is stripped: "a' stays as it is, and so does a lone quote, because
        // the size must be at least 2.
        return value.substr(1, value.size() - 2);
    }
    return value;
}

} // namespace

void ForEachIniLine(std::string_view text, const std::function<void(const IniLine&)>& visit) {
    std::size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        const std::size_t newline = text.find('\n', pos);
        const bool hasEnd = newline != std::string_view::npos;
        std::size_t end = hasEnd ? newline : text.size();
        const std::size_t next = hasEnd ? newline + 1 : text.size();
        // A CR is dropped only when an LF follows it. A final line with no LF keeps a trailing CR
        // in its text.
        if (hasEnd && end > pos && text[end - 1] == '\r') {
            --end;
        }
        IniLine line{IniLine::Kind::Other, ++number, pos, end, next, hasEnd, {}, {}};
        const std::string_view lineText = text.substr(pos, end - pos);
        const std::string_view trimmed = TrimLeftBlanks(lineText);
        if (!trimmed.empty() && trimmed.front() == '[') {
            line.kind = IniLine::Kind::Section;
            // When there is no ']', npos - 1 is still longer than any line, so the name runs to
            // the end of the line. For example, "[ Main ] x" gives "Main".
            line.name = TrimBlanks(trimmed.substr(1, trimmed.find(']', 1) - 1));
        } else if (const std::size_t equals = lineText.find('='); equals != std::string_view::npos) {
            line.kind = IniLine::Kind::Key;
            line.name = TrimBlanks(lineText.substr(0, equals));
            line.value = Unquote(TrimBlanks(lineText.substr(equals + 1)));
        }
        visit(line);
        pos = next;
    }
}
