/*
 * Drives the editor's root reducer through a TestStore: a test sends an action, writes the
 * expected state change in the closure beside it, then receives in order the actions the root
 * hands to the header, looks, camera capture, history and timeline. The helpers at the top wrap a
 * child's action in as many layers as the root needs and rebuild expected view models with the
 * real mappers. The fixture supplies fakes that feed recordings, work and pictures in and note
 * what was asked of them, such as saves, kept tabs and log lines. Delayed work moves only when a
 * test advances the store's clock, so where the clock is advanced matters as much as the order of
 * receives.
 */
#include "EditorRootFakes.h"
#include "TimelineTestSupport.h"

#include <EditorFeature/UI/Editor/EditorReducer.h>
#include <EditorFeature/UI/Editor/EditorViewModelsMapper.h>
#include <EditorFeature/UI/Timeline/TimelineRelay.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace EditorFeature;
using EditorFeatureInterface::EditorCommand;
using FoundationKit::Uuid;
using StoreKit::TestStore;
using Root = EditorReducer;

namespace {

// Its text begins "90100000".
const Uuid rootReducerRecording{{0x90, 0x10}};

// The return converts the view action into the root's action, so a test can write
// rootView(Root::OnAppear{}) without building the outer layers by hand.
Root::Action rootView(Root::View action)
{
    return action;
}
Root::Action rootInternal(Root::Internal action)
{
    return action;
}
// The header holds the part and its view made from it.
void rootHeaderShows(Root::State& state, const HeaderPart& part)
{
    state.header.part = part;
    // The four inputs after the part are fixed, so this expectation fits only a header whose
    // remaining state yields these same values.
    state.header.view = HeaderViewModelMapper{}.map(HeaderViewModelInput{part, false, "", std::nullopt, false});
}
// The in_place_type tag names the slot of the root's action that is filled, so the choice doesn't
// depend on which conversions the child's action would allow. The other child helpers do the same.
Root::Action rootHeader(HeaderReducer::Action action)
{
    return Root::Action(std::in_place_type<HeaderReducer::Action>, std::move(action));
}
Root::Action rootLooks(LooksReducer::Action action)
{
    return Root::Action(std::in_place_type<LooksReducer::Action>, std::move(action));
}
Root::Action rootCapture(CameraCaptureReducer::Action action)
{
    return Root::Action(std::in_place_type<CameraCaptureReducer::Action>, std::move(action));
}
// Takes the history's internal actions only and wraps them twice: first into the history's own
// action, then into the root's.
Root::Action rootHistory(HistoryReducer::Internal action)
{
    return Root::Action(std::in_place_type<HistoryReducer::Action>, HistoryReducer::Action(std::move(action)));
}
Root::Action rootTimeline(TimelineReducer::Action action)
{
    return Root::Action(std::in_place_type<TimelineReducer::Action>, std::move(action));
}
// Playback sits inside the timeline, so its action gets a timeline layer before rootTimeline adds
// the root's.
Root::Action rootPlayback(PlaybackReducer::Action action)
{
    return rootTimeline(TimelineReducer::Action(std::in_place_type<PlaybackReducer::Action>, std::move(action)));
}

// The deepest of the wrappers: a picture drop lies in the carrying, the carrying in the timeline,
// the timeline in the root. Each layer must be present, or the action would address a different
// reducer.
Root::Action rootPictureDrop(PictureDropReducer::View action)
{
    return rootTimeline(TimelineReducer::Action(std::in_place_type<CarryingReducer::Action>,
                                                CarryingReducer::Action(PictureDropReducer::Action(action))));
}

// The timeline takes a recording in and lays its frame out; what the relay then sends its tracks is the
// timeline's own traffic, left to its tests.
void rootTimelineTakes(Root::State& state, const TimelineParts& parts)
{
    state.timeline.parts = parts;
    // The parts must be set before this line, because the frame's input is worked out from the
    // timeline state. That input is optional and is dereferenced unchecked, so the state has to be
    // one that yields a frame.
    state.timeline.frame = TrackFrameMapper().map(*TimelineRelay::frameInput(state.timeline));
}

// Child appears in no parameter, so callers name it, while the type of the action is deduced:
// rootTimelineChild<PlaybackReducer>(PlaybackReducer::Internal{...}).
template <class Child>
Root::Action rootTimelineChild(auto action)
{
    return rootTimeline(TimelineReducer::child<Child>(std::move(action)));
}

// The editor model's sample: a pointer, no camera, zooms on, no angles.
EditorParts rootReducerParts(void (*change)(EditedRecording&) = nullptr)
{
    auto recording = EditedRecording::preview();
    // The change runs before the mapping, so everything derived from the recording follows it. It
    // is a plain function pointer, which means a lambda passed here can't capture anything.
    if (change) change(recording);
    return EditorViewModelsMapper{}.map(recording);
}

// The inspector frame as the root's table fills its input.
PanelViewModel rootPanelFor(const EditorParts& parts, PanelTab tab)
{
    const auto& looks = parts.looks;
    // Only the cursor, backdrop and camera tabs have looks to reset; for every other tab this is
    // false, however the looks have been changed.
    const bool canReset = tab == PanelTab::cursor     ? looks.cursor.isModified
                          : tab == PanelTab::backdrop ? looks.backdrop.isModified
                          : tab == PanelTab::camera   ? looks.camera.isModified
                                                      : false;
    // The input is filled by position, so the order here has to follow the fields of the mapper's
    // input. Several neighbours are bools, and two of them swapped would still compile.
    return PanelViewModelMapper{}.map({tab, parts.hasPointer, parts.hasCamera, looks.cursor.isVisible,
                                       parts.timeline.zooms.anyOn(), looks.backdrop.isOn, looks.camera.isOn,
                                       canReset});
}

// GoogleTest builds a new fixture for each test, so the fakes start afresh there. Stores made
// within one test share them, and their counts and lists add up across those stores.
struct EditorReducerTest : testing::Test {
    // The stores reach this member through the fixture's this pointer. They are locals of the test
    // body, so they are gone before the fixture and its fakes are.
    EditorRootTests::EditorRootFakes fakes;

