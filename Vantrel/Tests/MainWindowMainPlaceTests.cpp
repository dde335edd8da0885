#include "MainWindowWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace MainWindowWorld;
using ImportFeatureInterface::ImportBroughtIn;
using IntegrationKit::RecordingsChange;
using Output = MainWindowSceneOutput;

namespace {

const Uuid A = id(1), B = id(2), C = id(3), D = id(4), E = id(5);

// Starts with these recordings listed and the first of `open` (or none) stored as the last one open.
World& started(World& world, std::optional<Uuid> open)
{
    if (open) world.defaults.set("openTake", open->toString());
    world.start();
    return world;
}

} // namespace

TEST(MainWindowMainPlace, FollowsTakesRecordedTrashedPutBackRereadAndBroughtIn)
{
    struct Scenario {
        const char* name;
        std::vector<Uuid> listed;
        std::optional<Uuid> openAtStart;
        std::function<void(World&)> steps;
        std::optional<Uuid> opens;
        std::string main;
    };
    const std::vector<Scenario> scenarios = {
        {"trashing the open A at place 0 opens B, which moved up", {A, B, C}, A,
         [](World& w) { w.trash(A, 0, {B, C}); }, B, World::editorOf(B)},
        {"trashing the open C at place 2 opens the new last one", {A, B, C}, C,
         [](World& w) { w.trash(C, 2, {A, B}); }, B, World::editorOf(B)},
        {"trashing the only recording opens none", {A}, A,
         [](World& w) { w.trash(A, 0, {}); }, std::nullopt, "emptyEditor"},
        {"putting the only recording back reopens it", {A}, A,
         [](World& w) {
             w.trash(A, 0, {});
             w.putBack(A, {A});
         },
         A, World::editorOf(A)},
        {"putting A back while B is still open reopens A", {A, B, C}, A,
         [](World& w) {
             w.trash(A, 0, {B, C});
             w.putBack(A, {A, B, C});
         },
         A, World::editorOf(A)},
        {"once A came back, putting it back again changes nothing", {A, B, C}, A,
         [](World& w) {
             w.trash(A, 0, {B, C});
             w.putBack(A, {A, B, C});
             w.handle(Output::recording(C));
             w.putBack(A, {A, B, C});
         },
         C, World::editorOf(C)},
        {"putting A back after C was opened from the list leaves C", {A, B, C}, A,
         [](World& w) {
             w.trash(A, 0, {B, C});
             w.handle(Output::recording(C));
             w.putBack(A, {A, B, C});
         },
         C, World::editorOf(C)},
        {"putting A back while the new-recording screen shows leaves it and B", {A, B, C}, A,
         [](World& w) {
             w.trash(A, 0, {B, C});
             w.handle(Output::newRecording());
             w.putBack(A, {A, B, C});
         },
         B, "newRecording"},
        {"putting back another recording changes nothing", {A, B, C}, A,
         [](World& w) {
             w.trash(A, 0, {B, C});
             w.putBack(D, {B, C, D});
         },
         B, World::editorOf(B)},
        {"trashing a recording not open changes nothing and A is still remembered", {A, B, C}, A,
         [](World& w) {
             w.trash(A, 0, {B, C});
             w.trash(C, 1, {B});
             EXPECT_EQ(w.state().openRecording(), B);
             w.putBack(A, {A, B});
         },
         A, World::editorOf(A)},
        {"a recorded take opens over the new-recording screen", {A, B}, A,
         [](World& w) {
             w.handle(Output::newRecording());
             w.recording.recordingsMade.feed(D);
             drain();
             EXPECT_FALSE(w.state().isNewRecordingShown());
         },
         D, World::editorOf(D)},
        {"a one-file import keeps a listed recording open", {A, B}, B,
         [](World& w) {
             w.importer.filesBroughtIn.feed(ImportBroughtIn::one(D));
             drain();
         },
         B, World::editorOf(B)},
        {"a one-file import opens when nothing is open", {}, std::nullopt,
         [](World& w) {
             w.importer.filesBroughtIn.feed(ImportBroughtIn::one(D));
             drain();
         },
         D, World::editorOf(D)},
        {"a one-file import leaves the new-recording screen", {}, std::nullopt,
         [](World& w) {
             w.handle(Output::newRecording());
             w.importer.filesBroughtIn.feed(ImportBroughtIn::one(D));
             drain();
         },
         std::nullopt, "newRecording"},
        {"a together import opens its main recording", {A, B}, A,
         [](World& w) {
             w.importer.filesBroughtIn.feed(ImportBroughtIn::together(E));
             drain();
         },
         E, World::editorOf(E)},
        {"a together import leaves the new-recording screen", {A, B}, A,
         [](World& w) {
             w.handle(Output::newRecording());
             w.importer.filesBroughtIn.feed(ImportBroughtIn::together(E));
             drain();
         },
         A, "newRecording"},
        {"a together import forgets a trashed recording", {A, B}, A,
         [](World& w) {
             w.trash(A, 0, {B});
             w.importer.filesBroughtIn.feed(ImportBroughtIn::together(E));
             drain();
             w.putBack(A, {A, B, E});
         },
         E, World::editorOf(E)},
        {"a reread that no longer lists the open one opens the first", {A, B}, B,
         [](World& w) {
             w.recordings->listed = {C, A};
             w.change({RecordingsChange::Reread{}});
         },
         C, World::editorOf(C)},
        {"a reread of an empty library opens none", {A, B}, B,
         [](World& w) {
             w.recordings->listed = {};
             w.change({RecordingsChange::Reread{}});
         },
         std::nullopt, "emptyEditor"},
        {"leaving the new-recording screen shows the editor again", {A}, A,
         [](World& w) {
             w.handle(Output::newRecording());
             w.recording.hosts.back().back();
             drain();
         },
         A, World::editorOf(A)},
        {"the self-check opens what it asks for", {A, B}, A,
         [](World& w) {
             w.handle(Output::newRecording());
             w.window->openForCapture(B);
             drain();
         },
         B, World::editorOf(B)},
    };
    for (const auto& s : scenarios) {
        SCOPED_TRACE(s.name);
        World world(s.listed);
        started(world, s.openAtStart);
        s.steps(world);
        EXPECT_EQ(world.state().openRecording(), s.opens);
        EXPECT_EQ(world.main(), s.main);
        const auto stored = world.defaults.string("openTake");
        EXPECT_EQ(stored, s.opens ? std::optional<std::string>(s.opens->toString()) : std::nullopt);
    }
}

