/*
 * Unit tests that pin down what CTransformGroup visibly does: which way its rotations turn and in
 * what order, how tight its identity flags are, the position marker, inclusive range boxes,
 * lower-cased names, what Reset keeps, exact agreement of TransformVertex with a CMatrix chain,
 * and logging of a set matrix. Each test builds a fresh group, calls its setters and then reads
 * public fields such as m_mRotate and the m_b...Identity flags directly. Points are homogeneous
 * rows multiplied by MultiplyRow, so a translation sits in the matrix's last row, as the logged
 * matrix at the end shows.
 */
#include "geometry/TransformGroup.h"

#include "support/FreshRunLog.h"
#include "support/RunLog.h"
#include "support/TestFiles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

using Row = CTransformGroup::Row;

// Angles in degrees about x, y and z, a homogeneous input row, and the row the rotation matrix
// must turn it into.
struct RotationCase {
    double ax, ay, az;
    Row in;
    Row expected;
};

TEST(TransformGroup, RotationsTurnAsDescribed) {
    // The signs are fixed here: 90 about z takes (1, 0, 0) to (0, 1, 0), 90 about x takes (0, 1,
    // 0) to (0, 0, -1), and 90 about y takes (1, 0, 0) to (0, 0, 1).
    const RotationCase cases[] = {
        {0, 0, 90, {1, 0, 0, 1}, {0, 1, 0, 1}},
        {90, 0, 0, {0, 1, 0, 1}, {0, 0, -1, 1}},
        {0, 90, 0, {1, 0, 0, 1}, {0, 0, 1, 1}},
        // The x turn comes first: (0, 1, 0) -> (0, 0, -1) -> (1, 0, 0).
        {90, 90, 0, {0, 1, 0, 1}, {1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        CTransformGroup group;
        group.SetRotate(c.ax, c.ay, c.az);
        EXPECT_FALSE(group.m_bRotateIdentity);
        Row p = {c.in[0], c.in[1], c.in[2], c.in[3]};
        // The same row is passed as input and output, so this test needs MultiplyRow to give the
        // right result when the two alias.
        CTransformGroup::MultiplyRow(p, group.m_mRotate, p);
        for (int i = 0; i < 4; ++i) {
            // A tolerance is needed because a quarter turn leaves cosine terms of about 6.1e-17
            // rather than 0.
            EXPECT_NEAR(p[i], c.expected[i], 1e-15) << c.ax << " " << c.ay << " " << c.az << " axis " << i;
        }
        // GetRotate returns the angles as they were given, in degrees, not anything read back from
        // the matrix.
        EXPECT_EQ(group.GetRotate(0), c.ax);
        EXPECT_EQ(group.GetRotate(2), c.az);
    }
}

// The matrix keeps cos(90 degrees) exactly as the double computation gives it, about 6.1e-17, with
// no rounding of tiny values to zero.
TEST(TransformGroup, ZeroComponentsOfAQuarterTurnAreCosineOfNinety) {
    CTransformGroup group;
    group.SetRotate(0, 0, 90);
    Row p = {1, 0, 0, 1};
    CTransformGroup::MultiplyRow(p, group.m_mRotate, p);
    EXPECT_EQ(p[0], std::cos(90 * 0.017453292519943295));
    EXPECT_NEAR(p[0], 6.1e-17, 1e-18);
}

// A scale counts as identity only when each component is strictly within 0.0001 of 1, and an
// offset or angle only when each is strictly within 0.0001 of 0. For example 1.00005 passes, while
// 1.0001 and 0.9999 fail. NaN fails both tests.
TEST(TransformGroup, IdentityFlagsExcludeTheirBounds) {
    struct Case {
        double x, y, z;
        bool scaleIdentity, offsetIdentity;
    };
    const Case cases[] = {
        {1, 1, 1, true, false},        {1.00005, 0.99995, 1, true, false}, {1.0001, 1, 1, false, false},
        {0.9999, 1, 1, false, false},  {0.00005, 0, 0, false, true},       {0.0001, 0, 0, false, false},
        {-0.0001, 0, 0, false, false}, {NAN, 1, 1, false, false},
    };
    for (const auto& c : cases) {
        CTransformGroup group;
        group.SetScale(c.x, c.y, c.z);
        group.SetTranslate(c.x, c.y, c.z);
        group.SetRotate(c.x, c.y, c.z);
        group.SetTScale(c.x, c.y);
        group.SetTTranslate(c.x, c.y);
        // The texture rotation only has an angle about the third axis, so c.x goes there.
        group.SetTRotate(0, 0, c.x);
        EXPECT_EQ(group.m_bScaleIdentity, c.scaleIdentity) << c.x;
        EXPECT_EQ(group.m_bTScaleIdentity, c.scaleIdentity) << c.x;
        EXPECT_EQ(group.m_bTranslateIdentity, c.offsetIdentity) << c.x;
        EXPECT_EQ(group.m_bRotateIdentity, c.offsetIdentity) << c.x;
        EXPECT_EQ(group.m_bTTranslateIdentity, c.offsetIdentity) << c.x;
        EXPECT_EQ(group.m_bTRotateIdentity, c.offsetIdentity) << c.x;
    }
}

// The position stays unset until some component is above -998; exactly -998 still counts as unset.
TEST(TransformGroup, PositionIsGivenOnceAComponentIsAboveMinus998) {
    struct Case {
        double x, y, z;
        bool unset;
    };
    const Case cases[] = {
        {-999, -999, -999, true},
        {-998, -998, -998, true},
        {-997.9, -999, -999, false},
        {-999, 10, -999, false},
    };
    for (const auto& c : cases) {
        CTransformGroup group;
        group.SetPosition(c.x, c.y, c.z);
        EXPECT_EQ(group.m_bPositionUnset, c.unset) << c.x << " " << c.y;
    }
    CTransformGroup group;
    group.SetPosition(-999, 10, -999);
    Row p = {5, 6, 7, 1};
    // Once a position is set, it replaces the whole row, so (5, 6, 7) becomes (-999, 10, -999),
    // including the components left at -999.
    group.TransformPosition(p);
    EXPECT_EQ(p[0], -999);
    EXPECT_EQ(p[1], 10);
    EXPECT_EQ(p[2], -999);
}

// Both bounds are inclusive, and NaN fails the comparison, so it is out of range.
TEST(TransformGroup, BoxesIncludeBothBoundsAndRejectNaN) {
    CTransformGroup group;
    group.SetMinimum(-1, -2, -3);
    group.SetMaximum(1, 2, 3);
    EXPECT_TRUE(group.IsInRange(-1, -2, -3));
    EXPECT_TRUE(group.IsInRange(1, 2, 3));
    EXPECT_FALSE(group.IsInRange(1.0000001, 0, 0));
    EXPECT_FALSE(group.IsInRange(0, 0, NAN));
    group.SetTMinimum(-999, -999);
    group.SetTMaximum(999, 999);
    // The texture box has only two bounds; the third coordinate must equal 0. -0.0 compares equal
    // to 0 and is accepted, while 0.25 is rejected.
    EXPECT_TRUE(group.IsInTRange(0.5, 0.5, 0));
    EXPECT_TRUE(group.IsInTRange(0.5, 0.5, -0.0));
    EXPECT_FALSE(group.IsInTRange(0.5, 0.5, 0.25));
}

TEST(TransformGroup, TextureRotationTurnsUTowardsV) {
    CTransformGroup group;
    group.SetTRotate(0, 0, 90);
    EXPECT_EQ(group.GetTRotate(2), 90);
    Row t = {1, 0, 0, 1};
    CTransformGroup::MultiplyRow(t, group.m_mTRotate, t);
    EXPECT_NEAR(t[0], 0, 1e-15);
    EXPECT_NEAR(t[1], 1, 1e-15);
}

// Match, substitute and bitmap names are lower-cased. Setting even an empty bitmap name marks the
// group as having one.
TEST(TransformGroup, NamesAreStoredInLowerCase) {
    CTransformGroup group;
    group.SetMatch("Hat_*");
    group.SetSubstitute("Big*");
    EXPECT_EQ(group.m_strMatch, "hat_*");
    EXPECT_EQ(group.m_strSubstitute, "big*");
    group.SetTBitmap("");
    EXPECT_TRUE(group.m_bHasTBitmap);
    EXPECT_EQ(group.m_strTBitmap, "");
    group.SetTBitmap("Helm_Gold");
    EXPECT_EQ(group.m_strTBitmap, "helm_gold");
}

// Reset clears the names, the identity flags and the bitmap flag, and marks the position unset.
// The stored scale and position values survive, so GetScale and GetPosition still return 2 and 1.
TEST(TransformGroup, ResetClearsNamesAndFlagsButKeepsMatrices) {
    CTransformGroup group;
    group.SetMatch("a");
    group.SetScale(2, 2, 2);
    group.SetTranslate(0, 0, 0);
    group.SetTBitmap("b");
    group.SetPosition(1, 1, 1);
    group.Reset();
    EXPECT_EQ(group.m_strMatch, "");
    EXPECT_FALSE(group.m_bTranslateIdentity);
    EXPECT_FALSE(group.m_bHasTBitmap);
    EXPECT_TRUE(group.m_bPositionUnset);
    EXPECT_EQ(group.GetScale(0), 2);
    EXPECT_EQ(group.GetPosition(0), 1);
}

// The fast row products must give the bits that the design's allocating CMatrix chain gives.
TEST(TransformGroup, FastPathsGiveTheBitsOfTheMatrixChain) {
    // The fixed seed makes any failing case repeat on every run.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(-500, 500);
    for (int i = 0; i < 2000; ++i) {
        CTransformGroup group;
        // Scales fall in -5 to 5, angles and offsets in -500 to 500.
        group.SetScale(value(random) / 100, value(random) / 100, value(random) / 100);
        group.SetRotate(value(random), value(random), value(random));
        group.SetTranslate(value(random), value(random), value(random));
        group.SetMinimum(-999, -999, -999);
        group.SetMaximum(999, 999, 999);
        Row p = {value(random), value(random), value(random), 1.0};
        // The reference result: the same point multiplied in turn by the scale, rotate and
        // translate matrices.
        CMatrix chain(4, 1);
        for (int c = 0; c < 4; ++c) {
            chain.SetAt(c, 0, p[c]);
        }
        chain.MultiplyBy(group.m_mScale);
        chain.MultiplyBy(group.m_mRotate);
        chain.MultiplyBy(group.m_mTranslate);
        ASSERT_TRUE(group.TransformVertex(p));
        for (int c = 0; c < 4; ++c) {
            // Comparing bit patterns demands identical rounding at every step, and also tells -0.0
            // apart from +0.0.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(p[c]), std::bit_cast<std::uint64_t>(chain.GetAt(c, 0)));
        }
    }
}

// With zero offsets, each component ends in -0.0 plus the +0.0 contributed by the translate row.
// Under round-to-nearest that sum is +0.0, so the sign of the zero is lost.
TEST(TransformGroup, ATransformedNegativeZeroLosesItsSign) {
    CTransformGroup group;
    group.SetScale(1, 1, 2);
    group.SetRotate(0, 0, 0);
    group.SetTranslate(0, 0, 0);
    group.SetMinimum(-999, -999, -999);
    group.SetMaximum(999, 999, 999);
    Row p = {-0.0, -0.0, -0.0, 1};
    ASSERT_TRUE(group.TransformVertex(p));
    EXPECT_FALSE(std::signbit(p[0]));
    EXPECT_FALSE(std::signbit(p[2]));
}

TEST(TransformGroup, SetTranslateLogsItsMatrixAtLevelTwo) {
    CTempDir dir;
    const std::string path = dir / "run.log";
    const CFreshRunLog freshLog;
    // Level 2 lets SetTranslate's matrix dump through; the level is then lowered to 1 before
    // SetScale.
    theLog.m_nLogLevel = 2;
    ASSERT_TRUE(theLog.OpenLog(path));
    CTransformGroup group;
    group.SetMatch("*");
    group.SetTranslate(1, 2, 3);
    theLog.m_nLogLevel = 1;
    group.SetScale(2, 2, 2); // level 2: dropped at threshold 1
    theLog.Close();
    // The dump is a title naming the match pattern, then four rows with seven decimals; the last
    // row holds the offsets (1, 2, 3).
    EXPECT_EQ(ReadFileBytes(path), Crlf("Setting translate matrix *\n"
                                        "( 1.0000000 , 0.0000000 , 0.0000000 , 0.0000000 )\n"
                                        "( 0.0000000 , 1.0000000 , 0.0000000 , 0.0000000 )\n"
                                        "( 0.0000000 , 0.0000000 , 1.0000000 , 0.0000000 )\n"
                                        "( 1.0000000 , 2.0000000 , 3.0000000 , 1.0000000 )\n"));
}

} // namespace
