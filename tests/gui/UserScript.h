// CUserScript: what a user does, step by step, while the program runs its own event loops (the main
// window's modal loop, a message box's, the progress window's pump between files). Each step waits
// until its condition holds, then acts; a step that does not come within the time limit fails the
// script, which then closes every dialog so that the test ends.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class CUserScript : public QObject {
public:
    explicit CUserScript(int stepLimitMs = 5000);

    // Adds a step: once ready() holds, act() runs (it may itself run a loop, e.g. a click on "Go!").
    CUserScript& Then(std::string what, std::function<bool()> ready, std::function<void()> act);

    // Starts looking at the steps; call before the program's loop runs.
    void Start();

    // Inside a step: records a failure (the first one counts), the script goes on.
    void Fail(const std::string& why);

    bool Done() const { return m_nNext == m_steps.size(); }
    // Empty when every step came and nothing failed.
    const std::string& Failure() const { return m_strFailure; }

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    void Look();
    void GiveUp();

    std::vector<Step> m_steps;
    std::size_t m_nNext = 0;
    int m_nStepLimitMs;
    qint64 m_nStepSince = 0;
    std::string m_strFailure;
};
