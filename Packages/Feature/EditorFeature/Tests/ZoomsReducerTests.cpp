/*
 * Steps ZoomsReducer through a TestStore: a test sends an action, writes the expected state change
 * in a closure, and receives in order the actions that come back. The fixture replaces the use
 * cases with closures that log changes, seeks and refusals, and `answers` decides how the next
 * change request ends. A typical path runs from a view action to a logged change request, then to
 * an Answered action, and from there to a seek, a refusal signal or a delegate action. Picks go
 * out as delegate actions and are not applied here, so the selection stays as last laid.
 */
#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Zooms/ZoomsReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Zooms = ZoomsReducer;

namespace zooms_reducer_tests {

const Uuid zoomsRecording{{0x20, 0x30}};
const Uuid ownA{{0xAA}};
const Uuid ownB{{0xBB}};

// Builds the ids the incrementing generator hands out, with the count in the last byte, so the
// first gesture of a store is 0 and the next is 1. It also serves as an id that belongs to no
// zoom.
Uuid gestureNumber(std::uint8_t n)
{
    Uuid id;
    id.bytes[15] = n;
    return id;
}

// 10 s on tracks 628 points wide: 600 usable points, 60 points a second.
TrackFrame zoomsFrame(std::optional<EditorSelection> selection = std::nullopt)
{
    TrackFrameInput input;
    input.reel = ReelMap{{{0, 10}}};
    input.duration = 10;
    input.width = 628;
    input.selection = std::move(selection);
    return TrackFrameMapper().map(input);
}

// A click zoom at 1 s, placed zooms A at 3...5 s and B at 6...9 s.
ZoomsPart zoomsPart()
{
    ZoomsPart part;
    part.isOn = true;
    part.level = 2;
    part.levelText = zoomLevelText(2);
    part.stretches = {{ZoomStretchID::clicks(1), 1, 2, false, std::nullopt},
                      {ZoomStretchID::placed(ownA), 3, 5, false, ownA},
                      {ZoomStretchID::placed(ownB), 6, 9, false, ownB}};
    // The last pair is the free room around each zoom: A may use 2 to 6, from the end of the click
    // zoom to the start of B, and B may use 5 to 10, from the end of A to the end of the
    // recording.
    part.placed = {{ownA, 3, 5, 2, zoomLevelText(2), {2, 6}}, {ownB, 6, 9, 2, zoomLevelText(2), {5, 10}}};
    part.hasPointer = true;
    part.clicks = 1;
    part.firstPlaced = ownA;
    return part;
}

// The state after a lay-out of that part and frame.
Zooms::State laidState(std::optional<EditorSelection> selection = std::nullopt, ZoomsPart part = zoomsPart())
{
    // Uses the same mappers a Laid action is expected to go through, so the result can stand as
    // the expected state. Part and frame have to be set first, since both models are made from
    // them.
    Zooms::State state = Zooms::State::make(zoomsRecording);
    state.part = std::move(part);
    state.frame = zoomsFrame(std::move(selection));
    state.track = ZoomsTrackViewModelMapper{}.map({state.part, *state.frame});
    state.section = ZoomSectionViewModelMapper{}.map({state.part, state.frame->selection});
    return state;
}

Zooms::Action zoomsView(Zooms::View action)
{
    return action;
}
Zooms::Action zoomsAnswered(ChangeOutcome outcome)
{
    return Zooms::Internal{Zooms::Answered{std::move(outcome)}};
}
Zooms::Action pickedAction(std::optional<EditorSelection> selection, PickWay way)
{
    return Zooms::Delegate{Zooms::Picked{{std::move(selection), way}}};
}
EditorSelection ownZoom(Uuid id)
{
    return EditorSelection::zoom(ZoomStretchID::placed(id));
}
// `held` is the span at the moment of the press and `by` is in seconds from it, not in points and
// not from the last move.
RecordingChange moveOf(Uuid id, ZoomGrip grip, RodeDid::ClosedRange held, double by)
{
    return {RecordingChange::MoveZoom{id, grip, held, by}};
}

// One call to the change use case. The defaulted comparison lets a whole log be checked at once,
// including order and count.
struct ZoomsAsked {
    RecordingChange change;
    Uuid id;
    EditStep step;
    bool operator==(const ZoomsAsked&) const = default;
};

// googletest makes a new fixture for every test, so logs and answers start empty. Within one test
// they are shared by all stores it makes, which is why a loop has to clear them itself.
struct ZoomsReducerTest : testing::Test {
    std::vector<ZoomsAsked> asked;
    // Taken from the front, one per change request; once it is empty, requests are answered with a
    // plain done.
    std::deque<ChangeOutcome> answers;
    std::vector<double> seeks;
    int refusals = 0;
    double playhead = 4.25;

