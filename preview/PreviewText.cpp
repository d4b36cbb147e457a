/*
 * Formats text for the preview. AppendXmlText walks the bytes, and ValidSequence decides at each
 * position whether a valid, printable UTF-8 character starts there; other bytes become a
 * replacement character. Numbers are written with std::to_chars, which does not depend on the
 * locale.
 */
#include "preview/PreviewText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The UTF-8 encoding of U+FFFD.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at the start of text that a one-line label can hold, or 0.
std::size_t ValidSequence(std::string_view text) {
    // The caller only passes non-empty text.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    // 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms; leads above
    // 0xF4 would go past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // A three- or four-byte form of a code point that a shorter form can hold is rejected.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF) {
        return 0;
    }
    return length;
}

} // namespace

void AppendXmlText(std::string& out, std::string_view bytes, std::size_t maxChars) {
    std::size_t shown = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        // The ellipsis is added only when bytes remain after maxChars characters: with maxChars 3,
        // "abc" stays whole and "abcd" becomes "abc…".
        if (shown == maxChars) {
            out += "\xE2\x80\xA6";
            return;
        }
        ++shown;
        const std::size_t length = ValidSequence(bytes.substr(i));
        // An invalid byte is replaced on its own and counts as one character, so a broken
        // three-byte sequence can become up to three replacements.
        if (length == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        // Only single-byte characters are escaped; a multi-byte sequence is copied unchanged.
        switch (bytes[i]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out.append(bytes.substr(i, length));
        }
        i += length;
    }
}

std::string XmlText(std::string_view bytes, std::size_t maxChars) {
    std::string out;
    AppendXmlText(out, bytes, maxChars);
    return out;
}

std::string ShortNumber(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    char buffer[32];
    // Gives the shortest form that reads back to the same double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string RoundedNumber(double value, int significant) {
    if (!std::isfinite(value)) {
        return ShortNumber(value);
    }
    char buffer[64];
    // General format with at most significant digits, switching to exponent form when that is
    // shorter.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significant);
    return std::string(buffer, result.ptr);
}

std::string CountText(std::int64_t count) {
    const std::string digits = std::to_string(count < 0 ? -count : count);
    std::string text = count < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 1234567 (7 digits), commas go before indexes 1 and 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

// For "aa bb cc" with width 5, "bb" still fits (2+1+2), "cc" does not, so the result is "aa bb"
// and "cc". Empty text gives one empty line.
std::vector<std::string> WrapText(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t space = std::min(text.find(' ', pos), text.size());
        const std::string_view word = text.substr(pos, space - pos);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) {
            line += ' ';
        }
        line += word;
        pos = space + 1;
    }
    if (!line.empty() || lines.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}
