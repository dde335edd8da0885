/*
 * Drives the aim reducer through a TestStore: each send names the action and, in its closure, the
 * state change expected from it, and each receive names an action the reducer feeds back. A Laid
 * action has to supply the receiving settings and the frame before a point can become a target.
 * From then on an aim changes the state, tells the parent through a delegate action, and may write
 * log lines, which the fixture collects. The timed parts, the last aim kept after leaving and the
 * refusal shown, are stepped with the store's own clock, so the sums of the advances matter.
 */
#include "CarryingTestSupport.h"

#include <EditorFeature/UI/Carrying/AimReducer.h>
#include <EditorFeature/UI/Log/EditorLogging.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace EditorFeature;
using namespace carrying_test_support;
using FoundationKit::Point;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Aim = AimReducer;
using K = Carried::FileKind;

namespace aim_reducer_tests {

// 600 points over 100 s, places at 0, 50 and 100 s: x 14, 300 and 586.
const TrackFrame frame = frameOf(600, plainRows(), {0, 50, 100});
// The third value is what a later test turns on to get aims refused as puttingIn; here it is off,
// so aims find ordinary targets.
const Receiving receiving{1, 5, false, false};
const Carried aimRecording = Carried::recording({false, true, false, std::nullopt});
constexpr double length = 42;
// Both screen points lie near the place at x 300: 290 is 10 points from it and 276 from the place
// at 14, so the target is place 1 of 3. They differ so that a move can change the point without
// changing the target.
const Point pointOverScreen{290, 90};
const Point alsoOverScreen{310, 100};
const Point pointOverAngle{200, 40};

DropAim aimWhere(DropTarget target, Point point, const TrackFrame& on = frame)
{
    // The lanes of the frame are part of the aim, so two aims at one point on different frames can
    // compare unequal. Pass the frame that was laid when the aim was taken.
    return DropAim{std::move(target), point, on.lanes()};
}

// The length comes back unchanged in CarriedTo. Passing no carried value stands for a drag that
// holds nothing.
Aim::Action aimAt(Point point, std::optional<Carried> carrying = aimRecording,
                  std::optional<double> carriedLength = length)
{
    return Aim::Internal{Aim::AimAt{point, std::move(carrying), carriedLength}};
}

const Aim::Action carriedAway = Aim::Delegate{Aim::CarriedAway{}};

struct AimReducerTest : testing::Test {
    // Shared with the logging closure, which holds its own pointer, so clearing or reading the
    // lines here acts on the same vector the store writes to.
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();

    std::unique_ptr<TestStore<Aim>> makeStore(Aim::State initial = {})
    {
        return std::make_unique<TestStore<Aim>>(std::move(initial), Aim{}, [lines = lines](DependencyValues& values) {
            values.set(EditorLogging{[lines](const std::string& line) { lines->push_back(line); },
                                     [](const std::string&) {}});
        });
    }

    // A store laid with the frame and aiming between pieces 1 and 2 over the screen row.
    std::unique_ptr<TestStore<Aim>> aiming()
    {
        auto store = makeStore();
        store->send(Aim::Internal{Aim::Laid{receiving, frame}}, [](auto& state) {
            state.receiving = receiving;
            state.frame = frame;
        });
        store->send(aimAt(pointOverScreen), [](auto& state) { state.aim = aimWhere(DropTarget::between(1, 3), pointOverScreen); });
        store->receive(Aim::Delegate{Aim::CarriedTo{1, length}});
        // The set-up has logged the carried thing and its target; emptying the list lets a test
        // claim that nothing more was written.
        lines->clear();
        return store;
    }
};

} // namespace aim_reducer_tests

using namespace aim_reducer_tests;

TEST_F(AimReducerTest, NothingCarriedOrNoFrameAimsNowhereAndKeepsTheShownRefusal)
{
    const DropAim refused = aimWhere(DropTarget::refused(DropRefusal::unreadable()), pointOverScreen);
    Aim::State initial;
    // An aim is planted without a frame, so the first send has something to drop.
    initial.aim = aimWhere(DropTarget::between(1, 3), pointOverScreen);
    initial.refusedHere = refused;
    auto store = makeStore(initial);

    // Before the first frame, even with something carried.
    store->send(aimAt(pointOverScreen), [](auto& state) { state.aim.reset(); });
    store->receive(carriedAway);

    store->send(Aim::Internal{Aim::Laid{receiving, frame}}, [](auto& state) {
        state.receiving = receiving;
        state.frame = frame;
    });
    // The aim is already empty, so no state change is expected, yet the parent is still told that
    // the carried thing is away. The refusal stays because no aim was made; a real aim would end
    // it.
    store->send(aimAt(pointOverScreen, std::nullopt, std::nullopt));
    store->receive(carriedAway);
    EXPECT_EQ(store->state().refusedHere, refused);
    EXPECT_TRUE(lines->empty());
}

