// tarvolin_screenshots FOLDER: takes the README's pictures of the window program from the screen, frame
// included: the main window with a selection (main-window.png) and the progress window half-way
// through a real run (progress-window.png). It needs an X server with a window manager;
// scripts/screenshots.sh provides one. It works in a scratch folder and touches nothing else.
#include "gui/FakeFileDialogs.h"
#include "gui/SpiedMainWindow.h"
#include "platform/MessageBox.h"
#include "platform/ModulePath.h"
#include "platform/qt/MainWnd.h"
#include "support/CurrentFolder.h"
#include "support/ScopedEnv.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Lets the window system and the window manager catch up (map, frame, title) for a while.
void Settle(int ms) {
    const QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(10);
    }
}

// The window as the screen shows it, with the frame the window manager drew around it.
bool SaveFromScreen(const QWidget& window, const std::string& path) {
    const QRect frame = window.frameGeometry();
    if (frame == window.geometry()) {
        std::fprintf(stderr, "tarvolin_screenshots: %s has no frame; is a window manager running?\n",
                     window.windowTitle().toLocal8Bit().constData());
        return false;
    }
    const QPixmap picture =
        window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    return picture.save(QString::fromStdString(path), "PNG");
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvolin_screenshots FOLDER\n");
        return 2;
    }
    const std::filesystem::path target = std::filesystem::absolute(argv[1]);
    QTemporaryDir scratchDir;
    if (!scratchDir.isValid()) {
        std::fprintf(stderr, "tarvolin_screenshots: no scratch folder\n");
        return 1;
    }
    const std::filesystem::path scratch = scratchDir.path().toStdString();
    const CScopedEnv config("XDG_CONFIG_HOME", (scratch / "config").c_str());
    const CScopedModuleFileName executable((scratch / "Tarvolin").string());
    const CCurrentFolder inScratch(scratch);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvolin"));
    // Every box would wait for a person; there is none.
    const CScopedMessageBoxHandler nobodyAnswers([](const std::string&, UINT) { return IDOK; });
    CFakeFileDialogs dialogs;

    // Four models and a transformation file that scales them.
    std::vector<std::string> models;
    for (const char* name : {"small_hat01", "small_helm02", "crate_wood", "lantern_post"}) {
        models.push_back((scratch / "models" / (std::string(name) + ".mdl")).string());
        Write(models.back(), "node " + std::string(name) + "\n  verts 1\n    1.0 2.0 3.0\nendnode\n");
    }
    std::filesystem::create_directories(scratch / "out");
    Write(scratch / "Tarvolin.ini", "[Global]\nDestDir=" + (scratch / "out").string() +
                                        "\nnTransforms=1\n[s0]\nmatch=*\nsubstitute=*_big\n"
                                        "scale=( 2.0 , 2.0 , 2.0 )\n");

    CSpiedMainWindow dlg;
    AfxSetMainWnd(&dlg);
    dlg.show();
    dlg.activateWindow();
    Settle(1000);

    // The main window after the first three steps, with paths as a user would have them.
    dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok, {"/home/anna/sets/castle.ini"}, 0};
    dlg.OnSelectTransformFile();
    dialogs.m_folderAnswer = {FolderResult::Outcome::Chosen, "/home/anna/models/castle"};
    dlg.OnBrowseDest();
    dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok,
                            {"/home/anna/models/small_hat01.mdl", "/home/anna/models/small_helm02.mdl",
                             "/home/anna/models/crate_wood.mdl", "/home/anna/models/lantern_post.mdl"},
                            0};
    dlg.OnBrowseSource();
    Settle(500);
    const bool mainSaved = SaveFromScreen(dlg, (target / "main-window.png").string());

    // A real run over the four models (the scratch file again); the picture is taken while the second
    // one is rewritten.
    dlg.LoadTransformationFile((scratch / "Tarvolin.ini").string());
    dlg.setWindowTitle(QStringLiteral("Tarvolin"));
    dialogs.m_fileAnswer = {OpenFileResult::Outcome::Ok, models, 0};
    dlg.OnBrowseSource();
    bool progressSaved = false;
    dlg.m_onText = [&](CBatchProgressWnd& progress, const std::string& text) {
        if (!progressSaved && text == "Processing small_helm02_big.mdl") {
            Settle(500);
            progressSaved = SaveFromScreen(progress, (target / "progress-window.png").string());
        }
    };
    dlg.OnGo();
    AfxSetMainWnd(nullptr);

    if (!mainSaved || !progressSaved) {
        std::fprintf(stderr, "tarvolin_screenshots: a picture could not be written into %s\n",
                     target.string().c_str());
        return 1;
    }
    return 0;
}
