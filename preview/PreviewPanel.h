// CPreviewPanel: one orthographic view of the preview picture: a square of 360 pixels drawn on a grid of
// 720 units, a model range mapped onto it at a given scale (right and up grow), and boxes clipped to it.
#pragma once

#include <string>
#include <string_view>

class CPreviewPanel {
public:
    static constexpr int kPixels = 360;
    static constexpr int kUnits = 720;

    // The panel's top-left corner in pixels; the model point (hCentre, vCentre) lands in its middle, and
    // one model unit spans scale grid units.
    CPreviewPanel(int left, int top, long double hCentre, long double vCentre, long double scale);

    // Grid units of a model coordinate (clamped far outside the panel for values beyond it).
    int X(double h) const;
    int Y(double v) const;

    // The frame, the title and the caption, then a group on the grid; Close ends the group.
    void Open(std::string& svg, std::string_view title, std::string_view caption) const;
    static void Close(std::string& svg);

    // Thin lines where the axes through 0 cross the panel.
    void OriginLines(std::string& svg) const;
    // The box from (hLow, vLow) to (hHigh, vHigh) clipped to the panel: a tint where it reaches, and its
    // sides only where they fall inside. Nothing when it holds nothing here or misses the panel.
    void Box(std::string& svg, double hLow, double hHigh, double vLow, double vHigh, const char* colour,
             bool dashed) const;

private:
    long double Unit(long double value, long double centre) const;

    int m_nLeft;
    int m_nTop;
    long double m_hCentre;
    long double m_vCentre;
    long double m_scale;
};