    std::unique_ptr<TestStore<Zooms>> makeStore(Zooms::State state = laidState())
    {
        // The closures write to the fixture through `this`. Stores are locals of the test bodies,
        // so they end before the fixture does.
        return std::make_unique<TestStore<Zooms>>(std::move(state), Zooms{}, [this](DependencyValues& values) {
            values.set(StoreKit::UuidGenerator::incrementing());
            values.set(ChangeRecordingUseCase{
                [this](RecordingChange change, Uuid id, EditStep step) -> AsyncKit::Task<ChangeOutcome> {
                    // Logged before the answer is chosen, so refused requests appear in `asked` as
                    // well.
                    asked.push_back({std::move(change), id, step});
                    ChangeOutcome answer = ChangeOutcome::done();
                    if (!answers.empty()) {
                        answer = answers.front();
                        answers.pop_front();
                    }
                    co_return answer;
                }});
            values.set(SeekUseCase{[this](double time) -> AsyncKit::Task<void> {
                seeks.push_back(time);
                co_return;
            }});
            values.set(SignalRefusalUseCase{[this]() -> AsyncKit::Task<void> {
                ++refusals;
                co_return;
            }});
            values.set(GetPlayheadUseCase{[this]() -> AsyncKit::Task<PlayheadMoment> {
                co_return PlayheadMoment{playhead, playhead};
            }});
        });
    }

    // A change made in one go, as opposed to during(), whose step carries the gesture id shared by
    // all requests of one drag.
    static ZoomsAsked single(RecordingChange change) { return {std::move(change), zoomsRecording, EditStep::single()}; }
    static ZoomsAsked during(RecordingChange change, std::uint8_t gesture)
    {
        return {std::move(change), zoomsRecording, EditStep{gestureNumber(gesture)}};
    }
};

} // namespace zooms_reducer_tests

using namespace zooms_reducer_tests;

TEST_F(ZoomsReducerTest, AClickPicksAndAClickOnThePickedZoomUnpicks)
{
    const auto click = ZoomStretchID::clicks(1);
    {
        // The click zoom is picked in the laid frame, so tapping it asks for no selection, while
        // tapping A asks for A.
        auto store = makeStore(laidState(EditorSelection::zoom(click)));
        store->send(zoomsView(Zooms::StretchTapped{click}));
        store->receive(pickedAction(std::nullopt, PickWay::pressed));
        store->send(zoomsView(Zooms::StretchTapped{ZoomStretchID::placed(ownA)}));
        store->receive(pickedAction(ownZoom(ownA), PickWay::pressed));
    }
    {
        // Before the first lay-out every click picks.
        auto store = makeStore(Zooms::State::make(zoomsRecording));
        store->send(zoomsView(Zooms::StretchTapped{click}));
        store->receive(pickedAction(EditorSelection::zoom(click), PickWay::pressed));
    }
    EXPECT_TRUE(asked.empty());
}

// A press and release, and drags that stay within 1.5 points, pick the zoom as moved and change nothing.
TEST_F(ZoomsReducerTest, ADragWithinTheThresholdPicksAndChangesNothing)
{
    auto store = makeStore();
    const Zooms::HeldZoom held{ownA, ZoomGrip::whole, {3, 5}};
    // The first event of a drag starts the hold even at distance 0: it records the zoom's span
    // from the part, draws a gesture id and picks the zoom.
    store->send(zoomsView(Zooms::PlacedDragged{ownA, ZoomGrip::whole, 0}), [&](Zooms::State& s) {
        s.held = held;
        s.gesture = gestureNumber(0);
    });
    store->receive(pickedAction(ownZoom(ownA), PickWay::moved));
    // Exactly 1.5 points either way still counts as no movement, so neither the state changes nor
    // a request goes out.
    store->send(zoomsView(Zooms::PlacedDragged{ownA, ZoomGrip::whole, 1.5}));
    store->send(zoomsView(Zooms::PlacedDragged{ownA, ZoomGrip::whole, -1.5}));
    // No move was sent in this drag, so lastSent is unset and the let-go has nothing to send
    // again.
    store->send(zoomsView(Zooms::PlacedLetGo{}), [](Zooms::State& s) {
        s.held.reset();
        s.gesture.reset();
    });
    EXPECT_TRUE(asked.empty());

    // 1.51 points is past it: a fast first event sends the pick, then the move.
    store->send(zoomsView(Zooms::PlacedDragged{ownA, ZoomGrip::end, 1.51}), [&](Zooms::State& s) {
        s.held = Zooms::HeldZoom{ownA, ZoomGrip::end, {3, 5}};
        // The number is 1 although the first drag changed nothing, because an id is used up by
        // each hold and not by each change.
        s.gesture = gestureNumber(1);
        // The distance turns into time at 60 points a second: 1.51 points are about 0.025 s.
        s.lastSent = moveOf(ownA, ZoomGrip::end, {3, 5}, 1.51 / 60);
    });
    store->receive(pickedAction(ownZoom(ownA), PickWay::moved));
    store->receive(zoomsAnswered(ChangeOutcome::done()));
    EXPECT_EQ(asked, std::vector<ZoomsAsked>{during(moveOf(ownA, ZoomGrip::end, {3, 5}, 1.51 / 60), 1)});
}

