/*
 * Runs --preview. It expands the operands into sources, draws each source into a CPreviewRun with
 * the current table, prints the line WriteIndex returns, and turns failures into the exit status.
 */
#include "cli/PreviewCommand.h"

#include "cli/Console.h"
#include "cli/SourceList.h"
#include "cli/TransformFileArgument.h"
#include "platform/Exceptions.h"
#include "platform/MessageBox.h"
#include "preview/PreviewRun.h"
#include "res/Resource.h"
#include "transformfile/TransformTable.h"

#include <cstdio>

ExitStatus RunPreview(const CCommandLine& commandLine, const std::string& transformFile,
                      const std::string& destDir, int rejectedGroups) {
    const std::vector<std::string> sources = ExpandSources(commandLine.m_arrSources);
    if (sources.empty()) {
        AfxMessageBox(IDS_NO_FILES_SELECTED);
        return ExitStatus::Usage;
    }
    try {
        CPreviewRun preview(commandLine.m_strPreviewDir, destDir);
        for (const std::string& source : sources) {
            // Each source is drawn with the TransformTable() that is current now.
            preview.AddSource(source, TransformTable());
        }
        PrintLine(preview.WriteIndex(ShownTransformFile(commandLine.m_strTransformFile, transformFile)));
        std::fflush(stdout);
        // Groups rejected by the caller's load still make an otherwise clean preview a Failure.
        return preview.HasFailures() || rejectedGroups > 0 ? ExitStatus::Failure : ExitStatus::Success;
    } catch (const CFileException& error) {
        AfxMessageBox("cannot write the preview: " + error.m_strFileName);
        return ExitStatus::Usage;
    }
}