    // A handed layout, so the tracks read none of their own when the timeline appears.
    std::unique_ptr<TestStore<Root>> makeStore(Root::State state = Root::State::make(rootReducerRecording,
                                                                                      EditorLayout{}))
    {
        auto store = std::make_unique<TestStore<Root>>(std::move(state), Root("Ctrl+Alt+Meta+R"),
                                                       [this](StoreKit::DependencyValues& values) { fakes.inject(values); });
        // The fakes follow the clock of the store made last. The pointer survives the return
        // because the store lives on the heap and only its owner moves; a test with two stores
        // should make the second when it is done with the first one's timing.
        fakes.clock = &store->clock();
        return store;
    }

    // The first appearance up to the remembered tab, read before any recording.
    void appear(TestStore<Root>& store)
    {
        store.send(rootView(Root::OnAppear{}), [](auto& state) { state.isObserving = true; });
        store.receive(rootHeader(HeaderReducer::View{HeaderReducer::OnAppear{}}),
                      [](auto& state) { state.header.isObserving = true; });
        // The value comes from the fake, so a test that wants another tab must set rememberedTab
        // before calling appear. With no recording there is nothing to check the tab against, and
        // it is taken as it is.
        store.receive(rootInternal(Root::PanelTabRead{fakes.rememberedTab}),
                      [&](auto& state) { state.panelTab = fakes.rememberedTab; });
    }

    // Ends the scene and expects the notice to reach the children in this fixed order: header,
    // looks, camera capture, history, timeline. It also fits a store that never appeared, since
    // setting isObserving to false then changes nothing.
    void finishScene(TestStore<Root>& store)
    {
        store.send(rootInternal(Root::SceneFinished{}), [](auto& state) {
            state.isObserving = false;
            state.isFinished = true;
        });
        store.receive(rootHeader(HeaderReducer::Internal{HeaderReducer::SceneFinished{}}), [](auto& state) {
            state.header.isObserving = false;
            state.header.isFinished = true;
        });
        store.receive(rootLooks(LooksReducer::Internal{LooksReducer::SceneFinished{}}));
        store.receive(rootCapture(CameraCaptureReducer::Internal{CameraCaptureReducer::SceneFinished{}}),
                      [](auto& state) {
                          state.cameraCapture.isObserving = false;
                          state.cameraCapture.isFinished = true;
                      });
        // A save that was waiting is dropped here, and the history saves at once instead. That
        // closing save comes even without a change before it, which is why the first test counts
        // one.
        store.receive(rootHistory(HistoryReducer::SceneFinished{}), [](auto& state) { state.history.saveWaits = false; });
        receiveTimelineFinished(store);
    }

    // The seven children of the timeline that keep work told, in order.
    static void receiveTimelineFinished(TestStore<Root>& store)
    {
        // The timeline hears of the end itself before its children do. A child added to this chain
        // needs a receive at its own place in the order, as the receives are matched one after
        // another.
        store.receive(rootTimeline(TimelineReducer::Internal{TimelineReducer::SceneFinished{}}));
        store.receive(rootTimelineChild<PlaybackReducer>(PlaybackReducer::Internal{PlaybackReducer::SceneFinished{}}),
                      [](auto& state) {
                          state.timeline.playback.isObserving = false;
                          state.timeline.playback.isFinished = true;
                      });
        store.receive(rootTimelineChild<TracksLayoutReducer>(
                          TracksLayoutReducer::Internal{TracksLayoutReducer::SceneFinished{}}),
                      [](auto& state) {
                          state.timeline.layout.isObserving = false;
                          state.timeline.layout.isFinished = true;
                      });
        store.receive(
            rootTimelineChild<TransitionsReducer>(TransitionsReducer::Internal{TransitionsReducer::SceneFinished{}}));
        store.receive(rootTimelineChild<ZoomAimReducer>(ZoomAimReducer::Internal{ZoomAimReducer::SceneFinished{}}));
        store.receive(rootTimelineChild<AddMenuReducer>(AddMenuReducer::Internal{AddMenuReducer::SceneFinished{}}),
                      [](auto& state) { state.timeline.addMenu.isFinished = true; });
        store.receive(rootTimelineChild<CarryingReducer>(CarryingReducer::Internal{CarryingReducer::SceneFinished{}}));
        store.receive(
            rootTimelineChild<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::SceneFinished{}}));
        // The carrying's children and the transitions' carry end their own work; how is their tests' to check.
        for (const auto& action : store.pending()) {
            using StoreKit::match;
            using TA = TimelineReducer::Action;
            using CA = CarryingReducer::Action;
            // Whatever is left may come from these four reducers only; anything else fails here
            // instead of vanishing in the skip below. Each type given to match goes one layer
            // deeper into the action. The inner parentheses are needed because the preprocessor
            // would otherwise split the macro's argument at the template commas.
            EXPECT_TRUE((match<TA, CA, DropReducer::Action>(action) || match<TA, CA, RoomReducer::Action>(action) ||
                         match<TA, CA, PictureDropReducer::Action>(action) ||
                         match<TA, TransitionsReducer::Action, TransitionCarryReducer::Action>(action)))
                << StoreKit::Testing::describe(action);
        }
        // Drops what the loop has just checked, so it isn't still waiting when the test goes on.
        store.skipReceived();
    }

    // The last two sends of an update after the first; the timeline takes every update.
    static void receiveUnchangedUpdate(TestStore<Root>& store, const EditorParts& parts)
    {
        // This action comes even when the parts are equal to the last ones; the closure then
        // writes the same values again and the expected state stays as it was.
        store.receive(rootTimeline(TimelineReducer::Internal{TimelineReducer::RecordingUpdated{parts.timeline}}),
                      [&](auto& state) { rootTimelineTakes(state, parts.timeline); });
        // Each update after the first marks a save as waiting, whether or not one waits already.
        // Not for the first recording, which the tests receive by hand.
        store.receive(rootHistory(HistoryReducer::RecordingChanged{}), [](auto& state) { state.history.saveWaits = true; });
        // Discards the timeline's sends to its tracks, which would otherwise stand before the next
        // receive.
        store.skipReceived();
    }
};

} // namespace

