/*
 * Checks the main window from start() to finish(): what it restores from the stored defaults, how
 * values from the features' streams become its state and notices, and that nothing reaches it
 * afterwards. Each test builds a World, prepares what must exist before the start, starts the
 * window, feeds streams and drains the main executor so that the values have arrived before the
 * checks. Notice texts take another way, through a relay, and the window shows one while others
 * wait in line. Saved videos also start a clearing on the World's clock, which the tests advance
 * by hand.
 */
#include "MainWindowWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace MainWindowWorld;
using EditorFeatureInterface::EditorExportStanding;
using EditorFeatureInterface::EditorVideoSaved;
using ImportFeatureInterface::ImportBroughtIn;
using ImportFeatureInterface::ImportUnderWay;
using RecordingFeatureInterface::RecordingStanding;
using Shown = MainWindowNotices::Shown;

TEST(MainWindowStart, StartingTwicePlacesOnePanelAndListensToEachStreamOnce)
{
    World world;
    world.start();
    // Called on the coordinator itself; it has to notice that it has started, or a second panel
    // and a second set of readers would appear.
    world.window->start();
    drain();
    EXPECT_EQ(world.library.coordinators.size(), 1u);
    EXPECT_EQ(World::shows(world.window->sidePlace()), "library");
    // Each number says how often a stream was asked for. A 2 would mean two readers, so a
    // recording made or a video saved would be handled twice.
    const std::vector<std::pair<std::string, int>> made = {
        {"recording standing", world.recording.standing.streamsMade()},
        {"recordings made", world.recording.recordingsMade.streamsMade()},
        {"missing permission", world.settings.missingPermission.streamsMade()},
        {"files under way", world.importer.filesUnderWay.streamsMade()},
        {"export standing", world.editor.exportStanding.streamsMade()},
        {"videos saved", world.editor.videosSaved.streamsMade()},
        {"question waiting", world.importer.questionWaiting.streamsMade()},
        {"brought in", world.importer.filesBroughtIn.streamsMade()},
    };
    for (const auto& [stream, count] : made) EXPECT_EQ(count, 1) << stream;
    EXPECT_EQ(world.recordings->listener(), world.window);
}

TEST(MainWindowStart, AnInactiveCoordinatorDoesNotStart)
{
    World world;
    // Builds the window without starting it, so it can be made inactive before its first start.
    world.make();
    world.window->invalidate();
    world.window->start();
    drain();
    EXPECT_TRUE(world.library.coordinators.empty());
    EXPECT_EQ(world.recording.standing.streamsMade(), 0);
    EXPECT_EQ(world.recordings->listener(), nullptr);
}

TEST(MainWindowStart, ReopensTheLastRecordingWhileItIsListed)
{
    struct Case {
        const char* name;
        std::vector<Uuid> listed;
        std::optional<std::string> openTake;
        std::optional<Uuid> opens;
        std::string main;
    };
    // The id 0xab has letters in its hex digits, so lower case really changes its text. The text
    // in braces is refused as a whole, although it holds the listed id(2), and the first recording
    // is opened instead.
    const std::vector<Case> cases = {
        {"listed", {id(1), id(2)}, id(2).toString(), id(2), World::editorOf(id(2))},
        {"listed, in lower case", {id(1), id(0xab)}, QString::fromStdString(id(0xab).toString()).toLower().toStdString(),
         id(0xab), World::editorOf(id(0xab))},
        {"no longer listed", {id(1), id(2)}, id(7).toString(), id(1), World::editorOf(id(1))},
        {"not an identity", {id(1), id(2)}, std::string("{") + id(2).toString() + "}", id(1), World::editorOf(id(1))},
        {"never stored", {id(1), id(2)}, std::nullopt, id(1), World::editorOf(id(1))},
        {"an empty library", {}, id(2).toString(), std::nullopt, "emptyEditor"},
    };
    for (const auto& c : cases) {
        World world(c.listed);
        if (c.openTake) world.defaults.set("openTake", *c.openTake);
        world.start();
        EXPECT_EQ(world.state().openRecording(), c.opens) << c.name;
        EXPECT_EQ(world.main(), c.main) << c.name;
        // Nothing opened is nothing written: with an empty library the stored text stays as it was.
        const auto stored = c.opens ? std::optional<std::string>(c.opens->toString()) : c.openTake;
        // The lower-case row expects the spelling of toString() here, so opening a recording
        // writes the text afresh even when it names the same one.
        EXPECT_EQ(world.defaults.string("openTake"), stored) << c.name;
    }
}

