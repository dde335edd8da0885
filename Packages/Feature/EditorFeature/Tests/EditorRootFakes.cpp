#include "EditorRootFakes.h"

#include <EditorFeature/Domain/UseCase/StreamAngleCandidatesUseCase.h>

namespace EditorRootTests {

// Out of line: its coroutines are compiled once, not in every file that includes the fakes.
void EditorRootFakes::inject(StoreKit::DependencyValues& values)
{
    using namespace EditorFeature;
    using AsyncKit::Task;
    using FoundationKit::Uuid;
    // The field is read when the task runs, so a tab set after `inject` is still the one returned.
    values.set(GetPanelTabUseCase{[this]() -> Task<PanelTab> { co_return rememberedTab; }});
    values.set(KeepPanelTabUseCase{[this](PanelTab tab) -> Task<void> {
        // The tab is stored only if the sleep returns true, so a keep cancelled during its second
        // leaves no entry. `clock` starts out null and is dereferenced here, so a test has to set
        // it before a tab is kept.
        if (co_await clock->sleep(1)) kept.push_back(tab);
    }});
    values.set(ExportOpenedUseCase{[this](Uuid id) -> Task<void> {
        exportsOpened.push_back(id);
        co_return;
    }});
    values.set(EditorSceneDelegate{[this](const EditorSceneOutput& output) { outputs.push_back(output); }});
    // The first closure's lines are collected; whatever goes to the second is dropped.
    values.set(EditorLogging{[this](const std::string& line) { dragLines.push_back(line); },
                             [](const std::string&) {}});
    values.set(StreamEditedRecordingUseCase{
        [this](Uuid id) -> Task<AsyncKit::AsyncStream<std::optional<EditedRecording>>> {
            // One ask adds one id and one stream, so an id's index in `recordingsAsked` is also
            // the `which` that feeds its stream.
            recordingsAsked.push_back(id);
            co_return recordings.make();
        }});
    values.set(StreamPlayerPicturesUseCase{
        [this]() -> Task<AsyncKit::AsyncStream<PlayerPictures>> { co_return pictures.make(); }});
    values.set(StreamPlayerStandingUseCase{
        [this]() -> Task<AsyncKit::AsyncStream<PlayerStanding>> { co_return playerStandings.make(); }});
    // The id is ignored: one feed serves whichever recording is asked about.
    values.set(StreamCarriedGuestUseCase{[this](Uuid) -> Task<AsyncKit::AsyncStream<std::optional<CarriedGuest>>> {
        co_return carriedGuests.make();
    }});
    values.set(StreamReleasedUseCase{[this]() -> Task<AsyncKit::AsyncStream<Released>> { co_return releases.make(); }});
    // No other recordings to offer the add menu as angles.
    values.set(StreamAngleCandidatesUseCase{[](Uuid) -> Task<AsyncKit::AsyncStream<std::vector<AngleCandidate>>> {
        auto [stream, continuation] =
            AsyncKit::AsyncStream<std::vector<AngleCandidate>>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        // Finished before it is handed over, so a reader reaches the end without receiving any
        // list, not even an empty one.
        continuation.finish();
        co_return std::move(stream);
    }});
    values.set(StreamEditWorkUseCase{[this]() -> Task<AsyncKit::AsyncStream<EditWork>> { co_return works.make(); }});
    values.set(StreamExportStandingUseCase{
        [this]() -> Task<AsyncKit::AsyncStream<ExportStanding>> { co_return standings.make(); }});
    values.set(ChangeRecordingUseCase{[this](RecordingChange change, Uuid, EditStep step) -> Task<ChangeOutcome> {
        // Noted whatever `changeAnswer` holds, so a change that is not answered with done still
        // appears in `changes`.
        changes.emplace_back(std::move(change), step);
        co_return changeAnswer;
    }});
    values.set(SignalRefusalUseCase{[this]() -> Task<void> {
        ++refusals;
        co_return;
    }});
    values.set(TogglePlayingUseCase{[this]() -> Task<void> {
        ++toggles;
        co_return;
    }});
    values.set(SaveRecordingUseCase{[this](Uuid) -> Task<void> {
        ++saves;
        co_return;
    }});
    values.set(UndoUseCase{[this](Uuid) -> Task<bool> {
        ++undos;
        co_return true;
    }});
    values.set(RedoUseCase{[this](Uuid) -> Task<bool> {
        ++redos;
        co_return true;
    }});
    // A player at its start, zoomed in 2× on the middle, with no still to give.
    values.set(GetPlayheadUseCase{[]() -> Task<PlayheadMoment> { co_return PlayheadMoment{}; }});
    // The time is ignored, so the view is the same at every moment.
    values.set(GetPlayerViewUseCase{[](double) -> Task<PlayerView> { co_return PlayerView{{0.5, 0.5}, 2}; }});
    values.set(GetPlayerPictureUseCase{[](double) -> Task<std::optional<Picture>> { co_return std::nullopt; }});
    // A seek leaves no trace, and the playhead above still reads as its default afterwards.
    values.set(SeekUseCase{[](double) -> Task<void> { co_return; }});
}

} // namespace EditorRootTests
