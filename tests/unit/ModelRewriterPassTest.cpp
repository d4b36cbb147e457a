// The rewriter's line pass: which lines are copied, substituted or recomputed, the records it logs, and
// the counts it gives each output.
#include "model/ModelRewriter.h"
#include "model/SubstituteModelName.h"
#include "support/HandCounts.h"
#include "support/MessageRecorder.h"
#include "support/ModelTestSupport.h"
#include "support/RewriterTest.h"
#include "support/RunLog.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace {

// Sources are written in LF form through Crlf, and outputs are read back in LF form. The expected
// texts below are therefore plain LF strings, while the on-disk CR LF is checked in ReadOutput.
class ModelRewriterPass : public CRewriterTest {
protected:
    // The output of one pass of group over source (LF line ends, as written out by the pass).
    std::string Rewrite(std::string_view source, const CTransformGroup& group) {
        WriteFileBytes(m_dir / "small_hat01.mdl", Crlf(source));
        CModelRewriter rewriter(m_dir / "small_hat01.mdl", m_dir / "out", CProtectedFiles());
        EXPECT_TRUE(RewriteWith(rewriter, group));
        return ReadOutput(rewriter.GetOutputFileName());
    }
    // The output's text with its CR LF line ends as LF; every line on disk must end in CR LF.
    std::string ReadOutput(const std::string& name) const {
        const std::string bytes = ReadFileBytes(m_dir.Path() / "out" / name);
        std::string text;
        text.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
                ADD_FAILURE() << "bare LF at " << i;
            }
            if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n') {
                text += bytes[i];
            }
        }
        return text;
    }
    // The records after "Opening new input file for ..." and "Opening new output file for ...".
    std::string PassRecords() const {
        std::string log = ReadFileBytes(m_dir / "run.log");
        for (int i = 0; i < 2; ++i) {
            log.erase(0, log.find('\n') + 1);
        }
        return log;
    }

    // The group matches "small_*". With the default substitute "large*", the * takes the name from
    // its sixth character on, so small_hat01 becomes "large" + "_hat01" = large_hat01.
    static CTransformGroup Scaled(double factor, const std::string& substitute = "large*") {
        CTransformGroup group = MakeDefaultGroup("small_*", substitute);
        const CQuietLog quiet;
        group.SetScale(factor, factor, factor);
        return group;
    }
    // The texture scale leaves the third coordinate at factor 0. A bitmap name is set only when
    // one is given, so the group transforms texture vertices under any bitmap only if none is set.
    static CTransformGroup TextureScaled(double factor, const std::string& bitmap = "") {
        CTransformGroup group = MakeDefaultGroup("small_*", "large*");
        const CQuietLog quiet;
        group.SetTScale(factor, factor, 0.0);
        if (!bitmap.empty()) {
            group.SetTBitmap(bitmap);
        }
        return group;
    }
};

TEST_F(ModelRewriterPass, RewritesTheWorkedExample) {
    const std::string source = "node small_hat01\n"
                               "filedependancy small_hat01.max\n"
                               "  position 0.1 0.0 1.2\n"
                               "  bitmap Small_Hat01\n"
                               "  verts 2\n"
                               "    0.0 0.0 0.0\n"
                               "    1.0 2.0 3.0\n"
                               "  tverts 1\n"
                               "    0.5 0.5 0\n"
                               "endnode\n";
    // Position and vertex lines are recomputed with seven decimals and a fixed indent. The
    // filedependancy line keeps its name. The bitmap's name is replaced whatever its case. With no
    // texture scale, the tverts are copied as written.
    EXPECT_EQ(Rewrite(source, Scaled(2.0)), "node large_hat01\n"
                                            "filedependancy small_hat01.max\n"
                                            "  position 0.2000000 0.0000000 2.4000000\n"
                                            "  bitmap large_hat01\n"
                                            "  verts 2\n"
                                            "    0.0000000 0.0000000 0.0000000\n"
                                            "    2.0000000 4.0000000 6.0000000\n"
                                            "  tverts 1\n"
                                            "    0.5 0.5 0\n"
                                            "endnode\n");
    // Both blocks are logged as processed, the tverts block too although none of its lines
    // changed.
    EXPECT_EQ(PassRecords(), "Successfully processed verts 2\r\nSuccessfully processed texture tverts 1\r\n");
}

