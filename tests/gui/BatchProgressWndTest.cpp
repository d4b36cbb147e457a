/*
 * Tests the progress window in Qt. The areas covered are its starting state, the percentage in the
 * caption, literal message text, layout margins, and cancelling by Escape or by the Cancel button.
 * Further tests cover which window BeginModal disables and re-enables, and the window's behaviour
 * once it has been destroyed. They also check focus handling while events are pumped and the
 * saving and restoring of its position in the profile. Each test builds its own window over the
 * shared m_owner widget. init deletes the profile file, re-enables and shows m_owner and makes it
 * the main window, and cleanup clears the main window again. This lets position tests start with
 * nothing saved.
 */
#include "support/qt/BatchProgressWnd.h"

#include "gui/GuiTest.h"
#include "platform/qt/AppProfile.h"
#include "platform/qt/MainWnd.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <cstdlib>

namespace {

// Base caption passed to every window; the percentage tests expect " [N%]" appended to it.
const std::string kCaption = "Tarvolin Progress";

// A left-button release at a point given in the button's coordinates, queued as input would be.
void PostRelease(QWidget& target, QPoint local) {
    // The heap event is handed to the queue, which takes ownership of it. It is delivered only
    // when events are next processed, here inside PumpMessages.
    QCoreApplication::postEvent(&target,
                                new QMouseEvent(QEvent::MouseButtonRelease, local, target.mapToGlobal(local),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

} // namespace

class CBatchProgressWndTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Without this, a position saved by an earlier test would be restored and the "never
        // saved" row would not centre.
        QFile::remove(QString::fromStdString(ProfileFilePath()));
        m_owner.setGeometry(100, 100, 400, 300);
        m_owner.setEnabled(true);
        m_owner.show();
        AfxSetMainWnd(&m_owner);
    }

    void cleanup() { AfxSetMainWnd(nullptr); }

    void startsShownOnTopWithoutCloseBox() {
        CBatchProgressWnd wnd(&m_owner, kCaption, false);
        QVERIFY(wnd.HasWindow());
        QVERIFY(wnd.isVisible());
        QCOMPARE(wnd.windowTitle(), QString::fromStdString(kCaption));
        QVERIFY(wnd.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!wnd.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!wnd.windowFlags().testFlag(Qt::WindowSystemMenuHint));
        QCOMPARE(wnd.m_btnCancel.text(), QStringLiteral(" Cancel "));
        QVERIFY(wnd.m_wndMessage.text().isEmpty());
        QCOMPARE(wnd.m_wndBar.value(), 0);
        QVERIFY(!wnd.m_bModalMode);
        QVERIFY(!wnd.m_bCancelRequested);
        // Defaults are a range of 0 to 100, a step of 1 and four text lines, which the layout test
        // relies on for the message height.
        QCOMPARE(wnd.m_nRangeLower, 0);
        QCOMPARE(wnd.m_nRangeUpper, 100);
        QCOMPARE(wnd.m_nStepSize, 1);
        QCOMPARE(wnd.m_nTextLines, 4);
        QVERIFY(wnd.isEnabled() && m_owner.isEnabled());
    }

    void captionShowsThePercentage_data() {
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<QStringList>("captions");
        const QString plain = QString::fromStdString(kCaption);
        // Worked percentages: 1/4 gives 25%, and 2/3 is 66.7% shown as 67. With 0..400, one step
        // is 0.25%, which rounds to 0 and leaves the caption plain; two steps are 0.5%, which
        // rounds half up to 1%. With bounds of 5..5 the span is zero and no percentage is ever
        // added.
        QTest::newRow("four files") << 0 << 4
                                    << QStringList{plain + " [25%]", plain + " [50%]", plain + " [75%]",
                                                   plain + " [100%]"};
        QTest::newRow("three files round half up")
            << 0 << 3 << QStringList{plain + " [33%]", plain + " [67%]", plain + " [100%]"};
        QTest::newRow("below one percent keeps the plain caption")
            << 0 << 400 << QStringList{plain, plain + " [1%]"};
        QTest::newRow("equal bounds never change it") << 5 << 5 << QStringList{plain, plain, plain};
    }

    void captionShowsThePercentage() {
        QFETCH(int, lower);
        QFETCH(int, upper);
        QFETCH(QStringList, captions);
        CBatchProgressWnd wnd(&m_owner, kCaption, false);
        wnd.SetRange(lower, upper, 1);
        for (int i = 0; i < captions.size(); ++i) {
            wnd.Step();
            QCOMPARE(wnd.windowTitle(), captions[i]);
        }
        // In every row, including 5..5, m_nPosition equals the number of Step calls made.
        QCOMPARE(wnd.m_nPosition, static_cast<int>(captions.size()));
    }

    void textIsShownLiterally() {
        CBatchProgressWnd wnd(&m_owner, kCaption, false);
        // The text holds percent signs, ampersands, printf-style specifiers and a newline. All of
        // them must come back unchanged, shown as plain text with no wrapping.
        const std::string text = "Processing 100% & more: a&b %s %d\nsecond line";
        wnd.SetText(text);
        QCOMPARE(wnd.m_wndMessage.text().toStdString(), text);
        QCOMPARE(wnd.m_wndMessage.textFormat(), Qt::PlainText);
        QVERIFY(!wnd.m_wndMessage.wordWrap());
    }

    void layoutKeepsTheMargins() {
        // Expected geometry: 10-pixel margins, and a 390-pixel message at (10, 10) at least four
        // font lines tall. The button is right-aligned under the message with a 10-pixel gap above
        // and a 10-pixel margin below. The bar sits left of it with a 10-pixel gap and equal space
        // above and below relative to the button.
        CBatchProgressWnd wnd(&m_owner, kCaption, true);
        const QRect message = wnd.m_wndMessage.geometry();
        const QRect button = wnd.m_btnCancel.geometry();
        const QRect bar = wnd.m_wndBar.geometry();
        QCOMPARE(message.topLeft(), QPoint(10, 10));
        QCOMPARE(message.width(), 390);
        QVERIFY(message.height() >= 4 * QFontMetrics(wnd.m_fontMessage).height());
        QCOMPARE(wnd.width() - (message.x() + message.width()), 10);
        QCOMPARE(button.x() + button.width(), message.x() + message.width());
        QCOMPARE(button.y(), message.y() + message.height() + 10);
        QCOMPARE(wnd.height() - (button.y() + button.height()), 10);
        QCOMPARE(bar.x(), 10);
        QCOMPARE(bar.x() + bar.width() + 10, button.x());
        QCOMPARE(bar.y() - button.y(), (button.y() + button.height()) - (bar.y() + bar.height()));
        QVERIFY(button.width() >
                QFontMetrics(wnd.m_fontMessage).horizontalAdvance(QStringLiteral(" Cancel  ")));
    }

    void escapeCancelsOnlyWhenAllowed_data() {
        QTest::addColumn<bool>("cancelOnEscape");
        QTest::newRow("allowed") << true;
        QTest::newRow("not allowed") << false;
    }

    void escapeCancelsOnlyWhenAllowed() {
        QFETCH(bool, cancelOnEscape);
        CBatchProgressWnd wnd(&m_owner, kCaption, false);
        // BeginModal comes first, so the posted Escape is handled by PumpMessages. Its return
        // value, the cancel flag and the hidden state all follow cancelOnEscape.
        QVERIFY(wnd.BeginModal("Progress", false));
        QCoreApplication::postEvent(&wnd, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCOMPARE(wnd.PumpMessages(cancelOnEscape), cancelOnEscape);
        QCOMPARE(wnd.m_bCancelRequested, cancelOnEscape);
        QCOMPARE(wnd.IsCancelRequested(), cancelOnEscape);
        QCOMPARE(wnd.isVisible(), !cancelOnEscape);
    }

    void cancelClickHidesAndKeepsTheOwnerDisabledUntilDeleted() {
        auto wnd = std::make_unique<CBatchProgressWnd>(&m_owner, kCaption, false);
        QVERIFY(wnd->BeginModal("Progress", false));
        wnd->SetRange(0, 4, 1);
        wnd->Step();
        QVERIFY(!m_owner.isEnabled());

        // A release outside the button's rectangle is not taken as a cancel. The release at the
        // centre is, although no press event was posted before it.
        PostRelease(wnd->m_btnCancel, QPoint(-3, -3));
        QVERIFY(!wnd->PumpMessages(false));

        PostRelease(wnd->m_btnCancel, wnd->m_btnCancel.rect().center());
        QVERIFY(wnd->PumpMessages(false));
        QVERIFY(wnd->m_bCancelRequested);
        QVERIFY(!wnd->isVisible());
        // Cancelling hides the window but leaves the owner disabled, since the window object still
        // exists.
        QVERIFY(!m_owner.isEnabled());

        // The posted close destroys the window; the object goes on doing nothing.
        QCoreApplication::processEvents();
        QVERIFY(!wnd->HasWindow());
        const QString caption = wnd->windowTitle();
        // Step and SetBarPosition return the position reached by the single Step before the
        // cancel. The range stays 0..4 and the caption and text stay as they were.
        QCOMPARE(wnd->Step(), 1);
        QCOMPARE(wnd->SetBarPosition(3), 1);
        wnd->SetRange(0, 10, 2);
        wnd->SetText("ignored");
        wnd->EnsureVisible();
        QCOMPARE(wnd->m_nRangeUpper, 4);
        QCOMPARE(wnd->windowTitle(), caption);
        QVERIFY(wnd->m_wndMessage.text().isEmpty());
        QVERIFY(!wnd->isVisible());
        // PumpMessages keeps reporting the earlier cancel request.
        QVERIFY(wnd->PumpMessages(true));
        QVERIFY(!m_owner.isEnabled());

        // Only deleting the object re-enables the owner.
        wnd.reset();
        QVERIFY(m_owner.isEnabled());
    }

    void inputAfterACancelStaysQueued() {
        CBatchProgressWnd wnd(&m_owner, kCaption, false);
        QVERIFY(wnd.BeginModal("Progress", false));
        // Another window of the program, which a key typed after Escape is meant for.
        QLineEdit other;
        other.show();
        other.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // Escape goes to the progress window's QWindow and the X to the line edit's. PumpMessages
        // stops after handling the Escape, so the X waits in the queue until processEvents
        // delivers it.
        QCoreApplication::postEvent(wnd.windowHandle(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(other.windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_X,
                                                                        Qt::NoModifier, QStringLiteral("x")));

        QVERIFY(wnd.PumpMessages(true));
        QVERIFY(other.text().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(other.text(), QStringLiteral("x"));
    }

    void thePumpTakesTheFocusOnlyFromWithinTheProgram_data() {
        QTest::addColumn<bool>("programHasFocus");
        QTest::newRow("another window of the program has it") << true;
        QTest::newRow("another program has it") << false;
    }

    void thePumpTakesTheFocusOnlyFromWithinTheProgram() {
        QFETCH(bool, programHasFocus);
        CBatchProgressWnd wnd(&m_owner, kCaption, false);
        QVERIFY(wnd.BeginModal("Progress", false));
        // A separate top-level widget takes activation away from the progress window before the
        // pump runs.
        auto elsewhere = std::make_unique<QWidget>();
        elsewhere->show();
        QVERIFY(QTest::qWaitForWindowActive(elsewhere.get()));
        if (!programHasFocus) {
            // The window that has the focus goes away: no window of the program has it any more.
            elsewhere.reset();
            QVERIFY(QGuiApplication::focusWindow() == nullptr);
        }
        // The pump activates the progress window only if some window of the program holds the
        // focus.
        wnd.PumpMessages(true);
        QCoreApplication::processEvents();
        QCOMPARE(wnd.isActiveWindow(), programHasFocus);
        QCOMPARE(QGuiApplication::focusWindow() != nullptr, programHasFocus);
    }

    void cancelButtonItselfCancels() {
        CBatchProgressWnd wnd(&m_owner, kCaption, false);
        wnd.m_btnCancel.click();
        QVERIFY(wnd.m_bCancelRequested);
        QVERIFY(!wnd.isVisible());
        // Not modal: no close is posted, so the (hidden) window remains.
        QCoreApplication::processEvents();
        QVERIFY(wnd.HasWindow());
    }

    void beginModalDisablesTheLastEnabledWindowOfTheOwnerChain() {
        // inner is a child of m_owner. The window disables m_owner rather than inner, and deleting
        // it leaves both enabled.
        QWidget inner(&m_owner);
        auto wnd = std::make_unique<CBatchProgressWnd>(&inner, kCaption, false);
        QVERIFY(wnd->BeginModal("Progress", false));
        QCOMPARE(wnd->m_pDisabledOwner.data(), &m_owner);
        QVERIFY(!m_owner.isEnabled());
        QVERIFY(wnd->isEnabled());
        QVERIFY(wnd->m_bModalMode);
        wnd.reset();
        QVERIFY(m_owner.isEnabled());
        QVERIFY(inner.isEnabled());
    }

    void beginModalOverADisabledOwnerLeavesItAlone() {
        // With the owner already disabled, m_pDisabledOwner points at the window itself. The owner
        // is left untouched and is still disabled after the window is deleted.
        m_owner.setEnabled(false);
        auto wnd = std::make_unique<CBatchProgressWnd>(&m_owner, kCaption, false);
        QVERIFY(wnd->BeginModal("Progress", false));
        QCOMPARE(wnd->m_pDisabledOwner.data(), static_cast<QWidget*>(wnd.get()));
        QVERIFY(wnd->isEnabled());
        wnd.reset();
        QVERIFY(!m_owner.isEnabled());
    }

    void beginModalRecreatesAGoneWindow() {
        CBatchProgressWnd wnd(&m_owner, kCaption, false);
        // DestroyWindow returns true while a window exists and false once it is gone. BeginModal
        // then creates a new one with the caption it was given.
        QVERIFY(wnd.DestroyWindow());
        QVERIFY(!wnd.HasWindow());
        QVERIFY(!wnd.DestroyWindow());
        QVERIFY(wnd.BeginModal("Progress", false));
        QVERIFY(wnd.HasWindow());
        QVERIFY(wnd.isVisible());
        QCOMPARE(wnd.windowTitle(), QStringLiteral("Progress"));
    }

    void positionIsSavedAndRestored() {
        {
            // The destructor at the end of this scope saves the moved position as Settings X and
            // Y.
            CBatchProgressWnd wnd(&m_owner, kCaption, false);
            wnd.move(123, 77);
        }
        QCOMPARE(GetProfileInt("Settings", "X", -1), 123);
        QCOMPARE(GetProfileInt("Settings", "Y", -1), 77);
        CBatchProgressWnd again(&m_owner, kCaption, false);
        QCOMPARE(again.frameGeometry().topLeft(), QPoint(123, 77));
    }

    void positionIsSavedOnCancel() {
        CBatchProgressWnd wnd(&m_owner, kCaption, false);
        wnd.move(40, 50);
        // RequestCancel saves the position as well, without destroying the window.
        wnd.RequestCancel();
        QCOMPARE(GetProfileInt("Settings", "X", -1), 40);
        QCOMPARE(GetProfileInt("Settings", "Y", -1), 50);
    }

    void offScreenOrMissingPositionCentresOverTheOwner_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // -2 marks the row where nothing is written to the profile. The other rows save points off
        // the screen to the right, below or to the left, and every row must end up centred over
        // m_owner within 3 pixels.
        QTest::newRow("never saved") << -2 << -2;
        QTest::newRow("right of the screen") << 5000 << 10;
        QTest::newRow("below the screen") << 10 << 5000;
        QTest::newRow("left of the screen") << -40 << 10;
    }

    void offScreenOrMissingPositionCentresOverTheOwner() {
        QFETCH(int, x);
        QFETCH(int, y);
        if (x != -2) {
            WriteProfileInt("Settings", "X", x);
            WriteProfileInt("Settings", "Y", y);
        }
        CBatchProgressWnd wnd(&m_owner, kCaption, false);
        // Centred before its first showing, when the window frame's size is not known yet.
        const QPoint offset = wnd.frameGeometry().center() - m_owner.frameGeometry().center();
        QVERIFY2(std::abs(offset.x()) <= 3 && std::abs(offset.y()) <= 3,
                 qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
    }

private:
    // Owner shared by all tests; init resets its geometry, enabled state and visibility each time.
    QWidget m_owner;
};

namespace {
// Registers the test class during static initialisation so the GUI test runner can find it.
const bool registered = RegisterGuiTest<CBatchProgressWndTest>();
} // namespace

#include "BatchProgressWndTest.moc"
