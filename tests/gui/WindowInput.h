// Input as the window system delivers it: to a window (QWindow), not to a widget, so that modality,
// stacking and focus decide where it goes, as they do for a user's mouse and keyboard.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

// A left click at the centre of control, given to the window it lies in. As under a window manager
// that gives the focus on click, the window is activated first, unless a modal window blocks it.
inline void ClickOn(QWidget& control) {
    QWidget* window = control.window();
    const QWidget* modal = QApplication::activeModalWidget();
    if (!window->isActiveWindow() && (modal == nullptr || modal == window)) {
        window->activateWindow();
    }
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control.mapTo(window, control.rect().center()));
}

// A right click at point of window (in its own coordinates), as the window system gives it; the window
// then asks for a context menu there.
inline void RightClickAt(QWidget& window, QPoint point) {
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier, point);
}

// A key pressed and released in the window that has the focus (nothing happens when none has it).
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWindow* focus = QGuiApplication::focusWindow()) {
        QTest::keyClick(focus, key, modifiers);
    }
}
