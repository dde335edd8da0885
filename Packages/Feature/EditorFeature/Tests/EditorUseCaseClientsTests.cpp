/*
 * Reads the editor's use-case clients out of dependency values and checks what they do in three
 * settings. Left unset in a test context, a client reports one misuse and gives a neutral answer;
 * in a live context, reading one that has to be injected stops the program with a message. A
 * client written into a store's values is the one that parent and child reducers call. A table of
 * closures drives the first setting and a table of death tests the second, while two small
 * reducers serve the third.
 */
#include "UseCaseTestSupport.h"

#include <EditorFeature/Domain/Model/ScenePlayer.h>
#include <EditorFeature/Domain/UseCase/EditorUseCaseClients.h>

#include <StoreKit/StoreKit.h>
#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace EditorFeature;
using EditorFeatureInterface::EditorPermissionKind;
using FoundationKit::Uuid;
using UseCaseTests::run;

namespace {

using Values = StoreKit::DependencyValues;

// With the overload below, lets the helpers treat clients that answer at once and clients that
// answer through a task alike. For a task both templates fit, and the compiler takes the second as
// the more specialised.
template <class T>
T answerOf(T value)
{
    return value;
}
template <class T>
T answerOf(AsyncKit::Task<T> task)
{
    // Drives the task to its end on the spot, so the caller gets a plain value, or nothing for a
    // task without one.
    return run(std::move(task));
}

// One client left unset in a test store: called with these arguments, it answers as listed.
struct Unset {
    // Has to be the client's exact type name, because the expected misuse text is built from it.
    std::string name;
    // Calls the client read from the values; true when it answered as listed.
    std::function<bool(const Values&)> answersAsListed;
};

// The client is named by the caller and the other types are deduced. Everything is captured by
// copy, because the closure runs long after this call has returned and its arguments are gone.
template <class Client, class Expected, class... Arguments>
std::function<bool(const Values&)> giving(Expected expected, Arguments... arguments)
{
    return [=](const Values& values) { return answerOf(values.get<Client>().execute(arguments...)) == expected; };
}
// For clients with no answer to compare: coming back from the call is all that is asked here, and
// the misuse report is checked by the test.
template <class Client, class... Arguments>
std::function<bool(const Values&)> givingNothing(Arguments... arguments)
{
    return [=](const Values& values) {
        const auto& client = values.get<Client>();
        // A void result cannot be passed on as an argument, so that case has to be split off at
        // compile time. A client returning a task must go through answerOf, which runs it.
        if constexpr (std::is_void_v<decltype(client.execute(arguments...))>) client.execute(arguments...);
        else answerOf(client.execute(arguments...));
        return true;
    };
}
// For clients that give a stream: left unset, it has to end without a single element, so a reader
// is not left waiting.
template <class Client, class... Arguments>
std::function<bool(const Values&)> endingAtOnce(Arguments... arguments)
{
    return [=](const Values& values) {
        return UseCaseTests::endsEmpty(answerOf(values.get<Client>().execute(arguments...)));
    };
}

// The client's name is turned into text here, which keeps it the same as the type. Commas in the
// second argument have to stand inside round brackets, since the preprocessor does not count angle
// brackets or braces as a shelter.
#define UNSET(Client, how) Unset{#Client, how}

// Random, because no answer depends on its value; it is only ever compared with itself, here and
// in the undo test at the end.
const Uuid id = Uuid::random();
const std::filesystem::path file = "/nowhere/sound.m4a";

// One row per client, with the answer expected when nobody has set it: a change is refused, a
// question is answered with false or an empty optional, a stream ends at once, and a command does
// nothing. A few clients give a full default instead, such as the export settings, the layout and
// the zoom tab.
std::vector<Unset> unsetClients()
{
    const RecordingChange change{RecordingChange::Split{1}};
    const Guest guest = Guest::recording(id);
    return {
        UNSET(ChangeRecordingUseCase,
              (giving<ChangeRecordingUseCase>(ChangeOutcome::refused(ChangeRefusal::nothingThere), change, id,
                                              EditStep::single()))),
        UNSET(UndoUseCase, giving<UndoUseCase>(false, id)),
        UNSET(RedoUseCase, giving<RedoUseCase>(false, id)),
        UNSET(SaveRecordingUseCase, givingNothing<SaveRecordingUseCase>(id)),
        UNSET(AddSoundUseCase, (giving<AddSoundUseCase>(ChangeOutcome::refused(ChangeRefusal::told), file, id, 2.0))),
        UNSET(AddAngleUseCase,
              (giving<AddAngleUseCase>(AngleOutcome::notAdded, guest, id, std::optional<double>(1.0), true))),
        UNSET(LineUpAngleUseCase, givingNothing<LineUpAngleUseCase>(std::string("angle-1.mov"), id)),
        UNSET(PutInRecordingUseCase, (giving<PutInRecordingUseCase>(PutInOutcome::notPutIn(), guest, id, 3.0))),
        UNSET(RenameRecordingUseCase, givingNothing<RenameRecordingUseCase>(id, std::string("New"))),
        UNSET(TrashRecordingUseCase, givingNothing<TrashRecordingUseCase>(id)),
        UNSET(GetRecordingPictureUseCase, giving<GetRecordingPictureUseCase>(std::optional<Picture>(), id)),
        UNSET(StreamEditedRecordingUseCase, endingAtOnce<StreamEditedRecordingUseCase>(id)),
        UNSET(StreamAngleCandidatesUseCase, endingAtOnce<StreamAngleCandidatesUseCase>(id)),
        UNSET(StreamEditWorkUseCase, endingAtOnce<StreamEditWorkUseCase>()),
        UNSET(StreamEditNoticesUseCase, endingAtOnce<StreamEditNoticesUseCase>()),
        UNSET(TellNoticeUseCase, givingNothing<TellNoticeUseCase>(EditNotice{EditNotice::VideoNotShown{}})),
        UNSET(ChooseFileUseCase,
              giving<ChooseFileUseCase>(std::optional<std::filesystem::path>(), PickedFileKind::sound)),
        UNSET(SignalRefusalUseCase, givingNothing<SignalRefusalUseCase>()),
        UNSET(CarryRecordingUseCase, givingNothing<CarryRecordingUseCase>(id)),
        UNSET(StreamCarriedRecordingUseCase, endingAtOnce<StreamCarriedRecordingUseCase>()),
        UNSET(StreamCarriedGuestUseCase, endingAtOnce<StreamCarriedGuestUseCase>(id)),
        UNSET(StreamReleasedUseCase, endingAtOnce<StreamReleasedUseCase>()),
        UNSET(GetRecordingUseCase, giving<GetRecordingUseCase>(std::optional<RodeDid::Take>(), id)),
        UNSET(StreamTakeUseCase, endingAtOnce<StreamTakeUseCase>(id)),
        UNSET(GetRecordingFolderUseCase, giving<GetRecordingFolderUseCase>(std::optional<std::string>(), id)),
        UNSET(IsMouseDownUseCase, giving<IsMouseDownUseCase>(false)),
        UNSET(RevealInFinderUseCase, givingNothing<RevealInFinderUseCase>(std::string("/nowhere"))),
        UNSET(AttachRecordedWebcamUseCase, giving<AttachRecordedWebcamUseCase>(false, RecordedCameraClip{}, id)),
        UNSET(AttachRecordedAngleUseCase,
              (giving<AttachRecordedAngleUseCase>(AngleOutcome::notAdded, RecordedCameraClip{}, std::string("Camera"), id))),
        UNSET(StreamFilesUnderWayUseCase, endingAtOnce<StreamFilesUnderWayUseCase>()),
        UNSET(BringInFilesUseCase, givingNothing<BringInFilesUseCase>(std::vector<std::filesystem::path>{file})),
        UNSET(ChooseFilesToBringInUseCase, givingNothing<ChooseFilesToBringInUseCase>()),

        UNSET(StreamExportStandingUseCase, endingAtOnce<StreamExportStandingUseCase>()),
        UNSET(StreamVideosSavedUseCase, endingAtOnce<StreamVideosSavedUseCase>()),
        // The recording's own size, 60 frames a second, H.264, with sound.
        UNSET(GetExportSettingsUseCase,
              giving<GetExportSettingsUseCase>(ExportSettings{std::nullopt, 60, ExportCodec::h264, true})),
        UNSET(KeepExportSettingsUseCase, givingNothing<KeepExportSettingsUseCase>(ExportSettings{})),
        UNSET(StartExportUseCase, (giving<StartExportUseCase>(false, id, ExportSettings{}, file))),
        UNSET(CancelExportUseCase, givingNothing<CancelExportUseCase>()),
        UNSET(ExportOpenedUseCase, givingNothing<ExportOpenedUseCase>(id)),
        UNSET(FinishBeforeQuittingUseCase, givingNothing<FinishBeforeQuittingUseCase>()),
        UNSET(KeepLookPictureUseCase,
              (giving<KeepLookPictureUseCase>(std::optional<std::string>(), file, LookPictureKind::cursor))),
        UNSET(ChooseExportDestinationUseCase,
              giving<ChooseExportDestinationUseCase>(std::optional<std::filesystem::path>(), std::string("Take.mp4"))),
        // No height, not folded, not alone, remembered.
        UNSET(GetEditorLayoutUseCase, giving<GetEditorLayoutUseCase>(EditorLayout{std::nullopt, false, false, true})),
        UNSET(KeepEditorLayoutUseCase, givingNothing<KeepEditorLayoutUseCase>(EditorLayout{})),
        UNSET(StreamEditorCamerasUseCase, endingAtOnce<StreamEditorCamerasUseCase>()),
        UNSET(GetPanelTabUseCase, giving<GetPanelTabUseCase>(PanelTab::zoom)),
        UNSET(KeepPanelTabUseCase, givingNothing<KeepPanelTabUseCase>(PanelTab::audio)),
        UNSET(StreamEditorCapturePermissionsUseCase, endingAtOnce<StreamEditorCapturePermissionsUseCase>()),
        UNSET(RequestEditorCapturePermissionUseCase,
              giving<RequestEditorCapturePermissionUseCase>(false, EditorPermissionKind::camera)),
        UNSET(OpenEditorPermissionSettingsUseCase,
              givingNothing<OpenEditorPermissionSettingsUseCase>(EditorPermissionKind::microphone)),
        UNSET(GetPlayheadUseCase, giving<GetPlayheadUseCase>(PlayheadMoment{0, 0})),
        UNSET(SeekUseCase, givingNothing<SeekUseCase>(4.0)),
        UNSET(PreviewRangeUseCase, givingNothing<PreviewRangeUseCase>(1.0, 2.0)),
        UNSET(TogglePlayingUseCase, givingNothing<TogglePlayingUseCase>()),
        UNSET(PlayPlayerUseCase, givingNothing<PlayPlayerUseCase>()),
        UNSET(PausePlayerUseCase, givingNothing<PausePlayerUseCase>()),
        UNSET(GetPlayerPictureUseCase, giving<GetPlayerPictureUseCase>(std::optional<Picture>(), 1.0)),
        UNSET(GetPlayerViewUseCase, giving<GetPlayerViewUseCase>(PlayerView{{0.5, 0.5}, 1}, 1.0)),
        UNSET(StreamPlayerStandingUseCase, endingAtOnce<StreamPlayerStandingUseCase>()),
        UNSET(StreamPlayerPicturesUseCase, endingAtOnce<StreamPlayerPicturesUseCase>()),
        UNSET(AwaitPlaybackStartUseCase, giving<AwaitPlaybackStartUseCase>(std::optional<double>(), 1.0)),
        UNSET(ReplacePlayerUseCase,
              giving<ReplacePlayerUseCase>(false, std::optional<VideoReplacement>(VideoReplacement{1, 2, id}))),
        UNSET(StartEditorCameraCaptureUseCase, (givingNothing<StartEditorCameraCaptureUseCase>(std::string("cam"), true))),
        UNSET(BeginEditorCameraCaptureUseCase, givingNothing<BeginEditorCameraCaptureUseCase>(std::optional<double>(2.0))),
        UNSET(StopEditorCameraCaptureUseCase,
              [](const Values& values) {
                  // This client has no clip to give, so its neutral answer is a cancellation.
                  // Returning normally counts as a wrong answer, and another kind of exception is
                  // not caught here and fails the test.
                  try {
                      run(values.get<StopEditorCameraCaptureUseCase>().execute(2.0));
                  } catch (const AsyncKit::CancellationError&) {
                      return true;
                  }
                  return false;
              }),
        UNSET(CancelEditorCameraCaptureUseCase, givingNothing<CancelEditorCameraCaptureUseCase>()),
        UNSET(DiscardEditorCameraFilesUseCase, givingNothing<DiscardEditorCameraFilesUseCase>()),
    };
}

} // namespace