TEST_F(ModelRewriterPass, AnIdentityGroupCopiesVerticesButRewritesPositions) {
    const std::string source = "\tposition  1 2 3 trailing\n"
                               "position -0.0 1e-8 -1e-8\n"
                               "verts 1\n"
                               "  1.00 2 3 extra\n"
                               "tverts 1\n"
                               "  7 8 9\n";
    // An identity group copies vertex lines untouched, but every position line is rewritten. Its
    // indent becomes two spaces, text after three numbers is dropped, -0.0 keeps its sign, and
    // ±1e-8 round to zero with their signs.
    EXPECT_EQ(Rewrite(source, MakeDefaultGroup("*")), "  position 1.0000000 2.0000000 3.0000000\n"
                                                      "  position -0.0000000 0.0000000 -0.0000000\n"
                                                      "verts 1\n"
                                                      "  1.00 2 3 extra\n"
                                                      "tverts 1\n"
                                                      "  7 8 9\n");
}

// The box is inclusive. 1 and -1 on its faces are transformed, while 1.0000001 on any axis leaves
// the line as written.
TEST_F(ModelRewriterPass, TransformsOnlyVerticesInsideTheBoxBoundsIncluded) {
    CTransformGroup group = Scaled(2.0);
    {
        const CQuietLog quiet;
        group.SetMinimum(-1.0, -1.0, -1.0);
        group.SetMaximum(1.0, 1.0, 1.0);
    }
    const std::string source = "verts 4\n"
                               " 1 -1 1\n"
                               " 1.0000001 0 0\n"
                               " 0 -1.0000001 0\n"
                               " -0.0 0.5 -0.25\n";
    // The -0.0 vertex comes out unsigned here, unlike the identity position above.
    EXPECT_EQ(Rewrite(source, group), "verts 4\n"
                                      "    2.0000000 -2.0000000 2.0000000\n"
                                      " 1.0000001 0 0\n"
                                      " 0 -1.0000001 0\n"
                                      "    0.0000000 1.0000000 -0.5000000\n");
}

TEST_F(ModelRewriterPass, ReadsCountsAndNumbersAfterTheKeywordInAnyCase) {
    // A count without digits reads no line; a line without three numbers is copied and still counts.
    const std::string source = "VERTS 2\n"
                               "1 2 3\n"
                               "1-2-3\n"
                               "Verts none\n"
                               "1 2 3\n"
                               "verts 3\n"
                               "1 2\n"
                               "\n"
                               "1 2 1e999\n"
                               "POSITION 1 1 1\n"
                               "position 1 x 1\n"
                               "verts 0\n"
                               "verts -3\n"
                               "vertsx 1\n"
                               "1 1 1\n";
    // "1-2-3" reads as 1, -2, -3. "Verts none" reads no line, so the next line is copied. "verts
    // 3" reads three lines and copies each one that lacks three usable numbers, including one
    // overflowing a double. POSITION is rewritten in lower case. Zero and negative counts read
    // nothing, and "vertsx" is not the keyword.
    EXPECT_EQ(Rewrite(source, Scaled(2.0, "*")), "VERTS 2\n"
                                                 "    2.0000000 4.0000000 6.0000000\n"
                                                 "    2.0000000 -4.0000000 -6.0000000\n"
                                                 "Verts none\n"
                                                 "1 2 3\n"
                                                 "verts 3\n"
                                                 "1 2\n"
                                                 "\n"
                                                 "1 2 1e999\n"
                                                 "  position 2.0000000 2.0000000 2.0000000\n"
                                                 "position 1 x 1\n"
                                                 "verts 0\n"
                                                 "verts -3\n"
                                                 "vertsx 1\n"
                                                 "1 1 1\n");
    // Every line with the verts keyword is logged as written, whatever its count, while "vertsx"
    // is not.
    EXPECT_EQ(PassRecords(), "Successfully processed VERTS 2\r\n"
                             "Successfully processed Verts none\r\n"
                             "Successfully processed verts 3\r\n"
                             "Successfully processed verts 0\r\n"
                             "Successfully processed verts -3\r\n");
}