TEST(MainWindowStart, TheListIsShownUnlessFalseIsStored)
{
    struct Case {
        const char* name;
        std::optional<FoundationKit::DefaultsSuite::Value> stored;
        bool shown;
    };
    // Only the boolean false hides the list. The text "false" is a value of another type and
    // counts like nothing stored.
    const std::vector<Case> cases = {
        {"false", false, false},
        {"true", true, true},
        {"the text false", std::string("false"), true},
        {"nothing", std::nullopt, true},
    };
    for (const auto& c : cases) {
        World world;
        if (c.stored) world.defaults.set("showsSidebar", *c.stored);
        world.start();
        EXPECT_EQ(world.state().isListShown(), c.shown) << c.name;
    }
}

TEST(MainWindowStart, NoticesSaidBeforeStartAreHeardInOrder)
{
    World world;
    // showNotice() gives back a function bound to its source, and calling that says the text.
    // Nobody listens yet, so the relay has to keep both texts, in order, until start().
    world.relay->showNotice(IntegrationKit::NoticeRelay::Source::editor)("A");
    world.relay->showNotice(IntegrationKit::NoticeRelay::Source::importer)("B");
    world.start();
    EXPECT_EQ(world.window->notices().problem(), "A");

    // The import feature's notice waited behind it and shows once it is dismissed; one of the settings waits
    // in turn, one of the recording replaces what is shown, and each waiting one is shown after.
    world.window->dismissProblem();
    EXPECT_EQ(world.window->notices().problem(), "B");
    world.relay->showNotice(IntegrationKit::NoticeRelay::Source::settings)("C");
    // The same text as the one already waiting: C is shown once further down, and its dismissal
    // leaves nothing.
    world.relay->showNotice(IntegrationKit::NoticeRelay::Source::importer)("C");
    EXPECT_EQ(world.window->notices().problem(), "B");
    // A notice of the recording does not wait. It takes the place of B, which does not come back:
    // after D the next one is C.
    world.relay->showNotice(IntegrationKit::NoticeRelay::Source::recording)("D");
    EXPECT_EQ(world.window->notices().problem(), "D");
    world.window->dismissProblem();
    EXPECT_EQ(world.window->notices().problem(), "C");
    world.window->dismissProblem();
    EXPECT_EQ(world.window->notices().problem(), std::nullopt);
}

TEST(MainWindowStart, ANoticeTakenBackIsRewordedWhereItIsShownOrWaitsAndStaysGoneOnceDismissed)
{
    World world;
    world.start();
    using Revised = IntegrationKit::NoticeRelay::Said::Revised;
    // Both functions are kept because they are called again below, after other notices have come
    // and gone.
    const auto settings = world.relay->showNotice(IntegrationKit::NoticeRelay::Source::settings);
    const auto revise = world.relay->reviseNotice();
    settings("2 without room");
    // A revision finds its notice by the present text, so each later one has to name the wording
    // that the one before it left.
    revise(Revised{"2 without room", "3 without room"});
    EXPECT_EQ(world.window->notices().problem(), "3 without room");

    // Waiting behind it: reworded in its place in the line; the one shown withdrawn, the next takes the corner.
    world.relay->showNotice(IntegrationKit::NoticeRelay::Source::importer)("I");
    settings("1 without room");
    // The line now holds "I" and then this one. Rewording must not move it, so "I" is still shown
    // first.
    revise(Revised{"1 without room", "4 without room"});
    EXPECT_EQ(world.window->notices().problem(), "3 without room");
    // No new text means the notice is withdrawn; as it is the one shown, the next in line follows
    // without a dismissal.
    revise(Revised{"3 without room", std::nullopt});
    EXPECT_EQ(world.window->notices().problem(), "I");
    world.window->dismissProblem();
    EXPECT_EQ(world.window->notices().problem(), "4 without room");

    // Dismissed: a rewording brings nothing back, unless it is a new finding.
    world.window->dismissProblem();
    revise(Revised{"4 without room", "5 without room"});
    EXPECT_EQ(world.window->notices().problem(), std::nullopt);
    // The third value marks a new finding, which is shown although the notice was dismissed and
    // its wording "5 without room" was never on screen.
    revise(Revised{"5 without room", "6 without room", true});
    EXPECT_EQ(world.window->notices().problem(), "6 without room");
    // Withdrawn while it waits: it is never shown.
    settings("7 without room");
    revise(Revised{"7 without room", std::nullopt});
    // "6 without room" is still the one shown. Dismissing it would bring up "7 without room", had
    // that not been taken out of the line.
    world.window->dismissProblem();
    EXPECT_EQ(world.window->notices().problem(), std::nullopt);
}

