// CPreviewEntry: one line of the preview's report: a (source, group) pair that has a picture, or a
// source the run would fail before any picture of it could be drawn.
#pragma once

#include "model/RewriteCounts.h"

#include <string>

struct CPreviewEntry {
    std::string m_strSource;  // as given
    std::string m_strOutput;  // the output the run would write; empty when the source fails first
    int m_nGroup = -1;        // the section's number, -1 for a source that fails first
    std::string m_strPicture; // the picture's file name in the preview folder, empty when none
    CRewriteCounts m_counts;
    // What the run shows when it fails the source here; empty when it does not.
    std::string m_strFailure;
};
