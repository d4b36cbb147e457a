/*
 * Builds one SVG picture for a pass. It holds a title, three views of the vertices that share one
 * scale (x–y, x–z and y–z), a u–v texture view, and a right-hand column with the legend, counts
 * and notes. CPictureWriter appends the body to m_svg in the fixed order set by Render. The column
 * methods advance m_nColumnY as they write. The header is built last because the picture's height
 * depends on where the column ends. Points draws vertices and texture vertices alike, and
 * FitExtent with TakeNearSides chooses each view's centre and scale.
 */
#include "preview/PreviewPicture.h"

#include "preview/GroupDescription.h"
#include "preview/PreviewPanel.h"
#include "preview/PreviewText.h"
#include "preview/SvgPath.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

constexpr int kWidth = 1120;
constexpr int kMinHeight = 824;
constexpr int kMargin = 16;
constexpr int kGap = 24;
constexpr int kPanelsTop = 64;
// The column starts right of two panels and two gaps: 16 + 720 + 48 = 784 pixels.
constexpr int kColumnLeft = kMargin + 2 * CPreviewPanel::kPixels + 2 * kGap;
constexpr int kColumnRight = kWidth - kMargin;
constexpr int kLineHeight = 16;
constexpr std::size_t kColumnChars = 50;
// The data fill this share of a panel's width or height, whichever is tighter.
constexpr long double kFill = 0.86L;

constexpr const char* kGrey = "#8c8c8c";
constexpr const char* kInside = "#6a51a3";
constexpr const char* kAfter = "#e6550d";
constexpr const char* kBox = "#6a51a3";
constexpr const char* kEdgeBefore = "#cccccc";
constexpr const char* kEdgeAfter = "#fdae6b";
constexpr const char* kPosition = "#252525";
constexpr const char* kLine = "stroke-width=\"2\" fill=\"none\"";
constexpr const char* kSmallDot = "stroke-width=\"6\" stroke-linecap=\"round\"";
constexpr const char* kDot = "stroke-width=\"7\" stroke-linecap=\"round\"";
constexpr const char* kSquare = "stroke-width=\"10\"";
constexpr int kSquareUnits = 10;
constexpr const char* kMoveLine = "stroke-width=\"1\" fill=\"none\"";
// Up to this many moved points drawn, a thin line joins each one's before and after.
constexpr std::size_t kMoveLinesUpTo = 2000;

// One scale serves every axis, so distances keep their proportions across the three spatial views.
struct Extent {
    std::array<long double, 3> m_centre{};
    long double m_scale = 1;
};

// Centres and one scale for axes low..high, with the data filling kFill of the panel.
template <std::size_t N>
Extent FitExtent(const std::array<long double, N>& low, const std::array<long double, N>& high) {
    // Example: low (0, 0, 0) and high (10, 4, 2) give largest 10, scale 0.86 × 720 / 10 = 61.92
    // and centre (5, 2, 1).
    long double largest = 0;
    for (std::size_t i = 0; i < N; ++i) {
        largest = std::max(largest, high[i] - low[i]);
    }
    // The negated test also catches NaN. If every point sits at (5, 5, 5), largest is 0 and
    // magnitude 5, so largest becomes 1. All zeros give 1 as well.
    if (!(largest > 0) || !std::isfinite(largest)) {
        long double magnitude = 0;
        for (std::size_t i = 0; i < N; ++i) {
            magnitude = std::max({magnitude, std::fabs(low[i]), std::fabs(high[i])});
        }
        largest = magnitude > 0 && std::isfinite(magnitude) ? magnitude / 5 : 1;
    }
    Extent extent;
    for (std::size_t i = 0; i < N; ++i) {
        // Halves are added instead of halving the sum, so two huge bounds cannot overflow.
        extent.m_centre[i] = low[i] / 2 + high[i] / 2;
    }
    extent.m_scale = kFill * CPreviewPanel::kUnits / largest;
    return extent;
}

