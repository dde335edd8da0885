// The editor's coordinators: opening a recording with its player, store and view, the export sheet, the
// picture shown alone, and closing without leaving anything running.
#include "LiveBundleFixture.h"
#include "MediaCommands.h"
#include "UseCaseTestSupport.h"

#include <EditorFeature/Data/LocalDataSource/CameraCaptureLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/PlaybackLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/PlayersLocalDataSource.h>
#include <EditorFeature/Domain/UseCase/BringInFilesUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseFilesToBringInUseCase.h>
#include <EditorFeature/Slots/CameraPreviewSlot.h>
#include <EditorFeature/Slots/PlayerSlot.h>
#include <EditorFeature/UI/Editor/EditorCoordinator.h>
#include <EditorFeature/UI/EmptyEditor/EmptyEditorCoordinator.h>
#include <EditorFeature/UI/Export/ExportCoordinator.h>
#include <EditorFeature/UI/SceneOutput/EditorSceneDelegate.h>

#include <AsyncKit/Executor.h>
#include <CaptureKit/CameraHub.h>
#include <CaptureKit/SyntheticCamera.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <CoordinatorsKit/ScenePlace.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

using namespace EditorFeature;
using namespace EditsFixture;
using EditorFeatureInterface::EditorCommand;
using EditorFeatureInterface::EditorHost;
using LiveBundleFixture::LiveBundle;

namespace editor_coordinator_tests {

// The scene's camera source over a synthetic camera of the test's own.
struct SceneCameraRig {
    // Declared before the hub, whose initializer reads it. The hub's closure holds its own shared
    // pointer, so the camera lives as long as the hub can list it.
    std::shared_ptr<CaptureKit::SyntheticCamera> synthetic = std::make_shared<CaptureKit::SyntheticCamera>(options());
    CaptureKit::CameraHub hub{[synthetic = synthetic] {
        return std::vector<std::shared_ptr<CaptureKit::CameraSource>>{synthetic};
    }};

    static CaptureKit::SyntheticCamera::Options options()
    {
        CaptureKit::SyntheticCamera::Options options;
        options.offers = {{CaptureKit::CameraPixelFormat::yuyv, 320, 240, {{1, 30}}}};
        return options;
    }
    // The environment holds a plain pointer to this rig's hub, so the rig has to outlive every
    // recorder made from it. The microphone is refused, which keeps the tests independent of the
    // machine's sound devices.
    CaptureKit::CameraTakeRecorder::Environment environment()
    {
        CaptureKit::CameraTakeRecorder::Environment environment;
        environment.hub = &hub;
        environment.microphoneAllowed = [] { return false; };
        return environment;
    }
};

// What the host was asked, in order.
struct EditorHostLog {
    std::vector<bool> alone;
    std::vector<std::vector<std::filesystem::path>> broughtIn;
    // Gets one entry per bringIn call, in step with broughtIn.
    std::vector<bool> broughtInOnGuiThread;
    int recordings = 0;
    std::vector<bool> choicesOnGuiThread;

    // The callbacks capture this log by pointer, so it must stay in place and outlive every
    // coordinator that was given the host.
    EditorHost host()
    {
        EditorHost host;
        host.bringIn = [this](std::vector<std::filesystem::path> files) {
            broughtInOnGuiThread.push_back(AsyncKit::isMainThread());
            broughtIn.push_back(std::move(files));
        };
        host.chooseFilesToBringIn = [this] { choicesOnGuiThread.push_back(AsyncKit::isMainThread()); };
        host.startRecording = [this] { ++recordings; };
        host.pictureAloneChanged = [this](bool alone) { this->alone.push_back(alone); };
        return host;
    }
};

// Runs what is queued for the main thread, several times over because a step may queue another
// one. It does not wait for the pool, so results that depend on other threads are awaited with
// waitUntil instead.
void settleEditor()
{
    for (int i = 0; i < 5; ++i) AsyncKit::MainExecutor::shared().drain();
}

} // namespace editor_coordinator_tests

using namespace editor_coordinator_tests;

