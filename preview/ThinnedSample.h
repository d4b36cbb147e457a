// CThinnedSample: at most a fixed number of the items added, chosen deterministically: every item
// while they fit, then every second, fourth, ... one (item i is kept when i is a multiple of the
// stride), so the same items always give the same sample, spread evenly over all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

template <typename T> class CThinnedSample {
public:
    explicit CThinnedSample(std::size_t limit) : m_nLimit(limit < 2 ? 2 : limit) {}

    void Add(const T& item) {
        if (m_nTotal % m_nStride == 0) {
            m_items.push_back(item);
            if (m_items.size() > m_nLimit) {
                Halve();
            }
        }
        ++m_nTotal;
    }

    std::span<const T> Items() const { return m_items; }
    // Every item added, kept or not.
    std::int64_t Total() const { return m_nTotal; }
    // 1 while nothing was left out; else every Stride-th item is kept.
    std::int64_t Stride() const { return m_nStride; }
    bool IsThinned() const { return m_nStride > 1; }

private:
    void Halve() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_items.size(); i += 2) {
            m_items[kept++] = m_items[i];
        }
        m_items.resize(kept);
        m_nStride *= 2;
    }

    std::size_t m_nLimit;
    std::vector<T> m_items;
    std::int64_t m_nTotal = 0;
    std::int64_t m_nStride = 1;
};
