/*
 * Shows every group of the loaded transform table in a fixed-size, read-only list box whose
 * delegate draws tab stops. The constructor lays out the controls in dialog units and then fills
 * the list once through OnInitDialog. Close accepts the dialog, and DoModal turns the result into
 * IDOK or IDCANCEL.
 */
#include "geometry/qt/ShowTransformsDlg.h"

#include "geometry/TransformListing.h"
#include "platform/WinTypes.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/MainWnd.h"
#include "transformfile/TransformTable.h"

namespace {

// The list box's tab stops: the platform's default, every 32 dialog units.
constexpr int kTabStopDialogUnits = 32;

} // namespace

CShowTransformsDlg::CShowTransformsDlg(QWidget* parent)
    : QDialog(AfxGetSafeOwner(parent), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_tabStops(CDialogUnits(DialogFont()).X(kTabStopDialogUnits), this), m_lstTransforms(this),
      m_btnClose(this) {
    setWindowTitle(QStringLiteral("Listing of All Transforms"));
    setFont(DialogFont());
    const CDialogUnits units(font());
    // Every size and rectangle is mapped through the dialog's font, so the layout scales with that
    // font.
    setFixedSize(units.MapDialogSize(415, 326));

    m_btnClose.setText(QStringLiteral("Close"));
    m_btnClose.setDefault(true);
    m_btnClose.setGeometry(units.MapDialogRect(358, 305, 50, 14));
    connect(&m_btnClose, &QPushButton::clicked, this, &QDialog::accept);

    m_lstTransforms.setGeometry(units.MapDialogRect(7, 25, 401, 271));
    // No selection and no focus keep the list display-only, leaving keyboard focus on Close.
    m_lstTransforms.setSelectionMode(QAbstractItemView::NoSelection);
    m_lstTransforms.setFocusPolicy(Qt::NoFocus);
    m_lstTransforms.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstTransforms.setUniformItemSizes(true);
    m_lstTransforms.setItemDelegate(&m_tabStops);

    OnInitDialog();
}

bool CShowTransformsDlg::OnInitDialog() {
    m_lstTransforms.clear();
    // The lines come sorted, as the sorted list box shows them.
    for (const std::string& line : FormatTransformListing(TransformTable())) {
        m_lstTransforms.addItem(QString::fromStdString(line));
    }
    m_btnClose.setFocus();
    return true;
}

int CShowTransformsDlg::DoModal() {
    // Only Close calls accept, so closing from the title bar or with Escape rejects and gives
    // IDCANCEL.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
