// The main window without a batch run: start-up, its layout, choosing the transformation file, the
// source files and the destination folder, the transfer of the path boxes, the other dialogs it opens,
// and what it leaves in the default transformation file when it closes.
#include "app/TarvolinDlg.h"

#include "app/AboutDlg.h"
#include "geometry/qt/ShowTransformsDlg.h"
#include "gui/GuiTest.h"
#include "gui/MainWindowScene.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/HtmlHelp.h"
#include "platform/qt/ShellOpen.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Status text the dialog shows while no source files are chosen: at start-up, and again after a
// transformation file is selected.
const QString kAwaiting = QStringLiteral("Awaiting input files...");
// Grey expected behind the read-only and disabled edits and in the backdrop strips beside the
// bitmap.
const QColor kStaticGrey(138, 138, 138);

// Collects the row texts in display order, so a test can compare the shown order, not only the
// contents.
QStringList ListTexts(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) {
        texts << list.item(i)->text();
    }
    return texts;
}

// The colour inside a control, a few pixels in from its top-right corner (where no text is drawn).
QColor InsideColour(CTarvolinDlg& dlg, const QWidget& control) {
    const QRect place = control.geometry();
    // geometry() is relative to the control's parent, so this reads the intended pixel only for
    // controls placed directly on the dialog, as every control in Controls() is here.
    return dlg.grab().toImage().pixelColor(place.right() - 4, place.top() + 4);
}

// WCAG's relative luminance of a colour, and the contrast ratio of two.
double Luminance(const QColor& colour) {
    // Linearises one sRGB channel given as 0..1. For the static grey, 138/255 ≈ 0.541 gives
    // ((0.541+0.055)/1.055)^2.4 ≈ 0.254.
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    // The weights sum to 1, so any neutral grey's luminance equals its channel value: about 0.254
    // for kStaticGrey, 0 for black, 1 for white.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The ratio is symmetric and runs from 1 (equal colours) to 21 (black on white). Black on
    // kStaticGrey gives (0.254+0.05)/(0+0.05) ≈ 6.1, and white gives 1.05/0.304 ≈ 3.45.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Runs action on the next modal dialog as soon as its event loop runs.
void WhenModal(std::function<void(QWidget*)> action) {
    // A zero-delay timer fires only when an event loop runs, and a modal exec() runs one. This
    // must therefore be armed before the click that opens the dialog, because that click blocks
    // until the dialog closes. If no modal is open, the action receives a null pointer.
    QTimer::singleShot(0, [action = std::move(action)] { action(QApplication::activeModalWidget()); });
}

OpenFileResult Chosen(std::vector<std::string> paths) {
    // An Ok outcome carrying the given paths and error code 0, as the scene's file dialog will
    // return on its next request.
    return {OpenFileResult::Outcome::Ok, std::move(paths), 0};
}

} // namespace

// QTest::addColumn and QFETCH carry only registered metatypes, so both outcome enums need this to
// be used as data-driven columns.
Q_DECLARE_METATYPE(OpenFileResult::Outcome)
Q_DECLARE_METATYPE(FolderResult::Outcome)

class CTarvolinDlgTest : public QObject {
    Q_OBJECT

private slots:
    // With no default file present, every box starts empty and Go is disabled. Closing then writes
    // a default file holding only an empty DestDir, with CRLF line ends.
    void startsWithoutADefaultFileAndCreatesItAtExit() {
        CMainWindowScene scene;
        {
            // The inner scope destroys the dialog before the default file and log are read, so
            // whatever it writes on closing is already on disk.
            CTarvolinDlg dlg;
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Tarvolin"));
            QVERIFY(dlg.m_editTransformFile.text().isEmpty());
            QCOMPARE(dlg.m_listSourceFiles.count(), 0);
            QVERIFY(dlg.m_editDestDir.text().isEmpty());
            QCOMPARE(dlg.m_editStatus.text(), kAwaiting);
            QVERIFY(!dlg.m_btnGo.isEnabled());
            QVERIFY(scene.m_messages.empty());
        }
        // No SourceDir key is written when no source folder was ever known.
        QCOMPARE(scene.DefaultFile(), QByteArray("[Global]\r\nDestDir=\r\n"));
        QCOMPARE(scene.Log(), QByteArray("\r\nStarting...\r\nClosing... \r\n"));
    }