TEST_F(AimReducerTest, MovingWithinOneTargetLogsOnceAndTellsTheParentEachTime)
{
    auto store = makeStore();
    store->send(Aim::Internal{Aim::Laid{receiving, frame}}, [](auto& state) {
        state.receiving = receiving;
        state.frame = frame;
    });
    store->send(aimAt(pointOverScreen), [](auto& state) { state.aim = aimWhere(DropTarget::between(1, 3), pointOverScreen); });
    store->receive(Aim::Delegate{Aim::CarriedTo{1, length}});
    // The new point replaces the old one in the aim, and the parent hears of it again, but the
    // target is equal, so no line is added.
    store->send(aimAt(alsoOverScreen),
                [](auto& state) { state.aim = aimWhere(DropTarget::between(1, 3), alsoOverScreen); });
    store->receive(Aim::Delegate{Aim::CarriedTo{1, length}});
    EXPECT_EQ(*lines, (std::vector<std::string>{"over the tracks: a recording (video, sound, not open, not an angle)",
                                                "aim: between, place 1 of 3"}));

    // A new target writes its line; the thing carried is named only when it first comes over.
    store->send(aimAt(pointOverAngle), [](auto& state) { state.aim = aimWhere(DropTarget::angle(3, true), pointOverAngle); });
    store->receive(carriedAway);
    EXPECT_EQ(lines->back(), "aim: as angle 3, lined up by its sound");
    // Two lines from coming over plus one for the new target.
    EXPECT_EQ(lines->size(), 3u);
}

TEST_F(AimReducerTest, OnlyBetweenPiecesOpensARoom)
{
    struct Case {
        const char* name;
        Carried carried;
        Point point;
        DropTarget target;
    };
    // Off the tracks is still an aim, with its own target, and not an empty state. The sound
    // target holds the x of the point, 100, and not the time there, which would be about 15 s at
    // 5.72 points a second.
    const Case cases[] = {
        {"files between pieces", Carried::ofFiles({K::video}), {20, 90}, DropTarget::between(0, 3)},
        {"an angle", aimRecording, pointOverAngle, DropTarget::angle(3, true)},
        {"two videos as angles", Carried::ofFiles({K::video, K::video}), pointOverAngle, DropTarget::angles(2)},
        {"a sound", Carried::ofFiles({K::sound}), {100, 130}, DropTarget::sound(100)},
        {"refused", Carried::ofFiles({K::unreadable}), pointOverScreen, DropTarget::refused(DropRefusal::unreadable())},
        {"to be seen", Carried::ofFiles({K::unknown}), pointOverScreen, DropTarget::toBeSeen()},
        {"off the tracks", aimRecording, {-5, 90}, DropTarget::off()},
    };
    // A new store for each case makes the thing carried come over afresh, hence two lines each
    // time; the list belongs to the fixture and has to be emptied by hand.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines->clear();
        auto store = makeStore();
        store->send(Aim::Internal{Aim::Laid{receiving, frame}}, [](auto& state) {
            state.receiving = receiving;
            state.frame = frame;
        });
        // Files are sent without a length, so CarriedTo must carry none either.
        const bool isFiles = std::holds_alternative<std::vector<K>>(c.carried.value);
        const std::optional<double> carriedLength = isFiles ? std::nullopt : std::optional(length);
        store->send(aimAt(c.point, c.carried, carriedLength),
                    [&](auto& state) { state.aim = aimWhere(c.target, c.point); });
        // The expected delegate follows from the target: get_if gives null for anything but
        // Between, and then carriedAway is expected.
        const auto* between = std::get_if<DropTarget::Between>(&c.target.value);
        store->receive(between ? Aim::Action(Aim::Delegate{Aim::CarriedTo{between->place, carriedLength}}) : carriedAway);
        ASSERT_EQ(lines->size(), 2u);
        EXPECT_EQ(lines->back(), "aim: " + c.target.logged());
    }
}

TEST_F(AimReducerTest, TheLastAimCountsAQuarterOfASecondAfterLeaving)
{
    auto store = aiming();
    // Copied before leaving, since Left empties the aim it points to.
    const DropAim held = *store->state().aim;
    store->send(Aim::Internal{Aim::Left{}}, [&](auto& state) {
        state.aim.reset();
        state.lastAim = held;
        state.isLastAimRecent = true;
    });
    EXPECT_EQ(store->state().aimed(), held);
    store->clock().advance(0.24);
    EXPECT_EQ(store->state().aimed(), held);

    // Back over the lanes and off again: the new aim is kept, for a fresh quarter second.
    store->send(aimAt(alsoOverScreen), [](auto& state) { state.aim = aimWhere(DropTarget::between(1, 3), alsoOverScreen); });
    store->receive(Aim::Delegate{Aim::CarriedTo{1, length}});
    // The earlier lastAim is still stored at this point, so this shows that a present aim goes
    // before it.
    EXPECT_EQ(store->state().aimed(), store->state().aim);
    const DropAim later = *store->state().aim;
    // The recent flag is still set from the first leaving, so lastAim is the one other field to
    // change.
    store->send(Aim::Internal{Aim::Left{}}, [&](auto& state) {
        state.aim.reset();
        state.lastAim = later;
    });
    // By now 0.48 s have passed since the first leaving, beyond its quarter second, so its end
    // must not have come through. The next 0.01 s completes 0.25 s from the second leaving.
    store->clock().advance(0.24);
    EXPECT_EQ(store->state().aimed(), later);
    store->clock().advance(0.01);
    store->receive(Aim::Internal{Aim::LastAimStale{}}, [](auto& state) {
        state.lastAim.reset();
        state.isLastAimRecent = false;
    });
    EXPECT_EQ(store->state().aimed(), std::nullopt);
}

