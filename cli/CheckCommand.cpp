/*
 * Runs --check. The transformation file must first be readable, or the command exits with Usage.
 * After that the file's findings are gathered, then those for the destination and for the sources
 * when they are given. Each finding is printed as one line under the file name as the user gave
 * it. Any finding gives Failure.
 */
#include "cli/CheckCommand.h"

#include "check/JobCheck.h"
#include "cli/Console.h"
#include "cli/SourceList.h"
#include "cli/TransformFileArgument.h"

#include <cstdio>

ExitStatus RunCheck(const CCommandLine& commandLine) {
    // Progress output is turned off, since a check runs nothing.
    CConsole console(false);
    const std::optional<std::string> transformFile =
        ReadableTransformFile(commandLine.m_strTransformFile, console);
    if (!transformFile) {
        return ExitStatus::Usage;
    }
    CJobCheck check(*transformFile);
    check.CheckTransformFile();
    const std::optional<std::string> destDir =
        commandLine.m_bHasDestDir ? std::optional<std::string>(commandLine.m_strDestDir) : std::nullopt;
    // CheckSources includes the destination check. A -d without sources checks only the folder.
    // With neither, the file's own DestDir is not checked here.
    if (!commandLine.m_arrSources.empty()) {
        check.CheckSources(destDir, ExpandSources(commandLine.m_arrSources));
    } else if (destDir) {
        check.CheckDestination(destDir);
    }
    const std::string shownFile = ShownTransformFile(commandLine.m_strTransformFile, *transformFile);
    const std::vector<CJobFinding> findings = check.GetFindings();
    for (const CJobFinding& finding : findings) {
        PrintLine(finding.Format(shownFile));
    }
    std::fflush(stdout);
    // Findings go to standard output only, so the exit status is the one signal that something was
    // found.
    return findings.empty() ? ExitStatus::Success : ExitStatus::Failure;
}