    // SourceDir has no control of its own; it is held only in m_strSourceDir, which later sets the
    // source picker's starting folder.
    void startsWithTheDefaultFilesFolders() {
        CMainWindowScene scene;
        // LF line ends, unlike the CRLF the dialog writes, so the check after closing can show
        // whether the file was rewritten.
        scene.WriteDefaultFile("[Global]\nSourceDir=/models/start\nDestDir=/models/out\n");
        {
            CTarvolinDlg dlg;
            QCOMPARE(dlg.m_editDestDir.text(), QStringLiteral("/models/out"));
            QCOMPARE(dlg.m_strSourceDir, std::string("/models/start"));
            QCOMPARE(dlg.m_editStatus.text(), kAwaiting);
            QVERIFY(dlg.m_editTransformFile.text().isEmpty());
            QVERIFY(!dlg.m_btnGo.isEnabled());
        }
        // The same values again leave the file as it was.
        QCOMPARE(scene.DefaultFile(), QByteArray("[Global]\nSourceDir=/models/start\nDestDir=/models/out\n"));
    }

    void isLaidOutFromItsDialogTemplate() {
        CMainWindowScene scene;
        CTarvolinDlg dlg;
        // Converts the dialog-unit rectangles below to pixels with this font's metrics, so the
        // checks hold for any font size.
        const CDialogUnits units(dlg.font());
        QCOMPARE(dlg.size(), units.MapDialogSize(319, 354));
        QVERIFY(dlg.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!dlg.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!dlg.windowIcon().isNull());

        struct Place {
            QWidget* control;
            const char* text;
            QRect dialogUnits;
        };
        // Rows must follow the order of Controls(), because the loop below compares them by index.
        // Rectangles are x, y, width and height in dialog units.
        const Place places[] = {
            {&dlg.m_btnExit, "E&xit", {262, 331, 50, 16}},
            {&dlg.m_wndStep2, "2. Select source file(s).", {7, 95, 78, 8}},
            {&dlg.m_listSourceFiles, "", {23, 110, 88, 104}},
            {&dlg.m_editDestDir, "", {23, 242, 187, 14}},
            {&dlg.m_btnBrowseSource, "Browse...", {119, 198, 59, 16}},
            {&dlg.m_btnBrowseDest, "Browse...", {215, 241, 58, 16}},
            {&dlg.m_wndStep3, "3. Select destination directory.", {7, 226, 103, 8}},
            {&dlg.m_wndStep4, "4. Create models.", {7, 271, 66, 8}},
            {&dlg.m_btnGo, "&Go!", {21, 287, 58, 16}},
            {&dlg.m_btnShowTransforms, "&Show Transforms...", {131, 331, 73, 16}},
            {&dlg.m_wndStep5, "5. You are done. Go edit your models (go wild).", {7, 313, 161, 8}},
            {&dlg.m_editStatus, "Awaiting input files...", {7, 332, 116, 15}},
            {&dlg.m_btnHelp, "&Help", {208, 331, 50, 16}},
            {&dlg.m_editTransformFile, "", {23, 70, 123, 14}},
            {&dlg.m_btnSelectTransformFile, "Select...", {152, 69, 58, 16}},
            {&dlg.m_wndStep1, "1. Select transformation file (defaults to Tarvolin.ini).", {7, 54, 190, 8}},
        };
        QCOMPARE(dlg.Controls().size(), std::size(places));
        for (std::size_t i = 0; i < std::size(places); ++i) {
            const Place& place = places[i];
            QCOMPARE(dlg.Controls()[i], place.control);
            const QRect& d = place.dialogUnits;
            QCOMPARE(place.control->geometry(), units.MapDialogRect(d.x(), d.y(), d.width(), d.height()));
            QString text;
            // The source list is none of these three types, so its text stays empty and matches
            // its empty entry.
            if (const auto* button = qobject_cast<QPushButton*>(place.control)) {
                text = button->text();
            } else if (const auto* label = qobject_cast<QLabel*>(place.control)) {
                text = label->text();
            } else if (const auto* edit = qobject_cast<QLineEdit*>(place.control)) {
                text = edit->text();
            }
            QCOMPARE(text, QString::fromLatin1(place.text));
        }

        QVERIFY(dlg.m_btnExit.isDefault());
        QCOMPARE(dlg.m_listSourceFiles.selectionMode(), QAbstractItemView::NoSelection);
        // Without tab focus the list is left out of the chain checked below. Its items cannot be
        // selected either, so it only displays names.
        QVERIFY(!(dlg.m_listSourceFiles.focusPolicy() & Qt::TabFocus));
        QVERIFY(dlg.m_editStatus.isReadOnly() && !dlg.m_editStatus.isEnabled() &&
                !dlg.m_editStatus.hasFrame());
        QVERIFY(dlg.m_editTransformFile.isReadOnly() && dlg.m_editTransformFile.hasFrame());
        QVERIFY(!dlg.m_editDestDir.isReadOnly());

        // The read-only and disabled edits show the grey behind their text; the others their own colour.
        dlg.show();
        QCOMPARE(InsideColour(dlg, dlg.m_editTransformFile), kStaticGrey);
        QCOMPARE(InsideColour(dlg, dlg.m_editStatus), kStaticGrey);
        QCOMPARE(InsideColour(dlg, dlg.m_editDestDir), dlg.m_editDestDir.palette().color(QPalette::Base));
        QCOMPARE(InsideColour(dlg, dlg.m_listSourceFiles),
                 dlg.m_listSourceFiles.palette().color(QPalette::Base));
        // Keeps the Base comparisons above from passing if the editable boxes were also painted
        // grey.
        QVERIFY(dlg.m_editDestDir.palette().color(QPalette::Base) != kStaticGrey);

        // Tab order is resource order, and "E&xit" has the focus.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&dlg.m_btnExit));
        const std::vector<QWidget*> controls = dlg.Controls();
        std::vector<QWidget*> chain;
        QWidget* next = &dlg.m_btnExit;
        // Walks the circular focus chain once, starting and ending at Exit. It keeps only the
        // listed controls that accept tab focus, so the labels, the status box and the list drop
        // out.
        do {
            if (std::find(controls.begin(), controls.end(), next) != controls.end() &&
                (next->focusPolicy() & Qt::TabFocus)) {
                chain.push_back(next);
            }
            next = next->nextInFocusChain();
        } while (next != &dlg.m_btnExit);
        // The read-only transformation-file box still takes tab focus, so it belongs in the chain.
        const std::vector<QWidget*> expected{&dlg.m_btnExit,
                                             &dlg.m_editDestDir,
                                             &dlg.m_btnBrowseSource,
                                             &dlg.m_btnBrowseDest,
                                             &dlg.m_btnGo,
                                             &dlg.m_btnShowTransforms,
                                             &dlg.m_btnHelp,
                                             &dlg.m_editTransformFile,
                                             &dlg.m_btnSelectTransformFile};
        QVERIFY(chain == expected);
    }

