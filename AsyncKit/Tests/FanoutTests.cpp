/*
 * Checks how one Fanout hands each value it is sent to several streams, each with its own buffer,
 * starting value and pick. A send runs the picks on the sending thread and leaves the results in
 * the streams' buffers, so a reader started later by readAll() still finds them. Streams end when
 * the fan-out is finished or destroyed, and a reader that goes first takes itself out of the
 * table.
 */
#include "AsyncTestSupport.h"

#include <future>
#include <thread>

using namespace AsyncKit;

namespace {

template <class U>
TaskHandle<std::vector<U>> readAll(AsyncStream<U> stream)
{
    return spawn(mainExecutor(), [stream = std::move(stream)]() mutable -> Task<std::vector<U>> {
        std::vector<U> values;
        while (auto value = co_await stream.next()) values.push_back(*value);
        co_return values;
    });
}

} // namespace

TEST(Fanout, EachReaderGetsItsStartingValueFirstThenWhatItPicks)
{
    Fanout<int> fanout;
    auto all = fanout.stream(BufferingPolicy::unbounded(), 0);
    // The pick both converts and filters: an empty optional skips the value for this reader alone.
    // The starting value is already of the reader's type and does not pass through it.
    auto evens = fanout.stream<std::string>(BufferingPolicy::unbounded(), std::string("start"), [](const int& value) {
        return value % 2 == 0 ? std::optional<std::string>(std::to_string(value)) : std::nullopt;
    });
    for (int i = 1; i <= 4; ++i) fanout.send(i);
    fanout.finish();
    EXPECT_EQ(finishOf(readAll(std::move(all))), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(finishOf(readAll(std::move(evens))), (std::vector<std::string>{"start", "2", "4"}));
}

TEST(Fanout, ANewestOneReaderThatReadsLateGetsOnlyTheLastValue)
{
    Fanout<int> fanout;
    // The starting value takes the single place too, so 0, 1 and 2 are each pushed out by the next
    // and 3 is left.
    auto reader = fanout.stream(BufferingPolicy::newest(1), 0);
    for (int i = 1; i <= 3; ++i) fanout.send(i);
    fanout.finish();
    EXPECT_EQ(finishOf(readAll(std::move(reader))), (std::vector<int>{3}));
}

TEST(Fanout, AReaderThatStopsLeavesTheTableAndOthersGoOn)
{
    Fanout<int> fanout;
    auto staying = readAll(fanout.stream(BufferingPolicy::unbounded()));
    auto leaving = readAll(fanout.stream(BufferingPolicy::unbounded()));
    fanout.send(1);
    // Lets both readers take 1 and wait again, so that one of them is cancelled in the middle of a
    // wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return MainExecutor::shared().pending() == 0; }));
    leaving.cancel();
    EXPECT_EQ(finishOf(leaving), (std::vector<int>{1}));
    EXPECT_EQ(fanout.readerCount(), 1u);
    fanout.send(2);
    fanout.finish();
    EXPECT_EQ(finishOf(staying), (std::vector<int>{1, 2}));
}

TEST(Fanout, AfterFinishReadersGetOnlyTheirFirstValueAndSendsBuildNothing)
{
    Fanout<int> fanout;
    int built = 0;
    // With no reader to send to, the function that makes the value is not called.
    fanout.sendMade([&built] { return ++built; });
    EXPECT_EQ(built, 0);
    fanout.finish();
    fanout.finish();
    auto late = fanout.stream(BufferingPolicy::newest(1), 9);
    fanout.sendMade([&built] { return ++built; });
    EXPECT_EQ(built, 0);
    EXPECT_EQ(finishOf(readAll(std::move(late))), (std::vector<int>{9}));
}

TEST(Fanout, ReadersOutliveTheFanoutSafely)
{
    AsyncStream<int> stream;
    {
        Fanout<int> fanout;
        stream = fanout.stream(BufferingPolicy::unbounded(), 1);
        fanout.send(2);
    }
    // The fan-out is gone: its reader reads what it had and ends; dropping it later touches nothing.
    EXPECT_EQ(finishOf(readAll(std::move(stream))), (std::vector<int>{1, 2}));
}

TEST(Fanout, ADeliveryMaySendOnTheSameFanoutAndEndItsOwnStream)
{
    Fanout<int> fanout;
    // Each pick sends before it returns: send(1) runs the pick for 2, which runs the one for 3.
    // The innermost returns first, so the buffer gets 3, 2, 1. A lock held around the pick that
    // the nested send also needs would block here for ever.
    auto reader = readAll(fanout.stream<int>(BufferingPolicy::unbounded(), std::nullopt, [&fanout](const int& value) {
        if (value < 3) fanout.send(value + 1);
        return std::optional<int>(value);
    }));
    fanout.send(1);
    fanout.finish();
    EXPECT_EQ(finishOf(reader), (std::vector<int>{3, 2, 1}));
}

TEST(Fanout, AReaderThatLeavesLetsGoOfItsTieAtOnceEvenMidDelivery)
{
    Fanout<int> fanout;
    std::promise<void> delivering;
    std::promise<void> resume;
    auto resumed = resume.get_future().share();
    auto tie = std::make_shared<int>(0);
    std::weak_ptr<int> watched = tie;
    // The pick stops halfway until `resume` is set, and the tie is moved in so that the test keeps
    // no strong reference to it.
    auto stream = fanout.stream<int>(
        BufferingPolicy::unbounded(), std::nullopt,
        [&delivering, resumed](const int& value) {
            delivering.set_value();
            resumed.wait();
            return std::optional<int>(value);
        },
        std::move(tie));

    // Another thread is inside a delivery to this reader, holding its pick, when the reader drops its stream.
    std::thread sender([&fanout] { fanout.send(1); });
    // From here the sender is known to be inside the pick, so the drop below happens during a
    // delivery.
    delivering.get_future().wait();
    stream = AsyncStream<int>();
    // EXPECT and not ASSERT: returning now would destroy the sender's thread while it is joinable,
    // which terminates the program.
    EXPECT_TRUE(watched.expired()) << "the tie is held until the delivery under way ends";
    EXPECT_EQ(fanout.readerCount(), 0u);
    // Must come before the join, since the sender waits for it inside the pick.
    resume.set_value();
    sender.join();
}

TEST(Fanout, AReaderOfAFinishedFanoutLetsGoOfItsTieAtOnce)
{
    Fanout<int> fanout;
    fanout.finish();
    auto tie = std::make_shared<int>(0);
    std::weak_ptr<int> watched = tie;
    auto stream = fanout.stream<int>(
        BufferingPolicy::unbounded(), 1, [](const int& value) { return std::optional<int>(value); }, std::move(tie));
    // No send can reach this reader any more, so its tie goes at once, while its starting value
    // stays to be read.
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(finishOf(readAll(std::move(stream))), (std::vector<int>{1}));
}
