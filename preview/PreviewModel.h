// CPreviewModel: what the preview learned from one pass of one group over one source: the pass's
// counts, a bounded, evenly thinned sample of what to draw (vertices, wireframe edges, texture vertices
// and node positions, each before and after), the extent of all of it, and the parts left out.
#pragma once

#include "model/RewriteCounts.h"
#include "preview/PreviewBounds.h"
#include "preview/ThinnedSample.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using PreviewPoint3 = std::array<double, 3>;
using PreviewPoint2 = std::array<double, 2>;

// How the group treated a drawn point.
enum class EPreviewMove : std::uint8_t {
    Moved,      // inside the box and moved (texture: also under the group's bitmap)
    OutsideBox, // tested against the box and left where it is
    Untested,   // the group moves none of its kind; no box test
};

struct CPreviewVertex {
    PreviewPoint3 m_before;
    PreviewPoint3 m_after;
    EPreviewMove m_move;
};

struct CPreviewEdge {
    PreviewPoint3 m_from;
    PreviewPoint3 m_to;
    PreviewPoint3 m_fromAfter;
    PreviewPoint3 m_toAfter;
    bool m_bMoved; // either end moved
};

struct CPreviewTextureVertex {
    PreviewPoint2 m_before;
    PreviewPoint2 m_after;
    EPreviewMove m_move;
};

// Model parts the pictures leave out, counted.
struct CPreviewLeftOut {
    std::int64_t m_nAnimationLines = 0;     // newanim ... doneanim, both included
    std::int64_t m_nWeightRows = 0;         // rows of weights blocks
    std::int64_t m_nShortFaceRows = 0;      // faces rows without 8 whole numbers
    std::int64_t m_nFacesWithoutVertex = 0; // faces naming a vertex the node has not (or cannot draw)
    std::int64_t m_nNotFinite = 0;          // points whose numbers or results are no finite numbers
};

// The most vertices, edges, texture vertices and positions drawn. With every mark at most 10 (a dot) or
// 16 (a segment) bytes, a picture stays below 2,000,000 bytes whatever the model.
inline constexpr std::size_t kPreviewVertexLimit = 18000;
inline constexpr std::size_t kPreviewEdgeLimit = 5000;
inline constexpr std::size_t kPreviewTextureVertexLimit = 6000;
inline constexpr std::size_t kPreviewPositionLimit = 800;

struct CPreviewModel {
    CRewriteCounts m_counts;
    CPreviewLeftOut m_leftOut;

    CThinnedSample<CPreviewVertex> m_vertices{kPreviewVertexLimit};
    CThinnedSample<CPreviewEdge> m_edges{kPreviewEdgeLimit};
    CThinnedSample<CPreviewTextureVertex> m_textureVertices{kPreviewTextureVertexLimit};
    CThinnedSample<CPreviewVertex> m_positions{kPreviewPositionLimit};
    // Every finite point drawn or thinned out: vertices and positions before and after; texture vertices
    // under the group's bitmap before and after.
    CPreviewBounds<3> m_bounds;
    CPreviewBounds<2> m_textureBounds;

    std::int64_t m_nNodes = 0;
    std::int64_t m_nMeshNodes = 0; // nodes with at least one verts block
    // The bitmap names of the source in the order first met (lowercased), the first few only.
    std::vector<std::string> m_arrBitmaps;
    std::int64_t m_nMoreBitmaps = 0;
    // The group names a bitmap and some bitmap line of the source names it.
    bool m_bTBitmapFound = false;
    // The pass fails here (the source ends inside a block): what the run says about it.
    std::string m_strFailure;
};
