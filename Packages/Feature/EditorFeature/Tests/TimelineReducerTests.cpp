/*
 * Drives the timeline's reducer, `TL`, through a test store: a test sends one action with the
 * state change it should make, then receives the follow-up actions that the effects send back, in
 * order. The fixture's fakes are injected into the stores as their dependencies, record what
 * reached them and run on the clock of the store made last. Tests that need tracks on screen start
 * from a state already laid out, so that only the change under test is sent on to the children.
 * Where a long chain matters more than its single steps, the reducer itself supplies the expected
 * changes and the test checks the state it ends in. Expected values that depend on layout are
 * worked out from the state, so they have to be written after the fields they derive from.
 */
#include "TimelineTestSupport.h"

#include <EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/PausePlayerUseCase.h>
#include <EditorFeature/Domain/UseCase/PutInRecordingUseCase.h>
#include <EditorFeature/UI/Log/DecimalText.h>
#include <EditorFeature/UI/Timeline/TimelineRelay.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>

using namespace timeline_support;
using StoreKit::TestStore;

namespace timeline_reducer_tests {

// The order counts, since tests compare this list as a whole with what was received. `layout.zoom`
// stands last because the layout sends it in answer to its own laying, after the timeline has
// queued the other eleven.
const std::vector<std::string> everyChildLaid{"layout.laid",  "playback.laid", "pieces.laid",  "transitions.laid",
                                              "zooms.laid",   "zoomAim.laid",  "sounds.laid",  "clips.laid",
                                              "angles.laid",  "addMenu.laid",  "carrying.laid", "layout.zoom"};

// Lets a test pass a bare case such as `TL::RecordingUpdated{parts}`. C++ applies just one
// user-defined conversion implicitly, so the parameter takes the first step and the return takes
// the second.
TL::Action internal(TL::Internal action)
{
    return action;
}
TL::Action view(TL::View action)
{
    return action;
}

// The fakes belong to the fixture and outlive the stores a test body makes. What they record adds
// up over the stores of one test, so a test with two stores looks at the last entry for the second
// one.
struct TimelineTest : testing::Test {
    TimelineFakes fakes;

    // With no argument the state has neither layout nor recording, so there is no frame and sends
    // are not followed by a laying of the children.
    std::unique_ptr<TestStore<TL>> makeStore(TL::State state = TL::State::make(timelineID, std::nullopt, std::nullopt))
    {
        auto store = std::make_unique<TestStore<TL>>(std::move(state), TL(timelineStopKey),
                                                     [this](StoreKit::DependencyValues& values) { fakes.inject(values); });
        // The clock belongs to the store, so the pointer can be set only once the store exists. A
        // second store takes it over, and time must then be advanced on that one.
        fakes.clock = &store->clock();
        return store;
    }

    // A store whose tracks show `parts`, laid out 1,028 points wide.
    std::unique_ptr<TestStore<TL>> laidStore(const TimelineParts& parts,
                                             const std::function<void(TL::State&)>& also = {})
    {
        auto state = TL::State::make(timelineID, EditorLayout{}, std::nullopt);
        state.layout.zoom.width = 1028;
        state.parts = parts;
        // Runs after the parts are in and before the laying, so a selection, playhead or landing
        // set here is already part of the laid state. Set later, it would show up as an extra
        // change in the first send of the test.
        if (also) also(state);
        timelineLaid(state);
        return makeStore(std::move(state));
    }

    // The state after a re-lay, as the timeline writes it before its sends.
    static void relaidFrame(TL::State& state)
    {
        // Reads the state as it stands, so call it last in an expectation, after parts and
        // selection are written. The result of `frameInput` is dereferenced unchecked: the state
        // must already hold a recording's parts.
        state.frame = TrackFrameMapper().map(*TimelineRelay::frameInput(state));
    }
};

} // namespace timeline_reducer_tests

using namespace timeline_reducer_tests;

TEST_F(TimelineTest, TheFirstRecordingLaysEveryChildOnceAndPicksTheFirstPlacedZoomWhenAsked)
{
    OpeningScript opening;
    opening.picksFirstZoom = true;
    // Two rounds: one recording brings a placed zoom, the other brings none. Both must use up the
    // wish to pick the first zoom.
    for (const std::optional<Uuid> first : {std::optional<Uuid>(Uuid{{0x21}}), std::optional<Uuid>()}) {
        auto store = makeStore(TL::State::make(timelineID, std::nullopt, opening));
        auto parts = timelineParts(60);
        parts.zooms.firstPlaced = first;
        store->send(internal(TL::RecordingUpdated{parts}), [&](TL::State& s) {
            s.parts = parts;
            // Cleared in the round without a zoom too. Were it kept there, the zoom 0x22 that
            // arrives further down would be picked late.
            s.picksFirstZoom = false;
            if (first) s.selection = EditorSelection::zoom(ZoomStretchID::placed(*first));
            relaidFrame(s);
        });
        // A full match, so a child laid twice or out of turn fails as surely as one left out.
        EXPECT_EQ(receiveAllApplied(*store), everyChildLaid);

        // Nothing changed: nothing is sent, not even to the layout.
        store->send(internal(TL::PicturesUpdated{PicturesViewModel::none()}));
        // A later recording with a placed zoom picks nothing.
        auto later = parts;
        // The duration changes along with the zoom, so the recording is a real update that lays
        // the tracks again, and the missing pick is not just a skipped update.
        later.zooms.firstPlaced = Uuid{{0x22}};
        later.duration = 61;
        store->send(internal(TL::RecordingUpdated{later}), [&](TL::State& s) {
            s.parts = later;
            relaidFrame(s);
        });
        receiveAllApplied(*store);
        // In the first round the pick 0x21 is still there; in the second there is still none. The
        // send above expects no change of selection either, so 0x22 has not replaced 0x21.
        EXPECT_EQ(store->state().selection.has_value(), first.has_value());
    }
}

