// CSvgPath: the "d" text of one SVG path of dots and line segments on a grid of whole units. Each step
// is written absolute or relative, whichever is shorter, and a segment that starts where the last one
// ended continues it, so thousands of marks stay small.
#pragma once

#include <string>
#include <string_view>

class CSvgPath {
public:
    // A dot at (x, y): drawn by a round or square line cap.
    void Dot(int x, int y);
    // A square of side size centred on (x, y), drawn by a butt-capped line as wide as size.
    void Square(int x, int y, int size);
    void Segment(int x0, int y0, int x1, int y1);

    // <path d="..." attributes/>, nothing when the path is empty.
    void WriteTo(std::string& svg, std::string_view attributes) const;

private:
    void MoveTo(int x, int y);
    void Step(char absolute, char relative, int x, int y);

    std::string m_strData;
    int m_nX = 0;
    int m_nY = 0;
    bool m_bHasPoint = false;
};