TEST_F(EditorReducerTest, AppearingStartsEverythingOnceAndTheFinishedSceneStartsNothing)
{
    auto store = makeStore();
    appear(*store);
    // Everything is asked for by the recording's own id and exactly once: one stream each for
    // recordings, pictures and works, and one opened export.
    EXPECT_EQ(fakes.recordingsAsked, std::vector<Uuid>{rootReducerRecording});
    EXPECT_EQ(fakes.pictures.made(), 1u);
    EXPECT_EQ(fakes.works.made(), 1u);
    EXPECT_EQ(fakes.exportsOpened, std::vector<Uuid>{rootReducerRecording});

    // No closure and no receive follow: isObserving is already set, so a second appearance changes
    // nothing and starts nothing.
    store->send(rootView(Root::OnAppear{}));
    finishScene(*store);
    // Here isObserving is false again, so it is isFinished that must keep the streams from being
    // opened anew.
    store->send(rootView(Root::OnAppear{}));
    // A recording that arrives after the end must go nowhere. The clock is then moved so that
    // anything delayed would have shown itself before the counts are read.
    fakes.recordings.yield(EditedRecording::preview());
    store->clock().advance(1);
    EXPECT_EQ(fakes.recordings.made(), 1u);
    EXPECT_EQ(fakes.exportsOpened.size(), 1u);
    EXPECT_EQ(fakes.saves, 1);
}

TEST_F(EditorReducerTest, TheFirstRecordingFixesTheTabReadBeforeItKeepsItAndLogsTheOpening)
{
    // The sample has no camera, so this remembered tab is one the recording can't offer. It must
    // be set before appear, which reads it.
    fakes.rememberedTab = PanelTab::camera;
    auto store = makeStore();
    appear(*store);
    EXPECT_EQ(store->state().panel, PanelViewModel::empty());

    const auto parts = rootReducerParts();
    ASSERT_TRUE(parts.hasPointer);
    ASSERT_FALSE(parts.hasCamera);
    ASSERT_EQ(parts.looks, LooksPart::initial()); // so the looks hear nothing
    // Goes through the stream that appear opened, which makes this the whole road from the outside
    // to the root's state.
    fakes.recordings.yield(EditedRecording::preview());
    store->receive(rootInternal(Root::RecordingUpdated{parts}), [&](auto& state) {
        state.parts = parts;
        // The camera tab was shown as read while no recording was there; now that hasCamera is
        // false it falls back to the cursor. Because this differs from what was remembered, the
        // correction is kept as well.
        state.panelTab = PanelTab::cursor;
        state.panel = rootPanelFor(parts, PanelTab::cursor);
        state.stage = StageViewModelMapper{}.map(parts.canvas);
    });
    store->receive(rootHeader(HeaderReducer::Internal{HeaderReducer::Updated{parts.header}}),
                   [&](auto& state) { rootHeaderShows(state, parts.header); });
    // The true says that another video track may be added. The capture starts out with that value,
    // so only the duration changes in its state.
    store->receive(rootCapture(CameraCaptureReducer::Internal{
                       CameraCaptureReducer::ContextUpdated{true, parts.timeline.duration}}),
                   [&](auto& state) { state.cameraCapture.duration = parts.timeline.duration; });
    store->receive(rootTimeline(TimelineReducer::Internal{TimelineReducer::RecordingUpdated{parts.timeline}}),
                   [&](auto& state) { rootTimelineTakes(state, parts.timeline); });
    store->skipReceived();
    // Keeping a tab is delayed, so nothing would be in the kept list before the clock moves.
    store->clock().advance(1);
    EXPECT_EQ(fakes.kept, std::vector<PanelTab>{PanelTab::cursor});
    EXPECT_EQ(fakes.dragLines, std::vector<std::string>{"editor shows 90100000 recording.mov, opening it"});

    // The same recording again: only the timeline and the history hear of it.
    fakes.recordings.yield(EditedRecording::preview());
    // The parts equal those held, so no state changes and the header, looks and capture are not
    // told. The log line and the kept tab stay at one each.
    store->receive(rootInternal(Root::RecordingUpdated{parts}));
    receiveUnchangedUpdate(*store, parts);
    EXPECT_EQ(fakes.dragLines.size(), 1u);
    EXPECT_EQ(fakes.kept.size(), 1u);

    finishScene(*store);
    EXPECT_EQ(fakes.saves, 1); // the closing save alone: the pending one was cancelled
}

