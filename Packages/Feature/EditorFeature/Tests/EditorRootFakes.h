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
// A camera capture with no camera and nothing to record: its streams end at once, a stop finds nothing, and
// whatever it would tell or discard goes nowhere.
void injectIdleCamera(StoreKit::DependencyValues& values);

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

    void inject(StoreKit::DependencyValues& values);
};

} // namespace EditorRootTests
