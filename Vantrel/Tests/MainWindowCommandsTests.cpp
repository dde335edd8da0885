/*
 * Drives the main window as its scenes, menus and neighbouring features would, with fakes in place
 * of the features. A test starts a World, then acts through a scene output, a host that the window
 * handed to a fake, or a stream fed by hand. Results are read from the window's state and places
 * and from what the fakes recorded. Values fed into a stream reach the window only once the main
 * thread's pending work has run, which is why drain() follows a feed.
 */
#include "MainWindowWorld.h"

#include <CoordinatorsKit/Coordinator.h>
#include <IntegrationKit/Observations.h>

#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace MainWindowWorld;
using EditorFeatureInterface::EditorCommand;
using EditorFeatureInterface::EditorVideoSaved;
using ImportFeatureInterface::ImportFiles;
using RecordingFeatureInterface::RecordingStanding;
using SettingsFeatureInterface::SettingsSection;
using Output = MainWindowSceneOutput;

namespace {

// A and B are the recordings the worlds list; C is never listed. In the log an id shows its first
// eight digits, so B is 02000000 and C is 03000000.
const Uuid A = id(1), B = id(2), C = id(3);

// Reads a stream on the main thread, keeping what it gives.
template <class T>
struct MadeReading {
    // Shared with the task, so the values have a home for as long as either the reading or its
    // coroutine lives.
    std::shared_ptr<std::vector<T>> seen = std::make_shared<std::vector<T>>();
    AsyncKit::TaskHandle<void> task;

    // Takes a maker and not a stream: the stream is made inside the task, on the main executor,
    // where it is also read.
    explicit MadeReading(std::function<AsyncKit::AsyncStream<T>()> maker)
    {
        task = AsyncKit::spawn(AsyncKit::mainExecutor(), [maker = std::move(maker), seen = seen]() -> AsyncKit::Task<void> {
            auto stream = maker();
            while (auto value = co_await stream.next()) seen->push_back(*value);
        });
    }
    ~MadeReading()
    {
        // Cancelling only asks the task to end; the drain gives it the turn in which it does,
        // before the test goes on to take its world apart.
        task.cancel();
        drain();
    }
};

} // namespace

TEST(MainWindowCommands, WhatTheScenesAndMenusAsk)
{
    // `opens` and `main` are compared apart because they can differ: under the new-recording
    // screen the recording from before is still the open one.
    struct Scenario {
        const char* name;
        std::function<void(World&)> steps;
        std::optional<Uuid> opens;
        std::string main;
        std::vector<std::string> logged; // on "window", after the start
    };
    // With A and B listed, the start opens A. A scenario that is refused therefore ends with A
    // open and its editor in the main place.
    const std::vector<Scenario> scenarios = {
        {"a listed recording opens over the new-recording screen",
         [](World& w) {
             w.handle(Output::newRecording());
             w.handle(Output::recording(B));
         },
         B, World::editorOf(B), {"main: new recording", "opens 02000000", "main: editor"}},
        {"an unlisted recording is not opened",
         [](World& w) { w.handle(Output::recording(C)); }, A, World::editorOf(A), {"not opened: 03000000 is not listed"}},
        {"no new-recording screen during a countdown, then when idle",
         [](World& w) {
             // The countdown arrives by stream, so without the drain the request below would still
             // meet an idle recorder.
             w.recording.standing.feed(RecordingStanding::countingDown(2));
             drain();
             w.handle(Output::newRecording());
             EXPECT_EQ(w.main(), World::editorOf(A));
             w.recording.standing.feed(RecordingStanding::idle());
             drain();
             w.handle(Output::newRecording());
         },
         A, "newRecording", {"main: new recording"}},
        {"no new-recording screen while the recorder says it is busy",
         [](World& w) {
             // Set as a plain flag with no feed and no drain: the window has to ask the recorder
             // at the moment of the request. The refusal leaves nothing in the log.
             w.recording.isRecording = true;
             w.handle(Output::newRecording());
         },
         A, World::editorOf(A), {}},
        {"the editor's own start of a recording",
         [](World& w) { w.editor.hosts.back().startRecording(); }, A, "newRecording", {"main: new recording"}},
        {"the list panel opens a recording",
         [](World& w) { w.library.hosts.back().openRecording(B); }, B, World::editorOf(B),
         {"opens 02000000", "main: editor"}},
    };
    for (const auto& s : scenarios) {
        SCOPED_TRACE(s.name);
        // A fresh world for every scenario, so no scenario begins with what another one opened.
        World world({A, B});
        world.start();
        // Begins after the start, so the opening of A is not among the messages compared.
        FoundationKit::LogCapture capture;
        s.steps(world);
        EXPECT_EQ(world.state().openRecording(), s.opens);
        EXPECT_EQ(world.main(), s.main);
        EXPECT_EQ(messages(capture, "window"), s.logged);
    }
}

