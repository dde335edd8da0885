/*
 * Checks how values pass from a continuation to the reader of its stream, and what ends the
 * stream. The task readAll() starts runs on the GUI thread, so it makes progress while finishOf()
 * or waitUntil() runs the event loop, not while the test body yields. A stream ends when it is
 * finished, when its reader is dropped or cancelled, or when the last continuation goes. Whichever
 * comes first, the termination handler must run exactly once, which countTerminations() measures.
 */
#include "AsyncTestSupport.h"

#include <atomic>
#include <thread>

using namespace AsyncKit;

namespace {

// Reads the whole stream in a task on the GUI thread.
TaskHandle<std::vector<int>> readAll(AsyncStream<int> stream)
{
    return spawn(mainExecutor(), [stream = std::move(stream)]() mutable -> Task<std::vector<int>> {
        std::vector<int> values;
        while (auto value = co_await stream.next()) values.push_back(*value);
        co_return values;
    });
}

// The handler shares the count, so neither has to outlive the other, and it is atomic because a
// stream may end on a pool thread.
std::shared_ptr<std::atomic<int>> countTerminations(const AsyncStream<int>::Continuation& continuation)
{
    auto count = std::make_shared<std::atomic<int>>(0);
    continuation.onTermination([count] { ++*count; });
    return count;
}

} // namespace

TEST(AsyncStream, ValuesYieldedFromAnotherThreadArriveInOrder)
{
    auto [stream, continuation] = AsyncStream<int>::makeStream(BufferingPolicy::unbounded());
    auto reader = readAll(std::move(stream));
    std::thread producer([continuation = continuation] {
        for (int i = 0; i < 5000; ++i) continuation.yield(i);
        continuation.finish();
    });
    auto values = finishOf(reader);
    producer.join();
    // Stops here on a wrong size, since the loop below would index past the end of a short result.
    ASSERT_EQ(values.size(), 5000u);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(values[i], i);
}

TEST(AsyncStream, BufferingKeepsWhatItsPolicySays)
{
    struct Case {
        const char* name;
        BufferingPolicy policy;
        std::vector<YieldResult> results;
        std::vector<int> read;
    };
    using enum YieldResult;
    // `dropped` says that a value was lost, not which one. With newest(2), yielding 3 pushes out 1
    // and leaves {2, 3}; with oldest(2), 3 itself is refused and {1, 2} stays. Both answer
    // `dropped`.
    const Case cases[] = {
        {"unbounded", BufferingPolicy::unbounded(), {enqueued, enqueued, enqueued}, {1, 2, 3}},
        {"newest 1", BufferingPolicy::newest(1), {enqueued, dropped, dropped}, {3}},
        {"newest 2", BufferingPolicy::newest(2), {enqueued, enqueued, dropped}, {2, 3}},
        {"oldest 1", BufferingPolicy::oldest(1), {enqueued, dropped, dropped}, {1}},
        {"oldest 2", BufferingPolicy::oldest(2), {enqueued, enqueued, dropped}, {1, 2}},
        {"newest 0", BufferingPolicy::newest(0), {dropped, dropped, dropped}, {}},
    };
    for (const auto& c : cases) {
        auto [stream, continuation] = AsyncStream<int>::makeStream(c.policy);
        std::vector<YieldResult> results;
        // No reader exists yet, so all three values meet the buffer and its limit.
        for (int i = 1; i <= 3; ++i) results.push_back(continuation.yield(i));
        continuation.finish();
        EXPECT_EQ(results, c.results) << c.name;
        EXPECT_EQ(finishOf(readAll(std::move(stream))), c.read) << c.name;
    }
}

TEST(AsyncStream, FinishingRunsTheHandlerAtOnceAndLeavesTheBufferToRead)
{
    auto [stream, continuation] = AsyncStream<int>::makeStream(BufferingPolicy::unbounded());
    auto terminations = countTerminations(continuation);
    continuation.yield(1);
    continuation.yield(2);
    continuation.finish();
    // The handler does not wait for the buffer to be read: 1 and 2 are still in it here.
    EXPECT_EQ(terminations->load(), 1);
    EXPECT_EQ(continuation.yield(3), YieldResult::terminated);
    continuation.finish();
    EXPECT_EQ(finishOf(readAll(std::move(stream))), (std::vector<int>{1, 2}));
    EXPECT_EQ(terminations->load(), 1);
}