// A fresh set of values and a fresh capture for each client keep one client's report out of the
// next one's check.
TEST(EditorUseCaseClients, LeftUnsetInATestStoreEachReportsItsMisuseOnceAndGivesItsNeutralAnswer)
{
    const auto clients = unsetClients();
    // All but OpenPlayerUseCase, whose test value stops the program (below).
    EXPECT_EQ(clients.size(), 67u);
    for (const auto& client : clients) {
        SCOPED_TRACE(client.name);
        Values values(Values::Context::test);
        // Has to be in place before the client is called, because the report is made during the
        // call.
        UseCaseTests::IssueCapture capture;
        // Expected rather than asserted, so a wrong answer still lets the report be checked and
        // the remaining clients run.
        EXPECT_TRUE(client.answersAsListed(values));
        // Comparing the whole list asks for exactly one report with exactly this text: silence
        // fails, and so does reporting twice.
        EXPECT_EQ(capture.issues, std::vector<std::string>{client.name + " was used without being overridden."});
    }
}

using EditorUseCaseClientsDeathTest = testing::Test;

TEST_F(EditorUseCaseClientsDeathTest, ReadingAnUnsetLiveValueStopsNamingWhoWritesTheRealOne)
{
    // In this style the child process starts the program afresh and runs this test up to the death
    // statement, instead of going on from a fork of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Stop {
        // Kept as a closure so that building the table reads nothing; the read has to happen
        // inside the death statement.
        std::function<void()> read;
        // A regular expression matched against what the dying process writes to its error output,
        // which is why the full stops are escaped.
        const char* text;
    };
    const Values live(Values::Context::live);
    // For live values the read alone must stop the program, so these closures never call execute.
    // The last row is the exception: it reads from a test context and needs the call to stop.
    const std::vector<Stop> stops{
        {[&] { live.get<SeekUseCase>(); }, "SeekUseCase is injected by EditorCoordinator from the scene's player\\."},
        {[&] { live.get<StreamEditedRecordingUseCase>(); },
         "StreamEditedRecordingUseCase is made by EditorModule over its one repository, never read by a scene\\."},
        {[&] { live.get<SignalRefusalUseCase>(); }, "SignalRefusalUseCase is made by EditorModule, never read by a scene\\."},
        {[&] { live.get<OpenPlayerUseCase>(); },
         "OpenPlayerUseCase is made by EditorModule, never read by a scene's reducers\\."},
        {[&] { live.get<IsMouseDownUseCase>(); },
         "IsMouseDownUseCase is made by EditorModule over its data sources, never read by a scene\\."},
        {[&] { live.get<RevealInFinderUseCase>(); },
         "RevealInFinderUseCase is made by EditorModule over the workspace, never read by a scene\\."},
        {[&] { live.get<AttachRecordedAngleUseCase>(); },
         "AttachRecordedAngleUseCase is injected by EditorCoordinator from the module's EditsRepository\\."},
        {[&] { live.get<StreamFilesUnderWayUseCase>(); },
         "StreamFilesUnderWayUseCase is injected by EmptyEditorCoordinator from its host\\."},
        {[&] { live.get<BringInFilesUseCase>(); }, "BringInFilesUseCase is injected by EmptyEditorCoordinator from its host\\."},
        {[&] { live.get<ChooseFilesToBringInUseCase>(); },
         "ChooseFilesToBringInUseCase is injected by EmptyEditorCoordinator from its host\\."},
        {[&] { live.get<FinishBeforeQuittingUseCase>(); },
         "FinishBeforeQuittingUseCase is made by EditorModule, never read by a scene\\."},
        {[&] { live.get<KeepPanelTabUseCase>(); },
         "KeepPanelTabUseCase is made by EditorModule over one value in memory, never read by a scene\\."},
        {[&] { live.get<RequestEditorCapturePermissionUseCase>(); },
         "RequestEditorCapturePermissionUseCase is injected by EditorModule from EditorDependencies\\."},
        {[&] { live.get<ReplacePlayerUseCase>(); },
         "ReplacePlayerUseCase is injected by EditorCoordinator from the scene's player\\."},
        {[&] { live.get<StopEditorCameraCaptureUseCase>(); },
         "StopEditorCameraCaptureUseCase is injected by EditorCoordinator for the scene\\."},
        // The one test value that stops rather than reports: there is no neutral player to answer.
        {[] { Values(Values::Context::test).get<OpenPlayerUseCase>().execute(RodeDid::Take{}); },
         "OpenPlayerUseCase was used without being overridden\\."},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.text);
        // The statement runs in a child process, so the parent survives each stop and goes on to
        // the next row.
        EXPECT_DEATH(stop.read(), stop.text);
    }
}

