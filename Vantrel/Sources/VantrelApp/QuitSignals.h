#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace VantrelApp {

// SIGTERM (a log-out), SIGINT and SIGHUP ask the program to quit as the Quit command does, so a recording is
// finished and pending changes are written; the handler only wakes the event loop, which does the work.
// GUI thread; one at a time in a process.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(std::function<void()> quit, QObject* parent = nullptr);
    ~QuitSignals() override;

    // A write past the file-size limit then fails with an error we report instead of ending the process.
    static void ignoreFileSizeSignal();

private:
    void heard();

    std::function<void()> quit_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace VantrelApp
