// The preview's reader decides each line as the rewriter's pass does, also where that depends on an
// earlier pass: the current bitmap carries over from one group's pass to the next, so a texture block
// before the first bitmap line is compared with the last bitmap name of the whole file.
#include "preview/PreviewReader.h"

#include "model/ModelRewriter.h"
#include "support/ModelTestSupport.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewReader, CarriesTheBitmapFromOnePassToTheNextAsTheRewriterDoes) {
    const CTempDir dir;
    const std::string source = dir / "small_hat01.mdl";
    WriteFileBytes(source, "node small_hat01\r\n  tverts 1\r\n    0.5 0.5 0\r\n  bitmap Gold\r\nendnode\r\n");
    std::filesystem::create_directory(dir.Path() / "out");
    CTransformGroup first = MakeDefaultGroup("small_*", "*_1");
    CTransformGroup second = MakeDefaultGroup("small_*", "*_2");
    for (CTransformGroup* group : {&first, &second}) {
        const CQuietLog quiet;
        group->SetTScale(2.0, 2.0);
        group->SetTBitmap("gold");
    }

    CPreviewReader reader(source);
    const CPreviewModel before = reader.Read(first, "small_hat01", "small_hat01_1");
    const CPreviewModel after = reader.Read(second, "small_hat01", "small_hat01_2");
    EXPECT_EQ(before.m_counts.m_nTextureVerticesOtherBitmap, 1);
    EXPECT_EQ(after.m_counts.m_nTextureVerticesMoved, 1);

    CModelRewriter rewriter(source, (dir.Path() / "out").string(), CProtectedFiles());
    ASSERT_TRUE(RewriteWith(rewriter, first));
    ASSERT_TRUE(RewriteWith(rewriter, second));
    EXPECT_NE(ReadFileBytes(dir.Path() / "out/small_hat01_1.mdl").find("\n    0.5 0.5 0\r\n"),
              std::string::npos);
    EXPECT_NE(
        ReadFileBytes(dir.Path() / "out/small_hat01_2.mdl").find("\n    1.0000000 1.0000000 0.0000000\r\n"),
        std::string::npos);
}

} // namespace