TEST(EditorUseCaseClients, TheCamerasLiveValueIsARealStreamOfTheConnectedCameras)
{
    // Unlike the clients in the table above, this one may be read live without being injected.
    const Values live(Values::Context::live);
    UseCaseTests::IssueCapture capture;
    auto cameras = live.get<StreamEditorCamerasUseCase>().execute();
    // The monitor lists the cameras there are now at once, also when there are none.
    auto first = [](AsyncKit::AsyncStream<std::vector<EditorCameraDevice>> stream)
        -> AsyncKit::Task<std::optional<std::vector<EditorCameraDevice>>> { co_return co_await stream.next(); };
    // The outer optional is what counts: it has a value when the stream delivered a list, even an
    // empty one on a machine without cameras, and none when the stream ended first. The stream is
    // moved into the coroutine's parameter, so it lives as long as the task that reads it.
    EXPECT_TRUE(run(first(std::move(cameras))).has_value());
    // A live value reports no misuse; a report here would mean that the test value had answered
    // instead.
    EXPECT_TRUE(capture.issues.empty());
}

namespace {

// A child and a parent of one store, each undoing through the client its store holds.
struct UndoingChild {
    struct State {
        // Empty until the answer is back, so "not undone" and "not yet known" stay apart.
        std::optional<bool> undone;
        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(undone)
    };
    struct Undo {
        bool operator==(const Undo&) const = default;
    };
    struct Undone {
        bool done = false;
        bool operator==(const Undone&) const = default;
        STOREKIT_FIELDS(done)
    };
    using Action = std::variant<Undo, Undone>;

