// The preview on models it cannot fully draw: parts the rewriter never reads are left out and counted,
// block counts far beyond the file end nothing early, and however large the model the picture stays
// below 2,000,000 bytes of valid text, thinned out evenly with a note that says so.
#include "platform/NumberText.h"
#include "preview/PreviewPicture.h"
#include "preview/PreviewReader.h"
#include "support/ModelTestSupport.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Every picture that Preview makes must stay strictly below this bound, and the last test also
// requires a picture longer than half of it.
constexpr std::size_t kPictureLimit = 2000000;

CTransformGroup Moving() {
    // "*" matches any model name, and "*_b" gives the destination name that Preview passes to Read
    // as "model_b".
    CTransformGroup group = MakeDefaultGroup("*", "*_b");
    const CQuietLog quiet;
    // Scale 1.5 and a 30 degree turn about z change each vertex and position, and texture scale 2
    // with a 30 degree turn changes each texture vertex, so every kind of line counts as moved.
    group.SetScale(1.5, 1.5, 1.5);
    group.SetRotate(0.0, 0.0, 30.0);
    group.SetTScale(2.0, 2.0);
    group.SetTRotate(0.0, 0.0, 30.0);
    return group;
}

// Bytes a browser can take as the text of an SVG file: UTF-8 without NUL or other C0 controls but LF.
bool IsCleanText(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast makes bytes from 0x80 up compare as large values rather than negative ones.
        const auto c = static_cast<unsigned char>(text[i]);
        // Tab and CR are rejected too: "\r" is 0x0D, below 0x20.
        if (c < 0x20 && c != '\n') {
            return false;
        }
        if (c >= 0x80) {
            // The lead byte gives the sequence length: 0xC3 gives 2 and 0xE2 gives 3. Continuation
            // bytes 0x80 to 0xBF and the leads 0xC0 and 0xC1 give 0 and fail.
            const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            // This rejects a sequence cut off by the end of the text.
            if (length == 0 || i + length > text.size()) {
                return false;
            }
            for (std::size_t k = 1; k < length; ++k) {
                // Each following byte must have 10 as its top two bits.
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                    return false;
                }
            }
            // This skips the continuation bytes. The loop's ++i takes the final step.
            i += length - 1;
        }
    }
    return true;
}

// Each test gets its own scratch folder. m_strPicture holds the picture of the latest Preview
// call, so a later Preview in the same test replaces it.
class PreviewHostile : public ::testing::Test {
protected:
    // One pass of group over the model, and its picture (checked to be bounded, clean and repeatable).
    CPreviewModel Preview(const std::string& bytes, const CTransformGroup& group = Moving()) {
        // Each call overwrites the same model.mdl.
        WriteFileBytes(m_dir / "model.mdl", bytes);
        // A run takes every one of these models as an ASCII model.
        EXPECT_TRUE(
            CModelRewriter(m_dir / "model.mdl", m_dir.Path().string(), CProtectedFiles()).IsAsciiModel());
        CPreviewReader reader(m_dir / "model.mdl");
        CPreviewModel model = reader.Read(group, "model", "model_b");
        m_strPicture = RenderPreviewPicture(model, group, {"model.mdl", "out/model_b.mdl", 0});
        EXPECT_LT(m_strPicture.size(), kPictureLimit);
        EXPECT_TRUE(IsCleanText(m_strPicture));
        // A second rendering from the same model and group must give the same bytes.
        EXPECT_EQ(m_strPicture, RenderPreviewPicture(model, group, {"model.mdl", "out/model_b.mdl", 0}));
        return model;
    }

    CTempDir m_dir;
    std::string m_strPicture;
};