    void selectingSourceFilesShowsTheirNamesSorted() {
        CMainWindowScene scene;
        scene.WriteDefaultFile("[Global]\nSourceDir=/models/start\n");
        CTarvolinDlg dlg;
        // Given out of order, and with mixed case, to show that the list sorts its names.
        const std::vector<std::string> paths{"/data/set/c.mdl", "/data/set/B.mdl", "/data/set/a.mdl"};
        scene.m_dialogs.m_fileAnswer = Chosen(paths);
        dlg.m_btnBrowseSource.click();

        QCOMPARE(scene.m_dialogs.m_fileRequests.size(), std::size_t{1});
        const OpenFileRequest& request = scene.m_dialogs.m_fileRequests.front();
        QCOMPARE(request.title, std::string("Select Files to Process"));
        // Filter pairs are separated by '|' and the list is ended by '||'.
        QCOMPARE(request.filter, std::string("Orvane Model Files (*.mdl)|*.mdl||"));
        QCOMPARE(request.defaultExt, std::string("mdl"));
        QCOMPARE(request.initialDir, std::string("/models/start"));
        QVERIFY(request.initialFile.empty());
        QVERIFY(request.allowMultiSelect);
        QCOMPARE(request.maxFile, std::size_t{65536});

        // The names are sorted ignoring case: a case-sensitive sort would put "B.mdl" before
        // "a.mdl". m_arrSourceFiles below keeps the order the dialog answered.
        QCOMPARE(ListTexts(dlg.m_listSourceFiles), (QStringList{"a.mdl", "B.mdl", "c.mdl"}));
        QCOMPARE(dlg.m_arrSourceFiles, paths);
        QCOMPARE(dlg.m_nSourceFiles, 3);
        QCOMPARE(dlg.m_editStatus.text(), QStringLiteral("Ready"));
        QVERIFY(dlg.m_btnGo.isEnabled());
        // The source folder becomes the folder part of the chosen paths, and the next source
        // picker starts there.
        QCOMPARE(dlg.m_strSourceDir, std::string("/data/set"));

        // The next dialog opens there; cancelling it changes nothing.
        scene.m_dialogs.m_fileAnswer = {};
        dlg.m_btnBrowseSource.click();
        QCOMPARE(scene.m_dialogs.m_fileRequests.back().initialDir, std::string("/data/set"));
        QCOMPARE(ListTexts(dlg.m_listSourceFiles), (QStringList{"a.mdl", "B.mdl", "c.mdl"}));
        QCOMPARE(dlg.m_arrSourceFiles, paths);
        QCOMPARE(dlg.m_nSourceFiles, 3);
        QVERIFY(dlg.m_btnGo.isEnabled());
        QVERIFY(scene.m_messages.empty());
    }

