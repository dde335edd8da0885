/*
 * Checks which recording the main window has open, and what its main place shows, as recordings
 * are made, trashed, put back, reread or imported. Most cases are table rows: a World gets a list
 * and a stored last recording, a lambda drives it, and then the open recording, the scene on show
 * and the text under "openTake" are compared. Steps that feed a stream drain the main executor
 * afterwards, so the value has reached the window before the checks. The other tests cover the
 * choice at start, work that must not be repeated, a recording the editor cannot show and a
 * finished coordinator.
 */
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

const Uuid takeA = id(1), takeB = id(2), takeC = id(3), takeD = id(4), takeE = id(5);

// Starts with these recordings listed and the first of `open` (or none) stored as the last one open.
World& started(World& world, std::optional<Uuid> open)
{
    // Must be stored before start(), which reads it to choose what to open. With nullopt nothing
    // is written.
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
        // Kept apart from `opens` because the new-recording screen covers the main place without
        // closing the recording: one row expects takeB open and "newRecording" on show.
        std::string main;
    };
    // In trash(), the number is the place the recording had and the list is what remains. The
    // recording now at that place is opened, or the last one if the place is past the end: place 0
    // in {B, C} gives B, and place 2 in {A, B} also gives B.
    const std::vector<Scenario> scenarios = {
        {"trashing the open A at place 0 opens B, which moved up", {takeA, takeB, takeC}, takeA,
         [](World& w) { w.trash(takeA, 0, {takeB, takeC}); }, takeB, World::editorOf(takeB)},
        {"trashing the open C at place 2 opens the new last one", {takeA, takeB, takeC}, takeC,
         [](World& w) { w.trash(takeC, 2, {takeA, takeB}); }, takeB, World::editorOf(takeB)},
        {"trashing the only recording opens none", {takeA}, takeA,
         [](World& w) { w.trash(takeA, 0, {}); }, std::nullopt, "emptyEditor"},
        {"putting the only recording back reopens it", {takeA}, takeA,
         [](World& w) {
             w.trash(takeA, 0, {});
             w.putBack(takeA, {takeA});
         },
         takeA, World::editorOf(takeA)},
        {"putting A back while B is still open reopens A", {takeA, takeB, takeC}, takeA,
         [](World& w) {
             // B is opened by the trashing and not by a choice, so A stays remembered and takes
             // the main place again when it returns.
             w.trash(takeA, 0, {takeB, takeC});
             w.putBack(takeA, {takeA, takeB, takeC});
         },
         takeA, World::editorOf(takeA)},
        {"once A came back, putting it back again changes nothing", {takeA, takeB, takeC}, takeA,
         [](World& w) {
             w.trash(takeA, 0, {takeB, takeC});
             w.putBack(takeA, {takeA, takeB, takeC});
             // Moving to C first makes a second reopening of A visible; with A still open, it
             // would look the same as no change.
             w.handle(Output::recording(takeC));
             w.putBack(takeA, {takeA, takeB, takeC});
         },
         takeC, World::editorOf(takeC)},
        {"putting A back after C was opened from the list leaves C", {takeA, takeB, takeC}, takeA,
         [](World& w) {
             w.trash(takeA, 0, {takeB, takeC});
             // A choice from the list ends the memory of the trashed A, so its return changes only
             // the list.
             w.handle(Output::recording(takeC));
             w.putBack(takeA, {takeA, takeB, takeC});
         },
         takeC, World::editorOf(takeC)},
        {"putting A back while the new-recording screen shows leaves it and B", {takeA, takeB, takeC}, takeA,
         [](World& w) {
             w.trash(takeA, 0, {takeB, takeC});
             // Going to the new-recording screen ends the memory of A as well. B stays open behind
             // the screen, so the state and the stored text say B.
             w.handle(Output::newRecording());
             w.putBack(takeA, {takeA, takeB, takeC});
         },
         takeB, "newRecording"},
        {"putting back another recording changes nothing", {takeA, takeB, takeC}, takeA,
         [](World& w) {
             w.trash(takeA, 0, {takeB, takeC});
             w.putBack(takeD, {takeB, takeC, takeD});
         },
         takeB, World::editorOf(takeB)},
        {"trashing a recording not open changes nothing and A is still remembered", {takeA, takeB, takeC}, takeA,
         [](World& w) {
             w.trash(takeA, 0, {takeB, takeC});
             w.trash(takeC, 1, {takeB});
             // Checked midway because the end result, A reopened, could not show that trashing C
             // left B open.
             EXPECT_EQ(w.state().openRecording(), takeB);
             w.putBack(takeA, {takeA, takeB});
         },
         takeA, World::editorOf(takeA)},
        {"a recorded take opens over the new-recording screen", {takeA, takeB}, takeA,
         [](World& w) {
             w.handle(Output::newRecording());
             // D is not among the listed recordings, yet it opens at once and takes down the
             // new-recording screen, which an import leaves up.
             w.recording.recordingsMade.feed(takeD);
             drain();
             EXPECT_FALSE(w.state().isNewRecordingShown());
         },
         takeD, World::editorOf(takeD)},
        {"a one-file import keeps a listed recording open", {takeA, takeB}, takeB,
         [](World& w) {
             // A one-file import opens its recording only if nothing is open and the new-recording
             // screen is not up. A together import replaces the open recording, but leaves that
             // screen alone too.
             w.importer.filesBroughtIn.feed(ImportBroughtIn::one(takeD));
             drain();
         },
         takeB, World::editorOf(takeB)},
        {"a one-file import opens when nothing is open", {}, std::nullopt,
         [](World& w) {
             w.importer.filesBroughtIn.feed(ImportBroughtIn::one(takeD));
             drain();
         },
         takeD, World::editorOf(takeD)},
        {"a one-file import leaves the new-recording screen", {}, std::nullopt,
         [](World& w) {
             w.handle(Output::newRecording());
             // Nothing is opened behind the screen either: the row expects no open recording and
             // no stored text.
             w.importer.filesBroughtIn.feed(ImportBroughtIn::one(takeD));
             drain();
         },
         std::nullopt, "newRecording"},
        {"a together import opens its main recording", {takeA, takeB}, takeA,
         [](World& w) {
             w.importer.filesBroughtIn.feed(ImportBroughtIn::together(takeE));
             drain();
         },
         takeE, World::editorOf(takeE)},
        {"a together import leaves the new-recording screen", {takeA, takeB}, takeA,
         [](World& w) {
             w.handle(Output::newRecording());
             w.importer.filesBroughtIn.feed(ImportBroughtIn::together(takeE));
             drain();
         },
         takeA, "newRecording"},
        {"a together import forgets a trashed recording", {takeA, takeB}, takeA,
         [](World& w) {
             w.trash(takeA, 0, {takeB});
             // Opening E drops the remembered A, so A's return does not take the place from E.
             w.importer.filesBroughtIn.feed(ImportBroughtIn::together(takeE));
             drain();
             w.putBack(takeA, {takeA, takeB, takeE});
         },
         takeE, World::editorOf(takeE)},
        {"a reread that no longer lists the open one opens the first", {takeA, takeB}, takeB,
         [](World& w) {
             // The open B is gone from the new list, so its first entry, C, is opened, not the A
             // that was listed before.
             w.recordings->listed = {takeC, takeA};
             w.change({RecordingsChange::Reread{}});
         },
         takeC, World::editorOf(takeC)},
        {"a reread of an empty library opens none", {takeA, takeB}, takeB,
         [](World& w) {
             w.recordings->listed = {};
             w.change({RecordingsChange::Reread{}});
         },
         std::nullopt, "emptyEditor"},
        {"leaving the new-recording screen shows the editor again", {takeA}, takeA,
         [](World& w) {
             w.handle(Output::newRecording());
             // The first back() picks the last host in the container; the second is that host's
             // own request to leave the screen.
             w.recording.hosts.back().back();
             drain();
         },
         takeA, World::editorOf(takeA)},
        {"the self-check opens what it asks for", {takeA, takeB}, takeA,
         [](World& w) {
             w.handle(Output::newRecording());
             // This opens B although A is open and the new-recording screen is up, both of which
             // would hold back a one-file import.
             w.window->openForCapture(takeB);
             drain();
         },
         takeB, World::editorOf(takeB)},
    };
    for (const auto& s : scenarios) {
        SCOPED_TRACE(s.name);
        World world(s.listed);
        started(world, s.openAtStart);
        s.steps(world);
        EXPECT_EQ(world.state().openRecording(), s.opens);
        EXPECT_EQ(world.main(), s.main);
        // The stored text has to follow the open recording both ways: once nothing is open the key
        // must be empty too, so trashing the only recording also removes the A stored before
        // start.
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
    // The last recording counts only while it is in the list: D is not among A and B, so the
    // first, A, is chosen, and an empty list gives none even with A stored.
    for (const auto& c : {Case{{}, takeA, std::nullopt}, Case{{takeA, takeB}, takeB, takeB}, Case{{takeA, takeB}, takeD, takeA}, Case{{takeA, takeB}, std::nullopt, takeA}}) {
        EXPECT_EQ(MainWindowCoordinator::opening(c.among, c.last), c.opens);
    }
}

