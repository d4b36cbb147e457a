#include "model/ModelLineRules.h"

#include "platform/NumberText.h"
#include "platform/TextUtil.h"

namespace {

using Row = CTransformGroup::Row;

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

bool ReadThreeNumbers(std::string_view text, Row& p) {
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

bool ReadPositionNumbers(std::string_view line, Row& p) {
    return ReadThreeNumbers(AfterFirstToken(TrimLeftBlanks(line)), p);
}

EVertexLine RewriteVertexLine(std::string_view line, const CTransformGroup& group, Row& p) {
    if (group.AreVertexTransformsIdentity() || !ReadThreeNumbers(line, p)) {
        return EVertexLine::Unparsed;
    }
    return group.TransformVertex(p) ? EVertexLine::Moved : EVertexLine::OutsideBox;
}

ETextureVertexLine RewriteTextureVertexLine(std::string_view line, const CTransformGroup& group,
                                            std::string_view currentBitmap, Row& t) {
    if (group.AreTextureTransformsIdentity()) {
        return ETextureVertexLine::Unparsed;
    }
    if (group.m_bHasTBitmap && group.m_strTBitmap != currentBitmap) {
        return ETextureVertexLine::OtherBitmap;
    }
    if (!ReadThreeNumbers(line, t)) {
        return ETextureVertexLine::Unparsed;
    }
    return group.TransformTextureVertex(t) ? ETextureVertexLine::Moved : ETextureVertexLine::OutsideBox;
}

EPositionLine RewritePositionLine(std::string_view line, const CTransformGroup& group, Row& p) {
    if (!ReadPositionNumbers(line, p)) {
        return EPositionLine::Unparsed;
    }
    group.TransformPosition(p);
    if (!group.m_bPositionUnset) {
        return EPositionLine::Placed;
    }
    return group.AreVertexTransformsIdentity() ? EPositionLine::Kept : EPositionLine::Moved;
}

void Tally(CRewriteCounts& counts, EVertexLine outcome) {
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

void Tally(CRewriteCounts& counts, ETextureVertexLine outcome) {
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

void Tally(CRewriteCounts& counts, EPositionLine outcome) {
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
