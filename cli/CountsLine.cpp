/*
 * Builds the -v counts line from a CRewriteCounts. It has three sections joined by "; ", each led
 * by its main count, with the other counts added only when they are not 0, and a names-replaced
 * section only when some line had its name replaced.
 */
#include "cli/CountsLine.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

namespace {

using Part = std::pair<std::int64_t, const char*>;

// ", 40 outside the box" for each part that is not 0.
void AppendParts(std::string& line, std::span<const Part> parts) {
    for (const auto& [count, words] : parts) {
        if (count != 0) {
            line += ", " + std::to_string(count) + " " + words;
        }
    }
}

// "M of T NOUN moved" and the other parts, or "0 NOUN" when there are none.
void AppendBoxed(std::string& line, const char* noun, std::int64_t moved, std::span<const Part> others) {
    // The total is the moved count plus every other part: 120 moved and 40 outside the box give
    // "120 of 160 vertices moved, 40 outside the box".
    std::int64_t total = moved;
    for (const auto& part : others) {
        total += part.first;
    }
    // The bare "0 vertices" appears only when every part is 0; 0 moved with 5 outside the box
    // still gives "0 of 5 vertices moved, 5 outside the box".
    if (total == 0) {
        line += std::string("0 ") + noun;
        return;
    }
    line += std::to_string(moved) + " of " + std::to_string(total) + " " + noun + " moved";
    AppendParts(line, others);
}

} // namespace

std::string CountsLine(const CRewriteCounts& c) {
    std::string line;
    const Part vertices[] = {{c.m_nVerticesOutsideBox, "outside the box"},
                             {c.m_nVerticesUnparsed, "copied unparsed"}};
    AppendBoxed(line, "vertices", c.m_nVerticesMoved, vertices);
    line += "; ";
    const Part textureVertices[] = {{c.m_nTextureVerticesOtherBitmap, "skipped under another bitmap"},
                                    {c.m_nTextureVerticesOutsideBox, "outside the texture box"},
                                    {c.m_nTextureVerticesUnparsed, "copied unparsed"}};
    AppendBoxed(line, "texture vertices", c.m_nTextureVerticesMoved, textureVertices);
    line += "; ";
    // A group moves, places or keeps every position it reads; the first part that is not 0 names them.
    const Part positions[] = {{c.m_nPositionsMoved, "moved"},
                              {c.m_nPositionsPlaced, "placed"},
                              {c.m_nPositionsKept, "not moved"},
                              {c.m_nPositionsUnparsed, "copied unparsed"}};
    // Positions have no total. The first count that is not 0 leads and only the later parts follow
    // it: 0 moved, 4 placed and 2 not moved give "4 positions placed, 2 not moved".
    const Part* first = std::find_if(std::begin(positions), std::end(positions),
                                     [](const Part& part) { return part.first != 0; });
    if (first == std::end(positions)) {
        line += "0 positions";
    } else {
        line += std::to_string(first->first) + " positions " + first->second;
        AppendParts(line, std::span(first + 1, std::end(positions)));
    }
    if (c.m_nNamesReplaced != 0) {
        line += "; model name replaced in " + std::to_string(c.m_nNamesReplaced) + " lines";
    }
    return line;
}
