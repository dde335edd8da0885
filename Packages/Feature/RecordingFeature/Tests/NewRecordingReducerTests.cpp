/*
 * Drives NewRecordingReducer, which joins the source step, the options step and a start bar into
 * one screen. A change in the source step comes back as DidChange; the screen then recomputes the
 * start bar and passes the cameras and the source kind on to the options. DidLoad from the options
 * is the moment a scripted start may fire. A start goes out when canStart() holds, sets isStarting
 * until StartReturned arrives, and turns into a permission request when the camera alone is the
 * source and was never asked for. The helpers rebuild derived state in the order cards, options,
 * start bar.
 */
#include "RecordingFakes.h"
#include "RecordingTestSupport.h"

#include <RecordingFeature/UI/NewRecording/NewRecordingReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

using namespace RecordingFeature;
using namespace RecordingTests;
using FoundationKit::Rect;
using StoreKit::TestStore;
using Screen = NewRecordingReducer;

namespace {

const CameraDevice deskCamera{"cam-1", "Desk Camera", CameraDevice::Kind::external};

// The second display begins at x = 1920, where the first one ends. With one camera in the list,
// the camera kind has a single candidate.
SourceListing twoDisplaysAndACamera()
{
    return {{{SourceCard::Subject::display(1), Rect(0, 0, 1920, 1080), nullptr},
             {SourceCard::Subject::display(2), Rect(1920, 0, 1280, 720), nullptr}},
            {{SourceCard::Subject::window(40, "Files", "Home"), Rect(10, 10, 800, 600), nullptr}},
            {deskCamera},
            true,
            std::nullopt};
}

// Names the variant alternative outright, so the child's action is stored as that child's and no
// conversion has to pick one. Both steps have actions with the same names, such as OnAppear.
Screen::Action sources(SourcesReducer::Action action)
{
    return Screen::Action(std::in_place_type<SourcesReducer::Action>, std::move(action));
}

Screen::Action choices(ChoicesReducer::Action action)
{
    return Screen::Action(std::in_place_type<ChoicesReducer::Action>, std::move(action));
}

Screen::Action view(Screen::View action)
{
    return action;
}

Screen::Action internal(Screen::Internal action)
{
    return action;
}

// Rebuilds the cards from listing, kind and chosen source, so it belongs after changes to those
// three.
void recard(SourcesReducer::State& state)
{
    state.cards = SourceCardsViewModelMapper{}.map({state.listing, state.kind, state.chosen});
}

void refreshOptions(ChoicesReducer::State& state)
{
    state.options = OptionsViewModelMapper{}.map({state.sound, state.canRecordMicrophone, state.cameraID,
                                                  state.cameras, state.countdown, state.fps, state.permissions,
                                                  state.isCameraOnly});
}

// The start bar is derived from the headline of the cards. The cards have to be rebuilt first, or
// the bar would repeat the old headline. The shortcut text must equal the one given to the reducer
// under test.
StartViewModel startFor(const SourcesReducer::State& state)
{
    return StartViewModelMapper("Ctrl+Alt+Meta+R").map(state.cards.headline);
}

// The microphone stays allowed here; the tests of this screen vary the camera and the screen
// permission.
PermissionsViewModel permissions(DeviceStanding camera, bool screenAllowed = true)
{
    return PermissionsViewModelMapper(true).map({screenAllowed, true, DeviceStanding::allowed, camera});
}

// Both steps loaded, display 1 chosen, everything allowed: a screen ready to start.
Screen::State ready()
{
    Screen::State state;
    // The listing comes first because the cameras of the options are copied from it and the cards
    // are built from it; the start bar comes last because it reads the cards.
    state.sources.listing = SourcesViewModelMapper{}.map(twoDisplaysAndACamera());
    state.sources.chosen = SourceID::display(1);
    state.sources.hasReadKept = true;
    recard(state.sources);
    state.choices.cameras = state.sources.listing.cameras;
    state.choices.canRecordMicrophone = true;
    state.choices.permissions = permissions(DeviceStanding::allowed);
    // canStart() stays false until this is set, however complete the rest of the state is.
    state.choices.hasLoaded = true;
    refreshOptions(state.choices);
    state.start = startFor(state.sources);
    return state;
}

// The same with the camera alone as the source.
Screen::State readyWithTheCamera(DeviceStanding camera)
{
    auto state = ready();
    state.sources.kind = SourceKind::camera;
    state.sources.chosen = SourceID::camera("cam-1");
    recard(state.sources);
    // Set by hand, since no SourceKindChanged action runs while a state is put together. The
    // cards, options and start bar built by ready() are then out of date and are all rebuilt.
    state.choices.isCameraOnly = true;
    state.choices.permissions = permissions(camera);
    refreshOptions(state.choices);
    state.start = startFor(state.sources);
    return state;
}

struct NewRecordingReducerTest : testing::Test {
    RecordingFakes fakes;

