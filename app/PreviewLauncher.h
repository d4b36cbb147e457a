// CPreviewLauncher: the window program's way to the preview. It writes the report page of the selected
// sources into a temporary folder of its own, kept while the launcher lives and emptied for each
// preview, and hands the page to the desktop's browser.
#pragma once

#include "geometry/TransformGroup.h"

#include <QTemporaryDir>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CPreviewLauncher {
public:
    // sources in run order; destDir names the outputs as the run would ("" by their file names alone);
    // transformFile is the name the page gives the table. A folder or file that cannot be written, or a
    // page the desktop does not open, is told in a message box. Sources the run would fail get no box:
    // the page lists them. Returns whether the page was handed to the browser.
    bool Show(const std::vector<std::string>& sources, const std::string& destDir,
              std::span<const CTransformGroup> table, const std::string& transformFile);

private:
    // The folder for this preview, emptied of the last one's; CFileException when it cannot be made.
    std::string FreshFolder();
    // The page's path; CFileException when a file cannot be written.
    std::string WritePage(const std::vector<std::string>& sources, const std::string& destDir,
                          std::span<const CTransformGroup> table, const std::string& transformFile);

    std::optional<QTemporaryDir> m_root;
};
