// The rewriter's file side: model names, which groups apply, output names and paths.
#include "model/ModelRewriter.h"
#include "support/MessageRecorder.h"
#include "support/ModelTestSupport.h"
#include "support/RewriterTest.h"
#include "support/RunLog.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Source writes a model file into the fixture's folder and returns its path. The tests expect the
// out folder to exist already and to be empty when they check it.
class ModelRewriterNaming : public CRewriterTest {
protected:
    // The default bytes are a one-line model with CR LF, enough for the constructor to open and
    // log the input.
    std::string Source(const std::string& name, const std::string& bytes = "node x\r\n") {
        WriteFileBytes(m_dir / name, bytes);
        return m_dir / name;
    }
    std::string Log() const { return ReadFileBytes(m_dir / "run.log"); }
    std::string OutDir() const { return m_dir / "out"; }
};

TEST_F(ModelRewriterNaming, BuildsOutputNamesFromTheSubstitutePattern) {
    // Each ? or * takes the model name's characters from the position it holds in the pattern,
    // once the characters that cannot be in a file name are dropped. For example, "x?y*" gives x,
    // the name's second character m, y, then "ll_hat01" from the fourth character on. Question
    // marks past the name's end add nothing, so thirteen of them before z give "small_hat01z".
    const std::pair<const char*, const char*> cases[] = {
        {"*", "small_hat01"},
        {"large*", "large_hat01"},
        {"x?y*", "xmyll_hat01"},
        {"*_b", "small_hat01_b"},
        {"big", "big"},
        {"???", "sma"},
        {"a:b", "ab"},
        {"", ""},
        {"\"/<>\\|*", "small_hat01"},
        {"?????????????z", "small_hat01z"},
    };
    // One rewriter plans every case in turn, so PlanOutput may be called repeatedly on the same
    // source.
    CModelRewriter rewriter(Source("small_hat01.mdl"), OutDir(), CProtectedFiles());
    for (const auto& [substitute, name] : cases) {
        ASSERT_TRUE(rewriter.PlanOutput(MakeDefaultGroup("*", substitute))) << substitute;
        EXPECT_EQ(rewriter.GetOutputPath(), OutDir() + "/" + name + ".mdl") << substitute;
        EXPECT_EQ(rewriter.GetOutputFileName(), std::string(name) + ".mdl") << substitute;
    }
    // Planning writes nothing and logs nothing beyond the opening of the source.
    EXPECT_TRUE(std::filesystem::is_empty(OutDir()));
    // The input line is logged by the constructor with the base name lower-cased and without its
    // extension.
    EXPECT_EQ(Log(), "Opening new input file for small_hat01\r\n");
}

TEST_F(ModelRewriterNaming, AppliesAGroupOnlyWhenItsPatternMatchesTheWholeName) {
    struct Case {
        const char* file;
        const char* match;
        bool applies;
    };
    // Matching is done on the base name without the extension, ignoring ASCII case, and over the
    // whole name: "small_hat0" fails for want of the final 1, and an empty pattern matches
    // nothing.
    const Case cases[] = {
        {"small_hat01.mdl", "small_*", true},     {"smallhat01.mdl", "small_*", false},
        {"small_hat01.mdl", "small?hat01", true}, {"small_hat01.mdl", "small_hat01", true},
        {"small_hat01.mdl", "small_hat0", false}, {"Small_HAT01.mdl", "small_hat01", true},
        {"small_hat01.mdl", "", false},           {"small_hat01.mdl", "*", true},
    };
    for (const auto& c : cases) {
        CModelRewriter rewriter(Source(c.file), OutDir(), CProtectedFiles());
        EXPECT_EQ(rewriter.PlanOutput(MakeDefaultGroup(c.match)), c.applies) << c.file << " " << c.match;
    }
}

TEST_F(ModelRewriterNaming, AGroupThatDoesNotApplyWritesAndLogsNothing) {
    CModelRewriter rewriter(Source("small_hat01.mdl"), OutDir(), CProtectedFiles());
    // OpenOutput returns false for a group whose pattern misses, and creates no file and no log
    // line.
    EXPECT_FALSE(rewriter.OpenOutput(MakeDefaultGroup("big_*")));
    EXPECT_TRUE(std::filesystem::is_empty(OutDir()));
    EXPECT_EQ(Log(), "Opening new input file for small_hat01\r\n");
}

TEST_F(ModelRewriterNaming, KeepsTheExtensionInItsCaseAndLowercasesOnlyAscii) {
    struct Case {
        const char* file;
        const char* substitute;
        const char* output;
    };
    // Only the last dot starts the extension, which keeps its case. The base name is lower-cased
    // byte by byte for ASCII letters alone, and a name without a dot gets no extension.
    const Case cases[] = {
        {"Small_Hat01.MDL", "large*", "large_hat01.MDL"},
        {"\xC3\x84RGER_Hat.mdl", "*_b", "\xC3\x84rger_hat_b.mdl"}, // UTF-8 bytes stay as they are
        {"noext", "*_b", "noext_b"},
        {"two.dots.Mdl", "*_b", "two.dots_b.Mdl"},
    };
    for (const auto& c : cases) {
        CModelRewriter rewriter(Source(c.file), OutDir(), CProtectedFiles());
        ASSERT_TRUE(RewriteWith(rewriter, MakeDefaultGroup("*", c.substitute))) << c.file;
        EXPECT_EQ(rewriter.GetOutputFileName(), c.output);
        EXPECT_TRUE(std::filesystem::exists(OutDir() + "/" + c.output)) << c.output;
    }
    // Every input and output line names the lower-cased base name without its extension, one pair
    // per source in order.
    EXPECT_EQ(Log(), "Opening new input file for small_hat01\r\n"
                     "Opening new output file for large_hat01\r\n"
                     "Opening new input file for \xC3\x84rger_hat\r\n"
                     "Opening new output file for \xC3\x84rger_hat_b\r\n"
                     "Opening new input file for noext\r\n"
                     "Opening new output file for noext_b\r\n"
                     "Opening new input file for two.dots\r\n"
                     "Opening new output file for two.dots_b\r\n");
}

// A name that is all extension leaves an empty base name. The constructor then shows a message box
// and throws a CTextException whose text differs from the box, before anything is logged.
TEST_F(ModelRewriterNaming, RefusesASourceWithoutABaseName) {
    const CMessageRecorder messages;
    try {
        CModelRewriter rewriter(Source(".mdl"), OutDir(), CProtectedFiles());
        FAIL() << "accepted";
    } catch (const CTextException& e) {
        EXPECT_EQ(e.GetText(), "Invalid file name.");
    }
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Invalid file name selected."});
    EXPECT_EQ(Log(), "");
}

TEST_F(ModelRewriterNaming, ASourceThatCannotBeOpenedLeavesAsAFileException) {
    const CMessageRecorder messages;
    // A missing file and a folder given as the source both fail to open. The resulting
    // CFileException passes through without a message box or log line.
    EXPECT_THROW(CModelRewriter(m_dir / "missing.mdl", OutDir(), CProtectedFiles()), CFileException);
    EXPECT_THROW(CModelRewriter(OutDir(), OutDir(), CProtectedFiles()), CFileException);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(Log(), "");
}

} // namespace
