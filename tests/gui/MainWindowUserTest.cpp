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

#include <QContextMenuEvent>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <optional>

namespace {

// Runs the main window as the program does: the application's main window, in its modal loop, with
// the user acting inside it.
int RunAsTheProgramDoes(CTarvolinDlg& dlg, CUserScript& user) {
    AfxSetMainWnd(&dlg);
    user.Start();
    const int result = dlg.DoModal();
    AfxSetMainWnd(nullptr);
    return result;
}

template <class Dialog> Dialog* ModalDialog() {
    return dynamic_cast<Dialog*>(QApplication::activeModalWidget());
}

bool Active(const QWidget* window) {
    return window != nullptr && window->isVisible() && QApplication::activeWindow() == window;
}

// The main window takes input: no run, no dialog or menu over it.
bool Idle(const CSpiedMainWindow& dlg) {
    return dlg.ProgressWindow() == nullptr && dlg.isEnabled() && QApplication::activeModalWidget() == &dlg &&
           QApplication::activePopupWidget() == nullptr;
}

// A dialog opened over owner: owned by it (the window system keeps it over the owner) and centred
// over it; empty when it is, else what is wrong.
std::string OpenedOver(const QWidget& dialog, const QWidget& owner) {
    if (dialog.parentWidget() == nullptr || dialog.parentWidget()->window() != &owner ||
        dialog.windowHandle()->transientParent() != owner.windowHandle()) {
        return dialog.windowTitle().toStdString() + " does not belong to " +
               owner.windowTitle().toStdString();
    }
    const QPoint offset = dialog.frameGeometry().center() - owner.frameGeometry().center();
    if (offset.manhattanLength() > 2) {
        return dialog.windowTitle().toStdString() + " is not centred over " +
               owner.windowTitle().toStdString();
    }
    return {};
}

std::string OneGroup(const std::string& destDir) {
    return "[Global]\nDestDir=" + destDir +
           "\nnTransforms=1\n[s0]\nmatch=*\nsubstitute=*_big\nscale=( 2.0 , 2.0 , 2.0 )\n";
}

} // namespace