    std::function<void(StoreKit::DependencyValues&)> prepared()
    {
        return [this](StoreKit::DependencyValues& values) { fakes.inject(values); };
    }
    static Screen reducer() { return Screen("Ctrl+Alt+Meta+R", true); }

    // The first appearance with the fakes' kept choice, listing and options, up to both steps loaded;
    // `whenLoaded` is what the options' arrival changes on the screen itself.
    void appear(TestStore<Screen>& store, TestStore<Screen>::Update whenLoaded = {})
    {
        // The screen marks itself as observing and then forwards the appearance to the source step
        // and the options step, in that order. Callers have to fill fakes.listing beforehand,
        // since the steps below expect display 1 to be found in it.
        store.send(view(Screen::OnAppear{}), [](auto& state) { state.isObserving = true; });
        store.receive(sources(SourcesReducer::View{SourcesReducer::OnAppear{}}),
                      [](auto& state) { state.sources.isObserving = true; });
        store.receive(choices(ChoicesReducer::View{ChoicesReducer::OnAppear{}}),
                      [](auto& state) { state.choices.isObserving = true; });
        store.receive(sources(SourcesReducer::Internal{SourcesReducer::SourceChoiceKept{fakes.keptSource.kind,
                                                                                        fakes.keptSource.source}}),
                      [&](auto& state) {
                          state.sources.hasReadKept = true;
                          state.sources.kind = fakes.keptSource.kind;
                          state.sources.chosen = fakes.keptSource.source;
                          recard(state.sources);
                      });
        const auto listing = SourcesViewModelMapper{}.map(fakes.listing);
        // The arrival of the listing settles the choice on display 1. That is a change of the
        // source step, so DidChange follows and sets off the start bar and the two messages to the
        // options.
        store.receive(sources(SourcesReducer::Internal{SourcesReducer::SourcesUpdated{listing}}), [&](auto& state) {
            state.sources.listing = listing;
            state.sources.chosen = SourceID::display(1);
            recard(state.sources);
        });
        store.receive(sources(SourcesReducer::Delegate{SourcesReducer::DidChange{}}),
                      [](auto& state) { state.start = startFor(state.sources); });
        store.receive(choices(ChoicesReducer::Internal{ChoicesReducer::CamerasUpdated{listing.cameras}}),
                      [&](auto& state) {
                          state.choices.cameras = listing.cameras;
                          refreshOptions(state.choices);
                      });
        // A display is not camera-only, which the options assume already, so the message arrives
        // without changing anything.
        store.receive(choices(ChoicesReducer::Internal{ChoicesReducer::SourceKindChanged{SourceKind::display}}));
        const auto& kept = fakes.captureChoices;
        store.receive(choices(ChoicesReducer::Internal{ChoicesReducer::ChoicesLoaded{
                          kept.fps, kept.countdown, kept.sound, kept.cameraID, kept.canRecordMicrophone}}),
                      [&](auto& state) {
                          // Frame rate, countdown, sound and camera are not in this update, so the
                          // helper fits kept choices that equal the starting values: 60 fps, 3,
                          // none and no camera.
                          state.choices.canRecordMicrophone = kept.canRecordMicrophone;
                          state.choices.hasLoaded = true;
                          refreshOptions(state.choices);
                      });
        // The options' load is the last thing to arrive. A scripted start changes the screen in
        // this very step, which is what whenLoaded is for.
        store.receive(choices(ChoicesReducer::Delegate{ChoicesReducer::DidLoad{}}), whenLoaded);
    }

