// Runs the registered GUI test classes offscreen, under a decimal-comma locale, with the profile's
// configuration folder and the executable's path in a scratch folder.
//
//   tarvolin_gui_tests [CLASS [QTest options]]   CLASS (e.g. CAboutDlgTest) alone, or every class
#include "gui/GuiTest.h"
#include "platform/ModulePath.h"
#include "support/ScopedEnv.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstdio>
#include <cstring>

std::vector<GuiTestFactory>& GuiTests() {
    static std::vector<GuiTestFactory> tests;
    return tests;
}

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }
    const CScopedEnv config("XDG_CONFIG_HOME",
                            scratch.filePath(QStringLiteral("config")).toLocal8Bit().constData());
    const CScopedModuleFileName executable(scratch.filePath(QStringLiteral("Tarvolin")).toStdString());

    QApplication app(argc, argv);
    // After the application, which sets the locale from the environment.
    std::setlocale(LC_ALL, "de_DE.UTF-8");

    // A first argument that is no option names the one class to run; the rest goes to QTest.
    const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
    std::vector<char*> qtestArgs{argv[0]};
    for (int i = only != nullptr ? 2 : 1; i < argc; ++i) {
        qtestArgs.push_back(argv[i]);
    }

    int failures = 0;
    int run = 0;
    for (const GuiTestFactory& factory : GuiTests()) {
        const std::unique_ptr<QObject> test = factory();
        if (only != nullptr && std::strcmp(test->metaObject()->className(), only) != 0) {
            continue;
        }
        ++run;
        failures += QTest::qExec(test.get(), static_cast<int>(qtestArgs.size()), qtestArgs.data());
    }
    if (run == 0) {
        std::fprintf(stderr, "no test class %s\n", only != nullptr ? only : "");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
