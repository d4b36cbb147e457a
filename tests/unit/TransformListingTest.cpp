/*
 * Tests for the text listing of transform groups. FormatTransformLines gives a line suffixed 'a'
 * with match, substitute, scale, rotate and translate, then a 'b' texture line and a 'c' position
 * line when those are set. The index is right-aligned in four columns. FormatTransformListing
 * walks the installed TransformTable in index order.
 */
#include "geometry/TransformListing.h"

#include "support/ModelTestSupport.h"
#include "support/ScopedTransformTable.h"
#include "transformfile/TransformTable.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(TransformListing, LinesHaveTheirExactFormats) {
    CTransformGroup g = MakeDefaultGroup("*", "x");
    g.SetRotate(0, 0, 90);
    EXPECT_EQ(FormatTransformLines(0, g),
              (std::vector<std::string>{"   0a *\tx\tscale(1.0000, 1.0000, 1.0000)\trotate(0, 0, 90)\t"
                                        "translate(0.0000, 0.0000, 0.0000)"}));

    g.SetTRotate(0, 0, 45);
    g.SetTBitmap("Helm");
    g.SetPosition(-999, 10, -999);
    const auto lines = FormatTransformLines(12, g);
    ASSERT_EQ(lines.size(), 3u);
    // The texture rotation is shown only as its z angle, and the bitmap name appears lower-cased.
    EXPECT_EQ(lines[1], "  12b\thelm\ttscale(1.0000, 1.0000)\ttrotate(z=45)\tttranslate(0.0000, 0.0000)");
    EXPECT_EQ(lines[2], "  12c\t\tposition(-999.0000, 10.0000, -999.0000)");
}

// A group that was only Reset has zero matrices and cleared identity flags, so it prints zeros and
// still gets a texture line.
TEST(TransformListing, ARejectedScaleShowsZerosAndATextureLine) {
    CTransformGroup g;
    g.Reset();
    g.SetSubstitute("*");
    EXPECT_EQ(FormatTransformLines(3, g),
              (std::vector<std::string>{
                  "   3a \t*\tscale(0.0000, 0.0000, 0.0000)\trotate(0, 0, 0)\t"
                  "translate(0.0000, 0.0000, 0.0000)",
                  "   3b\t\ttscale(0.0000, 0.0000)\ttrotate(z=0)\tttranslate(0.0000, 0.0000)"}));
}

// Twelve groups check that two-digit indices lose one leading space, for example "  10a".
TEST(TransformListing, TwelveGroupsAreListedInNumericOrder) {
    std::vector<CTransformGroup> groups;
    for (int i = 0; i < 12; ++i) {
        groups.push_back(MakeDefaultGroup("g" + std::to_string(i)));
    }
    CScopedTransformTable table(groups);
    const auto lines = FormatTransformListing(TransformTable());
    ASSERT_EQ(lines.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(lines[i].substr(0, 5), (i < 10 ? "   " : "  ") + std::to_string(i) + "a") << i;
    }
    // Filling the table with no groups yields an empty listing.
    table.Fill({});
    EXPECT_TRUE(FormatTransformListing(TransformTable()).empty());
}

} // namespace