    // Two steps: Undo starts the effect and leaves the state alone, and the Undone it sends back
    // writes the answer into the state. The client is looked up while the reducer runs and is
    // captured by the effect, so the coroutine calls the one its store held at that moment.
    StoreKit::Effect<Action> reduce(State& state, const Action& action) const
    {
        if (const auto* undone = std::get_if<Undone>(&action)) {
            state.undone = undone->done;
            return {};
        }
        // Undo.
        return StoreKit::Effect<Action>::run(
            [undo = StoreKit::dependency<UndoUseCase>()](StoreKit::Send<Action> send) -> AsyncKit::Task<> {
                const bool done = co_await undo.execute(id);
                send(Undone{done});
            });
    }
};

// Its action holds either an action of the child or an Undone of its own. The child's action can
// be an Undone as well, and the wrapping is what tells the two apart.
struct UndoingParent {
    struct State {
        UndoingChild::State child;
        std::optional<bool> undone;
        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(child, undone)
    };
    using Action = std::variant<UndoingChild::Action, UndoingChild::Undone>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const
    {
        // Hands each action to the child, with its part of the state, and to the parent's own
        // function, so the parent also sees what the child has finished.
        return StoreKit::compose(state, action, StoreKit::child(child_, &State::child),
                                 [](State& state, const Action& action) { return reduceOwn(state, action); });
    }

