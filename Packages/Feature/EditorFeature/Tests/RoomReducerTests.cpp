/*
 * Drives `RoomReducer` through a `TestStore` by sending actions, checking the state after each one
 * and receiving the follow-up actions in order. The helpers at the top build nested actions and
 * expected states, and the fixture supplies scripted use cases that run on the store's test clock.
 * A typical trace opens a room, hands the guest to the join child, waits half a second for the
 * places to settle, and lets the arrival child open the new span out. The room and the join work
 * in step: an answer that comes while the room settles is held until the wait ends. Expected
 * states rebuild the view after each room change, so a drawing change shows up in the traces too.
 */
#include "CarryingTestSupport.h"

#include <EditorFeature/Domain/UseCase/ChooseFileUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/PausePlayerUseCase.h>
#include <EditorFeature/Domain/UseCase/PutInRecordingUseCase.h>
#include <EditorFeature/UI/Carrying/RoomMaking.h>
#include <EditorFeature/UI/Carrying/RoomReducer.h>
#include <EditorFeature/UI/Log/EditorLogging.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Room = RoomReducer;
using Join = JoinReducer;
using Arrival = ArrivalReducer;

namespace room_reducer_tests {

// The put-in's log line prints the first four bytes of both ids, so "putting 1A2B3C4D into
// 5E6F7A8B" in a trace means `carried` going into `host`. Changing these bytes means changing that
// expected line.
const Uuid host{{0x5E, 0x6F, 0x7A, 0x8B, 0x11}};
const Uuid carried{{0x1A, 0x2B, 0x3C, 0x4D, 0x22}};
const std::filesystem::path file = "/videos/talk.mov";

// 1000 points over 60 s, four places: 0, 20, 40 and the end. A 20 s guest gets 145.8 points, an unknown one 76.
TrackFrame roomFrame(double width = 1000, std::vector<double> places = {0, 20, 40, 60})
{
    // A place is an index into `places`, not a time: with the defaults place 1 is 20 s, place 2 is
    // 40 s and place 3 is the end at 60 s.
    return carrying_test_support::frameOf(width, carrying_test_support::plainRows(), std::move(places), 60);
}
// By hand this is 0.6 * 972 * 20 / (60 + 20) = 145.8. Since it is taken from the code under test,
// the traces only follow the width through the states; the number itself is checked in the width
// table below.
const double twenty = RoomMaking::width(roomFrame(), 20);

// Wraps an internal action as the reducer's full action type, so that a trace can pass one
// straight to `send`.
Room::Action internal(Room::Internal action)
{
    return action;
}
// With no `length` the guest counts as four seconds, which on the 1000-point tracks gives the
// smallest room, 76 points.
Room::Action carriedTo(int place, std::optional<double> length = std::nullopt)
{
    return Room::Internal{Room::CarriedTo{place, length}};
}
Room::Action land(int place, Guest guest, std::optional<double> length = std::nullopt)
{
    return Room::Internal{Room::Land{place, std::move(guest), length}};
}
Room::Action laid(RoomInput input, TrackFrame frame)
{
    return Room::Internal{Room::Laid{std::move(input), std::move(frame)}};
}
// An action the room passes down to its join child. `fromJoin` is the other direction, a report
// the child makes that the room then reacts to; traces use the two to show who speaks.
Room::Action toJoin(Join::Internal action)
{
    return Join::Action(std::move(action));
}
Room::Action fromJoin(Join::Delegate action)
{
    return Join::Action(std::move(action));
}
// Same split as for the join: `toArrival` goes down to the child, `fromArrival` is its report
// coming up.
Room::Action toArrival(Arrival::Internal action)
{
    return Arrival::Action(std::move(action));
}
Room::Action fromArrival(Arrival::Delegate action)
{
    return Arrival::Action(std::move(action));
}
// Easily confused with the next one: `settle` asks for the open room to be closed and may be
// refused, while `settled` is what the reducer sends itself when the half-second wait runs out.
const Room::Action settle = Room::Internal{Room::Settle{}};
const Room::Action settled = Room::Internal{Room::Settled{}};
// The two ways a joined put-in ends: `arrive` once its video is shown, `notShown` when it cannot
// be.
const Room::Action arrive = Room::Internal{Room::Arrive{}};
const Room::Action notShown = Room::Internal{Room::NotShown{}};
const Room::Action roomsChanged = Room::Delegate{Room::RoomsChanged{}};
const Room::Action arrivalChanged = Room::Delegate{Room::ArrivalChanged{}};
// Sent to the join whenever the wait starts over, even if it is on already, and switched off after
// `settled`. While it is on the join keeps an answer in `pendingJoin` instead of reporting it.
const Room::Action settlingOn = Join::Action(Join::Internal{Join::RoomSettling{true}});
const Room::Action settlingOff = Join::Action(Join::Internal{Join::RoomSettling{false}});

// What the room shows of a state; the traces check it with every change.
Room::State mapped(Room::State state)
{
    // The view is derived from the rest of the state, so any expected state whose drawn fields
    // changed has to be mapped again or the comparison fails on `view` alone.
    state.view = RoomViewModelMapper{}.map(Room::viewInput(state));
    return state;
}
std::function<void(Room::State&)> room(std::function<void(Room::State&)> change)
{
    // Wraps an expected change so that the view is worked out after it. Traces that touch only
    // `s.join` pass their change bare, because those fields leave the view as it was.
    return [change = std::move(change)](Room::State& s) {
        change(s);
        s = mapped(std::move(s));
    };
}

// Laid on `roomFrame()`, nothing open.
Room::State laidState(RoomInput input = {}, TrackFrame frame = roomFrame())
{
    // The frame and the input are held twice, by the room and by its arrival child, and a laying
    // updates both. `rooms` needs one width for each place, 0 meaning closed. The first-laying
    // test checks that this hand-built state equals one reached by a real laying.
    Room::State state = Room::State::make(host);
    state.frame = frame;
    state.input = input;
    state.rooms.assign(frame.places.size(), 0.0);
    state.arrival.frame = frame;
    state.arrival.input = input;
    return mapped(state);
}

// From closed: `width` open at `place`, standing, the wait started over and told.
void opens(TestStore<Room>& store, const Room::Action& action, int place, double width)
{
    // Expects every place closed and no wait running, since the join's flag must go from off to on
    // here. A `land` action adds its put-in after these three steps, so callers receive that
    // themselves.
    store.send(action, room([&](auto& s) {
        s.rooms.assign(s.rooms.size(), 0.0);
        s.rooms[std::size_t(place)] = width;
        s.making = place;
        s.standing.insert(place);
    }));
    store.receive(settlingOn, [](auto& s) { s.join.isRoomSettling = true; });
    store.receive(roomsChanged);
}

// The quiet time ends with a put-in's answer held: the join reports it and the room passes it up.
void settlesAndReports(TestStore<Room>& store, JoinedSpan span)
{
    // The caller must have advanced the clock to the end of the wait and have the answer in
    // `pendingJoin`. `settled` changes nothing itself, as the made place is the one left standing;
    // switching the flag off is what turns the held answer into `joined`, which then travels from
    // the join to the room and out to its parent.
    store.receive(settled);
    store.receive(settlingOff, [&](auto& s) {
        s.join.isRoomSettling = false;
        s.join.pendingJoin.reset();
        s.join.joined = span;
    });
    store.receive(fromJoin(Join::Joined{span}));
    store.receive(Room::Delegate{Room::Joined{span}});
}

// The pause returns at once; the put-in takes `putInTakes` on the store's clock and answers `answer`; the
// dialog stays open a second; every drag line is kept.
struct RoomReducerTest : testing::Test {
    // The use cases read these fields through `this` when they run, not when the store is made, so
    // a test may still set them after `makeStore`, as long as it does so before the action that
    // needs them.
    std::vector<std::string> lines;
    // Written when a put-in starts, before it sleeps, so a put-in that is later cancelled or still
    // running is listed too.
    std::vector<std::string> putIns;
    double putInTakes = 0;
    PutInOutcome answer = PutInOutcome::joined(40, 45);
    // One second past place 1, so that nearest place (20 s) and playhead (21 s) are told apart.
    double playhead = 21;
    // Points into the store made last, so it is valid only while that store lives, and a second
    // `makeStore` in one test turns it to the new store.
    AsyncKit::TestClock* clock = nullptr;

