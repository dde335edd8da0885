// The editor's use-case set: what inject writes, and the live wiring over the real repositories.
#include "LiveBundleFixture.h"
#include "UseCaseTestSupport.h"

#include <EditorFeature/Domain/UseCase/EditorUseCaseClients.h>

#include <FoundationKit/Json.h>
#include <RodeDid/TakeLibrary.h>
#include <StoreKit/DependencyValues.h>

#include <fstream>
#include <sstream>

using namespace EditorFeature;
using namespace EditsFixture;
using LiveBundleFixture::LiveBundle;
using UseCaseTests::run;

namespace editor_use_cases_tests {

// Folds one list of client types over a set of values, so a single list serves every check.
// Nothing is stored; the three members are static and the list is the template argument.
template <class... Types>
struct Clients {
    // The names of those not held by the values.
    static std::vector<std::string> missing(const StoreKit::DependencyValues& values)
    {
        // Empty means that every type was found. A failed comparison prints the names collected
        // here; typeid spells them the compiler's way, so they may be mangled.
        std::vector<std::string> names;
        ((values.contains<Types>() ? void() : names.push_back(typeid(Types).name())), ...);
        return names;
    }
    // The names of those held by the values.
    static std::vector<std::string> present(const StoreKit::DependencyValues& values)
    {
        // The mirror of missing: the same fold with its branches swapped, so a type that should
        // not be there is the one named.
        std::vector<std::string> names;
        ((values.contains<Types>() ? names.push_back(typeid(Types).name()) : void()), ...);
        return names;
    }
    // Reads each one as a reducer would.
    static void read(const StoreKit::DependencyValues& values) { (values.get<Types>(), ...); }
};

using Bundled = Clients<
    StreamEditedRecordingUseCase, StreamAngleCandidatesUseCase, StreamEditWorkUseCase, StreamEditNoticesUseCase,
    TellNoticeUseCase, ChangeRecordingUseCase, UndoUseCase, RedoUseCase, AddSoundUseCase, AddAngleUseCase,
    AttachRecordedWebcamUseCase, AttachRecordedAngleUseCase, LineUpAngleUseCase, PutInRecordingUseCase,
    RenameRecordingUseCase, TrashRecordingUseCase, SaveRecordingUseCase, GetRecordingPictureUseCase,
    GetRecordingUseCase, StreamTakeUseCase, OpenPlayerUseCase, CarryRecordingUseCase, StreamCarriedGuestUseCase,
    StreamReleasedUseCase, StreamCarriedRecordingUseCase, StreamExportStandingUseCase, StreamVideosSavedUseCase,
    GetExportSettingsUseCase, KeepExportSettingsUseCase, StartExportUseCase, CancelExportUseCase, ExportOpenedUseCase,
    FinishBeforeQuittingUseCase, ChooseFileUseCase, KeepLookPictureUseCase, ChooseExportDestinationUseCase,
    GetEditorLayoutUseCase, KeepEditorLayoutUseCase, SignalRefusalUseCase, GetRecordingFolderUseCase,
    IsMouseDownUseCase, RevealInFinderUseCase, GetPanelTabUseCase, KeepPanelTabUseCase, StreamEditorCamerasUseCase,
    StreamEditorCapturePermissionsUseCase, RequestEditorCapturePermissionUseCase, OpenEditorPermissionSettingsUseCase>;

// The editor's other clients: a scene's player and camera, and the empty editor's host.
using NotBundled = Clients<GetPlayheadUseCase, SeekUseCase, PreviewRangeUseCase, TogglePlayingUseCase,
                           PlayPlayerUseCase, PausePlayerUseCase, GetPlayerPictureUseCase, GetPlayerViewUseCase,
                           StreamPlayerStandingUseCase, StreamPlayerPicturesUseCase, AwaitPlaybackStartUseCase,
                           ReplacePlayerUseCase, StartEditorCameraCaptureUseCase, BeginEditorCameraCaptureUseCase,
                           StopEditorCameraCaptureUseCase,
                           CancelEditorCameraCaptureUseCase, DiscardEditorCameraFilesUseCase,
                           StreamFilesUnderWayUseCase, BringInFilesUseCase, ChooseFilesToBringInUseCase>;

// What one reader has taken from a stream so far, read on the GUI thread.
template <class T>
struct Reader {
    // Shared with the reading task, which holds its own reference, so the vector stays valid for
    // the task even if the Reader goes first.
    std::shared_ptr<std::vector<T>> seen = std::make_shared<std::vector<T>>();
    AsyncKit::TaskHandle<void> task;