TEST_F(TimelineTest, BeforeTheFirstRecordingPicturesAndWorkAreOnlyKept)
{
    auto store = makeStore();
    const PicturesViewModel pictures{.clicks = {1, 2}};
    // No receive follows this send or the next: without parts there is nothing to lay, so the
    // values wait in the state for the first recording.
    store->send(internal(TL::PicturesUpdated{pictures}), [&](TL::State& s) { s.pictures = pictures; });
    const EditorWorkViewModel work{true, false, std::nullopt, std::nullopt};
    store->send(internal(TL::WorkUpdated{work}), [&](TL::State& s) { s.work = work; });
    EXPECT_FALSE(store->state().frame);
}

TEST_F(TimelineTest, ANewVideoWaitsForTheSwapWithTheReplacementOfWhereItLanded)
{
    fakes.replaceTakes = 1; // the player takes a second to show it
    auto store = laidStore(timelineParts(60));
    // A copy, because the store's parts are replaced further down and a reference would follow
    // them.
    const auto old = *store->state().parts;

    // The same video: taken in at once.
    auto trimmed = old;
    // Only the pieces' part differs, so the re-lay reaches that child alone.
    trimmed.pieces.isTrimmed = true;
    store->send(internal(TL::RecordingUpdated{trimmed}), [&](TL::State& s) {
        s.parts = trimmed;
        relaidFrame(s);
    });
    EXPECT_EQ(receiveAllApplied(*store), std::vector<std::string>{"pieces.laid"});

    // Another video without a landing: no replacement, the parts stay.
    auto other = timelineParts(75, "other.mov");
    // No change is expected here: the tracks go on showing the 60 s recording until the swap
    // reports that the player is ready.
    store->send(internal(TL::RecordingUpdated{other}));
    store->receive(TL::child<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::Arrived{other, std::nullopt}}),
                   [&](TL::State& s) { s.swap.pending = PendingVideo{other, false, false, std::nullopt}; });
    // While a swap is under way even the same video waits.
    store->send(internal(TL::RecordingUpdated{other}));
    // Expects no change, since the pending video already is this one. The arrival neither starts a
    // second swap nor sets the wait back.
    store->receive(TL::child<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::Arrived{other, std::nullopt}}));
    // Matches the one second set in `replaceTakes`; the player's answer is not due before it.
    store->clock().advance(1);
    store->receive(TL::child<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::PlayerAnswered{true}}),
                   [&](TL::State& s) { s.swap.pending->playerReady = true; s.swap.pending.reset(); });
    // Only this report brings the new parts into the state, so tracks and player change over
    // together.
    store->receive(TL::child<VideoSwapReducer>(VideoSwapReducer::Delegate{VideoSwapReducer::Ready{other, std::nullopt}}),
                   [&](TL::State& s) {
                       s.parts = other;
                       relaidFrame(s);
                   });
    receiveAllApplied(*store);
    EXPECT_EQ(fakes.dragLines, std::vector<std::string>{"editor shows 95ABCDEF other.mov, opening it"});
    // One entry although the video arrived twice: the player was asked once, and without a
    // replacement because there was no landing.
    EXPECT_EQ(fakes.replacements, std::vector<std::optional<VideoReplacement>>{std::nullopt});

    // A landing at 12 s: the old 60 s and the new 75 s make a put-in of 15 s.
    auto landed = laidStore(timelineParts(60), [](TL::State& s) {
        // Of these values the 12 is the moment in seconds and the id is the guest's; both return
        // in the replacement below.
        s.carrying.room.join.landing = Landing{1, 80, 12, Uuid{{0x61}}};
    });
    auto longer = timelineParts(75, "joined.mov");
    landed->send(internal(TL::RecordingUpdated{longer}));
    const VideoReplacement replacement{12, 15, Uuid{{0x61}}};
    // The third value of the pending video follows the replacement: true here, false for the
    // arrival without one above.
    landed->receive(TL::child<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::Arrived{longer, replacement}}),
                    [&](TL::State& s) { s.swap.pending = PendingVideo{longer, false, true, std::nullopt}; });
    // Sent while the player still has its second to go, so the swap is caught in the middle of its
    // wait.
    landed->send(internal(TL::SceneFinished{}));
    // The same eight actions that the test of the scene's end lists one by one: seven children,
    // then the transitions' word to their carry.
    EXPECT_EQ(withoutCarryingsOwn(landed->pending()).size(), 8u);
    landed->skipReceived();
    // Runs past the second the player would have needed. The cancelled wait must not answer now,
    // as a late answer would be an action that nobody receives.
    landed->clock().advance(2);
    // The last entry, because the first store has already left its empty replacement in the same
    // fakes.
    EXPECT_EQ(fakes.replacements.back(), replacement);
    EXPECT_EQ(fakes.replacesCancelled, 1);
}