    void finishScene(TestStore<Screen>& store)
    {
        // The screen finishes first and then tells both steps, the sources before the options.
        store.send(internal(Screen::SceneFinished{}), [](auto& state) {
            state.isObserving = false;
            state.isFinished = true;
        });
        store.receive(sources(SourcesReducer::Internal{SourcesReducer::SceneFinished{}}), [](auto& state) {
            state.sources.isObserving = false;
            // The source step also drops its mark of having read the kept choice, whereas the
            // options keep hasLoaded.
            state.sources.hasReadKept = false;
            state.sources.isFinished = true;
        });
        store.receive(choices(ChoicesReducer::Internal{ChoicesReducer::SceneFinished{}}), [](auto& state) {
            state.choices.isObserving = false;
            state.choices.isFinished = true;
        });
    }
};

} // namespace

TEST_F(NewRecordingReducerTest, AppearingStartsBothStepsAndFollowsTheStandingOnce)
{
    fakes.listing = twoDisplaysAndACamera();
    TestStore<Screen> store(Screen::State{}, reducer(), prepared());
    appear(store);
    EXPECT_EQ(store.state().start.headline.text, "Ready to record: Display 1");

    // The screen keeps just whether the standing is idle: a countdown at 3 and a recording both
    // arrive as false, so the second one changes nothing.
    fakes.standings.yield(CaptureStanding::countingDown(3));
    store.receive(internal(Screen::StandingUpdated{{false}}), [](auto& state) { state.standing.isIdle = false; });
    fakes.standings.yield(CaptureStanding::recording({5}));
    store.receive(internal(Screen::StandingUpdated{{false}}));
    fakes.standings.yield(CaptureStanding::idle());
    store.receive(internal(Screen::StandingUpdated{{true}}), [](auto& state) { state.standing.isIdle = true; });

    store.send(view(Screen::OnAppear{}));
    finishScene(store);
    // After finishing, neither this appearance nor the standing yielded next may lead to an
    // action. One stream made and one listing read show that the earlier repeat began nothing
    // either.
    store.send(view(Screen::OnAppear{}));
    fakes.standings.yield(CaptureStanding::starting());
    store.clock().advance(0);
    EXPECT_EQ(fakes.standings.made, 1);
    EXPECT_EQ(fakes.listingsRead, 1);
}

TEST_F(NewRecordingReducerTest, StartIsRefusedWithoutASourceWhileStartingWhileBusyOrWithARefusedCamera)
{
    struct Case {
        const char* name;
        Screen::State state;
    };
    // Each case spoils one condition of a screen that could otherwise start, so a refusal can be
    // traced to that condition.
    auto noSource = ready();
    noSource.sources.chosen.reset();
    auto starting = ready();
    starting.isStarting = true;
    auto busy = ready();
    busy.standing.isIdle = false;
    const std::vector<Case> cases = {
        {"no source", noSource},
        {"already starting", starting},
        {"not idle", busy},
        {"the camera alone, refused", readyWithTheCamera(DeviceStanding::refused)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.state.canStart());
        RecordingFakes caseFakes;
        TestStore<Screen> store(c.state, reducer(), [&](StoreKit::DependencyValues& values) { caseFakes.inject(values); });
        // No update is given, so a refused tap must leave isStarting as it was, including the case
        // where it is already true.
        store.send(view(Screen::StartTapped{}));
        store.clock().advance(0);
        EXPECT_TRUE(caseFakes.starts.empty());
    }
}

TEST_F(NewRecordingReducerTest, NothingStartsBeforeTheKeptChoicesArriveAndThenTheyAreRecorded)
{
    auto initial = ready();
    // Everything else is ready, so the missing load is the one thing that holds the start back.
    initial.choices.hasLoaded = false;
    TestStore<Screen> store(initial, reducer(), prepared());
    EXPECT_FALSE(store.state().canStart());
    store.send(view(Screen::StartTapped{}));
    store.clock().advance(0);
    EXPECT_TRUE(fakes.starts.empty());

    // Sent by hand, as the screen never appeared in this test. The values 30, 0 and both differ
    // from the starting 60, 3 and none, so the request at the end shows that the loaded ones were
    // used.
    store.send(choices(ChoicesReducer::Internal{ChoicesReducer::ChoicesLoaded{30, 0, SoundChoice::both, std::nullopt, true}}),
               [](auto& state) {
                   state.choices.fps = 30;
                   state.choices.countdown = 0;
                   state.choices.sound = SoundChoice::both;
                   state.choices.hasLoaded = true;
                   refreshOptions(state.choices);
               });
    store.receive(choices(ChoicesReducer::Delegate{ChoicesReducer::DidLoad{}}));
    EXPECT_TRUE(store.state().canStart());
    store.send(view(Screen::StartTapped{}), [](auto& state) { state.isStarting = true; });
    store.receive(internal(Screen::StartReturned{}), [](auto& state) { state.isStarting = false; });
    EXPECT_EQ(fakes.starts, (std::vector<CaptureRequest>{{SourceID::display(1), 30, 0, SoundChoice::both, std::nullopt}}));
}