// Sets up a keeper with one listed take and everything an editor needs to open it. A test takes a
// kit, changes what it wants to replace, passes it to open and then starts the editor itself.
class EditorCoordinatorTest : public EditsTest {
protected:
    std::unique_ptr<LiveBundle> live;
    std::unique_ptr<SceneCameraRig> camera = std::make_unique<SceneCameraRig>();
    std::shared_ptr<CoordinatorsKit::ScenePlace> place = std::make_shared<CoordinatorsKit::ScenePlace>("main");
    std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot =
        std::make_shared<CoordinatorsKit::PresentationSlot>("export");
    EditorHostLog log;
    Take take;

    // The order matters: the base brings the keeper, the recordings and the clock, makeEdits then
    // brings the edits, and the live bundle is built over all of them.
    void SetUp() override
    {
        EditsTest::SetUp();
        makeEdits(&EditsComputing::compute);
        live = std::make_unique<LiveBundle>(edits, recordings, clock);
        take = listedTake(*keeper, library, "Demo", 20);
        Take styled = take;
        // A size of its own makes a reset of the look visible: the reset test waits for the kept
        // size to differ from this one, and for undo to bring it back.
        styled.style.size = 2.5;
        keeper->replace(take.id, styled);
        // Read back, so the whole take can be compared with what the editor's slot holds.
        take = *keeper->take(take.id);
    }
    // The bundle goes first and the main queue is drained next, while the base's keeper is still
    // there for steps that need it.
    void TearDown() override
    {
        live.reset();
        settleEditor();
        EditsTest::TearDown();
    }

    // Builds the kit over the live bundle. The playback and camera parts are factories, because
    // their data sources work on slots that belong to one editor and exist only once it is made.
    EditorSceneKit kit(EditorLayout layout = {}, bool savesExportAtOnce = false)
    {
        EditorSceneKit kit;
        kit.useCases = live->useCases;
        kit.playback = [](std::shared_ptr<PlayerSlot> slot) {
            return PlaybackUseCases::live(std::make_shared<PlaybackLocalDataSource>(slot));
        };
        // Captures the rig as a plain pointer, so the fixture's camera must outlive the editor.
        kit.cameraCapture = [camera = camera.get()](std::shared_ptr<CameraPreviewSlot> slot) {
            return SceneCameraCaptureUseCases::live(std::make_shared<CameraCaptureLocalDataSource>(slot, camera->environment()));
        };
        // Shares ownership of the player source, so the closure stays usable after the fixture
        // drops its bundle.
        kit.replacingPlayer = [players = live->players](const Take& take, std::optional<ScenePlayer::Legacy> after) {
            return players->player(take, std::move(after));
        };
        kit.layout = layout;
        kit.savesExportAtOnce = savesExportAtOnce;
        return kit;
    }

    // Returns the editor before it is started, so a test can still set callbacks, observers or
    // dependencies that have to be there when the first effects run. Without an id it opens the
    // fixture's take.
    std::shared_ptr<EditorCoordinator> open(EditorSceneKit made, std::optional<Uuid> recording = std::nullopt)
    {
        auto editor = EditorCoordinator::make(place, exportSlot, recording.value_or(take.id), log.host(), std::move(made));
        // The effects' clock is the framework's own; the test's stands for the live one.
        editor->store().dependencies().set(StoreKit::EffectClock{clock});
        return editor;
    }

    // Hands an output straight to the delegate found in the store's dependencies, without going
    // through a reducer. Its effect can therefore be checked at once, unlike that of perform.
    static void tell(const std::shared_ptr<EditorCoordinator>& editor, EditorSceneOutput output)
    {
        editor->store().dependencies().get<EditorSceneDelegate>().handle(output);
    }
};

TEST_F(EditorCoordinatorTest, ARecordingTheKeeperNoLongerHasShowsNothingOpensNoPlayerAndFinishes)
{
    auto editor = open(kit(), Uuid::random());
    bool finished = false;
    // Set before start, since a missing recording may end the editor while it is still opening.
    editor->setOnFinished([&] { finished = true; });
    editor->start();
    settleEditor();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(place->isEmpty());
    EXPECT_TRUE(live->players->made.empty());
}