class CMainWindowUserTest : public QObject {
    Q_OBJECT

private slots:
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
        std::filesystem::create_directory(out);
        scene.WriteDefaultFile(OneGroup(out));
        scene.m_dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok,
                                        scene.WriteModels({"a.mdl", "b.mdl", "c.mdl"}), 0};
        CSpiedMainWindow dlg;
        // Pressed while the first file is rewritten: the press reaches the program when the run lets
        // input through, after that file.
        dlg.m_onText = [&dlg, escape](CBatchProgressWnd&, const std::string& text) {
            if (text == "Processing a_big.mdl") {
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
        user.Then(
                "the main window", [&] { return Active(&dlg); }, [&] { ClickOn(dlg.m_btnBrowseSource); })
            .Then(
                "Go! enabled", [&] { return dlg.m_btnGo.isEnabled(); }, [&] { ClickOn(dlg.m_btnGo); })
            .Then(
                "the end of the run", [&] { return Idle(dlg); }, [&] { ClickOn(dlg.m_btnExit); });

        const int result = RunAsTheProgramDoes(dlg, user);
        QVERIFY2(user.Failure().empty(), user.Failure().c_str());
        QCOMPARE(result, IDOK);
        QCOMPARE(scene.m_messages, std::vector<std::string>{"Processing cancelled."});
        QCOMPARE(scene.Outputs(out), std::vector<std::string>{"a_big.mdl"});
        QCOMPARE(dlg.m_editStatus.text(), QStringLiteral("Ready"));
        QVERIFY(
            scene.Log().endsWith("Processing...\r\nOpening new input file for a\r\nProcessing a_big.mdl\r\n"
                                 "Finished Processing!\r\n"));
    }

    void messageBoxesOpenActiveOverTheWindowInFront() {
        CMainWindowScene scene;
        // A destination that does not exist: each file fails.
        scene.WriteDefaultFile(OneGroup(scene / "missing"));
        scene.m_dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok, scene.WriteModels({"a.mdl", "b.mdl"}),
                                        0};
        const std::string badFile = scene / "bad.ini";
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
        const auto boxUp = [&] {
            auto* box = ModalDialog<QMessageBox>();
            if (box == nullptr || !box->isVisible()) {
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
            CBatchProgressWnd* progress = dlg.ProgressWindow();
            const bool overProgress = progress != nullptr && progress->isVisible();
            const QWidget& front = overProgress ? static_cast<const QWidget&>(*progress) : dlg;
            if (const std::string where = OpenedOver(*box, front); !where.empty()) {
                wrong.push_back(text + ": " + where);
            }
            if (overProgress && !box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
                wrong.push_back(text + ": not on top of the always-on-top progress window");
            }
            PressKey(Qt::Key_Return);
        };
        user.Then(
                "the main window", [&] { return Active(&dlg); }, [&] { ClickOn(dlg.m_btnBrowseSource); })
            .Then(
                "Go! enabled", [&] { return dlg.m_btnGo.isEnabled(); }, [&] { ClickOn(dlg.m_btnGo); })
            .Then("the first file's box", boxUp, answerBox)
            .Then("the second file's box", boxUp, answerBox)
            .Then("the box at the end of the run", boxUp, answerBox)
            .Then(
                "the main window after the run", [&] { return Idle(dlg); },
                [&] {
                    scene.m_dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok, {badFile}, 0};
                    ClickOn(dlg.m_btnSelectTransformFile);
                })
            .Then("the box of a rejected group", boxUp, answerBox)
            .Then(
                "the main window at the end", [&] { return Idle(dlg); }, [&] { ClickOn(dlg.m_btnExit); });

        const int result = RunAsTheProgramDoes(dlg, user);
        QVERIFY2(user.Failure().empty(), user.Failure().c_str());
        QCOMPARE(result, IDOK);
        QCOMPARE(scene.m_messages,
                 (std::vector<std::string>{
                     "Error processing files.", "Error processing files.", "Finished Processing!",
                     "Invalid parameter in section s0 = ( 2 2 2 ). Ignoring this transform group."}));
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
            const QImage onScreen = progress.screen()
                                        ->grabWindow(progress.winId())
                                        .toImage()
                                        .convertToFormat(QImage::Format_RGB32);
            const QImage drawnNow = progress.grab().toImage().convertToFormat(QImage::Format_RGB32);
            seen.push_back(text + (onScreen == drawnNow ? "" : " (the screen shows an older picture)"));
        };
        CUserScript user;
        user.Then(
                "the main window", [&] { return Active(&dlg); }, [&] { ClickOn(dlg.m_btnBrowseSource); })
            .Then(
                "Go! enabled", [&] { return dlg.m_btnGo.isEnabled(); }, [&] { ClickOn(dlg.m_btnGo); })
            .Then(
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
        QCOMPARE(items.size(), 2);
        std::string aboutWrong = "the About box did not open";
        bool separatorShown = false;
        CUserScript user;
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
                    const QRect about = dlg.m_menuSystem.actionGeometry(items[1]);
                    const QImage menu = dlg.m_menuSystem.grab().toImage();
                    separatorShown = items[0]->isSeparator() && separator.height() >= 3 &&
                                     menu.pixelColor(about.center().x(), separator.center().y()) !=
                                         menu.pixelColor(about.center().x(), about.top() + 1);
                    PressKey(Qt::Key_Down);
                    PressKey(Qt::Key_Return);
                })
            .Then(
                "the About box", [&] { return Active(ModalDialog<CAboutDlg>()); },
                [&] {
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
                    qtDialogs.emplace(nullptr);
                    ClickOn(dlg.m_btnBrowseSource);
                })
            .Then(
                "the file dialog", [&] { return Active(ModalDialog<QFileDialog>()); },
                [&] { check(ModalDialog<QFileDialog>()); })
            .Then(
                "the main window at the end", [&] { return Idle(dlg); },
                [&] {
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
const bool registered = RegisterGuiTest<CMainWindowUserTest>();
} // namespace

#include "MainWindowUserTest.moc"
