// Helpers for the rewriter's tests: transform groups as the loader builds them, and one run of the
// rewriter over a source the way a batch run drives it.
#pragma once

#include "geometry/TransformGroup.h"
#include "model/ModelRewriter.h"
#include "support/QuietLog.h"
#include "transformfile/TransformFileLoader.h"

#include <string>
#include <utility>

// A group as a section with only match and substitute loads: every value at its default, so every
// transform is flagged identity, the boxes reach from -999 to 999 and no position is given. Built with
// the run log silenced, so that a test's log holds only what the rewriter writes; change its values
// through CQuietLog too.
inline CTransformGroup MakeDefaultGroup(const std::string& match, const std::string& substitute = "*") {
    const CQuietLog quiet;
    return DefaultTransformGroup(match, substitute);
}

// OpenOutput and, when the group applies, ProcessFile; true when an output was written.
inline bool RewriteWith(CModelRewriter& rewriter, const CTransformGroup& group) {
    if (!rewriter.OpenOutput(group)) {
        return false;
    }
    rewriter.ProcessFile(group);
    return true;
}
