// IRewriteEvents: what a rewrite of every group of one source tells its caller, at the moments a
// group-by-group run would: an output about to be written (the batch run shows and logs
// "Processing NAME"), and that output in place under its name.
#pragma once

#include <string>

class IRewriteEvents {
public:
    virtual ~IRewriteEvents() = default;

    // fileName: the output's file name with its extension, without the folder.
    virtual void OnOutputStarting(const std::string& fileName) = 0;
    virtual void OnOutputWritten() = 0;
};