// Widens low..high to the box's sides that lie no farther from the data than the data's largest extent,
// so a box near the data shows whole while one reaching far beyond it (the default +-999) is clipped.
template <std::size_t N>
void TakeNearSides(std::array<long double, N>& low, std::array<long double, N>& high,
                   const std::array<double, N>& boxLow, const std::array<double, N>& boxHigh) {
    // Largest is the data's widest span over all axes. Example: data x 0..10 gives largest 10; a
    // box side at 12 widens high to 12, and one at −999 is ignored.
    long double largest = 0;
    for (std::size_t i = 0; i < N; ++i) {
        largest = std::max(largest, high[i] - low[i]);
    }
    // The copies keep the reach measured from the data alone, so a side already taken cannot let a
    // farther one qualify.
    const std::array<long double, N> dataLow = low;
    const std::array<long double, N> dataHigh = high;
    for (std::size_t i = 0; i < N; ++i) {
        for (const double side : {boxLow[i], boxHigh[i]}) {
            if (std::isfinite(side) && side >= dataLow[i] - largest && side <= dataHigh[i] + largest) {
                low[i] = std::min(low[i], static_cast<long double>(side));
                high[i] = std::max(high[i], static_cast<long double>(side));
            }
        }
    }
}

// 11, 12 and 13 (and 111, 112 and so on) take "th" before the last-digit rules apply; 21 gives
// "21st" and 102 gives "102nd".
std::string Ordinal(std::int64_t n) {
    const std::int64_t tens = n % 100;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : n % 10 == 1            ? "st"
                         : n % 10 == 2            ? "nd"
                         : n % 10 == 3            ? "rd"
                                                  : "th";
    return CountText(n) + suffix;
}

std::string Attributes(const char* stroke, const char* rest) {
    return std::string("stroke=\"") + stroke + "\" " + rest;
}

std::string Caption(const Extent& extent, const char* hName, std::size_t h, const char* vName,
                    std::size_t v) {
    // Half the panel's width in model units. Example: scale 61.92 gives 360 / 61.92 ≈ 5.814, so
    // centre 5 reads about −0.814 to 10.814.
    const long double half = CPreviewPanel::kUnits / 2 / extent.m_scale;
    auto range = [&](std::size_t axis) {
        return RoundedNumber(static_cast<double>(extent.m_centre[axis] - half), 3) + " to " +
               RoundedNumber(static_cast<double>(extent.m_centre[axis] + half), 3);
    };
    return XmlText(std::string(hName) + " " + range(h) + " \xE2\x86\x92   " + vName + " " + range(v) +
                   " \xE2\x86\x91");
}

class CPictureWriter {
public:
    CPictureWriter(const CPreviewModel& model, const CTransformGroup& group, const CPreviewCaption& caption)
        : m_model(model), m_group(group), m_caption(caption) {}

    std::string Render();

private:
    std::string Header() const;
    std::string TitleText() const;
    void Title();
    void SpatialViews();
    void SpatialView(int left, int top, const char* title, std::size_t h, std::size_t v,
                     const Extent& extent);
    void TextureView(int left, int top);
    // Vertices or texture vertices on axes h and v: those left where they are in grey, the moved ones
    // in the box's colour before and in colour after, joined by a line while there are few of them.
    template <typename Point>
    void Points(const CPreviewPanel& panel, std::span<const Point> points, std::size_t h, std::size_t v);
    void Legend();
    void Counts();
    void Notes();

    void Text(int x, int y, std::string_view escaped, const char* attributes = nullptr);
    // Wrapped lines of plain text in the right-hand column; a leading "  " indents.
    void ColumnText(std::string_view plain, const char* attributes = nullptr);
    void ColumnHeading(const char* text);
    void CountRow(const char* label, std::int64_t count);
    enum class ESwatch { Dot, Line, Box, Square };
    void Swatch(ESwatch kind, const char* colour, const char* label);

    // References only: the writer lives just within RenderPreviewPicture, while the caller's
    // objects exist.
    const CPreviewModel& m_model;
    const CTransformGroup& m_group;
    const CPreviewCaption& m_caption;
    std::string m_svg;
    // Baseline of the next column line. The column methods raise it, and Header reads its final
    // value.
    int m_nColumnY = kPanelsTop + 12;
};

