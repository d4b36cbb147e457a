/*
 * Parses JSON by recursive descent. CJsonParser walks a string_view with a single offset, and
 * Value picks the object, array, string, literal or number reader from the first character; each
 * reader advances the offset past what it consumed. Document requires that nothing but whitespace
 * follows the top value. Every error throws with the offset at that moment. The CJsonValue
 * accessors check the kind before returning a member, so reading the wrong kind throws instead of
 * giving a default.
 */
#include "support/JsonValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

class CJsonParser {
public:
    explicit CJsonParser(std::string_view text) : m_text(text) {}

    CJsonValue Document() {
        CJsonValue value = Value();
        SkipWhitespace();
        if (m_pos != m_text.size()) {
            Fail("text after the value");
        }
        return value;
    }

private:
    // The offset is m_pos at the throw, so it points at or just after the offending text.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(m_pos));
    }

    void SkipWhitespace() {
        // Only the four whitespace characters JSON allows; a form feed or vertical tab is left in
        // place and makes the next step fail.
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\n' || m_text[m_pos] == '\r')) {
            ++m_pos;
        }
    }

    // Take skips whitespace before comparing, so it works between tokens. TakeWord does not, so
    // literals, signs and exponents must be contiguous.
    bool Take(char c) {
        SkipWhitespace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    void Expect(char c) {
        if (!Take(c)) {
            Fail(std::string("expected '") + c + "'");
        }
    }

    bool TakeWord(std::string_view word) {
        // substr clamps at the end of the text, so a word that runs past the end simply fails to
        // match instead of throwing.
        if (m_text.substr(m_pos, word.size()) == word) {
            m_pos += word.size();
            return true;
        }
        return false;
    }

    CJsonValue Value() {
        SkipWhitespace();
        if (m_pos == m_text.size()) {
            Fail("no value");
        }
        CJsonValue value;
        const char c = m_text[m_pos];
        if (c == '{') {
            ++m_pos;
            value.m_kind = CJsonValue::EKind::Object;
            // Take('}') handles the empty object. Otherwise every comma must be followed by a
            // member, so a trailing comma makes String fail on the '}'.
            if (!Take('}')) {
                do {
                    SkipWhitespace();
                    std::string key = String();
                    // Each key is checked against the keys already read, with a linear scan.
                    if (value.Has(key)) {
                        Fail("repeated key \"" + key + "\"");
                    }
                    Expect(':');
                    value.m_object.emplace_back(std::move(key), Value());
                } while (Take(','));
                Expect('}');
            }
        } else if (c == '[') {
            ++m_pos;
            value.m_kind = CJsonValue::EKind::Array;
            // A trailing comma in an array leaves ']' where Value expects a value; that falls
            // through to Number and fails as a malformed number.
            if (!Take(']')) {
                do {
                    value.m_array.push_back(Value());
                } while (Take(','));
                Expect(']');
            }
        } else if (c == '"') {
            value.m_kind = CJsonValue::EKind::String;
            value.m_string = String();
        } else if (TakeWord("true") || TakeWord("false")) {
            value.m_kind = CJsonValue::EKind::Bool;
            value.m_bBool = c == 't';
        } else if (TakeWord("null")) {
            value.m_kind = CJsonValue::EKind::Null;
        } else {
            // Anything else is read as a number, so an unknown character shows up as a malformed
            // number.
            value.m_kind = CJsonValue::EKind::Number;
            value.m_number = Number();
        }
        return value;
    }

    double Number() {
        const std::size_t start = m_pos;
        const auto digits = [this] {
            const std::size_t from = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
                ++m_pos;
            }
            return m_pos - from;
        };
        // The grammar is checked by hand before conversion: an optional minus, an integer part
        // with no leading zero, then an optional fraction and an optional exponent that each need
        // a digit. So -5 passes, but 05, +5, .5 and 1. fail.
        TakeWord("-");
        const std::size_t intStart = m_pos;
        const std::size_t intDigits = digits();
        if (intDigits == 0 || (intDigits > 1 && m_text[intStart] == '0')) {
            Fail("a malformed number");
        }
        if (TakeWord(".") && digits() == 0) {
            Fail("a malformed fraction");
        }
        if (TakeWord("e") || TakeWord("E")) {
            if (!TakeWord("+")) {
                TakeWord("-");
            }
            if (digits() == 0) {
                Fail("a malformed exponent");
            }
        }
        double number = 0.0;
        // from_chars parses the checked span including the sign. A value beyond double's range
        // gives result_out_of_range and is rejected instead of becoming infinity.
        const auto [end, error] = std::from_chars(m_text.data() + start, m_text.data() + m_pos, number);
        if (error != std::errc() || end != m_text.data() + m_pos) {
            Fail("a number out of range");
        }
        return number;
    }

    unsigned Hex4() {
        // Four characters must remain; each one is consumed before it is checked.
        if (m_pos + 4 > m_text.size()) {
            Fail("a short \\u escape");
        }
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_pos++];
            // Each digit shifts in four bits, so 00e9 gives 0xE9.
            value <<= 4;
            if (c >= '0' && c <= '9') {
                value |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                value |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                Fail("a malformed \\u escape");
            }
        }
        return value;
    }

    static void AppendUtf8(std::string& out, unsigned code) {
        // Encodes a code point as one to four bytes according to its range. For example, 0xE9 is
        // below 0x800, so it becomes 0xC3 0xA9.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // A UTF-8 character of the text, checked as strictly as the encoding demands.
    void CopyUtf8(std::string& out) {
        // The lead byte fixes the length and the allowed range of the second byte; the later bytes
        // only have to be continuation bytes. Leads C0, C1, F5 and above, and bare continuation
        // bytes are refused. After E0 or F0 a low second byte would be an overlong form, after ED
        // a high one would be a surrogate, and after F4 a high one would go past U+10FFFF.
        const auto lead = static_cast<unsigned char>(m_text[m_pos]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            Fail("a byte that is not UTF-8");
        }
        // The whole character must fit in the text before its bytes are examined.
        if (m_pos + length > m_text.size()) {
            Fail("a cut UTF-8 character");
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(m_text[m_pos + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
                Fail("a byte that is not UTF-8");
            }
        }
        // The validated bytes are copied unchanged, not re-encoded.
        out.append(m_text.substr(m_pos, length));
        m_pos += length;
    }

    std::string String() {
        if (m_pos >= m_text.size() || m_text[m_pos] != '"') {
            Fail("expected a string");
        }
        ++m_pos;
        std::string out;
        for (;;) {
            if (m_pos >= m_text.size()) {
                Fail("an unterminated string");
            }
            // Read as unsigned so that bytes from 0x80 upward compare high instead of negative.
            const auto c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"') {
                ++m_pos;
                return out;
            }
            // JSON requires raw bytes below 0x20, tab and newline included, to be escaped.
            if (c < 0x20) {
                Fail("a control character in a string");
            }
            // CopyUtf8 advances m_pos itself, which is why the loop continues before the increment
            // below.
            if (c >= 0x80) {
                CopyUtf8(out);
                continue;
            }
            ++m_pos;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (m_pos >= m_text.size()) {
                Fail("an unterminated escape");
            }
            const char e = m_text[m_pos++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned code = Hex4();
                // Surrogate escapes must come as a high-low pair, so a low surrogate on its own is
                // refused.
                if (code >= 0xDC00 && code <= 0xDFFF) {
                    Fail("a lone low surrogate");
                }
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (!TakeWord("\\u")) {
                        Fail("a lone high surrogate");
                    }
                    const unsigned low = Hex4();
                    if (low < 0xDC00 || low > 0xDFFF) {
                        Fail("a lone high surrogate");
                    }
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, code);
                break;
            }
            default:
                // Any escape other than the eight JSON defines is refused.
                Fail("an unknown escape");
            }
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

CJsonValue CJsonValue::Parse(std::string_view text) {
    // A new parser is made for each call, so no state carries over from one text to the next.
    return CJsonParser(text).Document();
}

namespace {

// Shared by the accessors; unlike parse errors, its message carries no offset.
[[noreturn]] void WrongKind(const char* wanted) {
    throw std::runtime_error(std::string("JSON: the value is not ") + wanted);
}

} // namespace

bool CJsonValue::Bool() const {
    if (m_kind != EKind::Bool) {
        WrongKind("a boolean");
    }
    return m_bBool;
}

double CJsonValue::Number() const {
    if (m_kind != EKind::Number) {
        WrongKind("a number");
    }
    return m_number;
}

long long CJsonValue::Integer() const {
    const double number = Number();
    // Rejects any fraction: 3.0 gives 3 and 3.5 throws.
    if (std::trunc(number) != number) {
        WrongKind("a whole number");
    }
    return static_cast<long long>(number);
}

const std::string& CJsonValue::String() const {
    if (m_kind != EKind::String) {
        WrongKind("a string");
    }
    return m_string;
}

const std::vector<CJsonValue>& CJsonValue::Array() const {
    if (m_kind != EKind::Array) {
        WrongKind("an array");
    }
    return m_array;
}

const CJsonValue& CJsonValue::operator[](std::size_t index) const {
    // Array() checks the kind first, so a value that is not an array throws before the index is
    // compared.
    if (index >= Array().size()) {
        throw std::runtime_error("JSON: no element " + std::to_string(index));
    }
    return m_array[index];
}

const CJsonValue& CJsonValue::operator[](const std::string& key) const {
    if (m_kind != EKind::Object) {
        WrongKind("an object");
    }
    // A linear search in text order; the parser refuses repeated keys, so at most one entry
    // matches.
    for (const auto& [name, value] : m_object) {
        if (name == key) {
            return value;
        }
    }
    throw std::runtime_error("JSON: no key \"" + key + "\"");
}

bool CJsonValue::Has(const std::string& key) const {
    // Unlike the other accessors, this returns false instead of throwing when the value is not an
    // object.
    return m_kind == EKind::Object && std::any_of(m_object.begin(), m_object.end(),
                                                  [&key](const auto& entry) { return entry.first == key; });
}

std::vector<std::string> CJsonValue::Keys() const {
    if (m_kind != EKind::Object) {
        WrongKind("an object");
    }
    std::vector<std::string> keys;
    for (const auto& entry : m_object) {
        keys.push_back(entry.first);
    }
    return keys;
}