    // Reading starts at construction, so the place where a Reader is declared decides which values
    // it can see. Tests go through waitFor before looking at seen.
    explicit Reader(AsyncKit::AsyncStream<T> stream)
    {
        // The loop ends when next gives an empty optional. Where T is itself an optional, only the
        // outer one is tested, so an empty inner value is still recorded as a value rather than
        // ending the loop.
        task = AsyncKit::spawn(AsyncKit::mainExecutor(),
                               [stream = std::move(stream), seen = seen]() mutable -> AsyncKit::Task<void> {
                                   while (auto value = co_await stream.next()) seen->push_back(std::move(*value));
                               });
    }
    // Cancelling here keeps a stream that never ends from being read beyond the test's scope.
    ~Reader() { task.cancel(); }
    // Satisfied by count values or more, counted from the start of reading. Where surplus values
    // matter, the tests compare the whole of seen afterwards.
    bool waitFor(std::size_t count) const
    {
        return TestSupport::waitUntil([&] { return seen->size() >= count; });
    }
};

// Each call fills a fresh set from the same use cases, so two calls stand for two scenes that
// share only what lies behind those use cases.
StoreKit::DependencyValues injected(const EditorUseCases& useCases)
{
    StoreKit::DependencyValues values(StoreKit::DependencyValues::Context::test);
    useCases.inject(values);
    return values;
}

// Reads the take from disk and not through the keeper, so a match shows that the save reached the
// file. A file that cannot be opened reaches the parser as empty text.
RodeDid::Take readTakeFile(const fs::path& folder)
{
    std::ifstream file(folder / "take.json");
    std::stringstream text;
    text << file.rdbuf();
    return RodeDid::Take::fromJson(FoundationKit::Json::parse(text.str()));
}

} // namespace editor_use_cases_tests

using namespace editor_use_cases_tests;

class EditorUseCasesTest : public EditsTest {
protected:
    // Held by pointer so that it can be made after the base fixture is set up and dropped before
    // the base is torn down.
    std::unique_ptr<LiveBundle> live;

    void SetUp() override
    {
        EditsTest::SetUp();
        // The bundle is handed the base's edits, recordings and clock, so the base's SetUp has to
        // come first.
        live = std::make_unique<LiveBundle>(edits, recordings, clock);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the bundle goes while the edits, recordings and clock it was given
        // are still there.
        live.reset();
        EditsTest::TearDown();
    }
};

// The two lists check both directions: a client that inject leaves out shows up in missing, and
// one it should not write shows up in present. A new use case has to be added to one of the lists
// to be covered.
TEST_F(EditorUseCasesTest, InjectWritesEveryUseCaseUnderItsOwnTypeAndNothingElse)
{
    // Made before the values, so that issues raised while injecting are gathered along with those
    // from the reads below.
    UseCaseTests::IssueCapture capture;
    const auto values = injected(live->useCases);
    EXPECT_EQ(Bundled::missing(values), std::vector<std::string>{});
    EXPECT_EQ(NotBundled::present(values), std::vector<std::string>{});
    // Being contained is checked above; this also fetches each client through get, the way a
    // reducer does, so the capture can be checked after real reads.
    Bundled::read(values);
    EXPECT_EQ(capture.issues, std::vector<std::string>{}) << "a store given the set reports no issue";

    // The value follows the type: the permission fields reach the application's functions.
    auto stream = run(values.get<StreamEditorCapturePermissionsUseCase>().execute());
    EXPECT_TRUE(run(values.get<RequestEditorCapturePermissionUseCase>().execute(
        EditorFeatureInterface::EditorPermissionKind::camera)));
    run(values.get<OpenEditorPermissionSettingsUseCase>().execute(EditorFeatureInterface::EditorPermissionKind::microphone));
    // One call was made to each function, so each counter stands at 1. If both permission calls
    // ended in the same function, the counts would be 2 and 0.
    EXPECT_EQ(live->permissions->streams, 1);
    EXPECT_EQ(live->permissions->requests, 1);
    EXPECT_EQ(live->permissions->settings, 1);
}

