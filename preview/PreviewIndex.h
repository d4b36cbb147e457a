// The preview's report page, index.html: what was looked at, a table of every entry's counts in run
// order, and each picture under its heading. Same entries, same bytes.
#pragma once

#include "preview/PreviewEntry.h"

#include <span>
#include <string>

struct CPreviewIndexInfo {
    std::string m_strTransformFile; // as the user named it
    std::string m_strDestDir;       // empty when there is none
    int m_nSources = 0;
};

std::string RenderPreviewIndex(std::span<const CPreviewEntry> entries, const CPreviewIndexInfo& info);