    void aFailedSelectionKeepsThePreviousOne_data() {
        QTest::addColumn<OpenFileResult::Outcome>("outcome");
        QTest::addColumn<unsigned>("errorCode");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("message");
        // 300 names of 240 characters do not fit the 65,536 characters of the selection buffer.
        QTest::newRow("too many files")
            << OpenFileResult::Outcome::Ok << 0u << 300 << "Too many files selected.";
        // A Failed outcome carrying this code produces the generic retry message.
        QTest::newRow("another failure") << OpenFileResult::Outcome::Failed << 0x3002u << 0
                                         << "Unknown error selecting files. Please try again.";
        // An empty message means the test expects no message box at all.
        QTest::newRow("cancelled") << OpenFileResult::Outcome::Cancelled << 0u << 0 << "";
    }

    void aFailedSelectionKeepsThePreviousOne() {
        QFETCH(OpenFileResult::Outcome, outcome);
        QFETCH(unsigned, errorCode);
        QFETCH(int, files);
        QFETCH(QString, message);
        CMainWindowScene scene;
        CTarvolinDlg dlg;
        const std::vector<std::string> previous{"/data/b.mdl", "/data/a.mdl"};
        scene.m_dialogs.m_fileAnswer = Chosen(previous);
        // First makes a good two-file selection; the failing second selection must leave it
        // untouched.
        dlg.m_btnBrowseSource.click();

        // The answer starts with no paths; the loop adds the overflow paths only for the "too many
        // files" row.
        scene.m_dialogs.m_fileAnswer = {outcome, {}, errorCode};
        for (int i = 0; i < files; ++i) {
            scene.m_dialogs.m_fileAnswer.paths.push_back("/data/" + std::to_string(i) +
                                                         std::string(240, 'n'));
        }
        dlg.m_btnBrowseSource.click();

        const std::vector<std::string> expected =
            message.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{message.toStdString()};
        QCOMPARE(scene.m_messages, expected);
        QCOMPARE(dlg.m_arrSourceFiles, previous);
        QCOMPARE(dlg.m_nSourceFiles, 2);
        QCOMPARE(ListTexts(dlg.m_listSourceFiles), (QStringList{"a.mdl", "b.mdl"}));
        QCOMPARE(dlg.m_editStatus.text(), QStringLiteral("Ready"));
        QVERIFY(dlg.m_btnGo.isEnabled());
    }

    void selectingATransformationFileStartsOver() {
        CMainWindowScene scene;
        // Builds a path inside the scene's own folder, so the file can be written and read back
        // there.
        const std::string batch = scene / "sets/batch.ini";
        scene.Write(batch, "[Global]\nSourceDir=/batch/models\nDestDir=/batch/out\n");
        CTarvolinDlg dlg;
        scene.m_dialogs.m_fileAnswer = Chosen({"/data/a.mdl", "/data/b.mdl"});
        dlg.m_btnBrowseSource.click();

        scene.m_dialogs.m_fileAnswer = Chosen({batch});
        dlg.m_btnSelectTransformFile.click();
        const OpenFileRequest& request = scene.m_dialogs.m_fileRequests.back();
        QVERIFY(request.title.empty());
        QCOMPARE(request.filter, std::string("Initialization Files (*.ini)|*.ini||"));
        QCOMPARE(request.defaultExt, std::string("ini"));
        QVERIFY(request.initialFile.empty());
        QVERIFY(!request.allowMultiSelect);

        // A new transformation file discards the earlier source selection, so Go is disabled until
        // files are chosen again.
        QCOMPARE(dlg.m_listSourceFiles.count(), 0);
        QVERIFY(dlg.m_arrSourceFiles.empty());
        QCOMPARE(dlg.m_nSourceFiles, 0);
        QVERIFY(!dlg.m_btnGo.isEnabled());
        QCOMPARE(dlg.m_editStatus.text(), kAwaiting);
        // The title adds the chosen file's base name without its folder or extension, while the
        // box shows the full path.
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tarvolin - batch"));
        QCOMPARE(dlg.m_editTransformFile.text().toStdString(), batch);
        QCOMPARE(dlg.m_editDestDir.text(), QStringLiteral("/batch/out"));
        QCOMPARE(dlg.m_strSourceDir, std::string("/batch/models"));

        // The next dialog starts at the file chosen last; cancelling it changes nothing.
        scene.m_dialogs.m_fileAnswer = {};
        dlg.m_btnSelectTransformFile.click();
        // Unlike the source picker, which starts in a folder, this picker starts on the file
        // chosen last.
        QCOMPARE(scene.m_dialogs.m_fileRequests.back().initialFile, batch);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Tarvolin - batch"));
        QVERIFY(scene.m_messages.empty());
        QVERIFY(scene.Log().endsWith(
            QByteArray::fromStdString("\r\n" + batch + " selected as transformation file.\r\n")));
    }