// The closing save writes on the pool and then looks at the keeper on the GUI thread. Here every thread of the
// pool is busy as the editor finishes, and frees itself only after the test's end has begun: the end waits for
// the save, so nothing is left to run on the keeper once it goes.
TEST(EditorCoordinatorEnd, AClosingSaveStillOnTheBusyPoolLandsBeforeTheKeeperGoes)
{
    // A fixture made by hand, so that the test can look at the pool and the main queue between
    // TearDown and the keeper's destruction; with TEST_F the teardown would come after the body.
    // The using lines make the protected members callable from outside.
    struct Ending final : EditorCoordinatorTest {
        using EditorCoordinatorTest::kit;
        using EditorCoordinatorTest::open;
        using EditorCoordinatorTest::SetUp;
        using EditorCoordinatorTest::TearDown;
        // The base leaves the body pure virtual, so an empty one is needed to create an object.
        void TestBody() override {}
    };
    auto ending = std::make_unique<Ending>();
    ending->SetUp();

    auto& pool = AsyncKit::PoolExecutor::shared();
    // Both flags are shared with the pool's jobs, which can outlast an early return from this
    // test. A shared_ptr given a deleter runs it even for a null pointer, and that is how the
    // guard below ends the loops.
    auto busy = std::make_shared<std::atomic<unsigned>>(0);
    auto freed = std::make_shared<std::atomic<bool>>(false);
    // Frees the pool however the test leaves.
    const std::shared_ptr<void> freesThePool(nullptr, [freed](void*) { *freed = true; });
    // One job per thread: each counts itself and then holds its thread, so the count reaches
    // threadCount only when no thread is left for the closing save.
    for (unsigned i = 0; i < pool.threadCount(); ++i) {
        pool.post([busy, freed] {
            ++*busy;
            while (!*freed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return *busy == pool.threadCount(); }));
    {
        // The recording is unknown to the keeper, so the editor finishes by itself. The block ends
        // its lifetime here, leaving only the queued save behind.
        auto editor = ending->open(ending->kit(), Uuid::random());
        bool finished = false;
        editor->setOnFinished([&] { finished = true; });
        editor->start();
        settleEditor();
        EXPECT_TRUE(finished);
    }

    // Frees the pool from a separate thread, because the test's own thread is by then inside
    // TearDown. The delay lets TearDown begin while the pool is still full.
    std::thread freeing([freed] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        *freed = true;
    });
    ending->TearDown();
    // The deadline is already reached, so this asks whether the pool is idle now instead of
    // waiting for it. Both readings come before the join, so that its time cannot hide a late
    // save.
    const bool poolIdle = pool.waitUntilIdle(std::chrono::steady_clock::now());
    const std::size_t left = AsyncKit::MainExecutor::shared().pending();
    // Joined before the checks, since destroying a joinable thread would end the program.
    freeing.join();
    EXPECT_TRUE(poolIdle) << "the save was still on the pool when the test ended";
    EXPECT_EQ(left, 0u) << "the save's last step was still queued when the test ended";
    // Whatever is left runs while the keeper still lives, so a broken end fails here rather than crashing.
    EditsFixture::landWorkInFlight();
    // Destroys the keeper last, after everything still in flight has landed.
    ending.reset();
}

TEST_F(EditorCoordinatorTest, OpeningShowsTheTakesPlayerAndFinishingClosesItAndEmptiesTheSlot)
{
    auto editor = open(kit());
    editor->start();
    settleEditor();
    EXPECT_EQ(place->occupant(), editor);
    ASSERT_EQ(live->players->made.size(), 1u);
    // Holding the player keeps it alive past the editor, so that closing can be told from merely
    // letting go.
    const auto player = live->players->made.front();
    EXPECT_EQ(editor->slot()->current(), player);
    EXPECT_EQ(editor->slot()->take(), take);

    editor->finish(false);
    settleEditor();
    EXPECT_TRUE(player->isClosed());
    EXPECT_TRUE(editor->slot()->isCleared());
    EXPECT_FALSE(editor->slot()->current());
    EXPECT_TRUE(place->isEmpty());
}