TEST_F(EditorReducerTest, ATabReadAfterTheFirstRecordingIsShownButNotKept)
{
    auto store = makeStore();
    // Without a video file name the log line says "as recorded" where the previous test has
    // "recording.mov".
    const auto parts = rootReducerParts([](EditedRecording& r) { r.videoID = ""; });
    // Sent directly, with no appearance before it, so no remembered tab has been read and the
    // panel opens on the cursor tab the state starts with.
    store->send(rootInternal(Root::RecordingUpdated{parts}), [&](auto& state) {
        state.parts = parts;
        state.panel = rootPanelFor(parts, PanelTab::cursor);
        state.stage = StageViewModelMapper{}.map(parts.canvas);
    });
    store->receive(rootHeader(HeaderReducer::Internal{HeaderReducer::Updated{parts.header}}),
                   [&](auto& state) { rootHeaderShows(state, parts.header); });
    store->receive(rootCapture(CameraCaptureReducer::Internal{
                       CameraCaptureReducer::ContextUpdated{true, parts.timeline.duration}}),
                   [&](auto& state) { state.cameraCapture.duration = parts.timeline.duration; });
    store->receive(rootTimeline(TimelineReducer::Internal{TimelineReducer::RecordingUpdated{parts.timeline}}),
                   [&](auto& state) { rootTimelineTakes(state, parts.timeline); });
    store->skipReceived();
    EXPECT_EQ(fakes.dragLines, std::vector<std::string>{"editor shows 90100000 as recorded, opening it"});

    // This recording has no camera, so a late read of the camera tab is ignored: no closure, no
    // change. The audio tab below needs nothing the recording lacks and is shown.
    store->send(rootInternal(Root::PanelTabRead{PanelTab::camera}));
    store->send(rootInternal(Root::PanelTabRead{PanelTab::audio}), [&](auto& state) {
        state.panelTab = PanelTab::audio;
        state.panel = rootPanelFor(parts, PanelTab::audio);
    });
    store->clock().advance(1);
    // A tab that was merely read back is already the remembered one, so even after the delay there
    // is nothing to write.
    EXPECT_TRUE(fakes.kept.empty());
}

TEST_F(EditorReducerTest, CameraCaptureHearsOfAVideoTrackOnlyWhenItsRoomOrTheLengthChanged)
{
    // Only the number of angle files and the length vary between updates; the header and looks
    // stay equal, so those children are silent throughout this test.
    auto withAngles = [](std::size_t count, double duration) {
        auto parts = rootReducerParts();
        parts.timeline.angleFiles.assign(count, "angle.mov");
        parts.timeline.duration = duration;
        return parts;
    };
    auto state = Root::State::make(rootReducerRecording);
    const auto first = withAngles(4, 20);
    // The state is filled as if this recording had been taken in already, which makes each step an
    // ordinary update and not an opening. canAddVideoTrack is left at its starting value; it must
    // agree with four angles, or the first step would be told something.
    state.parts = first;
    state.header.part = first.header;
    state.cameraCapture.duration = 20;
    state.panel = rootPanelFor(first, PanelTab::cursor);
    state.stage = StageViewModelMapper{}.map(first.canvas);
    auto store = makeStore(state);

    struct Step {
        std::size_t angles;
        double duration;
        std::optional<bool> told; // the canAddVideoTrack the capture is told, if told at all
    };
    // Four angles leave room for a video track and five don't. Going through the steps from 4
    // angles and 20 seconds: the same again tells nothing, the fifth angle tells false, a repeat
    // tells nothing, the new length tells false again with 30, and going back to four tells true.
    for (const Step step : {Step{4, 20, std::nullopt}, Step{5, 20, false}, Step{5, 20, std::nullopt},
                            Step{5, 30, false}, Step{4, 30, true}}) {
        const auto parts = withAngles(step.angles, step.duration);
        store->send(rootInternal(Root::RecordingUpdated{parts}), [&](auto& state) { state.parts = parts; });
        if (step.told) {
            store->receive(rootCapture(CameraCaptureReducer::Internal{
                               CameraCaptureReducer::ContextUpdated{*step.told, step.duration}}),
                           [&](auto& state) {
                               state.cameraCapture.canAddVideoTrack = *step.told;
                               state.cameraCapture.duration = step.duration;
                           });
        }
        // The timeline and the history hear of all five steps, including those the capture isn't
        // told about.
        store->receive(rootTimeline(TimelineReducer::Internal{TimelineReducer::RecordingUpdated{parts.timeline}}),
                       [&](auto& state) { rootTimelineTakes(state, parts.timeline); });
        store->receive(rootHistory(HistoryReducer::RecordingChanged{}), [](auto& state) { state.history.saveWaits = true; });
        store->skipReceived();
    }
    store->send(rootInternal(Root::SceneFinished{}), [](auto& state) { state.isFinished = true; });
    store->receive(rootHeader(HeaderReducer::Internal{HeaderReducer::SceneFinished{}}),
                   [](auto& state) { state.header.isFinished = true; });
    store->receive(rootLooks(LooksReducer::Internal{LooksReducer::SceneFinished{}}));
    store->receive(rootCapture(CameraCaptureReducer::Internal{CameraCaptureReducer::SceneFinished{}}),
                   [](auto& state) { state.cameraCapture.isFinished = true; });
    store->receive(rootHistory(HistoryReducer::SceneFinished{}), [](auto& state) { state.history.saveWaits = false; });
    receiveTimelineFinished(*store);
}

