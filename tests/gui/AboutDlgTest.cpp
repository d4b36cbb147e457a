/*
 * Tests the about dialog and its two link labels in Qt. They cover the title and version text,
 * each link's target, tooltip, underline, hand cursor and fit, and the label colours for normal,
 * hover and visited states. They also check mouse capture while hovering, that a single or double
 * click opens a link exactly once, tooltip enabling, and that OK closes the box. Every link a test
 * opens goes to the scoped handler member, which records the target in m_opened and refuses it.
 * init empties that list before each test function.
 */
#include "app/AboutDlg.h"

#include "gui/GuiTest.h"
#include "platform/qt/ShellOpen.h"

#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <string>
#include <vector>

namespace {

// Moves the mouse to a point in the label's coordinates, as the window system would deliver it.
void MoveTo(QWidget& label, QPoint local) {
    // The event carries no pressed buttons and a global point taken from mapToGlobal. sendEvent
    // delivers it at once, so the label's hover state and mouse grab can be checked straight after
    // the call returns.
    QMouseEvent move(QEvent::MouseMove, local, label.mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
}

// Renders the widget with grab() and scans every pixel for an exact match of the COLORREF's red,
// green and blue channels. It returns on the first match, and false when no pixel matches, for
// example when the widget has zero size.
bool ShowsColour(QWidget& widget, COLORREF colour) {
    const QImage image = widget.grab().toImage();
    const QColor wanted(static_cast<int>(GetRValue(colour)), static_cast<int>(GetGValue(colour)),
                        static_cast<int>(GetBValue(colour)));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == wanted) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class CAboutDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_opened.clear(); }

    void showsNameVersionAndLinks() {
        CAboutDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("About Tarvolin"));
        QVERIFY(!dlg.findChildren<QLabel*>().isEmpty());
        bool versionFound = false;
        for (const QLabel* label : dlg.findChildren<QLabel*>()) {
            versionFound = versionFound || label->text() == QStringLiteral("Tarvolin Version 1.2");
        }
        QVERIFY(versionFound);
        QCOMPARE(dlg.m_homePageLabel.GetLinkTarget(), std::string(CAboutDlg::kHomePage));
        QCOMPARE(dlg.m_emailLabel.GetLinkTarget(), std::string("mailto:") + CAboutDlg::kEmailAddress);
        QCOMPARE(dlg.m_homePageLabel.toolTip(), QStringLiteral("Click Here to go Dorran's home page."));
        QCOMPARE(dlg.m_emailLabel.toolTip(), QStringLiteral("Click here to e-mail Dorran."));
        for (const CLinkLabel* label : {&dlg.m_emailLabel, &dlg.m_homePageLabel}) {
            QVERIFY(label->font().underline());
            QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
            // The address must not be cut off by its control's width.
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
        }
    }

    void hoverCapturesAndClickVisits() {
        CAboutDlg dlg;
        dlg.show();
        CLinkLabel& label = dlg.m_homePageLabel;
        QCOMPARE(label.CtlColor(), RGB(0, 0, 255));
        QVERIFY(ShowsColour(label, RGB(0, 0, 255)));

        // Entering the label turns it red and makes it the mouse grabber, so it still receives the
        // move that takes the pointer outside its rectangle.
        MoveTo(label, QPoint(2, 2));
        QVERIFY(label.IsHover());
        QCOMPARE(label.CtlColor(), RGB(255, 0, 0));
        QCOMPARE(QWidget::mouseGrabber(), &label);
        QVERIFY(ShowsColour(label, RGB(255, 0, 0)));

        MoveTo(label, QPoint(3, 3));
        QVERIFY(label.IsHover());
        // (-5, height + 5) lies outside the label on both axes, so hover ends, the grab is
        // released and the colour returns to blue.
        MoveTo(label, QPoint(-5, label.height() + 5));
        QVERIFY(!label.IsHover());
        QCOMPARE(label.CtlColor(), RGB(0, 0, 255));
        QVERIFY(QWidget::mouseGrabber() == nullptr);

        MoveTo(label, QPoint(2, 2));
        QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        // The desktop refused the target; the label is visited all the same.
        QCOMPARE(m_opened, std::vector<std::string>{CAboutDlg::kHomePage});
        QVERIFY(label.IsVisited());
        // Once visited, the colour stays the same whether the pointer leaves or comes back, as the
        // next four calls show.
        QCOMPARE(label.CtlColor(), RGB(5, 34, 143));
        QVERIFY(ShowsColour(label, RGB(5, 34, 143)));
        MoveTo(label, QPoint(-5, -5));
        QCOMPARE(label.CtlColor(), RGB(5, 34, 143));
        MoveTo(label, QPoint(2, 2));
        QCOMPARE(label.CtlColor(), RGB(5, 34, 143));

        // Hiding the box lets the mouse go.
        dlg.hide();
        QVERIFY(QWidget::mouseGrabber() == nullptr);

        // A fresh dialog starts unvisited, so the visited state belongs to the label instance and
        // is not shared.
        CAboutDlg next;
        QVERIFY(!next.m_homePageLabel.IsVisited());
    }

    void aDoubleClickOpensTheLinkOnce() {
        CAboutDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The point is 3 pixels in from the left edge at half the label's height, mapped into
        // dialog coordinates because the double click is sent to the dialog's window handle.
        const QPoint onLink = dlg.m_emailLabel.mapTo(&dlg, QPoint(3, dlg.m_emailLabel.height() / 2));
        QTest::mouseDClick(dlg.windowHandle(), Qt::LeftButton, Qt::NoModifier, onLink);
        QCOMPARE(m_opened, std::vector<std::string>{std::string("mailto:") + CAboutDlg::kEmailAddress});
    }

    void tooltipNeedsToBeEnabled() {
        CLinkLabel label;
        label.setText(QStringLiteral("somewhere"));
        // Until EnableToolTip(true), SetToolTipText changes nothing. After EnableToolTip(false),
        // the last text shown stays in place.
        label.PreSubclassWindow();
        label.SetToolTipText("ignored");
        QVERIFY(label.toolTip().isEmpty());
        label.EnableToolTip(true);
        label.SetToolTipText("shown");
        QCOMPARE(label.toolTip(), QStringLiteral("shown"));
        label.EnableToolTip(false);
        label.SetToolTipText("ignored again");
        QCOMPARE(label.toolTip(), QStringLiteral("shown"));
    }

    void okClosesTheBox() {
        CAboutDlg dlg;
        // open() shows the dialog without blocking, so the button can be clicked on the next
        // lines.
        dlg.open();
        const auto buttons = dlg.findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        QVERIFY(buttons.front()->isDefault());
        buttons.front()->click();
        QCOMPARE(dlg.result(), static_cast<int>(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
    }

private:
    // Targets in the order the handler received them.
    std::vector<std::string> m_opened;
    // Every link is handed here for the whole class: the desktop refuses it.
    const CScopedShellOpenHandler m_desktop{[this](const std::string& target) {
        m_opened.push_back(target);
        return false;
    }};
};

namespace {
// Registers the test class during static initialisation so the GUI test runner can find it.
const bool registered = RegisterGuiTest<CAboutDlgTest>();
} // namespace

#include "AboutDlgTest.moc"