    void choosingTheDestinationFolder_data() {
        QTest::addColumn<FolderResult::Outcome>("outcome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chosen") << FolderResult::Outcome::Chosen << "/data/out";
        QTest::newRow("no path") << FolderResult::Outcome::NoPath << "/old/out";
        QTest::newRow("cancelled") << FolderResult::Outcome::Cancelled << "/old/out";
    }

    void choosingTheDestinationFolder() {
        QFETCH(FolderResult::Outcome, outcome);
        QFETCH(QString, expected);
        CMainWindowScene scene;
        // The destination folder is seeded from the default file, so the picker's starting folder
        // and the rows that keep it can be told apart from the chosen one.
        scene.WriteDefaultFile("[Global]\nDestDir=/old/out\n");
        CTarvolinDlg dlg;
        scene.m_dialogs.m_folderAnswer = {outcome,
                                          outcome == FolderResult::Outcome::Chosen ? "/data/out" : ""};
        dlg.m_btnBrowseDest.click();

        QCOMPARE(scene.m_dialogs.m_folderRequests.size(), std::size_t{1});
        const FolderRequest& request = scene.m_dialogs.m_folderRequests.front();
        QCOMPARE(request.title, std::string("Select Destination Directory"));
        QCOMPARE(request.initialFolder, std::string("/old/out"));
        // The raw flag value the dialog passes to the folder picker; the test only pins it.
        QCOMPARE(request.flags, 1u);
        QCOMPARE(request.parent, static_cast<QWidget*>(&dlg));
        // Only a Chosen outcome replaces the folder. NoPath and Cancelled both keep the folder
        // read from the file, in the box and in m_strDestDir alike.
        QCOMPARE(dlg.m_editDestDir.text(), expected);
        QCOMPARE(dlg.m_strDestDir, expected.toStdString());
        const bool logged = scene.Log().endsWith("\r\n/data/out selected as destination directory.\r\n");
        QCOMPARE(logged, outcome == FolderResult::Outcome::Chosen);
    }

    void aPathBoxOverItsLimitKeepsTheWindowOpen_data() {
        QTest::addColumn<bool>("fromPicker");
        QTest::addColumn<int>("length");
        // 258 characters is just past the 256-character limit the validation checks.
        QTest::newRow("chosen with the folder picker") << true << 258;
        QTest::newRow("chosen with the folder picker, longer than a path may be") << true << 300;
        QTest::newRow("put in by a transfer to the window") << false << 300;
    }

