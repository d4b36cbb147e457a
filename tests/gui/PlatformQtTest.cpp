/*
 * Tests the Qt platform layer. It checks that message boxes are built from framework-style MB_
 * flags and answered by a timer that clicks a button. It checks the open-file selection buffer
 * length and its limit, filter conversion to Qt form, dialog units, and where the profile INI
 * lives and how it is written. It also checks help launching with its fallback to the manual, and
 * the compiled-in resources. Help tests swap the message box and shell-open calls through
 * CHelpDesktop's scoped handlers, and file dialog tests answer through CFakeFileDialogs. Each test
 * restores what it changed when its scope ends.
 */
#include "gui/FakeFileDialogs.h"
#include "gui/GuiTest.h"
#include "platform/MessageBox.h"
#include "platform/ModulePath.h"
#include "platform/qt/AppProfile.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/HtmlHelp.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/ResourceImages.h"
#include "platform/qt/ShellOpen.h"
#include "res/Resource.h"
#include "support/ScopedEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

namespace {

// Answers the next modal message box with the given button, once its modal loop runs.
void AnswerNextBox(QMessageBox::StandardButton answer) {
    // A zero-delay single shot fires only once control reaches an event loop, here the modal loop
    // of the box about to open, so this must be called before the box is shown. If the active
    // modal widget is not a QMessageBox, nothing is clicked.
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr) {
            box->button(answer)->click();
        }
    });
}

// Returns an empty array when the file cannot be opened, so a comparison fails rather than the
// test stopping.
QByteArray ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The desktop as Help meets it: the targets handed to it, which it opens while accept holds, and the
// message boxes shown.
struct CHelpDesktop {
    // Texts of the message boxes shown, in order.
    std::vector<std::string> messages;
    // Targets handed to the shell, in order, whether or not they were accepted.
    std::vector<std::string> opened;
    bool accept = true;
    // The handlers are declared after the fields they write to, so they are destroyed first and no
    // handler outlives its vectors. Every box is answered IDOK at once.
    const CScopedMessageBoxHandler recorder{[this](const std::string& text, UINT) {
        messages.push_back(text);
        return IDOK;
    }};
    // Reads accept at call time, so a test can make later launches fail by clearing it between
    // calls.
    const CScopedShellOpenHandler shell{[this](const std::string& target) {
        opened.push_back(target);
        return accept;
    }};
};

} // namespace

class CPlatformQtTest : public QObject {
    Q_OBJECT

private slots:
    // Each row maps MB_ flags to the expected icon, button set and default button. MB_DEFBUTTON2
    // with MB_YESNO picks the second button, No.
    void messageBoxStyles_data() {
        QTest::addColumn<UINT>("type");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::newRow("plain OK") << MB_OK << int{QMessageBox::NoIcon} << int{QMessageBox::Ok}
                                  << int{QMessageBox::Ok};
        QTest::newRow("exclamation") << (MB_OK | MB_ICONEXCLAMATION) << int{QMessageBox::Warning}
                                     << int{QMessageBox::Ok} << int{QMessageBox::Ok};
        QTest::newRow("question, No by default")
            << (MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) << int{QMessageBox::Question}
            << int{QMessageBox::Yes | QMessageBox::No} << int{QMessageBox::No};
    }

    void messageBoxStyles() {
        QFETCH(UINT, type);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        // The %, & and tags must come through literally, which the PlainText check confirms.
        const auto box = CreateQtMessageBox("50% & <b>not bold</b>", type);
        QCOMPARE(box->windowTitle(), QStringLiteral("Tarvolin"));
        QCOMPARE(box->text(), QStringLiteral("50% & <b>not bold</b>"));
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(int{box->icon()}, icon);
        QCOMPARE(int{box->standardButtons()}, buttons);
        // defaultButton() yields the push button, and standardButton() maps it back to the enum so
        // it can be compared as an int.
        QCOMPARE(int{box->standardButton(box->defaultButton())}, defaultButton);
    }