TEST_F(PreviewHostile, PartsTheRewriterNeverReadsAreLeftOutAndCounted) {
    // The fourth face row reuses the first row's three edges, so it adds no edge. The short row
    // and the row naming vertex 7 are counted as left out. The animation block, from newanim to
    // doneanim, is seven lines.
    const CPreviewModel model = Preview("node trimesh model\n"
                                        "  verts 3\n    0 0 0\n    1 0 0\n    0 1 0\n"
                                        "  faces 4\n"
                                        "    0 1 2 1 0 1 2 1\n"
                                        "    0 1 2\n"           // short
                                        "    0 1 7 1 0 1 2 1\n" // no vertex 7
                                        "    2 1 0 1 0 0 0 1\n" // the same three edges again
                                        "  weights 2\n    bone1 1.0\n    bone2 0.5 bone3 0.5\n"
                                        "endnode\n"
                                        "newanim walk model\n"
                                        "  node dummy model\n    position 5 5 5\n    verts 1\n      9 9 9\n"
                                        "  endnode\n"
                                        "doneanim walk model\n");
    // Four vertices are counted as moved while only three are drawn, and one position is moved
    // while none is drawn: the animation's verts and position lines count but are not drawn.
    EXPECT_EQ(model.m_counts.m_nVerticesMoved, 4);
    EXPECT_EQ(model.m_counts.m_nPositionsMoved, 1);
    EXPECT_EQ(model.m_vertices.Total(), 3);
    EXPECT_EQ(model.m_positions.Total(), 0);
    EXPECT_EQ(model.m_edges.Total(), 3);
    EXPECT_EQ(model.m_leftOut.m_nShortFaceRows, 1);
    EXPECT_EQ(model.m_leftOut.m_nFacesWithoutVertex, 1);
    EXPECT_EQ(model.m_leftOut.m_nWeightRows, 2);
    EXPECT_EQ(model.m_leftOut.m_nAnimationLines, 7);
    // The node inside the animation is not counted.
    EXPECT_EQ(model.m_nNodes, 1);
    EXPECT_NE(m_strPicture.find("Left out: 7 animation lines."), std::string::npos);
    EXPECT_NE(m_strPicture.find("Left out: 2 skin weight rows."), std::string::npos);
}

TEST_F(PreviewHostile, HugeAndMissingCountsEndNothingEarly) {
    // A faces or weights count far beyond the file takes rows only until the node ends.
    const CPreviewModel model = Preview("node trimesh model\n  verts 3\n    0 0 0\n    1 0 0\n    0 1 0\n"
                                        "  faces 2147483647\n    0 1 2 1 0 1 2 1\n"
                                        "  weights 99999999999\n    bone 1\nendnode\n"
                                        "node trimesh other\n  faces\n    0 1 2 1 0 1 2 1\n  verts -3\n"
                                        "  position 1 2 3\nendnode\n");
    // Only the first node's single face row adds edges.
    EXPECT_EQ(model.m_edges.Total(), 3);
    // A weights count above the int range still takes just the one row before endnode.
    EXPECT_EQ(model.m_leftOut.m_nWeightRows, 1);
    EXPECT_EQ(model.m_nNodes, 2);
    // The position line after "verts -3" is still reached and counted.
    EXPECT_EQ(model.m_counts.m_nPositionsMoved, 1);
    EXPECT_TRUE(model.m_strFailure.empty());

    // The file ends while rows are still owed, so the run's failure message is expected. The one
    // row read before the end still counts as moved.
    const CPreviewModel truncated = Preview("node model\n  verts 2147483647\n    1 2 3\n");
    EXPECT_EQ(truncated.m_strFailure, "Invalid model file (model) - unexpected end of file found!");
    EXPECT_EQ(truncated.m_counts.m_nVerticesMoved, 1);
    // m_strPicture now holds the truncated model's picture.
    EXPECT_NE(m_strPicture.find("The run fails this file here"), std::string::npos);
}

TEST_F(PreviewHostile, NulBytesAndOddNamesAfterTheTextStayOutOfThePicture) {
    using namespace std::string_literals;
    // The bitmap name carries 0xFF, 0x01, a CR and the markup characters <, & and >. A 5000
    // character line follows it.
    std::string bytes = "node trimesh model\n  bitmap tex_\xFF\x01\r<&>\n" + std::string(5000, '#') + "\n";
    bytes += "  verts 2\n    1 2 3\0 9\n    \0\0\0\n"s;
    bytes += "  tverts 1\n    0.5 0.5 0\nnode \0model\0\n"s;
    bytes += std::string(3, '\0');
    const CPreviewModel model = Preview(bytes);
    EXPECT_EQ(model.m_counts.m_nVerticesMoved, 1);
    EXPECT_EQ(model.m_counts.m_nVerticesUnparsed, 1);
    EXPECT_EQ(model.m_counts.m_nTextureVerticesMoved, 1);
    // Each of 0xFF, 0x01 and CR appears as U+FFFD, whose UTF-8 bytes are EF BF BD, and <, & and >
    // appear as entities.
    EXPECT_NE(m_strPicture.find("tex_\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD&lt;&amp;&gt;"), std::string::npos);
}