// Else the landing stays and no later let-go between pieces is put in.
TEST_F(TimelineTest, AJoinedVideoThePlayerCannotShowIsToldToTheCarrying)
{
    // Makes the fake player answer `false`, which takes the swap down its failing path. No clock
    // step is needed, as `replaceTakes` is left alone here.
    fakes.replaced = false;
    auto store = laidStore(timelineParts(60), [](TL::State& s) {
        s.carrying.room.join.landing = Landing{1, 80, 12, Uuid{{0x61}}};
    });
    auto longer = timelineParts(75, "joined.mov");
    store->send(internal(TL::RecordingUpdated{longer}));
    const VideoReplacement replacement{12, 15, Uuid{{0x61}}};
    store->receive(TL::child<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::Arrived{longer, replacement}}),
                   [&](TL::State& s) { s.swap.pending = PendingVideo{longer, false, true, std::nullopt}; });
    // The pending video is dropped and the parts are not touched, so the timeline keeps showing
    // what the player still plays.
    store->receive(TL::child<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::PlayerAnswered{false}}),
                   [](TL::State& s) { s.swap.pending.reset(); });
    // The swap cannot reach the carrying by itself. It reports to the timeline, and the timeline
    // passes the word on as the carrying's own internal action.
    store->receive(TL::child<VideoSwapReducer>(VideoSwapReducer::Delegate{VideoSwapReducer::NotShown{}}));
    store->receive(TL::child<CarryingReducer>(CarryingReducer::Internal{CarryingReducer::NotShown{}}));
    // What the carrying does with it is its own tests'.
    store->skipReceived();
    EXPECT_EQ(store->state().parts->videoID, timelineParts(60).videoID);
    // The room lets go of the landing and settles; the scene's end stops its wait.
    EXPECT_FALSE(store->state().carrying.room.join.landing.has_value());
    store->send(internal(TL::SceneFinished{}));
    store->skipReceived();
}

// Each action the store received, expected to change the state as the timeline changes it with the store's own
// use cases (its effects are the store's to run).
void receiveAllReduced(TestStore<TL>& store)
{
    // Asks for the pending actions afresh each time round, because receiving one can queue more.
    // It ends when the chain has run dry.
    while (!store.pending().empty()) {
        // A copy, since receiving takes the action off the queue while the expectation below still
        // needs it.
        const TL::Action action = store.pending().front();
        store.receive(action, [&](TL::State& s) {
            // The reducer looks up its use cases in the current dependency values, so they must be
            // in scope around `reduce`. The returned effect is dropped: the store runs its own,
            // and running both would do the work twice. As the expectation comes from the reducer
            // itself, what a test wants to know about the state belongs in its own checks.
            const StoreKit::detail::CurrentValuesScope scope(&store.dependencies());
            (void)TL(timelineStopKey).reduce(s, action);
        });
    }
}

using Arrival = ArrivalReducer;

// Builds the let-go of a guest at a place between pieces, with its length in seconds. Places count
// from the front edge: with pieces 0–20, 20–40 and 40–60 s, place 1 is the cut at 20 s and place 2
// the one at 40 s.
TL::Action landBetween(int place, Guest guest, double length)
{
    // The action is wrapped level by level, room into carrying into timeline. The in-place tag
    // names the alternative outright instead of leaving the choice to conversion.
    return TL::child<CarryingReducer>(
        CarryingReducer::Action(std::in_place_type<RoomReducer::Action>,
                                RoomReducer::Action(RoomReducer::Internal{RoomReducer::Land{place, std::move(guest), length}})));
}