// Follows one take through change, save, undo and redo, comparing the keeper's take with the
// copies held from before and after the split.
TEST_F(EditorUseCasesTest, AChangeGoesThroughTheEngineToTheKeeperAndCanBeUndoneAndSaved)
{
    const Take take = listedTake(*keeper, library, "Demo", 20);
    const auto values = injected(live->useCases);

    const ChangeOutcome outcome = run(values.get<ChangeRecordingUseCase>().execute(
        RecordingChange{RecordingChange::Split{5}}, take.id, EditStep::single()));
    EXPECT_TRUE(std::holds_alternative<ChangeOutcome::Done>(outcome.value));
    // A copy, not a reference into the keeper, so it still holds the split state after the undo
    // and serves to check the file and the redo.
    const Take split = *keeper->take(take.id);
    EXPECT_NE(split, take);
    EXPECT_TRUE(split.cuts && !split.cuts->empty());

    // Opened after the change was made, and still expected to deliver a first value: this stream
    // gives a late reader the present state.
    Reader<std::optional<EditedRecording>> edited(run(values.get<StreamEditedRecordingUseCase>().execute(take.id)));
    ASSERT_TRUE(edited.waitFor(1));
    // The entry is itself an optional, so it has to be checked before canUndo is read through it.
    ASSERT_TRUE(edited.seen->front());
    EXPECT_TRUE(edited.seen->front()->canUndo);

    // Saved before the undo, so the file is compared while the split is in force. The undo that
    // follows also shows that saving does not use up the history.
    run(values.get<SaveRecordingUseCase>().execute(take.id));
    EXPECT_EQ(readTakeFile(take.folder).cuts, split.cuts) << "take.json holds the change";

    EXPECT_TRUE(run(values.get<UndoUseCase>().execute(take.id)));
    EXPECT_EQ(*keeper->take(take.id), take);
    EXPECT_TRUE(run(values.get<RedoUseCase>().execute(take.id)));
    EXPECT_EQ(*keeper->take(take.id), split);

    EXPECT_EQ(run(values.get<GetRecordingFolderUseCase>().execute(take.id)), take.folder.string());
    // A random id belongs to no recording, and the answer is then empty instead of a path.
    EXPECT_EQ(run(values.get<GetRecordingFolderUseCase>().execute(FoundationKit::Uuid::random())), std::nullopt);
    // Called without run because this use case answers directly. The redo was the last step, so
    // the split take is expected.
    EXPECT_EQ(values.get<GetRecordingUseCase>().execute(take.id), split);
}

TEST_F(EditorUseCasesTest, ScenesInjectedFromOneSetShareExportSettingsAndTheExportsStanding)
{
    const Take take = listedTake(*keeper, library, "Demo", 20);
    const auto first = injected(live->useCases);
    const auto second = injected(live->useCases);

    // Has to come before anything is kept: these are the settings given when none have been
    // chosen.
    EXPECT_EQ(run(first.get<GetExportSettingsUseCase>().execute()), (ExportSettings{std::nullopt, 60, ExportCodec::h264, true}));
    const ExportSettings chosen{720, 30, ExportCodec::hevc, false};
    run(first.get<KeepExportSettingsUseCase>().execute(chosen));
    // Written through the first scene and read through the second, which only works if both reach
    // the same store of settings.
    EXPECT_EQ(run(second.get<GetExportSettingsUseCase>().execute()), chosen);
    EXPECT_EQ(run(first.get<GetExportSettingsUseCase>().execute()), chosen);

    // The reader is opened before the export starts, so it sees Idle first and the change to
    // Running after it.
    Reader<ExportStanding> standing(run(second.get<StreamExportStandingUseCase>().execute()));
    ASSERT_TRUE(standing.waitFor(1));
    EXPECT_TRUE(std::holds_alternative<ExportStanding::Idle>(standing.seen->back().value));
    const fs::path destination = TestSupport::makeTempFolder("export") / "Demo.mp4";
    EXPECT_TRUE(run(first.get<StartExportUseCase>().execute(take.id, chosen, destination)));
    // Waits for the kind of the newest standing and not for a number of values, since the count
    // says nothing about which standing arrived.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return !standing.seen->empty() && std::holds_alternative<ExportStanding::Running>(standing.seen->back().value);
    })) << "the other scene sees the export run";

    // The second scene cancels what the first one started. The wait below lets the export stop
    // before TearDown drops the bundle.
    run(second.get<CancelExportUseCase>().execute());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !live->exports->isExporting(); }));
}

// Unlike the edited recording's stream, this one replays nothing: a reader gets the notices told
// after its stream was opened.
TEST_F(EditorUseCasesTest, ANoticeToldReachesEveryReaderOfThatMomentOnly)
{
    const auto values = injected(live->useCases);
    Reader<EditNotice> early(values.get<StreamEditNoticesUseCase>().execute());
    const EditNotice first{EditNotice::NotASound{"a.txt"}};
    const EditNotice second{EditNotice::NotASound{"b.txt"}};
    run(values.get<TellNoticeUseCase>().execute(first));
    // Opened between the two notices, which is what the test turns on; moved above the first or
    // below the second, it would expect a different list.
    Reader<EditNotice> late(values.get<StreamEditNoticesUseCase>().execute());
    run(values.get<TellNoticeUseCase>().execute(second));

    ASSERT_TRUE(early.waitFor(2));
    // Comparing the whole vector also catches a notice that is delivered twice or out of order.
    EXPECT_EQ(*early.seen, (std::vector<EditNotice>{first, second}));
    ASSERT_TRUE(late.waitFor(1));
    EXPECT_EQ(*late.seen, std::vector<EditNotice>{second});
}
