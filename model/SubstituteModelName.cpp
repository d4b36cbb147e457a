#include "model/SubstituteModelName.h"

#include "platform/TextUtil.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The occurrences of a lowercase name in a line compared lowercased, left to right. Candidates are found
// by searching for the name's first byte in each case, which is quick for the many lines that hold
// neither; both searches only move forward, so a whole line costs one pass whatever it holds.
class CCaseInsensitiveSearch {
public:
    CCaseInsensitiveSearch(std::string_view line, std::string_view name)
        : m_line(line), m_name(name), m_lower(name[0]),
          m_upper(m_lower >= 'a' && m_lower <= 'z' ? static_cast<char>(m_lower - 'a' + 'A') : m_lower),
          m_nextLower(line.find(m_lower)),
          m_nextUpper(m_upper != m_lower ? line.find(m_upper) : std::string_view::npos) {}

    // The first occurrence starting at or after from, or npos.
    std::size_t Next(std::size_t from) {
        while (from + m_name.size() <= m_line.size()) {
            if (m_nextLower < from) {
                m_nextLower = m_line.find(m_lower, from);
            }
            if (m_nextUpper < from) {
                m_nextUpper = m_line.find(m_upper, from);
            }
            const std::size_t at = std::min(m_nextLower, m_nextUpper);
            if (at == std::string_view::npos || at + m_name.size() > m_line.size()) {
                break;
            }
            std::size_t i = 1;
            while (i < m_name.size() && AsciiLower(m_line[at + i]) == m_name[i]) {
                ++i;
            }
            if (i == m_name.size()) {
                return at;
            }
            from = at + 1;
        }
        return std::string_view::npos;
    }

private:
    std::string_view m_line;
    std::string_view m_name;
    char m_lower;
    char m_upper;
    std::size_t m_nextLower;
    std::size_t m_nextUpper;
};

} // namespace

bool HoldsModelName(std::string_view line, std::string_view modelName) {
    if (modelName.empty() || line.size() < modelName.size()) {
        return false;
    }
    // Candidates are the bytes that equal the name's first one with bit 0x20 set (so both cases of a
    // letter), found eight at a time; each is then compared in full.
    const auto folded = static_cast<unsigned char>(modelName[0] | 0x20);
    const auto isCandidate = [folded](char c) { return static_cast<unsigned char>(c | 0x20) == folded; };
    const auto startsAt = [line, modelName](std::size_t at) {
        for (std::size_t i = 0; i < modelName.size(); ++i) {
            if (AsciiLower(line[at + i]) != modelName[i]) {
                return false;
            }
        }
        return true;
    };
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    const std::uint64_t pattern = kOnes * folded;
    const std::size_t starts = line.size() - modelName.size() + 1;
    std::size_t at = 0;
    for (; at + 8 <= starts; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, line.data() + at, sizeof word);
        const std::uint64_t differs = (word | (kOnes * 0x20)) ^ pattern;
        if (((differs - kOnes) & ~differs & kHighBits) == 0) {
            continue;
        }
        for (std::size_t k = at; k < at + 8; ++k) {
            if (isCandidate(line[k]) && startsAt(k)) {
                return true;
            }
        }
    }
    for (; at < starts; ++at) {
        if (isCandidate(line[at]) && startsAt(at)) {
            return true;
        }
    }
    return false;
}

bool SubstituteModelNameInto(std::string& result, std::string_view line, std::string_view modelName,
                             std::string_view outputName) {
    if (outputName == modelName || modelName.empty()) {
        return false;
    }
    CCaseInsensitiveSearch search(line, modelName);
    std::size_t found = search.Next(0);
    if (found == std::string_view::npos) {
        return false;
    }
    result.clear();
    std::size_t copied = 0;
    while (found != std::string_view::npos) {
        result.append(line.substr(copied, found - copied)).append(outputName);
        copied = found + modelName.size();
        found = search.Next(copied);
    }
    result.append(line.substr(copied));
    return true;
}

std::string SubstituteModelName(std::string_view line, std::string_view modelName,
                                std::string_view outputName) {
    std::string result;
    if (!SubstituteModelNameInto(result, line, modelName, outputName)) {
        return std::string(line);
    }
    return result;
}
