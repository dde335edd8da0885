/*
 * Checks the stream of camera lists that CameraMonitor::deviceStream() makes from two functions: a
 * lister that reads the cameras and a signal that reports changes. StandIn supplies both, so a
 * test sets a list, fires the signal and looks at what comes out. DeviceReader consumes the stream
 * in a task on the main executor and collects the lists under a mutex. Both functions refer to
 * their StandIn, so it must outlive the streams made from it, which is why tests declare it first.
 */
#include <CaptureKit/CameraMonitor.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/TaskHandle.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QThread>

#include <map>
#include <mutex>

using namespace CaptureKit;
using namespace AsyncKit;
using Devices = CameraMonitor::Devices;
using DeviceKind = WebcamRecorder::Device::Kind;

namespace {

const WebcamRecorder::Device front{"usb-front", "Front Camera", DeviceKind::builtIn};
const WebcamRecorder::Device desk{"usb-desk", "Desk Camera", DeviceKind::external};

// The system's cameras and its change signal, played by the test.
class StandIn {
public:
    CameraMonitor::Lister lister()
    {
        // The function keeps a plain pointer to this object and may be called from whichever
        // thread fires the signal, hence the lock.
        return [this] {
            std::lock_guard lock(mutex_);
            ++reads_;
            return devices_;
        };
    }
    CameraMonitor::Signal signal()
    {
        // Subscribing returns the function that ends the subscription. It erases by a key that is
        // not reused, so it removes its own entry and no other.
        return [this](std::function<void()> changed) -> std::function<void()> {
            std::lock_guard lock(mutex_);
            const int key = nextKey_++;
            subscribers_[key] = std::move(changed);
            return [this, key] {
                std::lock_guard lock(mutex_);
                subscribers_.erase(key);
            };
        };
    }
    void set(Devices devices)
    {
        std::lock_guard lock(mutex_);
        devices_ = std::move(devices);
    }
    // Tells every watcher that something changed.
    void fire()
    {
        std::map<int, std::function<void()>> subscribers;
        {
            std::lock_guard lock(mutex_);
            // The callbacks are copied and then called without the lock. A callback that lists the
            // cameras locks the same mutex, and a std::mutex cannot be locked twice by one thread,
            // so calling under the lock would deadlock.
            subscribers = subscribers_;
        }
        for (auto& [key, changed] : subscribers) changed();
    }
    int reads() const
    {
        std::lock_guard lock(mutex_);
        return reads_;
    }
    std::size_t subscribers() const
    {
        std::lock_guard lock(mutex_);
        return subscribers_.size();
    }

private:
    mutable std::mutex mutex_;
    Devices devices_;
    std::map<int, std::function<void()>> subscribers_;
    int nextKey_ = 0;
    int reads_ = 0;
};

// Reads a stream on the main executor, keeping every list.
class DeviceReader {
public:
    explicit DeviceReader(AsyncStream<Devices> stream) : seen_(std::make_shared<Seen>())
    {
        // The task shares the storage instead of pointing at the reader, so the lists stay valid
        // for as long as the task runs.
        auto seen = seen_;
        task_ = spawn(mainExecutor(), [stream = std::move(stream), seen]() mutable -> Task<> {
            // The loop ends when the stream has no further value. An empty camera list is still a
            // value, so it is recorded and does not end the loop.
            while (auto devices = co_await stream.next()) {
                std::lock_guard lock(seen->mutex);
                seen->lists.push_back(*devices);
            }
        });
    }
    ~DeviceReader() { stop(); }
    // Cancelling only asks the task to end, so this waits until it has. The destructor calls it
    // again after an explicit stop, when the task is already finished.
    void stop()
    {
        task_.cancel();
        TestSupport::waitUntil([&] { return task_.isFinished(); });
    }
    std::vector<Devices> lists() const
    {
        std::lock_guard lock(seen_->mutex);
        return seen_->lists;
    }
    // The lists seen once the event loop has had time to deliver everything pending.
    std::vector<Devices> settled(std::size_t atLeast) const
    {
        TestSupport::waitUntil([&] { return lists().size() >= atLeast; }, 2000);
        // The condition is never true, so the full time always passes. That gives surplus lists a
        // chance to arrive, and tests can then compare the exact number.
        TestSupport::waitUntil([] { return false; }, 30);
        return lists();
    }

private:
    struct Seen {
        std::mutex mutex;
        std::vector<Devices> lists;
    };
    std::shared_ptr<Seen> seen_;
    TaskHandle<> task_;
};

} // namespace

TEST(CameraMonitor, GivesTheListNowDuringTheCallAlsoWhenEmpty)
{
    for (const Devices& now : {Devices{}, Devices{front, desk}}) {
        StandIn system;
        system.set(now);
        auto stream = CameraMonitor::deviceStream(system.lister(), system.signal());
        // No reader exists yet, so the single read must have happened inside deviceStream()
        // itself.
        EXPECT_EQ(system.reads(), 1) << "read before anybody iterates";
        DeviceReader reader(std::move(stream));
        EXPECT_EQ(reader.settled(1), std::vector<Devices>{now});
    }
}