TEST_F(AimReducerTest, LeavingWithoutAnAimOrAfterAClearKeepsNothing)
{
    auto store = makeStore();
    store->send(Aim::Internal{Aim::Left{}});

    store = aiming();
    // Cleared drops the aim without keeping it as lastAim, so the Left after it finds nothing to
    // hold.
    store->send(Aim::Internal{Aim::Cleared{}}, [](auto& state) { state.aim.reset(); });
    store->send(Aim::Internal{Aim::Left{}});
    EXPECT_EQ(store->state().aimed(), std::nullopt);
}

TEST_F(AimReducerTest, ARefusalShowsForItsOwnTimeAndALateEndOfAnEarlierOneLeavesIt)
{
    auto store = makeStore();
    const DropAim a = aimWhere(DropTarget::refused(DropRefusal::unreadable()), pointOverScreen);
    const DropAim b = aimWhere(DropTarget::refused(DropRefusal::anglesFull()), pointOverAngle);
    store->send(Aim::Internal{Aim::Refused{a}}, [&](auto& state) { state.refusedHere = a; });
    store->clock().advance(1);
    store->send(Aim::Internal{Aim::Refused{b}}, [&](auto& state) { state.refusedHere = b; });
    // Sent by hand as the late end of the first refusal. It names a while b is shown, so the state
    // must not change.
    store->send(Aim::Internal{Aim::RefusalOver{a}});
    // Counted from b, which came at 1 s: still shown after 1.59 s and gone by 1.61 s. A timer left
    // over from a would have ended b about a second too early.
    store->clock().advance(1.59);
    EXPECT_EQ(store->state().refusedHere, b);
    store->clock().advance(0.02);
    store->receive(Aim::Internal{Aim::RefusalOver{b}}, [](auto& state) { state.refusedHere.reset(); });
}

TEST_F(AimReducerTest, TheNextAimEndsARefusalAtOnce)
{
    auto store = aiming();
    const DropAim refused = aimWhere(DropTarget::refused(DropRefusal::puttingIn()), pointOverScreen);
    store->send(Aim::Internal{Aim::Refused{refused}}, [&](auto& state) { state.refusedHere = refused; });
    // The point equals the one already aimed at, so the aim stays equal and the refusal is the one
    // thing to go.
    store->send(aimAt(pointOverScreen), [](auto& state) { state.refusedHere.reset(); });
    store->receive(Aim::Delegate{Aim::CarriedTo{1, length}});
    // Long past the time of the refusal, with no RefusalOver expected, since the aim has ended its
    // wait too.
    store->clock().advance(5);
}

TEST_F(AimReducerTest, TheSceneEndStopsBothWindows)
{
    auto store = aiming();
    const DropAim held = *store->state().aim;
    store->send(Aim::Internal{Aim::Left{}}, [&](auto& state) {
        state.aim.reset();
        state.lastAim = held;
        state.isLastAimRecent = true;
    });
    // Any aim can be shown as refused; the held one, aimed between pieces, serves for both
    // windows.
    store->send(Aim::Internal{Aim::Refused{held}}, [&](auto& state) { state.refusedHere = held; });
    store->send(Aim::Internal{Aim::SceneFinished{}});
    // Both windows would have run out by now. The values stay as they were, because the end of the
    // scene stops the timers and does not tidy the state.
    store->clock().advance(5);
    EXPECT_EQ(store->state().lastAim, held);
    EXPECT_EQ(store->state().refusedHere, held);
}

TEST_F(AimReducerTest, ANewFrameLeavesTheAimAsItWasTaken)
{
    auto store = aiming();
    const TrackFrame wider = frameOf(900, plainRows(), {0, 50, 100});
    const Receiving busy{1, 5, true, false};
    const std::optional<DropAim> before = store->state().aim;
    store->send(Aim::Internal{Aim::Laid{busy, wider}}, [&](auto& state) {
        state.receiving = busy;
        state.frame = wider;
    });
    // The stored aim still has the lanes of the narrower frame, and laying the new one writes no
    // line, though the same point would now be refused.
    EXPECT_EQ(store->state().aim, before);
    EXPECT_TRUE(lines->empty());

    // The next move aims on the new frame.
    store->send(aimAt(pointOverScreen), [&](auto& state) {
        state.aim = aimWhere(DropTarget::refused(DropRefusal::puttingIn()), pointOverScreen, wider);
    });
    store->receive(carriedAway);
}
