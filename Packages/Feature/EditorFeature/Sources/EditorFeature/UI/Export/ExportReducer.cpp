/*
 * Holds the export sheet's logic: it keeps the chosen settings, follows the recording and the
 * export's standing, and starts saves. Handlers change the state at once and leave waiting work to
 * the effects they return, which report back by sending Internal actions. OnAppear starts the
 * reading and both streams, and SceneFinished cancels the streams. The view model is stored in the
 * state, so a handler that changes what it is mapped from has to end in refresh, directly or
 * through keeping.
 */
#include "EditorFeature/UI/Export/ExportReducer.h"

#include "EditorFeature/Domain/UseCase/CancelExportUseCase.h"
#include "EditorFeature/Domain/UseCase/ChooseExportDestinationUseCase.h"
#include "EditorFeature/Domain/UseCase/GetExportSettingsUseCase.h"
#include "EditorFeature/Domain/UseCase/KeepExportSettingsUseCase.h"
#include "EditorFeature/Domain/UseCase/RevealInFinderUseCase.h"
#include "EditorFeature/Domain/UseCase/StartExportUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamEditedRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamExportStandingUseCase.h"

#include <MappingKit/StreamMapping.h>

namespace EditorFeature {

using AsyncKit::BufferingPolicy;
using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<ExportReducer::Action> ExportReducer::reduce(State& state, const Action& action) const
{
    // An action is a variant of groups, each a variant of actions. The two visits unwrap it and
    // overload resolution picks the handler, so a new action needs its own on.
    return std::visit([&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); },
                      action);
}

// Every choice is stored at once, also one equal to the choice before; the chips offer only valid values.
auto ExportReducer::on(State& state, const SizeChosen& action) const -> Effect
{
    state.height = action.height;
    return keeping(state);
}

auto ExportReducer::on(State& state, const FpsChosen& action) const -> Effect
{
    state.fps = action.fps;
    return keeping(state);
}

auto ExportReducer::on(State& state, const CodecChosen& action) const -> Effect
{
    state.codec = action.codec;
    return keeping(state);
}

auto ExportReducer::on(State& state, const SoundChosen& action) const -> Effect
{
    state.sound = action.sound;
    return keeping(state);
}

// A finished sheet never starts again.
auto ExportReducer::on(State& state, const OnAppear&) const -> Effect
{
    // A second appearance while the streams run must not start them again.
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    return Effect::merge(reading(), observingRecording(state.id), observingStanding(state.id));
}

auto ExportReducer::on(State& state, const SaveTapped&) const -> Effect
{
    return saving(state);
}

// The run's end reaches the sheet through the standing.
auto ExportReducer::on(State&, const CancelTapped&) const -> Effect
{
    return Effect::run([cancel = dependency<CancelExportUseCase>()]() -> Task<> { co_await cancel.execute(); });
}

auto ExportReducer::on(State& state, const ShowInFinderTapped&) const -> Effect
{
    const auto* done = std::get_if<ExportStandingPart::Done>(&state.standing.value);
    // Only Done has a path to show; in the other cases the press does nothing.
    if (!done) return {};
    return Effect::run([reveal = dependency<RevealInFinderUseCase>(), path = done->path]() -> Task<> {
        co_await reveal.execute(path);
    });
}

// The remembered settings replace whatever was chosen before; they are not stored back.
auto ExportReducer::on(State& state, const SettingsRead& action) const -> Effect
{
    state.height = action.settings.height;
    state.fps = action.settings.fps;
    state.codec = action.settings.codec;
    state.sound = action.settings.sound;
    // A finished export may be reported before any save from this sheet. The settings first read
    // then stand for that run, so its result stays in view until a choice differs. A save started
    // earlier has already set endedWith, which is kept.
    if (!state.endedWith) state.endedWith = state.settings();
    refresh(state);
    return {};
}

// A recording that is gone does not use up a save at once.
auto ExportReducer::on(State& state, const RecordingUpdated& action) const -> Effect
{
    state.recording = action.recording;
    refresh(state);
    if (!state.recording || !state.savesAtOnce) return {};
    // Cleared before saving, so later updates of the recording do not start another save. It is
    // used up even when saving returns without starting.
    state.savesAtOnce = false;
    return saving(state);
}

auto ExportReducer::on(State& state, const StandingUpdated& action) const -> Effect
{
    state.standing = action.standing;
    refresh(state);
    return {};
}

auto ExportReducer::on(State& state, const SaveEnded&) const -> Effect
{
    // Also arrives when no destination was chosen, so the next press can save again.
    state.isSaving = false;
    return {};
}

// Storing the choices and a save under way finish on their own; so does the export.
auto ExportReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    state.isFinished = true;
    return Effect::merge(Effect::cancel(CancelID::recording), Effect::cancel(CancelID::standing));
}

