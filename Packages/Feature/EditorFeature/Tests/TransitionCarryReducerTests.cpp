/*
 * Checks how a transition block is dragged between cuts and what its let-go reports, by sending
 * actions to a TestStore and naming the state change and follow-up actions expected of each step.
 * The helpers build one laid-out state: the part holds the cuts and their looks, the frame their
 * places in time, the ground the lanes' offset in the timeline. A move sets the carry and its aim
 * in that state, and the let-go is judged from what the carry then holds. A send without a lambda
 * expects no state change. The scripted carry runs on the store's clock, which the test moves by
 * hand.
 */
#include <EditorFeature/UI/Transitions/TransitionCarryReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Point;
using FoundationKit::Rect;
using FoundationKit::Size;
using FoundationKit::Uuid;
using StoreKit::TestStore;
using Carry = TransitionCarryReducer;

namespace transition_carry_tests {

const Uuid carryA{{0xA9}};
const Uuid carryB{{0xB9}};
const Uuid carryBare{{0xC9}};

const TransitionLook carryLook{TransitionKind::slide, 0.8, TransitionCurve::smooth, TransitionDirection::up, false};

// 60 s on 628 points, 10 points a second: A at 1 s (x 24), B at 20 s (x 214), the bare cut at 40 s (x 414). The
// lanes' ground starts 100 points into the timeline, so a point over A is at x 124.
TrackFrame carryFrame()
{
    TrackFrame frame;
    frame.duration = 60;
    frame.width = 628;
    // The scale leaves 14 points at each end: 628 - 28 = 600 points for 60 s, so 20 s falls at 14
    // + 200 = 214.
    frame.drawn = TimeScale(60, 628);
    frame.plain = frame.drawn;
    // The third number of a piece is the summed length of those before it: 0.5, then 0.5 + 18 =
    // 18.5, then 18.5 + 19 = 37.5. The cut ids and start times must agree with the joins in
    // carryPart().
    frame.reel = ReelMap{{ReelPiece{0, 0.5, 0}, ReelPiece{1, 19, 0.5, carryA, carryLook, 0.8},
                          ReelPiece{20, 39, 18.5, carryB}, ReelPiece{40, 60, 37.5, carryBare}}};
    return frame;
}
const Rect carryGround{100, 50, 628, 48};
const Point overA{124, 70};
const Point overB{314, 70};
// 500 points into the lanes, about 48.6 s, well away from the last cut at 40 s, yet still inside
// the ground.
const Point overNothing{600, 70};

TransitionsPart carryPart()
{
    TransitionsPart part;
    part.hasTwoPieces = true;
    // Only A has a look, so only A can be carried away; B has none but can still be aimed at.
    part.joins = {{carryA, 1, carryLook, 0.8}, {carryB, 20, std::nullopt, std::nullopt},
                  {carryBare, 40, std::nullopt, std::nullopt}};
    return part;
}

// Sets the layout straight into the state, so a test begins with no layout actions to account for.
Carry::State carryLaid(TransitionsPart part = carryPart(), std::optional<ScriptedCarry> script = std::nullopt)
{
    Carry::State state = Carry::State::make(std::move(script));
    state.part = std::move(part);
    state.frame = carryFrame();
    state.ground = carryGround;
    return state;
}

// The point and the translation are independent here: the translation decides whether a carry
// starts, the point decides what it aims at. Tests may therefore pair values that no real drag
// would give.
Carry::Action dragged(Uuid cut, Point at, Size by)
{
    return Carry::View{Carry::BlockDragged{cut, at, by}};
}
Carry::Action carryLetGo()
{
    return Carry::View{Carry::LetGo{}};
}
Carry::Action carryPicked(Uuid cut)
{
    return Carry::Delegate{Carry::Picked{{EditorSelection::transition(cut), PickWay::pressed}}};
}
Carry::Action carriedOff()
{
    return Carry::Delegate{Carry::CarriedOffACut{}};
}

std::unique_ptr<TestStore<Carry>> carryStore(Carry::State state = carryLaid())
{
    return std::make_unique<TestStore<Carry>>(std::move(state));
}

} // namespace transition_carry_tests

using namespace transition_carry_tests;