TEST_F(EditorCoordinatorTest, TheExportSheetOpensOnceTogglesAndCanBeOpenedAgainAfterTheUserClosedIt)
{
    auto editor = open(kit());
    editor->start();
    settleEditor();

    tell(editor, EditorSceneOutput::exportVideo(EditorExportAsk::show));
    // Kept for the whole test: it serves to tell a new sheet from the old one, and to read the old
    // one's state after it closed.
    const auto first = editor->exportCoordinator();
    ASSERT_TRUE(first);
    EXPECT_FALSE(exportSlot->isEmpty());
    EXPECT_FALSE(first->store().state().savesAtOnce);

    // A menu export asks to show, not to toggle, so the open sheet stays the same object.
    editor->perform(EditorCommand::exportVideo);
    settleEditor();
    EXPECT_EQ(editor->exportCoordinator(), first) << "a menu export while the sheet is open";

    tell(editor, EditorSceneOutput::exportVideo(EditorExportAsk::toggle));
    settleEditor();
    EXPECT_FALSE(editor->exportCoordinator()) << "the toggle closes an open sheet";
    EXPECT_TRUE(exportSlot->isEmpty());
    EXPECT_TRUE(first->store().state().isFinished);

    tell(editor, EditorSceneOutput::exportVideo(EditorExportAsk::toggle));
    const auto second = editor->exportCoordinator();
    ASSERT_TRUE(second) << "the toggle opens a closed sheet";
    EXPECT_NE(second, first);

    // Closes the sheet from the slot's side, as the user would, without the editor asking for it.
    // The editor has to notice and forget its coordinator, or the next export would find a sheet
    // that is no longer shown.
    exportSlot->closedByUser(exportSlot->scene()->id());
    settleEditor();
    EXPECT_FALSE(editor->exportCoordinator()) << "closed by the user";
    editor->perform(EditorCommand::exportVideo);
    // A command passes through the store before it comes out as an output, so the sheet is waited
    // for here, whereas after tell it is there at once.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor->exportCoordinator() != nullptr; }));
    EXPECT_NE(editor->exportCoordinator(), second);

    editor->finish(false);
    settleEditor();
    EXPECT_TRUE(exportSlot->isEmpty()) << "the sheet goes with its editor";
}

TEST_F(EditorCoordinatorTest, AnExportWhileAnotherSheetHoldsTheSlotDoesNothing)
{
    auto editor = open(kit());
    editor->start();
    // A coordinator with no view of its own is enough to occupy the slot.
    auto other = std::make_shared<CoordinatorsKit::ContainerCoordinator>(
        CoordinatorsKit::HostedScene([] { return nullptr; }), CoordinatorsKit::SceneTransitionStyle::present(exportSlot));
    other->start();
    ASSERT_EQ(exportSlot->occupant(), other);

    tell(editor, EditorSceneOutput::exportVideo(EditorExportAsk::show));
    // The toggle closes only the editor's own sheet; the stranger in the slot stays where it is.
    tell(editor, EditorSceneOutput::exportVideo(EditorExportAsk::toggle));
    EXPECT_FALSE(editor->exportCoordinator());
    EXPECT_EQ(exportSlot->occupant(), other);
    other->finish(false);
    editor->finish(false);
    settleEditor();
}

TEST_F(EditorCoordinatorTest, TheSheetOfASelfCheckRunSavesAtOnce)
{
    auto editor = open(kit({}, true));
    editor->start();
    tell(editor, EditorSceneOutput::exportVideo(EditorExportAsk::show));
    ASSERT_TRUE(editor->exportCoordinator());
    // Copied out of the store, so the checks look at the state as it was right after opening.
    const ExportReducer::State state = editor->exportCoordinator()->store().state();
    EXPECT_TRUE(state.savesAtOnce);
    EXPECT_EQ(state.id, take.id);
    EXPECT_EQ(state.settings(), ExportSettings{});
    editor->finish(false);
    settleEditor();
}