TEST(MainWindowCommands, FilesAreBroughtInOnceTheBroughtInStreamExists)
{
    World world({A});
    world.start();
    const std::vector<std::filesystem::path> files = {"/home/me/b.mov", "/home/me/a.mov"};
    // The files are given as b, then a, and must reach the importer in that order, not sorted.
    world.editor.hosts.back().bringIn(files);
    world.editor.hosts.back().chooseFilesToBringIn();
    world.handle(Output::choosingFilesToBringIn());
    EXPECT_EQ(world.importer.bringIns.all(),
              std::vector<ImportFiles>({ImportFiles::given(files), ImportFiles::chosenByUser(), ImportFiles::chosenByUser()}));
    // Three requests, one stream: asking again must not open a second stream of files brought in.
    EXPECT_EQ(world.importer.filesBroughtIn.streamsMade(), 1);
}

// `sections` holds what a settings screen was made with and `shown` what an existing one was told
// to turn to. Together they tell a screen brought forward from a new one.
TEST(MainWindowCommands, SettingsAreBroughtForwardOrPresentedAfresh)
{
    World world({A});
    world.start();
    world.handle(Output::newRecording());
    // The recording feature's host is there because the new-recording screen has just been shown;
    // it makes the first request for settings.
    world.recording.hosts.back().showPermissions();
    ASSERT_EQ(world.settings.coordinators.size(), 1u);
    // Asked from another feature while settings are open: the same coordinator turns to the new
    // section.
    world.library.hosts.back().openCloudCopiesSettings();
    EXPECT_EQ(world.settings.coordinators.size(), 1u) << "no second settings screen";
    EXPECT_EQ(world.settings.sections, std::vector<SettingsSection>{SettingsSection::permissions});
    EXPECT_EQ(world.settings.coordinators[0]->shown, std::vector<SettingsSection>{SettingsSection::cloudCopies});

    // Closed by the user: the next one is a new screen.
    world.settings.coordinators[0]->finish(true);
    world.window->showSettings(SettingsSection::cloudCopies);
    ASSERT_EQ(world.settings.coordinators.size(), 2u);
    EXPECT_EQ(World::shows(world.window->settingsSlot()), "settings");
}

// A filled slot alone does not prove that settings can be brought forward; there must be a living
// coordinator to tell about the section.
TEST(MainWindowCommands, ASettingsSceneWhoseCoordinatorIsGoneIsReplaced)
{
    World world({A});
    world.start();
    {
        // Presents and is dropped without finishing, leaving its scene behind.
        auto orphan = std::make_shared<CoordinatorsKit::ContainerCoordinator>(
            CoordinatorsKit::HostedScene([] { return new QLabel("orphan"); }),
            CoordinatorsKit::SceneTransitionStyle::present(world.window->settingsSlot()));
        orphan->start();
    }
    ASSERT_FALSE(world.window->settingsSlot()->isEmpty());
    // Scene present and occupant null is the state under test. Had the scene gone with its
    // coordinator, this would be a plain first presentation.
    ASSERT_EQ(world.window->settingsSlot()->occupant(), nullptr);
    world.window->showSettings(SettingsSection::cloudCopies);
    ASSERT_EQ(world.settings.coordinators.size(), 1u);
    EXPECT_EQ(world.window->settingsSlot()->occupant(), world.settings.coordinators[0]);
    EXPECT_EQ(world.settings.sections, std::vector<SettingsSection>{SettingsSection::cloudCopies});
}

TEST(MainWindowCommands, AnotherSceneInTheSettingsSlotIsFinishedAndReplaced)
{
    World world({A});
    world.start();
    auto other = std::make_shared<FeatureFakes::FakeCoordinator>("other",
                                                                 FeatureFakes::into(world.window->settingsSlot(), false));
    world.window->addChild(other, true);
    world.window->showSettings(SettingsSection::permissions);
    // The other coordinator has to be ended and not merely covered, or it would stay active with
    // its scene gone.
    EXPECT_FALSE(other->isActive());
    EXPECT_EQ(World::shows(world.window->settingsSlot()), "settings");
}

