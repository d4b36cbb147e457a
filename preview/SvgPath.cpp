/*
 * CSvgPath builds the d attribute of a path from integer drawing steps. It keeps the current point
 * so each step can be written in absolute or relative form, whichever is shorter. Segment leaves
 * out the move when a segment starts where the last one ended, so chained segments form one
 * polyline.
 */
#include "preview/SvgPath.h"

namespace {

void AppendPair(std::string& out, char command, int x, int y) {
    out += command;
    out += std::to_string(x);
    // A minus sign already separates the numbers, so none is needed: "M10-5" but "M10 5".
    if (y >= 0) {
        out += ' ';
    }
    out += std::to_string(y);
}

} // namespace

void CSvgPath::Dot(int x, int y) {
    MoveTo(x, y);
    // A zero-length horizontal step, which leaves the current point where it is.
    m_strData += "h0";
}

void CSvgPath::Square(int x, int y, int size) {
    // A horizontal line of length size centred on x: with x=10 and size 4 it runs from 8 to 12,
    // and the current point ends at 12.
    MoveTo(x - size / 2, y);
    m_strData += 'h' + std::to_string(size);
    m_nX += size;
}

void CSvgPath::Segment(int x0, int y0, int x1, int y1) {
    if (!m_bHasPoint || x0 != m_nX || y0 != m_nY) {
        MoveTo(x0, y0);
    }
    Step('L', 'l', x1, y1);
}

void CSvgPath::MoveTo(int x, int y) {
    Step('M', 'm', x, y);
}

void CSvgPath::Step(char absolute, char relative, int x, int y) {
    std::string absoluteText;
    AppendPair(absoluteText, absolute, x, y);
    if (m_bHasPoint) {
        std::string relativeText;
        AppendPair(relativeText, relative, x - m_nX, y - m_nY);
        // From (100,100) to (102,99), "l2-1" is shorter than "L102 99"; on a tie the absolute form
        // is kept.
        if (relativeText.size() < absoluteText.size()) {
            absoluteText = std::move(relativeText);
        }
    }
    m_strData += absoluteText;
    m_nX = x;
    m_nY = y;
    m_bHasPoint = true;
}

void CSvgPath::WriteTo(std::string& svg, std::string_view attributes) const {
    // An empty path writes no element at all.
    if (m_strData.empty()) {
        return;
    }
    svg += "<path d=\"";
    svg += m_strData;
    svg += "\" ";
    svg += attributes;
    svg += "/>\n";
}
