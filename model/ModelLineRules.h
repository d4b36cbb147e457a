// How the line pass reads a model line: the kind the first token gives a line, a block header's count,
// the numbers of vertex and position lines, and the outcomes a group can give each vertex,
// texture-vertex and position line (CGroupLineRules decides them). The rewriter's pass and the preview
// read lines only through these, so that they decide alike.
#pragma once

#include "geometry/TransformGroup.h"
#include "model/RewriteCounts.h"
#include "platform/NumberText.h"
#include "platform/TextUtil.h"

#include <cstddef>
#include <string_view>

enum class EModelLine { Verts, TVerts, Bitmap, Position, FileDependancy, Ordinary };

// The first token equals keyword (lowercase) once lowercased.
inline bool IsModelKeyword(std::string_view token, std::string_view keyword) {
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

// The kind of line by its first token (blanks are space and TAB), lowercased and compared whole; pos
// moves past that token, so a bitmap line's name is the next token from there. Inline, as this and
// ReadThreeNumbers run for every line of a pass.
inline EModelLine ClassifyModelLine(std::string_view line, std::size_t& pos) {
    const std::string_view token = NextToken(line, pos);
    if (IsModelKeyword(token, "verts")) {
        return EModelLine::Verts;
    }
    if (IsModelKeyword(token, "tverts")) {
        return EModelLine::TVerts;
    }
    if (IsModelKeyword(token, "bitmap")) {
        return EModelLine::Bitmap;
    }
    if (IsModelKeyword(token, "position")) {
        return EModelLine::Position;
    }
    if (IsModelKeyword(token, "filedependancy")) {
        return EModelLine::FileDependancy;
    }
    return EModelLine::Ordinary;
}

// The N of a "verts N" or "tverts N" header, read after its first word in any case: 0 when no digits
// follow, clamped to the 32-bit range. The block takes exactly this many following lines when N > 0.
int BlockLineCount(std::string_view header);

// Three numbers as " %lf %lf %lf" reads them into p = [x y z 1]; false when the text holds fewer.
inline bool ReadThreeNumbers(std::string_view text, CTransformGroup::Row& p) {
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
// The text of a position line after its keyword, where its three numbers are read.
std::string_view PositionNumbersText(std::string_view line);

// A vertex line: Unparsed when the group moves no vertex or the line holds no three numbers, else
// inside the box (Moved) or not.
enum class EVertexLine { Moved, OutsideBox, Unparsed };
// A texture-vertex line: Unparsed when no texture transform is in force or the line holds no three
// numbers, OtherBitmap when the group names another bitmap than the current one, else inside the
// texture box (Moved) or not.
enum class ETextureVertexLine { Moved, OtherBitmap, OutsideBox, Unparsed };
// A position line (always rewritten unless Unparsed): Placed at the group's position, Moved by scale,
// rotation or translation, Kept when the group changes nothing.
enum class EPositionLine { Moved, Placed, Kept, Unparsed };

inline void Tally(CRewriteCounts& counts, EVertexLine outcome) {
    switch (outcome) {
    case EVertexLine::Moved:
        ++counts.m_nVerticesMoved;
        break;
    case EVertexLine::OutsideBox:
        ++counts.m_nVerticesOutsideBox;
        break;
    case EVertexLine::Unparsed:
        ++counts.m_nVerticesUnparsed;
        break;
    }
}

inline void Tally(CRewriteCounts& counts, ETextureVertexLine outcome) {
    switch (outcome) {
    case ETextureVertexLine::Moved:
        ++counts.m_nTextureVerticesMoved;
        break;
    case ETextureVertexLine::OtherBitmap:
        ++counts.m_nTextureVerticesOtherBitmap;
        break;
    case ETextureVertexLine::OutsideBox:
        ++counts.m_nTextureVerticesOutsideBox;
        break;
    case ETextureVertexLine::Unparsed:
        ++counts.m_nTextureVerticesUnparsed;
        break;
    }
}

inline void Tally(CRewriteCounts& counts, EPositionLine outcome) {
    switch (outcome) {
    case EPositionLine::Moved:
        ++counts.m_nPositionsMoved;
        break;
    case EPositionLine::Placed:
        ++counts.m_nPositionsPlaced;
        break;
    case EPositionLine::Kept:
        ++counts.m_nPositionsKept;
        break;
    case EPositionLine::Unparsed:
        ++counts.m_nPositionsUnparsed;
        break;
    }
}