    void aPathBoxOverItsLimitKeepsTheWindowOpen() {
        QFETCH(bool, fromPicker);
        QFETCH(int, length);
        CMainWindowScene scene;
        CTarvolinDlg dlg;
        dlg.show();
        // "/" plus length-1 letters, so the path is exactly length characters long.
        const std::string folder = "/" + std::string(static_cast<std::size_t>(length) - 1, 'd');
        if (fromPicker) {
            scene.m_dialogs.m_folderAnswer = {FolderResult::Outcome::Chosen, folder};
            dlg.m_btnBrowseDest.click();
        } else {
            dlg.m_strDestDir = folder;
            dlg.UpdateData(false);
        }
        // A folder set by the picker or by a transfer is shown whole; only typing and pasting are
        // cut at 256.
        QCOMPARE(dlg.m_editDestDir.text().toStdString(), folder);
        QVERIFY(scene.m_messages.empty());

        // Exit validates the boxes before closing. The over-long folder raises the message, and
        // the dialog stays open without being accepted.
        dlg.m_btnExit.click();
        QCOMPARE(scene.m_messages, std::vector<std::string>{"Please enter no more than 256 characters."});
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), static_cast<int>(QDialog::Rejected));
    }

    void theBackdropLeavesNoBareStrips() {
        CMainWindowScene scene;
        CTarvolinDlg dlg;
        dlg.show();
        // The window is wider than the bitmap; beside it, and behind the labels, is the bitmap's grey.
        const QImage image = dlg.grab().toImage();
        QVERIFY(image.width() > 500);
        // Checks two columns at each edge over the window's full height, so a strip left unpainted
        // beside the bitmap on either side would fail.
        for (const int x : {0, 5, image.width() - 6, image.width() - 1}) {
            for (int y = 0; y < image.height(); ++y) {
                QCOMPARE(image.pixelColor(x, y), kStaticGrey);
            }
        }
    }

    void theStatusIsReadable() {
        CMainWindowScene scene;
        CTarvolinDlg dlg;
        dlg.show();
        QVERIFY(!dlg.m_editStatus.isEnabled() && dlg.m_editStatus.isReadOnly());
        QCOMPARE(dlg.m_editStatus.focusPolicy(), Qt::NoFocus);
        // Its darkest pixel is the text's colour, which must stand out from the grey.
        const QImage image = dlg.grab(dlg.m_editStatus.geometry()).toImage();
        // Starting at the grey means that, if no darker pixel exists, the ratio below is 1 and the
        // check fails.
        QColor darkest = kStaticGrey;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (Luminance(image.pixelColor(x, y)) < Luminance(darkest)) {
                    darkest = image.pixelColor(x, y);
                }
            }
        }
        // 4.5:1 is WCAG's minimum contrast for normal text. Black text on this grey gives about
        // 6.1:1; the failure message prints the measured ratio.
        QVERIFY2(Contrast(darkest, kStaticGrey) >= 4.5,
                 qPrintable(QStringLiteral("contrast %1 : 1").arg(Contrast(darkest, kStaticGrey))));
    }

    void aPasteInsertsWhatFits_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // 300 characters, more than the box may hold.
        const QString pasted = QStringLiteral("0123456789").repeated(30);
        QTest::newRow("into an empty box") << "" << pasted.left(256);
        // "/base/" takes 6 of the 256 characters, so only the first 250 pasted ones fit.
        QTest::newRow("after a folder") << "/base/"
                                        << "/base/" + pasted.left(250);
        // A box already holding 256 characters takes nothing from the paste.
        QTest::newRow("into a full box") << QString(256, 'f') << QString(256, 'f');
    }

    void aPasteInsertsWhatFits() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        CMainWindowScene scene;
        CTarvolinDlg dlg;
        dlg.show();
        // The starting text is put in through the data transfer, not by typing, so the limit does
        // not trim it.
        dlg.m_strDestDir = before.toStdString();
        dlg.UpdateData(false);
        dlg.m_editDestDir.setFocus();
        dlg.m_editDestDir.end(false);
        // The window must be active for the key press, sent to the window, to reach the focused
        // edit.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QGuiApplication::clipboard()->setText(QStringLiteral("0123456789").repeated(30));
        QTest::keyClick(dlg.windowHandle(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(dlg.m_editDestDir.text(), after);
    }

    void aFileInTheRootFolderMakesItTheSourceFolder() {
        CMainWindowScene scene;
        {
            CTarvolinDlg dlg;
            scene.m_dialogs.m_fileAnswer = Chosen({"/a.mdl"});
            dlg.m_btnBrowseSource.click();
            // The folder part of a file in the root is "/", not empty, and it is saved as
            // SourceDir=/ on closing.
            QCOMPARE(dlg.m_strSourceDir, std::string("/"));
            // The same answer is still set, so this click only checks that the picker now starts
            // at "/".
            dlg.m_btnBrowseSource.click();
            QCOMPARE(scene.m_dialogs.m_fileRequests.back().initialDir, std::string("/"));
        }
        QCOMPARE(scene.DefaultFile(), QByteArray("[Global]\r\nSourceDir=/\r\nDestDir=\r\n"));
    }

    void typingStopsAt256Characters() {
        CMainWindowScene scene;
        CTarvolinDlg dlg;
        dlg.show();
        // Typing stops at the 256-character limit: the last 44 characters are dropped.
        QTest::keyClicks(&dlg.m_editDestDir, QString(300, 'x'));
        QCOMPARE(dlg.m_editDestDir.text(), QString(256, 'x'));

        // A longer text from the program stays whole; typing cannot lengthen it, but it can shorten it.
        dlg.m_strDestDir = std::string(300, 'y');
        dlg.UpdateData(false);
        dlg.m_editDestDir.end(false);
        QTest::keyClicks(&dlg.m_editDestDir, QStringLiteral("z"));
        QCOMPARE(dlg.m_editDestDir.text(), QString(300, 'y'));
        QTest::keyClick(&dlg.m_editDestDir, Qt::Key_Backspace);
        QCOMPARE(dlg.m_editDestDir.text(), QString(299, 'y'));
    }

    void closingWritesTheRememberedFolders_data() {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("destDir");
        QTest::addColumn<bool>("accepted");
        // The folders expected in the file and whether the dialog is accepted, for each way of
        // closing: 0 Enter, 1 Exit, 2 Escape, 3 the close box.
        QTest::newRow("Enter transfers the typed folder") << 0 << "/first/typed" << true;
        QTest::newRow("Exit transfers the typed folder") << 1 << "/first/typed" << true;
        QTest::newRow("Escape keeps the last transferred one") << 2 << "/first" << false;
        QTest::newRow("the close box keeps the last transferred one") << 3 << "/first" << false;
    }

    void closingWritesTheRememberedFolders() {
        QFETCH(int, how);
        QFETCH(QString, destDir);
        QFETCH(bool, accepted);
        CMainWindowScene scene;
        {
            CTarvolinDlg dlg;
            dlg.show();
            scene.m_dialogs.m_fileAnswer = Chosen({"/models/set/a.mdl"});
            // A chosen source file makes SourceDir the folder /models/set in the file written on
            // closing.
            dlg.m_btnBrowseSource.click();
            QTest::keyClicks(&dlg.m_editDestDir, QStringLiteral("/first"));
            // The picker's transfer takes the typed text in, then the picker is cancelled.
            dlg.m_btnBrowseDest.click();
            // Appended to "/first", so the box now reads "/first/typed", though only "/first" has
            // been transferred.
            QTest::keyClicks(&dlg.m_editDestDir, QStringLiteral("/typed"));
            switch (how) {
            case 0:
                // Exit is the default button, so Return in the edit presses it, and the typed text
                // is transferred and accepted.
                QTest::keyClick(&dlg.m_editDestDir, Qt::Key_Return);
                break;
            case 1:
                dlg.m_btnExit.click();
                break;
            case 2:
                QTest::keyClick(&dlg.m_editDestDir, Qt::Key_Escape);
                break;
            default:
                // Escape and the close box reject without a transfer, so the file keeps "/first",
                // taken in when the folder picker opened.
                dlg.close();
                break;
            }
            QVERIFY(!dlg.isVisible());
            QCOMPARE(dlg.result() == QDialog::Accepted, accepted);
        }
        QCOMPARE(scene.DefaultFile(),
                 "[Global]\r\nSourceDir=/models/set\r\nDestDir=" + destDir.toUtf8() + "\r\n");
        QVERIFY(scene.Log().endsWith("\r\nClosing... \r\n"));
        QVERIFY(scene.m_messages.empty());
    }

    void showTransformsListsTheLoadedGroupsInNumericOrder() {
        CMainWindowScene scene;
        // Declares 12 groups but defines only s0, s1, s2, s3 and s5. Group s3's scale has no
        // commas, so the group is invalid.
        std::string ini = "[Global]\nnTransforms=12\n"
                          "[s0]\nmatch=*\nsubstitute=x\nrotate=( 0.0 , 0.0 , 90.0 )\n"
                          "[s1]\nmatch=helm*\nsubstitute=helm*_big\nscale=( 2.0 , 2.0 , 2.5 )\n"
                          "[s2]\nposition=( 1.0 , 2.0 , 3.0 )\n"
                          "[s3]\nmatch=bad*\nscale=( 2 2 2 )\n"
                          "[s5]\ntbitmap=Helm\nttranslate=( 0.5 , 0.0 )\n";
        scene.WriteDefaultFile(ini);
        CTarvolinDlg dlg;
        // The bad group is reported once, while the file is loaded in the constructor.
        QCOMPARE(scene.m_messages, std::vector<std::string>{"Invalid parameter in section s3 = ( 2 2 2 ). "
                                                            "Ignoring this transform group."});

        QStringList lines;
        // Armed before the click, because the click blocks inside the listing's modal loop. The
        // action reads the rows and accepts the dialog, which ends the loop.
        WhenModal([&lines](QWidget* modal) {
            auto* listing = dynamic_cast<CShowTransformsDlg*>(modal);
            QVERIFY(listing != nullptr);
            for (int i = 0; i < listing->m_lstTransforms.count(); ++i) {
                lines << listing->m_lstTransforms.item(i)->text();
            }
            listing->accept();
        });
        dlg.m_btnShowTransforms.click();

        // The row for a group with no section: an empty match, substitute "*", unit scale and zero
        // rotation and translation. The index is padded to width 4, so 2 gives "   2a".
        const auto plain = [](int n) {
            return QStringLiteral("%1a \t*\tscale(1.0000, 1.0000, 1.0000)\trotate(0, 0, 0)\t"
                                  "translate(0.0000, 0.0000, 0.0000)")
                .arg(n, 4);
        };
        // Scales print with four decimals and rotations as whole numbers. Group 2's position adds
        // a "c" row after its default "a" row. The ignored group 3 shows zero scales on its "a"
        // row plus a "3b" row. Group 5's bitmap name "Helm" is listed as "helm".
        QStringList expected{
            "   0a *\tx\tscale(1.0000, 1.0000, 1.0000)\trotate(0, 0, 90)\ttranslate(0.0000, 0.0000, 0.0000)",
            "   1a helm*\thelm*_big\tscale(2.0000, 2.0000, 2.5000)\trotate(0, 0, 0)\t"
            "translate(0.0000, 0.0000, 0.0000)",
            plain(2),
            "   2c\t\tposition(1.0000, 2.0000, 3.0000)",
            "   3a \t*\tscale(0.0000, 0.0000, 0.0000)\trotate(0, 0, 0)\ttranslate(0.0000, 0.0000, 0.0000)",
            "   3b\t\ttscale(0.0000, 0.0000)\ttrotate(z=0)\tttranslate(0.0000, 0.0000)",
            plain(4),
            plain(5),
            "   5b\thelm\ttscale(1.0000, 1.0000)\ttrotate(z=0)\tttranslate(0.5000, 0.0000)",
        };
        // Groups 6 to 11 have no sections but still appear, because nTransforms sets the count.
        for (int n = 6; n < 12; ++n) {
            expected << plain(n);
        }
        QCOMPARE(lines, expected);
    }

    void theContextMenuOffersTheAboutBox() {
        CMainWindowScene scene;
        CTarvolinDlg dlg;
        dlg.show();

        // Over a control there is no menu.
        const QPoint overList = dlg.m_listSourceFiles.geometry().center();
        QContextMenuEvent onList(QContextMenuEvent::Mouse, overList, dlg.mapToGlobal(overList));
        QApplication::sendEvent(&dlg, &onList);
        QVERIFY(!dlg.m_menuSystem.isVisible());

        // A point in the dialog's top-left margin, where no control sits.
        const QPoint background(2, 2);
        QContextMenuEvent onBackground(QContextMenuEvent::Mouse, background, dlg.mapToGlobal(background));
        QApplication::sendEvent(&dlg, &onBackground);
        QVERIFY(dlg.m_menuSystem.isVisible());
        const QList<QAction*> items = dlg.m_menuSystem.actions();
        QCOMPARE(items.size(), 3);
        QVERIFY(items[0]->isSeparator());
        QCOMPARE(items[1]->text(), QStringLiteral("&About Tarvolin..."));
        QCOMPARE(items[2]->text(), QStringLiteral("&Preview..."));

        bool aboutShown = false;
        // Armed before the trigger, because triggering About blocks in the About box's modal loop.
        WhenModal([&aboutShown](QWidget* modal) {
            auto* about = dynamic_cast<CAboutDlg*>(modal);
            aboutShown = about != nullptr;
            if (about != nullptr) {
                about->accept();
            }
        });
        dlg.m_menuSystem.hide();
        items[1]->trigger();
        QVERIFY(aboutShown);
    }

    void helpOpensTheHelpFileBesideTheProgram() {
        CMainWindowScene scene;
        std::vector<std::string> opened;
        // While this object lives, shell opens are recorded here instead of being launched, and
        // each reports success.
        const CScopedShellOpenHandler desktop([&opened](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        CTarvolinDlg dlg;
        // No help file exists yet, so the dialog reports a failure and opens nothing.
        dlg.m_btnHelp.click();
        QCOMPARE(scene.m_messages, std::vector<std::string>{"Failed to launch help."});
        QVERIFY(opened.empty());

        scene.Write(HelpFilePath(), "help");
        dlg.m_btnHelp.click();
        QCOMPARE(opened, std::vector<std::string>{HelpFilePath()});
        // The successful launch adds no message; the single one is from the first click.
        QCOMPARE(scene.m_messages.size(), std::size_t{1});
        // Removes the help file so other tests again start without one.
        std::filesystem::remove(HelpFilePath());
    }

    void pathsSplitAtTheLastSlash_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        // Splits at the last '/'. The root keeps its slash as the folder, and a path with no
        // separator has an empty folder.
        QTest::newRow("in a folder") << "/data/set/a.mdl"
                                     << "a.mdl"
                                     << "/data/set";
        QTest::newRow("in the root") << "/a.mdl"
                                     << "a.mdl"
                                     << "/";
        QTest::newRow("no folder") << "a.mdl"
                                   << "a.mdl"
                                   << "";
        // When a '/' is present, a backslash after it stays part of the name.
        QTest::newRow("a backslash in a name") << "/data/x\\y.mdl"
                                               << "x\\y.mdl"
                                               << "/data";
        // With no '/', the last backslash is the split point.
        QTest::newRow("backslashes only") << "C:\\Sets\\a.mdl"
                                          << "a.mdl"
                                          << "C:\\Sets";
    }

    void pathsSplitAtTheLastSlash() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        // Both are static, so they are checked without constructing a dialog.
        QCOMPARE(CTarvolinDlg::GetFileNamePart(path.toStdString()), name.toStdString());
        QCOMPARE(CTarvolinDlg::GetFolderPart(path.toStdString()), folder.toStdString());
    }
};

namespace {
// RegisterGuiTest runs during this file's static initialisation; the bool only gives the call
// something to initialise.
const bool registered = RegisterGuiTest<CTarvolinDlgTest>();
} // namespace

#include "TarvolinDlgTest.moc"