// The landing of a put-in whose video the player could not show is let go: the next let-go between pieces is
// put in, its replacement is built from its own landing, and it shows with its span.
TEST_F(TimelineTest, AfterAJoinedVideoThatCannotBeShownTheNextLetGoGoesInAndShows)
{
    const Uuid guest{{0x6C}};
    // Used from the front, one for each put-in. There are exactly two, and the fake reads
    // `front()` unchecked, so another let-go in this test needs another outcome here.
    std::deque<PutInOutcome> outcomes{PutInOutcome::joined(20, 32), PutInOutcome::joined(40, 45)};
    // Declared before the store, like the outcomes, because the fake use case holds both by
    // reference and they must outlive it.
    std::vector<double> moments;
    auto state = TL::State::make(timelineID, EditorLayout{}, std::nullopt);
    // The state is laid by hand with the same width as in `laidStore`, since the room needs the
    // extra steps below before a store takes the state over.
    state.layout.zoom.width = 1028;
    state.parts = timelineParts(60, "screen.mov", {{0, 20}, {20, 40}, {40, 60}});
    timelineLaid(state);
    // The carrying root lays its room through an effect, which the laying above drops.
    const StoreKit::DependencyValues laying(StoreKit::DependencyValues::Context::test);
    {
        // The room and the arrival inside it are laid separately, both from the carrying's input
        // and frame, so they agree about the same tracks.
        const StoreKit::detail::CurrentValuesScope scope(&laying);
        (void)RoomReducer().reduce(state.carrying.room, RoomReducer::Internal{RoomReducer::Laid{
                                                           RoomInput::of(*state.carrying.input), *state.carrying.frame}});
        (void)RoomReducer().reduce(state.carrying.room,
                                   Arrival::Action(Arrival::Internal{Arrival::Laid{RoomInput::of(*state.carrying.input),
                                                                                   *state.carrying.frame}}));
    }
    // Three pieces have four places: before the first, two between, and after the last.
    ASSERT_EQ(state.carrying.room.rooms.size(), 4u);
    // Made directly and not through `makeStore`, because the let-go needs three more use cases
    // than the fakes inject.
    TestStore<TL> store(std::move(state), TL(timelineStopKey), [&](StoreKit::DependencyValues& values) {
        fakes.inject(values);
        values.set(PausePlayerUseCase{[]() -> AsyncKit::Task<void> { co_return; }});
        values.set(PutInRecordingUseCase{[&](Guest, Uuid, double moment) -> AsyncKit::Task<PutInOutcome> {
            // Noted before the outcome is handed out, so the list shows where each put-in was
            // asked for, whatever came of it.
            moments.push_back(moment);
            const PutInOutcome next = outcomes.front();
            outcomes.pop_front();
            co_return next;
        }});
        values.set(GetRecordingPictureUseCase{
            [](Uuid) -> AsyncKit::Task<std::optional<Picture>> { co_return std::nullopt; }});
    });
    // `makeStore` does this for the other tests; here it has to be done by hand, before the first
    // action that may wait on the clock.
    fakes.clock = &store.clock();
    // Sends with the reducer's own result as the expectation, then takes in all that follows.
    // Anything waiting on the clock stays behind until `runFor`.
    const auto sendReduced = [&](const TL::Action& action) {
        store.send(action, [&](TL::State& s) {
            const StoreKit::detail::CurrentValuesScope scope(&store.dependencies());
            (void)TL(timelineStopKey).reduce(s, action);
        });
        receiveAllReduced(store);
    };
    // Advancing the clock only lets due effects queue their actions; they have to be received as
    // well before the state shows them.
    const auto runFor = [&](double seconds) {
        store.clock().advance(seconds);
        receiveAllReduced(store);
    };

    // Let go at 20 s, joined while the room settles, reported once it has.
    sendReduced(landBetween(1, Guest::recording(guest), 12));
    runFor(0.5);
    // Taken from the state and not written as a number, because it depends on the layout. The
    // landing must exist by now, as it is dereferenced unchecked.
    const double width = store.state().carrying.room.join.landing->width;
    // The span is the put-in's outcome, 20 to 32 s for the 12 s guest, together with the width of
    // the landing. It waits here until the joined recording arrives.
    EXPECT_EQ(store.state().swap.joinedEarly, (JoinedSpan{20, 32, width}));

    // The joined video cannot be shown: the room closes and holds nothing.
    fakes.replaced = false;
    sendReduced(internal(TL::RecordingUpdated{timelineParts(72, "joined.mov", {{0, 20}, {20, 32}, {32, 72}})}));
    // Starts where the guest landed, at 20 s, and lasts the difference of the two recordings: 72 −
    // 60 = 12 s.
    EXPECT_EQ(fakes.replacements.back(), (VideoReplacement{20, 12, guest}));
    // A reference into the live state, so the checks below read it after the failed swap and
    // before anything else is sent.
    const RoomReducer::State& room = store.state().carrying.room;
    EXPECT_FALSE(room.join.landing);
    EXPECT_FALSE(room.join.joined);
    EXPECT_FALSE(room.making);
    // A room left open would keep a gap in the tracks for a guest that is not shown.
    EXPECT_TRUE(std::all_of(room.rooms.begin(), room.rooms.end(), [](double w) { return w == 0; }));
    EXPECT_FALSE(store.state().swap.pending);
    // The tracks still show the 60 s recording. The next let-go is placed on it, and the next
    // replacement is measured against it.
    EXPECT_EQ(store.state().parts->videoID, "screen.mov");
    runFor(0.5);

    // The next let-go, at 40 s, goes in and shows.
    fakes.replaced = true;
    // Place 2 is the cut at 40 s in the recording still shown. It would be a different cut in the
    // joined one, whose pieces begin at 0, 20 and 32 s.
    sendReduced(landBetween(2, Guest::recording(guest), 5));
    runFor(0.5);
    const double second = store.state().carrying.room.join.landing->width;
    // Holds both guests: 60 + 12 + 5 = 77 s, with the second at 40 to 45 s.
    const auto shown = timelineParts(77, "joined-again.mov", {{0, 20}, {20, 32}, {32, 40}, {40, 45}, {45, 77}});
    sendReduced(internal(TL::RecordingUpdated{shown}));
    // The length is 77 − 60 = 17 s and not the guest's own 5 s, because the 72 s recording was
    // never shown. The start of 40 s comes from the second landing; a landing left from the first
    // would give 20 s.
    EXPECT_EQ(fakes.replacements.back(), (VideoReplacement{40, 17, guest}));
    EXPECT_EQ(store.state().parts, shown);
    // The new stretch starts at the width the room had when the guest was let go, so the tracks do
    // not jump as the room gives way to it.
    EXPECT_EQ(store.state().carrying.room.arrival.arrival, (TimeScale::Arrival{40, 45, second}));
    EXPECT_FALSE(store.state().carrying.room.join.landing);
    // Both let-gos reached the use case, each at its own cut. A landing still held from the first
    // would have kept the second out.
    EXPECT_EQ(moments, (std::vector<double>{20, 40}));
    // Looks for a line anywhere in the log, as the first, failed swap has written there too.
    const auto logged = [&](const std::string& line) {
        return std::find(fakes.dragLines.begin(), fakes.dragLines.end(), line) != fakes.dragLines.end();
    };
    EXPECT_TRUE(logged("editor shows 95ABCDEF joined-again.mov, handed it open"));
    EXPECT_TRUE(logged("the new stretch opens out from " + decimalText(second) + " points"));
    runFor(2);
    EXPECT_FALSE(store.state().carrying.room.join.joined);
}