TEST_F(EditorCoordinatorTest, TheHostHearsOfThePictureAloneOnlyWhenItChanges)
{
    // The expectations are split at finish, because finishing tells the host false only if the
    // last thing it heard was true.
    struct Case {
        const char* what;
        bool alone;
        std::vector<bool> outputs;
        std::vector<bool> toldBeforeFinishing;
        std::vector<bool> toldInAll;
    };
    // In the first row opening tells true and finishing adds false. In the last one the output has
    // already told false, so finishing adds nothing. The row that is never alone hears nothing at
    // all.
    const std::vector<Case> cases = {
        {"opened alone", true, {}, {true}, {true, false}},
        {"opened alone, told alone again", true, {true}, {true}, {true, false}},
        {"never alone", false, {}, {}, {}},
        {"alone twice in a row", false, {true, true}, {true}, {true, false}},
        {"alone, then back", false, {true, false}, {true, false}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is shared by all rows, so what the previous row left has to go.
        log.alone.clear();
        EditorLayout layout;
        layout.alone = c.alone;
        auto editor = open(kit(layout));
        editor->start();
        for (bool alone : c.outputs) tell(editor, EditorSceneOutput::pictureAlone(alone));
        EXPECT_EQ(log.alone, c.toldBeforeFinishing);
        editor->finish(false);
        settleEditor();
        EXPECT_EQ(log.alone, c.toldInAll);
    }
}

TEST_F(EditorCoordinatorTest, TheSameTakeAgainReachesThePlayerButLeavesTheSlotQuiet)
{
    auto made = kit();
    auto [takes, feed] = AsyncKit::AsyncStream<std::optional<Take>>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    // The stream is moved out of this shared holder when the editor subscribes, so the stub can
    // serve a single subscription.
    auto stream = std::make_shared<std::optional<AsyncKit::AsyncStream<std::optional<Take>>>>(std::move(takes));
    made.useCases.streamTake = {[stream](Uuid) { return std::move(**stream); }};
    auto editor = open(std::move(made));
    editor->start();
    settleEditor();
    int takeSignals = 0;
    // Connected after the opening has settled, so the signal for the first take is not counted.
    QObject::connect(editor->slot().get(), &PlayerSlot::takeChanged, [&] { ++takeSignals; });
    const auto player = live->players->made.at(0);
    // Opening may have applied takes already, so the counts below are relative to this one.
    const std::size_t applied = player->applied.size();

    // The player gets the equal take, while the slot compares it with the one it holds and stays
    // quiet. The empty value reaches neither: two values are fed, but applied grows by one.
    feed.yield(take);
    feed.yield(std::nullopt);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return player->applied.size() == applied + 1; }));
    EXPECT_EQ(takeSignals, 0);
    EXPECT_EQ(player->applied.back(), take);

    // A take that really differs goes to both: applied grows to two more than at the start, and
    // the slot signals once.
    Take renamed = take;
    renamed.name = "Renamed";
    feed.yield(renamed);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return player->applied.size() == applied + 2; }));
    EXPECT_EQ(takeSignals, 1);
    EXPECT_EQ(editor->slot()->take(), renamed);

    editor->finish(false);
    settleEditor();
    feed.yield(take);
    settleEditor();
    EXPECT_EQ(player->applied.size(), applied + 2) << "nothing is fed once the editor finished";
}

TEST_F(EditorCoordinatorTest, ACommandAfterTheEditorWentInactiveIsIgnored)
{
    auto made = kit();
    auto undos = std::make_shared<int>(0);
    // Stands in for the real undo and just counts, so the test sees whether a command got as far
    // as the use case. It has to be replaced before open, which moves the kit into the editor.
    made.useCases.undo = {[undos](Uuid) -> AsyncKit::Task<bool> {
        ++*undos;
        co_return true;
    }};
    auto editor = open(std::move(made));
    editor->start();
    // Shows first that the command works on an active editor; otherwise a count that stays at 1
    // later would prove nothing.
    editor->perform(EditorCommand::undo);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return *undos == 1; }));
    editor->finish(false);
    editor->perform(EditorCommand::undo);
    editor->perform(EditorCommand::exportVideo);
    settleEditor();
    EXPECT_EQ(*undos, 1);
    EXPECT_FALSE(editor->exportCoordinator());
}

TEST_F(EditorCoordinatorTest, FinishingDuringACameraClipCancelsItAndDeletesItsFiles)
{
    auto editor = open(kit());
    editor->start();
    const auto& values = editor->store().dependencies();
    // The use cases are taken from the editor's own dependencies, so they work on the same camera
    // slot that finishing has to clean up.
    UseCaseTests::run(values.get<StartEditorCameraCaptureUseCase>().execute("synthetic-camera", false));
    UseCaseTests::run(values.get<BeginEditorCameraCaptureUseCase>().execute(std::nullopt));
    const auto cameraSlot = editor->cameraSlot();
    ASSERT_TRUE(cameraSlot->recorder);
    // Waits until frames are really being written, so that finishing interrupts a recording with a
    // file on disk.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return cameraSlot->recorder->framesWritten() >= 3; }, 20000));
    // The path is copied now, because finishing clears it from the slot.
    const fs::path recording = *cameraSlot->activeVideoURL;

    editor->finish(false);
    settleEditor();
    EXPECT_FALSE(cameraSlot->recorder);
    EXPECT_FALSE(cameraSlot->activeVideoURL);
    EXPECT_FALSE(cameraSlot->stageFeed());
    // The slot is empty at once, but the file's removal and the release of the camera may land
    // later, so both are awaited.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !fs::exists(recording); }, 20000));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return camera->hub.readerCount("synthetic-camera") == 0; }, 20000));
}

