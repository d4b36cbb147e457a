// What tarvolin-batch -v says of an output once it is written: the counts of its pass in a few words,
// e.g. "120 of 160 vertices moved, 40 outside the box; 0 texture vertices; 3 positions moved".
#pragma once

#include "model/RewriteCounts.h"

#include <string>

// The vertices, the texture vertices and the positions always, each with its total; every other count
// only when it is not 0. The words stay plural for 1, as in the summary line.
std::string CountsLine(const CRewriteCounts& counts);
