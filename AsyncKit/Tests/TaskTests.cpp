/*
 * Checks the rules that tasks, executors and groups keep together: where code resumes after a
 * wait, how values and errors reach the awaiter, and how far a cancellation travels. Tasks on the
 * main executor run while the test's thread drains it, through finishOf(), waitUntil() or
 * TestClock::advance(), so a plain local is enough for results that stay on that thread.
 * Cancelling does not throw: waits end early with false or an empty value, and the body goes on to
 * its own end.
 */
#include "AsyncTestSupport.h"

#include <FoundationKit/Log.h>

#include <QThread>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

using namespace AsyncKit;

namespace {

Task<int> twice(int value)
{
    co_return value * 2;
}

Task<int> failing()
{
    throw std::runtime_error("broken");
    // Never reached, but it makes the function a coroutine, so the error is kept in the task and
    // comes out at the await instead of at the call.
    co_return 0;
}

Task<bool> onPoolThenBack()
{
    // Hops away and does not hop back, leaving the return to the awaiting task.
    co_await onPool();
    co_return !isMainThread();
}

} // namespace

TEST(Task, AwaitingAnotherTaskGivesItsValueOrRethrowsItsError)
{
    auto handle = spawn(mainExecutor(), []() -> Task<std::string> {
        int value = co_await twice(21);
        try {
            co_await failing();
        } catch (const std::runtime_error& error) {
            // A handler may co_return, though the language forbids co_await inside one.
            co_return std::to_string(value) + " " + error.what();
        }
        co_return "no error";
    });
    EXPECT_EQ(finishOf(handle), "42 broken");

    auto broken = spawn(mainExecutor(), failing());
    EXPECT_THROW(finishOf(broken), std::runtime_error);
}

TEST(Task, SpawnPostsTheFirstStepAndNeverRunsItInline)
{
    bool ran = false;
    auto handle = spawn(mainExecutor(), [&ran]() -> Task<> {
        ran = true;
        co_return;
    });
    // Holds because the first step is queued on this same thread, which has not yet run its event
    // loop.
    EXPECT_FALSE(ran);
    finishOf(handle);
    EXPECT_TRUE(ran);
}

TEST(Task, HopsToThePoolAndBackToTheGuiThread)
{
    auto handle = spawn(mainExecutor(), []() -> Task<std::vector<bool>> {
        std::vector<bool> onMainThread{isMainThread()};
        co_await onPool();
        onMainThread.push_back(isMainThread());
        co_await onMain();
        onMainThread.push_back(isMainThread());
        // A child that hops away hands its parent back to the executor the parent was on.
        bool childWasOffMain = co_await onPoolThenBack();
        // Negated to match the other entries, which are true on the GUI thread: the child was off
        // it, so this adds false.
        onMainThread.push_back(!childWasOffMain);
        onMainThread.push_back(isMainThread());
        co_return onMainThread;
    });
    EXPECT_EQ(finishOf(handle), (std::vector<bool>{true, false, true, false, true}));
}

TEST(Task, CancellingEndsItsSleepAndItsReadEarlyAndRunsItsHandlerOnce)
{
    ContinuousClock clock;
    auto [stream, continuation] = AsyncStream<int>::makeStream(BufferingPolicy::unbounded());
    auto handlerRuns = std::make_shared<std::atomic<int>>(0);
    auto terminations = std::make_shared<std::atomic<int>>(0);
    continuation.onTermination([terminations] { ++*terminations; });
    auto slept = std::make_shared<std::optional<bool>>();
    // The outer optional tells whether the read returned, the inner one whether it gave a value.
    auto read = std::make_shared<std::optional<std::optional<int>>>();

    auto handle = spawn(mainExecutor(), [&clock, stream = std::move(stream), handlerRuns, slept, read]() mutable -> Task<> {
        // The body captures nothing and gets all it uses as parameters, which the coroutine keeps
        // in its frame; captures would stay in the closure and depend on its lifetime.
        auto body = [](Clock& clock, AsyncStream<int>& stream, std::shared_ptr<std::optional<bool>> slept,
                       std::shared_ptr<std::optional<std::optional<int>>> read) -> Task<> {
            *slept = co_await clock.sleep(3600);
            *read = co_await stream.next();
        };
        auto onCancel = [handlerRuns] { ++*handlerRuns; };
        co_await withCancellationHandler(body(clock, stream, slept, read), onCancel);
    });
    // Brings the task into its hour of sleep, with the handler set, before the cancellation.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return MainExecutor::shared().pending() == 0; }));
    handle.cancel();
    // The second call must change nothing: the handler is expected to run once.
    handle.cancel();
    finishOf(handle);
    EXPECT_EQ(*slept, std::optional<bool>(false));
    // std::in_place makes an outer optional that holds an empty inner one: the read returned
    // without a value. A plain empty optional would mean it never returned.
    EXPECT_EQ(*read, std::optional<std::optional<int>>(std::in_place));
    EXPECT_EQ(handlerRuns->load(), 1);
    EXPECT_EQ(terminations->load(), 1);
    EXPECT_EQ(continuation.yield(1), YieldResult::terminated);
}

TEST(Task, ACancellationHandlerRunsAtOnceWhenTheTaskIsAlreadyCancelled)
{
    auto runs = std::make_shared<std::atomic<int>>(0);
    // The loop cannot end before cancel() is called, so the handler is set on a task already
    // cancelled whatever the timing. Hopping on each turn gives the pool thread back to other
    // jobs.
    auto handle = spawn(poolExecutor(), [runs]() -> Task<bool> {
        while (!isCancelled()) co_await onPool();
        auto onCancel = [runs] { ++*runs; };
        co_await withCancellationHandler([]() -> Task<> { co_return; }(), onCancel);
        co_return isCancelled();
    });
    handle.cancel();
    EXPECT_TRUE(finishOf(handle));
    EXPECT_EQ(runs->load(), 1);
}

