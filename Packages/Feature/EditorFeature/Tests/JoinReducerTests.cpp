#include <EditorFeature/Domain/UseCase/PausePlayerUseCase.h>
#include <EditorFeature/Domain/UseCase/PutInRecordingUseCase.h>
#include <EditorFeature/UI/Carrying/JoinReducer.h>
#include <EditorFeature/UI/Log/EditorLogging.h>

#include <FoundationKit/NumberText.h>
#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Join = JoinReducer;

namespace join_reducer_tests {

const Uuid host{{0x5E, 0x6F, 0x7A, 0x8B, 0x11}};
const Uuid carried{{0x1A, 0x2B, 0x3C, 0x4D, 0x22}};
const Landing landed{2, 80, 3, carried};
const std::filesystem::path chosenFile = "/videos/talk.mov";

Join::Action putIn(Landing landing, Guest guest, int count = 5)
{
    return Join::Internal{Join::PutIn{landing, std::move(guest), count}};
}
Join::Action putInFile(int place, double moment)
{
    return Join::Internal{Join::PutInFile{chosenFile, place, moment}};
}
Join::Action answered(PutInOutcome outcome)
{
    return Join::Internal{Join::Answered{outcome}};
}
Join::Action settling(bool settling)
{
    return Join::Internal{Join::RoomSettling{settling}};
}
Join::Action joinedSent(JoinedSpan span)
{
    return Join::Delegate{Join::Joined{span}};
}
const Join::Action arrived = Join::Internal{Join::Arrived{}};
const Join::Action arrivalOver = Join::Internal{Join::ArrivalOver{}};
const Join::Action notPutInSent = Join::Delegate{Join::NotPutIn{}};

std::string guestText(const Guest& guest)
{
    if (const auto* recording = std::get_if<Guest::Recording>(&guest.value))
        return "recording " + recording->id.toString().substr(0, 8);
    return "file " + std::get<Guest::File>(guest.value).file.string();
}

// Stand-ins for the pause and the put-in that write down, in order, when they were called and when they
// returned; each may take a while on the store's clock.
struct JoinReducerTest : testing::Test {
    AsyncKit::TestClock* clock = nullptr;
    std::vector<std::string> calls;
    std::vector<std::string> lines;
    double pauseTakes = 0;
    double putInTakes = 0;
    PutInOutcome answer = PutInOutcome::joined(3, 7.5);

    std::unique_ptr<TestStore<Join>> makeStore(Join::State initial = Join::make(host))
    {
        auto store = std::make_unique<TestStore<Join>>(initial, Join{}, [this](DependencyValues& values) {
            values.set(PausePlayerUseCase{[this]() -> AsyncKit::Task<void> {
                calls.push_back("pause");
                if (pauseTakes > 0) co_await clock->sleep(pauseTakes);
                calls.push_back("paused");
            }});
            values.set(PutInRecordingUseCase{[this](Guest guest, Uuid into, double moment) -> AsyncKit::Task<PutInOutcome> {
                calls.push_back("put in " + guestText(guest) + " into " + into.toString().substr(0, 8) + " at " +
                                FoundationKit::shortestText(moment));
                if (putInTakes > 0) co_await clock->sleep(putInTakes);
                co_return answer;
            }});
            values.set(EditorLogging{[this](const std::string& line) { lines.push_back(line); },
                                     [](const std::string&) {}});
        });
        clock = &store->clock();
        return store;
    }
};

TEST_F(JoinReducerTest, ARecordingLetGoPausesThenPutsInAndReportsItsSpan)
{
    pauseTakes = 0.2;
    auto store = makeStore();
    store->send(putIn(landed, Guest::recording(carried), 6), [](auto& s) { s.landing = landed; });
    EXPECT_EQ(lines, (std::vector<std::string>{"let go on the tracks at place 2 of 6",
                                               "putting 1A2B3C4D into 5E6F7A8B at 3.0 s"}));

    // The put-in waits for the pause to return.
    store->clock().advance(0.1);
    EXPECT_EQ(calls, std::vector<std::string>{"pause"});
    store->clock().advance(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "paused", "put in recording 1A2B3C4D into 5E6F7A8B at 3"}));

    store->receive(answered(PutInOutcome::joined(3, 7.5)), [](auto& s) { s.joined = JoinedSpan{3, 7.5, 80}; });
    store->receive(joinedSent(JoinedSpan{3, 7.5, 80}));
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(JoinReducerTest, AFileLetGoWritesOneLineAndAChosenFileNone)
{
    auto store = makeStore();
    const Landing fileLanding{1, 90, 0.25, std::nullopt};
    store->send(putIn(fileLanding, Guest::file(chosenFile), 3), [&](auto& s) { s.landing = fileLanding; });
    EXPECT_EQ(lines, std::vector<std::string>{"let go on the tracks at place 1 of 3"});
    store->receive(answered(answer), [](auto& s) { s.joined = JoinedSpan{3, 7.5, 90}; });
    store->receive(joinedSent(JoinedSpan{3, 7.5, 90}));
    EXPECT_EQ(calls.back(), "put in file /videos/talk.mov into 5E6F7A8B at 0.25");

    // Chosen from the add menu: no room, so a landing of width 0 and a span of width 0, and no line.
    auto chosen = makeStore();
    lines.clear();
    chosen->send(putInFile(4, 12.5), [](auto& s) { s.landing = Landing{4, 0, 12.5, std::nullopt}; });
    chosen->receive(answered(answer), [](auto& s) { s.joined = JoinedSpan{3, 7.5, 0}; });
    chosen->receive(joinedSent(JoinedSpan{3, 7.5, 0}));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(calls.back(), "put in file /videos/talk.mov into 5E6F7A8B at 12.5");
}