TEST_F(ModelRewriterPass, TransformsTextureVerticesOnlyUnderTheGroupsBitmapAndInsideTheBox) {
    const std::string source = "bitmap Other\n"
                               "tverts 2\n"
                               "0.5 0.5 0\n"
                               "0.25 0.25 0\n"
                               "BITMAP Gold extra\n"
                               "tverts 3\n"
                               "0.5 0.25 0\n"
                               "0.5 0.5 1\n"
                               "0.5\n";
    // Only the first word after "bitmap" is compared with the group's bitmap, ignoring case. Under
    // "Other" nothing changes. Under "Gold", 0.5 0.25 0 scales to 1, 0.5 and 0. The vertex with
    // third coordinate 1 and the one-number line are copied.
    EXPECT_EQ(Rewrite(source, TextureScaled(2.0, "GOLD")), "bitmap Other\n"
                                                           "tverts 2\n"
                                                           "0.5 0.5 0\n"
                                                           "0.25 0.25 0\n"
                                                           "BITMAP Gold extra\n"
                                                           "tverts 3\n"
                                                           "    1.0000000 0.5000000 0.0000000\n"
                                                           "0.5 0.5 1\n"
                                                           "0.5\n");
    // The skipped bitmap is logged lower-cased, once per vertex of the block. The out-of-range
    // vertex is logged as read, and the short line gets no record.
    EXPECT_EQ(PassRecords(), "Texture skipping bitmap other\r\n"
                             "Texture skipping bitmap other\r\n"
                             "Successfully processed texture tverts 2\r\n"
                             "Texture vertex out of range 0.5 0.5 1\r\n"
                             "Successfully processed texture tverts 3\r\n");
}

TEST_F(ModelRewriterPass, CarriesTheBitmapNameFromOnePassToTheNext) {
    // The bitmap line comes after the tverts, so the first pass reaches the block before knowing
    // any bitmap.
    WriteFileBytes(m_dir / "small_hat01.mdl", Crlf("tverts 1\n0.5 0.5 0\nbitmap gold\n"));
    CModelRewriter rewriter(m_dir / "small_hat01.mdl", m_dir / "out", CProtectedFiles());
    const CTransformGroup group = TextureScaled(2.0, "gold");
    ASSERT_TRUE(RewriteWith(rewriter, group));
    EXPECT_EQ(ReadOutput("large_hat01.mdl"), "tverts 1\n0.5 0.5 0\nbitmap gold\n");
    // The second pass of the same rewriter starts from the bitmap last seen in the first, so the
    // block is now transformed.
    ASSERT_TRUE(RewriteWith(rewriter, group));
    EXPECT_EQ(ReadOutput("large_hat01.mdl"), "tverts 1\n    1.0000000 1.0000000 0.0000000\nbitmap gold\n");
}

TEST_F(ModelRewriterPass, SubstitutesTheModelNameInOrdinaryAndBitmapLinesOnly) {
    const std::string source = "\n"
                               "node Small_Hat01 SMALL_HAT01small_hat01x\n"
                               "  filedependancy Small_Hat01.max\n"
                               "FileDependancy small_hat01\n"
                               "\n"
                               "\tbitmap small_hat01_tex\n"
                               "no name here\r\n";
    // Every case variant of the name is replaced, even inside longer words, and always by the
    // output name in its own case. filedependancy lines keep their names in any case and indent,
    // bitmap lines are substituted, and empty lines pass through.
    EXPECT_EQ(Rewrite(source, Scaled(1.0, "*_b")), "\n"
                                                   "node small_hat01_b small_hat01_bsmall_hat01_bx\n"
                                                   "  filedependancy Small_Hat01.max\n"
                                                   "FileDependancy small_hat01\n"
                                                   "\n"
                                                   "\tbitmap small_hat01_b_tex\n"
                                                   "no name here\r\n");
}

TEST_F(ModelRewriterPass, ReadsLfAndCrLfSourcesAlike) {
    const std::string lines = "node small_hat01\nverts 1\n1 2 3\nendnode";
    // The same lines without a final line end, with LF, and with CR LF give one output. Every
    // line, the last one included, ends in CR LF.
    for (const std::string& bytes : {lines, lines + "\n", Crlf(lines + "\n")}) {
        WriteFileBytes(m_dir / "small_hat01.mdl", bytes);
        CModelRewriter rewriter(m_dir / "small_hat01.mdl", m_dir / "out", CProtectedFiles());
        ASSERT_TRUE(RewriteWith(rewriter, Scaled(2.0)));
        EXPECT_EQ(ReadFileBytes(m_dir.Path() / "out" / "large_hat01.mdl"),
                  "node large_hat01\r\nverts 1\r\n    2.0000000 4.0000000 6.0000000\r\nendnode\r\n");
    }
}

