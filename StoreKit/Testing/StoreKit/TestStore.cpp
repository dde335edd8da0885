#include <StoreKit/TestStore.h>

#include <AsyncKit/MainExecutor.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace StoreKit::detail {

namespace {

// Linking the testing support makes the process a test process: keys give their test values and reported
// issues fail the running test.
const bool testProcess = [] {
    DependencyValues::setDefaultContext(DependencyValues::Context::test);
    setTestIssueSink([](std::string_view text) { ADD_FAILURE() << text; });
    return true;
}();

} // namespace

void failAt(const std::source_location& where, const std::string& message)
{
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << message;
}

void drainMainExecutor()
{
    AsyncKit::MainExecutor::shared().drain();
}

void settle(const std::function<bool()>& received, const std::function<bool()>& running, int timeoutMs)
{
    drainMainExecutor();
    QDeadlineTimer deadline(timeoutMs);
    while (!received() && running() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        drainMainExecutor();
        if (!received()) QThread::msleep(1);
    }
}

} // namespace StoreKit::detail