TEST(AsyncStream, AReaderThatStopsEndsTheStreamOnce)
{
    // The reader takes one value and drops the stream.
    auto [stream, continuation] = AsyncStream<int>::makeStream(BufferingPolicy::unbounded());
    auto terminations = countTerminations(continuation);
    continuation.yield(1);
    continuation.yield(2);
    auto reader = spawn(mainExecutor(), [stream = std::move(stream)]() mutable -> Task<std::optional<int>> {
        // Moved into a local so that the stream is destroyed when the body ends, with 2 still
        // unread; as a capture it would live as long as the closure.
        AsyncStream<int> mine = std::move(stream);
        co_return co_await mine.next();
    });
    EXPECT_EQ(finishOf(reader), std::optional<int>(1));
    EXPECT_EQ(terminations->load(), 1);
    EXPECT_EQ(continuation.yield(3), YieldResult::terminated);
    EXPECT_FALSE(continuation.isOpen());
    continuation.finish();
    EXPECT_EQ(terminations->load(), 1);
}

TEST(AsyncStream, CancellingAWaitingReaderEndsItsReadAndTheStream)
{
    auto [stream, continuation] = AsyncStream<int>::makeStream(BufferingPolicy::unbounded());
    auto terminations = countTerminations(continuation);
    auto reader = readAll(std::move(stream));
    continuation.yield(1);
    // Once nothing is pending the reader has taken 1 and waits in its second next(), so the
    // cancellation meets a waiting read and not a task that has yet to start.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return MainExecutor::shared().pending() == 0; }));
    reader.cancel();
    EXPECT_EQ(finishOf(reader), (std::vector<int>{1}));
    EXPECT_EQ(terminations->load(), 1);
    EXPECT_EQ(continuation.yield(2), YieldResult::terminated);
}

TEST(AsyncStream, DroppingEveryContinuationFinishesTheStream)
{
    auto [stream, continuation] = AsyncStream<int>::makeStream(BufferingPolicy::unbounded());
    auto terminations = countTerminations(continuation);
    auto reader = readAll(std::move(stream));
    {
        auto copy = continuation;
        copy.yield(5);
        // The copy still holds the stream open; the end comes when the block destroys it.
        continuation = {};
        EXPECT_EQ(terminations->load(), 0);
    }
    EXPECT_EQ(terminations->load(), 1);
    EXPECT_EQ(finishOf(reader), (std::vector<int>{5}));
}

TEST(AsyncStream, AHandlerSetAfterTheEndRunsAtOnce)
{
    auto [stream, continuation] = AsyncStream<int>::makeStream(BufferingPolicy::unbounded());
    // Drops the only reader, which ends the stream before any handler is set.
    stream = {};
    int runs = 0;
    continuation.onTermination([&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST(AsyncStream, ReadsRacingWithYieldsAndCancellationLoseNothingAndEndOnce)
{
    // Many short streams, each fed from a thread while its reader on the pool is cancelled midway.
    for (int round = 0; round < 50; ++round) {
        auto [stream, continuation] = AsyncStream<int>::makeStream(BufferingPolicy::unbounded());
        auto terminations = countTerminations(continuation);
        auto reader = spawn(poolExecutor(), [stream = std::move(stream)]() mutable -> Task<int> {
            int last = -1;
            while (auto value = co_await stream.next()) {
                // Consecutive values from 0 show that nothing was lost, repeated or reordered up
                // to the point where the reader stopped.
                EXPECT_EQ(*value, last + 1);
                last = *value;
            }
            co_return last;
        });
        std::thread producer([continuation = continuation] {
            for (int i = 0; i < 300; ++i) {
                if (continuation.yield(i) == YieldResult::terminated) break;
            }
        });
        // Even rounds cancel while the producer may be yielding, so their last value can be
        // anything from -1 to 299. Odd rounds must read all 300 values.
        if (round % 2 == 0) reader.cancel();
        producer.join();
        // For a cancelled round this may be a second end; the count must stay at 1 whichever came
        // first.
        continuation.finish();
        int last = finishOf(reader);
        if (round % 2 == 1) EXPECT_EQ(last, 299);
        EXPECT_EQ(terminations->load(), 1);
    }
}
