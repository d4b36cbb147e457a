#include "app/PreviewLauncher.h"

#include "platform/Exceptions.h"
#include "platform/MessageBox.h"
#include "platform/qt/ShellOpen.h"
#include "preview/PreviewRun.h"

#include <QApplication>
#include <QDir>
#include <QUrl>

namespace {

// The wait cursor while the pictures are drawn, which takes a moment for large models.
class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

} // namespace

bool CPreviewLauncher::Show(const std::vector<std::string>& sources, const std::string& destDir,
                            std::span<const CTransformGroup> table, const std::string& transformFile) {
    std::string index;
    try {
        index = WritePage(sources, destDir, table, transformFile);
    } catch (const CFileException& error) {
        AfxMessageBox("Cannot write the preview: " + error.m_strFileName);
        return false;
    }
    const QUrl page = QUrl::fromLocalFile(QString::fromStdString(index));
    if (!ShellOpen(page.toString(QUrl::FullyEncoded).toStdString())) {
        AfxMessageBox("Failed to open the preview in the browser: " + index);
        return false;
    }
    return true;
}

std::string CPreviewLauncher::WritePage(const std::vector<std::string>& sources, const std::string& destDir,
                                        std::span<const CTransformGroup> table,
                                        const std::string& transformFile) {
    const CWaitCursor waiting;
    const std::string folder = FreshFolder();
    // A box per failing source would stop the preview at each one to say what the page lists anyway.
    const CScopedMessageBoxHandler silenced([](const std::string&, UINT) { return IDOK; });
    CPreviewRun preview(folder, destDir);
    for (const std::string& source : sources) {
        preview.AddSource(source, table);
    }
    return preview.WriteIndex(transformFile);
}

std::string CPreviewLauncher::FreshFolder() {
    if (!m_root) {
        // Not QDir::tempPath(): for a TMPDIR that does not exist it gives "", which would put the folder
        // into the root folder.
        QString base = qEnvironmentVariable("TMPDIR");
        if (base.isEmpty()) {
            base = QStringLiteral("/tmp");
        }
        m_root.emplace(base + QStringLiteral("/Tarvolin-preview-XXXXXX"));
        if (!m_root->isValid()) {
            m_root.reset();
            throw CFileException(CFileException::genericException, 0, base.toStdString());
        }
    }
    // A folder inside the private one: only this program can put anything between removing and making.
    const QString folder = m_root->filePath(QStringLiteral("preview"));
    if (!QDir(folder).removeRecursively()) {
        throw CFileException(CFileException::accessDenied, 0, folder.toStdString());
    }
    return folder.toStdString();
}