TEST(MainWindowStart, TheStreamsBecomeTheWindowsState)
{
    World world;
    world.start();
    const Uuid made = id(5);
    const ImportUnderWay underWay{id(9), "Beach", 1, ImportUnderWay::Stage::bringingIn(0.25), {}};
    world.recording.standing.feed(RecordingStanding::countingDown(3));
    world.settings.missingPermission.feed(true);
    world.importer.filesUnderWay.feed({underWay});
    drain();
    EXPECT_EQ(world.state().recordingStanding(), RecordingStanding::countingDown(3));
    EXPECT_TRUE(world.state().isPermissionMissing());
    EXPECT_EQ(world.state().filesUnderWay(), std::vector<ImportUnderWay>{underWay});

    world.recording.recordingsMade.feed(made);
    world.editor.videosSaved.feed(EditorVideoSaved{"/home/me/Videos/Take.mp4"});
    drain();
    EXPECT_EQ(world.state().openRecording(), made);
    EXPECT_EQ(world.window->notices().shown(), Shown::saved("/home/me/Videos/Take.mp4"));
}

TEST(MainWindowStart, AnExportThatBeginsTakesTheSavedNoticeAwayAndItsProgressDoesNot)
{
    World world;
    world.start();
    auto& notices = world.window->notices();
    world.editor.videosSaved.feed(EditorVideoSaved{"/v/first.mp4"});
    drain();
    // The step from idle to exporting is the beginning, even at progress 0.
    world.editor.exportStanding.feed(EditorExportStanding::exporting(0));
    drain();
    EXPECT_EQ(notices.savedVideo(), std::nullopt) << "an export began";
    EXPECT_EQ(world.clock->sleeperCount(), 0u) << "its clearing is given up";

    world.editor.videosSaved.feed(EditorVideoSaved{"/v/second.mp4"});
    // The export is already at 0, so 0.4 and 0.5 only move it on, and the video saved during it
    // keeps its notice.
    world.editor.exportStanding.feed(EditorExportStanding::exporting(0.4));
    world.editor.exportStanding.feed(EditorExportStanding::exporting(0.5));
    drain();
    EXPECT_EQ(notices.savedVideo(), std::filesystem::path("/v/second.mp4")) << "progress is no beginning";
    EXPECT_EQ(world.state().exportStanding(), EditorExportStanding::exporting(0.5));
    // The second video's twelve seconds have run on through the progress, so its notice ends now.
    world.clock->advance(12);
    EXPECT_EQ(notices.savedVideo(), std::nullopt);
}

TEST(MainWindowStart, OneQuestionSheetAtATimeAndTheNextWhenTheFirstIsAnswered)
{
    World world;
    world.start();
    world.importer.questionWaiting.feed(true);
    // A second true while the sheet is up must not build another one.
    world.importer.questionWaiting.feed(true);
    drain();
    ASSERT_EQ(world.importer.questions.size(), 1u);
    EXPECT_EQ(World::shows(world.window->importSlot()), "importQuestion");

    // No new value is fed before this. The window goes by the last one it heard, still true, and
    // asks for the next sheet itself.
    world.importer.questions[0]->finish(true); // answered; another still waits
    drain();
    ASSERT_EQ(world.importer.questions.size(), 2u);
    EXPECT_EQ(World::shows(world.window->importSlot()), "importQuestion");

    // With false as the last value, finishing the second sheet empties the slot and asks for no
    // third.
    world.importer.questionWaiting.feed(false);
    drain();
    world.importer.questions[1]->finish(true);
    drain();
    EXPECT_EQ(world.importer.questions.size(), 2u);
    EXPECT_EQ(World::shows(world.window->importSlot()), "nothing");
}