// Later events keep the hold's id, grip and span; the let-go sends the last move again under the gesture.
TEST_F(ZoomsReducerTest, MovesAreMeasuredFromTheHeldSpanAndTheLetGoResendsTheLast)
{
    auto store = makeStore();
    // 30 points at 60 a second make 0.5 s. The second move goes to -30 points from the press and
    // is therefore -0.5 s from the held span, not a full second back from the first.
    const auto first = moveOf(ownA, ZoomGrip::start, {3, 5}, 0.5);
    const auto second = moveOf(ownA, ZoomGrip::start, {3, 5}, -0.5);
    // This answer carries a time to look at, which must lead to the one seek checked further down.
    answers.push_back(ChangeOutcome::done(std::nullopt, 3.5));
    store->send(zoomsView(Zooms::PlacedDragged{ownA, ZoomGrip::start, 30}), [&](Zooms::State& s) {
        s.held = Zooms::HeldZoom{ownA, ZoomGrip::start, {3, 5}};
        s.gesture = gestureNumber(0);
        s.lastSent = first;
    });
    store->receive(pickedAction(ownZoom(ownA), PickWay::moved));
    store->receive(zoomsAnswered(ChangeOutcome::done(std::nullopt, 3.5)));
    // A lay-out mid-drag moves the zoom in the part; the hold stays as it was.
    ZoomsPart moved = zoomsPart();
    // A is listed both among the placed zooms and among the stretches, where it is the second, so
    // both entries have to move together.
    moved.placed[0].start = 3.5;
    moved.stretches[1].start = 3.5;
    const Zooms::State relaid = laidState(std::nullopt, moved);
    // `held` is left out of the expected changes on purpose: were it to follow the new start of
    // 3.5, the next distance would be counted twice.
    store->send(Zooms::Internal{Zooms::Laid{moved, *relaid.frame}}, [&](Zooms::State& s) {
        s.part = relaid.part;
        s.track = relaid.track;
        s.section = relaid.section;
    });
    // The event names B and the whole zoom, yet the request still goes to A by its start grip,
    // since during a hold just the distance is read.
    store->send(zoomsView(Zooms::PlacedDragged{ownB, ZoomGrip::whole, -30}), [&](Zooms::State& s) { s.lastSent = second; });
    store->receive(zoomsAnswered(ChangeOutcome::done()));
    store->send(zoomsView(Zooms::PlacedLetGo{}), [](Zooms::State& s) {
        s.held.reset();
        s.gesture.reset();
        s.lastSent.reset();
    });
    store->receive(zoomsAnswered(ChangeOutcome::done()));
    // The third entry is the let-go's repeat of the second move, under the same gesture as the
    // others.
    EXPECT_EQ(asked, (std::vector<ZoomsAsked>{during(first, 0), during(second, 0), during(second, 0)}));
    EXPECT_EQ(seeks, std::vector<double>{3.5});

    // The next drag is a gesture of its own.
    store->send(zoomsView(Zooms::PlacedDragged{ownB, ZoomGrip::whole, 60}), [&](Zooms::State& s) {
        s.held = Zooms::HeldZoom{ownB, ZoomGrip::whole, {6, 9}};
        s.gesture = gestureNumber(1);
        s.lastSent = moveOf(ownB, ZoomGrip::whole, {6, 9}, 1);
    });
    store->receive(pickedAction(ownZoom(ownB), PickWay::moved));
    store->receive(zoomsAnswered(ChangeOutcome::done()));
    store->send(zoomsView(Zooms::PlacedLetGo{}), [](Zooms::State& s) {
        s.held.reset();
        s.gesture.reset();
        s.lastSent.reset();
    });
    store->receive(zoomsAnswered(ChangeOutcome::done()));
    EXPECT_EQ(asked.back(), during(moveOf(ownB, ZoomGrip::whole, {6, 9}, 1), 1));
}