auto ExportReducer::reading() const -> Effect
{
    return Effect::run([get = dependency<GetExportSettingsUseCase>()](Send<Action> send) -> Task<> {
        auto settings = co_await get.execute();
        send(Internal{SettingsRead{settings}});
    });
}

auto ExportReducer::observingRecording(FoundationKit::Uuid id) const -> Effect
{
    return Effect::run([stream = dependency<StreamEditedRecordingUseCase>(), mapper = recordingMapper_,
                        id](Send<Action> send) -> Task<> {
               auto recordings = co_await stream.execute(id);
               // Repeats are dropped after mapping, so an edit that leaves the sheet's part equal
               // sends nothing. The results are nested optionals: an empty outer one ends the
               // loop, while an empty inner one is sent on as a recording that is gone.
               auto parts = MappingKit::removingRepeats(MappingKit::mapped(
                   std::move(recordings), BufferingPolicy::newest(1),
                   [mapper](const std::optional<EditedRecording>& recording) -> std::optional<ExportRecordingPart> {
                       if (!recording) return std::nullopt;
                       return mapper.map(*recording);
                   }));
               while (auto part = co_await parts.next()) send(Internal{RecordingUpdated{std::move(*part)}});
           })
        .cancellable(CancelID::recording, true);
}

auto ExportReducer::observingStanding(FoundationKit::Uuid id) const -> Effect
{
    // The stream is not asked for one recording; the id goes to the mapper together with each
    // standing.
    return Effect::run([stream = dependency<StreamExportStandingUseCase>(), mapper = standingMapper_,
                        id](Send<Action> send) -> Task<> {
               auto standings = co_await stream.execute();
               auto parts = MappingKit::removingRepeats(
                   MappingKit::mapped(std::move(standings), BufferingPolicy::newest(1),
                                      [mapper, id](const ExportStanding& standing) {
                                          return mapper.map(ExportStandingInput{standing, id});
                                      }));
               while (auto part = co_await parts.next()) send(Internal{StandingUpdated{std::move(*part)}});
           })
        .cancellable(CancelID::standing, true);
}

// No debounce: a newer choice cancels a store still under way.
auto ExportReducer::keeping(State& state) const -> Effect
{
    // Refreshing first moves the mark at once, without waiting for the settings to be stored.
    refresh(state);
    return Effect::run([keep = dependency<KeepExportSettingsUseCase>(), settings = state.settings()]() -> Task<> {
               co_await keep.execute(settings);
           })
        .cancellable(CancelID::keep, true);
}

// One save at a time, never while any export runs, and only for a known recording. The start answers
// false when the repository refuses; the standing tells the rest.
auto ExportReducer::saving(State& state) const -> Effect
{
    // Covers the time while the destination is being chosen, when the standing does not say
    // Running yet.
    if (state.isSaving) return {};
    // Idle can carry other, which blocks a save just as Running does.
    const auto* idle = std::get_if<ExportStandingPart::Idle>(&state.standing.value);
    if (std::holds_alternative<ExportStandingPart::Running>(state.standing.value) || (idle && idle->other)) return {};
    if (!state.recording) return {};
    state.isSaving = true;
    // Remembered so that shownStanding can tell when a result no longer fits the choices.
    state.endedWith = state.settings();
    return Effect::run([destination = dependency<ChooseExportDestinationUseCase>(),
                        start = dependency<StartExportUseCase>(), name = state.recording->name, id = state.id,
                        settings = state.settings()](Send<Action> send) -> Task<> {
        // Without a url nothing is started, but SaveEnded still follows. The settings are those at
        // the press, so choices made while the destination is being picked do not change this
        // export.
        auto url = co_await destination.execute(name);
        if (url) co_await start.execute(id, settings, *url);
        send(Internal{SaveEnded{}});
    });
}

ExportStandingPart ExportReducer::shownStanding(const State& state)
{
    const bool ended = std::holds_alternative<ExportStandingPart::Done>(state.standing.value) ||
                       std::holds_alternative<ExportStandingPart::Failed>(state.standing.value);
    // Hides a result once the choices differ from endedWith. After a save at 30 fps, choosing 60
    // shows Idle with its save button, and going back to 30 shows the result again, as
    // state.standing itself is left alone. Running is never hidden.
    if (ended && state.endedWith && *state.endedWith != state.settings()) return ExportStandingPart::idle();
    return state.standing;
}

void ExportReducer::refresh(State& state) const
{
    // Maps the values as they are now, so it has to come after the handler's last change to them.
    state.view = mapper_.map(ExportViewModelInput{state.recording, state.height, state.fps, state.codec, state.sound,
                                                  shownStanding(state)});
}

} // namespace EditorFeature