TEST(MainWindowStart, AQuestionSheetThatCannotBeShownIsNotAskedForAgainAndAgain)
{
    World world;
    // The build fails while the stream still says that a question waits. Trying again whenever the
    // slot is empty would then go on without end, so one attempt and one log line are expected.
    world.importer.failsBuild = true;
    // Made before start(), which is why the line about the empty main place is expected as well.
    FoundationKit::LogCapture capture;
    world.start();
    world.importer.questionWaiting.feed(true);
    drain();
    EXPECT_EQ(world.importer.questions.size(), 1u);
    EXPECT_EQ(messages(capture, "window"), std::vector<std::string>({"main: empty", "import: the question could not be shown"}));
}

TEST(MainWindowStart, AStreamThatEndsIsLoggedOnceAndItsLastValueStays)
{
    struct Case {
        std::function<void(World&)> end;
        std::string text;
    };
    const std::vector<Case> cases = {
        {[](World& w) { w.recording.standing.finish(); }, "Recording no longer says how the recording stands"},
        {[](World& w) { w.recording.recordingsMade.finish(); }, "Recording no longer says what it made"},
        {[](World& w) { w.settings.missingPermission.finish(); }, "Settings no longer says whether a permission is missing"},
        {[](World& w) { w.importer.filesUnderWay.finish(); }, "Import no longer says what is on its way"},
        {[](World& w) { w.editor.exportStanding.finish(); }, "The editor no longer says how the export stands"},
        {[](World& w) { w.editor.videosSaved.finish(); }, "The editor no longer says what it saved"},
        {[](World& w) { w.importer.questionWaiting.finish(); }, "Import no longer says whether a question waits"},
        {[](World& w) { w.importer.filesBroughtIn.finish(); }, "Import no longer says what was brought in"},
    };
    for (const auto& c : cases) {
        World world;
        world.start();
        // A value other than the idle start, so the check at the end can tell a kept value from
        // one that was reset. In the first row it is this very stream that ends.
        world.recording.standing.feed(RecordingStanding::starting());
        drain();
        // Captured only now, so lines from the start and from the value just fed do not count.
        FoundationKit::LogCapture capture;
        c.end(world);
        drain();
        std::vector<std::string> errors;
        for (const auto& line : capture.lines()) {
            // Only warnings are compared, and the whole list must match: one line for the stream
            // that ended and none for the others.
            if (line.type == QtWarningMsg) errors.push_back(line.message);
        }
        EXPECT_EQ(errors, std::vector<std::string>{c.text + ": the window shows what was said last"});
        EXPECT_EQ(world.state().recordingStanding(), RecordingStanding::starting()) << c.text;
    }
}

TEST(MainWindowStart, AfterFinishingNothingReachesTheWindow)
{
    World world({id(1)});
    world.start();
    // Still valid after finish(), because the World keeps the window.
    auto& notices = world.window->notices();
    // Saved before the finish, so a clearing is pending that finish() has to give up.
    world.editor.videosSaved.feed(EditorVideoSaved{"/v/saved.mp4"});
    drain();
    FoundationKit::LogCapture capture;
    world.window->finish(false);
    // Lets the cancelled readers end; only then can the count of open readers be 0.
    drain();

    world.relay->showNotice(IntegrationKit::NoticeRelay::Source::editor)("too late");
    EXPECT_EQ(notices.problem(), std::nullopt);
    EXPECT_EQ(world.recordings->listener(), nullptr);
    world.recording.recordingsMade.feed(id(2));
    world.importer.filesBroughtIn.feed(ImportBroughtIn::one(id(3)));
    // If it were heard, this would count as an export beginning: the saved notice would go and the
    // standing would no longer be idle.
    world.editor.exportStanding.feed(EditorExportStanding::exporting(0));
    drain();
    // The time at which the clearing would have removed the saved video.
    world.clock->advance(12);
    EXPECT_EQ(notices.savedVideo(), std::filesystem::path("/v/saved.mp4")) << "it stays on screen, no longer clearing";
    EXPECT_EQ(world.state().openRecording(), id(1));
    EXPECT_EQ(world.state().exportStanding(), EditorExportStanding::idle());
    EXPECT_EQ(world.recording.standing.openReaders(), 0u);
    // The streams end because the window stopped reading, which must not be logged like a feature
    // that fell silent.
    EXPECT_TRUE(messages(capture, "window").empty()) << "the ended streams log nothing once finished";
}
