// Text for the preview's SVG and HTML: names from model files made safe to show (valid UTF-8, escaped),
// and numbers and counts written the same way whatever the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// bytes as one line of XML character data or attribute text: & < > " ' escaped; bytes that are no
// UTF-8 and control characters (NUL to US, DEL: also TAB, CR and LF) become U+FFFD. At most maxChars
// characters are shown; a longer text ends in an ellipsis (U+2026).
void AppendXmlText(std::string& out, std::string_view bytes, std::size_t maxChars = std::string_view::npos);
std::string XmlText(std::string_view bytes, std::size_t maxChars = std::string_view::npos);

// The shortest text that reads back as value ("1.25", "999", "1e-05"); "inf", "-inf", "nan" otherwise.
std::string ShortNumber(double value);

// value with at most significant digits, shortest form ("0.198", "-999", "1.23e+04").
std::string RoundedNumber(double value, int significant);

// A count with a comma between groups of three digits: "1,234,567".
std::string CountText(std::int64_t count);

// text broken at spaces into lines of at most width bytes where it can be (a longer word stays whole).
std::vector<std::string> WrapText(std::string_view text, std::size_t width);