// A click-sized move starts nothing; past 4 points across and down together, the block is carried.
TEST(TransitionCarryReducer, ACarryStartsPastFourPoints)
{
    // Each sum is exactly 4, the largest move that still counts as a click; signs are dropped, as
    // -2 and -2 show.
    for (const Size by : {Size{3, 1}, Size{4, 0}, Size{-2, -2}}) {
        auto store = carryStore();
        store->send(dragged(carryA, overA, by));
    }
    // Both sums are 4.5, while the straight-line lengths are only about 3.4 and 3.2, so measuring
    // the diagonal instead would fail here.
    for (const Size by : {Size{3, 1.5}, Size{-2.5, 2}}) {
        auto store = carryStore();
        store->send(dragged(carryA, overB, by),
                    [](Carry::State& s) { s.carried = CarriedTransition{carryLook, carryA, overB, carryB}; });
        store->receive(carriedOff());
    }
}

// The first change picks and carries nothing; later ones carry the block's look and re-aim, a zero one picking
// again before it tells the carry goes on.
TEST(TransitionCarryReducer, AZeroMoveDuringACarryReAimsAndPicks)
{
    auto store = carryStore();
    store->send(dragged(carryA, overA, {0, 0}));
    store->receive(carryPicked(carryA));
    store->send(dragged(carryA, overNothing, {476, 0}),
                [](Carry::State& s) { s.carried = CarriedTransition{carryLook, carryA, overNothing, std::nullopt}; });
    store->receive(carriedOff());
    // Once a carry exists, the threshold no longer applies: even a zero translation moves the
    // point and the aim.
    store->send(dragged(carryA, overB, {0, 0}), [](Carry::State& s) { s.carried->at = overB; s.carried->aim = carryB; });
    store->receive(carryPicked(carryA));
    store->receive(carriedOff());
    // A layout keeps the carry whole, aim included; a new ground is read at the next move.
    TrackFrame moved = carryFrame();
    moved.width = 900;
    store->send(Carry::Internal{Carry::Laid{carryPart(), moved}}, [&](Carry::State& s) { s.frame = moved; });
    // The carry's point now lies outside the 10 by 10 ground, yet its aim at B is expected to
    // stay.
    store->send(Carry::View{Carry::GroundMeasured{{0, 0, 10, 10}}}, [](Carry::State& s) { s.ground = {0, 0, 10, 10}; });
}

TEST(TransitionCarryReducer, ABlockWithoutATransitionIsNeverCarried)
{
    // The first cut has a join without a look, the second has no join at all. Both can be picked,
    // but with no look to carry, later moves and the let-go do nothing.
    for (const Uuid& cut : {carryBare, Uuid{{0xEE}}}) {
        auto store = carryStore();
        store->send(dragged(cut, overA, {0, 0}));
        store->receive(carryPicked(cut));
        store->send(dragged(cut, overB, {190, 0}));
        store->send(dragged(cut, overNothing, {300, 40}));
        store->send(carryLetGo());
    }
}

