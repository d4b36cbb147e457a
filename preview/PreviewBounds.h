// CPreviewBounds: the smallest box around the finite points given, per axis (two or three axes).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

template <std::size_t N> class CPreviewBounds {
public:
    // False, with nothing taken, when a coordinate is not finite.
    bool Add(const std::array<double, N>& point) {
        for (const double value : point) {
            if (!std::isfinite(value)) {
                return false;
            }
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (m_bEmpty || point[i] < m_low[i]) {
                m_low[i] = point[i];
            }
            if (m_bEmpty || point[i] > m_high[i]) {
                m_high[i] = point[i];
            }
        }
        m_bEmpty = false;
        return true;
    }

    bool IsEmpty() const { return m_bEmpty; }
    double Low(std::size_t axis) const { return m_low[axis]; }
    double High(std::size_t axis) const { return m_high[axis]; }

private:
    bool m_bEmpty = true;
    std::array<double, N> m_low{};
    std::array<double, N> m_high{};
};