TEST_F(EditorReducerTest, TheStageAndPanelAreRemappedOnlyWhenWhatTheyShowChanged)
{
    auto state = Root::State::make(rootReducerRecording);
    auto base = rootReducerParts();
    // A height of zero would make the aspect a division by zero; the mapper answers 16/9 for it.
    // As the stage starts at that value, state.stage needs no filling here.
    base.canvas = {1920, 0};
    state.parts = base;
    state.header.part = base.header;
    state.cameraCapture.duration = base.timeline.duration;
    state.timeline.parts = base.timeline;
    state.panel = rootPanelFor(base, PanelTab::cursor);
    auto store = makeStore(state);
    // A canvas without height is 16/9, as the stage started.
    EXPECT_EQ(store->state().stage, StageViewModelMapper{}.map({1920, 0}));
    EXPECT_DOUBLE_EQ(store->state().stage.aspect, 16.0 / 9.0);

    // Serves the updates that concern neither header, looks nor capture. Anything the closure
    // leaves out, such as the stage or the panel, is thereby expected to stay as it was.
    auto update = [&](const EditorParts& parts, const std::function<void(Root::State&)>& changes) {
        store->send(rootInternal(Root::RecordingUpdated{parts}), [&](auto& state) {
            state.parts = parts;
            if (changes) changes(state);
        });
        receiveUnchangedUpdate(*store, parts);
    };
    // Each variant below is copied from the one before it, so two updates in a row differ in one
    // respect only and a remap can be traced to its cause.
    auto wide = base;
    wide.canvas = {1000, 500};
    // 1000 by 500 gives an aspect of 2. The panel shows nothing of the canvas and is not in the
    // expectation.
    update(wide, [](auto& state) { state.stage.aspect = 2; });
    auto flat = base;
    flat.canvas = {1000, 0};
    update(flat, [](auto& state) { state.stage.aspect = 16.0 / 9.0; });
    auto zoomsOff = flat;
    // With every stretch off, anyOn() turns false. The panel's input holds that value for all
    // tabs, so the frame is mapped again although the cursor tab is showing.
    for (auto& stretch : zoomsOff.timeline.zooms.stretches) stretch.isOff = true;
    update(zoomsOff, [&](auto& state) { state.panel = rootPanelFor(zoomsOff, PanelTab::cursor); });

    auto renamed = zoomsOff;
    // A new name concerns the header alone: neither the stage nor the panel appears among the
    // expected changes.
    renamed.header.name = "Renamed";
    store->send(rootInternal(Root::RecordingUpdated{renamed}), [&](auto& state) { state.parts = renamed; });
    store->receive(rootHeader(HeaderReducer::Internal{HeaderReducer::Updated{renamed.header}}),
                   [&](auto& state) { rootHeaderShows(state, renamed.header); });
    receiveUnchangedUpdate(*store, renamed);

    auto restyled = renamed;
    // The flipped flag decides canReset for the cursor tab, so the panel changes along with the
    // looks. The same flip in the backdrop's looks would leave this tab's canReset alone.
    restyled.looks.cursor.isModified = !restyled.looks.cursor.isModified;
    store->send(rootInternal(Root::RecordingUpdated{restyled}), [&](auto& state) {
        state.parts = restyled;
        state.panel = rootPanelFor(restyled, PanelTab::cursor);
    });
    store->receive(rootLooks(LooksReducer::Internal{LooksReducer::Updated{restyled.looks}}),
                   [&](auto& state) { state.looks.part = restyled.looks; });
    receiveUnchangedUpdate(*store, restyled);
    store->clock().advance(1); // the history's save after the last change
    // The clock stood still through all five updates, so their waiting saves fold into one:
    // saveWaits is cleared once and a single save is counted.
    store->receive(rootHistory(HistoryReducer::SaveDue{}), [](auto& state) { state.history.saveWaits = false; });
    EXPECT_EQ(fakes.saves, 1);
}

