/*
 * Holds the main window weakly in a static QPointer and picks dialog owners from it.
 */
#include "platform/qt/MainWnd.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget>& MainWindow() {
    static QPointer<QWidget> window;
    return window;
}

} // namespace

QWidget* AfxGetMainWnd() {
    return MainWindow().data();
}

void AfxSetMainWnd(QWidget* window) {
    MainWindow() = window;
}

QWidget* AfxGetSafeOwner(QWidget* parent) {
    if (parent != nullptr) {
        return parent->window();
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    QWidget* main = AfxGetMainWnd();
    // A hidden main window is no owner, so a dialog is not opened over a window that is not shown.
    return main != nullptr && main->isVisible() ? main : nullptr;
}