// What each let-go means; every one clears the carry.
TEST(TransitionCarryReducer, WhatALetGoMeans)
{
    TransitionsPart changedA = carryPart();
    // The carried look still lasts 0.8, so letting go over A now differs from the join and must be
    // told, although source and target are the same cut.
    changedA.joins[0].look->duration = 1.2;
    TransitionsPart onePiece;
    // An empty told means the let-go clears the carry and reports nothing.
    struct Case {
        const char* name;
        Carry::State state;
        CarriedTransition carried;
        std::optional<Carry::Action> told;
    };
    // CarriedTransition lists look, source cut, point and aim. No source means a new transition;
    // no aim means no cut under the point. Whether there are two pieces matters only for a new one
    // without an aim.
    const std::vector<Case> cases{
        {"off A over no cut", carryLaid(), {carryLook, carryA, overNothing, std::nullopt},
         Carry::Delegate{Carry::DraggedOffCut{carryA}}},
        {"a new one over no cut, two pieces", carryLaid(), {carryLook, std::nullopt, overNothing, std::nullopt},
         std::nullopt},
        {"a new one over no cut, one piece", carryLaid(onePiece), {carryLook, std::nullopt, overNothing, std::nullopt},
         Carry::Delegate{Carry::LetGoWithNoCutToGoOn{}}},
        {"A onto B", carryLaid(), {carryLook, carryA, overB, carryB},
         Carry::Delegate{Carry::LetGoOnACut{carryLook, carryA, carryB}}},
        {"back over A unchanged", carryLaid(), {carryLook, carryA, overA, carryA}, std::nullopt},
        {"over A after A changed", carryLaid(changedA), {carryLook, carryA, overA, carryA},
         Carry::Delegate{Carry::LetGoOnACut{carryLook, carryA, carryA}}},
        {"a new one onto A", carryLaid(), {carryLook, std::nullopt, overA, carryA},
         Carry::Delegate{Carry::LetGoOnACut{carryLook, std::nullopt, carryA}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Carry::State state = c.state;
        // Placed directly because the drag helper names a source cut, so it could not produce the
        // carries that have none.
        state.carried = c.carried;
        auto store = carryStore(state);
        store->send(carryLetGo(), [](Carry::State& s) { s.carried.reset(); });
        if (c.told) store->receive(*c.told);
        // With the carry already cleared, a second let-go must neither change the state nor report
        // again.
        store->send(carryLetGo());
    }
}

// Before any layout nothing is aimed at, so the let-go is one over no cut.
TEST(TransitionCarryReducer, NoFrameNoAim)
{
    Carry::State unlaid = Carry::State::make();
    unlaid.part = carryPart();
    unlaid.ground = carryGround;
    auto store = carryStore(unlaid);
    // The look comes from the part, so the carry starts without a frame; the aim stays empty even
    // though the point is right over A.
    store->send(dragged(carryA, overA, {10, 0}),
                [](Carry::State& s) { s.carried = CarriedTransition{carryLook, carryA, overA, std::nullopt}; });
    store->receive(carriedOff());
    store->send(carryLetGo(), [](Carry::State& s) { s.carried.reset(); });
    store->receive(Carry::Delegate{Carry::DraggedOffCut{carryA}});
}

// The opening script carries a fresh Fade 0.6 s after the first appearance and lets it go 0.3 s later.
TEST(TransitionCarryReducer, TheScriptedCarry)
{
    // The script names only the kind, the point and whether to let go; the other values are what
    // the reducer is expected to fill in for a new fade.
    const TransitionLook fresh{TransitionKind::fade, 0.5, TransitionCurve::snappy, TransitionDirection::left, true};
    const ScriptedCarry script{TransitionKind::fade, overB, true};
    {
        auto store = carryStore(carryLaid(carryPart(), script));
        store->send(Carry::View{Carry::OnAppear{}}, [](Carry::State& s) { s.scriptedCarry.reset(); });
        // The first appearance used up the script, so a second one must not start another carry.
        store->send(Carry::View{Carry::OnAppear{}});
        // Stops just short of 0.6 s, where nothing may arrive yet; the next 0.01 completes the
        // wait.
        store->clock().advance(0.59);
        store->clock().advance(0.01);
        // The scripted carry has no source cut and, unlike a drag, is not followed by
        // CarriedOffACut.
        store->receive(Carry::Internal{Carry::ScriptedCarried{script}},
                       [&](Carry::State& s) { s.carried = CarriedTransition{fresh, std::nullopt, overB, carryB}; });
        store->clock().advance(0.3);
        store->receive(Carry::Internal{Carry::ScriptedLetGo{}}, [](Carry::State& s) { s.carried.reset(); });
        store->receive(Carry::Delegate{Carry::LetGoOnACut{fresh, std::nullopt, carryB}});
    }
    // Without a let-go the chip stays carried.
    {
        ScriptedCarry holding = script;
        holding.letsGo = false;
        auto store = carryStore(carryLaid(carryPart(), holding));
        store->send(Carry::View{Carry::OnAppear{}}, [](Carry::State& s) { s.scriptedCarry.reset(); });
        store->clock().advance(0.6);
        store->receive(Carry::Internal{Carry::ScriptedCarried{holding}},
                       [&](Carry::State& s) { s.carried = CarriedTransition{fresh, std::nullopt, overB, carryB}; });
        store->clock().advance(5);
    }
    // The scene's end in the first wait: nothing is carried; in the second: the chip stays, nothing is told.
    {
        auto store = carryStore(carryLaid(carryPart(), script));
        store->send(Carry::View{Carry::OnAppear{}}, [](Carry::State& s) { s.scriptedCarry.reset(); });
        // Half of the 0.6 s wait has passed, so the scene's end must cancel the pending carry.
        store->clock().advance(0.3);
        store->send(Carry::Internal{Carry::SceneFinished{}});
        store->clock().advance(5);
    }
    {
        auto store = carryStore(carryLaid(carryPart(), script));
        store->send(Carry::View{Carry::OnAppear{}}, [](Carry::State& s) { s.scriptedCarry.reset(); });
        store->clock().advance(0.6);
        store->receive(Carry::Internal{Carry::ScriptedCarried{script}},
                       [&](Carry::State& s) { s.carried = CarriedTransition{fresh, std::nullopt, overB, carryB}; });
        // At 0.7 s the let-go is still 0.2 s away; the end of the scene cancels it but leaves the
        // carried state untouched.
        store->clock().advance(0.1);
        store->send(Carry::Internal{Carry::SceneFinished{}});
        store->clock().advance(5);
    }
}
