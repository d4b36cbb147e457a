// CSpiedMainWindow: the main window, whose progress window reports each text it is given while a run
// is in progress, after showing it: the moment the file that the text announces is rewritten.
#pragma once

#include "app/TarvolinDlg.h"
#include "support/qt/BatchProgressWnd.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class CSpiedMainWindow : public CTarvolinDlg {
public:
    using TextSpy = std::function<void(CBatchProgressWnd& progress, const std::string& text)>;
    TextSpy m_onText;

    // The progress window of the run in progress; null outside a run.
    CBatchProgressWnd* ProgressWindow() const { return m_progressWindow.data(); }

protected:
    std::unique_ptr<IBatchProgress> CreateProgressWindow(const std::string& caption) override {
        auto progress = CTarvolinDlg::CreateProgressWindow(caption);
        m_progressWindow = dynamic_cast<CBatchProgressWnd*>(progress.get());
        return std::make_unique<CSpy>(std::move(progress), m_onText);
    }

private:
    QPointer<CBatchProgressWnd> m_progressWindow;

    // Passes every call on to the real progress window.
    class CSpy : public IBatchProgress {
    public:
        CSpy(std::unique_ptr<IBatchProgress> progress, const TextSpy& onText)
            : m_progress(std::move(progress)), m_onText(onText) {}

        bool BeginModal(const std::string& caption, bool smooth) override {
            return m_progress->BeginModal(caption, smooth);
        }
        void SetRange(int lower, int upper, int step) override { m_progress->SetRange(lower, upper, step); }
        void SetText(const std::string& text) override {
            m_progress->SetText(text);
            if (m_onText) {
                m_onText(dynamic_cast<CBatchProgressWnd&>(*m_progress), text);
            }
        }
        int Step() override { return m_progress->Step(); }
        bool PumpMessages(bool cancelOnEscape) override { return m_progress->PumpMessages(cancelOnEscape); }
        bool IsCancelRequested() const override { return m_progress->IsCancelRequested(); }

    private:
        std::unique_ptr<IBatchProgress> m_progress;
        const TextSpy& m_onText;
    };
};
