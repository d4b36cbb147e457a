// The main window as a user meets it: run in its modal loop as the program runs it, and driven by
// clicks and keys given to windows, so that modality, stacking and focus decide where they go.
#include "app/AboutDlg.h"
#include "geometry/qt/ShowTransformsDlg.h"
#include "gui/GuiTest.h"
#include "gui/MainWindowScene.h"
#include "gui/SpiedMainWindow.h"
#include "gui/UserScript.h"
#include "gui/WindowInput.h"
#include "platform/qt/AppProfile.h"
#include "platform/qt/MainWnd.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/ShellOpen.h"
#include "support/ScopedEnv.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <optional>

namespace {

// Runs the main window as the program does: the application's main window, in its modal loop, with
// the user acting inside it.
int RunAsTheProgramDoes(CTarvolinDlg& dlg, CUserScript& user) {
    // The dialog is the application's main window only for its modal run and is unset afterwards,
    // so nothing keeps pointing at it once the test's window is destroyed.
    AfxSetMainWnd(&dlg);
    // Started before DoModal, which returns only when the window closes; every step of the script
    // has to act from inside that modal loop.
    user.Start();
    const int result = dlg.DoModal();
    AfxSetMainWnd(nullptr);
    return result;
}

template <class Dialog> Dialog* ModalDialog() {
    // Null when no modal widget is active or the active one is of another type, so conditions can
    // simply wait on it.
    return dynamic_cast<Dialog*>(QApplication::activeModalWidget());
}

bool Active(const QWidget* window) {
    // Accepts null, so a condition such as Active(ModalDialog<CAboutDlg>()) stays false until that
    // dialog exists, is shown and holds the activation.
    return window != nullptr && window->isVisible() && QApplication::activeWindow() == window;
}

// The main window takes input: no run, no dialog or menu over it.
bool Idle(const CSpiedMainWindow& dlg) {
    // Each part rules out one thing over the window: a progress window means a run, a disabled
    // window or another active modal widget means a dialog, and an active popup means an open
    // menu.
    return dlg.ProgressWindow() == nullptr && dlg.isEnabled() && QApplication::activeModalWidget() == &dlg &&
           QApplication::activePopupWidget() == nullptr;
}

// The start of a run as the user makes it: sources from the file dialog (the scene answers it), then
// a click on "Go!".
CUserScript& ChooseSourcesAndGo(CUserScript& user, CSpiedMainWindow& dlg) {
    // Returns the same script so that callers can chain their own steps after Go!. The browse
    // click is answered by whatever the scene's fake file dialog holds, and Go! is clicked only
    // after loading the sources has enabled it.
    return user
        .Then(
            "the main window", [&dlg] { return Active(&dlg); }, [&dlg] { ClickOn(dlg.m_btnBrowseSource); })
        .Then(
            "Go! enabled", [&dlg] { return dlg.m_btnGo.isEnabled(); }, [&dlg] { ClickOn(dlg.m_btnGo); });
}

// A dialog opened over owner: owned by it (the window system keeps it over the owner) and centred
// over it; empty when it is, else what is wrong.
std::string OpenedOver(const QWidget& dialog, const QWidget& owner) {
    // Ownership is checked on two levels: the Qt parent's window must be the owner, and the native
    // window must be transient for the owner's native window.
    if (dialog.parentWidget() == nullptr || dialog.parentWidget()->window() != &owner ||
        dialog.windowHandle()->transientParent() != owner.windowHandle()) {
        return dialog.windowTitle().toStdString() + " does not belong to " +
               owner.windowTitle().toStdString();
    }
    const QPoint offset = dialog.frameGeometry().center() - owner.frameGeometry().center();
    // Up to two pixels off in total still counts as centred, so an offset of (1, 1) passes and one
    // of (2, 1) fails.
    if (offset.manhattanLength() > 2) {
        return dialog.windowTitle().toStdString() + " is not centred over " +
               owner.windowTitle().toStdString();
    }
    // An empty string means both checks passed; callers compare it with std::string() or collect
    // only the non-empty ones.
    return {};
}

// The preview item of the main window's menu.
QAction* PreviewItem(const CTarvolinDlg& dlg) {
    const QList<QAction*> items = dlg.m_menuSystem.actions();
    // The menu is expected to hold a separator, About and the preview item, in that order. Any
    // other count gives null, which the preview test verifies before it uses the item.
    return items.size() == 3 ? items[2] : nullptr;
}

bool MenuUp(const CTarvolinDlg& dlg) {
    // True only while this window's menu is the active popup; any other popup does not count.
    return QApplication::activePopupWidget() == &dlg.m_menuSystem;
}

// The last item of the menu, reached with the arrow keys past the About item.
void ChoosePreview() {
    // The first Down lands on About, the first item after the separator; the second lands on the
    // preview item, and Return triggers it.
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Return);
}

