#include "gui/UserScript.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QTimer>

namespace {

constexpr int kLookIntervalMs = 5;

qint64 Now() {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

CUserScript::CUserScript(int stepLimitMs) : m_nStepLimitMs(stepLimitMs) {}

CUserScript& CUserScript::Then(std::string what, std::function<bool()> ready, std::function<void()> act) {
    m_steps.push_back({std::move(what), std::move(ready), std::move(act)});
    return *this;
}

void CUserScript::Start() {
    m_nStepSince = Now();
    QTimer::singleShot(0, this, [this] { Look(); });
}

void CUserScript::Fail(const std::string& why) {
    if (m_strFailure.empty()) {
        m_strFailure = why;
    }
}

void CUserScript::Look() {
    if (Done()) {
        return;
    }
    // The next look is planned first: an action may run a loop of its own (a run, a box), inside
    // which the following steps must still be seen.
    QTimer::singleShot(kLookIntervalMs, this, [this] { Look(); });
    Step& step = m_steps[m_nNext];
    if (!step.ready()) {
        if (Now() - m_nStepSince > m_nStepLimitMs) {
            GiveUp();
        }
        return;
    }
    ++m_nNext;
    m_nStepSince = Now();
    step.act();
}

void CUserScript::GiveUp() {
    const QWidget* active = QApplication::activeWindow();
    Fail("timed out waiting for: " + m_steps[m_nNext].what + " (the active window: " +
         (active != nullptr ? active->windowTitle().toStdString() : std::string("none")) + ")");
    m_nNext = m_steps.size();
    // Every dialog closes, the main window last, so that its modal loop returns.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
        if (QApplication::activeModalWidget() == modal) {
            break;
        }
    }
}
