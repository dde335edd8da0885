/*
 * Exercises the main window's state, notices and scene output as values, with no widget shown. One
 * table derives the main place from two setters; another counts how many notifications a sequence
 * of setter calls raises. Each row builds its own objects, so rows don't lean on one another.
 * Counts are compared right after the calls, before the shared executor is drained, so a
 * notification has to arrive while the setter runs.
 */
#include "VantrelApp/MainWindowNotices.h"
#include "VantrelApp/MainWindowSceneOutput.h"
#include "VantrelApp/MainWindowState.h"

#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/TestClock.h>
#include <IntegrationKit/Observations.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace VantrelApp;
using EditorFeatureInterface::EditorExportStanding;
using FoundationKit::Uuid;
using ImportFeatureInterface::ImportUnderWay;
using RecordingFeatureInterface::RecordingStanding;
using Main = MainWindowState::Main;

namespace {

// Ids differ only in their last byte, so equal arguments give equal ids and different arguments
// different ones.
Uuid stateId(std::uint8_t n)
{
    Uuid uuid;
    uuid.bytes[15] = n;
    return uuid;
}

// Everything but the made ids is fixed, so two results differ exactly when those lists do. Id 9
// stays clear of 1 and 2, which the tests pass as made ids.
ImportUnderWay underWay(std::vector<Uuid> made)
{
    return ImportUnderWay{stateId(9), "Beach", 1, ImportUnderWay::Stage::bringingIn(0.25), std::move(made)};
}

} // namespace

TEST(MainWindowState, MainIsTheNewRecordingScreenTheOpenRecordingOrEmpty)
{
    struct Case {
        const char* name;
        bool isNewRecordingShown;
        std::optional<Uuid> openRecording;
        Main main;
    };
    const Case cases[] = {
        {"the new-recording screen wins over an open recording", true, stateId(1), Main::newRecording()},
        {"the new-recording screen without a recording", true, std::nullopt, Main::newRecording()},
        {"the open recording", false, stateId(1), Main::editor(stateId(1))},
        {"no recording", false, std::nullopt, Main::empty()},
    };
    for (const auto& c : cases) {
        MainWindowState state(true);
        // The recording is set on each row, even where the new-recording screen is shown, so the
        // first row ends with both in force and the screen has to win.
        state.setOpenRecording(c.openRecording);
        state.setNewRecordingShown(c.isNewRecordingShown);
        EXPECT_EQ(state.main(), c.main) << c.name;
    }

    EXPECT_EQ(Main::editor(stateId(1)), Main::editor(stateId(1)));
    EXPECT_NE(Main::editor(stateId(1)), Main::editor(stateId(2)));
    // The case counts as well as the id: an editor on a default-built id is still an editor and
    // must not pass for empty.
    EXPECT_NE(Main::editor(Uuid{}), Main::empty());
    EXPECT_NE(Main::newRecording(), Main::empty());
}

TEST(MainWindowState, AFreshStateHoldsTheInitialValues)
{
    // List visibility is the one value the constructor takes. Running both ways catches an initial
    // value that ignores the argument.
    for (bool listShown : {true, false}) {
        MainWindowState state(listShown);
        EXPECT_EQ(state.isListShown(), listShown);
        EXPECT_EQ(state.openRecording(), std::nullopt);
        EXPECT_FALSE(state.isNewRecordingShown());
        EXPECT_FALSE(state.isPermissionMissing());
        EXPECT_EQ(state.recordingStanding(), RecordingStanding::idle());
        EXPECT_FALSE(state.isPictureAlone());
        EXPECT_EQ(state.exportStanding(), EditorExportStanding::idle());
        EXPECT_TRUE(state.filesUnderWay().empty());
        EXPECT_EQ(state.main(), Main::empty());
    }
}