TEST_F(NewRecordingReducerTest, OnlyTheCameraAloneConsultsThePermissions)
{
    auto screenRefused = ready();
    // Camera and screen are both refused, yet a display as the source can start: the screen offers
    // access and leaves the start open.
    screenRefused.choices.permissions = permissions(DeviceStanding::refused, false);
    EXPECT_TRUE(screenRefused.canStart());
    EXPECT_TRUE(screenRefused.showsScreenAccess());
    EXPECT_EQ(screenRefused.selectedStandaloneCameraID(), std::nullopt);

    auto unknown = readyWithTheCamera(DeviceStanding::refused);
    // Unknown permissions do not block the camera either; a standing of refused does.
    unknown.choices.permissions.reset();
    EXPECT_TRUE(unknown.canStart());

    auto camera = readyWithTheCamera(DeviceStanding::allowed);
    // With the camera alone as the source, a missing screen permission is not brought up at all.
    camera.choices.permissions = permissions(DeviceStanding::allowed, false);
    EXPECT_FALSE(camera.showsScreenAccess());
    EXPECT_EQ(camera.selectedStandaloneCameraID(), "cam-1");

    // A camera chosen under another kind is no camera-only preview.
    auto window = ready();
    // The kind is window while the chosen source is a camera, so the ID is withheld: both have to
    // say camera.
    window.sources.kind = SourceKind::window;
    window.sources.chosen = SourceID::camera("cam-1");
    EXPECT_EQ(window.selectedStandaloneCameraID(), std::nullopt);
}

TEST_F(NewRecordingReducerTest, TheCameraNeverAskedForAsksInsteadOfStarting)
{
    TestStore<Screen> store(readyWithTheCamera(DeviceStanding::unasked), reducer(), prepared());
    // The tap changes no state: isStarting stays false, because the screen sends the options step
    // an AllowTapped for the camera and no start goes out.
    store.send(view(Screen::StartTapped{}));
    store.receive(choices(ChoicesReducer::View{ChoicesReducer::AllowTapped{PermissionKind::camera}}));
    store.clock().advance(0);
    EXPECT_EQ(fakes.requested, std::vector<PermissionKind>{PermissionKind::camera});
    EXPECT_TRUE(fakes.starts.empty());
}

TEST_F(NewRecordingReducerTest, AStartCarriesTheOptionsAsHeldAndGoesOutOnce)
{
    fakes.holdStarts = true;
    auto initial = readyWithTheCamera(DeviceStanding::allowed);
    // The options view model is not rebuilt after these assignments, so the request has to come
    // from the fields themselves.
    initial.choices.sound = SoundChoice::both;
    initial.choices.fps = 24;
    initial.choices.countdown = 5;
    initial.choices.cameraID = "cam-1";
    TestStore<Screen> store(initial, reducer(), prepared());
    store.send(view(Screen::StartTapped{}), [](auto& state) { state.isStarting = true; });
    // The first start is still held, so isStarting is true and the second tap is refused; the list
    // below has one request.
    store.send(view(Screen::StartTapped{}));
    store.clock().advance(0);
    // The camera ID is carried along although the same camera is the source: the reducer passes
    // the options on as held and leaves nothing out.
    EXPECT_EQ(fakes.starts, (std::vector<CaptureRequest>{
                                {SourceID::camera("cam-1"), 24, 5, SoundChoice::both, std::string("cam-1")}}));
    fakes.startGate.open(0);
    store.receive(internal(Screen::StartReturned{}), [](auto& state) { state.isStarting = false; });
}

