// Why the rewrite of a source failed, in the few words a run's report gives, from the error that left
// the rewriter (its construction, OpenOutput, ProcessFile or ProcessGroups) and the source's path.
#pragma once

#include <exception>
#include <string>

// "cannot read source", "source has no file name", "not an ASCII model file", "cannot open output
// file", "unexpected end of file", "cannot write output file", "out of memory", else "unexpected error".
std::string DescribeRewriteFailure(const std::exception_ptr& error, const std::string& sourcePath);
