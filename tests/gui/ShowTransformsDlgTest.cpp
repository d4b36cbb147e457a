/*
 * Tests the dialog that lists the transform table as read-only text lines. Each test installs its
 * own table with CScopedTransformTable, which holds for the test's scope, then builds the dialog
 * and reads the list through Lines. The tests cover the line format per group, numeric ordering
 * past ten groups, an empty table, tab stops measured in dialog units, and the single Close
 * button.
 */
#include "geometry/qt/ShowTransformsDlg.h"

#include "gui/GuiTest.h"
#include "platform/qt/DialogUnits.h"
#include "support/ModelTestSupport.h"
#include "support/ScopedTransformTable.h"

#include <QTest>
#include <vector>

namespace {

std::vector<CTransformGroup> DefaultGroups(std::size_t count) {
    // Every group is a copy of one default with empty match and substitute.
    return std::vector<CTransformGroup>(count, MakeDefaultGroup("", ""));
}

QStringList Lines(const CShowTransformsDlg& dlg) {
    QStringList lines;
    for (int i = 0; i < dlg.m_lstTransforms.count(); ++i) {
        lines << dlg.m_lstTransforms.item(i)->text();
    }
    return lines;
}

} // namespace

class CShowTransformsDlgTest : public QObject {
    Q_OBJECT

private slots:
    // A line starts with the index right-aligned in four characters and "a", then tab-separated
    // fields. Group 1 also gets a "b" line for its texture settings, with the bitmap lowercased,
    // and a "c" line for its position; group 0 sets neither and has only its "a" line.
    void listsEachGroupsLines() {
        std::vector<CTransformGroup> groups = DefaultGroups(2);
        groups[0].SetMatch("*");
        groups[0].SetSubstitute("x");
        groups[0].SetRotate(0, 0, 90);
        groups[1].SetMatch("helm*");
        groups[1].SetSubstitute("helm*_big");
        groups[1].SetScale(2, 2, 2.5);
        groups[1].SetTBitmap("Helm");
        groups[1].SetTTranslate(0.5, 0);
        groups[1].SetPosition(1, 2, 3);
        const CScopedTransformTable table(groups);

        CShowTransformsDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Listing of All Transforms"));
        QCOMPARE(
            Lines(dlg),
            (QStringList{"   0a *\tx\tscale(1.0000, 1.0000, 1.0000)\trotate(0, 0, 90)\ttranslate(0.0000, "
                         "0.0000, 0.0000)",
                         "   1a helm*\thelm*_big\tscale(2.0000, 2.0000, 2.5000)\trotate(0, 0, 0)\t"
                         "translate(0.0000, 0.0000, 0.0000)",
                         "   1b\thelm\ttscale(1.0000, 1.0000)\ttrotate(z=0)\tttranslate(0.5000, 0.0000)",
                         "   1c\t\tposition(1.0000, 2.0000, 3.0000)"}));
        QCOMPARE(dlg.m_lstTransforms.selectionMode(), QAbstractItemView::NoSelection);
    }

    // Twelve groups check that 10 and 11 follow 9; arg(i, 4) pads to the same width, "   0a " up
    // to "  11a ".
    void twelveGroupsAreInNumericOrder() {
        const CScopedTransformTable table(DefaultGroups(12));
        CShowTransformsDlg dlg;
        const QStringList lines = Lines(dlg);
        QCOMPARE(lines.size(), 12);
        for (int i = 0; i < 12; ++i) {
            QVERIFY2(lines[i].startsWith(QStringLiteral("%1a ").arg(i, 4)), qPrintable(lines[i]));
        }
    }

    void anEmptyTableListsNothing() {
        const CScopedTransformTable table;
        CShowTransformsDlg dlg;
        QCOMPARE(dlg.m_lstTransforms.count(), 0);
    }

    // X(n) is n·BaseX/4, so 32 dialog units is 8·BaseX pixels.
    void tabsStopEvery32DialogUnits() {
        CShowTransformsDlg dlg;
        const auto* delegate = dynamic_cast<const CTabStopDelegate*>(dlg.m_lstTransforms.itemDelegate());
        QVERIFY(delegate != nullptr);
        QCOMPARE(delegate->TabStop(), static_cast<qreal>(8 * CDialogUnits(dlg.font()).BaseX()));
    }

    // The only button is Close; it is the default and accepts the dialog.
    void closeEndsTheDialog() {
        CShowTransformsDlg dlg;
        dlg.open();
        const auto buttons = dlg.findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.front()->text(), QStringLiteral("Close"));
        QVERIFY(buttons.front()->isDefault());
        buttons.front()->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), static_cast<int>(QDialog::Accepted));
    }
};

namespace {
const bool registered = RegisterGuiTest<CShowTransformsDlgTest>();
} // namespace

#include "ShowTransformsDlgTest.moc"
