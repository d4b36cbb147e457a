// COutputRecord: what became of one pair of a source file and a group that selects it in a batch run:
// its output written (with the counts of its pass), failed and why, or skipped (not reached). A source
// that fails while no group selects it by name has one record of its own, without group or output.
#pragma once

#include "model/RewriteCounts.h"

#include <string>

struct COutputRecord {
    enum class EStatus { Written, Failed, Skipped };

    std::string m_strSource; // as the run was given it
    int m_nGroup = -1;       // the group's place in the table (group s3 is 3); -1 for none
    std::string m_strOutputPath;
    EStatus m_status = EStatus::Written;
    // Failed: DescribeRewriteFailure's words. Skipped: why the pair was not reached.
    std::string m_strReason;
    // Written: what the pass did to the lines.
    CRewriteCounts m_counts;
};
