#pragma once

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/ExportOpenedUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPanelTabUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayerPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayerViewUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/KeepPanelTabUseCase.h>
#include <EditorFeature/Domain/UseCase/RedoUseCase.h>
#include <EditorFeature/Domain/UseCase/SaveRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamCarriedGuestUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamEditWorkUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamEditedRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamExportStandingUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamPlayerPicturesUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamPlayerStandingUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamReleasedUseCase.h>
#include <EditorFeature/Domain/UseCase/TogglePlayingUseCase.h>
#include <EditorFeature/Domain/UseCase/UndoUseCase.h>
#include <EditorFeature/UI/Log/EditorLogging.h>
#include <EditorFeature/UI/SceneOutput/EditorSceneDelegate.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/TestClock.h>
#include <StoreKit/DependencyValues.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace EditorRootTests {

// A stream the test feeds; each call of its use case makes a new one, and the newest is the one fed.
template <class T>
class RootFeed {
public:
    AsyncKit::AsyncStream<T> make()
    {
        auto [stream, continuation] = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        continuations_.push_back(continuation);
        return std::move(stream);
    }
    void yield(T value, std::size_t which = SIZE_MAX)
    {
        continuations_.at(which == SIZE_MAX ? continuations_.size() - 1 : which).yield(std::move(value));
    }
    void finish()
    {
        for (const auto& continuation : continuations_) continuation.finish();
    }
    std::size_t made() const { return continuations_.size(); }

private:
    std::vector<typename AsyncKit::AsyncStream<T>::Continuation> continuations_;
};

// Every use case the editor root and its children reach, over plain values the tests set and read. A keep takes
// a second on the effect clock, so a newer one can cancel it.
struct EditorRootFakes {
    AsyncKit::TestClock* clock = nullptr;

    EditorFeature::PanelTab rememberedTab = EditorFeature::PanelTab::cursor;
    // Keeps that ran to their end.
    std::vector<EditorFeature::PanelTab> kept;
    std::vector<FoundationKit::Uuid> exportsOpened;
    std::vector<EditorFeature::EditorSceneOutput> outputs;
    std::vector<std::string> dragLines;

    RootFeed<std::optional<EditorFeature::EditedRecording>> recordings;
    std::vector<FoundationKit::Uuid> recordingsAsked;
    RootFeed<EditorFeature::PlayerPictures> pictures;
    RootFeed<EditorFeature::EditWork> works;
    RootFeed<EditorFeature::ExportStanding> standings;
    RootFeed<EditorFeature::PlayerStanding> playerStandings;
    // The carry of a recording out of the list: what the drop and the picture follow.
    RootFeed<std::optional<EditorFeature::CarriedGuest>> carriedGuests;
    RootFeed<EditorFeature::Released> releases;

    std::vector<std::pair<EditorFeature::RecordingChange, EditorFeature::EditStep>> changes;
    EditorFeature::ChangeOutcome changeAnswer = EditorFeature::ChangeOutcome::done();
    int refusals = 0;
    int toggles = 0;
    int saves = 0;
    int undos = 0;
    int redos = 0;

    void inject(StoreKit::DependencyValues& values)
    {
        using namespace EditorFeature;
        using AsyncKit::Task;
        using FoundationKit::Uuid;
        values.set(GetPanelTabUseCase{[this]() -> Task<PanelTab> { co_return rememberedTab; }});
        values.set(KeepPanelTabUseCase{[this](PanelTab tab) -> Task<void> {
            if (co_await clock->sleep(1)) kept.push_back(tab);
        }});
        values.set(ExportOpenedUseCase{[this](Uuid id) -> Task<void> {
            exportsOpened.push_back(id);
            co_return;
        }});
        values.set(EditorSceneDelegate{[this](const EditorSceneOutput& output) { outputs.push_back(output); }});
        values.set(EditorLogging{[this](const std::string& line) { dragLines.push_back(line); },
                                 [](const std::string&) {}});
        values.set(StreamEditedRecordingUseCase{
            [this](Uuid id) -> Task<AsyncKit::AsyncStream<std::optional<EditedRecording>>> {
                recordingsAsked.push_back(id);
                co_return recordings.make();
            }});
        values.set(StreamPlayerPicturesUseCase{
            [this]() -> Task<AsyncKit::AsyncStream<PlayerPictures>> { co_return pictures.make(); }});
        values.set(StreamPlayerStandingUseCase{
            [this]() -> Task<AsyncKit::AsyncStream<PlayerStanding>> { co_return playerStandings.make(); }});
        values.set(StreamCarriedGuestUseCase{[this](Uuid) -> Task<AsyncKit::AsyncStream<std::optional<CarriedGuest>>> {
            co_return carriedGuests.make();
        }});
        values.set(StreamReleasedUseCase{[this]() -> Task<AsyncKit::AsyncStream<Released>> { co_return releases.make(); }});
        values.set(StreamEditWorkUseCase{[this]() -> Task<AsyncKit::AsyncStream<EditWork>> { co_return works.make(); }});
        values.set(StreamExportStandingUseCase{
            [this]() -> Task<AsyncKit::AsyncStream<ExportStanding>> { co_return standings.make(); }});
        values.set(ChangeRecordingUseCase{[this](RecordingChange change, Uuid, EditStep step) -> Task<ChangeOutcome> {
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
        values.set(GetPlayerViewUseCase{[](double) -> Task<PlayerView> { co_return PlayerView{{0.5, 0.5}, 2}; }});
        values.set(GetPlayerPictureUseCase{[](double) -> Task<std::optional<Picture>> { co_return std::nullopt; }});
        values.set(SeekUseCase{[](double) -> Task<void> { co_return; }});
    }
};

} // namespace EditorRootTests