TEST(MainWindowMainPlace, TheRecordingToOpenAtStart)
{
    struct Case {
        std::vector<Uuid> among;
        std::optional<Uuid> last;
        std::optional<Uuid> opens;
    };
    for (const auto& c : {Case{{}, A, std::nullopt}, Case{{A, B}, B, B}, Case{{A, B}, D, A}, Case{{A, B}, std::nullopt, A}}) {
        EXPECT_EQ(MainWindowCoordinator::opening(c.among, c.last), c.opens);
    }
}

TEST(MainWindowMainPlace, AnUnchangedMainPlaceIsNotPlacedAgainAndTheSameRecordingNotOpenedAgain)
{
    World world({A, B});
    started(world, A);
    ASSERT_EQ(world.editor.editors.size(), 1u);
    world.defaults.set("openTake", std::string("marker"));
    FoundationKit::LogCapture capture;
    world.change({RecordingsChange::Reread{}});
    world.handle(Output::recording(A));
    world.handle(Output::editor());
    EXPECT_EQ(world.editor.editors.size(), 1u);
    EXPECT_EQ(world.defaults.string("openTake"), "marker");
    EXPECT_TRUE(messages(capture, "window").empty());

    world.handle(Output::recording(B));
    EXPECT_EQ(messages(capture, "window"), std::vector<std::string>({"opens 02000000", "main: editor"}));
    EXPECT_EQ(world.editor.editors.size(), 2u);
    EXPECT_FALSE(world.editor.editors[0]->isActive()) << "the previous editor left the place";
}

TEST(MainWindowMainPlace, ARecordingThatCannotBeShownLeavesTheEditorEmptyAndIsTriedAgain)
{
    World world({A, B});
    world.editor.unlisted = {A};
    FoundationKit::LogCapture capture;
    started(world, A);
    EXPECT_EQ(world.main(), "emptyEditor");
    EXPECT_EQ(world.state().openRecording(), A);
    EXPECT_EQ(world.defaults.string("openTake"), A.toString());
    EXPECT_EQ(messages(capture, "window"),
              std::vector<std::string>({"opens 01000000", "main: editor",
                                        "main: the recording could not be shown; the editor is shown empty"}));

    world.editor.unlisted.clear();
    world.change({RecordingsChange::Reread{}});
    EXPECT_EQ(world.main(), World::editorOf(A)) << "the next showMain() tries again";
}

TEST(MainWindowMainPlace, PictureAloneIsStoredAndLoggedOnlyWhenItChanges)
{
    World world({A});
    started(world, A);
    FoundationKit::LogCapture capture;
    auto& host = world.editor.hosts.back();
    host.pictureAloneChanged(true);
    host.pictureAloneChanged(true);
    EXPECT_TRUE(world.state().isPictureAlone());
    host.pictureAloneChanged(false);
    EXPECT_EQ(messages(capture, "layout"), std::vector<std::string>({"picture alone: true", "picture alone: false"}));
}

TEST(MainWindowMainPlace, ChangesHeardWhileFinishingAreIgnored)
{
    World world({A, B});
    started(world, A);
    world.window->invalidate();
    world.trash(A, 0, {B});
    world.window->openForCapture(B);
    world.window->importBroughtIn(ImportBroughtIn::together(E));
    EXPECT_EQ(world.state().openRecording(), A);
    EXPECT_EQ(world.editor.editors.size(), 1u);
}
