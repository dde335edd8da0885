/*
 * Drives VideoSwapReducer through a TestStore: an action is sent, a closure states the expected
 * change, and follow-up actions are taken with receive. A pending swap can wait for two things,
 * the player's answer and a joined span, and Ready goes out once neither is missing. A span that
 * comes before its arrival is kept in joinedEarly until a swap takes it over. The fakes stand in
 * for the player and collect the notices; their waits run on the store's own clock, so a test has
 * to advance it.
 */
#include "TimelineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace timeline_support;
using StoreKit::TestStore;

namespace video_swap_tests {

using V = VideoSwapReducer;

// Lets a row or a send name just the Internal action; the return converts it to the reducer's full
// Action.
V::Action swap(V::Internal action)
{
    return action;
}

// The two spans differ in every field, so a state that kept the wrong one compares unequal.
const JoinedSpan spanA{10, 25, 60};
const JoinedSpan spanB{30, 40, 20};
const VideoReplacement aReplacement{10, 15, std::nullopt};

struct VideoSwapTest : testing::Test {
    TimelineFakes fakes;

    std::unique_ptr<TestStore<V>> makeStore(V::State state = {})
    {
        auto store = std::make_unique<TestStore<V>>(std::move(state), V{},
                                                    [this](StoreKit::DependencyValues& values) { fakes.inject(values); });
        // The clock belongs to the store, so this pointer is good while that store lives; the next
        // makeStore points the fakes at the newer one.
        fakes.clock = &store->clock();
        return store;
    }
};

} // namespace video_swap_tests

using namespace video_swap_tests;

