// A Qt generic plugin that works an installed Tarvolin from inside, for the package test: loaded with
// QT_PLUGIN_PATH=DIR QT_QPA_GENERIC_PLUGINS=tarvolindriver, it waits for the main window, writes what it
// shows to $TARVOLIN_DRIVER_REPORT, presses Help (noting any message box, which it closes), types
// $TARVOLIN_DRIVER_DEST as the destination and presses Exit. The program itself carries no test hook.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kTickMs = 50;
constexpr qint64 kTimeLimitMs = 60000;
// How long Help is given to show a message box before the driver goes on.
constexpr qint64 kHelpSettleMs = 1000;

template <typename Widget> Widget* FindVisible(const std::function<bool(Widget*)>& wanted) {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* typed = qobject_cast<Widget*>(widget);
        if (typed != nullptr && typed->isVisible() && wanted(typed)) {
            return typed;
        }
    }
    return nullptr;
}

QPushButton* Button(const QString& text) {
    return FindVisible<QPushButton>([&text](QPushButton* button) { return button->text() == text; });
}

class CDriver : public QObject {
public:
    CDriver() {
        m_report.setFileName(qEnvironmentVariable("TARVOLIN_DRIVER_REPORT"));
        m_report.open(QIODevice::WriteOnly | QIODevice::Truncate);
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        m_timer.start(kTickMs);
    }

private:
    enum class Step { AwaitWindow, AwaitHelp, Done };

    void Report(const QString& line) {
        m_report.write((line + '\n').toUtf8());
        m_report.flush();
    }

    void Tick() {
        if (m_clock.elapsed() > kTimeLimitMs) {
            Report(QStringLiteral("timeout"));
            std::_Exit(1);
        }
        if (auto* box = FindVisible<QMessageBox>([](QMessageBox*) { return true; })) {
            Report(QStringLiteral("message=") + box->text());
            box->accept();
            return;
        }
        switch (m_step) {
        case Step::AwaitWindow:
            if (QPushButton* help = Button(QStringLiteral("&Help"))) {
                QWidget* window = help->window();
                Report(QStringLiteral("title=") + window->windowTitle());
                for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
                    if (edit->isEnabled() && !edit->isReadOnly()) {
                        Report(QStringLiteral("dest=") + edit->text());
                    } else if (!edit->isEnabled()) {
                        Report(QStringLiteral("status=") + edit->text());
                    }
                }
                QMetaObject::invokeMethod(help, &QPushButton::click, Qt::QueuedConnection);
                m_helpPressed = m_clock.elapsed();
                m_step = Step::AwaitHelp;
            }
            break;
        case Step::AwaitHelp:
            if (m_clock.elapsed() - m_helpPressed > kHelpSettleMs) {
                QPushButton* exit = Button(QStringLiteral("E&xit"));
                for (QLineEdit* edit : exit->window()->findChildren<QLineEdit*>()) {
                    if (edit->isEnabled() && !edit->isReadOnly()) {
                        edit->setText(qEnvironmentVariable("TARVOLIN_DRIVER_DEST"));
                    }
                }
                Report(QStringLiteral("exit"));
                QMetaObject::invokeMethod(exit, &QPushButton::click, Qt::QueuedConnection);
                m_step = Step::Done;
            }
            break;
        case Step::Done:
            break;
        }
    }

    QFile m_report;
    QTimer m_timer;
    QElapsedTimer m_clock;
    Step m_step = Step::AwaitWindow;
    qint64 m_helpPressed = 0;
};

} // namespace

class CDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "DriverPlugin.json")

public:
    QObject* create(const QString& key, const QString&) override {
        return key.compare(QStringLiteral("tarvolindriver"), Qt::CaseInsensitive) == 0 ? new CDriver
                                                                                       : nullptr;
    }
};

#include "DriverPlugin.moc"