std::string CPictureWriter::Render() {
    m_svg.reserve(64 * 1024);
    Title();
    SpatialViews();
    TextureView(kMargin + CPreviewPanel::kPixels + kGap, kPanelsTop);
    Legend();
    Counts();
    Notes();
    // Header comes last because the picture's height depends on m_nColumnY after every column
    // line. Legend, Counts and Notes stack in the order called.
    return Header() + m_svg + "</svg>\n";
}

std::string CPictureWriter::Header() const {
    // At least kMinHeight, taller when the notes run below it.
    const int height = std::max(kMinHeight, m_nColumnY + kMargin);
    const std::string width = std::to_string(kWidth);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" +
           std::to_string(height) + "\" viewBox=\"0 0 " + width + ' ' + std::to_string(height) +
           "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"12\">\n<title>" + TitleText() +
           "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#f7f7f7\"/>\n";
}

std::string CPictureWriter::TitleText() const {
    return XmlText(m_caption.m_strSource, 60) + " \xE2\x86\x92 " + XmlText(m_caption.m_strOutput, 60) +
           " (s" + std::to_string(m_caption.m_nGroup) + ')';
}

void CPictureWriter::Title() {
    Text(kMargin, 28, TitleText(), "font-size=\"16\" font-weight=\"bold\"");
    // A failure replaces the explanatory subtitle with a red warning.
    if (!m_model.m_strFailure.empty()) {
        Text(kMargin, 50,
             "The run fails this file here, and this output is not written: " +
                 XmlText(m_model.m_strFailure, 90),
             "fill=\"#b30000\" font-weight=\"bold\"");
    } else {
        Text(kMargin, 50,
             "Each node's vertices in its own coordinates, as the box tests them; node positions as squares.",
             "fill=\"#555\"");
    }
}

void CPictureWriter::SpatialViews() {
    // With no bounds these stay zero, so FitExtent centres on 0 with largest 1.
    std::array<long double, 3> low{};
    std::array<long double, 3> high{};
    if (!m_model.m_bounds.IsEmpty()) {
        for (std::size_t i = 0; i < 3; ++i) {
            low[i] = m_model.m_bounds.Low(i);
            high[i] = m_model.m_bounds.High(i);
        }
        // The box widens the range only when the group moves vertices, matching SpatialView, which
        // draws the box only then.
        if (!m_group.AreVertexTransformsIdentity()) {
            TakeNearSides<3>(low, high,
                             {m_group.m_mMinimum.GetAt(0, 0), m_group.m_mMinimum.GetAt(1, 0),
                              m_group.m_mMinimum.GetAt(2, 0)},
                             {m_group.m_mMaximum.GetAt(0, 0), m_group.m_mMaximum.GetAt(1, 0),
                              m_group.m_mMaximum.GetAt(2, 0)});
        }
    }
    // One extent shared by the three views, so a model distance spans the same grid units in each.
    const Extent extent = FitExtent<3>(low, high);
    const int left = kMargin;
    // x–y goes top left, x–z bottom left and y–z bottom right. The texture view takes the top
    // right (see Render).
    const int right = kMargin + CPreviewPanel::kPixels + kGap;
    const int bottom = kPanelsTop + CPreviewPanel::kPixels + kGap;
    SpatialView(left, kPanelsTop, "x\xE2\x80\x93y, from above", 0, 1, extent);
    SpatialView(left, bottom, "x\xE2\x80\x93z, from the front", 0, 2, extent);
    SpatialView(right, bottom, "y\xE2\x80\x93z, from the side", 1, 2, extent);
}