TEST(MainWindowMainPlace, AnUnchangedMainPlaceIsNotPlacedAgainAndTheSameRecordingNotOpenedAgain)
{
    World world({takeA, takeB});
    started(world, takeA);
    ASSERT_EQ(world.editor.editors.size(), 1u);
    // Opening a recording writes this key, so the marker survives only if none of the three calls
    // below opens A again. The log is captured from here on to leave out the lines of the start.
    world.defaults.set("openTake", std::string("marker"));
    FoundationKit::LogCapture capture;
    world.change({RecordingsChange::Reread{}});
    world.handle(Output::recording(takeA));
    world.handle(Output::editor());
    EXPECT_EQ(world.editor.editors.size(), 1u);
    EXPECT_EQ(world.defaults.string("openTake"), "marker");
    EXPECT_TRUE(messages(capture, "window").empty());

    world.handle(Output::recording(takeB));
    EXPECT_EQ(messages(capture, "window"), std::vector<std::string>({"opens 02000000", "main: editor"}));
    EXPECT_EQ(world.editor.editors.size(), 2u);
    EXPECT_FALSE(world.editor.editors[0]->isActive()) << "the previous editor left the place";
}

TEST(MainWindowMainPlace, ARecordingThatCannotBeShownLeavesTheEditorEmptyAndIsTriedAgain)
{
    World world({takeA, takeB});
    // Set before the start, so that the editor refuses A on the first try although the window
    // lists it.
    world.editor.unlisted = {takeA};
    FoundationKit::LogCapture capture;
    started(world, takeA);
    EXPECT_EQ(world.main(), "emptyEditor");
    // A stays open and stored while the editor is empty; that lets the reread below try again
    // without a new choice.
    EXPECT_EQ(world.state().openRecording(), takeA);
    EXPECT_EQ(world.defaults.string("openTake"), takeA.toString());
    EXPECT_EQ(messages(capture, "window"),
              std::vector<std::string>({"opens 01000000", "main: editor",
                                        "main: the recording could not be shown; the editor is shown empty"}));

    world.editor.unlisted.clear();
    // The list is unchanged here. A reread like this places nothing when the editor already shows
    // A, but the failed placing must not count as done.
    world.change({RecordingsChange::Reread{}});
    EXPECT_EQ(world.main(), World::editorOf(takeA)) << "the next showMain() tries again";
}

TEST(MainWindowMainPlace, PictureAloneIsStoredAndLoggedOnlyWhenItChanges)
{
    World world({takeA});
    started(world, takeA);
    FoundationKit::LogCapture capture;
    auto& host = world.editor.hosts.back();
    host.pictureAloneChanged(true);
    // The repeated true must leave no second line in the log.
    host.pictureAloneChanged(true);
    EXPECT_TRUE(world.state().isPictureAlone());
    host.pictureAloneChanged(false);
    EXPECT_EQ(messages(capture, "layout"), std::vector<std::string>({"picture alone: true", "picture alone: false"}));
}

TEST(MainWindowMainPlace, ChangesHeardWhileFinishingAreIgnored)
{
    World world({takeA, takeB});
    started(world, takeA);
    // From here on each of the three calls would otherwise change the open recording: the trashing
    // and the capture to B, the import to E.
    world.window->invalidate();
    world.trash(takeA, 0, {takeB});
    world.window->openForCapture(takeB);
    world.window->importBroughtIn(ImportBroughtIn::together(takeE));
    EXPECT_EQ(world.state().openRecording(), takeA);
    EXPECT_EQ(world.editor.editors.size(), 1u);
}
