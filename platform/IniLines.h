// The lines of an INI file as the profile-string calls split them, one at a time with their numbers,
// for CIniText and for tools that need to say where a section or a key stands in the file.
//
// A line ends at LF, a CR right before it dropped. A line whose first non-blank character is '[' is a
// section header named by the text up to the next ']' (or the rest of the line), blanks trimmed; it
// wins over any '=' in it. Any other line with '=' is a key line: key before the first '=', value
// after it, blanks (space, TAB) trimmed from both; a value of two or more characters that starts and
// ends with the same quote (" or ') loses that pair. Everything else is another line.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

struct IniLine {
    enum class Kind { Section, Key, Other };

    Kind kind;
    // Counted from 1.
    int number;
    // The line's text without its line end: [begin, end); the next line starts at next.
    std::size_t begin;
    std::size_t end;
    std::size_t next;
    bool hasLineEnd;
    // The section's name or the key; empty for another line.
    std::string_view name;
    // The key's value, trimmed and unquoted; a view into the text, as every view here is.
    std::string_view value;
};

void ForEachIniLine(std::string_view text, const std::function<void(const IniLine&)>& visit);