// The folder of the page a file URL names.
std::string PageFolder(const std::string& url) {
    return std::filesystem::path(QUrl(QString::fromStdString(url)).toLocalFile().toStdString())
        .parent_path()
        .string();
}

std::string OneGroup(const std::string& destDir) {
    // One group, s0, matches every file, renames it with the suffix _big and scales it by 2, so
    // a.mdl is written as a_big.mdl in destDir.
    return "[Global]\nDestDir=" + destDir +
           "\nnTransforms=1\n[s0]\nmatch=*\nsubstitute=*_big\nscale=( 2.0 , 2.0 , 2.0 )\n";
}

} // namespace

class CMainWindowUserTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, so settings the program saved in an earlier test cannot
    // change how the window starts.
    void init() { QFile::remove(QString::fromStdString(ProfileFilePath())); }

    void cancelStopsTheRunAfterTheFileInProgress_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("a click on Cancel") << false;
        QTest::newRow("the Escape key") << true;
    }

    void cancelStopsTheRunAfterTheFileInProgress() {
        QFETCH(bool, escape);
        CMainWindowScene scene;
        const std::string out = scene / "out";
        // The destination has to exist; otherwise each file fails, as in the message-box test.
        std::filesystem::create_directory(out);
        scene.WriteDefaultFile(OneGroup(out));
        // Three sources, so a cancel after the first still leaves two files that must not be
        // written.
        scene.m_dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok,
                                        scene.WriteModels({"a.mdl", "b.mdl", "c.mdl"}), 0};
        CSpiedMainWindow dlg;
        // Pressed while the first file is rewritten: the press reaches the program when the run lets
        // input through, after that file.
        dlg.m_onText = [&dlg, escape](CBatchProgressWnd&, const std::string& text) {
            if (text == "Processing a_big.mdl") {
                // Deferred with a zero-delay timer rather than pressed inside the callback, so the
                // press is handled only when the run next processes events.
                QTimer::singleShot(0, [&dlg, escape] {
                    if (escape) {
                        PressKey(Qt::Key_Escape);
                    } else {
                        ClickOn(dlg.ProgressWindow()->m_btnCancel);
                    }
                });
            }
        };
        CUserScript user;
        ChooseSourcesAndGo(user, dlg).Then(
            "the end of the run", [&] { return Idle(dlg); }, [&] { ClickOn(dlg.m_btnExit); });

        const int result = RunAsTheProgramDoes(dlg, user);
        QVERIFY2(user.Failure().empty(), user.Failure().c_str());
        QCOMPARE(result, IDOK);
        // The cancel is reported in a single box, and only a_big.mdl is written; b.mdl and c.mdl
        // never start.
        QCOMPARE(scene.m_messages, std::vector<std::string>{"Processing cancelled."});
        QCOMPARE(scene.Outputs(out), std::vector<std::string>{"a_big.mdl"});
        QCOMPARE(dlg.m_editStatus.text(), QStringLiteral("Ready"));
        // The log shows the first file finished and then the normal end of the run, with nothing
        // about b or c.
        QVERIFY(
            scene.Log().endsWith("Processing...\r\nOpening new input file for a\r\nProcessing a_big.mdl\r\n"
                                 "Finished Processing!\r\n"));
    }

    void messageBoxesOpenActiveOverTheWindowInFront() {
        CMainWindowScene scene;
        // A destination that does not exist: each file fails.
        scene.WriteDefaultFile(OneGroup(scene / "missing"));
        // Two sources, so the run shows two error boxes before the box at its end.
        scene.m_dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok, scene.WriteModels({"a.mdl", "b.mdl"}),
                                        0};
        const std::string badFile = scene / "bad.ini";
        // The scale lacks the commas of the working groups, so loading this file rejects group s0
        // with a box.
        scene.Write(badFile, "[Global]\nnTransforms=1\n[s0]\nscale=( 2 2 2 )\n");
        // The real boxes, recorded as they come.
        const CScopedMessageBoxHandler realBoxes([&scene](const std::string& text, UINT type) {
            scene.m_messages.push_back(text);
            return QtMessageBox(text, type);
        });

        CSpiedMainWindow dlg;
        CUserScript user;
        std::vector<std::string> wrong;
        // Each box: once it is up, it must be the active window, over the progress window while there
        // is one (on top of it too), else over the main window.
        qint64 boxSince = 0;
        // True once the box is active, or once it has been up for more than 1000 ms without
        // becoming active. For example, a box visible since t and still inactive at t + 1200 is
        // answered anyway, so answerBox records it as wrong instead of the script waiting forever.
        const auto boxUp = [&] {
            auto* box = ModalDialog<QMessageBox>();
            if (box == nullptr || !box->isVisible()) {
                // Reset while no box is up, so the next box gets its own timing.
                boxSince = 0;
                return false;
            }
            if (boxSince == 0) {
                boxSince = QDateTime::currentMSecsSinceEpoch();
            }
            return Active(box) || QDateTime::currentMSecsSinceEpoch() - boxSince > 1000;
        };
        const auto answerBox = [&] {
            auto* box = ModalDialog<QMessageBox>();
            const std::string text = box->text().toStdString();
            if (!Active(box)) {
                wrong.push_back(text + ": not the active window");
            }
            // The expected owner depends on whether a progress window is visible at the moment the
            // box is up.
            CBatchProgressWnd* progress = dlg.ProgressWindow();
            const bool overProgress = progress != nullptr && progress->isVisible();
            const QWidget& front = overProgress ? static_cast<const QWidget&>(*progress) : dlg;
            if (const std::string where = OpenedOver(*box, front); !where.empty()) {
                wrong.push_back(text + ": " + where);
            }
            if (overProgress && !box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
                wrong.push_back(text + ": not on top of the always-on-top progress window");
            }
            // Return answers the box through its default button; the next step then waits for the
            // next box.
            PressKey(Qt::Key_Return);
        };
        ChooseSourcesAndGo(user, dlg)
            .Then("the first file's box", boxUp, answerBox)
            .Then("the second file's box", boxUp, answerBox)
            .Then("the box at the end of the run", boxUp, answerBox)
            .Then(
                "the main window after the run", [&] { return Idle(dlg); },
                [&] {
                    // Set before the click, so the file dialog that the click opens answers with
                    // bad.ini.
                    scene.m_dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok, {badFile}, 0};
                    ClickOn(dlg.m_btnSelectTransformFile);
                })
            .Then("the box of a rejected group", boxUp, answerBox)
            .Then(
                "the main window at the end", [&] { return Idle(dlg); }, [&] { ClickOn(dlg.m_btnExit); });

        const int result = RunAsTheProgramDoes(dlg, user);
        QVERIFY2(user.Failure().empty(), user.Failure().c_str());
        QCOMPARE(result, IDOK);
        // Two failed files, the end of the run, then the rejected group, in the order they
        // appeared.
        QCOMPARE(scene.m_messages,
                 (std::vector<std::string>{
                     "Error processing files.", "Error processing files.", "Finished Processing!",
                     "Invalid parameter in section s0 = ( 2 2 2 ). Ignoring this transform group."}));
        // Placement problems are gathered during the run instead of failing inside the event loop,
        // so all of them are reported after DoModal returns.
        QCOMPARE(wrong, std::vector<std::string>{});
    }

    void theProgressWindowShowsEachFileWhileItIsRewritten() {
        CMainWindowScene scene;
        const std::string out = scene / "out";
        std::filesystem::create_directory(out);
        scene.WriteDefaultFile(OneGroup(out));
        scene.m_dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok,
                                        scene.WriteModels({"a.mdl", "b.mdl", "c.mdl"}), 0};
        CSpiedMainWindow dlg;
        // What the screen shows of the window while a file is rewritten (the window as last drawn)
        // must be the window as it is now: its current caption, bar and message line.
        std::vector<std::string> seen;
        dlg.m_onText = [&seen](CBatchProgressWnd& progress, const std::string& text) {
            if (!text.starts_with("Processing ")) {
                return;
            }
            // Compares the screen's copy of the native window with a fresh rendering of the
            // widget. Both are converted to RGB32 so that differing image formats alone do not
            // make equal pictures compare unequal.
            const QImage onScreen = progress.screen()
                                        ->grabWindow(progress.winId())
                                        .toImage()
                                        .convertToFormat(QImage::Format_RGB32);
            const QImage drawnNow = progress.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Each file adds its text, with a note when the two pictures differ, so a failure
            // names the file whose picture was stale.
            seen.push_back(text + (onScreen == drawnNow ? "" : " (the screen shows an older picture)"));
        };
        CUserScript user;
        ChooseSourcesAndGo(user, dlg).Then(
            "the end of the run", [&] { return Idle(dlg); }, [&] { ClickOn(dlg.m_btnExit); });

        const int result = RunAsTheProgramDoes(dlg, user);
        QVERIFY2(user.Failure().empty(), user.Failure().c_str());
        QCOMPARE(result, IDOK);
        QCOMPARE(seen, (std::vector<std::string>{"Processing a_big.mdl", "Processing b_big.mdl",
                                                 "Processing c_big.mdl"}));
    }

    void theAboutBoxComesFromTheKeyboard() {
        CMainWindowScene scene;
        CSpiedMainWindow dlg;
        const QList<QAction*> items = dlg.m_menuSystem.actions();
        // Separator, About and the preview item; the steps below index into this list.
        QCOMPARE(items.size(), 3);
        // Stays the failure text unless the About box opens and the check overwrites it.
        std::string aboutWrong = "the About box did not open";
        bool separatorShown = false;
        CUserScript user;
        // Shift+F10 is pressed only once the window is active with the focus on Exit, so the key
        // goes to the main window.
        user.Then(
                "the main window with the focus on Exit",
                [&] { return Active(&dlg) && dlg.m_btnExit.hasFocus(); },
                [&] { PressKey(Qt::Key_F10, Qt::ShiftModifier); })
            .Then(
                "the menu from Shift+F10",
                [&] { return QApplication::activePopupWidget() == &dlg.m_menuSystem; },
                [&] {
                    // A line of its own above the item, not merged into the menu's frame.
                    const QRect separator = dlg.m_menuSystem.actionGeometry(items[0]);
                    // The separator's row must be at least 3 pixels high. At About's centre
                    // column, the pixel in the middle of that row must also differ from the pixel
                    // just inside About's top, so that a drawn line shows.
                    const QRect about = dlg.m_menuSystem.actionGeometry(items[1]);
                    const QImage menu = dlg.m_menuSystem.grab().toImage();
                    separatorShown = items[0]->isSeparator() && separator.height() >= 3 &&
                                     menu.pixelColor(about.center().x(), separator.center().y()) !=
                                         menu.pixelColor(about.center().x(), about.top() + 1);
                    // From the open menu, one Down reaches About past the separator, and Return
                    // opens it.
                    PressKey(Qt::Key_Down);
                    PressKey(Qt::Key_Return);
                })
            .Then(
                "the About box", [&] { return Active(ModalDialog<CAboutDlg>()); },
                [&] {
                    // Checked while the box is up; it overwrites the failure text with an empty
                    // string or with what is wrong.
                    aboutWrong = OpenedOver(*ModalDialog<CAboutDlg>(), dlg);
                    PressKey(Qt::Key_Escape);
                })
            .Then(
                "the main window again", [&] { return Idle(dlg); }, [&] { ClickOn(dlg.m_listSourceFiles); })
            .Then(
                "the focus in the list", [&] { return dlg.m_listSourceFiles.hasFocus(); },
                [&] {
                    // The Menu key, as the window system reports it: a context menu asked from the
                    // keyboard, for the window's focus.
                    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
                    // Sent to the top-level native window, not to the list, so the menu has to
                    // come from how the window hands a keyboard context menu to its focus.
                    QCoreApplication::sendEvent(dlg.windowHandle(), &menuKey);
                })
            .Then(
                "the menu from the Menu key",
                [&] { return QApplication::activePopupWidget() == &dlg.m_menuSystem; },
                [&] { PressKey(Qt::Key_Escape); })
            .Then(
                "the menu closed", [&] { return Idle(dlg); }, [&] { ClickOn(dlg.m_btnExit); });

        const int result = RunAsTheProgramDoes(dlg, user);
        QVERIFY2(user.Failure().empty(), user.Failure().c_str());
        QCOMPARE(result, IDOK);
        QVERIFY(separatorShown);
        QCOMPARE(aboutWrong, std::string());
    }

    void thePreviewShowsTheSelectionInTheBrowser() {
        CMainWindowScene scene;
        const std::string temp = scene / "temp";
        std::filesystem::create_directory(temp);
        // Points the preview's temporary files into the scratch folder, where the checks below
        // find them.
        const CScopedEnv tmpdir("TMPDIR", temp.c_str());
        const std::string out = scene / "out";
        std::filesystem::create_directory(out);
        // Two groups: s0 as in OneGroup, and s1, which matches only names starting with b and
        // moves them by 1 on the third axis. So b.mdl is selected by both groups and a.mdl by s0
        // only.
        scene.WriteDefaultFile("[Global]\nDestDir=" + out +
                               "\nLogLevel=2\nnTransforms=2\n[s0]\nmatch=*\nsubstitute=*_big\n"
                               "scale=( 2.0 , 2.0 , 2.0 )\n[s1]\nmatch=b*\nsubstitute=*_up\n"
                               "translate=( 0.0 , 0.0 , 1.0 )\n");
        // In the order the file dialog gives them, which the run keeps; the last one is not there.
        std::vector<std::string> sources = scene.WriteModels({"b.mdl", "a.mdl"});
        // Listed as a source but never written.
        sources.push_back(scene / "models/gone.mdl");
        scene.m_dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok, sources, 0};
        std::vector<std::string> opened;
        // Stands in for the browser: it records each target and reports it as opened.
        const CScopedShellOpenHandler browser([&opened](const std::string& target) {
            opened.push_back(target);
            return true;
        });

        // Starts true, so the check after the run fails unless the menu without a selection was
        // seen.
        bool enabledWithoutSelection = true;
        QByteArray logBefore;
        QByteArray logAfter;
        std::vector<std::string> firstPage;
        QByteArray firstIndex;
        std::vector<std::string> secondPage;
        std::string pageFolder;
        {
            CSpiedMainWindow dlg;
            QAction* preview = PreviewItem(dlg);
            QVERIFY(preview != nullptr);
            CUserScript user;
            user.Then(
                    "the main window with the focus on Exit",
                    [&] { return Active(&dlg) && dlg.m_btnExit.hasFocus(); },
                    [&] { PressKey(Qt::Key_F10, Qt::ShiftModifier); })
                .Then(
                    "the menu without a selection", [&] { return MenuUp(dlg); },
                    [&] {
                        // Read while no sources are loaded, when the preview item must be greyed.
                        enabledWithoutSelection = preview->isEnabled();
                        // Past the greyed item the arrow keys come back to About: Escape closes.
                        PressKey(Qt::Key_Escape);
                    })
                .Then(
                    "the main window", [&] { return Idle(dlg); }, [&] { ClickOn(dlg.m_btnBrowseSource); })
                .Then(
                    "Go! enabled",
                    [&] { return dlg.m_btnGo.isEnabled() && dlg.m_btnBrowseSource.hasFocus(); },
                    [&] {
                        // Taken just before the preview and compared with the log after it, so the
                        // preview must not write to the run log.
                        logBefore = scene.Log();
                        PressKey(Qt::Key_F10, Qt::ShiftModifier);
                    })
                .Then(
                    "the menu with three sources", [&] { return MenuUp(dlg) && preview->isEnabled(); },
                    ChoosePreview)
                .Then(
                    "the first page in the browser", [&] { return opened.size() == 1 && Idle(dlg); },
                    [&] {
                        logAfter = scene.Log();
                        // The second preview is expected in this same folder, replacing the first
                        // one's files.
                        pageFolder = PageFolder(opened[0]);
                        firstPage = scene.Outputs(pageFolder);
                        firstIndex = scene.Read(pageFolder + "/index.html");
                        // The next browse answers with a.mdl alone, so one source replaces the
                        // three.
                        scene.m_dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok, {sources[1]}, 0};
                        ClickOn(dlg.m_btnBrowseSource);
                    })
                .Then(
                    "one source", [&] { return dlg.m_nSourceFiles == 1 && Idle(dlg); },
                    [&] { RightClickAt(dlg, QPoint(2, 2)); })
                .Then(
                    "the menu from a right-click", [&] { return MenuUp(dlg); }, ChoosePreview)
                .Then(
                    "the second page in the browser", [&] { return opened.size() == 2 && Idle(dlg); },
                    [&] {
                        secondPage = scene.Outputs(PageFolder(opened[1]));
                        ClickOn(dlg.m_btnExit);
                    });

            const int result = RunAsTheProgramDoes(dlg, user);
            QVERIFY2(user.Failure().empty(), user.Failure().c_str());
            QCOMPARE(result, IDOK);
        }
        QVERIFY(!enabledWithoutSelection);
        QVERIFY2(opened[0].starts_with("file://" + temp + "/"), opened[0].c_str());
        QCOMPARE(PageFolder(opened[1]), pageFolder);
        // One picture per source and group that selects it, in run order; the missing source is
        // listed on the page, without a box.
        QCOMPARE(firstPage, (std::vector<std::string>{"0001-s0-b_big.svg", "0002-s1-b_up.svg",
                                                      "0003-s0-a_big.svg", "index.html"}));
        QVERIFY(firstIndex.contains("gone.mdl") && firstIndex.contains("cannot be read"));
        // The second preview has only a.mdl, numbered from 0001 again, and none of the first
        // page's pictures remain.
        QCOMPARE(secondPage, (std::vector<std::string>{"0001-s0-a_big.svg", "index.html"}));
        QCOMPARE(scene.m_messages, std::vector<std::string>{});
        // The preview writes nothing to the destination folder and shows no box.
        QCOMPARE(scene.Outputs(out), std::vector<std::string>{});
        QCOMPARE(logAfter, logBefore);
        // Kept while the program runs, gone when it ends.
        QVERIFY(!std::filesystem::exists(pageFolder));
    }

    void aPreviewThatCannotBeShownIsToldInABox_data() {
        QTest::addColumn<bool>("folderMissing");
        QTest::newRow("no temporary folder") << true;
        QTest::newRow("no browser") << false;
    }

    void aPreviewThatCannotBeShownIsToldInABox() {
        QFETCH(bool, folderMissing);
        CMainWindowScene scene;
        const std::string temp = scene / "temp";
        // Without this folder, TMPDIR names a path that does not exist, so writing the preview
        // fails before any browser is asked.
        if (!folderMissing) {
            std::filesystem::create_directory(temp);
        }
        const CScopedEnv tmpdir("TMPDIR", temp.c_str());
        // The destination is never created, since a preview does not need it.
        scene.WriteDefaultFile(OneGroup(scene / "out"));
        scene.m_dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok, scene.WriteModels({"a.mdl"}), 0};
        std::vector<std::string> opened;
        const CScopedShellOpenHandler noBrowser([&opened](const std::string& target) {
            opened.push_back(target);
            return false;
        });
        CSpiedMainWindow dlg;
        CUserScript user;
        user.Then(
                "the main window", [&] { return Active(&dlg); }, [&] { ClickOn(dlg.m_btnBrowseSource); })
            .Then(
                "Go! enabled", [&] { return dlg.m_btnGo.isEnabled(); },
                [&] { PressKey(Qt::Key_F10, Qt::ShiftModifier); })
            .Then(
                "the menu", [&] { return MenuUp(dlg); }, ChoosePreview)
            .Then(
                "the box", [&] { return !scene.m_messages.empty() && Idle(dlg); },
                [&] { ClickOn(dlg.m_btnExit); });

        const int result = RunAsTheProgramDoes(dlg, user);
        QVERIFY2(user.Failure().empty(), user.Failure().c_str());
        QCOMPARE(result, IDOK);
        if (folderMissing) {
            QCOMPARE(opened, std::vector<std::string>{});
            QCOMPARE(scene.m_messages, std::vector<std::string>{"Cannot write the preview: " + temp});
        } else {
            QCOMPARE(opened.size(), std::size_t{1});
            // The message names the page's local path, not the URL handed to the browser.
            const std::string page = QUrl(QString::fromStdString(opened[0])).toLocalFile().toStdString();
            QCOMPARE(scene.m_messages,
                     std::vector<std::string>{"Failed to open the preview in the browser: " + page});
        }
    }

    void dialogsOpenOverTheMainWindow() {
        CMainWindowScene scene;
        CSpiedMainWindow dlg;
        // The real file dialog while it holds one; the scene's fake before and after.
        std::optional<CScopedFileDialogs> qtDialogs;
        std::vector<std::string> wrong;
        const auto check = [&](QWidget* dialog) {
            if (const std::string where = OpenedOver(*dialog, dlg); !where.empty()) {
                wrong.push_back(where);
            }
            PressKey(Qt::Key_Escape);
        };
        CUserScript user;
        user.Then(
                "the main window", [&] { return Active(&dlg); }, [&] { ClickOn(dlg.m_btnShowTransforms); })
            .Then(
                "the listing", [&] { return Active(ModalDialog<CShowTransformsDlg>()); },
                [&] { check(ModalDialog<CShowTransformsDlg>()); })
            .Then(
                "the main window again", [&] { return Idle(dlg); },
                [&] {
                    // Installed just before the click, so the file dialog the click opens is the
                    // real one.
                    qtDialogs.emplace(nullptr);
                    ClickOn(dlg.m_btnBrowseSource);
                })
            .Then(
                "the file dialog", [&] { return Active(ModalDialog<QFileDialog>()); },
                [&] { check(ModalDialog<QFileDialog>()); })
            .Then(
                "the main window at the end", [&] { return Idle(dlg); },
                [&] {
                    // Removed before Exit, so the scene's fake is back in place for the rest of
                    // the test.
                    qtDialogs.reset();
                    ClickOn(dlg.m_btnExit);
                });

        const int result = RunAsTheProgramDoes(dlg, user);
        QVERIFY2(user.Failure().empty(), user.Failure().c_str());
        QCOMPARE(result, IDOK);
        QCOMPARE(wrong, std::vector<std::string>{});
    }
};

namespace {
// Registered during static initialisation, before main walks the registered classes.
const bool registered = RegisterGuiTest<CMainWindowUserTest>();
} // namespace

#include "MainWindowUserTest.moc"