TEST_F(TimelineTest, AJoinedVideoPicksThePieceThatArrivedAndTellsTheCarrying)
{
    auto store = laidStore(timelineParts(60));
    // The join is reported before its recording arrives, so the swap has to keep the span until
    // then.
    store->send(TL::child<CarryingReducer>(CarryingReducer::Delegate{CarryingReducer::Joined{{20, 35, 90}}}));
    store->receive(TL::child<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::Joined{{20, 35, 90}}}),
                   [](TL::State& s) { s.swap.joinedEarly = JoinedSpan{20, 35, 90}; });

    // Three pieces: the guest took 20...35 s.
    auto joined = timelineParts(75, "joined.mov", {{0, 20}, {20, 35}, {35, 75}});
    store->send(internal(TL::RecordingUpdated{joined}));
    store->receive(TL::child<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::Arrived{joined, std::nullopt}}),
                   [&](TL::State& s) {
                       // The span moves from `joinedEarly` into the pending video. Left behind, it
                       // would be taken for the next recording as well.
                       s.swap.pending = PendingVideo{joined, false, false, JoinedSpan{20, 35, 90}};
                       s.swap.joinedEarly.reset();
                   });
    store->receive(TL::child<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::PlayerAnswered{true}}),
                   [&](TL::State& s) { s.swap.pending.reset(); });
    store->receive(TL::child<VideoSwapReducer>(
                       VideoSwapReducer::Delegate{VideoSwapReducer::Ready{joined, JoinedSpan{20, 35, 90}}}),
                   [&](TL::State& s) {
                       s.parts = joined;
                       // Found through the span: the piece from 20 to 35 s is the second of three,
                       // so its index is 1.
                       s.selection = EditorSelection::piece(1);
                       relaidFrame(s);
                   });
    // The arrival is told after the re-lay's own sends (the layout's zoom hears of its frame after both).
    const auto pending = withoutCarryingsOwn(store->pending());
    // 18: the pieces tell their ends, the transitions their carry and blocks, and the aim, the clips and the angles
    // their drags, of the new frame last.
    ASSERT_EQ(pending.size(), 18u) << testing::PrintToString(relayedNames(pending));
    EXPECT_EQ(pending[10], TL::child<CarryingReducer>(CarryingReducer::Internal{CarryingReducer::Arrive{}}));
    receiveAllApplied(*store);
    EXPECT_EQ(fakes.dragLines, std::vector<std::string>{"editor shows 95ABCDEF joined.mov, handed it open"});
}

TEST_F(TimelineTest, APickBecomesTheSelectionAndOpensItsTabAfterTheRelay)
{
    const Uuid id{{0x33}};
    struct Case {
        const char* name;
        TL::Action action;
        std::optional<EditorSelection> selection;
        std::optional<PanelTab> tab;
    };
    // A zoom opens its tab whether pressed or placed, a clip only when placed, and the other picks
    // open none. The last case picks nothing and clears the selection.
    const std::vector<Case> cases{
        {"a zoom pressed", TL::child<ZoomsReducer>(ZoomsReducer::Delegate{ZoomsReducer::Picked{
                               {EditorSelection::zoom(ZoomStretchID::clicks(3)), PickWay::pressed}}}),
         EditorSelection::zoom(ZoomStretchID::clicks(3)), PanelTab::zoom},
        {"a zoom placed", TL::child<ZoomsReducer>(ZoomsReducer::Delegate{ZoomsReducer::PlacedReport{{Placed::Zoom{id}}}}),
         EditorSelection::zoom(ZoomStretchID::placed(id)), PanelTab::zoom},
        {"a clip pressed", TL::child<ClipsReducer>(ClipsReducer::Delegate{ClipsReducer::Picked{
                               {EditorSelection::clip(id), PickWay::pressed}}}),
         EditorSelection::clip(id), std::nullopt},
        {"a clip placed", TL::child<ClipsReducer>(ClipsReducer::Delegate{ClipsReducer::PlacedReport{{Placed::Clip{id}}}}),
         EditorSelection::clip(id), PanelTab::audio},
        {"a transition placed", TL::child<TransitionsReducer>(TransitionsReducer::Delegate{
                                    TransitionsReducer::PlacedReport{{Placed::Transition{id}}}}),
         EditorSelection::transition(id), std::nullopt},
        {"a piece pressed", TL::child<PiecesReducer>(PiecesReducer::Delegate{PiecesReducer::Picked{
                                {EditorSelection::piece(2), PickWay::pressed}}}),
         EditorSelection::piece(2), std::nullopt},
        {"nothing", TL::child<PlaybackReducer>(PlaybackReducer::Delegate{PlaybackReducer::Picked{
                        {std::nullopt, PickWay::pressed}}}),
         std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with another piece selected, so that the pick, including the empty one, is a real
        // change.
        auto store = laidStore(timelineParts(60), [](TL::State& s) { s.selection = EditorSelection::piece(0); });
        store->send(c.action, [&](TL::State& s) {
            s.selection = c.selection;
            relaidFrame(s);
        });
        // The relay's sends, then the tab; only the layout's zoom, told by the layout, comes after it.
        const auto pending = store->pending();
        const auto names = relayedNames(pending);
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names.back(), "layout.zoom");
        EXPECT_EQ(names.front(), "layout.laid"); // the selection is in the frame: the children are laid
        const auto relayed = withoutCarryingsOwn(pending);
        // Goes over the copy taken above, since receiving alters the store's own queue.
        for (const auto& action : pending) {
            if (std::holds_alternative<TL::Delegate>(action)) {
                // Stops the test when a tab is opened that the case does not expect; the receive
                // below dereferences `c.tab`.
                ASSERT_TRUE(c.tab);
                // Before the layout's zoom, the pieces' word to their ends, the transitions' two to their carry and
                // blocks, and the aim's, the clips' and the angles' to their drags.
                EXPECT_EQ(action, relayed[relayed.size() - 8]);
                store->receive(TL::Delegate{TL::TabOpened{*c.tab}});
            } else {
                receiveApplied(*store, action);
            }
        }
        // The loop checks a tab action if it meets one. This count also fails a case whose tab
        // never came.
        EXPECT_EQ(std::count_if(pending.begin(), pending.end(),
                                [](const TL::Action& a) { return std::holds_alternative<TL::Delegate>(a); }),
                  c.tab ? 1 : 0);
    }
}