TEST(Task, AwaitingAHandleWaitsForItsEndAndResumesOnTheAwaitersExecutor)
{
    auto worker = spawn(poolExecutor(), []() -> Task<int> {
        co_return QThread::currentThread() != qApp->thread() ? 7 : -1;
    });
    auto waiting = spawn(mainExecutor(), [worker]() -> Task<std::pair<int, bool>> {
        // The worker ends on a pool thread, yet the second half of the pair shows that this task
        // resumes on the GUI thread.
        int value = co_await worker;
        co_return std::pair{value, isMainThread()};
    });
    EXPECT_EQ(finishOf(waiting), (std::pair{7, true}));
}

TEST(Executor, SerialRunsOneJobAtATimeInOrderOffTheGuiThread)
{
    SerialExecutor serial;
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false}, onGui{false};
    std::atomic<int> done{0};
    for (int i = 0; i < 200; ++i) {
        serial.post([&, i] {
            // A count above 1 means that two jobs are inside at once.
            if (++inside > 1) overlapped = true;
            if (isMainThread() || !serial.isCurrent()) onGui = true;
            {
                // Keeps the vector whole even if jobs do overlap, so that the failure shows in the
                // checks below.
                std::lock_guard lock(mutex);
                order.push_back(i);
            }
            --inside;
            // Counted last, so at 200 every job has stored its number and `order` can be read
            // without the lock.
            ++done;
        });
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done == 200; }));
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(onGui);
    std::vector<int> expected(200);
    for (int i = 0; i < 200; ++i) expected[i] = i;
    EXPECT_EQ(order, expected);
}

TEST(Executor, TheMainThreadCheckLogsCodeThatRunsElsewhere)
{
#ifdef NDEBUG
    FoundationKit::LogCapture capture;
    expectMainThread("on the GUI thread");
    // Joined at once, so the message has been logged before the capture is searched.
    std::thread([] { expectMainThread("StoreProbe.send"); }).join();
    EXPECT_FALSE(capture.contains("app.vantrel.Vantrel.async", "on the GUI thread"));
    EXPECT_TRUE(capture.contains("app.vantrel.Vantrel.async", "StoreProbe.send ran off the main thread"));
#else
    GTEST_SKIP() << "debug builds stop the program instead";
#endif
}

TEST(TaskGroup, ACancelledGroupCancelsEveryChild)
{
    ContinuousClock clock;
    auto handle = spawn(mainExecutor(), [&clock]() -> Task<std::vector<bool>> {
        TaskGroup<bool> group;
        for (int i = 0; i < 3; ++i) {
            // The middle child runs on the pool and the others on the main executor, so the
            // cancellation has to reach children on both.
            group.add(i == 1 ? poolExecutor() : mainExecutor(), [&clock]() -> Task<bool> {
                bool slept = co_await clock.sleep(3600);
                // False needs both a sleep cut short and a task that knows it is cancelled; a
                // sleep that ended early for another reason gives true.
                co_return slept || !isCancelled();
            });
        }
        group.cancelAll();
        std::vector<bool> finishedNormally;
        while (auto value = co_await group.next()) finishedNormally.push_back(*value);
        co_return finishedNormally;
    });
    EXPECT_EQ(finishOf(handle), (std::vector<bool>{false, false, false}));
}

TEST(TaskGroup, CancellingTheParentCancelsTheChildrenAndTheGroupGivesResultsAsTheyFinish)
{
    TestClock clock;
    auto seen = std::make_shared<std::vector<int>>();
    auto handle = spawn(mainExecutor(), [&clock, seen]() -> Task<> {
        TaskGroup<int> group;
        group.add([&clock]() -> Task<int> {
            (void)co_await clock.sleep(2);
            co_return 2;
        });
        group.add([&clock]() -> Task<int> {
            (void)co_await clock.sleep(1);
            co_return 1;
        });
        group.add([&clock]() -> Task<int> {
            bool slept = co_await clock.sleep(100);
            co_return slept ? 100 : -100;
        });
        while (auto value = co_await group.next()) seen->push_back(*value);
    });
    // Wakes the children due at 1 and 2 and leaves the one due at 100. Results come in the order
    // of finishing, so 1 precedes 2 although it was added second.
    clock.advance(5);
    EXPECT_EQ(*seen, (std::vector<int>{1, 2}));
    // The parent is waiting in next(). Its cancellation ends the last child's sleep with false,
    // and the parent still collects the -100 before the group runs empty.
    handle.cancel();
    finishOf(handle);
    EXPECT_EQ(*seen, (std::vector<int>{1, 2, -100}));
}

TEST(TaskGroup, WaitForAllRethrowsAChildsErrorAfterEveryChildEnded)
{
    auto finished = std::make_shared<std::atomic<int>>(0);
    auto handle = spawn(mainExecutor(), [finished]() -> Task<> {
        TaskGroup<> group;
        // The co_return after the throw makes this lambda a coroutine, so the error belongs to the
        // child and not to the call that adds it.
        group.add(poolExecutor(), []() -> Task<> { throw std::runtime_error("child"); co_return; });
        for (int i = 0; i < 4; ++i) group.add(poolExecutor(), [finished]() -> Task<> { ++*finished; co_return; });
        co_await group.waitForAll();
    });
    EXPECT_THROW(finishOf(handle), std::runtime_error);
    // Read right after the error came out: had waitForAll() thrown at the first failure, some of
    // the four could still be running.
    EXPECT_EQ(finished->load(), 4);
}
