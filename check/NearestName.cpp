/*
 * Finds the known name a mistyped one most likely stands for, by an edit distance that counts
 * insertions, deletions, replacements and a swap of two neighbouring characters as one edit each.
 * Case is ignored on both sides, the nearest candidate within a third of its own length wins, and
 * the candidate is returned as written in known.
 */
#include "check/NearestName.h"

#include "platform/TextUtil.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Insertions, deletions, replacements and swaps of neighbours (optimal string alignment).
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // d is an (a+1) by (b+1) table kept flat; at(i, j) is the distance between the first i
    // characters of a and the first j of b, so row 0 and column 0 count edits to or from the empty
    // string.
    const std::size_t width = b.size() + 1;
    std::vector<std::size_t> d((a.size() + 1) * width);
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * width + j]; };
    for (std::size_t i = 0; i <= a.size(); ++i) {
        at(i, 0) = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        at(0, j) = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            // A swapped pair costs one edit from two cells back: "ab" against "ba" gives min(2,
            // at(0, 0) + 1) = 1 instead of 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
            }
        }
    }
    return at(a.size(), b.size());
}

} // namespace

std::optional<std::string_view> NearestName(std::string_view name, std::span<const std::string_view> known) {
    // Only name is lowered here; each candidate is lowered for the distance alone, so the returned
    // view keeps the spelling given in known.
    const std::string lowered = ToLower(name);
    std::optional<std::string_view> best;
    std::size_t bestDistance = 0;
    for (const std::string_view candidate : known) {
        // A third of the candidate's length, at least 1: a 7-letter name allows 2 edits, a
        // 2-letter one allows 1.
        const std::size_t limit = std::max<std::size_t>(1, candidate.size() / 3);
        // At least as many edits as the lengths differ: no need to count them.
        if (lowered.size() > candidate.size() + limit || candidate.size() > lowered.size() + limit) {
            continue;
        }
        const std::size_t distance = EditDistance(lowered, ToLower(candidate));
        if (distance > limit) {
            continue;
        }
        // A strictly smaller distance is needed to replace best, so among equally near candidates
        // the first in known wins.
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}
