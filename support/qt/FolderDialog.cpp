#include "support/qt/FolderDialog.h"

#include "platform/qt/FileDialogs.h"
#include "platform/qt/MainWnd.h"

CFolderDialog::CFolderDialog(const std::string& title, const char* initialPath, QWidget* parent, UINT flags)
    : m_strTitle(title), m_pParent(parent), m_nFlags(flags) {
    // A path that would not fit the platform's buffer is not preselected rather than cut.
    if (initialPath != nullptr && std::char_traits<char>::length(initialPath) < kMaxPath) {
        m_szInitialPath = initialPath;
    }
}

int CFolderDialog::DoModal() {
    // The dialog is modal over its parent, which blocks the parent's input as disabling it would.
    const FolderResult result =
        FileDialogs().BrowseForFolder({m_strTitle, m_szInitialPath, m_nFlags, AfxGetSafeOwner(m_pParent)});
    switch (result.outcome) {
    case FolderResult::Outcome::Cancelled:
        return -1;
    case FolderResult::Outcome::NoPath:
        return IDCANCEL;
    case FolderResult::Outcome::Chosen:
        break;
    }
    // A path longer than the platform's buffer is still returned whole: the window it is put into says
    // that it is too long at the next transfer.
    if (result.path.empty()) {
        return IDCANCEL;
    }
    m_szChosenPath = result.path;
    return IDOK;
}