// Observers are told once per real change and never for a value equal to the one held.
TEST(MainWindowState, ObserversAreToldOnlyOfRealChanges)
{
    // The list starts shown, and the list rows build on that: setting it to true is no change, and
    // the first toggle hides it.
    struct Window {
        MainWindowState state{true};
        MainWindowNotices notices{std::make_shared<AsyncKit::TestClock>()};
    };
    struct Case {
        const char* name;
        // Picks the signal to count once the row's window exists; it takes the window as an
        // argument because each row makes a new one.
        std::function<IntegrationKit::ChangeSource(Window&)> watched;
        std::function<void(Window&)> act;
        // Calls expected after subscribing. The rows with 0 also show that subscribing by itself
        // calls nobody.
        int told;
    };
    using IntegrationKit::changesOf;
    const auto exportStanding = [](Window& w) { return changesOf(&w.state, &MainWindowState::exportStandingChanged); };
    const auto filesUnderWay = [](Window& w) { return changesOf(&w.state, &MainWindowState::filesUnderWayChanged); };
    const auto listShown = [](Window& w) { return changesOf(&w.state, &MainWindowState::isListShownChanged); };
    const auto recordingStanding = [](Window& w) {
        return changesOf(&w.state, &MainWindowState::recordingStandingChanged);
    };
    const auto problem = [](Window& w) { return changesOf(&w.notices, &MainWindowNotices::problemChanged); };
    const auto savedVideo = [](Window& w) { return changesOf(&w.notices, &MainWindowNotices::savedVideoChanged); };
    const Case cases[] = {
        {"the same export fraction twice", exportStanding, [](Window& w) {
             w.state.setExportStanding(EditorExportStanding::exporting(0.5));
             w.state.setExportStanding(EditorExportStanding::exporting(0.5));
         }, 1},
        {"then another fraction", exportStanding, [](Window& w) {
             w.state.setExportStanding(EditorExportStanding::exporting(0.5));
             w.state.setExportStanding(EditorExportStanding::exporting(0.5));
             // From idle, the first 0.5 is a change, the second is not, and 0.6 is: two calls.
             w.state.setExportStanding(EditorExportStanding::exporting(0.6));
         }, 2},
        {"idle export when idle", exportStanding,
         [](Window& w) { w.state.setExportStanding(EditorExportStanding::idle()); }, 0},
        {"files under way equal one by one", filesUnderWay, [](Window& w) {
             w.state.setFilesUnderWay({underWay({stateId(1)})});
             w.state.setFilesUnderWay({underWay({stateId(1)})});
         }, 1},
        {"files under way differing only in what was made", filesUnderWay, [](Window& w) {
             w.state.setFilesUnderWay({underWay({stateId(1)})});
             // Id, name and stage stay the same; the longer made list alone must count as a
             // change.
             w.state.setFilesUnderWay({underWay({stateId(1), stateId(2)})});
         }, 2},
        {"the same recording standing again", recordingStanding, [](Window& w) {
             w.state.setRecordingStanding(RecordingStanding::recording(FoundationKit::Date{100}));
             w.state.setRecordingStanding(RecordingStanding::recording(FoundationKit::Date{100}));
             w.state.setRecordingStanding(RecordingStanding::countingDown(3));
             // The number is part of the standing, so 3 and 2 are separate changes: 1 for the
             // recording, 0 for its repeat, then 1 and 1.
             w.state.setRecordingStanding(RecordingStanding::countingDown(2));
         }, 3},
        {"the list toggle, flipped twice", listShown, [](Window& w) {
             w.state.toggleListShown();
             // The list ends as it began, yet both flips are told: changes are not merged into a
             // net result.
             w.state.toggleListShown();
         }, 2},
        {"the list shown as it is", listShown, [](Window& w) { w.state.setListShown(true); }, 0},
        {"the open recording", [](Window& w) { return changesOf(&w.state, &MainWindowState::openRecordingChanged); },
         [](Window& w) {
             // Nothing is open at the start, so clearing tells nobody; ids 1 and 2 make the two
             // calls.
             w.state.setOpenRecording(std::nullopt);
             w.state.setOpenRecording(stateId(1));
             w.state.setOpenRecording(stateId(1));
             w.state.setOpenRecording(stateId(2));
         }, 2},
        {"the new-recording screen",
         [](Window& w) { return changesOf(&w.state, &MainWindowState::isNewRecordingShownChanged); },
         [](Window& w) {
             w.state.setNewRecordingShown(true);
             w.state.setNewRecordingShown(true);
         }, 1},
        {"the missing permission",
         [](Window& w) { return changesOf(&w.state, &MainWindowState::isPermissionMissingChanged); },
         [](Window& w) {
             w.state.setPermissionMissing(true);
             w.state.setPermissionMissing(true);
             w.state.setPermissionMissing(false);
         }, 2},
        {"the picture alone", [](Window& w) { return changesOf(&w.state, &MainWindowState::isPictureAloneChanged); },
         [](Window& w) {
             w.state.setPictureAlone(false);
             w.state.setPictureAlone(true);
         }, 1},
        {"say of the text shown", problem, [](Window& w) {
             w.notices.say("The disk is full.");
             w.notices.say("The disk is full.");
         }, 1},
        {"another problem replaces the one shown", problem, [](Window& w) {
             w.notices.say("The disk is full.");
             w.notices.say("The camera went away.");
             // Taking the problem away is a change too, the third after the two texts.
             w.notices.setProblem(std::nullopt);
         }, 3},
        {"the same saved video twice", savedVideo, [](Window& w) {
             w.notices.videoSaved("/videos/a.mp4");
             w.notices.videoSaved("/videos/a.mp4");
             // Both ways of setting the saved video meet in one held value, so the same path adds
             // no call here.
             w.notices.setSavedVideo("/videos/a.mp4");
         }, 1},
    };
    for (const auto& c : cases) {
        Window window;
        int told = 0;
        const auto connection = c.watched(window).subscribe([&told] { ++told; });
        c.act(window);
        // The lambda refers to told, which goes out of scope before window does. Disconnecting
        // keeps a signal raised during the window's teardown from reaching a dead counter.
        QObject::disconnect(connection);
        EXPECT_EQ(told, c.told) << c.name;
    }
    AsyncKit::MainExecutor::shared().drain();
}

TEST(MainWindowSceneOutput, IsEqualOnlyForTheSameCaseAndPayload)
{
    using Output = MainWindowSceneOutput;
    EXPECT_EQ(Output::recording(stateId(1)), Output::recording(stateId(1)));
    EXPECT_NE(Output::recording(stateId(1)), Output::recording(stateId(2)));
    EXPECT_EQ(Output::bringingIn({"/a.mov", "/b.png"}), Output::bringingIn({"/a.mov", "/b.png"}));
    // Order is part of the payload, and so is repetition: one path and the same path twice differ.
    EXPECT_NE(Output::bringingIn({"/a.mov", "/b.png"}), Output::bringingIn({"/b.png", "/a.mov"}));
    EXPECT_NE(Output::bringingIn({"/a.mov"}), Output::bringingIn({"/a.mov", "/a.mov"}));
    EXPECT_NE(Output::newRecording(), Output::editor());
    EXPECT_NE(Output::editor(), Output::choosingFilesToBringIn());
    // An empty list of files is still a bringing-in and must not equal the choosing case.
    EXPECT_NE(Output::bringingIn({}), Output::choosingFilesToBringIn());
}
