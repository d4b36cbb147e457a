// The preview's model reader and picture on arbitrary model bytes, over groups that move vertices
// inside a box, texture vertices under one bitmap and node positions, in the order a run takes them.
// Whatever the bytes: the preview fails a source exactly when the rewriter's pass fails it, counts
// what the pass counts for each output it writes (also when one read writes every output), and every
// picture is valid text (UTF-8 without control characters but LF) below 2,000,000 bytes.
#include "FuzzEnvironment.h"
#include "model/ModelRewriter.h"
#include "platform/Exceptions.h"
#include "preview/PreviewPicture.h"
#include "preview/PreviewReader.h"
#include "transformfile/TransformFileLoader.h"

#include <vector>

namespace {

// The counts of each output written, in order.
class CCountedOutputs : public IRewriteEvents {
public:
    void OnOutputStarting(const std::string&) override {}
    void OnOutputWritten(const CWrittenOutput& output) override { m_counts.push_back(output.m_counts); }

    std::vector<CRewriteCounts> m_counts;
};

std::vector<CTransformGroup> MakeGroups() {
    std::vector<CTransformGroup> groups(3, DefaultTransformGroup("", ""));
    groups[0].SetMatch("*");
    groups[0].SetSubstitute("*_b");
    groups[0].SetScale(2.0, -1.5, 0.5);
    groups[0].SetRotate(30.0, 45.0, 60.0);
    groups[0].SetMinimum(-10.0, -10.0, 0.0);
    groups[0].SetMaximum(10.0, 10.0, 10.0);
    groups[1].SetMatch("small_*");
    groups[1].SetSubstitute("large*");
    groups[1].SetTScale(2.0, 0.5);
    groups[1].SetTRotate(0.0, 0.0, 90.0);
    groups[1].SetTMaximum(0.5, 999.0);
    groups[1].SetTBitmap("Helm_Gold");
    groups[2].SetMatch("*hat*");
    groups[2].SetSubstitute("?x*");
    groups[2].SetPosition(1.0, 2.0, 3.0);
    return groups;
}

bool IsCleanText(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\n') {
            return false;
        }
        if (c < 0x80) {
            continue;
        }
        const std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length - 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFuzzEnvironment& environment = CFuzzEnvironment::Get();
    static const std::vector<CTransformGroup> groups = MakeGroups();
    const std::string in = environment.EmptyFolder("in");
    const std::string out = environment.EmptyFolder("out");
    const std::string source = in + "/small_hat01.mdl";
    WriteWholeFile(source, std::string_view(reinterpret_cast<const char*>(data), size));

    CModelRewriter rewriter(source, out, CProtectedFiles());
    CPreviewReader reader(source);
    std::vector<CRewriteCounts> previewCounts;
    bool first = true;
    for (const CTransformGroup& group : groups) {
        bool runFailed = false;
        try {
            if (!rewriter.OpenOutput(group)) {
                continue;
            }
            rewriter.ProcessFile(group);
        } catch (const CException&) {
            runFailed = true;
        }
        if (first && !rewriter.IsAsciiModel()) {
            FuzzCheck(runFailed, "the run took a source it calls binary");
            break;
        }
        first = false;
        const std::string& outputName = rewriter.GetOutputName();
        const CPreviewModel model = reader.Read(group, rewriter.GetModelName(), outputName);
        FuzzCheck(model.m_strFailure.empty() != runFailed,
                  "the preview and the run disagree on failing the source");
        const std::string picture = RenderPreviewPicture(model, group, {source, outputName, 0});
        FuzzCheck(picture.size() < 2000000, "a picture of 2,000,000 bytes or more");
        FuzzCheck(IsCleanText(picture), "a picture that is no clean UTF-8 text");
        if (runFailed) {
            break;
        }
        previewCounts.push_back(model.m_counts);
    }
    CCountedOutputs together;
    try {
        CModelRewriter allGroups(source, environment.EmptyFolder("together"), CProtectedFiles());
        allGroups.ProcessGroups(groups, together, CModelRewriter::kMaxOutputsPerPass);
    } catch (const CException&) {
        // The outputs before the failing group are written and counted, as above.
    }
    FuzzCheck(together.m_counts == previewCounts, "the preview and the pass count lines differently");
    environment.TakeMessageCount();
    return 0;
}
