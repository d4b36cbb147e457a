// Golden pictures: each folder of tests/preview holds Tarvolin.ini, in/ and expected/. The preview of
// every model of in/ (named in/NAME, in name order, destination "out") must write exactly the files of
// expected/, byte for byte. They were made, and are made anew after a deliberate change, by
//   cd tests/preview/NAME && tarvolin-batch -t Tarvolin.ini -d out --preview expected in
#include "preview/PreviewRun.h"
#include "support/CurrentFolder.h"
#include "support/MessageRecorder.h"
#include "support/PreviewTestSupport.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const fs::path kPreviewCasesDir = fs::path(TARVOLIN_TESTS_DIR) / "preview";

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kPreviewCasesDir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class PreviewPictures : public ::testing::TestWithParam<std::string> {};

TEST_P(PreviewPictures, AreTheExpectedOnes) {
    const fs::path caseDir = kPreviewCasesDir / GetParam();
    const CTempDir scratch;
    const CMessageRecorder messages;
    {
        const CCurrentFolder inCase(caseDir);
        const CLoadedTransforms transforms(caseDir / "Tarvolin.ini");
        CPreviewRun preview((scratch.Path() / "preview").string(), "out");
        for (const std::string& source : SourcesIn("in", "in/")) {
            preview.AddSource(source, TransformTable());
        }
        preview.WriteIndex("Tarvolin.ini");
    }
    EXPECT_TRUE(messages.Texts().empty());
    const fs::path written = scratch.Path() / "preview";
    ASSERT_EQ(FileNamesIn(written), FileNamesIn(caseDir / "expected"));
    for (const std::string& name : FileNamesIn(written)) {
        EXPECT_EQ(ReadFileBytes(written / name), ReadFileBytes(caseDir / "expected" / name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewPictures, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

} // namespace
