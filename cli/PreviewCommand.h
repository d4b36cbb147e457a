// tarvolin-batch --preview DIR: pictures of what each group would do to each source, and DIR/index.html
// showing them all with their counts, in place of the run: no output, no run log.
#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"

#include <string>

// After the transformation file is loaded (without opening the log). destDir names the outputs ("" for
// none). 0 done, 1 a source the run would fail or a rejected group, 2 no sources or DIR not writable.
ExitStatus RunPreview(const CCommandLine& commandLine, const std::string& transformFile,
                      const std::string& destDir, int rejectedGroups);