TEST_F(NewRecordingReducerTest, TheStartBarChangesOnlyWithTheSourceStepWhichAlsoTellsTheOptions)
{
    TestStore<Screen> store(ready(), reducer(), prepared());
    // No further action follows a choice in the options, so the start bar is not recomputed for
    // sound or frame rate.
    store.send(choices(ChoicesReducer::View{ChoicesReducer::SoundChosen{SoundChoice::computer}}), [](auto& state) {
        state.choices.sound = SoundChoice::computer;
        refreshOptions(state.choices);
    });
    store.send(choices(ChoicesReducer::View{ChoicesReducer::FpsChosen{30}}), [](auto& state) {
        state.choices.fps = 30;
        refreshOptions(state.choices);
    });

    // Switching to windows empties the choice even though a window is listed. That is why the
    // headline then asks for one and canStart() is false.
    store.send(sources(SourcesReducer::View{SourcesReducer::KindChosen{SourceKind::window}}), [](auto& state) {
        state.sources.kind = SourceKind::window;
        state.sources.chosen.reset();
        recard(state.sources);
    });
    store.receive(sources(SourcesReducer::Delegate{SourcesReducer::DidChange{}}), [](auto& state) {
        state.start = startFor(state.sources);
    });
    // The cameras go first, then the kind, even when the cameras did not change.
    store.receive(choices(ChoicesReducer::Internal{ChoicesReducer::CamerasUpdated{store.state().sources.listing.cameras}}));
    store.receive(choices(ChoicesReducer::Internal{ChoicesReducer::SourceKindChanged{SourceKind::window}}));
    EXPECT_EQ(store.state().start.headline, (HeadlineViewModel{"Choose a window first.", true}));
    EXPECT_FALSE(store.state().canStart());

    store.send(sources(SourcesReducer::View{SourcesReducer::KindChosen{SourceKind::camera}}), [](auto& state) {
        state.sources.kind = SourceKind::camera;
        // Unlike the window kind, the camera kind ends up with a choice by itself, here cam-1, the
        // one camera listed.
        state.sources.chosen = SourceID::camera("cam-1");
        recard(state.sources);
    });
    store.receive(sources(SourcesReducer::Delegate{SourcesReducer::DidChange{}}), [](auto& state) {
        state.start = startFor(state.sources);
    });
    store.receive(choices(ChoicesReducer::Internal{ChoicesReducer::CamerasUpdated{store.state().sources.listing.cameras}}));
    // The first kind message that changes something: display and window both left isCameraOnly
    // false, and the camera turns it to true and rebuilds the options.
    store.receive(choices(ChoicesReducer::Internal{ChoicesReducer::SourceKindChanged{SourceKind::camera}}),
                  [](auto& state) {
                      state.choices.isCameraOnly = true;
                      refreshOptions(state.choices);
                  });
    EXPECT_EQ(store.state().start.headline.text, "Ready to record: Desk Camera");
}

TEST_F(NewRecordingReducerTest, TheScriptedStartWaitsForBothLoadsAndFiresOnce)
{
    fakes.listing = twoDisplaysAndACamera();
    Screen::State initial;
    initial.scriptedStart = true;
    TestStore<Screen> store(initial, reducer(), prepared());
    // The sources load first: the options have not, so nothing starts yet. The options' load then starts it.
    appear(store, [](auto& state) {
        // Both flags change in the same step as DidLoad, with no tap in between.
        // hasStartedScripted then stays set, while isStarting is cleared when the start returns.
        state.hasStartedScripted = true;
        state.isStarting = true;
    });
    store.receive(internal(Screen::StartReturned{}), [](auto& state) { state.isStarting = false; });
    EXPECT_EQ(fakes.starts, (std::vector<CaptureRequest>{{SourceID::display(1), 60, 3, SoundChoice::none, std::nullopt}}));

    // A later change of the source step that could start does not start again.
    store.send(sources(SourcesReducer::View{SourcesReducer::SourceChosen{SourceID::display(2)}}), [](auto& state) {
        state.sources.chosen = SourceID::display(2);
        recard(state.sources);
    });
    store.receive(sources(SourcesReducer::Delegate{SourcesReducer::DidChange{}}),
                  [](auto& state) { state.start = startFor(state.sources); });
    store.receive(choices(ChoicesReducer::Internal{ChoicesReducer::CamerasUpdated{store.state().sources.listing.cameras}}));
    store.receive(choices(ChoicesReducer::Internal{ChoicesReducer::SourceKindChanged{SourceKind::display}}));
    EXPECT_EQ(fakes.starts.size(), 1u);
    finishScene(store);
}