    void messageBoxAnswers() {
        // Routes AfxMessageBox to the real Qt box for this scope, so the timer's click decides the
        // result: Ok gives IDOK, Yes gives IDYES, No gives IDNO.
        const CScopedMessageBoxHandler qtBoxes(QtMessageBox);
        AnswerNextBox(QMessageBox::Ok);
        QCOMPARE(AfxMessageBox("Finished Processing!"), IDOK);
        AnswerNextBox(QMessageBox::Yes);
        QCOMPARE(AfxMessageBox("Continue ?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDYES);
        AnswerNextBox(QMessageBox::No);
        QCOMPARE(AfxMessageBox("Continue ?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    }

    void selectionBufferLength() {
        // Single selection: "/d/a.mdl" is 8 characters plus one NUL, giving 9.
        QCOMPARE(SelectionBufferLength({"/d/a.mdl"}, false), std::size_t{9});
        // Multi-select adds the closing second NUL: 8 + 1 + 1 = 10.
        QCOMPARE(SelectionBufferLength({"/d/a.mdl"}, true), std::size_t{10});
        // "/d", NUL, "a.mdl", NUL, "bb.mdl", NUL, NUL.
        QCOMPARE(SelectionBufferLength({"/d/a.mdl", "/d/bb.mdl"}, true), std::size_t{17});
        // The folder of a root-level file is "/": 1, NUL, "a.mdl" with its NUL is 6, "b.mdl" with
        // its NUL is 6, then the final NUL, 15 in all.
        QCOMPARE(SelectionBufferLength({"/a.mdl", "/b.mdl"}, true), std::size_t{1 + 1 + 6 + 6 + 1});
    }

    // The first name is "a" plus 32765 x's, 32766 characters. The second is "b" plus n − 1 y's, n
    // characters. The total is 32772 + n, so 32764 gives exactly 65536, the maxFile below, and
    // 32765 gives one more.
    void openFileDialogKeepsTheBufferLimit_data() {
        QTest::addColumn<int>("secondNameLength");
        QTest::addColumn<bool>("fits");
        // "/d" NUL a... NUL b... NUL NUL: 2 + 1 + 32766 + 1 + n + 1 + 1.
        QTest::newRow("exactly 65,536 characters") << 32764 << true;
        QTest::newRow("one character more") << 32765 << false;
    }

    void openFileDialogKeepsTheBufferLimit() {
        QFETCH(int, secondNameLength);
        QFETCH(bool, fits);
        CFakeFileDialogs dialogs;
        const std::vector<std::string> paths{
            "/d/a" + std::string(32765, 'x'),
            "/d/b" + std::string(static_cast<std::size_t>(secondNameLength) - 1, 'y')};
        // The fake dialog hands these paths back; RunOpenFileDialog then measures them against
        // maxFile.
        dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok, paths, 0};
        OpenFileRequest request;
        request.allowMultiSelect = true;
        request.maxFile = 0x10000;
        const OpenFileResult result = RunOpenFileDialog(request);
        if (fits) {
            QVERIFY(result.outcome == OpenFileResult::Outcome::Ok);
            QCOMPARE(result.paths, paths);
        } else {
            // An oversized selection becomes a failure with FNERR_BUFFERTOOSMALL, and the paths
            // are dropped.
            QVERIFY(result.outcome == OpenFileResult::Outcome::Failed);
            QCOMPARE(result.errorCode, FNERR_BUFFERTOOSMALL);
            QVERIFY(result.paths.empty());
        }
    }

    void openFileDialogPassesCancelAndFailureOn() {
        CFakeFileDialogs dialogs;
        OpenFileRequest request;
        request.title = "Select Files to Process";
        dialogs.m_fileAnswer = {OpenFileResult::Outcome::Cancelled, {}, 0};
        QVERIFY(RunOpenFileDialog(request).outcome == OpenFileResult::Outcome::Cancelled);
        // Whatever error code the dialog reports is passed on unchanged.
        dialogs.m_fileAnswer = {OpenFileResult::Outcome::Failed, {}, 0x3002};
        const OpenFileResult failed = RunOpenFileDialog(request);
        QVERIFY(failed.outcome == OpenFileResult::Outcome::Failed);
        QCOMPARE(failed.errorCode, 0x3002u);
        // Each run reaches the dialog once and carries the request's title through.
        QCOMPARE(dialogs.m_fileRequests.size(), std::size_t{2});
        QCOMPARE(dialogs.m_fileRequests.front().title, request.title);
    }

    // Framework filters are name|patterns pairs ended by "||". Qt form writes "name (patterns)"
    // with semicolons turned into spaces and joins entries with ";;". A name that already ends in
    // its parenthesised patterns is kept as is, and an empty string stays empty.
    void filtersInQtForm() {
        QCOMPARE(QtFilterFromFramework("Orvane Model Files (*.mdl)|*.mdl||"),
                 std::string("Orvane Model Files (*.mdl)"));
        QCOMPARE(QtFilterFromFramework("Text|*.txt;*.log|All (*.*)|*.*||"),
                 std::string("Text (*.txt *.log);;All (*.*)"));
        QCOMPARE(QtFilterFromFramework(""), std::string());
    }

    // BaseY is the font's line height and BaseX the average width of the 52 letters, within half a
    // pixel. X(n) is n·BaseX/4 and Y(n) is n·BaseY/8, so MapDialogRect(8,16,40,24) gives 2, 2, 10
    // and 3 base units.
    void dialogUnitsFollowTheFont() {
        const QFont font = DialogFont();
        QCOMPARE(font.pointSize(), 8);
        const CDialogUnits units(font);
        const QFontMetrics metrics(font);
        QCOMPARE(units.BaseY(), metrics.height());
        const double average = metrics.horizontalAdvance(
                                   QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                               52.0;
        QVERIFY(std::abs(units.BaseX() - average) <= 0.5);
        QCOMPARE(units.X(4), units.BaseX());
        QCOMPARE(units.Y(8), units.BaseY());
        QCOMPARE(units.X(400), 100 * units.BaseX());
        QCOMPARE(units.MapDialogRect(8, 16, 40, 24),
                 QRect(2 * units.BaseX(), 2 * units.BaseY(), 10 * units.BaseX(), 3 * units.BaseY()));
    }

    void profileLivesInTheConfigurationFolder() {
        // The scratch folder and its contents are deleted when the test ends.
        QTemporaryDir scratch;
        // A folder that does not exist yet: writing creates it.
        const CScopedEnv config("XDG_CONFIG_HOME",
                                scratch.filePath(QStringLiteral("new/config")).toLocal8Bit().constData());
        const std::string path = ProfileFilePath();
        QCOMPARE(QString::fromStdString(path), scratch.filePath(QStringLiteral("new/config/Tarvolin.INI")));
        // A missing key returns the supplied default.
        QCOMPARE(GetProfileInt("Settings", "X", -1), -1);
        QVERIFY(WriteProfileInt("Settings", "X", 17));
        QVERIFY(WriteProfileInt("Settings", "Y", -3));
        QCOMPARE(GetProfileInt("Settings", "X", -1), 17);
        // Section and key lookup ignore case.
        QCOMPARE(GetProfileInt("settings", "y", -1), -3);
        // The file is written with CRLF line ends, with keys in the order they were first written.
        QCOMPARE(ReadAll(path), QByteArray("[Settings]\r\nX=17\r\nY=-3\r\n"));
    }

    void helpOpensTheHelpFileOrSaysItFailed() {
        const std::string helpFile = HelpFilePath();
        QCOMPARE(QFileInfo(QString::fromStdString(helpFile)).fileName(), QStringLiteral("Tarvolin.CHM"));
        QCOMPARE(QFileInfo(QString::fromStdString(helpFile)).absolutePath(),
                 QFileInfo(QString::fromStdString(GetModuleFileName())).absolutePath());

        CHelpDesktop desktop;

        // With the CHM absent, and no manual beside the program, LaunchHelp fails, shows the
        // message once and never asks the shell.
        QFile::remove(QString::fromStdString(helpFile));
        QVERIFY(!LaunchHelp());
        QVERIFY(desktop.opened.empty());
        // An empty file is enough for the help file to be handed to the shell.
        QFile help(QString::fromStdString(helpFile));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        QVERIFY(LaunchHelp());
        desktop.accept = false;
        // A refused open also fails and adds the second message.
        QVERIFY(!LaunchHelp());
        QCOMPARE(desktop.opened, (std::vector<std::string>{helpFile, helpFile}));
        QCOMPARE(desktop.messages,
                 (std::vector<std::string>{"Failed to launch help.", "Failed to launch help."}));
        QFile::remove(QString::fromStdString(helpFile));
    }

    // No CHM (or one the desktop refuses): the manual made from the README, beside the program in a build
    // or in the data folder of an installation; "Failed to launch help." only when neither opens.
    void helpFallsBackToTheManual() {
        const std::string programPath = GetModuleFileName();
        const std::string folder =
            QFileInfo(QString::fromStdString(programPath)).absolutePath().toStdString();
        const std::string manual = folder + "/Tarvolin.html";
        const std::string chm = HelpFilePath();
        CHelpDesktop desktop;
        const auto touch = [](const std::string& path) {
            QFile file(QString::fromStdString(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
        };

        // No manual beside the program at the start, so the path is empty.
        QCOMPARE(ManualFilePath(), std::string());
        touch(manual);
        QCOMPARE(ManualFilePath(), manual);
        // Without a CHM, the manual is opened.
        QVERIFY(LaunchHelp());
        touch(chm);
        // Once a CHM exists, it is tried before the manual.
        QVERIFY(LaunchHelp());
        desktop.accept = false;
        // The refused CHM falls back to the manual, which is refused too: two opens, one message.
        QVERIFY(!LaunchHelp());
        QCOMPARE(desktop.opened, (std::vector<std::string>{manual, chm, chm, manual}));
        QCOMPARE(desktop.messages, std::vector<std::string>{"Failed to launch help."});
        QFile::remove(QString::fromStdString(chm));
        QFile::remove(QString::fromStdString(manual));

        // Installation layout: the program in bin and the manual in share/tarvolin beside it,
        // which ManualFilePath finds while the program path is overridden in the block below.
        QVERIFY(QDir(QString::fromStdString(folder)).mkpath(QStringLiteral("bin")));
        QVERIFY(QDir(QString::fromStdString(folder)).mkpath(QStringLiteral("share/tarvolin")));
        touch(folder + "/share/tarvolin/Tarvolin.html");
        {
            const CScopedModuleFileName installed(folder + "/bin/Tarvolin");
            QCOMPARE(ManualFilePath(), folder + "/share/tarvolin/Tarvolin.html");
        }
        QVERIFY(QDir(QString::fromStdString(folder + "/share")).removeRecursively());
        QVERIFY(QDir(QString::fromStdString(folder + "/bin")).removeRecursively());
    }

    void resourcesAreCompiledIn() {
        // The icon carries all three sizes, 16, 32 and 48.
        const QIcon icon = LoadIconResource(IDR_MAINFRAME);
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
        const QPixmap backdrop = LoadBitmapResource(IDB_BACKDROP);
        QCOMPARE(backdrop.size(), QSize(500, 600));
        QVERIFY(!backdrop.hasAlphaChannel());
        // An unknown id, or an id of the other resource kind, loads as null.
        QVERIFY(LoadBitmapResource(IDR_MAINFRAME + 1000).isNull());
        QVERIFY(LoadIconResource(IDB_BACKDROP).isNull());
    }
};

namespace {
// Keeping the result in a namespace-scope constant makes registration run during static
// initialisation.
const bool registered = RegisterGuiTest<CPlatformQtTest>();
} // namespace

#include "PlatformQtTest.moc"