// Counts refusals beside the commands performed, so a command that is dropped without a word fails
// as well.
TEST(MainWindowCommands, EditorCommandsReachTheEditorInPlaceOrAreRefused)
{
    World world;
    world.start();
    world.window->perform(EditorCommand::undo);
    EXPECT_EQ(world.refusals, 1) << "the empty editor";

    // The list is changed first and the change told second, because the window looks the
    // recordings up when it hears of it. With nothing open before, it now opens A.
    world.recordings->listed = {A};
    world.change({IntegrationKit::RecordingsChange::Reread{}});
    world.window->perform(EditorCommand::undo);
    world.window->perform(EditorCommand::exportVideo);
    // Still the one refusal from the empty editor: both commands got through.
    EXPECT_EQ(world.refusals, 1);
    EXPECT_EQ(world.editor.editors.back()->performed, std::vector<EditorCommand>({EditorCommand::undo, EditorCommand::exportVideo}));

    // The fake still holds the editor, but it has left the place.
    world.handle(Output::newRecording());
    // What counts is the editor in the main place, not the last one made, so redo is refused and
    // the performed commands stay at two.
    world.window->perform(EditorCommand::redo);
    EXPECT_EQ(world.refusals, 2);
    EXPECT_EQ(world.editor.editors.back()->performed.size(), 2u);
}

TEST(MainWindowCommands, TheListToggleIsRemembered)
{
    World world;
    world.start();
    world.window->toggleList();
    EXPECT_FALSE(world.state().isListShown());
    // The start shows the list, so the first toggle stores false. The value is checked after each
    // toggle, so it must be written at once and not when the window closes.
    EXPECT_EQ(world.defaults.boolValue("showsSidebar"), false);
    world.window->toggleList();
    EXPECT_TRUE(world.state().isListShown());
    EXPECT_EQ(world.defaults.boolValue("showsSidebar"), true);
}

TEST(MainWindowCommands, DismissingTheNotices)
{
    World world;
    world.start();
    auto& notices = world.window->notices();
    notices.say("The disk is full.");
    world.editor.videosSaved.feed(EditorVideoSaved{"/v/take.mp4"});
    drain();
    // Takes away the problem alone; the saved video told after it is still there to be shown.
    world.window->dismissProblem();
    EXPECT_EQ(notices.shown(), MainWindowNotices::Shown::saved("/v/take.mp4"));
    // The clock moves only by hand, so time passes here without a wait, and a clearing still
    // pending would be counted as a sleeper below.
    world.clock->advance(5);
    world.window->dismissSaved();
    EXPECT_EQ(notices.shown(), std::nullopt);
    EXPECT_EQ(world.clock->sleeperCount(), 0u) << "no clearing is left to run";
}

TEST(MainWindowCommands, TheListMarksTheOpenRecordingExceptUnderTheNewRecordingScreen)
{
    World world({A, B});
    world.start();
    MadeReading<std::optional<Uuid>> marked(world.library.hosts.back().markedRecording);
    // Lets the reading take its first value, A, before the window changes.
    drain();
    world.handle(Output::newRecording());
    world.handle(Output::editor());
    world.handle(Output::recording(B));
    // A from the start, nothing under the new-recording screen, A again on the way back to the
    // editor, then B once it is opened.
    EXPECT_EQ(*marked.seen, (std::vector<std::optional<Uuid>>{A, std::nullopt, A, B}));
}

// The hosts are copied out of the fakes and outlive the window, as a feature's late callback
// might. The test passes when the calls simply return.
TEST(MainWindowCommands, HostsOfAGoneWindowDoNothing)
{
    LibraryFeatureInterface::LibraryHost host;
    EditorFeatureInterface::EditorHost editorHost;
    {
        World world({A});
        world.start();
        host = world.library.hosts.back();
        editorHost = world.editor.hosts.back();
        // The window goes first and the rest of the world at the end of the block, so the calls
        // below find neither.
        world.window.reset();
    }
    host.openRecording(A);
    host.openCloudCopiesSettings();
    editorHost.startRecording();
    editorHost.pictureAloneChanged(true);
    SUCCEED();
}