TEST_F(PreviewHostile, AMillionVerticesAreThinnedOutEvenlyAndSaySo) {
    std::string bytes = "node trimesh model\n  verts 1000000\n";
    for (int i = 0; i < 1000000; ++i) {
        // Vertex i has x = i % 1000 and y = i / 1000.
        bytes += "    " + std::to_string(i % 1000) + ' ' + std::to_string(i / 1000) + " 1\n";
    }
    const CPreviewModel model = Preview(bytes);
    EXPECT_EQ(model.m_counts.m_nVerticesMoved, 1000000);
    EXPECT_EQ(model.m_vertices.Total(), 1000000);
    EXPECT_LE(model.m_vertices.Items().size(), kPreviewVertexLimit);
    // Drawn item 1 is source vertex number Stride(). With a stride of 64 its x is 64 % 1000 = 64.
    EXPECT_EQ(model.m_vertices.Items()[1].m_before[0], static_cast<double>(model.m_vertices.Stride()));
    // 1,000,000 / 64 = 15,625 vertices drawn.
    EXPECT_NE(m_strPicture.find("Thinned out: every 64th vertex drawn (15,625 of"), std::string::npos);
}

// Every kind of mark at its limit, spread at random over the whole view, so no step can be written
// shorter than the longest: still below the bound.
TEST_F(PreviewHostile, EveryKindAtItsLimitStaysBelowTheBound) {
    // A fixed seed makes the model identical on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-99.0, 99.0);
    // Each number has five decimals, taken from -99 to 99 times scale.
    auto number = [&](double scale) { return FormatFixedString(spread(random) * scale, 5); };
    auto triple = [&] { return number(1) + ' ' + number(1) + ' ' + number(1); };
    const std::size_t vertices = kPreviewVertexLimit;
    std::string bytes = "node trimesh model\n  verts " + std::to_string(vertices) + "\n";
    for (std::size_t i = 0; i < vertices; ++i) {
        bytes += "    " + triple() + "\n";
    }
    bytes += "  tverts " + std::to_string(kPreviewTextureVertexLimit) + "\n";
    for (std::size_t i = 0; i < kPreviewTextureVertexLimit; ++i) {
        bytes += "    " + number(0.02) + ' ' + number(0.02) + " 0\n";
    }
    // Each face gives three edges, so limit / 3 rows.
    bytes += "  faces " + std::to_string(kPreviewEdgeLimit / 3) + "\n";
    for (std::size_t i = 0; i < kPreviewEdgeLimit / 3; ++i) {
        // Indices taken modulo vertices always name an existing vertex.
        bytes += "    " + std::to_string(random() % vertices) + ' ' + std::to_string(random() % vertices) +
                 ' ' + std::to_string(random() % vertices) + " 1 0 0 0 1\n";
    }
    bytes += "endnode\n";
    // Each dummy node adds one position, up to the limit.
    for (std::size_t i = 0; i < kPreviewPositionLimit; ++i) {
        bytes += "node dummy d\n  position " + triple() + "\nendnode\n";
    }
    const CPreviewModel model = Preview(bytes);
    EXPECT_EQ(model.m_counts.m_nVerticesMoved, static_cast<std::int64_t>(vertices)) << model.m_strFailure;
    // Counts exactly at their limits are drawn whole.
    EXPECT_FALSE(model.m_vertices.IsThinned());
    EXPECT_FALSE(model.m_positions.IsThinned());
    // Marks at the limits fill more than half of the bound, so the bound holds with little room to
    // spare.
    EXPECT_GT(m_strPicture.size(), kPictureLimit / 2);
}

} // namespace
