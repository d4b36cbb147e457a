// Helpers for the preview's tests: a transformation file loaded as tarvolin-batch --preview loads it
// (no run log), and a folder's model files in the order a folder operand gives them.
#pragma once

#include "support/TestFiles.h"
#include "transformfile/ITransformFileTarget.h"
#include "transformfile/TransformFileLoader.h"
#include "transformfile/TransformTable.h"

#include <filesystem>
#include <string>
#include <vector>

class CLoadedTransforms : public ITransformFileTarget {
public:
    explicit CLoadedTransforms(const std::filesystem::path& file) {
        m_nRejected = LoadTransformationFile(*this, file.string(), LogOpening::Leave);
    }
    ~CLoadedTransforms() override {
        FreeTransformTable();
        g_strLoadedTransformFile.clear();
    }
    CLoadedTransforms(const CLoadedTransforms&) = delete;
    CLoadedTransforms& operator=(const CLoadedTransforms&) = delete;

    void SetSourceDir(const std::string&) override {}
    void SetDestDir(const std::string& dir) override { m_strDestDir = dir; }
    void ResetSelection() override {}

    std::string m_strDestDir;
    int m_nRejected = 0;
};

// prefix + every file name of folder, sorted by byte value.
inline std::vector<std::string> SourcesIn(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> sources;
    for (const std::string& name : FileNamesIn(folder)) {
        sources.push_back(prefix + name);
    }
    return sources;
}
