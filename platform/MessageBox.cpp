/*
 * Sends each message box to a handler: the thread's own handler first, then the process-wide one.
 * With neither set, the text is printed to stderr and a fixed answer is returned.
 */
#include "platform/MessageBox.h"

#include "platform/StringTable.h"

#include <cstdio>
#include <utility>

namespace {

MessageBoxHandler& CurrentHandler() {
    static MessageBoxHandler handler;
    return handler;
}

thread_local MessageBoxHandler t_threadHandler;

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    // Returns the handler it replaces, so a caller can put it back.
    return std::exchange(CurrentHandler(), std::move(handler));
}

MessageBoxHandler SetThreadMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(t_threadHandler, std::move(handler));
}

int ShowMessageBox(const std::string& text, UINT type) {
    if (t_threadHandler) {
        return t_threadHandler(text, type);
    }
    if (const auto& handler = CurrentHandler()) {
        return handler(text, type);
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    // The low four bits select the buttons. With no handler, a yes/no question is answered No, and
    // anything else is answered OK.
    return (type & 0x0F) == MB_YESNO ? IDNO : IDOK;
}

int AfxMessageBox(const std::string& text, UINT type) {
    // A box with no icon bits gets the exclamation icon.
    if ((type & MB_ICONMASK) == 0) {
        type |= MB_ICONEXCLAMATION;
    }
    return ShowMessageBox(text, type);
}

int AfxMessageBox(UINT idPrompt, UINT type) {
    return AfxMessageBox(LoadResourceString(idPrompt), type);
}
