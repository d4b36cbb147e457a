/*
 * Turns model coordinates into whole grid units of one square panel and writes the panel's SVG:
 * frame, title, caption, axis lines and clipped boxes. The constructor fixes the panel's corner,
 * the model point at its middle and the scale. Open writes the frame and text, then opens a group
 * whose grid maps onto the panel's pixels. Everything drawn with X and Y belongs between Open and
 * Close, because only inside that group do grid units land on the panel.
 */
#include "preview/PreviewPanel.h"

#include "preview/SvgPath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long double kFar = 100000.0L;

// NaN maps to 0. Infinities clamp to plus or minus kFar before rounding to the nearest whole unit.
int Clamped(long double units) {
    if (std::isnan(units)) {
        return 0;
    }
    return static_cast<int>(std::llround(std::clamp(units, -kFar, kFar)));
}

void AppendInt(std::string& svg, const char* name, int value) {
    svg += ' ';
    svg += name;
    svg += "=\"";
    svg += std::to_string(value);
    svg += '"';
}

} // namespace

CPreviewPanel::CPreviewPanel(int left, int top, long double hCentre, long double vCentre, long double scale)
    : m_nLeft(left), m_nTop(top), m_hCentre(hCentre), m_vCentre(vCentre), m_scale(scale) {}

long double CPreviewPanel::Unit(long double value, long double centre) const {
    return (value - centre) * m_scale;
}

// Example: with centre 0 and scale 2, h = 10 gives 360 + 20 = 380, right of the middle.
int CPreviewPanel::X(double h) const {
    return Clamped(kUnits / 2 + Unit(h, m_hCentre));
}

// Subtracts because SVG y grows downward, so a larger v lands higher on the panel.
int CPreviewPanel::Y(double v) const {
    return Clamped(kUnits / 2 - Unit(v, m_vCentre));
}

void CPreviewPanel::Open(std::string& svg, std::string_view title, std::string_view caption) const {
    svg += "<rect";
    AppendInt(svg, "x", m_nLeft);
    AppendInt(svg, "y", m_nTop);
    AppendInt(svg, "width", kPixels);
    AppendInt(svg, "height", kPixels);
    svg += " fill=\"#fff\" stroke=\"#aaa\"/>\n<text";
    AppendInt(svg, "x", m_nLeft + 6);
    AppendInt(svg, "y", m_nTop + 16);
    svg += " font-weight=\"bold\">";
    svg += title;
    svg += "</text>\n<text";
    AppendInt(svg, "x", m_nLeft + 6);
    AppendInt(svg, "y", m_nTop + kPixels - 6);
    svg += " font-size=\"11\" fill=\"#555\">";
    svg += caption;
    // The translate puts grid (0, 0) at the panel's corner, and scale(.5) squeezes the 720 grid
    // units into the 360 pixels.
    svg += "</text>\n<g transform=\"translate(" + std::to_string(m_nLeft) + ' ' + std::to_string(m_nTop) +
           ") scale(.5)\">\n";
}

void CPreviewPanel::Close(std::string& svg) {
    svg += "</g>\n";
}

void CPreviewPanel::OriginLines(std::string& svg) const {
    CSvgPath path;
    const int x = X(0.0);
    const int y = Y(0.0);
    // The line is skipped when the axis falls on the frame's edge or is clamped outside it.
    if (x > 0 && x < kUnits) {
        path.Segment(x, 0, x, kUnits);
    }
    if (y > 0 && y < kUnits) {
        path.Segment(0, y, kUnits, y);
    }
    path.WriteTo(svg, "stroke=\"#ddd\" stroke-width=\"2\" fill=\"none\"");
}

void CPreviewPanel::Box(std::string& svg, double hLow, double hHigh, double vLow, double vHigh,
                        const char* colour, bool dashed) const {
    // A NaN corner fails every test, and a minimum above its maximum holds nothing: no box to draw.
    if (!(hLow <= hHigh) || !(vLow <= vHigh)) {
        return;
    }
    // Kept unclamped as long double so the tests below can tell a side that truly lies inside from
    // one clamped to the edge.
    const long double left = kUnits / 2 + Unit(hLow, m_hCentre);
    const long double right = kUnits / 2 + Unit(hHigh, m_hCentre);
    const long double top = kUnits / 2 - Unit(vHigh, m_vCentre);
    const long double bottom = kUnits / 2 - Unit(vLow, m_vCentre);
    const int x0 = Clamped(std::max(left, 0.0L));
    const int x1 = Clamped(std::min(right, static_cast<long double>(kUnits)));
    const int y0 = Clamped(std::max(top, 0.0L));
    const int y1 = Clamped(std::min(bottom, static_cast<long double>(kUnits)));
    // Rejects boxes lying wholly beyond one side; the clamped corners alone cannot show this,
    // since they are pinned to the edge.
    if (x0 > x1 || y0 > y1 || right < 0 || left > kUnits || bottom < 0 || top > kUnits) {
        return;
    }
    svg += "<rect";
    AppendInt(svg, "x", x0);
    AppendInt(svg, "y", y0);
    AppendInt(svg, "width", x1 - x0);
    AppendInt(svg, "height", y1 - y0);
    svg += " fill=\"";
    svg += colour;
    svg += "\" fill-opacity=\".1\"/>\n";
    CSvgPath sides;
    // A side cut off by the panel is not drawn, so a box reaching past the panel shows open on
    // that side.
    if (left >= 0) {
        sides.Segment(x0, y0, x0, y1);
    }
    if (right <= kUnits) {
        sides.Segment(x1, y0, x1, y1);
    }
    if (top >= 0) {
        sides.Segment(x0, y0, x1, y0);
    }
    if (bottom <= kUnits) {
        sides.Segment(x0, y1, x1, y1);
    }
    const std::string attributes = std::string("stroke=\"") + colour + "\" stroke-width=\"3\" fill=\"none\"" +
                                   (dashed ? " stroke-dasharray=\"12 8\"" : "");
    sides.WriteTo(svg, attributes);
}