    std::unique_ptr<TestStore<Room>> makeStore(Room::State initial)
    {
        auto store = std::make_unique<TestStore<Room>>(initial, Room{}, [this](DependencyValues& values) {
            values.set(PausePlayerUseCase{[]() -> AsyncKit::Task<void> { co_return; }});
            values.set(PutInRecordingUseCase{[this](Guest guest, Uuid, double moment) -> AsyncKit::Task<PutInOutcome> {
                // The moment is cut to whole seconds, so 40.0 is written as "recording at 40".
                putIns.push_back((std::holds_alternative<Guest::File>(guest.value) ? "file at " : "recording at ") +
                                 std::to_string(int(moment)));
                // With 0 the put-in never sleeps, and its answer can be received without advancing
                // the clock.
                if (putInTakes > 0) co_await clock->sleep(putInTakes);
                co_return answer;
            }});
            values.set(GetRecordingPictureUseCase{
                [](Uuid) -> AsyncKit::Task<std::optional<Picture>> { co_return std::nullopt; }});
            values.set(ChooseFileUseCase{[this](PickedFileKind) -> AsyncKit::Task<std::optional<std::filesystem::path>> {
                // The second on the clock leaves time for a trace to see `isAsking` set before the
                // choice comes back.
                co_await clock->sleep(1);
                co_return file;
            }});
            // Both parts of the moment get the same value, so the traces do not depend on which of
            // them is read.
            values.set(GetPlayheadUseCase{
                [this]() -> AsyncKit::Task<PlayheadMoment> { co_return PlayheadMoment{playhead, playhead}; }});
            // The first sink keeps its lines for the tests to compare; what goes to the second is
            // dropped.
            values.set(EditorLogging{[this](const std::string& line) { lines.push_back(line); },
                                     [](const std::string&) {}});
        });
        // The clock belongs to the store, so it can be taken only once the store exists. The
        // closures above use it later, when an effect runs.
        clock = &store->clock();
        return store;
    }
    std::unique_ptr<TestStore<Room>> laidStore(RoomInput input = {}) { return makeStore(laidState(input)); }
};

// The width is 0.6 * zoom * (track width - 28) * length / (laid + length), held to at least 76
// points and at most 0.3 of the track width. When the two limits cross, the smallest wins.
TEST(RoomWidthTest, ARoomIsWhatItsLengthWouldTakeHeldBetweenTheSmallestAndTheLargestShare)
{
    struct Case {
        const char* name;
        double width;
        double zoom;
        double laid;
        std::optional<double> length;
        double expected;
    };
    // Worked through: four seconds beside sixty give 583.2 * 4 / 64 = 36.45, raised to 76. Thirty
    // beside ten at zoom 3 give 1312.2, held at 0.3 * 1000 = 300. On 250 points the largest share
    // is 75, below 76, so 76 stands whatever the guest's length. The floors of 0.1 s for the guest
    // and 0.001 s for the tracks keep the division away from zero.
    const std::vector<Case> cases = {
        {"twenty seconds beside sixty", 1000, 1, 60, 20, 145.8},
        {"no length is four seconds, under the smallest", 1000, 1, 60, std::nullopt, 76},
        {"a long guest at a high zoom is held at 0.3", 1000, 3, 10, 30, 300},
        {"0.05 s counts as 0.1 s", 1000, 1, 0.1, 0.05, 0.6 * 972 * 0.1 / 0.2},
        {"a length of 0 counts as 0.1 s", 1000, 1, 0.1, 0, 0.6 * 972 * 0.1 / 0.2},
        {"narrow tracks are always the smallest", 250, 3, 10, 30, 76},
        {"narrow tracks with a short guest", 200, 1, 60, 1, 76},
        {"a laid length of 0 counts as 0.001 s", 1000, 0.5, 0, 1, 0.6 * 0.5 * 972 * (1 / 1.001)},
    };
    for (const Case& c : cases) {
        // Only the width, the duration and the plain scale are filled in; the formula needs no
        // places or rows.
        TrackFrame frame;
        frame.width = c.width;
        frame.duration = c.laid;
        frame.plain = TimeScale(c.laid, c.width, c.zoom);
        EXPECT_NEAR(RoomMaking::width(frame, c.length), c.expected, 1e-9) << c.name;
    }
}

// The widths go from an empty list to four zeros, yet no `roomsChanged` follows, because nothing
// was open before or after. The laying is still passed on to the arrival child, which keeps its
// own copy.
TEST_F(RoomReducerTest, TheFirstLayingGivesClosedPlacesAndTellsNobody)
{
    auto store = makeStore(mapped(Room::State::make(host)));
    store->send(laid({}, roomFrame()), room([](auto& s) {
                    s.frame = roomFrame();
                    s.input = RoomInput{};
                    s.rooms = {0, 0, 0, 0};
                }));
    store->receive(toArrival(Arrival::Laid{{}, roomFrame()}), room([](auto& s) {
                       s.arrival.frame = roomFrame();
                       s.arrival.input = RoomInput{};
                   }));
    EXPECT_EQ(store->state(), laidState());
}

// The clock is the point here. A change of room starts the half second over, while an action that
// changes nothing leaves it running, so `settled` comes 0.5 s after the last real change.
TEST_F(RoomReducerTest, ARoomFollowsTheCarriedThingAndPlacesStandUntilHalfASecondAfterTheLastChange)
{
    auto store = laidStore();
    opens(*store, carriedTo(1, 20), 1, twenty);
    EXPECT_EQ(lines, std::vector<std::string>{"room made at place 1 of 4"});

    // The place already open: nothing, not even with another length, and the wait goes on.
    store->clock().advance(0.3);
    // Five seconds would give 583.2 * 5 / 65 = 44.9, raised to 76, so a width worked out again
    // would show as a change from 145.8. The wait began 0.3 s ago and ends 0.2 s from now, which
    // proves it was not restarted.
    store->send(carriedTo(1, 5));
    store->clock().advance(0.2);
    store->receive(settled);
    store->receive(settlingOff, [](auto& s) { s.join.isRoomSettling = false; });

    // Moving: one room open, the old place standing while it closes, no line.
    store->send(carriedTo(2), room([](auto& s) {
                    s.rooms = {0, 0, 76, 0};
                    s.making = 2;
                    s.standing = {1, 2};
                }));
    store->receive(settlingOn, [](auto& s) { s.join.isRoomSettling = true; });
    store->receive(roomsChanged);
    store->clock().advance(0.3);
    store->send(carriedTo(1, 20), room([](auto& s) {
                    s.rooms = {0, twenty, 0, 0};
                    s.making = 1;
                }));
    // The flag is on already, so the action arrives without changing the state. The earlier wait,
    // 0.3 s old, is replaced: it would have ended 0.2 s from here.
    store->receive(settlingOn);
    store->receive(roomsChanged);
    store->clock().advance(0.49);
    EXPECT_TRUE(store->pending().empty());
    store->clock().advance(0.01);
    // Settling trims `standing` to the open room. Place 2 closed when the room moved back, and
    // only now is it dropped.
    store->receive(settled, room([](auto& s) { s.standing = {1}; }));
    store->receive(settlingOff, [](auto& s) { s.join.isRoomSettling = false; });

    // Carried away: closed at once, still standing until it settles.
    store->send(settle, room([](auto& s) {
                    s.rooms = {0, 0, 0, 0};
                    s.making.reset();
                }));
    store->receive(settlingOn, [](auto& s) { s.join.isRoomSettling = true; });
    store->receive(roomsChanged);
    store->clock().advance(0.5);
    store->receive(settled, room([](auto& s) { s.standing.clear(); }));
    store->receive(settlingOff, [](auto& s) { s.join.isRoomSettling = false; });
    // Moving between places writes no line, so the log has the first opening and the final closing
    // but neither move.
    EXPECT_EQ(lines, (std::vector<std::string>{"room made at place 1 of 4", "room closed at place 1"}));

    // Nothing open: carried away again changes nothing.
    store->send(settle);
}

// Each refused place must leave the state alone, start no wait and write no line.
TEST_F(RoomReducerTest, NoRoomOpensWhereTheTracksCannotTakeOne)
{
    const Room::State unlaid = mapped(Room::State::make(host));
    const Room::State noWidth = laidState({}, roomFrame(0));
    const Room::State puttingIn = laidState(RoomInput{true, std::nullopt});
    struct Case {
        const char* name;
        Room::State state;
        int place;
    };
    // Valid places run from 0 to 3, the end of the tracks included, so 4 is the first one past the
    // list. The negative place matters because places index a vector: it has to be turned away
    // before the conversion to an unsigned index. The tracks of no width still have their four
    // places, so there the width alone decides.
    const std::vector<Case> cases = {
        {"no tracks yet", unlaid, 0},         {"tracks of no width", noWidth, 1},
        {"a put-in runs", puttingIn, 1},      {"the place after the last", laidState(), 4},
        {"a negative place", laidState(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = makeStore(c.state);
        store->send(carriedTo(c.place, 20));
        EXPECT_TRUE(store->pending().empty());
    }
    EXPECT_TRUE(lines.empty());
}

// An open width is kept as it was when the room opened, and a place is an index that holds only
// for the list of places it was made against.
TEST_F(RoomReducerTest, LayingKeepsAnOpenWidthUnlessThePlacesChangeThenTheRoomClosesAtOnce)
{
    auto store = laidStore();
    opens(*store, carriedTo(1, 20), 1, twenty);

    // Wider tracks, zoomed: the open width stays.
    TrackFrame wider = roomFrame(1400);
    // Worked out again for these tracks the room would be 0.6 * 2 * 1372 * 20 / 80 = 411.6 points;
    // the trace expects the 145.8 it opened with.
    wider.plain.zoom = 2;
    store->send(laid({}, wider), room([&](auto& s) { s.frame = wider; }));
    store->receive(toArrival(Arrival::Laid{{}, wider}), room([&](auto& s) { s.arrival.frame = wider; }));

    // A cut made while the room is open: five places, all closed, nothing standing, told at once.
    const TrackFrame cut = roomFrame(1400, {0, 10, 20, 40, 60});
    // Place 1 was 20 s and is now 10 s, so keeping `making` or `standing` would put the room at
    // another cut. Both are cleared without the usual closing time, and no wait is started.
    store->send(laid({}, cut), room([&](auto& s) {
                    s.frame = cut;
                    s.rooms = {0, 0, 0, 0, 0};
                    s.making.reset();
                    s.standing.clear();
                }));
    store->receive(roomsChanged);
    store->receive(toArrival(Arrival::Laid{{}, cut}), room([&](auto& s) { s.arrival.frame = cut; }));
    // This way of closing writes no "room closed" line.
    EXPECT_EQ(lines, std::vector<std::string>{"room made at place 1 of 4"});

    store->clock().advance(0.5);
    // This is the wait begun by the opening: the laying neither stopped nor restarted it.
    store->receive(settled);
    store->receive(settlingOff, [](auto& s) { s.join.isRoomSettling = false; });
}

// The whole road: carried there, let go, put in while the room settles, shown, opened out.
TEST_F(RoomReducerTest, ALetGoIsPutInReportedOnceSettledAndOpensOutWhenShown)
{
    putInTakes = 0.2;
    auto store = laidStore();
    // The landing fixes where the guest goes: place 2, the room's width, the moment 40 s and the
    // recording's id. The span reported later carries the same width, so the arrival can start
    // from the room as it was drawn.
    const Landing landing{2, twenty, 40, carried};
    const JoinedSpan span{40, 45, twenty};
    opens(*store, land(2, Guest::recording(carried), 20), 2, twenty);
    store->receive(toJoin(Join::PutIn{landing, Guest::recording(carried), 4}), [&](auto& s) { s.join.landing = landing; });
    EXPECT_EQ(lines, (std::vector<std::string>{"room made at place 2 of 4", "let go on the tracks at place 2 of 4",
                                               "putting 1A2B3C4D into 5E6F7A8B at 40.0 s"}));

    // Carried away with a landing held: the room stays.
    store->send(settle);
    // Settling was refused just above because the join holds a landing; closing now would take the
    // room away from under the running put-in.
    store->clock().advance(0.2);
    store->receive(toJoin(Join::Answered{answer}), [](auto& s) { s.join.pendingJoin = PendingJoin{40, 45}; });
    store->clock().advance(0.3);
    settlesAndReports(*store, span);

    // Unlike a room carried away, this one stops standing at once, since the arrival takes over
    // the same width in the messages that follow.
    store->send(arrive, room([](auto& s) {
                    s.rooms = {0, 0, 0, 0};
                    s.making.reset();
                    s.standing.clear();
                }));
    // Letting go of the landing comes first; `joined` stays until the arrival is over.
    store->receive(toJoin(Join::Arrived{}), [](auto& s) { s.join.landing.reset(); });
    store->receive(settlingOn, [](auto& s) { s.join.isRoomSettling = true; });
    store->receive(roomsChanged);
    // The arrival begins with spread 0, at the room's 145.8 points, and goes to 1 after
    // `spreadAfter`. Each step is reported up as `Changed` and passed on as `arrivalChanged`.
    store->receive(toArrival(Arrival::OpensOut{span}), room([&](auto& s) {
                       s.arrival.arrival = TimeScale::Arrival{40, 45, twenty};
                       s.arrival.spread = 0;
                   }));
    store->receive(fromArrival(Arrival::Changed{}));
    store->receive(arrivalChanged);
    store->clock().advance(Arrival::Constant::spreadAfter);
    store->receive(toArrival(Arrival::SpreadOut{}), room([](auto& s) { s.arrival.spread = 1; }));
    store->receive(fromArrival(Arrival::Changed{}));
    store->receive(arrivalChanged);
    // The settling wait ends between the two arrival steps, so these advances need `spreadAfter`
    // below 0.5 and `overAfter` above it. Together they add up to `overAfter`.
    store->clock().advance(0.5 - Arrival::Constant::spreadAfter);
    store->receive(settled);
    store->receive(settlingOff, [](auto& s) { s.join.isRoomSettling = false; });
    store->clock().advance(Arrival::Constant::overAfter - 0.5);
    store->receive(toArrival(Arrival::ArrivalOver{}), room([](auto& s) { s.arrival.arrival.reset(); }));
    store->receive(fromArrival(Arrival::Changed{}));
    // The child sends both reports before the room reacts to either, so `arrivalChanged` and the
    // join's `ArrivalOver` come after the pair, in the order of the reports.
    store->receive(fromArrival(Arrival::Over{}));
    store->receive(arrivalChanged);
    store->receive(toJoin(Join::ArrivalOver{}), [](auto& s) { s.join.joined.reset(); });
    EXPECT_EQ(putIns, std::vector<std::string>{"recording at 40"});
}

// Opening a room and asking for a put-in are separate steps: the room may move while another
// landing is held, but the join accepts one landing at a time.
TEST_F(RoomReducerTest, ALetGoWhereNoRoomIsOpenOpensItAndOneInTheOpenRoomKeepsItsWidth)
{
    putInTakes = 10;
    auto store = laidStore();
    opens(*store, carriedTo(1, 20), 1, twenty);

    // In the open room, with another length: its width, no second change; a file lands with no guest.
    const Landing fileLanding{1, twenty, 20, std::nullopt};
    // Three seconds would give the smallest room, 76; the open 145.8 is kept and goes into the
    // landing. As nothing changed, no `roomsChanged` comes before the put-in.
    store->send(land(1, Guest::file(file), 3));
    store->receive(toJoin(Join::PutIn{fileLanding, Guest::file(file), 4}), [&](auto& s) { s.join.landing = fileLanding; });

    // Elsewhere while the landing is held: the room moves and the put-in is asked for; the join drops it.
    store->send(land(3, Guest::recording(carried)), room([](auto& s) {
                    s.rooms = {0, 0, 0, 76};
                    s.making = 3;
                    s.standing = {1, 3};
                }));
    store->receive(settlingOn);
    store->receive(roomsChanged);
    // No state change is expected: the join still holds the file's landing, and the list of
    // put-ins below shows that the recording was never started.
    store->receive(toJoin(Join::PutIn{Landing{3, 76, 60, carried}, Guest::recording(carried), 4}));
    store->clock().advance(0);
    EXPECT_EQ(putIns, std::vector<std::string>{"file at 20"});
    // Ends the settling wait but not the put-in, which answers at 10 s. Without `settled` the
    // join's flag is never switched off, so the answer remains in `pendingJoin`.
    store->send(internal(Room::SceneFinished{}));
    store->receive(toArrival(Arrival::SceneFinished{}));
    // The put-in is not the room's to cancel; with the wait gone its answer stays held.
    store->clock().advance(10);
    store->receive(toJoin(Join::Answered{answer}), [](auto& s) { s.join.pendingJoin = PendingJoin{40, 45}; });
}

// A let-go that finds no room must not ask the join for anything. The log line gives the reason,
// which differs between a running put-in and tracks that were never laid.
TEST_F(RoomReducerTest, ALetGoWithNoRoomToBeHadIsLoggedAndPutsNothingIn)
{
    // A put-in runs: nothing opens and the settle it asks for is refused.
    auto busy = laidStore(RoomInput{true, std::nullopt});
    busy->send(land(1, Guest::recording(carried), 20));
    EXPECT_EQ(lines, std::vector<std::string>{"let go between pieces with no room made: another is being put in"});

    // No tracks.
    lines.clear();
    // Both stores write to the same fixture lists, so the lines are cleared in between, while the
    // empty `putIns` at the end speaks for both.
    auto unlaid = makeStore(mapped(Room::State::make(host)));
    unlaid->send(land(0, Guest::file(file)));
    EXPECT_EQ(lines, std::vector<std::string>{"let go between pieces with no room made: the tracks have no room"});
    EXPECT_TRUE(putIns.empty());
}

// While the input says a put-in runs, a request to close is refused, and nobody repeats it
// afterwards. The laying that clears the busy flag therefore has to close the room itself.
TEST_F(RoomReducerTest, ARoomOpenWhenAPutInBeganClosesOnTheLayingThatShowsItEnded)
{
    auto store = laidStore();
    opens(*store, carriedTo(0), 0, 76);

    const RoomInput busy{true, std::nullopt};
    store->send(laid(busy, roomFrame()), room([&](auto& s) { s.input = busy; }));
    store->receive(toArrival(Arrival::Laid{busy, roomFrame()}), room([&](auto& s) { s.arrival.input = busy; }));
    // Refused because of the busy input, although the join holds no landing here.
    store->send(settle);

    // The places are the same, so this is an ordinary closing: place 0 goes on standing for half a
    // second and the line is logged, unlike a laying that changes the places.
    store->send(laid({}, roomFrame()), room([](auto& s) {
                    s.input = RoomInput{};
                    s.rooms = {0, 0, 0, 0};
                    s.making.reset();
                }));
    store->receive(settlingOn);
    store->receive(roomsChanged);
    store->receive(toArrival(Arrival::Laid{{}, roomFrame()}), room([](auto& s) { s.arrival.input = RoomInput{}; }));
    store->clock().advance(0.5);
    store->receive(settled, room([](auto& s) { s.standing.clear(); }));
    store->receive(settlingOff, [](auto& s) { s.join.isRoomSettling = false; });
    EXPECT_EQ(lines, (std::vector<std::string>{"room made at place 0 of 4", "room closed at place 0"}));
}

// The join clears its landing before it reports the refusal. That order counts, since a room with
// a landing held refuses to close.
TEST_F(RoomReducerTest, ARefusedPutInLetsTheRoomSettle)
{
    answer = PutInOutcome::notPutIn();
    auto store = laidStore();
    const Landing landing{1, 76, 20, std::nullopt};
    opens(*store, land(1, Guest::file(file)), 1, 76);
    store->receive(toJoin(Join::PutIn{landing, Guest::file(file), 4}), [&](auto& s) { s.join.landing = landing; });
    store->receive(toJoin(Join::Answered{answer}), [](auto& s) { s.join.landing.reset(); });
    store->receive(fromJoin(Join::NotPutIn{}), room([](auto& s) {
                       s.rooms = {0, 0, 0, 0};
                       s.making.reset();
                   }));
    store->receive(settlingOn);
    store->receive(roomsChanged);
    store->clock().advance(0.5);
    store->receive(settled, room([](auto& s) { s.standing.clear(); }));
    store->receive(settlingOff, [](auto& s) { s.join.isRoomSettling = false; });
}

// `arrive` needs a joined span and `notShown` a held landing. Here neither exists, so an answer
// about some other video leaves the open room alone.
TEST_F(RoomReducerTest, ShowingWithNoJoinedSpanOrANotShownWithNoLandingDoesNothing)
{
    auto store = laidStore();
    opens(*store, carriedTo(1), 1, 76);
    store->send(arrive);
    store->send(notShown);

    // The scene ends while the room settles: no settled follows.
    store->send(internal(Room::SceneFinished{}));
    store->receive(toArrival(Arrival::SceneFinished{}));
    // Twice the length of the wait, so a `settled` that had survived the end of the scene would be
    // pending by now.
    store->clock().advance(1);
    EXPECT_TRUE(store->pending().empty());
}

// Neither action is followed by a message: what is carried feeds the view, while the rooms and the
// wait stay untouched.
TEST_F(RoomReducerTest, WhatIsCarriedChangesOnlyWhatIsDrawn)
{
    auto store = laidStore();
    const ComingViewModel coming{carried, "00:12", std::nullopt, std::nullopt};
    // The flag beside the model becomes `offersBetween`, which is what turns the waiting marks on.
    store->send(internal(Room::Coming{coming, true}), room([&](auto& s) {
                    s.coming = coming;
                    s.offersBetween = true;
                }));
    // Offered the places between pieces with no room open: a mark at each.
    EXPECT_EQ(store->state().view.waiting.size(), 4u);
    store->send(internal(Room::Coming{std::nullopt, false}), room([](auto& s) {
                    s.coming.reset();
                    s.offersBetween = false;
                }));
    EXPECT_TRUE(store->state().view.waiting.empty());
}

// Put in as a file let go there would be: a room opens at the place, so its chip tells the work's progress.
TEST_F(RoomReducerTest, AFileChosenFromTheAddMenuIsPutInAtThePlaceNearestThePlayhead)
{
    answer = PutInOutcome::notPutIn();
    auto store = laidStore();
    store->send(internal(Room::MediaAsked{}));
    store->receive(toArrival(Arrival::MediaAsked{}), [](auto& s) { s.arrival.isAsking = true; });
    store->clock().advance(1);
    // The playhead is read along with the choice. From 21 s, place 1 at 20 s is 1 s away and place
    // 2 at 40 s is 19 s away, so the child answers with place 1 and the moment 20.
    store->receive(toArrival(Arrival::MediaChosen{file, 21}), [](auto& s) { s.arrival.isAsking = false; });
    // The same opening as in `opens`, written out because here it is caused by a received report
    // and not by a sent action. From this point it runs as a let-go of a file does.
    store->receive(fromArrival(Arrival::MediaPlace{file, 1, 20}), room([](auto& s) {
                       s.rooms = {0, 76, 0, 0};
                       s.making = 1;
                       s.standing = {1};
                   }));
    store->receive(settlingOn, [](auto& s) { s.join.isRoomSettling = true; });
    store->receive(roomsChanged);
    const Landing landing{1, 76, 20, std::nullopt};
    store->receive(toJoin(Join::PutIn{landing, Guest::file(file), 4}), [&](auto& s) { s.join.landing = landing; });
    store->receive(toJoin(Join::Answered{answer}), [](auto& s) { s.join.landing.reset(); });
    store->receive(fromJoin(Join::NotPutIn{}), room([](auto& s) {
                       s.rooms = {0, 0, 0, 0};
                       s.making.reset();
                   }));
    store->receive(settlingOn);
    store->receive(roomsChanged);
    store->clock().advance(0.5);
    store->receive(settled, room([](auto& s) { s.standing.clear(); }));
    store->receive(settlingOff, [](auto& s) { s.join.isRoomSettling = false; });
    // The put-in gets the moment of the place, 20, and not the playhead's 21.
    EXPECT_EQ(putIns, std::vector<std::string>{"file at 20"});
}

// Escape while the put-in runs: its work is cancelled, and the room closes as for a put-in refused.
TEST_F(RoomReducerTest, CancellingAPutInStopsItsWorkAndClosesTheRoom)
{
    auto store = laidStore();
    const Landing landing{1, 76, 20, std::nullopt};
    putInTakes = 10;
    opens(*store, land(1, Guest::file(file)), 1, 76);
    store->receive(toJoin(Join::PutIn{landing, Guest::file(file), 4}), [&](auto& s) { s.join.landing = landing; });
    store->send(internal(Room::CancelPutIn{}));
    store->receive(toJoin(Join::CancelPutIn{}), [](auto& s) { s.join.landing.reset(); });
    store->receive(fromJoin(Join::NotPutIn{}), room([](auto& s) {
                       s.rooms = {0, 0, 0, 0};
                       s.making.reset();
                   }));
    store->receive(settlingOn);
    store->receive(roomsChanged);
    store->clock().advance(0.5);
    store->receive(settled, room([](auto& s) { s.standing.clear(); }));
    store->receive(settlingOff, [](auto& s) { s.join.isRoomSettling = false; });
    // The put-in's answer never comes: its work was stopped.
    store->clock().advance(20);
    // A cancel with nothing under way does nothing.
    store->send(internal(Room::CancelPutIn{}));
    // The room passes the cancel on in any case. With no landing held the join sends no
    // `NotPutIn`, so the room does not try to close.
    store->receive(toJoin(Join::CancelPutIn{}));
}

// A put-in whose video cannot be shown: no arrive comes. The room lets go of its landing and span, so the next
// let-go is put in.
TEST_F(RoomReducerTest, AJoinedPutInThatCannotBeShownLeavesNoLandingBehind)
{
    auto store = laidStore();
    const Landing landing{2, 76, 40, carried};
    const JoinedSpan span{40, 45, 76};
    opens(*store, land(2, Guest::recording(carried)), 2, 76);
    store->receive(toJoin(Join::PutIn{landing, Guest::recording(carried), 4}), [&](auto& s) { s.join.landing = landing; });
    store->receive(toJoin(Join::Answered{answer}), [](auto& s) { s.join.pendingJoin = PendingJoin{40, 45}; });
    store->clock().advance(0.5);
    settlesAndReports(*store, span);

    store->send(notShown, room([](auto& s) {
                    s.rooms = {0, 0, 0, 0};
                    s.making.reset();
                    s.standing.clear();
                }));
    // The same message as after a real arrival frees the landing. No `OpensOut` goes to the
    // arrival child, so `ArrivalOver` follows directly and clears `joined`, which otherwise waits
    // for the child's report.
    store->receive(toJoin(Join::Arrived{}), [](auto& s) { s.join.landing.reset(); });
    store->receive(settlingOn, [](auto& s) { s.join.isRoomSettling = true; });
    store->receive(roomsChanged);
    store->receive(toJoin(Join::ArrivalOver{}), [](auto& s) { s.join.joined.reset(); });

    // The next let-go goes in.
    const Landing next{1, 76, 20, carried};
    // `opens` does not fit here: the wait from the closing still runs, so the join's flag is on
    // already and does not change.
    store->send(land(1, Guest::recording(carried)), room([](auto& s) {
                    s.rooms = {0, 76, 0, 0};
                    s.making = 1;
                    s.standing = {1};
                }));
    store->receive(settlingOn);
    store->receive(roomsChanged);
    store->receive(toJoin(Join::PutIn{next, Guest::recording(carried), 4}), [&](auto& s) { s.join.landing = next; });
    store->receive(toJoin(Join::Answered{answer}), [](auto& s) { s.join.pendingJoin = PendingJoin{40, 45}; });
    EXPECT_EQ(putIns, (std::vector<std::string>{"recording at 40", "recording at 20"}));
    // Stops the wait with the second answer still held, so the trace ends without a settling to
    // receive.
    store->send(internal(Room::SceneFinished{}));
    store->receive(toArrival(Arrival::SceneFinished{}));
}

// The player's answer may come before the put-in's, or while its answer is held: the span is dropped with the
// landing, so no later video takes it for its own.
TEST_F(RoomReducerTest, ASpanOfAVideoThatCannotBeShownIsNeverReportedLater)
{
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "answered, held while settling" : "not answered yet");
        // With 0 the answer is there before `notShown`; with 1 it comes half a second after the
        // wait has ended, when no landing is left to match it.
        putInTakes = held ? 0 : 1;
        auto store = laidStore();
        const Landing landing{2, 76, 40, carried};
        opens(*store, land(2, Guest::recording(carried)), 2, 76);
        store->receive(toJoin(Join::PutIn{landing, Guest::recording(carried), 4}), [&](auto& s) { s.join.landing = landing; });
        if (held) store->receive(toJoin(Join::Answered{answer}), [](auto& s) { s.join.pendingJoin = PendingJoin{40, 45}; });

        store->send(notShown, room([](auto& s) {
                        s.rooms = {0, 0, 0, 0};
                        s.making.reset();
                        s.standing.clear();
                    }));
        // One expected change serves both runs; where no answer came yet, resetting `pendingJoin`
        // does nothing.
        store->receive(toJoin(Join::Arrived{}), [](auto& s) {
            s.join.landing.reset();
            s.join.pendingJoin.reset();
        });
        store->receive(settlingOn);
        store->receive(roomsChanged);
        // No change, because the span never got as far as `joined`.
        store->receive(toJoin(Join::ArrivalOver{}));
        store->clock().advance(1);
        store->receive(settled);
        store->receive(settlingOff, [](auto& s) { s.join.isRoomSettling = false; });
        // The late answer is received but leaves no trace in the state, since the landing it
        // belonged to is gone.
        if (!held) store->receive(toJoin(Join::Answered{answer}));
        // Compares the whole join with a fresh one, so a landing, held answer, span or settling
        // flag left behind would fail here.
        EXPECT_EQ(store->state().join, Join::make(host));
    }
}

} // namespace room_reducer_tests