void CPictureWriter::SpatialView(int left, int top, const char* title, std::size_t h, std::size_t v,
                                 const Extent& extent) {
    static constexpr const char* kAxisNames[] = {"x", "y", "z"};
    const CPreviewPanel panel(left, top, extent.m_centre[h], extent.m_centre[v], extent.m_scale);
    panel.Open(m_svg, title, Caption(extent, kAxisNames[h], h, kAxisNames[v], v));
    panel.OriginLines(m_svg);
    // The group is closed before the message, so the message uses pixel offsets from the panel's
    // corner, not grid units.
    if (m_model.m_bounds.IsEmpty()) {
        CPreviewPanel::Close(m_svg);
        Text(left + 100, top + 184, "No vertex or position to draw", "fill=\"#555\"");
        return;
    }
    if (!m_group.AreVertexTransformsIdentity()) {
        panel.Box(m_svg, m_group.m_mMinimum.GetAt(h, 0), m_group.m_mMaximum.GetAt(h, 0),
                  m_group.m_mMinimum.GetAt(v, 0), m_group.m_mMaximum.GetAt(v, 0), kBox, false);
    }
    // Every sampled edge is drawn before, but only moved ones after. Later SVG paints over
    // earlier, so after-edges lie on top.
    CSvgPath edgesBefore;
    CSvgPath edgesAfter;
    for (const CPreviewEdge& edge : m_model.m_edges.Items()) {
        edgesBefore.Segment(panel.X(edge.m_from[h]), panel.Y(edge.m_from[v]), panel.X(edge.m_to[h]),
                            panel.Y(edge.m_to[v]));
        if (edge.m_bMoved) {
            edgesAfter.Segment(panel.X(edge.m_fromAfter[h]), panel.Y(edge.m_fromAfter[v]),
                               panel.X(edge.m_toAfter[h]), panel.Y(edge.m_toAfter[v]));
        }
    }
    edgesBefore.WriteTo(m_svg, Attributes(kEdgeBefore, kLine));
    edgesAfter.WriteTo(m_svg, Attributes(kEdgeAfter, kLine));

    // Vertices come after the edges and before the positions, so dots sit over lines and squares
    // over dots.
    Points(panel, m_model.m_vertices.Items(), h, v);

    CSvgPath moves;
    CSvgPath before;
    CSvgPath moved;
    for (const CPreviewVertex& position : m_model.m_positions.Items()) {
        const int x0 = panel.X(position.m_before[h]);
        const int y0 = panel.Y(position.m_before[v]);
        const int x1 = panel.X(position.m_after[h]);
        const int y1 = panel.Y(position.m_after[v]);
        before.Square(x0, y0, kSquareUnits);
        // Compared in grid units, so a position that moves less than half a unit shows no move
        // line or after-square.
        if (x0 != x1 || y0 != y1) {
            moves.Segment(x0, y0, x1, y1);
            moved.Square(x1, y1, kSquareUnits);
        }
    }
    // Dashed move lines go beneath the squares, and after-squares go over before-squares.
    moves.WriteTo(m_svg, Attributes(kAfter, "stroke-width=\"2\" fill=\"none\" stroke-dasharray=\"6 4\""));
    before.WriteTo(m_svg, Attributes(kPosition, kSquare));
    moved.WriteTo(m_svg, Attributes(kAfter, kSquare));
    CPreviewPanel::Close(m_svg);
}

template <typename Point>
void CPictureWriter::Points(const CPreviewPanel& panel, std::span<const Point> points, std::size_t h,
                            std::size_t v) {
    CSvgPath still;
    CSvgPath inside;
    CSvgPath after;
    CSvgPath lines;
    // Point needs m_before, m_after and an m_move; both CPreviewVertex and CPreviewTextureVertex
    // qualify.
    const auto moved = [](const Point& point) { return point.m_move == EPreviewMove::Moved; };
    // Counts only the drawn sample: 2000 moved points keep the joining lines, while 2001 drop them
    // all.
    const bool moveLines =
        static_cast<std::size_t>(std::count_if(points.begin(), points.end(), moved)) <= kMoveLinesUpTo;
    for (const Point& point : points) {
        const int x = panel.X(point.m_before[h]);
        const int y = panel.Y(point.m_before[v]);
        if (moved(point)) {
            const int x1 = panel.X(point.m_after[h]);
            const int y1 = panel.Y(point.m_after[v]);
            inside.Dot(x, y);
            after.Dot(x1, y1);
            if (moveLines) {
                lines.Segment(x, y, x1, y1);
            }
        } else {
            still.Dot(x, y);
        }
    }
    // Lines at the bottom, then grey still dots, then inside dots, then after dots on top.
    lines.WriteTo(m_svg, Attributes(kAfter, kMoveLine));
    still.WriteTo(m_svg, Attributes(kGrey, kSmallDot));
    inside.WriteTo(m_svg, Attributes(kInside, kDot));
    after.WriteTo(m_svg, Attributes(kAfter, kDot));
}

