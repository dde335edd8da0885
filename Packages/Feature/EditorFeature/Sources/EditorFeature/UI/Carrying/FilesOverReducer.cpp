/*
 * Follows files dragged over the tracks and finds out when the button lets them go. `Over` notes
 * the files and starts a watch that polls the button; `LookedAt` fills in addresses that were
 * missing at first. The drag then ends through `Taken`, when the parent has the files, or through
 * `MouseUp` from the watch, which hands on whatever addresses are known. `Left` moves the files to
 * `lastFiles` for a short while, so `MouseUp` can still find them.
 */
#include "EditorFeature/UI/Carrying/FilesOverReducer.h"

#include "EditorFeature/Domain/UseCase/IsMouseDownUseCase.h"

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<FilesOverReducer::Action> FilesOverReducer::reduce(State& state, const Action& action) const
{
    const auto* internal = std::get_if<Internal>(&action);
    if (!internal) return {};
    return std::visit([&](const auto& a) { return on(state, a); }, *internal);
}

// The kinds are read from the addresses before these are moved into the result; the other way
// round the list would already be empty.
FilesOverViewModel FilesOverReducer::known(std::vector<std::filesystem::path> urls)
{
    std::vector<Carried::FileKind> kinds = Carried::files(urls, 0);
    return {std::move(urls), std::move(kinds)};
}

// A recording from the list wins over files on the same drag, and a drag without file items carries none.
auto FilesOverReducer::on(State& state, const Over& action) const -> Effect
{
    std::vector<Effect> effects;
    if (!action.hasRecording && action.fileCount >= 1) {
        // Moves come in many times during one drag; the flag lets only the first of them start a
        // watch.
        if (!state.isWatchingFiles) {
            state.isWatchingFiles = true;
            effects.push_back(watching());
        }
        // Kinds that are unknown become known only through `LookedAt`, never through a later move.
        if (!state.filesOver) {
            if (!action.urls.empty()) {
                state.filesOver = known(action.urls);
            } else {
                // Three items without addresses give three unknown kinds, and `awaitingFiles` then
                // makes `wantsLookedAt` ask for a reading.
                state.filesOver = FilesOverViewModel{{}, Carried::files({}, action.fileCount)};
                state.awaitingFiles = AwaitingFiles::whileOver();
            }
            effects.push_back(Effect::send(Delegate{CarryingChanged{}}));
        }
    }
    // The point goes out on each move, also for a recording or a drag without files.
    effects.push_back(Effect::send(Delegate{OverPoint{action.point}}));
    return Effect::merge(std::move(effects));
}

auto FilesOverReducer::on(State& state, const LookedAt& action) const -> Effect
{
    state.isLookingAtFiles = false;
    const std::optional<AwaitingFiles> awaited = std::move(state.awaitingFiles);
    // A moved-from optional still counts as set, so it is emptied by hand. That way one wait is
    // answered once, whichever branch follows.
    state.awaitingFiles.reset();
    if (!awaited) return {};
    if (const auto* letGo = std::get_if<AwaitingFiles::LetGo>(&awaited->value))
        return Effect::send(Delegate{LookedAfterLetGo{letGo->at, action.urls}});
    // Read while over: only files still over the tracks and still without addresses take them.
    if (!state.filesOver || !state.filesOver->urls.empty() || action.urls.empty()) return {};
    state.filesOver = known(action.urls);
    return Effect::send(Delegate{Known{}});
}

// Replaces a wait begun while over, so the next `LookedAt` goes to the parent with this point
// instead of filling `filesOver`.
auto FilesOverReducer::on(State& state, const AwaitLetGo& action) const -> Effect
{
    state.awaitingFiles = AwaitingFiles::letGo(action.point);
    return {};
}

auto FilesOverReducer::on(State& state, const LookingAt&) const -> Effect
{
    state.isLookingAtFiles = true;
    return {};
}

// The watch goes on: the button may come up just after the files left.
auto FilesOverReducer::on(State& state, const Left&) const -> Effect
{
    // A second leave must not overwrite `lastFiles` with nothing.
    if (!state.filesOver) return {};
    state.lastFiles = std::move(state.filesOver);
    state.filesOver.reset();
    state.isLastFilesRecent = true;
    return Effect::run([clock = dependency<StoreKit::EffectClock>()](Send<Action> send) -> Task<> {
               if (co_await clock->sleep(lastFilesKept)) send(Internal{LastFilesStale{}});
           })
        .cancellable(CancelID::lastFiles, true);
}

// Stopping the watch keeps it from reporting the same let-go again as `MouseUp`.
auto FilesOverReducer::on(State& state, const Taken&) const -> Effect
{
    state.isWatchingFiles = false;
    state.filesOver.reset();
    return Effect::cancel(CancelID::watch);
}

auto FilesOverReducer::on(State& state, const MouseUp&) const -> Effect
{
    state.isWatchingFiles = false;
    std::vector<std::filesystem::path> urls;
    // Files still over the tracks win, even with no addresses yet. After a leave, a button seen up
    // 0.3 s later still finds the last files; at 0.8 s `LastFilesStale` has cleared them and the
    // list is empty.
    if (state.filesOver) urls = state.filesOver->urls;
    else if (state.isLastFilesRecent && state.lastFiles) urls = state.lastFiles->urls;
    state.filesOver.reset();
    return Effect::send(Delegate{MouseLetGo{std::move(urls)}});
}

auto FilesOverReducer::on(State& state, const LastFilesStale&) const -> Effect
{
    state.isLastFilesRecent = false;
    state.lastFiles.reset();
    return {};
}

auto FilesOverReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isWatchingFiles = false;
    return Effect::merge(Effect::cancel(CancelID::watch), Effect::cancel(CancelID::lastFiles));
}

// The first question 0.03 s after the start. A cancelled sleep sends nothing; a send after cancellation is
// dropped by the store.
auto FilesOverReducer::watching() -> Effect
{
    return Effect::run([clock = dependency<StoreKit::EffectClock>(),
                        isMouseDown = dependency<IsMouseDownUseCase>()](Send<Action> send) -> Task<> {
               while (co_await clock->sleep(watchEvery)) {
                   if (co_await isMouseDown.execute()) continue;
                   // One report ends the watch, which is why `MouseUp` clears the flag but has
                   // nothing to cancel.
                   send(Internal{MouseUp{}});
                   co_return;
               }
           })
        .cancellable(CancelID::watch, true);
}

} // namespace EditorFeature