TEST(CameraMonitor, HandsOnOnlyListsThatDiffer)
{
    StandIn system;
    system.set({front});
    DeviceReader reader(CameraMonitor::deviceStream(system.lister(), system.signal()));
    ASSERT_EQ(reader.settled(1).size(), 1u);

    // One plug-in, told twice (as the system may), makes one list with the camera where the system puts it.
    system.set({desk, front});
    // Both signals find the same list, so the second must add nothing.
    system.fire();
    system.fire();
    EXPECT_EQ(reader.settled(2), (std::vector<Devices>{{front}, {desk, front}}));

    // The same cameras, in the same order, with the same names: nothing.
    system.fire();
    EXPECT_EQ(reader.settled(2).size(), 2u);

    // A new display name is a change; so are a new kind and a new order.
    auto renamed = desk;
    renamed.name = "Desk Camera (2)";
    auto rekinded = front;
    rekinded.kind = DeviceKind::external;
    // Each step changes one thing: the name, then the kind, then the order, and at last all
    // cameras are gone.
    const std::vector<Devices> changes = {{renamed, front}, {renamed, rekinded}, {rekinded, renamed}, {}};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        system.set(changes[i]);
        system.fire();
        // Two lists were seen before the loop, so step i must bring the total to exactly 3 + i.
        const auto lists = reader.settled(3 + i);
        ASSERT_EQ(lists.size(), 3 + i);
        EXPECT_EQ(lists.back(), changes[i]);
    }
}

TEST(CameraMonitor, ASlowReaderGetsOnlyTheNewestList)
{
    StandIn system;
    system.set({front});
    auto stream = CameraMonitor::deviceStream(system.lister(), system.signal());
    // Nobody reads yet, so three lists are produced before the first is taken: {front}, {front,
    // desk} and {desk}. The reader must find only the last, so waiting lists are replaced and not
    // queued.
    system.set({front, desk});
    system.fire();
    system.set({desk});
    system.fire();
    DeviceReader reader(std::move(stream));
    EXPECT_EQ(reader.settled(1), (std::vector<Devices>{{desk}}));
}

TEST(CameraMonitor, AStoppedReaderStopsItsWatcher)
{
    StandIn system;
    {
        DeviceReader reader(CameraMonitor::deviceStream(system.lister(), system.signal()));
        ASSERT_EQ(reader.settled(1).size(), 1u);
        EXPECT_EQ(system.subscribers(), 1u);
        reader.stop();
        // Checked straight after stop() with no further wait, so the subscription must have ended
        // by the time the task is finished.
        EXPECT_EQ(system.subscribers(), 0u);
    }
    // A dropped stream stops its watcher too.
    { auto dropped = CameraMonitor::deviceStream(system.lister(), system.signal()); }
    EXPECT_EQ(system.subscribers(), 0u);
    const int reads = system.reads();
    system.set({front});
    system.fire();
    // With no subscribers left, firing must not cause another read of the list.
    EXPECT_EQ(system.reads(), reads);
}

TEST(CameraMonitor, StreamsAreIndependent)
{
    StandIn system;
    system.set({front});
    auto first = std::make_unique<DeviceReader>(CameraMonitor::deviceStream(system.lister(), system.signal()));
    ASSERT_EQ(first->settled(1).size(), 1u);
    system.set({front, desk});
    system.fire();
    ASSERT_EQ(first->settled(2).size(), 2u);

    // A later stream starts from the list now, not from what the first one has seen.
    DeviceReader second(CameraMonitor::deviceStream(system.lister(), system.signal()));
    EXPECT_EQ(second.settled(1), (std::vector<Devices>{{front, desk}}));
    EXPECT_EQ(system.subscribers(), 2u);

    // Destroying the first reader stops its task, and the second stream must go on receiving
    // changes.
    first.reset();
    system.set({desk});
    system.fire();
    EXPECT_EQ(second.settled(2), (std::vector<Devices>{{front, desk}, {desk}}));
    EXPECT_EQ(system.subscribers(), 1u);
}

TEST(CameraMonitor, ChangesFromManyThreadsEndOnTheLastList)
{
    StandIn system;
    DeviceReader reader(CameraMonitor::deviceStream(system.lister(), system.signal()));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int k = 0; k < 50; ++k) {
                system.set(k % 2 ? Devices{front} : Devices{desk});
                system.fire();
            }
        });
    // All threads are joined before the final list is set, so no late set() can replace it. How
    // many lists arrive in between depends on timing, so only the last one is compared.
    for (auto& thread : threads) thread.join();
    system.set({front, desk});
    system.fire();
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        auto lists = reader.lists();
        return !lists.empty() && lists.back() == Devices{front, desk};
    }));
}

TEST(CameraMonitor, LiveStreamStartsWithTheSystemsListAndStopsCleanly)
{
    auto stream = CameraMonitor::deviceStream();
    DeviceReader reader(std::move(stream));
    // The expected list is read from the same system, so the test holds whatever cameras the
    // machine has, even none.
    EXPECT_EQ(reader.settled(1), std::vector<Devices>{WebcamRecorder::devices()});
    reader.stop(); // joins the udev thread
}