TEST_F(ModelRewriterPass, HandlesLinesLongerThanTheReadBuffer) {
    // A 3 MiB filler makes both lines far longer than a single read. Names at both ends of the
    // first line are replaced, and the vertex line's three numbers are found before its long tail,
    // which is dropped.
    const std::string filler(3 * 1024 * 1024, 'x');
    const std::string source = "small_hat01" + filler + "SMALL_HAT01\nverts 1\n 1 2 3" + filler + "\n";
    EXPECT_EQ(Rewrite(source, Scaled(2.0)),
              "large_hat01" + filler + "large_hat01\nverts 1\n    2.0000000 4.0000000 6.0000000\n");
}

struct TruncatedCase {
    const char* source;
    const char* error;
};

TEST_F(ModelRewriterPass, ATruncatedBlockStopsThePassAndKeepsAnOlderOutput) {
    // The first case promises five vertices and gives two. The second gives one tverts line
    // without a line end.
    const TruncatedCase cases[] = {
        {"node a\nverts 5\n1 2 3\n4 5 6\n", "Unexepected EOF processing verts"},
        {"tverts 2\n0 0 0", "Unexepected EOF processing tverts"},
    };
    const std::string older = "older output\r\n";
    for (const auto& c : cases) {
        WriteFileBytes(m_dir / "Small_Hat01.mdl", Crlf(c.source));
        WriteFileBytes(m_dir / "out/large_hat01.mdl", older);
        const CMessageRecorder messages;
        // The source name has upper-case letters, which the message box lower-cases.
        CModelRewriter rewriter(m_dir / "Small_Hat01.mdl", m_dir / "out", CProtectedFiles());
        ASSERT_TRUE(rewriter.OpenOutput(Scaled(2.0)));
        try {
            // The pass throws with the block's keyword in the text, after showing one message box
            // naming the source.
            rewriter.ProcessFile(Scaled(2.0));
            FAIL() << "no error";
        } catch (const CTextException& e) {
            EXPECT_EQ(e.GetText(), c.error);
        }
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{
                                        "Invalid model file (small_hat01) - unexpected end of file found!"});
        // The older output under the same name survives, and the out folder still holds exactly
        // one entry, so no partial or temporary file is left.
        EXPECT_EQ(ReadFileBytes(m_dir / "out/large_hat01.mdl"), older);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir / "out"),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(SubstituteModelName, ReplacesEachOccurrenceOfTheLineAsRead) {
    struct Case {
        const char* line;
        const char* model;
        const char* output;
        const char* expected;
    };
    // The search ignores case and runs left to right without overlap or rescanning: "aaa" with
    // "aa" gives "ba". A failed partial candidate restarts the search ("modmodel" gives "modx").
    // When output equals model, the line keeps its own case. An empty model changes nothing.
    const Case cases[] = {
        {"Hat and HAT", "hat", "cap", "cap and cap"},
        {"Hat and HAT", "hat", "hat", "Hat and HAT"}, // same name: the case of the line survives
        {"hat", "hat", "hat_hat", "hat_hat"},         // inserted text is not searched again
        {"hathat", "hat", "xhat", "xhatxhat"},
        {"aaaa", "aa", "b", "bb"}, // occurrences do not overlap
        {"aaa", "aa", "b", "ba"},
        {"thatch", "hat", "", "tch"},
        {"mMmodelMODELm", "model", "x", "mMxxm"}, // candidates of either case that fail or match
        {"modmodel", "model", "x", "modx"},
        {"_a_A", "_a", "b", "bb"},
        {"no match", "hat", "cap", "no match"},
        {"", "hat", "cap", ""},
        {"any", "", "cap", "any"},
        {"\xC3\x84hat", "hat", "cap",
         "\xC3\x84"
         "cap"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SubstituteModelName(c.line, c.model, c.output), c.expected) << c.line;
    }
}