TEST_F(EditorReducerTest, ResetAsksTheLooksOfTheShownTabOnly)
{
    // Both optionals are filled together or left empty together. An empty pair means that the tab
    // has nothing to reset, and the checks below lean on sent alone before they read change.
    struct Case {
        PanelTab tab;
        std::optional<LooksReducer::View> sent;
        std::optional<RecordingChange> change;
    };
    const std::vector<Case> cases{
        {PanelTab::cursor, LooksReducer::ResetCursorTapped{}, RecordingChange{RecordingChange::Cursor{{CursorChange::Reset{}}}}},
        {PanelTab::backdrop, LooksReducer::ResetBackdropTapped{},
         RecordingChange{RecordingChange::Backdrop{{BackdropChange::Reset{}}}}},
        {PanelTab::camera, LooksReducer::ResetCameraTapped{}, RecordingChange{RecordingChange::Camera{{CameraChange::Reset{}}}}},
        {PanelTab::zoom, std::nullopt, std::nullopt},
        {PanelTab::audio, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(toString(c.tab)));
        // The fakes outlast each store of this loop, so changes left by the previous tab would
        // spoil the count.
        fakes.changes.clear();
        auto state = Root::State::make(rootReducerRecording);
        state.panelTab = c.tab;
        auto store = makeStore(state);
        // The root doesn't reset anything itself. It turns the tap into the looks' own action for
        // the shown tab; the looks ask for the change as a single edit step and get the outcome
        // back as Answered.
        store->send(rootView(Root::ResetTabTapped{}));
        if (c.sent) {
            store->receive(rootLooks(LooksReducer::View{*c.sent}));
            store->receive(rootLooks(LooksReducer::Internal{LooksReducer::Answered{ChangeOutcome::done()}}));
            ASSERT_EQ(fakes.changes.size(), 1u);
            EXPECT_EQ(fakes.changes[0].first, *c.change);
            EXPECT_EQ(fakes.changes[0].second, EditStep::single());
        }
        // Finishing comes before the last check, so that for zoom and audio the empty list is read
        // once the store has nothing left to do.
        store->finish();
        EXPECT_EQ(fakes.changes.empty(), !c.sent);
    }

    // A recording that is gone answers with the refusal sound, once.
    fakes.changeAnswer = ChangeOutcome::refused(ChangeRefusal::nothingThere);
    auto store = makeStore();
    // A new state shows the cursor tab, hence the cursor's reset below. The answer was set on the
    // fakes beforehand, since the change is asked for while this action is handled.
    store->send(rootView(Root::ResetTabTapped{}));
    store->receive(rootLooks(LooksReducer::View{LooksReducer::ResetCursorTapped{}}));
    store->receive(rootLooks(LooksReducer::Internal{LooksReducer::Answered{fakes.changeAnswer}}));
    store->finish();
    EXPECT_EQ(fakes.refusals, 1);
}

TEST_F(EditorReducerTest, CommandsReachTheHistoryOrTheExportSheetUntilTheSceneFinishes)
{
    auto state = Root::State::make(rootReducerRecording);
    // Renaming stays on for the whole test, and undo, redo and export go through all the same.
    state.header.isRenaming = true;
    auto store = makeStore(state);
    store->send(rootInternal(Root::Commanded{EditorCommand::undo}));
    store->receive(rootHistory(HistoryReducer::UndoAsked{}));
    store->receive(rootHistory(HistoryReducer::Answered{true}));
    store->send(rootInternal(Root::Commanded{EditorCommand::redo}));
    store->receive(rootHistory(HistoryReducer::RedoAsked{}));
    store->receive(rootHistory(HistoryReducer::Answered{true}));
    // No child receives anything for an export. It leaves the editor as a scene output, which is
    // checked below with the other counts.
    store->send(rootInternal(Root::Commanded{EditorCommand::exportVideo}));
    // The header's buttons, reported by the header, take the same road.
    store->send(rootHeader(HeaderReducer::View{HeaderReducer::UndoTapped{}}));
    // The header only reports the tap as a delegate action; the root answers that with the same
    // UndoAsked a command leads to.
    store->receive(rootHeader(HeaderReducer::Delegate{HeaderReducer::Tells::UndoTapped{}}));
    store->receive(rootHistory(HistoryReducer::UndoAsked{}));
    store->receive(rootHistory(HistoryReducer::Answered{true}));
    store->send(rootHeader(HeaderReducer::View{HeaderReducer::RedoTapped{}}));
    store->receive(rootHeader(HeaderReducer::Delegate{HeaderReducer::Tells::RedoTapped{}}));
    store->receive(rootHistory(HistoryReducer::RedoAsked{}));
    store->receive(rootHistory(HistoryReducer::Answered{true}));
    // No time passes here, so the undos, the redos and the output must not depend on a delay. Each
    // count of two is one command plus one header button.
    store->clock().advance(0);
    EXPECT_EQ(fakes.undos, 2);
    EXPECT_EQ(fakes.redos, 2);
    EXPECT_EQ(fakes.outputs, std::vector<EditorSceneOutput>{EditorSceneOutput::exportVideo(EditorExportAsk::show)});

    finishScene(*store);
    // isFinished is set by now, so the commands are dropped: no receives, and the counts stay at
    // 2, 2 and 1.
    for (const auto command : {EditorCommand::undo, EditorCommand::redo, EditorCommand::exportVideo})
        store->send(rootInternal(Root::Commanded{command}));
    store->finish();
    EXPECT_EQ(fakes.undos, 2);
    EXPECT_EQ(fakes.redos, 2);
    EXPECT_EQ(fakes.outputs.size(), 1u);
}