TEST_F(NewRecordingReducerTest, AScriptedStartEndingInTheCameraRequestIsNotTriedAgain)
{
    auto initial = readyWithTheCamera(DeviceStanding::unasked);
    initial.scriptedStart = true;
    initial.choices.hasLoaded = false;
    TestStore<Screen> store(initial, reducer(), prepared());
    // A DidLoad while hasLoaded is still false does not use up the scripted start: the state is
    // checked, not just the message.
    store.send(choices(ChoicesReducer::Delegate{ChoicesReducer::DidLoad{}}));
    store.send(choices(ChoicesReducer::Internal{ChoicesReducer::ChoicesLoaded{60, 3, SoundChoice::none, std::nullopt, true}}),
               [](auto& state) {
                   state.choices.hasLoaded = true;
                   refreshOptions(state.choices);
               });
    // The one scripted try counts as spent although it ends in a camera request; isStarting is not
    // set, because nothing was started.
    store.receive(choices(ChoicesReducer::Delegate{ChoicesReducer::DidLoad{}}),
                  [](auto& state) { state.hasStartedScripted = true; });
    store.receive(choices(ChoicesReducer::View{ChoicesReducer::AllowTapped{PermissionKind::camera}}));
    // A further DidLoad must not ask again, so the list of requests holds the camera once.
    store.send(choices(ChoicesReducer::Delegate{ChoicesReducer::DidLoad{}}));
    store.clock().advance(0);
    EXPECT_EQ(fakes.requested, std::vector<PermissionKind>{PermissionKind::camera});
    EXPECT_TRUE(fakes.starts.empty());
}

TEST_F(NewRecordingReducerTest, FinishingDuringAStartStopsFollowingTheStandingButTheReturnStillClearsStarting)
{
    fakes.listing = twoDisplaysAndACamera();
    // Keeps the start under way until the gate opens, so that the scene can finish in the middle
    // of it.
    fakes.holdStarts = true;
    TestStore<Screen> store(Screen::State{}, reducer(), prepared());
    appear(store);
    store.send(view(Screen::StartTapped{}), [](auto& state) { state.isStarting = true; });
    finishScene(store);
    // Yielded after the finish, this standing must not arrive as an action. The start itself is
    // not cancelled: once the gate opens, its return still comes through and clears isStarting.
    fakes.standings.yield(CaptureStanding::starting());
    fakes.startGate.open(0);
    store.receive(internal(Screen::StartReturned{}), [](auto& state) { state.isStarting = false; });
    EXPECT_EQ(fakes.starts.size(), 1u);
}

TEST_F(NewRecordingReducerTest, BackAndPermissionsGoToTheSceneDelegate)
{
    TestStore<Screen> store(ready(), reducer(), prepared());
    // Neither tap changes the state; each one shows up as an output to the delegate, in the order
    // of the taps.
    store.send(view(Screen::BackTapped{}));
    store.send(view(Screen::PermissionsTapped{}));
    store.clock().advance(0);
    EXPECT_EQ(fakes.outputs, (std::vector<RecordingSceneOutput>{RecordingSceneOutput::back, RecordingSceneOutput::permissions}));
}

TEST(RecordingSceneDelegate, TheLiveDelegateSwallowsOutputsAndTheTestOneReportsItsMisuse)
{
    // Has to exist before the delegates are used, since it collects the issues reported from then
    // on.
    IssueCapture capture;
    // The live value does nothing with an output and reports nothing. It is a plain default: the
    // coordinator puts its own delegate into the store to reach the host.
    const auto live = RecordingSceneDelegate::liveValue();
    live.handle(RecordingSceneOutput::back);
    live.handle(RecordingSceneOutput::permissions);
    EXPECT_TRUE(capture.issues.empty());
    // The test value reports its use as an issue, so a test that forgets to override the delegate
    // learns of it by name.
    RecordingSceneDelegate::testValue().handle(RecordingSceneOutput::back);
    EXPECT_EQ(capture.issues, std::vector<std::string>{"RecordingSceneDelegate was used without being overridden."});
    EXPECT_NE(RecordingSceneOutput::back, RecordingSceneOutput::permissions);
}