// Each row: a state, an action, the state after and whether `ready` is sent (with the pending parts and join).
TEST_F(VideoSwapTest, TheSwapsStatesAsATable)
{
    const auto parts = timelineParts(75, "new.mov");
    // The first flag says the player has answered, the second that a span is awaited. The two
    // waiting states differ in the first flag alone.
    const auto waitingPlayer = PendingVideo{parts, false, true, std::nullopt};
    const auto waitingSpan = PendingVideo{parts, true, true, std::nullopt};
    struct Row {
        const char* name;
        V::State before;
        V::Action action;
        V::State after;
        // Left empty when the action completes nothing, and then no delegate action is expected.
        std::optional<V::Ready> ready;
    };
    // In the row where the span is known, the player's answer fills the last gap: pending goes
    // back to empty and Ready carries the parts with spanA. In the last row the arrival keeps the
    // player's earlier answer, so its first flag stays true.
    const std::vector<Row> rows{
        {"idle, joined: kept early", {}, swap(V::Joined{spanA}), {std::nullopt, spanA}, {}},
        {"idle, a second span replaces the first", {std::nullopt, spanA}, swap(V::Joined{spanB}), {std::nullopt, spanB}, {}},
        {"idle, player true: nothing", {std::nullopt, spanA}, swap(V::PlayerAnswered{true}), {std::nullopt, spanA}, {}},
        {"waiting for the player, joined", {waitingPlayer, std::nullopt}, swap(V::Joined{spanA}),
         {PendingVideo{parts, false, true, spanA}, std::nullopt}, {}},
        {"waiting for the player, it answers: the span is awaited", {waitingPlayer, std::nullopt},
         swap(V::PlayerAnswered{true}), {waitingSpan, std::nullopt}, {}},
        {"waiting for the player, the span known: ready", {PendingVideo{parts, false, true, spanA}, std::nullopt},
         swap(V::PlayerAnswered{true}), {}, V::Ready{parts, spanA}},
        {"no span awaited: ready without one", {PendingVideo{parts, false, false, std::nullopt}, std::nullopt},
         swap(V::PlayerAnswered{true}), {}, V::Ready{parts, std::nullopt}},
        {"waiting for the span, joined: ready", {waitingSpan, std::nullopt}, swap(V::Joined{spanB}), {},
         V::Ready{parts, spanB}},
        {"waiting for the span, an arrival replaces the parts", {waitingSpan, std::nullopt},
         swap(V::Arrived{timelineParts(80, "newer.mov"), aReplacement}),
         {PendingVideo{timelineParts(80, "newer.mov"), true, true, std::nullopt}, std::nullopt}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto store = makeStore(row.before);
        // The state is replaced whole, so the row has to describe both the pending swap and the
        // early span.
        store->send(row.action, [&](V::State& s) { s = row.after; });
        if (row.ready) store->receive(V::Delegate{*row.ready});
    }
    // The fakes outlive the stores of the rows, so this covers the whole table: the one arrival in
    // it comes after the player's answer and asks for no replacement.
    EXPECT_TRUE(fakes.replacements.empty());
}

TEST_F(VideoSwapTest, AnEarlySpanStartsTheSwapAndReadyComesWithThePlayer)
{
    const auto parts = timelineParts(75, "new.mov");
    for (const bool withReplacement : {true, false}) {
        SCOPED_TRACE(withReplacement ? "with a replacement" : "without one");
        auto store = makeStore({std::nullopt, spanA});
        const auto replacement = withReplacement ? std::optional(aReplacement) : std::nullopt;
        // The early span moves into the pending swap and joinedEarly is cleared. The awaited flag
        // follows the replacement, yet without one the span is still carried into Ready.
        store->send(swap(V::Arrived{parts, replacement}), [&](V::State& s) {
            s.pending = PendingVideo{parts, false, withReplacement, spanA};
            s.joinedEarly.reset();
        });
        store->receive(swap(V::PlayerAnswered{true}), [](V::State& s) { s.pending.reset(); });
        store->receive(V::Delegate{V::Ready{parts, spanA}});
        // After ready, a span waits for the next swap.
        store->send(swap(V::Joined{spanB}), [](V::State& s) { s.joinedEarly = spanB; });
    }
}

TEST_F(VideoSwapTest, TwoArrivalsMakeOneReplaceCallAndReadyCarriesTheSecondsParts)
{
    // Holds the player's answer back for one unit of clock time, so the second arrival and the
    // span both land while the first call is open.
    fakes.replaceTakes = 1;
    const auto first = timelineParts(75, "first.mov");
    const auto second = timelineParts(76, "second.mov");
    auto store = makeStore();
    store->send(swap(V::Arrived{first, aReplacement}),
                [&](V::State& s) { s.pending = PendingVideo{first, false, true, std::nullopt}; });
    // Only the parts change. This arrival has no replacement, but the awaited flag set by the
    // first one stays, so the span is still needed.
    store->send(swap(V::Arrived{second, std::nullopt}), [&](V::State& s) { s.pending->parts = second; });
    store->send(swap(V::Joined{spanA}), [&](V::State& s) { s.pending->join = spanA; });
    store->clock().advance(1);
    store->receive(swap(V::PlayerAnswered{true}), [](V::State& s) { s.pending.reset(); });
    store->receive(V::Delegate{V::Ready{second, spanA}});
    // The one call carries the first arrival's replacement, although Ready carried the second's
    // parts.
    EXPECT_EQ(fakes.replacements, std::vector<std::optional<VideoReplacement>>{aReplacement});
}

TEST_F(VideoSwapTest, APlayerThatCannotShowItDropsTheSwapWithOneNoticeAndSaysSo)
{
    fakes.replaced = false;
    auto store = makeStore({std::nullopt, spanB});
    const auto parts = timelineParts(75, "new.mov");
    store->send(swap(V::Arrived{parts, aReplacement}), [&](V::State& s) {
        s.pending = PendingVideo{parts, false, true, spanB};
        s.joinedEarly.reset();
    });
    // A false answer clears everything, the span taken over from joinedEarly included, and
    // NotShown goes out in place of Ready.
    store->receive(swap(V::PlayerAnswered{false}), [](V::State& s) { s = {}; });
    store->receive(V::Delegate{V::NotShown{}});
    store->finish();
    EXPECT_EQ(fakes.notices, std::vector<EditNotice>{EditNotice{EditNotice::VideoNotShown{}}});
}

TEST_F(VideoSwapTest, NothingIsAnsweredAfterTheScenesEnd)
{
    fakes.replaceTakes = 1;
    auto store = makeStore();
    const auto parts = timelineParts(75, "new.mov");
    store->send(swap(V::Arrived{parts, std::nullopt}),
                [&](V::State& s) { s.pending = PendingVideo{parts, false, false, std::nullopt}; });
    // No state changes here; what the action does is cancel the replacement on its way.
    store->send(swap(V::SceneFinished{}));
    // Goes past the moment at which the answer was due, so an effect still running would deliver
    // an unexpected PlayerAnswered.
    store->clock().advance(2);
    store->finish();
    // The replacer's wait saw the cancel: the effect's cancellation reaches the use case.
    EXPECT_EQ(fakes.replacesCancelled, 1);
    // The end of the scene leaves the pending swap as it was, since no answer came to clear it.
    EXPECT_EQ(store->state().pending, (PendingVideo{parts, false, false, std::nullopt}));
}