TEST_F(JoinReducerTest, WhileALandingIsHeldAFurtherPutInIsDroppedWithoutATrace)
{
    putInTakes = 1;
    auto store = makeStore();
    store->send(putIn(landed, Guest::recording(carried)), [](auto& s) { s.landing = landed; });
    store->clock().advance(0);
    const auto callsBefore = calls;
    const auto linesBefore = lines;

    store->send(putIn(Landing{0, 76, 0, carried}, Guest::recording(carried)));
    store->send(putInFile(1, 4));
    store->clock().advance(0);
    EXPECT_EQ(calls, callsBefore);
    EXPECT_EQ(lines, linesBefore);

    // Answered, the landing stays until the stretch has arrived: still dropped.
    store->clock().advance(1);
    store->receive(answered(answer), [](auto& s) { s.joined = JoinedSpan{3, 7.5, 80}; });
    store->receive(joinedSent(JoinedSpan{3, 7.5, 80}));
    store->send(putInFile(1, 4));
    store->clock().advance(0);
    EXPECT_EQ(calls, callsBefore);

    // Once arrived, a new put-in goes ahead while the earlier stretch still opens out.
    store->send(arrived, [](auto& s) { s.landing.reset(); });
    store->send(putInFile(1, 4), [](auto& s) { s.landing = Landing{1, 0, 4, std::nullopt}; });
    store->clock().advance(1);
    store->receive(answered(answer), [](auto& s) { s.joined = JoinedSpan{3, 7.5, 0}; });
    store->receive(joinedSent(JoinedSpan{3, 7.5, 0}));
}

TEST_F(JoinReducerTest, AnAnswerWhileTheRoomSettlesIsHeldUntilItHasSettled)
{
    auto store = makeStore();
    store->send(settling(true), [](auto& s) { s.isRoomSettling = true; });
    store->send(putIn(landed, Guest::recording(carried)), [](auto& s) { s.landing = landed; });
    store->receive(answered(answer), [](auto& s) { s.pendingJoin = PendingJoin{3, 7.5}; });

    // The room moving again changes nothing held.
    store->send(settling(true));
    store->send(settling(false), [](auto& s) {
        s.isRoomSettling = false;
        s.pendingJoin.reset();
        s.joined = JoinedSpan{3, 7.5, 80};
    });
    store->receive(joinedSent(JoinedSpan{3, 7.5, 80}));
    // Once only.
    store->send(settling(false));
}

TEST_F(JoinReducerTest, TheHeldSpanTakesTheWidthOfTheLandingHeldWhenItIsSent)
{
    Join::State held = Join::make(host);
    held.landing = Landing{3, 131.5, 9, carried};
    held.pendingJoin = PendingJoin{9, 11};
    held.isRoomSettling = true;
    auto store = makeStore(held);
    store->send(settling(false), [](auto& s) {
        s.isRoomSettling = false;
        s.pendingJoin.reset();
        s.joined = JoinedSpan{9, 11, 131.5};
    });
    store->receive(joinedSent(JoinedSpan{9, 11, 131.5}));
}

TEST_F(JoinReducerTest, RefusedAndFailedPutInsAlikeClearTheLandingAndReportAtOnceEvenWhileSettling)
{
    for (const PutInOutcome& outcome : {PutInOutcome::notPutIn(), PutInOutcome::failed()}) {
        answer = outcome;
        lines.clear();
        auto store = makeStore();
        store->send(settling(true), [](auto& s) { s.isRoomSettling = true; });
        store->send(putIn(landed, Guest::recording(carried)), [](auto& s) { s.landing = landed; });
        store->receive(answered(outcome), [](auto& s) { s.landing.reset(); });
        store->receive(notPutInSent);
        // Nothing held, nothing sent when the room settles; no line of its own.
        store->send(settling(false), [](auto& s) { s.isRoomSettling = false; });
        EXPECT_EQ(lines.size(), 2u);
    }
}

