/*
 * Checks the stream helpers end to end: a source is filled, passed through mapped or
 * removingRepeats, and read by a task on the main executor. The helpers drive their streams on the
 * worker pool, so the tests wait for a visible state, such as a count or a finished reader, before
 * they compare. Two of them capture a shared token in the transform; its use count falls back to
 * one when the driving task has let go of its copies.
 */
#include <MappingKit/Mapping.h>
#include <MappingKit/StreamMapping.h>

#include <AsyncKit/AsyncKit.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

using namespace AsyncKit;
using MappingKit::mapped;
using MappingKit::removingRepeats;

namespace {

// Takes the stream over and collects its values until it ends. The stream must finish by itself,
// otherwise the wait runs out.
template <class T>
std::vector<T> readAll(AsyncStream<T> stream)
{
    auto reader = spawn(mainExecutor(), [stream = std::move(stream)]() mutable -> Task<std::vector<T>> {
        std::vector<T> values;
        while (auto value = co_await stream.next()) values.push_back(*value);
        co_return values;
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return reader.isFinished(); }, 20000));
    return reader.result();
}

template <class T>
AsyncStream<T> streamOf(std::vector<T> values, bool finish = true)
{
    // Unbounded, because all values are yielded before anyone reads; a newest-1 buffer would keep
    // only the last.
    auto [stream, continuation] = AsyncStream<T>::makeStream(BufferingPolicy::unbounded());
    for (auto& value : values) continuation.yield(value);
    if (finish) continuation.finish();
    // A structured binding is not moved implicitly on return, so the move is written out.
    return std::move(stream);
}

struct LengthMapper {
    using Input = std::string;
    using Output = int;
    int map(const std::string& text) const { return static_cast<int>(text.size()); }
};
static_assert(MappingKit::Mapping<LengthMapper>);
// An int has no Input or Output type, so the concept must answer false rather than fail to
// compile.
static_assert(!MappingKit::Mapping<int>);

} // namespace

TEST(StreamMapping, ASourceWithoutElementsGivesAStreamWithoutElements)
{
    EXPECT_TRUE(readAll(mapped(streamOf<int>({}), BufferingPolicy::newest(1), [](int value) { return value; })).empty());
    EXPECT_TRUE(readAll(removingRepeats(streamOf<int>({}))).empty());
}

TEST(StreamMapping, MappedCallsTheTransformOncePerElementInOrderOffTheMainThread)
{
    // Shared and atomic because the transform increments it on a pool thread while the test owns
    // it here.
    auto onMain = std::make_shared<std::atomic<int>>(0);
    LengthMapper mapper;
    // The lengths are 1, 3, 0 and 2. They all differ, so a lost, repeated or reordered element
    // would show in the result, and the unbounded buffer keeps all four.
    auto lengths = mapped(streamOf<std::string>({"a", "abc", "", "ab"}), BufferingPolicy::unbounded(),
                          [mapper, onMain](const std::string& text) {
                              if (isMainThread()) ++*onMain;
                              return mapper.map(text);
                          });
    EXPECT_EQ(readAll(std::move(lengths)), (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(onMain->load(), 0);
}

TEST(StreamMapping, RemovingRepeatsDropsOnlyConsecutiveRepeats)
{
    // Each step: a source element and how many elements the reader has then. The reader takes every passed
    // element before the next passing one comes, so the newest-1 buffer loses nothing.
    struct Step {
        std::optional<std::string> element;
        std::size_t readSoFar;
    };
    // In the first case A, A, B, B, A passes on A, B, A, so the count goes 1, 1, 2, 2, 3. The last
    // A passes because only the element passed just before it counts.
    const std::vector<std::vector<Step>> cases = {
        {{"A", 1}, {"A", 1}, {"B", 2}, {"B", 2}, {"A", 3}},
        {{"A", 1}},
        // An optional element type counts two absent values in a row as a repeat.
        {{std::nullopt, 1}, {std::nullopt, 1}, {"A", 2}, {std::nullopt, 3}},
    };
    for (const auto& steps : cases) {
        auto [source, continuation] = AsyncStream<std::optional<std::string>>::makeStream(BufferingPolicy::unbounded());
        auto read = std::make_shared<std::vector<std::optional<std::string>>>();
        auto reader = spawn(mainExecutor(), [result = removingRepeats(std::move(source)), read]() mutable -> Task<> {
            while (auto value = co_await result.next()) read->push_back(*value);
        });
        std::vector<std::optional<std::string>> expected;
        for (const auto& step : steps) {
            continuation.yield(step.element);
            // The count rises only when a step's element should pass, so expected grows by exactly
            // those elements.
            if (step.readSoFar > expected.size()) expected.push_back(step.element);
            // For a repeat this holds at once, so a repeat passed on by mistake shows up at a
            // later step or in the final comparison.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return read->size() == step.readSoFar; }, 20000));
        }
        continuation.finish();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return reader.isFinished(); }, 20000));
        EXPECT_EQ(*read, expected);
    }
}

TEST(StreamMapping, ANewestOneReaderThatReadsLateGetsOnlyTheLastElement)
{
    for (auto policy : {BufferingPolicy::newest(1), BufferingPolicy::unbounded()}) {
        // The transform's copies hold the token: once only ours is left, the driving task has ended.
        auto token = std::make_shared<int>(0);
        auto result = mapped(streamOf<int>({1, 2, 3}), policy, [token](int value) { return value * 10; });
        // Reading starts only after all three elements were mapped and buffered. With newest(1),
        // 20 replaces 10 and 30 replaces 20, which leaves 30; the unbounded buffer still holds 10,
        // 20 and 30.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return token.use_count() == 1; }, 20000));
        auto expected = policy == BufferingPolicy::unbounded() ? std::vector<int>{10, 20, 30} : std::vector<int>{30};
        EXPECT_EQ(readAll(std::move(result)), expected);
    }
}

TEST(StreamMapping, AReaderThatStopsReleasesTheWholeChain)
{
    // Once with mapped alone and once with removingRepeats behind it, where the stop must travel
    // through two driving tasks to reach the source.
    for (bool chained : {false, true}) {
        auto [source, continuation] = AsyncStream<int>::makeStream(BufferingPolicy::unbounded());
        auto sourceEnded = std::make_shared<std::atomic<int>>(0);
        continuation.onTermination([sourceEnded] { ++*sourceEnded; });
        auto token = std::make_shared<int>(0);
        auto tens = mapped(std::move(source), BufferingPolicy::newest(1), [token](int value) { return value / 10; });
        auto result = chained ? removingRepeats(std::move(tens)) : std::move(tens);
        auto read = std::make_shared<std::atomic<int>>(0);
        auto reader = spawn(mainExecutor(), [result = std::move(result), read]() mutable -> Task<> {
            while (co_await result.next()) ++*read;
        });
        continuation.yield(10);
        // Waiting for the first value, 10 / 10 = 1, proves that every link is running before the
        // reader is cancelled.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return *read == 1; }, 20000));
        reader.cancel();
        // These three happen on different threads in no fixed order, so they are awaited together:
        // the source's handler ran, the transform's copies are gone and the reader ended.
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return *sourceEnded == 1 && token.use_count() == 1 && reader.isFinished(); }, 20000));
        // The producer learns from the answer that nobody reads any more, and this late yield must
        // not run the termination handler a second time.
        EXPECT_EQ(continuation.yield(20), YieldResult::terminated);
        EXPECT_EQ(sourceEnded->load(), 1);
    }
}