    // Undoes once more after the child has.
    static StoreKit::Effect<Action> reduceOwn(State& state, const Action& action)
    {
        // Matches only the unwrapped Undone, the parent's own answer; the child's sits one level
        // deeper and falls through to the check below.
        if (const auto* undone = std::get_if<UndoingChild::Undone>(&action)) {
            state.undone = undone->done;
            return {};
        }
        // The second undo starts when the child's answer arrives. The child's Undo ends here,
        // otherwise the parent would undo alongside the child rather than after it.
        if (!StoreKit::match<UndoingChild::Action, UndoingChild::Undone>(action)) return {};
        return StoreKit::Effect<Action>::run(
            [undo = StoreKit::dependency<UndoUseCase>()](StoreKit::Send<Action> send) -> AsyncKit::Task<> {
                const bool done = co_await undo.execute(id);
                send(UndoingChild::Undone{done});
            });
    }

    UndoingChild child_;
};

} // namespace

TEST(EditorUseCaseClients, AClientWrittenIntoAStoresValuesIsTheOneItsParentAndChildReducersCall)
{
    // Shared between the test and the client's closure, which may be copied into the store: all
    // copies write to the one list the test reads at the end.
    auto calls = std::make_shared<std::vector<Uuid>>();
    StoreKit::TestStore<UndoingParent> store({}, {}, [calls](StoreKit::DependencyValues& values) {
        // Replaces the unset client before the store runs anything. It answers true, so the states
        // expected below cannot come from the neutral answer, which is false.
        values.set(UndoUseCase{[calls](Uuid recording) -> AsyncKit::Task<bool> {
            calls->push_back(recording);
            co_return true;
        }});
    });
    // One sent action sets off the whole chain: the child undoes, its Undone comes back wrapped,
    // the parent undoes in turn, and its own Undone comes back bare. The two receives follow that
    // order, and each changes its own level of the state.
    store.send(UndoingChild::Action{UndoingChild::Undo{}});
    store.receive(UndoingChild::Action{UndoingChild::Undone{true}}, [](auto& state) { state.child.undone = true; });
    store.receive(UndoingChild::Undone{true}, [](auto& state) { state.undone = true; });
    // Two calls with the same id, one from each reducer; if either had found another client, one
    // entry would be missing.
    EXPECT_EQ(*calls, (std::vector<Uuid>{id, id}));
}