TEST_F(EditorReducerTest, TheNewestTabIsTheOneKept)
{
    auto store = makeStore();
    // Only panelTab changes. With no recording there is nothing to draw, so the panel stays as it
    // is.
    store->send(rootView(Root::TabTapped{PanelTab::zoom}), [](auto& state) { state.panelTab = PanelTab::zoom; });
    // Half a second is less than the delay before a tab is kept. The zoom tab is tapped at 0 and
    // the backdrop at 0.5; by 1.5 both delays would have run out, yet only the backdrop is kept,
    // so the second tap has replaced the first one's write.
    store->clock().advance(0.5);
    store->send(rootView(Root::TabTapped{PanelTab::backdrop}),
                [](auto& state) { state.panelTab = PanelTab::backdrop; });
    store->clock().advance(1);
    EXPECT_EQ(fakes.kept, std::vector<PanelTab>{PanelTab::backdrop});

    // A tab the timeline opens is taken as it comes, kept, and drawn once there is a recording.
    const auto parts = rootReducerParts();
    auto state = Root::State::make(rootReducerRecording);
    state.parts = parts;
    state.panel = rootPanelFor(parts, PanelTab::cursor);
    state.stage = StageViewModelMapper{}.map(parts.canvas);
    auto opened = makeStore(state);
    // The timeline reports the tab as a delegate action and the root acts on it. The sample has no
    // camera, but unlike a tab read back, this one isn't checked against the recording.
    opened->send(rootTimeline(TimelineReducer::Delegate{TimelineReducer::TabOpened{PanelTab::camera}}),
                 [&](auto& state) {
                     state.panelTab = PanelTab::camera;
                     state.panel = rootPanelFor(parts, PanelTab::camera);
                 });
    opened->clock().advance(1);
    // The backdrop comes from the first store, as both stores write to the same fakes.
    EXPECT_EQ(fakes.kept, (std::vector<PanelTab>{PanelTab::backdrop, PanelTab::camera}));
}

TEST_F(EditorReducerTest, ThePlayersStandingReachesTheCameraCaptureOnlyWhileItRecordsOncePerChange)
{
    auto store = makeStore();
    // The capture isn't recording, so the playback state changes and nothing is passed on.
    store->send(rootPlayback(PlaybackReducer::Internal{PlaybackReducer::Moved{{1, true}}}), [](auto& state) {
        state.timeline.playback.playhead = 1;
        state.timeline.playback.isPlaying = true;
    });

    auto state = Root::State::make(rootReducerRecording);
    state.cameraCapture.isRecording = true;
    auto recording = makeStore(state);
    struct Step {
        double time;
        bool playing;
        bool forwarded;
    };
    // What counts is a change of playing, not of time. Starting at 1 is passed on, 2 is still
    // playing and isn't, stopping at 3 is passed on, and 4 is still stopped and isn't.
    for (const Step step : {Step{1, true, true}, Step{2, true, false}, Step{3, false, true}, Step{4, false, false}}) {
        recording->send(rootPlayback(PlaybackReducer::Internal{PlaybackReducer::Moved{{step.time, step.playing}}}),
                        [&](auto& state) {
                            state.timeline.playback.playhead = step.time;
                            state.timeline.playback.isPlaying = step.playing;
                        });
        if (step.forwarded) {
            recording->receive(rootCapture(CameraCaptureReducer::Internal{
                                   CameraCaptureReducer::PlaybackStateChanged{step.playing}}),
                               [&](auto& state) {
                                   state.cameraCapture.isPlaybackRunning = step.playing;
                                   state.cameraCapture.hasSeenPlayback = true;
                               });
        }
    }

    // Play and pause go to the player, which reports back through its standing.
    recording->send(rootPlayback(PlaybackReducer::View{PlaybackReducer::PlayTapped{}}));
    recording->finish();
    EXPECT_EQ(fakes.toggles, 1);
}

TEST_F(EditorReducerTest, WorkAndPicturesGoToTheTimelineAndTheHistoryHearsOfPuttingInOnlyWhenItChanges)
{
    auto store = makeStore();
    appear(*store);
    // The video is being put into another recording than the one shown. The editor counts as busy
    // even so, which the first field of the view model below expresses.
    const Uuid elsewhere{{0x90, 0x99}};
    auto putIn = [&](double progress) {
        return EditWork{PutInWork{.host = elsewhere, .name = "Guest", .progress = progress}, std::nullopt};
    };
    const EditorWorkViewModel busy{true, false, std::nullopt, std::nullopt};

    fakes.works.yield(putIn(0.2));
    store->receive(rootInternal(Root::WorkUpdated{busy}), [&](auto& state) { state.work = busy; });
    store->receive(rootTimeline(TimelineReducer::Internal{TimelineReducer::WorkUpdated{busy}}),
                   [&](auto& state) { state.timeline.work = busy; });
    store->receive(rootHistory(HistoryReducer::PuttingInChanged{true}),
                   [](auto& state) { state.history.isPuttingIn = true; });
    // isTyping() also answers true while something is being put in, though no text is being
    // edited.
    EXPECT_TRUE(store->state().isTyping());

    fakes.works.yield(putIn(0.6));
    // Progress went from 0.2 to 0.6, but for work elsewhere the view model carries none of it, so
    // it equals the last one. The root and the timeline still receive the update without any
    // change, while the history, told only when putting in starts or ends, hears nothing.
    store->receive(rootInternal(Root::WorkUpdated{busy}));
    store->receive(rootTimeline(TimelineReducer::Internal{TimelineReducer::WorkUpdated{busy}}));

    fakes.works.yield(EditWork::idle());
    store->receive(rootInternal(Root::WorkUpdated{EditorWorkViewModel::idle()}),
                   [](auto& state) { state.work = EditorWorkViewModel::idle(); });
    store->receive(rootTimeline(TimelineReducer::Internal{TimelineReducer::WorkUpdated{EditorWorkViewModel::idle()}}),
                   [](auto& state) { state.timeline.work = EditorWorkViewModel::idle(); });
    store->receive(rootHistory(HistoryReducer::PuttingInChanged{false}),
                   [](auto& state) { state.history.isPuttingIn = false; });

    fakes.pictures.yield(PlayerPictures{.clicks = {1.5}});
    const PicturesViewModel pictures{.clicks = {1.5}};
    // The root stores no pictures of its own, hence no closure; it passes them on and the timeline
    // is where they are held.
    store->receive(rootInternal(Root::PicturesUpdated{pictures}));
    store->receive(rootTimeline(TimelineReducer::Internal{TimelineReducer::PicturesUpdated{pictures}}),
                   [&](auto& state) { state.timeline.pictures = pictures; });
    finishScene(*store);
}