TEST_F(JoinReducerTest, ArrivedKeepsTheSpanAndArrivalOverKeepsTheLanding)
{
    Join::State state = Join::make(host);
    state.landing = landed;
    state.joined = JoinedSpan{3, 7.5, 80};
    auto store = makeStore(state);
    store->send(arrivalOver, [](auto& s) { s.joined.reset(); });
    store->send(arrived, [](auto& s) { s.landing.reset(); });
}

// The phases of a join, each as the state it stands for (room not settling unless the row says so).
enum class Phase { idle, puttingIn, held, joined, arriving };

Join::State inPhase(Phase phase, bool roomSettling)
{
    Join::State state = Join::make(host);
    state.isRoomSettling = roomSettling;
    switch (phase) {
    case Phase::idle: break;
    case Phase::puttingIn: state.landing = landed; break;
    case Phase::held:
        state.landing = landed;
        state.pendingJoin = PendingJoin{3, 7.5};
        break;
    case Phase::joined:
        state.landing = landed;
        state.joined = JoinedSpan{3, 7.5, 80};
        break;
    case Phase::arriving: state.joined = JoinedSpan{3, 7.5, 80}; break;
    }
    return state;
}

struct PhaseRow {
    const char* name;
    Phase phase;
    bool roomSettling;
    Join::Action action;
    Phase next;
    std::vector<Join::Action> sends;
    // The action starts a put-in (whose answer, refused here, follows the row).
    bool putsIn = false;
};

TEST_F(JoinReducerTest, PhasesMoveAsTheTableSays)
{
    const std::vector<PhaseRow> rows = {
        {"idle, let go", Phase::idle, false, putIn(landed, Guest::recording(carried)), Phase::puttingIn, {}, true},
        {"idle, file chosen", Phase::idle, false, putInFile(2, 3), Phase::puttingIn, {}, true},
        {"putting in, joined", Phase::puttingIn, false, answered(PutInOutcome::joined(3, 7.5)), Phase::joined,
         {joinedSent(JoinedSpan{3, 7.5, 80})}},
        {"putting in, joined while settling", Phase::puttingIn, true, answered(PutInOutcome::joined(3, 7.5)),
         Phase::held, {}},
        {"putting in, not put in", Phase::puttingIn, false, answered(PutInOutcome::notPutIn()), Phase::idle,
         {notPutInSent}},
        {"putting in, failed", Phase::puttingIn, false, answered(PutInOutcome::failed()), Phase::idle, {notPutInSent}},
        {"held, settled", Phase::held, true, settling(false), Phase::joined, {joinedSent(JoinedSpan{3, 7.5, 80})}},
        {"held, moving again", Phase::held, true, settling(true), Phase::held, {}},
        {"joined, let go again", Phase::joined, false, putIn(landed, Guest::recording(carried)), Phase::joined, {}},
        {"joined, arrived", Phase::joined, false, arrived, Phase::arriving, {}},
        {"arriving, over", Phase::arriving, false, arrivalOver, Phase::idle, {}},
        {"arriving, let go", Phase::arriving, false, putIn(landed, Guest::recording(carried)), Phase::puttingIn, {},
         true},
    };
    answer = PutInOutcome::notPutIn();
    putInTakes = 1;
    for (const PhaseRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto store = makeStore(inPhase(row.phase, row.roomSettling));
        Join::State next = inPhase(row.next, row.roomSettling);
        if (const auto* file = StoreKit::match<Join::Internal, Join::PutInFile>(row.action))
            next.landing = Landing{file->place, 0, file->moment, std::nullopt};
        // A new put-in while an earlier stretch still opens out keeps that stretch until its own answer.
        if (row.phase == Phase::arriving && row.next == Phase::puttingIn) next.joined = JoinedSpan{3, 7.5, 80};
        if (StoreKit::match<Join::Internal, Join::RoomSettling>(row.action))
            next.isRoomSettling = std::get<Join::RoomSettling>(std::get<Join::Internal>(row.action)).settling;
        store->send(row.action, [&](auto& s) { s = next; });
        EXPECT_EQ(store->pending(), row.sends);
        store->skipReceived();
        if (row.putsIn) {
            store->clock().advance(1);
            store->receive(answered(PutInOutcome::notPutIn()), [](auto& s) { s.landing.reset(); });
            store->receive(notPutInSent);
        }
    }
}

} // namespace join_reducer_tests