// Every key the editor's reducers read is set: opening, a reset, an undo and finishing report no misuse.
TEST_F(EditorCoordinatorTest, AnEditorOverTheLiveSetReadsNoKeyItWasNotGiven)
{
    // In place before the editor is made, so that misuse during construction is caught too.
    UseCaseTests::IssueCapture capture;
    auto editor = open(kit());
    editor->start();
    // The editor's view says it appeared when it is shown; here it never is.
    editor->store().send(EditorReducer::View{EditorReducer::OnAppear{}});
    // The reset needs the loaded parts of the take, so it is sent only when they have arrived.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor->store().state().parts.has_value(); }));

    editor->store().send(EditorReducer::View{EditorReducer::ResetTabTapped{}});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return keeper->take(take.id)->style.size != take.style.size; }))
        << "the reset reaches the keeper";
    editor->perform(EditorCommand::undo);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return keeper->take(take.id)->style.size == take.style.size; }))
        << "the undo brings the look back";

    editor->finish(false);
    settleEditor();
    // Compared with an empty list rather than tested for emptiness, so a failure prints the issues
    // themselves.
    EXPECT_EQ(capture.issues, std::vector<std::string>{});
}

// On the real take player: the playhead goes to the scripted moment first, and plays on from there.
TEST_F(EditorCoordinatorTest, AScriptedOpeningSeeksTheRealPlayerThenPlaysFromThere)
{
    Take filmed = *keeper->take(take.id);
    // Makes a real film for the player, 4 seconds at 30 frames a second and 320 by 240; the take's
    // fields are then set to match it.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30:duration=4", "-c:v", "libx264", "-preset",
                        "veryfast", "-pix_fmt", "yuv420p", arg(filmed.folder / "screen.mov")}));
    filmed.duration = 4;
    filmed.fps = 30;
    filmed.source.width = filmed.source.pixelWidth = 320;
    filmed.source.height = filmed.source.pixelHeight = 240;
    keeper->replace(take.id, filmed);
    auto players = std::make_shared<PlayersLocalDataSource>();
    // Replaces the bundle from SetUp, whose players only record what is asked of them, with one
    // over real players.
    live = std::make_unique<LiveBundle>(edits, recordings, clock, std::nullopt, players);
    EditorSceneKit made = kit();
    made.replacingPlayer = [players](const Take& take, std::optional<ScenePlayer::Legacy> after) {
        return players->player(take, std::move(after));
    };
    made.opening = OpeningScript{.seek = 2.5, .plays = true};

    auto editor = open(std::move(made));
    // Observed before start, so the standings before the seek are recorded as well.
    std::vector<PlayerStanding> seen;
    const auto watching = editor->store().observe(
        [](const EditorReducer::State& state) {
            return PlayerStanding{state.timeline.playback.playhead, state.timeline.playback.isPlaying};
        },
        [&](const PlayerStanding& standing) { seen.push_back(standing); });
    editor->start();
    editor->store().send(EditorReducer::View{EditorReducer::OnAppear{}});
    // As the timeline's panel tells it when it shows.
    editor->store().send(EditorReducer::Action(std::in_place_type<TimelineReducer::Action>,
                                               TimelineReducer::View{TimelineReducer::OnAppear{}}));
    // Asks for 0.3 s beyond the seek to 2.5, about nine frames, so that playback has really moved
    // on and not merely been switched on.
    const bool playedOn = TestSupport::waitUntil([&] { return !seen.empty() && seen.back().playing && seen.back().time > 2.8; }, 20000);
    std::ostringstream shown;
    for (const auto& standing : seen) shown << " " << standing.time << (standing.playing ? "+" : "");
    ASSERT_TRUE(playedOn) << "standings:" << shown.str();

    // Nothing played before the seek landed; from there every standing is at or after it, moving on.
    const auto landed = std::find_if(seen.begin(), seen.end(), [](const PlayerStanding& s) { return s.time >= 2.5 - 1e-9; });
    ASSERT_NE(landed, seen.end()) << shown.str();
    // Allows one frame of 1/30 s, since the player can land only on a frame: at most about 2.533.
    EXPECT_NEAR(landed->time, 2.5, 1.0 / 30) << shown.str();
    EXPECT_TRUE(std::none_of(seen.begin(), landed, [](const PlayerStanding& s) { return s.playing; })) << shown.str();
    // Neighbouring standings may be equal, as when only the playing flag changed, but time must
    // not run back.
    for (auto it = landed; it + 1 != seen.end(); ++it) EXPECT_LE(it->time, (it + 1)->time) << shown.str();
    EXPECT_EQ(editor->store().state().timeline.playback.view.playSymbol, "pause.fill");

    editor->finish(false);
    settleEditor();
}