// The quick test for lines that need no substitution finds exactly the lines that substitution changes,
// whatever stands where in the eight-byte pieces it looks at.
TEST(SubstituteModelName, HoldsModelNameFindsExactlyWhatIsReplaced) {
    // The fixed seed makes the 20,000 random lines the same on every run. The lines are up to 39
    // bytes from an alphabet mixing both cases, an underscore, a digit, a space and bytes above
    // 0x7e.
    std::mt19937 random(5);
    const std::string alphabet = "aAbB_x1\x7f\xe1 ";
    for (int i = 0; i < 20000; ++i) {
        std::string line(random() % 40, ' ');
        for (char& c : line) {
            c = alphabet[random() % alphabet.size()];
        }
        for (const char* model : {"ab", "a_b", "x", "_1", "b\xe1", "abab"}) {
            // HoldsModelName must answer exactly as SubstituteModelNameInto reports, for models of
            // one to four bytes placed anywhere relative to eight-byte pieces.
            std::string replaced;
            EXPECT_EQ(HoldsModelName(line, model), SubstituteModelNameInto(replaced, line, model, "zz"))
                << line << " / " << model;
        }
    }
}

// Each output's counts, whichever outputs share its read: blocks that no group of a read changes are
// copied unread (and a negative count reads no line), and groups that move lines alike share their
// work but count apart.
TEST_F(ModelRewriterPass, CountsEveryLineOfEachOutputWhateverSharesItsRead) {
    WriteFileBytes(m_dir / "small_hat01.mdl", Crlf("node small_hat01\n  position 1 2 3\n  bitmap tex\n"
                                                   "  verts -5\n  VERTS 2\n    1 1 1\n    x\n  tverts 2\n"
                                                   "    0.5 0.5 0\n    0.5 0.5 1\nendnode small_hat01\n"));
    // The outputs are: group 0 doubles vertices into large_hat01, group 1 does the same into
    // small_hat01_b, group 2 scales texture vertices under "tex", and group 3 only renames into
    // small_hat01_c.
    std::vector<CTransformGroup> groups = {Scaled(2.0), Scaled(2.0, "*_b"), TextureScaled(2.0, "tex"),
                                           MakeDefaultGroup("small_*", "*_c")};
    // Group 2's output takes the source's own base name, written into out so that it does not
    // touch the source.
    groups[2].m_strSubstitute = "*";
    // Each written output becomes one counts row named by its file and its group's index in the
    // span passed to ProcessGroups.
    class CCounted : public IRewriteEvents {
    public:
        void OnOutputStarting(const std::string&) override {}
        void OnOutputWritten(const CWrittenOutput& output) override {
            m_rows.push_back(CountsRow(std::filesystem::path(output.m_strPath).filename().string(),
                                       static_cast<int>(output.m_nGroup), output.m_counts));
        }
        std::vector<std::string> m_rows;
    };
    //                             vertices   texture vertices   positions   names
    const std::vector<std::string> all = {
        "large_hat01.mdl s0 1 0 1 0 0 0 2 1 0 0 0 2", "small_hat01_b.mdl s1 1 0 1 0 0 0 2 1 0 0 0 2",
        "small_hat01.mdl s2 0 0 2 1 0 1 0 0 0 1 0 0", "small_hat01_c.mdl s3 0 0 2 0 0 0 2 0 0 1 0 2"};
    // Rows must be identical whether each read serves one output or as many as the rewriter allows
    // at once.
    for (const std::size_t perRead : {std::size_t{1}, CModelRewriter::kMaxOutputsPerPass}) {
        CCounted counted;
        CModelRewriter rewriter(m_dir / "small_hat01.mdl", m_dir / "out", CProtectedFiles());
        rewriter.ProcessGroups(groups, counted, perRead);
        EXPECT_EQ(counted.m_rows, all) << perRead << " per read";
    }
    // Reads in which no group moves vertices, or nothing at all.
    for (const std::size_t first : {std::size_t{2}, std::size_t{3}}) {
        CCounted counted;
        CModelRewriter rewriter(m_dir / "small_hat01.mdl", m_dir / "out", CProtectedFiles());
        // Starting at group 2 or 3 leaves reads in which no group moves vertices, and then one in
        // which only names change.
        rewriter.ProcessGroups(std::span(groups).subspan(first), counted, CModelRewriter::kMaxOutputsPerPass);
        // The expected rows are the full run's rows for the same groups, renumbered below.
        const std::vector<std::string> expected(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
        ASSERT_EQ(counted.m_rows.size(), expected.size());
        // The digit after " s" is replaced by the row's index in the shortened span. Replacing one
        // character suffices while indices stay single digits.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The group's place in its own table.
            EXPECT_EQ(counted.m_rows[i],
                      std::string(expected[i]).replace(expected[i].find(" s") + 2, 1, std::to_string(i)));
        }
    }
}

} // namespace
