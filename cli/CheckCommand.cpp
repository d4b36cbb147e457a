#include "cli/CheckCommand.h"

#include "check/JobCheck.h"
#include "cli/Console.h"
#include "cli/SourceList.h"
#include "cli/TransformFileArgument.h"

#include <cstdio>

ExitStatus RunCheck(const CCommandLine& commandLine) {
    const std::string transformFile = TransformFilePath(commandLine.m_strTransformFile);
    if (!CanReadTransformFile(transformFile)) {
        CConsole(false).Message("cannot read the transformation file " + transformFile);
        return ExitStatus::Usage;
    }
    CJobCheck check(transformFile);
    check.CheckTransformFile();
    const std::optional<std::string> destDir =
        commandLine.m_bHasDestDir ? std::optional<std::string>(commandLine.m_strDestDir) : std::nullopt;
    if (!commandLine.m_arrSources.empty()) {
        check.CheckSources(destDir, ExpandSources(commandLine.m_arrSources));
    } else if (destDir) {
        check.CheckDestination(destDir);
    }
    // Findings name the file as the user gave it.
    const std::string shownFile =
        commandLine.m_strTransformFile.empty() ? transformFile : commandLine.m_strTransformFile;
    const std::vector<CJobFinding> findings = check.GetFindings();
    for (const CJobFinding& finding : findings) {
        const std::string line = finding.Format(shownFile) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    std::fflush(stdout);
    return findings.empty() ? ExitStatus::Success : ExitStatus::Failure;
}
