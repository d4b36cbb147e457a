// CPreviewRun: the preview of a batch run. For each source and each group that selects it, in run
// order, it reads the source as that group's pass would and writes one SVG picture into the preview
// folder; at the end, index.html shows them all with their counts. It writes nothing else: no output,
// no run-log record (also where a log is open). A source the run would fail gets the messages the run
// would show, in the same order.
#pragma once

#include "geometry/TransformGroup.h"
#include "preview/PreviewEntry.h"
#include "preview/PreviewIndex.h"

#include <span>
#include <string>
#include <vector>

class CPreviewRun {
public:
    // folder is made when missing (CFileException when it cannot be); destDir names the outputs as the
    // run would ("" shows their file names alone).
    CPreviewRun(std::string folder, std::string destDir);

    // Every group of table over one source, as the run goes through them; a failure is recorded and
    // shown, never thrown. Writing a picture throws CFileException.
    void AddSource(const std::string& sourcePath, std::span<const CTransformGroup> table);

    // index.html for everything added so far (CFileException when it cannot be written); returns its path.
    std::string WriteIndex(const std::string& transformFileShown) const;

    const std::vector<CPreviewEntry>& Entries() const { return m_entries; }
    // Some source would fail in the run.
    bool HasFailures() const;

private:
    // "Error processing files." and an entry without picture.
    void Fail(const std::string& sourcePath, int group, const std::string& output,
              const std::string& failure);
    std::string PictureName(int group, const std::string& outputName) const;
    void WriteFile(const std::string& name, const std::string& bytes) const;

    std::string m_strFolder;
    std::string m_strDestDir;
    int m_nSources = 0;
    std::vector<CPreviewEntry> m_entries;
};
