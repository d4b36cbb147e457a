// CPreviewReader: reads one source model for the preview, one pass per group that selects it, deciding
// every line exactly as the rewriter's pass does (the same line rules, numbers, group tests and
// products, and the current bitmap carried from one pass to the next), and learns besides what the
// pass never parses: nodes, faces, animations and skin weights.
#pragma once

#include "geometry/TransformGroup.h"
#include "platform/StdioFile.h"
#include "preview/PreviewModel.h"

#include <string>

class CPreviewReader {
public:
    // Opens the source for reading (CFileException when it cannot).
    explicit CPreviewReader(const std::string& sourcePath);

    // One pass over the whole source for group. modelName and outputName are the names a run replaces
    // one with the other; a source that ends inside a block gives the model the run's message for it.
    CPreviewModel Read(const CTransformGroup& group, const std::string& modelName,
                       const std::string& outputName);

private:
    CStdioFile m_file;
    // The last bitmap line's name of any pass so far, as the rewriter keeps it.
    std::string m_strBitmap;
};
