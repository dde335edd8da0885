/*
 * Checks that a hub hands its values to several independent readers, and that hold tokens keep a
 * shared count right. The hub tests make their streams first, send afterwards and collect on the
 * GUI thread, so the vectors need no lock even when the sending runs on another thread. The hold
 * test follows the count down as tokens go, and ends with a token that outlives its keeper.
 */
#include "KeeperTestSupport.h"

#include <TakeKeeperKit/Hub.h>

#include <thread>

using namespace KeeperTestSupport;
using namespace TakeKeeperKit;
using AsyncKit::BufferingPolicy;

TEST(Hub, AStartingValueComesFirstAndEachReaderPicksItsOwn)
{
    Hub<int> hub;
    std::vector<std::string> evens;
    std::vector<int> all;
    // This reader maps each value to a string, and an empty optional skips the value: 1 and 3 are
    // dropped, so with the starting value it gets "start", "2" and "4".
    auto evenReader = readEach(hub.stream<std::string>(BufferingPolicy::unbounded(), std::string("start"),
                                                       [](const int& value) {
                                                           return value % 2 == 0 ? std::optional(std::to_string(value))
                                                                                 : std::nullopt;
                                                       }),
                               [&](const std::string& value) { evens.push_back(value); });
    auto allReader = readEach(hub.stream(BufferingPolicy::unbounded()), [&](int value) { all.push_back(value); });
    // Sent from another thread right after the readers were made.
    std::thread([&hub] {
        for (int i = 1; i <= 4; ++i) hub.send(i);
    }).join();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return all.size() == 4 && evens.size() == 3; }, 20000));
    EXPECT_EQ(evens, (std::vector<std::string>{"start", "2", "4"}));
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4}));
    stop(evenReader);
    stop(allReader);
    EXPECT_EQ(hub.readerCount(), 0u) << "a stopped reader leaves the hub";
}

TEST(Hub, ASlowNewestOneReaderFindsOnlyTheLastValue)
{
    Hub<int> hub;
    // Both streams exist before the sends but are read only after them, so the buffering policy
    // alone decides what is left: the newest-one buffer has kept 3, the unbounded one 1, 2 and 3.
    auto newest = hub.stream(BufferingPolicy::newest(1));
    auto every = hub.stream(BufferingPolicy::unbounded());
    for (int i = 1; i <= 3; ++i) hub.send(i);
    std::vector<int> fromNewest;
    std::vector<int> fromEvery;
    auto a = readEach(std::move(newest), [&](int value) { fromNewest.push_back(value); });
    auto b = readEach(std::move(every), [&](int value) { fromEvery.push_back(value); });
    settle();
    EXPECT_EQ(fromNewest, (std::vector<int>{3}));
    EXPECT_EQ(fromEvery, (std::vector<int>{1, 2, 3}));
    stop(a);
    stop(b);
}

TEST(TakeKeeperHold, CountsLiveTokensFromAnyThreadAndOutlivesItsKeeper)
{
    auto counter = std::make_shared<HoldCounter>();
    auto first = std::make_unique<TakeKeeperHold>(counter);
    auto second = std::make_shared<TakeKeeperHold>(counter);
    EXPECT_EQ(counter->count(), 2);
    first.reset();
    EXPECT_EQ(counter->count(), 1);
    // The token is moved into the lambda, so the reset there drops the last reference and the
    // destructor runs on that thread; the join makes sure it is done before the count is read.
    std::thread([token = std::move(second)]() mutable { token.reset(); }).join();
    EXPECT_EQ(counter->count(), 0);
    EXPECT_FALSE(counter->isHeld());

    // Declared outside the block so that the token is still alive when the keeper is destroyed at
    // the block's end.
    std::shared_ptr<TakeKeeperHold> late;
    {
        TakeKeeper keeper({{"VANTREL_LIBRARY", TestSupport::makeTempFolder("library").string()}});
        late = keeper.hold();
        EXPECT_TRUE(keeper.isHeld());
    }
    late.reset(); // the keeper is gone; the token still has its counter
}
