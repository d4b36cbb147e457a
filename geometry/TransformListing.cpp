/*
 * Builds the transform listing's text lines. FormatTransformLines turns one group into
 * tab-separated calls: the a-line always, and the b-line and c-line only when their flags allow.
 * Each line starts with the group number right-aligned in four characters, followed by a letter.
 * FormatTransformListing gathers every group's lines and sorts them as plain strings.
 */
#include "geometry/TransformListing.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cstdio>

namespace {

// "%4d" then the letter.
std::string Prefix(int n, char letter) {
    char buffer[16];
    // The width of four makes byte order match numeric order up to 9999: group 7 gives "   7a",
    // which sorts before "  12a" because a space comes before any digit.
    std::snprintf(buffer, sizeof buffer, "%4d%c", n, letter);
    return buffer;
}

// "name(v0, v1, ...)" with each value as "%.{precision}f".
std::string Call(const char* name, std::initializer_list<double> values, int precision) {
    std::string text = name;
    text += '(';
    bool first = true;
    for (double value : values) {
        if (!first) {
            text += ", ";
        }
        first = false;
        AppendFixed(text, value, precision);
    }
    text += ')';
    return text;
}

} // namespace

std::vector<std::string> FormatTransformLines(int n, const CTransformGroup& g) {
    std::vector<std::string> lines;
    // Rotation is printed with no decimals (precision 0), while scale and translation keep four.
    lines.push_back(Prefix(n, 'a') + ' ' + g.m_strMatch + '\t' + g.m_strSubstitute + '\t' +
                    Call("scale", {g.GetScale(0), g.GetScale(1), g.GetScale(2)}, 4) + '\t' +
                    Call("rotate", {g.GetRotate(0), g.GetRotate(1), g.GetRotate(2)}, 0) + '\t' +
                    Call("translate", {g.GetTranslate(0), g.GetTranslate(1), g.GetTranslate(2)}, 4));
    // Any one texture part that is not identity brings the b-line, and it shows only the x and y
    // of tscale and ttranslate and the z rotation.
    if (!g.m_bTScaleIdentity || !g.m_bTRotateIdentity || !g.m_bTTranslateIdentity) {
        lines.push_back(Prefix(n, 'b') + '\t' + g.m_strTBitmap + '\t' +
                        Call("tscale", {g.GetTScale(0), g.GetTScale(1)}, 4) + '\t' +
                        "trotate(z=" + FormatFixedString(g.GetTRotate(2), 0) + ")\t" +
                        Call("ttranslate", {g.GetTTranslate(0), g.GetTTranslate(1)}, 4));
    }
    if (!g.m_bPositionUnset) {
        lines.push_back(Prefix(n, 'c') + "\t\t" +
                        Call("position", {g.GetPosition(0), g.GetPosition(1), g.GetPosition(2)}, 4));
    }
    return lines;
}

std::vector<std::string> FormatTransformListing(std::span<const CTransformGroup> table) {
    std::vector<std::string> lines;
    for (std::size_t n = 0; n < table.size(); ++n) {
        // A group's lines differ only in their final letter, so after sorting they stay in a, b, c
        // order and come before the next group's: "   3a" < "   3b" < "   3c" < "   4a".
        for (auto& line : FormatTransformLines(static_cast<int>(n), table[n])) {
            lines.push_back(std::move(line));
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}