// Needs no keeper, edits or players: the empty editor only passes requests on to the host.
class EmptyEditorCoordinatorTest : public ::testing::Test {
protected:
    std::shared_ptr<CoordinatorsKit::ScenePlace> place = std::make_shared<CoordinatorsKit::ScenePlace>("main");
    EditorHostLog log;
};

TEST_F(EmptyEditorCoordinatorTest, DroppedFilesAddVideosAndTheRecordButtonReachTheHostOnTheGuiThread)
{
    auto empty = EmptyEditorCoordinator::make(place, log.host());
    empty->start();
    EXPECT_EQ(place->occupant(), empty);
    // Deliberately not in alphabetical order, so the comparison below also shows that the dropped
    // order is kept.
    const std::vector<std::filesystem::path> files = {"/tmp/b.mov", "/tmp/a.mov", "/tmp/c.mp4"};
    empty->store().send(EmptyEditorReducer::View{EmptyEditorReducer::FilesDropped{files}});
    // A drop without files is passed on too, as an empty list; leaving it out is not this screen's
    // decision.
    empty->store().send(EmptyEditorReducer::View{EmptyEditorReducer::FilesDropped{{}}});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.broughtIn.size() == 2; }));
    EXPECT_EQ(log.broughtIn, (std::vector<std::vector<std::filesystem::path>>{files, {}}));
    empty->store().send(EmptyEditorReducer::View{EmptyEditorReducer::AddVideosTapped{}});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.choicesOnGuiThread.size() == 1; }));

    // Asked from another thread, the host still hears on the GUI thread.
    const auto bringIn = empty->store().dependencies().get<BringInFilesUseCase>();
    const auto choose = empty->store().dependencies().get<ChooseFilesToBringInUseCase>();
    // Both use cases start on a pool thread, so the host hears on the GUI thread only if they
    // switch to it themselves.
    auto bringing = AsyncKit::spawn(AsyncKit::poolExecutor(), bringIn.execute(files));
    auto choosing = AsyncKit::spawn(AsyncKit::poolExecutor(), choose.execute());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bringing.isFinished() && choosing.isFinished(); }));
    EXPECT_EQ(log.broughtIn.size(), 3u);
    // The first two entries come from the drops and the third from the pool; the choices likewise
    // hold the tap and then the pool's call.
    EXPECT_EQ(log.broughtInOnGuiThread, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(log.choicesOnGuiThread, (std::vector<bool>{true, true}));

    empty->store().send(EmptyEditorReducer::View{EmptyEditorReducer::RecordTapped{}});
    empty->store().send(EmptyEditorReducer::View{EmptyEditorReducer::RecordTapped{}});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.recordings == 2; }));
    // Gives a doubled request the chance to arrive before the count is checked again.
    settleEditor();
    EXPECT_EQ(log.recordings, 2) << "once per press";

    empty->finish(false);
    EXPECT_TRUE(empty->store().state().isFinished);
    // The store still takes the action after finishing, but the count must stay at 2.
    empty->store().send(EmptyEditorReducer::View{EmptyEditorReducer::RecordTapped{}});
    settleEditor();
    EXPECT_EQ(log.recordings, 2) << "nothing reaches the host once finishing began";
}
