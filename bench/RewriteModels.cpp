// Drives the rewriter over a folder of models as a batch run does (every group from one read of each
// model), for the sync benchmark.
// Usage: tarvolin_rewrite_models SOURCE_FOLDER DEST_FOLDER GROUPS [textured] [nosync]
// GROUPS groups all select every model, each writing its own output (NAME_a.mdl, NAME_b.mdl, ...).
// textured: texture vertices are scaled too. nosync: an output that replaces a file is not synced
// first, to measure what that sync costs (run twice into one folder: the second run replaces).
#include "BenchGroups.h"
#include "NoSyncFileSystem.h"
#include "model/ModelRewriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

class CUnheardOutputs : public IRewriteEvents {
public:
    void OnOutputStarting(const std::string&) override {}
    void OnOutputWritten(const CWrittenOutput&) override {}
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SOURCE_FOLDER DEST_FOLDER GROUPS [textured] [nosync]\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> options(argv + 4, argv + argc);
    const bool textured = std::find(options.begin(), options.end(), "textured") != options.end();
    CNoSyncFileSystem noSync;
    std::optional<CScopedFileSystem> withoutSync;
    if (std::find(options.begin(), options.end(), "nosync") != options.end()) {
        withoutSync.emplace(noSync);
    }
    std::vector<CTransformGroup> groups;
    for (int i = 0; i < std::atoi(argv[3]); ++i) {
        groups.push_back(MakeBenchGroup(std::string("*_") + static_cast<char>('a' + i), textured));
    }
    std::vector<std::string> sources;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        sources.push_back(entry.path().string());
    }
    std::sort(sources.begin(), sources.end());
    int failed = 0;
    CUnheardOutputs outputs;
    for (const auto& source : sources) {
        try {
            CModelRewriter rewriter(source, argv[2], CProtectedFiles());
            rewriter.ProcessGroups(groups, outputs, CModelRewriter::kMaxOutputsPerPass);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", source.c_str(), e.what());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
