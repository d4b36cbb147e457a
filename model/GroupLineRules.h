// CGroupLineRules: what one transform group does to each vertex, texture-vertex and position line, with
// the group's products prepared once for the many lines of a pass (CTransformChain, the same bits as the
// group's own products). The rewriter's pass writes by these outcomes and the preview draws by them.
#pragma once

#include "geometry/TransformChain.h"
#include "geometry/TransformGroup.h"
#include "model/LineNumbers.h"
#include "model/ModelLineRules.h"

#include <string_view>

class CGroupLineRules {
public:
    using Row = CTransformGroup::Row;

    // The group must outlive the rules.
    explicit CGroupLineRules(const CTransformGroup& group);

    const CTransformGroup& Group() const { return *m_pGroup; }
    bool MovesVertices() const { return m_bMovesVertices; }
    bool MovesTextureVertices() const { return m_bMovesTextureVertices; }

    // p: the point written when Moved, the point read when OutsideBox.
    EVertexLine Vertex(CLineNumbers& numbers, Row& p) const {
        if (!m_bMovesVertices || !numbers.Get(p)) {
            return EVertexLine::Unparsed;
        }
        return m_vertex.ApplyInBox(p) ? EVertexLine::Moved : EVertexLine::OutsideBox;
    }

    // currentBitmap: the last bitmap line's lowercased name. t: the values written when Moved, the
    // values read when OutsideBox.
    ETextureVertexLine TextureVertex(CLineNumbers& numbers, std::string_view currentBitmap, Row& t) const {
        if (!m_bMovesTextureVertices) {
            return ETextureVertexLine::Unparsed;
        }
        if (m_pGroup->m_bHasTBitmap && m_pGroup->m_strTBitmap != currentBitmap) {
            return ETextureVertexLine::OtherBitmap;
        }
        if (!numbers.Get(t)) {
            return ETextureVertexLine::Unparsed;
        }
        return m_texture.ApplyInBox(t) ? ETextureVertexLine::Moved : ETextureVertexLine::OutsideBox;
    }

    // numbers: of the line's PositionNumbersText. p: the position written.
    EPositionLine Position(CLineNumbers& numbers, Row& p) const {
        if (!numbers.Get(p)) {
            return EPositionLine::Unparsed;
        }
        m_position.Apply(p);
        return m_positionOutcome;
    }

private:
    const CTransformGroup* m_pGroup;
    CTransformChain m_vertex;
    CTransformChain m_texture;
    CTransformChain m_position;
    bool m_bMovesVertices;
    bool m_bMovesTextureVertices;
    EPositionLine m_positionOutcome;
};
