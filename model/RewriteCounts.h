// CRewriteCounts: what one group's pass does to the lines of one source, line by line. Every vertex,
// texture-vertex and position line of the source falls into exactly one of its three or four kinds.
#pragma once

#include <cstdint>

struct CRewriteCounts {
    // Vertex lines: recomputed; parsed but outside the box; copied without being read as a vertex (the
    // group moves no vertex, or the line holds no three numbers).
    std::int64_t m_nVerticesMoved = 0;
    std::int64_t m_nVerticesOutsideBox = 0;
    std::int64_t m_nVerticesUnparsed = 0;
    // Texture-vertex lines: recomputed; copied because the current bitmap is not the group's; outside the
    // texture box; copied unread (no texture transform in force, or no three numbers).
    std::int64_t m_nTextureVerticesMoved = 0;
    std::int64_t m_nTextureVerticesOtherBitmap = 0;
    std::int64_t m_nTextureVerticesOutsideBox = 0;
    std::int64_t m_nTextureVerticesUnparsed = 0;
    // Position lines: moved by scale, rotation or translation; set to the group's position; rewritten in
    // place because the group moves nothing; copied because they hold no three numbers.
    std::int64_t m_nPositionsMoved = 0;
    std::int64_t m_nPositionsPlaced = 0;
    std::int64_t m_nPositionsKept = 0;
    std::int64_t m_nPositionsUnparsed = 0;
    // Ordinary and bitmap lines in which the model's name was replaced by the output's.
    std::int64_t m_nNamesReplaced = 0;

    // Nothing moved, placed or renamed: the output holds the source's lines (positions rewritten in the
    // fixed form as the only change).
    bool ChangesNothing() const {
        return m_nVerticesMoved == 0 && m_nTextureVerticesMoved == 0 && m_nPositionsMoved == 0 &&
               m_nPositionsPlaced == 0 && m_nNamesReplaced == 0;
    }

    bool operator==(const CRewriteCounts&) const = default;
};
