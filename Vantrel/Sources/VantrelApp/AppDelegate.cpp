/*
 * Starts the coordinator tree and carries the application through activation, quitting and
 * starting again. A quit saves the takes first and asks the user if some could not be saved. It
 * then finishes the recording and the editor, and ends. Flags make a repeated request or a second
 * end do nothing. Callbacks hold a guarded pointer, because they may run after the delegate is
 * gone.
 */
#include "VantrelApp/AppDelegate.h"

#include <utility>

#include <AsyncKit/AsyncKit.h>
#include <FoundationKit/Log.h>

#include <QPointer>
#include <QTimer>

namespace VantrelApp {

namespace {

const QLoggingCategory& log()
{
    return FoundationKit::logCategory("app");
}

} // namespace

// The coordinator must not be null, as it is started right here.
AppDelegate::AppDelegate(std::shared_ptr<AppCoordinator> app, Quitting quitting, QObject* parent)
    : QObject(parent), app_(std::move(app)), steps_(std::move(quitting))
{
    app_->start();
}

void AppDelegate::becameActive(const std::function<void()>& refreshPermissions, const std::function<void()>& reread)
{
    if (refreshPermissions) refreshPermissions();
    const bool first = !activeBefore_;
    activeBefore_ = true;
    // The first activation only sets the flag and skips the reread. Each later one rereads, while
    // permissions are refreshed every time.
    if (reread && !first) reread();
}

void AppDelegate::requestQuit()
{
    if (quitting_) return;
    quitting_ = true;
    qCInfo(log(), "quit: saving takes");
    const auto unsaved = steps_.saveNow ? steps_.saveNow() : std::vector<std::string>{};
    if (unsaved.empty() || !steps_.askAfterFailedSave) {
        finishThenEnd();
        return;
    }
    // Edits are never lost silently: the user hears which recordings were not saved and may stay.
    qCWarning(log(), "quit: %zu recordings could not be saved", unsaved.size());
    QPointer<AppDelegate> self(this);
    steps_.askAfterFailedSave(unsaved, [self](bool quit) {
        if (!self) return;
        if (!quit) {
            qCInfo(log(), "quit: cancelled");
            // Clearing both lets a later request begin anew, and keeps a plain quit after a
            // cancelled relaunch from starting the application again.
            self->quitting_ = false;
            self->startAgain_ = nullptr;
            return;
        }
        self->finishThenEnd();
    });
}

void AppDelegate::requestRelaunch(std::function<void()> startAgain)
{
    qCInfo(log(), "quit: to start again");
    // Stored before the quit is requested. If a quit is already under way, the request itself is
    // ignored, but that quit will then start the application again when it ends.
    startAgain_ = std::move(startAgain);
    requestQuit();
}

void AppDelegate::finishThenEnd()
{
    qCInfo(log(), "quit: finishing the recording and the editor");
    QPointer<AppDelegate> self(this);
    // A finish step that never returns must not keep an invisible process alive.
    auto* watchdog = new QTimer(this);
    watchdog->setSingleShot(true);
    connect(watchdog, &QTimer::timeout, this, [self] {
        qCWarning(log(), "quit: finishing takes long");
        if (self && self->steps_.tellSlow) {
            // The callback ends at once without waiting for the finish steps. If they return later
            // after all, the second call of end does nothing.
            self->steps_.tellSlow([self] {
                if (self) self->end();
            });
        }
    });
    watchdog->start(steps_.slowAfterMs);
    auto recording = steps_.finishRecording;
    auto editor = steps_.finishEditor;
    AsyncKit::spawn(AsyncKit::mainExecutor(), [self, recording, editor, watchdog]() -> AsyncKit::Task<void> {
        // Both begin at once; the recording's end is awaited first, then the editor's.
        AsyncKit::TaskHandle<void> recordingDone;
        AsyncKit::TaskHandle<void> editorDone;
        if (recording) recordingDone = AsyncKit::spawn(AsyncKit::mainExecutor(), recording);
        if (editor) editorDone = AsyncKit::spawn(AsyncKit::mainExecutor(), editor);
        // Whatever a finish step fails to do, the application still quits when it returns.
        try {
            if (recordingDone.isValid()) co_await recordingDone;
        } catch (...) {
        }
        qCInfo(log(), "quit: the recording has finished");
        try {
            if (editorDone.isValid()) co_await editorDone;
        } catch (...) {
        }
        qCInfo(log(), "quit: the editor has finished");
        // The watchdog is a child of the delegate and is deleted with it, so this check has to
        // come before the timer is touched.
        if (!self) co_return;
        watchdog->stop();
        self->end();
    });
}

void AppDelegate::end()
{
    if (ended_) return;
    ended_ = true;
    qCInfo(log(), "quit: ending");
    // Runs before the end step, because nothing can be relied on to run once the application has
    // been told to end.
    if (auto startAgain = std::exchange(startAgain_, nullptr)) {
        qCInfo(log(), "quit: starting again");
        startAgain();
    }
    if (steps_.end) steps_.end();
}

} // namespace VantrelApp
