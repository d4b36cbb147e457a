/*
 * Compares, bit for bit, the CTransformChain versions of the vertex, texture vertex and position
 * transforms with the CTransformGroup methods they must match, over 20000 random groups and rows.
 * Values are mostly uniform in [-500, 500], and one in four comes from a set of special values
 * that includes zeros of both signs, a subnormal, huge numbers, infinities and a NaN. The vertex
 * and texture vertex calls must also agree on the result of the box test.
 */
#include "geometry/TransformChain.h"

#include "support/FreshRunLog.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using Row = CTransformGroup::Row;

// Leaving out the zero terms must give the bits of every term taken, also for rows that hold a zero of
// either sign, a subnormal, a value whose products overflow, an infinity or a NaN, and for matrices
// whose elements are such values themselves (a scale of 1e300, a position of -0); the box test must
// take the same rows.
TEST(TransformChain, GivesTheBitsOfTheGroupsProducts) {
    const CFreshRunLog freshLog;
    // A fixed seed draws the same cases on every run, so a failure can be repeated from its case
    // number.
    std::mt19937_64 random(11);
    const double specials[] = {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               5e-324,
                               1e300,
                               -1e300,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    // One draw in four picks a special value; the rest are uniform in [-500, 500].
    const auto any = [&]() {
        if (random() % 4 == 0) {
            return specials[random() % std::size(specials)];
        }
        return std::uniform_real_distribution<double>(-500, 500)(random);
    };
    // Compares bit patterns, so 0 and -0 differ and a NaN matches a NaN with the same bits, which
    // == would not give.
    const auto sameBits = [](const Row& a, const Row& b) {
        for (int c = 0; c < 4; ++c) {
            if (std::bit_cast<std::uint64_t>(a[c]) != std::bit_cast<std::uint64_t>(b[c])) {
                return false;
            }
        }
        return true;
    };
    for (int i = 0; i < 20000; ++i) {
        CTransformGroup group;
        if (random() % 3 != 0) {
            group.SetScale(any(), any(), any());
        }
        if (random() % 3 != 0) {
            group.SetRotate(any(), random() % 2 == 0 ? 0.0 : any(), any());
        }
        if (random() % 3 != 0) {
            group.SetTranslate(any(), any(), any());
        }
        if (random() % 3 != 0) {
            group.SetTScale(any(), any());
            // Only the third texture rotation angle is set.
            group.SetTRotate(0, 0, any());
            group.SetTTranslate(any(), any());
        }
        if (random() % 3 == 0) {
            group.SetPosition(any(), any(), any());
        }
        if (random() % 2 == 0) {
            group.SetMinimum(any(), any(), any());
            group.SetMaximum(any(), any(), any());
            group.SetTMinimum(any(), any());
            group.SetTMaximum(any(), any());
        }
        // The fourth component is 1 except in about one case in eight.
        const Row row = {any(), any(), any(), random() % 8 == 0 ? any() : 1.0};
        Row expected;
        Row actual;
        // Both rows start from the same input before each check, since the transforms change the
        // rows in place.
        std::copy(row, row + 4, expected);
        std::copy(row, row + 4, actual);
        ASSERT_EQ(group.TransformVertex(expected), CTransformChain::Vertex(group).ApplyInBox(actual));
        ASSERT_TRUE(sameBits(expected, actual)) << "vertex, case " << i;
        std::copy(row, row + 4, expected);
        std::copy(row, row + 4, actual);
        ASSERT_EQ(group.TransformTextureVertex(expected),
                  CTransformChain::TextureVertex(group).ApplyInBox(actual));
        ASSERT_TRUE(sameBits(expected, actual)) << "texture vertex, case " << i;
        std::copy(row, row + 4, expected);
        std::copy(row, row + 4, actual);
        group.TransformPosition(expected);
        CTransformChain::Position(group).Apply(actual);
        ASSERT_TRUE(sameBits(expected, actual)) << "position, case " << i;
    }
}

} // namespace
