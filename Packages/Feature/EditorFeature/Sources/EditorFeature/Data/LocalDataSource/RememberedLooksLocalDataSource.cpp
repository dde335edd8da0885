#include "EditorFeature/Data/LocalDataSource/RememberedLooksLocalDataSource.h"

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/TaskHandle.h>

#include <mutex>
#include <optional>
#include <utility>

namespace EditorFeature {

namespace {

// Looks given but not written yet.
struct PendingWrites {
    std::optional<RodeDid::CursorStyle> cursor;
    std::optional<RodeDid::ZoomStyle> zoom;
    std::optional<RodeDid::Backdrop> backdrop;
    std::optional<RodeDid::WebcamLook> webcam;
};

struct Snapshot {
    // The last look of each kind given in this process; never cleared, only to skip repeats.
    std::optional<RodeDid::CursorStyle> cursor;
    std::optional<RodeDid::ZoomStyle> zoom;
    std::optional<RodeDid::Backdrop> backdrop;
    std::optional<RodeDid::WebcamLook> webcam;
    PendingWrites dirty;
    AsyncKit::TaskHandle<void> pendingTask;
};

} // namespace

struct RememberedLooksLocalDataSource::State {
    State(FoundationKit::DefaultsSuite& looks, std::shared_ptr<AsyncKit::Clock> clock, AsyncKit::Executor& executor)
        : looks(looks), clock(std::move(clock)), executor(executor)
    {
    }

    FoundationKit::DefaultsSuite& looks;
    std::shared_ptr<AsyncKit::Clock> clock;
    AsyncKit::Executor& executor;
    // Held from taking the pending looks to the end of writing them, so writes land in the order taken.
    std::mutex writing;
    // Guards the snapshot; never held while sleeping or writing.
    std::mutex mutex;
    Snapshot snapshot;

    void write(const PendingWrites& taken)
    {
        if (taken.cursor) RodeDid::CursorStyle::setRemembered(*taken.cursor, looks);
        if (taken.zoom) RodeDid::ZoomStyle::setRemembered(*taken.zoom, looks);
        if (taken.backdrop) RodeDid::Backdrop::setRemembered(*taken.backdrop, looks);
        if (taken.webcam) RodeDid::WebcamLook::setRemembered(*taken.webcam, looks);
    }
};

namespace {

using State = RememberedLooksLocalDataSource::State;

AsyncKit::Task<void> settle(std::shared_ptr<State> state, double deadline)
{
    // A cancelled sleep is no error: whether to write is asked below.
    co_await state->clock->sleepUntil(deadline);
    std::lock_guard writing(state->writing);
    PendingWrites taken;
    {
        std::lock_guard lock(state->mutex);
        // A newer change or the source's release cancelled this write (under this lock): theirs is the write.
        if (AsyncKit::isCancelled()) co_return;
        taken = std::exchange(state->snapshot.dirty, {});
        state->snapshot.pendingTask = {};
    }
    state->write(taken);
}

template <class Look>
void remember(const std::shared_ptr<State>& state, std::optional<Look> Snapshot::*last,
              std::optional<Look> PendingWrites::*pending, const Look& look)
{
    std::lock_guard lock(state->mutex);
    auto& snapshot = state->snapshot;
    // An equal look writes nothing and leaves a waiting write its time.
    if (snapshot.*last == look) return;
    snapshot.*last = look;
    snapshot.dirty.*pending = look;
    snapshot.pendingTask.cancel();
    // The time counts from the change, not from when the executor gets to the task.
    const double deadline = state->clock->now() + RememberedLooksLocalDataSource::settling;
    snapshot.pendingTask = AsyncKit::spawn(state->executor, settle(state, deadline));
}

} // namespace

RememberedLooksLocalDataSource::RememberedLooksLocalDataSource(FoundationKit::DefaultsSuite& looks,
                                                               std::shared_ptr<AsyncKit::Clock> clock,
                                                               AsyncKit::Executor& executor)
    : state_(std::make_shared<State>(looks, clock ? std::move(clock) : std::make_shared<AsyncKit::ContinuousClock>(),
                                     executor))
{
}

RememberedLooksLocalDataSource::~RememberedLooksLocalDataSource()
{
    // A look given just before the source goes is written now, not lost.
    std::lock_guard writing(state_->writing);
    PendingWrites taken;
    {
        std::lock_guard lock(state_->mutex);
        state_->snapshot.pendingTask.cancel();
        state_->snapshot.pendingTask = {};
        taken = std::exchange(state_->snapshot.dirty, {});
    }
    state_->write(taken);
}

void RememberedLooksLocalDataSource::rememberCursor(const RodeDid::CursorStyle& style)
{
    remember(state_, &Snapshot::cursor, &PendingWrites::cursor, style);
}

void RememberedLooksLocalDataSource::rememberZoom(const RodeDid::ZoomStyle& zoom)
{
    // Placed and skipped zooms belong to one recording, so a zoom differing only in them is no change.
    RodeDid::ZoomStyle kept;
    kept.isOn = zoom.isOn;
    kept.scale = zoom.scale;
    kept.skipped.clear();
    kept.placed.clear();
    remember(state_, &Snapshot::zoom, &PendingWrites::zoom, kept);
}

void RememberedLooksLocalDataSource::rememberBackdrop(const RodeDid::Backdrop& backdrop)
{
    remember(state_, &Snapshot::backdrop, &PendingWrites::backdrop, backdrop);
}

void RememberedLooksLocalDataSource::rememberWebcamLook(const RodeDid::WebcamLook& look)
{
    remember(state_, &Snapshot::webcam, &PendingWrites::webcam, look);
}

} // namespace EditorFeature
