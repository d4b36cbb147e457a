// AfxGetMainWnd: the application's main window, which owns the progress window by default and is
// brought to the front when a batch run is cancelled. Null until the window program sets it.
// AfxGetSafeOwner: the window a dialog opened without a parent belongs to, so that it opens over the
// program's windows rather than somewhere on the screen.
#pragma once

class QWidget;

QWidget* AfxGetMainWnd();
// Remembers the window weakly: once it is deleted, AfxGetMainWnd gives null again.
void AfxSetMainWnd(QWidget* window);

// The parent's window when there is a parent; otherwise the modal dialog in front (the main window
// while it runs) or else the main window. Null when the program shows no window yet.
QWidget* AfxGetSafeOwner(QWidget* parent = nullptr);
