// tarvolin-batch --check: prints the job check's findings, one line each, on standard output.
#pragma once

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"

// 0 nothing found, 1 findings, 2 an unreadable transformation file.
ExitStatus RunCheck(const CCommandLine& commandLine);
