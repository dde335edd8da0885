/*
 * Checks the window tracker against a fake table of windows, so that moves, hiding and closing
 * happen exactly when a test says so. The tracker calls the fake's query on its own thread, and
 * the results come back to the thread of the context object given to observe(). Tests change the
 * table, let some polls pass with settle(), and compare the snapshots that arrived. The fake also
 * counts polls per window, which shows whether a watch is shared, still running or ended.
 */
#include <CaptureKit/WindowBoundsTracker.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <map>
#include <mutex>

using namespace CaptureKit;
using Snapshot = WindowBoundsTracker::Snapshot;

namespace {

// Windows the test moves about; the tracker polls them on its own thread.
struct FakeWindows {
    // Guards both maps: the tracker's thread reads and counts while the test thread changes the
    // table.
    std::mutex mutex;
    std::map<std::uint32_t, Snapshot> windows;
    std::map<std::uint32_t, int> polls;

    WindowBoundsTracker::Query query()
    {
        // Captures this, so the fake must outlive the polling; the tests declare it before the
        // tracker.
        return [this](std::uint32_t id) -> std::optional<Snapshot> {
            std::lock_guard lock(mutex);
            // Counted before the lookup, so a window that is missing or closed still shows that it
            // is being polled. settle() depends on this for windows 5 and 6.
            ++polls[id];
            auto found = windows.find(id);
            if (found == windows.end()) return std::nullopt;
            return found->second;
        };
    }
    void set(std::uint32_t id, Snapshot snapshot)
    {
        std::lock_guard lock(mutex);
        windows[id] = snapshot;
    }
    void close(std::uint32_t id)
    {
        std::lock_guard lock(mutex);
        windows.erase(id);
    }
    int pollsOf(std::uint32_t id)
    {
        std::lock_guard lock(mutex);
        return polls[id];
    }
};

// Has no lock, because its handlers are used with a context living on the test's own thread, so
// snapshots are added while that thread processes events. The handler captures this, so a Heard is
// declared before the token that feeds it.
struct Heard {
    std::vector<Snapshot> snapshots;
    std::function<void(const Snapshot&)> handler()
    {
        return [this](const Snapshot& s) { snapshots.push_back(s); };
    }
};

// Lets a few poll ticks pass while the GUI thread takes deliveries.
void settle(FakeWindows& windows, std::uint32_t id, int ticks = 4)
{
    // Callers change the table first, so the polls counted from here on see the new state. The
    // count rises inside the query, before the tracker has its answer; waiting for several ticks
    // means that earlier answers have been dealt with even if the newest has not.
    int start = windows.pollsOf(id);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return windows.pollsOf(id) >= start + ticks; }, 10000));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

const Snapshot a{{10, 20, 300, 200}, true};

} // namespace

TEST(WindowBoundsTracker, TwoSubscribersShareAWatchAndHearEachChangeOnce)
{
    FakeWindows windows;
    windows.set(1, a);
    auto tracker = WindowBoundsTracker::make(windows.query());
    QObject context;
    Heard first, second;
    auto t1 = tracker->observe(1, &context, first.handler());
    auto t2 = tracker->observe(1, &context, second.handler());
    settle(windows, 1, 10);
    ASSERT_EQ(first.snapshots, std::vector<Snapshot>{a});  // an unmoved window is told once
    EXPECT_EQ(second.snapshots, std::vector<Snapshot>{a});

    Snapshot moved{{11, 20, 300, 200}, true};
    windows.set(1, moved);
    settle(windows, 1);
    // Same bounds as the move before it, so only the visibility differs: that alone must count as
    // a change.
    Snapshot hidden{{11, 20, 300, 200}, false};
    windows.set(1, hidden);
    settle(windows, 1);
    EXPECT_EQ(first.snapshots, (std::vector<Snapshot>{a, moved, hidden}));
    EXPECT_EQ(second.snapshots, first.snapshots);

    // One poll a tick for the window, however many subscribers: about 30 a second.
    int before = windows.pollsOf(1);
    QThread::msleep(500);
    // At about 30 polls a second, half a second gives some 15 for one shared watch; a watch for
    // each of the two subscribers would give some 30 and break the limit.
    EXPECT_LT(windows.pollsOf(1) - before, 25);
}

TEST(WindowBoundsTracker, ALateSubscriberHearsTheCurrentStateAtOnceButNotOnItsOwnStack)
{
    FakeWindows windows;
    windows.set(2, a);
    auto tracker = WindowBoundsTracker::make(windows.query());
    QObject context;
    Heard early, late;
    auto t1 = tracker->observe(2, &context, early.handler());
    settle(windows, 2);
    ASSERT_EQ(early.snapshots.size(), 1u);
    auto t2 = tracker->observe(2, &context, late.handler());
    // No events have been processed since observe(), so a snapshot here could only have come from
    // inside that call.
    EXPECT_TRUE(late.snapshots.empty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !late.snapshots.empty(); }));
    EXPECT_EQ(late.snapshots, std::vector<Snapshot>{a});
}

