#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <filesystem>
#include <functional>

namespace TestSupport {

// A fresh empty folder inside this test process's private folder.
std::filesystem::path makeTempFolder(const char* hint = "t");

// Runs the event loop until the condition holds or the time is up; true when it held.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace TestSupport