void CPictureWriter::TextureView(int left, int top) {
    // Written by hand with no CPreviewPanel, so there is no caption or scaled group to close.
    if (m_group.AreTextureTransformsIdentity()) {
        m_svg += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
                 std::to_string(CPreviewPanel::kPixels) + "\" height=\"" +
                 std::to_string(CPreviewPanel::kPixels) + "\" fill=\"#fff\" stroke=\"#aaa\"/>\n";
        Text(left + 6, top + 16, "u\xE2\x80\x93v, texture", "font-weight=\"bold\"");
        Text(left + 60, top + 184, "The group moves no texture vertex.", "fill=\"#555\"");
        return;
    }
    // The range always covers the unit square. Example: texture bounds 0.2..0.6 still give 0..1.
    std::array<long double, 2> low{0, 0};
    std::array<long double, 2> high{1, 1};
    if (!m_model.m_textureBounds.IsEmpty()) {
        for (std::size_t i = 0; i < 2; ++i) {
            low[i] = std::min<long double>(low[i], m_model.m_textureBounds.Low(i));
            high[i] = std::max<long double>(high[i], m_model.m_textureBounds.High(i));
        }
    }
    const std::array<double, 2> boxLow{m_group.m_mTMinimum.GetAt(0, 0), m_group.m_mTMinimum.GetAt(1, 0)};
    const std::array<double, 2> boxHigh{m_group.m_mTMaximum.GetAt(0, 0), m_group.m_mTMaximum.GetAt(1, 0)};
    // Always applied here, since only groups that move texture vertices reach this point.
    TakeNearSides<2>(low, high, boxLow, boxHigh);
    const Extent extent = FitExtent<2>(low, high);
    const CPreviewPanel panel(left, top, extent.m_centre[0], extent.m_centre[1], extent.m_scale);
    panel.Open(m_svg, "u\xE2\x80\x93v, texture", Caption(extent, "u", 0, "v", 1));
    panel.OriginLines(m_svg);
    // A dashed grey unit square for reference, drawn beneath the group's texture box.
    panel.Box(m_svg, 0, 1, 0, 1, "#bbbbbb", true);
    panel.Box(m_svg, boxLow[0], boxHigh[0], boxLow[1], boxHigh[1], kBox, false);
    Points(panel, m_model.m_textureVertices.Items(), 0, 1);
    CPreviewPanel::Close(m_svg);
    // Uses Total rather than the drawn items, matching the thinning notes' "drawn of total".
    if (m_model.m_textureVertices.Total() == 0) {
        const std::string text = m_group.m_bHasTBitmap
                                     ? "No texture vertex under bitmap " + XmlText(m_group.m_strTBitmap, 30)
                                     : std::string("No texture vertex to draw");
        Text(left + 40, top + 40, text, "fill=\"#b30000\"");
    }
}

void CPictureWriter::Legend() {
    ColumnHeading("Legend");
    Swatch(ESwatch::Dot, kGrey, "vertex, before (left where it is)");
    Swatch(ESwatch::Dot, kInside, "vertex inside the box, before");
    Swatch(ESwatch::Dot, kAfter, "vertex after the group");
    Swatch(ESwatch::Line, kEdgeBefore, "faces before");
    Swatch(ESwatch::Line, kEdgeAfter, "faces after");
    Swatch(ESwatch::Box, kBox, "the box, clipped to the view");
    Swatch(ESwatch::Square, kPosition, "node position before");
    Swatch(ESwatch::Square, kAfter, "node position after, dashed: its move");
}