// A drag whose id is not in the part starts no hold, so no pick goes out and the let-go that
// follows has nothing to end.
TEST_F(ZoomsReducerTest, ADragOfAnUnknownZoomDoesNothing)
{
    auto store = makeStore();
    store->send(zoomsView(Zooms::PlacedDragged{gestureNumber(9), ZoomGrip::whole, 40}));
    store->send(zoomsView(Zooms::PlacedLetGo{}));
    EXPECT_TRUE(asked.empty());
}

TEST_F(ZoomsReducerTest, SteppingWrapsAndShowsTheMiddle)
{
    struct Row {
        const char* name;
        std::optional<EditorSelection> selection;
        bool forward;
        ZoomStretchID to;
        double middle;
    };
    // Steps follow the order of the stretches, click zoom, A, B, with middles at 1.5, 4 and 7.5.
    // With no zoom picked, forward starts at the first and backward at the last. The clip row
    // reuses A's id to show that the kind of selection counts and not just its id.
    const std::vector<Row> rows{
        {"forward from nothing", std::nullopt, true, ZoomStretchID::clicks(1), 1.5},
        {"backward from nothing", std::nullopt, false, ZoomStretchID::placed(ownB), 7.5},
        {"a clip counts as nothing", EditorSelection::clip(ownA), true, ZoomStretchID::clicks(1), 1.5},
        {"forward", EditorSelection::zoom(ZoomStretchID::clicks(1)), true, ZoomStretchID::placed(ownA), 4},
        {"forward from the last wraps", ownZoom(ownB), true, ZoomStretchID::clicks(1), 1.5},
        {"backward from the first wraps", EditorSelection::zoom(ZoomStretchID::clicks(1)), false,
         ZoomStretchID::placed(ownB), 7.5},
        {"backward", ownZoom(ownB), false, ZoomStretchID::placed(ownA), 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The seek log belongs to the fixture and outlives each row's store, so it has to be
        // emptied for the exact comparison below.
        seeks.clear();
        {
            auto store = makeStore(laidState(row.selection));
            store->send(zoomsView(Zooms::StepZoom{row.forward}));
            store->receive(pickedAction(EditorSelection::zoom(row.to), PickWay::pressed));
        }
        EXPECT_EQ(seeks, std::vector<double>{row.middle});
    }
    // With no zooms there is nothing to step to: no pick is sent and no state changes.
    auto bare = makeStore(laidState(std::nullopt, ZoomsPart::empty()));
    bare->send(zoomsView(Zooms::StepZoom{true}));
}

// The answer to a removal carries the id of the zoom it was for. B's removal leaves the pick on A
// alone, a refused removal of A does too, and only A's successful removal sends the unpick.
TEST_F(ZoomsReducerTest, ARemoveDoneUnpicksOnlyItsOwnZoom)
{
    auto store = makeStore(laidState(ownZoom(ownA)));
    store->send(zoomsView(Zooms::RemoveTapped{ownB}));
    store->receive(Zooms::Internal{Zooms::RemoveAnswered{ownB, ChangeOutcome::done()}});
    // Queued after B's removal has used the default answer, so it falls to the first try on A; the
    // second try finds the queue empty and succeeds.
    answers.push_back(ChangeOutcome::refused(ChangeRefusal::told));
    store->send(zoomsView(Zooms::RemoveTapped{ownA}));
    store->receive(Zooms::Internal{Zooms::RemoveAnswered{ownA, ChangeOutcome::refused(ChangeRefusal::told)}});
    store->send(zoomsView(Zooms::RemoveTapped{ownA}));
    store->receive(Zooms::Internal{Zooms::RemoveAnswered{ownA, ChangeOutcome::done()}});
    store->receive(pickedAction(std::nullopt, PickWay::pressed));
    const RecordingChange removeA{RecordingChange::RemoveZoom{ZoomStretchID::placed(ownA)}};
    EXPECT_EQ(asked, (std::vector<ZoomsAsked>{single({RecordingChange::RemoveZoom{ZoomStretchID::placed(ownB)}}),
                                         single(removeA), single(removeA)}));
    EXPECT_EQ(refusals, 0);
}

// The button's AddTapped and the internal AddAsked both lead to the same request at the playhead,
// 4.25 s. A refusal with nothingThere gives one refusal signal, while a success is reported on as
// a delegate action and causes no seek.
TEST_F(ZoomsReducerTest, AddingAtThePlayhead)
{
    auto store = makeStore();
    answers.push_back(ChangeOutcome::refused(ChangeRefusal::nothingThere));
    store->send(zoomsView(Zooms::AddTapped{}));
    store->receive(zoomsAnswered(ChangeOutcome::refused(ChangeRefusal::nothingThere)));
    EXPECT_EQ(refusals, 1);

    const ChangeOutcome added = ChangeOutcome::done(Placed{Placed::Zoom{ownB}});
    answers.push_back(added);
    store->send(Zooms::Internal{Zooms::AddAsked{}});
    store->receive(zoomsAnswered(added));
    store->receive(Zooms::Delegate{Zooms::PlacedReport{Placed{Placed::Zoom{ownB}}}});
    const ZoomsAsked place = single({RecordingChange::PlaceZoom{4.25}});
    EXPECT_EQ(asked, (std::vector<ZoomsAsked>{place, place}));
    EXPECT_TRUE(seeks.empty());
    EXPECT_EQ(refusals, 1);
}

// The section's controls, each one change as a single step; the switch flips what was last laid.
TEST_F(ZoomsReducerTest, SectionControlsSendTheirChanges)
{
    auto store = makeStore();
    store->send(zoomsView(Zooms::ClicksSwitchTapped{}));
    store->receive(zoomsAnswered(ChangeOutcome::done()));
    // No lay-out came in between, so the part still says the click zooms are on and the second tap
    // asks for off again.
    store->send(zoomsView(Zooms::ClicksSwitchTapped{}));
    store->receive(zoomsAnswered(ChangeOutcome::done()));
    // The level goes out as it came: 7.77 is not brought to a step here.
    store->send(zoomsView(Zooms::LevelChanged{7.77}));
    store->receive(zoomsAnswered(ChangeOutcome::done()));
    store->send(zoomsView(Zooms::PlacedLevelChanged{ownA, 2.5}));
    store->receive(zoomsAnswered(ChangeOutcome::done()));
    // Unlike nothingThere in the adding test, this refusal gives no signal, so the count stays at
    // 0.
    answers.push_back(ChangeOutcome::refused(ChangeRefusal::noCut));
    // The value is the start of a click stretch, and the request is the same RemoveZoom that
    // switches an automatic zoom off or on.
    store->send(zoomsView(Zooms::HereSwitchTapped{1}));
    store->receive(zoomsAnswered(ChangeOutcome::refused(ChangeRefusal::noCut)));
    const RecordingChange clicksOff{RecordingChange::ZoomStyle{{ZoomStyleChange::ClicksOn{false}}}};
    EXPECT_EQ(asked, (std::vector<ZoomsAsked>{single(clicksOff), single(clicksOff),
                                         single({RecordingChange::ZoomStyle{{ZoomStyleChange::Level{7.77}}}}),
                                         single({RecordingChange::PlacedZoom{ownA, {PlacedZoomChange::Level{2.5}}}}),
                                         single({RecordingChange::RemoveZoom{ZoomStretchID::clicks(1)}})}));
    EXPECT_EQ(refusals, 0);
}

TEST_F(ZoomsReducerTest, LaidRemakesTheModelsAndKeepsTheTrackWithoutAFrame)
{
    auto store = makeStore(Zooms::State::make(zoomsRecording));
    const Zooms::State laid = laidState(ownZoom(ownA));
    // The store starts from the bare state, and the expected result is the whole hand-made one, so
    // a field that the lay-out fails to fill would show up here.
    store->send(Zooms::Internal{Zooms::Laid{laid.part, *laid.frame}}, [&](Zooms::State& s) { s = laid; });
    // A is the second of three stretches, hence 2 / 3. The count takes in the click zoom, whereas
    // placedBlocks below holds just A and B.
    EXPECT_EQ(store->state().section.stepper, (ZoomStepperViewModel{"2 / 3", true}));
    EXPECT_EQ(store->state().track.placedBlocks.size(), 2u);
    EXPECT_TRUE(store->state().track.placedBlocks[0].isPicked);
}
