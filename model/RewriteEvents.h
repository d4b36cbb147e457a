// IRewriteEvents: what a rewrite of every group of one source tells its caller, at the moments a
// group-by-group run would: an output about to be written (the batch run shows and logs
// "Processing NAME"), and that output in place under its name, with what its pass did to the lines.
#pragma once

#include "model/RewriteCounts.h"

#include <cstddef>
#include <string>

// An output in place.
struct CWrittenOutput {
    // The group's place in the table (group s3 is 3).
    std::size_t m_nGroup = 0;
    // As the run names it: the destination folder, '/', the file name.
    std::string m_strPath;
    CRewriteCounts m_counts;
};

class IRewriteEvents {
public:
    virtual ~IRewriteEvents() = default;

    // fileName: the output's file name with its extension, without the folder.
    virtual void OnOutputStarting(const std::string& fileName) = 0;
    virtual void OnOutputWritten(const CWrittenOutput& output) = 0;
};
