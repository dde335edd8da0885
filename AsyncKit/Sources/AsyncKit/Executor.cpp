/*
 * Forwards the executor accessors to shared instances, and compares the calling thread with the
 * one the application object lives in. Both expect checks rest on that one comparison.
 */
#include <AsyncKit/Executor.h>

#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/PoolExecutor.h>

#include <FoundationKit/Log.h>

#include <QCoreApplication>
#include <QThread>

namespace AsyncKit {

Executor& mainExecutor() { return MainExecutor::shared(); }

Executor& poolExecutor() { return PoolExecutor::shared(); }

Executor& utilityExecutor() { return PoolExecutor::utility(); }

bool isMainThread()
{
    auto* app = QCoreApplication::instance();
    // With no application object no thread counts as main: expectMainThread() then reports every
    // caller, and expectOffMainThread() reports none.
    return app && QThread::currentThread() == app->thread();
}

void expectMainThread(const char* what)
{
    if (isMainThread()) return;
    qCCritical(FoundationKit::logCategory("async"), "%s ran off the main thread", what);
#ifndef NDEBUG
    qFatal("%s ran off the main thread", what);
#endif
}

void expectOffMainThread(const char* what)
{
    if (!isMainThread()) return;
    qCCritical(FoundationKit::logCategory("async"), "%s ran on the main thread", what);
#ifndef NDEBUG
    qFatal("%s ran on the main thread", what);
#endif
}

} // namespace AsyncKit