void CPictureWriter::Counts() {
    const CRewriteCounts& c = m_model.m_counts;
    ColumnHeading("Vertex lines");
    CountRow("moved", c.m_nVerticesMoved);
    CountRow("outside the box", c.m_nVerticesOutsideBox);
    CountRow("copied unparsed", c.m_nVerticesUnparsed);
    ColumnHeading("Texture-vertex lines");
    CountRow("moved", c.m_nTextureVerticesMoved);
    CountRow("skipped under another bitmap", c.m_nTextureVerticesOtherBitmap);
    CountRow("outside the texture box", c.m_nTextureVerticesOutsideBox);
    CountRow("copied unparsed", c.m_nTextureVerticesUnparsed);
    ColumnHeading("Position lines");
    CountRow("moved", c.m_nPositionsMoved);
    CountRow("placed", c.m_nPositionsPlaced);
    CountRow("rewritten, not moved", c.m_nPositionsKept);
    CountRow("copied unparsed", c.m_nPositionsUnparsed);
    ColumnHeading("Other lines");
    CountRow("model name replaced", c.m_nNamesReplaced);
}

void CPictureWriter::Notes() {
    ColumnHeading(("Group s" + std::to_string(m_caption.m_nGroup)).c_str());
    for (const std::string& line : DescribeGroup(m_group)) {
        ColumnText(line);
    }
    std::vector<std::string> notes;
    const CRewriteCounts& c = m_model.m_counts;
    // Only when the group moves vertices, none moved and some were tested and stayed.
    if (!m_group.AreVertexTransformsIdentity() && c.m_nVerticesMoved == 0 && c.m_nVerticesOutsideBox > 0) {
        notes.push_back("No vertex lies inside the box.");
    }
    if (m_group.m_bHasTBitmap && !m_group.AreTextureTransformsIdentity() && !m_model.m_bTBitmapFound) {
        notes.push_back("No bitmap line of this file names " + m_group.m_strTBitmap + ".");
    }
    // A stride above 1 means thinning. Example: stride 3 yields the note "every 3rd vertex drawn"
    // with drawn and total counts.
    auto thinned = [&notes](const char* what, std::int64_t stride, std::int64_t drawn, std::int64_t total) {
        if (stride > 1) {
            notes.push_back("Thinned out: every " + Ordinal(stride) + ' ' + what + " drawn (" +
                            CountText(drawn) + " of " + CountText(total) + ").");
        }
    };
    thinned("vertex", m_model.m_vertices.Stride(),
            static_cast<std::int64_t>(m_model.m_vertices.Items().size()), m_model.m_vertices.Total());
    thinned("face edge", m_model.m_edges.Stride(), static_cast<std::int64_t>(m_model.m_edges.Items().size()),
            m_model.m_edges.Total());
    thinned("texture vertex", m_model.m_textureVertices.Stride(),
            static_cast<std::int64_t>(m_model.m_textureVertices.Items().size()),
            m_model.m_textureVertices.Total());
    thinned("position", m_model.m_positions.Stride(),
            static_cast<std::int64_t>(m_model.m_positions.Items().size()), m_model.m_positions.Total());
    const CPreviewLeftOut& out = m_model.m_leftOut;
    auto leftOut = [&notes](std::int64_t count, const char* what) {
        if (count > 0) {
            notes.push_back("Left out: " + CountText(count) + ' ' + what + '.');
        }
    };
    leftOut(out.m_nAnimationLines, "animation lines");
    leftOut(out.m_nWeightRows, "skin weight rows");
    leftOut(out.m_nShortFaceRows, "faces rows without 8 whole numbers");
    leftOut(out.m_nFacesWithoutVertex, "faces naming a vertex that is not drawn");
    leftOut(out.m_nNotFinite, "points beyond the range of numbers");
    std::string bitmaps;
    for (const std::string& name : m_model.m_arrBitmaps) {
        // Names are joined with ", ", and those beyond the list are summed as "and N more".
        bitmaps += (bitmaps.empty() ? "" : ", ") + name;
    }
    if (m_model.m_nMoreBitmaps > 0) {
        bitmaps += " and " + CountText(m_model.m_nMoreBitmaps) + " more";
    }
    // Always added, so the Notes section never stands empty.
    notes.push_back("Nodes: " + CountText(m_model.m_nNodes) + ", " + CountText(m_model.m_nMeshNodes) +
                    " with vertices. Bitmaps: " + (bitmaps.empty() ? std::string("none") : bitmaps) + '.');
    ColumnHeading("Notes");
    for (const std::string& note : notes) {
        ColumnText(note);
    }
}

