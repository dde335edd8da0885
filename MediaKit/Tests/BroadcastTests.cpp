/*
 * Tests a one-to-many sender whose readers each hold only the newest unread value. Streams come
 * from stream(first), values from send(), which takes a function that makes the value, and
 * finish() ends the streams. Reading consumes a stream in a coroutine while the test waits, so a
 * test controls whether a value is read before the next is sent.
 */
#include <MediaKit/Broadcast.h>

#include <AsyncKit/AsyncKit.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace MediaKit;

namespace {

// Reads a stream on the GUI thread into `seen` until it ends; `ended` is set then.
struct Reading {
    // Shared with the coroutine, which holds its own reference and so can still append if it
    // outlives this object.
    std::shared_ptr<std::vector<int>> seen = std::make_shared<std::vector<int>>();
    AsyncKit::TaskHandle<void> task;

    explicit Reading(AsyncKit::AsyncStream<int> stream)
    {
        task = AsyncKit::spawn(AsyncKit::mainExecutor(),
                               [stream = std::move(stream), seen = seen]() mutable -> AsyncKit::Task<void> {
                                   while (auto value = co_await stream.next()) seen->push_back(*value);
                               });
    }
    bool ended() const { return task.isFinished(); }
};

// Reads what a stream holds now and then the end: its values, or nothing more when it has not ended.
std::vector<int> readToEnd(AsyncKit::AsyncStream<int> stream)
{
    // A timeout is reported as a failure but does not stop the test: whatever was read so far is
    // returned.
    Reading reading(std::move(stream));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return reading.ended(); }, 20000)) << "the stream did not end";
    return *reading.seen;
}

} // namespace

TEST(Broadcast, AReaderGetsFirstAheadOfWhatIsSentThenEndsOnFinish)
{
    Broadcast<int> broadcast;
    Reading reading(broadcast.stream(7));
    // The 7 must be read before the next send, or 8 would replace it and the reader would see one
    // value.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reading.seen->size() == 1; }, 20000));
    broadcast.send([] { return 8; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reading.seen->size() == 2; }, 20000));
    broadcast.finish();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reading.ended(); }, 20000));
    EXPECT_EQ(*reading.seen, (std::vector<int>{7, 8}));
    EXPECT_EQ(broadcast.readerCount(), 0u);
}

TEST(Broadcast, AReaderThatIsNotReadingKeepsOnlyTheLastOfThreeQuickSends)
{
    Broadcast<int> broadcast;
    // Nobody reads yet, so 1 replaces the first value 0, then 2 and 3 replace what is waiting.
    // finish() leaves the 3 to be read.
    auto stream = broadcast.stream(0);
    for (int value : {1, 2, 3}) broadcast.send([value] { return value; });
    broadcast.finish();
    EXPECT_EQ(readToEnd(std::move(stream)), (std::vector<int>{3}));
}

TEST(Broadcast, WithoutReadersTheValueIsNeverMade)
{
    Broadcast<int> broadcast;
    int made = 0;
    // The counter goes up only if the function is called, so it shows whether a value was made.
    broadcast.send([&made] { return ++made; });
    EXPECT_EQ(made, 0);
    // A reader that came and went leaves nobody to make it for either.
    Reading gone(broadcast.stream(1));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return gone.seen->size() == 1; }, 20000));
    gone.task.cancel();
    // Wait for the cancelled task to finish before sending, since until then its stream may still
    // count as a reader.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return gone.ended(); }, 20000));
    broadcast.send([&made] { return ++made; });
    EXPECT_EQ(made, 0);
}

TEST(Broadcast, AfterFinishAReaderGetsFirstThenTheEndAndASecondFinishChangesNothing)
{
    Broadcast<int> broadcast;
    // Opened before finish() but read after it: the unread 1 must survive the end.
    auto earlier = broadcast.stream(1);
    broadcast.finish();
    EXPECT_EQ(readToEnd(std::move(earlier)), (std::vector<int>{1}));

    int made = 0;
    EXPECT_EQ(readToEnd(broadcast.stream(2)), (std::vector<int>{2}));
    broadcast.finish();
    EXPECT_EQ(broadcast.readerCount(), 0u);
    // This stream is still held and unread during the send, yet the send makes nothing and leaves
    // the 3 in place, because the broadcast has finished.
    auto later = broadcast.stream(3);
    broadcast.send([&made] { return ++made; });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(readToEnd(std::move(later)), (std::vector<int>{3}));
}