TEST_F(EditorReducerTest, WhatIsLetGoOnThePictureAddsNothingAndClearsWhatWasTold)
{
    auto state = Root::State::make(rootReducerRecording);
    // The state is filled as though files were already held over the picture, with both the shown
    // message and the last logged text present, so the drop has something to clear.
    state.timeline.carrying.picture.told = PictureToldViewModel{"Drop it on the tracks", false};
    state.timeline.carrying.picture.logged = "over the picture: 1 file, told to go to the tracks";
    auto store = makeStore(state);
    store->send(rootPictureDrop(PictureDropReducer::DroppedOnPicture{}), [](auto& state) {
        state.timeline.carrying.picture.told.reset();
        state.timeline.carrying.picture.logged.reset();
    });
    EXPECT_EQ(fakes.dragLines, std::vector<std::string>{"let go on the picture: nothing done"});

    auto leaving = Root::State::make(rootReducerRecording);
    leaving.timeline.carrying.picture.told = PictureToldViewModel{"Only one at a time", true};
    auto left = makeStore(leaving);
    // Leaving clears the message without writing a line. The count of one is the line from the
    // drop above, since the fakes are shared by both stores.
    left->send(rootPictureDrop(PictureDropReducer::LeftPicture{}),
               [](auto& state) { state.timeline.carrying.picture.told.reset(); });
    EXPECT_EQ(fakes.dragLines.size(), 1u);
}

namespace editor_reducer_tests {

// The timeline's sends among what the root received, by name.
std::vector<std::string> timelineSends(const std::vector<Root::Action>& actions)
{
    std::vector<TimelineReducer::Action> timeline;
    // Actions of the other children are passed over, and the order of the timeline's own is kept,
    // which the comparisons below rely on.
    for (const auto& action : actions)
        if (const auto* sent = std::get_if<TimelineReducer::Action>(&action)) timeline.push_back(*sent);
    return timeline_support::relayedNames(timeline);
}

} // namespace editor_reducer_tests

TEST_F(EditorReducerTest, OpeningATakeLaysEveryTrackOnceAndAnEditOnlyTheTracksItChanged)
{
    auto store = makeStore();
    const auto parts = rootReducerParts();
    store->send(rootInternal(Root::RecordingUpdated{parts}), [&](auto& state) {
        state.parts = parts;
        state.panel = rootPanelFor(parts, PanelTab::cursor);
        state.stage = StageViewModelMapper{}.map(parts.canvas);
    });
    store->receive(rootHeader(HeaderReducer::Internal{HeaderReducer::Updated{parts.header}}),
                   [&](auto& state) { rootHeaderShows(state, parts.header); });
    store->receive(rootCapture(CameraCaptureReducer::Internal{
                       CameraCaptureReducer::ContextUpdated{true, parts.timeline.duration}}),
                   [&](auto& state) { state.cameraCapture.duration = parts.timeline.duration; });
    store->receive(rootTimeline(TimelineReducer::Internal{TimelineReducer::RecordingUpdated{parts.timeline}}),
                   [&](auto& state) { rootTimelineTakes(state, parts.timeline); });
    // Looks at the waiting actions without taking them. The list is compared whole, so a track
    // laid twice, missing or out of order fails, and layout.zoom has to follow once all the tracks
    // are laid.
    EXPECT_EQ(editor_reducer_tests::timelineSends(store->pending()),
              (std::vector<std::string>{"layout.laid", "playback.laid", "pieces.laid", "transitions.laid", "zooms.laid",
                                        "zoomAim.laid", "sounds.laid", "clips.laid", "angles.laid", "addMenu.laid",
                                        "carrying.laid", "layout.zoom"}));
    // Without this the opening's sends would still be waiting, and the next list would show them
    // beside those of the edit.
    store->skipReceived();

    // An edit of the recorded sounds comes back: only the sounds are laid again.
    auto edited = parts;
    // Only the sounds' part differs from the opening. The header, looks, canvas and length are
    // equal, so the root's own state takes the new parts and nothing else.
    edited.timeline.sounds.noSoundNote = "No sound was recorded";
    store->send(rootInternal(Root::RecordingUpdated{edited}), [&](auto& state) { state.parts = edited; });
    store->receive(rootTimeline(TimelineReducer::Internal{TimelineReducer::RecordingUpdated{edited.timeline}}),
                   [&](auto& state) { rootTimelineTakes(state, edited.timeline); });
    store->receive(rootHistory(HistoryReducer::RecordingChanged{}), [](auto& state) { state.history.saveWaits = true; });
    EXPECT_EQ(editor_reducer_tests::timelineSends(store->pending()), std::vector<std::string>{"sounds.laid"});
    store->skipReceived();
    store->clock().advance(1);
    // The edit left a save waiting; moving the clock by one second makes it due, and receiving it
    // leaves the history with nothing pending.
    store->receive(rootHistory(HistoryReducer::SaveDue{}), [](auto& state) { state.history.saveWaits = false; });
}