TEST_F(TimelineTest, CutAndDeleteGoToTheRangeOrTheKeysWithTheSelection)
{
    const auto range = RodeDid::ClosedRange{2, 4};
    struct Case {
        const char* name;
        std::optional<RodeDid::ClosedRange> range;
        std::optional<EditorSelection> selection;
        std::optional<TL::Action> deleted;
        // Two by default, so that with neither range nor selection it is unclear which piece is
        // meant and nothing is deleted. The last case sets 1.
        int pieces = 2;
    };
    const std::vector<Case> cases{
        {"a range and a selection cut the range", range, EditorSelection::piece(1),
         TL::child<PiecesReducer>(PiecesReducer::View{PiecesReducer::CutSelectedRangeTapped{}})},
        {"a selection is deleted", std::nullopt, EditorSelection::piece(1),
         TL::child<KeysReducer>(KeysReducer::Internal{KeysReducer::Delete{EditorSelection::piece(1)}})},
        {"neither: nothing", std::nullopt, std::nullopt, std::nullopt},
        {"neither on an uncut recording: its only piece is asked for, to say why it stays", std::nullopt,
         std::nullopt, TL::child<KeysReducer>(KeysReducer::Internal{KeysReducer::Delete{EditorSelection::piece(0)}}),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has no recording, so clearing the selection lays nothing and the receives below hold
        // only the traffic of the keys and the pieces.
        auto state = TL::State::make(timelineID, std::nullopt, std::nullopt);
        state.pieces.selectedRange = c.range;
        state.selection = c.selection;
        // Written directly, because no recording is sent that would bring the count.
        state.pieces.part.pieceCount = c.pieces;
        auto store = makeStore(state);
        store->send(view(TL::DeletePressed{}));
        // The range is tested first, as the reducer prefers it: the first case has a selection
        // too, and that must survive the cut.
        if (c.range) {
            store->receive(*c.deleted, [](TL::State& s) { s.pieces.selectedRange.reset(); });
            store->receive(TL::child<PiecesReducer>(PiecesReducer::Internal{PiecesReducer::Answered{ChangeOutcome::done()}}));
        } else if (c.deleted) {
            store->receive(*c.deleted);
            store->receive(TL::child<KeysReducer>(
                KeysReducer::Internal{KeysReducer::DeleteAnswered{ChangeOutcome::done(), true}}));
            // In the case without a selection the reset changes nothing, yet the action still
            // comes.
            store->receive(TL::child<KeysReducer>(KeysReducer::Delegate{KeysReducer::PickingCleared{}}),
                           [](TL::State& s) { s.selection.reset(); });
        }
        // Read after the delete, because the cut goes out with whatever is selected by then: still
        // piece 1 after a range was cut, nothing after a delete.
        const auto selection = store->state().selection;
        store->send(view(TL::CutTapped{}));
        store->receive(TL::child<KeysReducer>(KeysReducer::Internal{KeysReducer::Cut{selection}}));
        store->receive(TL::child<KeysReducer>(KeysReducer::Internal{KeysReducer::CutAnswered{ChangeOutcome::done()}}));
    }
}

TEST_F(TimelineTest, AnAngleShownPicksItsPieceUnlessPlaying)
{
    const Uuid piece{{0x44}};
    struct Case {
        const char* name;
        bool playing;
        std::optional<Uuid> shown;
        std::optional<EditorSelection> before;
        std::optional<EditorSelection> after;
    };
    // While playing, the piece on show changes by itself, so it must not take over the selection.
    // A pick of an angle is cleared then, as it would point to a piece no longer shown; a pick of
    // another kind stays.
    const std::vector<Case> cases{
        {"paused, a piece", false, piece, EditorSelection::piece(0), EditorSelection::angle(piece)},
        {"playing clears an angle pick", true, piece, EditorSelection::angle(Uuid{{9}}), std::nullopt},
        {"playing keeps another pick", true, piece, EditorSelection::piece(0), EditorSelection::piece(0)},
        {"no piece clears an angle pick", false, std::nullopt, EditorSelection::angle(Uuid{{9}}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = laidStore(timelineParts(60), [&](TL::State& s) {
            s.selection = c.before;
            s.playback.isPlaying = c.playing;
        });
        store->send(TL::child<AnglesReducer>(AnglesReducer::Delegate{AnglesReducer::AngleShown{c.shown}}),
                    [&](TL::State& s) {
                        s.selection = c.after;
                        // Written for all cases. Where the selection is kept, the same frame comes
                        // out again and the expectation still holds.
                        relaidFrame(s);
                    });
        receiveAllApplied(*store);
    }
}

TEST_F(TimelineTest, TheSnapPlayheadIsCapturedOnceWhileAGripIsHeld)
{
    auto state = TL::State::make(timelineID, std::nullopt, std::nullopt);
    state.playback.playhead = 7.5;
    auto store = makeStore(state);
    const auto dragged = TL::child<PiecesReducer>(PieceEndsReducer::Action(
        PieceEndsReducer::View{PieceEndsReducer::PieceEndDragged{1, true, 100, 120}}));
    store->send(dragged); // no grip: nothing

    // The same state with a grip on the start of piece 1, in a new store, so that the grip is the
    // only difference from the send above.
    store = makeStore([&] {
        auto held = state;
        held.pieces.ends.grip = PieceEndsReducer::PieceGrip{1, true, 3};
        return held;
    }());
    store->send(dragged);
    store->receive(TL::child<PiecesReducer>(PieceEndsReducer::Action(
                       PieceEndsReducer::Internal{PieceEndsReducer::SnapPlayheadCaptured{7.5}})),
                   [](TL::State& s) { s.pieces.ends.snapPlayhead = 7.5; });
    // The drag goes on from 120 to 130 points without a second capture: the playhead taken at the
    // first step holds for the whole grip.
    store->send(TL::child<PiecesReducer>(PieceEndsReducer::Action(
        PieceEndsReducer::View{PieceEndsReducer::PieceEndDraggedBypassingSnap{1, true, 100, 130}})));
    // Grip and captured playhead go together, so the next drag captures the playhead of its own
    // time.
    store->send(TL::child<PiecesReducer>(PieceEndsReducer::Action(PieceEndsReducer::View{PieceEndsReducer::PieceEndLetGo{}})),
                [](TL::State& s) {
                    s.pieces.ends.grip.reset();
                    s.pieces.ends.snapPlayhead.reset();
                });
}

// A grip beside a cut: the first step picks, opens the cut and captures the playhead once; the re-lay unfolds
// the cut's gap on the tracks, and the let-go folds it again.
TEST_F(TimelineTest, AGripBesideACutOpensItsGapForTheDrag)
{
    // The second from 4 to 5 s is missing between the two pieces; that is the gap the drag will
    // open.
    auto parts = timelineParts(10, "screen.mov", {{0, 4}, {5, 10}});
    const Uuid cut = *Uuid::parse("95ABCDEF-0000-4000-8000-0000000000C1");
    parts.reel.pieces[1].cutBefore = cut;
    parts.pieces.isCut = true;
    parts.pieces.pieceCount = 2;
    auto store = laidStore(parts, [](TL::State& s) { s.playback.playhead = 2.5; });
    // A copy, because the store's frame is replaced once the gap opens and the checks compare the
    // two.
    const auto folded = *store->state().frame;
    const double start = folded.drawn.x(5);
    // Folded, the gap has no width: the end of the first piece and the start of the second lie on
    // the same point.
    EXPECT_DOUBLE_EQ(start, folded.drawn.x(4));

    // Each step carries the point where the drag began, and `x` is where it is now.
    const auto drag = [&](double x) {
        return TL::child<PiecesReducer>(
            PieceEndsReducer::Action(PieceEndsReducer::View{PieceEndsReducer::PieceEndDragged{1, true, start, x}}));
    };
    const double pace = folded.plain.pointsPerSecond();
    // The first step has not moved yet. It takes hold of the end and opens the gap, but sends no
    // change of the recording.
    store->send(drag(start), [&](TL::State& s) {
        s.pieces.ends.grip = PieceEndsReducer::PieceGrip{1, true, 0};
        s.pieces.ends.gesture = Uuid{};
        // The gap lasts 5 − 4 = 1 s, so it needs one second's worth of points, which is `pace`.
        // Moving the offset on by the same amount keeps the gripped start under the pointer while
        // the tracks widen to its left.
        s.pieces.ends.opened = OpenedCut{cut, pace, folded.plain.offset + pace};
    });
    // Passes over the pick, the captured playhead and the re-lay one by one; the checks below look
    // at what they left in the state.
    store->skipReceived();
    const auto& ends = store->state().pieces.ends;
    EXPECT_EQ(ends.snapPlayhead, 2.5);
    ASSERT_TRUE(ends.opened);
    EXPECT_EQ(ends.opened->cut, cut);
    EXPECT_EQ(store->state().selection, EditorSelection::piece(1));
    const auto& opened = *store->state().frame;
    EXPECT_TRUE(opened.isOpened);
    // The gripped start keeps its place; the gap opens to its left at the frame's pace.
    EXPECT_NEAR(opened.drawn.x(5), start, 1e-9);
    EXPECT_NEAR(opened.drawn.x(5) - opened.drawn.x(4), folded.plain.pointsPerSecond(), 1e-9);

    store->send(drag(start + 10), [&](TL::State& s) {
        // The time is read from the frame as it is now, with the gap open. The folded frame has
        // another offset and would give another time for the same point.
        s.pieces.ends.lastSent = RecordingChange{RecordingChange::MovePieceEnd{1, true, s.frame->plain.time(start + 10)}};
    });
    store->receive(TL::child<PiecesReducer>(PieceEndsReducer::Action{
        PieceEndsReducer::Internal{PieceEndsReducer::Answered{ChangeOutcome::done()}}}));
    // Still the playhead from the first step, although this was the second.
    EXPECT_EQ(store->state().pieces.ends.snapPlayhead, 2.5);
    // One change for two steps: the step that did not move sent none.
    EXPECT_EQ(fakes.changes.size(), 1u);
    // All that the drag held is cleared at once. Without `opened` the next laying folds the gap,
    // and without `lastSent` a new drag is not compared with this one.
    store->send(TL::child<PiecesReducer>(PieceEndsReducer::Action(PieceEndsReducer::View{PieceEndsReducer::PieceEndLetGo{}})),
                [](TL::State& s) {
                    s.pieces.ends.grip.reset();
                    s.pieces.ends.snapPlayhead.reset();
                    s.pieces.ends.opened.reset();
                    s.pieces.ends.gesture.reset();
                    s.pieces.ends.lastSent.reset();
                });
    store->skipReceived();
    EXPECT_FALSE(store->state().frame->isOpened);
    // The last move goes out once more; its answer comes after the re-lay.
    store->receive(TL::child<PiecesReducer>(PieceEndsReducer::Action{
        PieceEndsReducer::Internal{PieceEndsReducer::Answered{ChangeOutcome::done()}}}));
    // The move itself and its repeat at the let-go.
    EXPECT_EQ(fakes.changes.size(), 2u);
}

TEST_F(TimelineTest, TheScenesEndReachesTheSevenChildrenThatKeepWorkInOrder)
{
    auto store = makeStore();
    store->send(internal(TL::SceneFinished{}));
    // The order is part of the check. The transitions' word to their own carry comes last because
    // it is their answer, queued after the timeline's seven.
    const std::vector<TL::Action> told{
        TL::child<PlaybackReducer>(PlaybackReducer::Internal{PlaybackReducer::SceneFinished{}}),
        TL::child<TracksLayoutReducer>(TracksLayoutReducer::Internal{TracksLayoutReducer::SceneFinished{}}),
        TL::child<TransitionsReducer>(TransitionsReducer::Internal{TransitionsReducer::SceneFinished{}}),
        TL::child<ZoomAimReducer>(ZoomAimReducer::Internal{ZoomAimReducer::SceneFinished{}}),
        TL::child<AddMenuReducer>(AddMenuReducer::Internal{AddMenuReducer::SceneFinished{}}),
        TL::child<CarryingReducer>(CarryingReducer::Internal{CarryingReducer::SceneFinished{}}),
        TL::child<VideoSwapReducer>(VideoSwapReducer::Internal{VideoSwapReducer::SceneFinished{}}),
        // The transitions stop their carry's scripted steps.
        TL::child<TransitionsReducer>(
            TransitionCarryReducer::Action{TransitionCarryReducer::Internal{TransitionCarryReducer::SceneFinished{}}}),
    };
    EXPECT_EQ(withoutCarryingsOwn(store->pending()), told);
    store->skipReceived();

    store->send(view(TL::OnAppear{}));
    EXPECT_EQ(withoutCarryingsOwn(store->pending()).size(), 6u);
    store->skipReceived();
}

TEST_F(TimelineTest, AChildsActionReachesOnlyThatChildThenTheOwnStep)
{
    auto store = laidStore(timelineParts(60));
    store->send(TL::child<TransitionsReducer>(TransitionsReducer::View{TransitionsReducer::MenuTapped{}}),
                [](TL::State& s) {
                    // The flag and the mapped view change in the same step, so the view never lags
                    // behind the state it is drawn from.
                    s.transitions.showsMenu = true;
                    s.transitions.view = TransitionsViewModelMapper{}.map(
                        {s.transitions.part, s.transitions.frame, std::nullopt, std::nullopt, std::nullopt, true, false});
                });
    // The own step after the child: the carrying's change lays the tracks again, which for nothing changed is
    // nothing sent.
    store->send(TL::child<CarryingReducer>(CarryingReducer::Delegate{CarryingReducer::RoomsChanged{}}));
    // Sent to the timeline itself, this changes nothing and is followed by nothing: it is a word
    // for whoever holds the timeline.
    store->send(TL::Delegate{TL::TabOpened{PanelTab::zoom}});
    // The add menu does not know the zooms. It reports the choice, and the timeline turns it into
    // a request to the zooms.
    store->send(TL::child<AddMenuReducer>(AddMenuReducer::Delegate{AddMenuReducer::Chosen{AddChoice::zoom}}));
    store->receive(TL::child<ZoomsReducer>(ZoomsReducer::Internal{ZoomsReducer::AddAsked{}}));
    // The zooms' answer to their own placing is that child's traffic, tested with the zooms.
    store->skipReceived();
    // Likewise the playback reports that the playhead left sight at 30, and the timeline hands
    // that same number to the layout to follow.
    store->send(TL::child<PlaybackReducer>(PlaybackReducer::Delegate{PlaybackReducer::LeftSight{30}}));
    store->receive(TL::child<TracksLayoutReducer>(TracksLayoutReducer::Internal{TracksLayoutReducer::Follow{30}}));
    receiveAllApplied(*store);
}