void CPictureWriter::Text(int x, int y, std::string_view escaped, const char* attributes) {
    m_svg += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + '"';
    if (attributes != nullptr) {
        m_svg += ' ';
        m_svg += attributes;
    }
    m_svg += '>';
    m_svg += escaped;
    m_svg += "</text>\n";
}

void CPictureWriter::ColumnText(std::string_view plain, const char* attributes) {
    // Two leading spaces indent by 12 pixels and cost 12 / 6 = 2 characters, so wrapping uses 48.
    int indent = 0;
    if (plain.starts_with("  ")) {
        indent = 12;
        plain.remove_prefix(2);
    }
    for (const std::string& line : WrapText(plain, kColumnChars - static_cast<std::size_t>(indent / 6))) {
        Text(kColumnLeft + indent, m_nColumnY, XmlText(line, kColumnChars), attributes);
        m_nColumnY += kLineHeight;
    }
}

void CPictureWriter::ColumnHeading(const char* text) {
    // Six pixels of extra space above each heading.
    m_nColumnY += 6;
    ColumnText(text, "font-weight=\"bold\"");
}

void CPictureWriter::CountRow(const char* label, std::int64_t count) {
    // The label goes in unescaped; every label passed here is a constant with no XML special
    // characters.
    Text(kColumnLeft + 12, m_nColumnY, label);
    // Anchored at its end, so counts line up on the column's right edge.
    Text(kColumnRight, m_nColumnY, CountText(count), "text-anchor=\"end\"");
    m_nColumnY += kLineHeight;
}

void CPictureWriter::Swatch(ESwatch kind, const char* colour, const char* label) {
    const int x = kColumnLeft + 8;
    // Four pixels above the baseline, so the swatch sits level with its label's text at
    // kColumnLeft + 24.
    const int y = m_nColumnY - 4;
    // Starts with a closing quote, so each case below leaves its last attribute's quote open for
    // this string to close.
    const std::string stroke = std::string("\" stroke=\"") + colour + '"';
    switch (kind) {
    case ESwatch::Dot:
        // A zero-length path with round caps shows as a dot.
        m_svg += "<path d=\"M" + std::to_string(x) + ' ' + std::to_string(y) + "h0" + stroke +
                 " stroke-width=\"4\" stroke-linecap=\"round\"/>\n";
        break;
    case ESwatch::Line:
        m_svg += "<path d=\"M" + std::to_string(x - 7) + ' ' + std::to_string(y) + "h14" + stroke +
                 " stroke-width=\"1.5\"/>\n";
        break;
    case ESwatch::Box:
        m_svg += "<rect x=\"" + std::to_string(x - 7) + "\" y=\"" + std::to_string(y - 5) +
                 "\" width=\"14\" height=\"10\" fill=\"" + colour + "\" fill-opacity=\".1" + stroke +
                 " stroke-width=\"1.5\"/>\n";
        break;
    case ESwatch::Square:
        m_svg += "<path d=\"M" + std::to_string(x - 3) + ' ' + std::to_string(y) + "h6" + stroke +
                 " stroke-width=\"6\"/>\n";
        break;
    }
    Text(kColumnLeft + 24, m_nColumnY, label);
    m_nColumnY += kLineHeight;
}

} // namespace

// A fresh writer for each call, so m_svg and m_nColumnY start anew with every picture.
std::string RenderPreviewPicture(const CPreviewModel& model, const CTransformGroup& group,
                                 const CPreviewCaption& caption) {
    return CPictureWriter(model, group, caption).Render();
}