TEST(WindowBoundsTracker, EmptyOrMissingWindowsAreNeverDelivered)
{
    FakeWindows windows;
    // One window has no width and the next no height; window 5 is never put in the table, so its
    // query answers nullopt.
    windows.set(3, Snapshot{{0, 0, 0, 100}, true});
    windows.set(4, Snapshot{{0, 0, 100, 0}, true});
    auto tracker = WindowBoundsTracker::make(windows.query());
    QObject context;
    Heard heard;
    auto t3 = tracker->observe(3, &context, heard.handler());
    auto t4 = tracker->observe(4, &context, heard.handler());
    auto t5 = tracker->observe(5, &context, heard.handler());
    settle(windows, 5);
    EXPECT_TRUE(heard.snapshots.empty());

    // A window that closes leaves its subscribers with what they had; polling goes on until they cancel.
    windows.set(6, a);
    Heard closing;
    auto t6 = tracker->observe(6, &context, closing.handler());
    settle(windows, 6);
    windows.close(6);
    settle(windows, 6);
    EXPECT_EQ(closing.snapshots, std::vector<Snapshot>{a});
    t6->cancel();
    // Leaves time for a poll already under way to end before the count is taken. The 200 ms after
    // it would hold about six more polls if the watch were still running.
    QThread::msleep(100);
    int polls = windows.pollsOf(6);
    QThread::msleep(200);
    EXPECT_EQ(windows.pollsOf(6), polls);
}

TEST(WindowBoundsTracker, CancellingTheLastTokenForgetsTheWindowAndCancellingTwiceIsHarmless)
{
    FakeWindows windows;
    windows.set(7, a);
    auto tracker = WindowBoundsTracker::make(windows.query());
    QObject context;
    Heard one, two;
    auto t1 = tracker->observe(7, &context, one.handler());
    auto t2 = tracker->observe(7, &context, two.handler());
    settle(windows, 7);
    t1->cancel();
    // The second cancel and the reset must not count against the other subscriber: if they ended
    // the shared watch, settle() below would run out of time and the second listener would miss
    // the move.
    t1->cancel();
    t1.reset();  // dropping a cancelled token removes nothing more
    Snapshot moved{{50, 50, 300, 200}, true};
    windows.set(7, moved);
    settle(windows, 7);
    EXPECT_EQ(two.snapshots, (std::vector<Snapshot>{a, moved}));
    EXPECT_EQ(one.snapshots, std::vector<Snapshot>{a});

    t2.reset();  // the last subscriber: the watch ends
    QThread::msleep(100);
    int polls = windows.pollsOf(7);
    QThread::msleep(200);
    EXPECT_EQ(windows.pollsOf(7), polls);

    // A new watch starts afresh and delivers its first poll.
    Heard again;
    auto t3 = tracker->observe(7, &context, again.handler());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !again.snapshots.empty(); }));
    // The state is the same as the one last delivered by the old watch, so hearing it again shows
    // that nothing was remembered.
    EXPECT_EQ(again.snapshots, std::vector<Snapshot>{moved});
}

TEST(WindowBoundsTracker, DeliveriesGoToTheSubscribersThreadAndStopWithItsContext)
{
    FakeWindows windows;
    windows.set(8, a);
    auto tracker = WindowBoundsTracker::make(windows.query());
    QThread other;
    other.start();
    auto* context = new QObject;
    context->moveToThread(&other);
    // Atomic because the handler writes it on the other thread while the test polls it here.
    std::atomic<QThread*> heardOn{nullptr};
    auto token = tracker->observe(8, context, [&](const Snapshot&) { heardOn = QThread::currentThread(); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heardOn.load() != nullptr; }));
    EXPECT_EQ(heardOn.load(), &other);
    // A QObject has to be deleted on the thread it lives on. The blocking call also makes sure it
    // is gone before the window changes below.
    QMetaObject::invokeMethod(context, [context] { delete context; }, Qt::BlockingQueuedConnection);
    windows.set(8, Snapshot{{1, 1, 300, 200}, true});
    // The token is still held, so polling continues and settle() can count it; the change now has
    // no context to be delivered to.
    settle(windows, 8);
    other.quit();
    // A QThread must have stopped before its object is destroyed, so the test waits for it here.
    other.wait();
}
