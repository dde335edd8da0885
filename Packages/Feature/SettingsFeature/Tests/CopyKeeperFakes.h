/*
 * In-memory fakes for the copies folder, the list of recordings and the on/off switch, plus a
 * harness that wires them into a real CloudCopiesRepository. A test scripts the fakes through
 * their fields, lets the repository work, then reads back the calls, notes and counters they
 * gathered. Drive answers are made on pool threads and recordings on the main executor, so both
 * fakes guard their fields with a mutex that tests share through with(). The harness has an order:
 * set the fakes, make() or start(), then change() and settle() before reading results.
 */
#pragma once

#include "SettingsTestSupport.h"

#include <SettingsFeature/Data/Repository/CloudCopiesRepository.h>

#include <AsyncKit/TestClock.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <set>

namespace SettingsTests {

using CloudDriveKit::CopyOutcome;
using CloudDriveKit::Seen;
using CloudDriveKit::Standing;
using FoundationKit::Uuid;
using SettingsFeatureInterface::SettingsRecording;
using SettingsFeatureInterface::SettingsRecordingsChange;

// A folder of copies in memory. Copies answer what `outcome` says (by default a new copy, standing kept, of
// 10 bytes); the next `holding` copies wait until released or stopped.
class FakeDrive final : public SettingsFeature::CloudDriveLocalDataSourcing {
public:
    // What one copy() call was given. The folder and the stop token are not kept.
    struct Call {
        std::filesystem::path file;
        std::string name;
        std::optional<std::int64_t> room;
    };

    // Mutable, like the counters below, because the interface's methods are const and still have
    // to record. It is not recursive: code that runs inside with() must not call release() or
    // with() again.
    mutable std::mutex mutex;
    std::optional<std::filesystem::path> givenFolder = std::filesystem::path("/copies");
    CloudDriveKit::Reach givenReach = CloudDriveKit::Reach::there;
    std::optional<std::int64_t> room;
    mutable int roomAsks = 0;
    mutable int reaches = 0;
    // Keyed by the whole path of the copy, folder included, such as "/copies/x.mov".
    std::map<std::filesystem::path, Seen> looks; // by default kept, 10 bytes
    // Called with the mutex held, so it must not call with() or release(). When it is empty,
    // copy() gives the default answer.
    std::function<CopyOutcome(const Call&)> outcome;
    mutable std::vector<Call> calls;
    // Goes down by one with each copy that starts while it is above zero, so holding = 1 makes
    // just the next copy wait.
    mutable int holding = 0;
    std::set<std::size_t> holdCalls; // these calls (counted from 0) wait too
    mutable int held = 0;    // copies waiting now
    mutable int stopped = 0; // held copies that were stopped
    mutable std::deque<AsyncKit::AsyncStream<int>::Continuation> gates;

    // Runs f under the lock and returns its result by value, so a list read this way is a snapshot
    // that running copies can't change.
    template <class F>
    auto with(F f) const
    {
        std::lock_guard lock(mutex);
        return f();
    }
    // Lets the copy at the front of the queue go on to its outcome, and does nothing when no gate
    // is queued. It sends 1; the 0 sent by a stop request makes the same wait end as a failure.
    void release() const
    {
        // The gate is taken out under the lock but answered after it, because the woken copy locks
        // the same mutex.
        std::optional<AsyncKit::AsyncStream<int>::Continuation> gate;
        {
            std::lock_guard lock(mutex);
            if (gates.empty()) return;
            gate = gates.front();
            gates.pop_front();
        }
        gate->yield(1);
    }

    std::optional<std::filesystem::path> folder() const override
    {
        std::lock_guard lock(mutex);
        return givenFolder;
    }
    AsyncKit::Task<CloudDriveKit::Reach> reach(std::filesystem::path) const override
    {
        // The thread switch comes before the lock, here and in the methods below, so no lock is
        // held across a suspension.
        co_await AsyncKit::onPool();
        std::lock_guard lock(mutex);
        // Keeper::change() takes a rise of this counter as the sign that a new pass has begun.
        ++reaches;
        co_return givenReach;
    }
    AsyncKit::Task<std::optional<std::int64_t>> roomLeft() const override
    {
        co_await AsyncKit::onPool();
        std::lock_guard lock(mutex);
        ++roomAsks;
        co_return room;
    }
    AsyncKit::Task<Seen> look(std::filesystem::path copy) const override
    {
        co_await AsyncKit::onPool();
        std::lock_guard lock(mutex);
        const auto it = looks.find(copy);
        co_return it == looks.end() ? Seen{Standing::kept(), 10} : it->second;
    }
    // Records the call, decides under the lock whether it has to wait, waits without the lock, and
    // then asks `outcome`. Just a waiting copy heeds `stop`; one that isn't held runs to its
    // outcome regardless.
    AsyncKit::Task<CopyOutcome> copy(std::filesystem::path file, std::string named, std::filesystem::path,
                                     std::optional<std::int64_t> given, std::stop_token stop) const override
    {
        co_await AsyncKit::onPool();
        const Call call{file, named, given};
        bool hold = false;
        std::optional<AsyncKit::AsyncStream<int>> gate;
        {
            std::lock_guard lock(mutex);
            calls.push_back(call);
            // The call was pushed just above, so size() - 1 is its own index: holdCalls = {0, 2}
            // holds the first and the third call.
            if (holding > 0 || holdCalls.contains(calls.size() - 1)) {
                if (holding > 0) --holding;
                hold = true;
                auto [stream, continuation] = AsyncKit::AsyncStream<int>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                gates.push_back(continuation);
                gate.emplace(std::move(stream));
                // Raised in the same locked step that queues the gate, so a test that sees held ==
                // 1 can call release() and find a gate there.
                ++held;
            }
        }
        if (hold) {
            AsyncKit::AsyncStream<int>::Continuation stopper;
            {
                std::lock_guard lock(mutex);
                stopper = gates.back();
            }
            // A stop callback runs at once if the stop was already requested, and the unbounded
            // stream keeps the 0 until next() reads it, so a stop that comes before the wait isn't
            // lost.
            std::stop_callback onStop(stop, [stopper]() mutable { stopper.yield(0); });
            const auto got = co_await gate->next();
            std::lock_guard lock(mutex);
            --held;
            if (!got || *got == 0) {
                ++stopped;
                co_return CopyOutcome::failed("The copy was stopped.");
            }
        }
        std::lock_guard lock(mutex);
        // Looked up after the wait, so a test may change `outcome` while a copy is held.
        if (outcome) co_return outcome(call);
        // The last argument tells a copy made now from one found in place; the repository logs the
        // two differently.
        co_return CopyOutcome::kept(named, Seen{Standing::kept(), 10}, true);
    }
};

// The program's recordings; a note is written into the listed recording, as the program does.
class FakeRecordings final : public SettingsFeature::RecordingsLocalDataSourcing {
public:
    mutable std::mutex mutex;
    std::vector<SettingsRecording> list;
    // Every call in order, including those with no name, which clear a recording's note.
    mutable std::vector<std::pair<Uuid, std::optional<std::string>>> notes;
    // Empty until recordingsChanged() is called, which Keeper::start() uses to know that the
    // repository is listening.
    mutable std::optional<AsyncKit::AsyncStream<SettingsRecordingsChange>::Continuation> changes;

    template <class F>
    auto with(F f) const
    {
        std::lock_guard lock(mutex);
        return f();
    }
    // A change sent before anyone has asked for the stream is dropped. As in FakeDrive::release(),
    // the value is sent outside the lock.
    void send(SettingsRecordingsChange change) const
    {
        std::optional<AsyncKit::AsyncStream<SettingsRecordingsChange>::Continuation> to;
        {
            std::lock_guard lock(mutex);
            to = changes;
        }
        if (to) to->yield(change);
    }

    AsyncKit::Task<std::vector<SettingsRecording>> recordings() const override
    {
        co_await AsyncKit::onMain();
        std::lock_guard lock(mutex);
        co_return list;
    }
    AsyncKit::Task<void> noteCloudCopy(std::optional<std::string> name, Uuid id) const override
    {
        co_await AsyncKit::onMain();
        std::lock_guard lock(mutex);
        notes.emplace_back(id, name);
        // The method is const but the list isn't mutable. Writing through the cast is defined as
        // long as the fake itself wasn't created const, which holds for
        // make_shared<FakeRecordings>().
        auto& recordings = const_cast<std::vector<SettingsRecording>&>(list);
        for (auto& r : recordings)
            if (r.id == id) r.cloudCopy = name;
    }
    AsyncKit::AsyncStream<SettingsRecordingsChange> recordingsChanged() const override
    {
        auto [stream, continuation] = AsyncKit::AsyncStream<SettingsRecordingsChange>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        std::lock_guard lock(mutex);
        // A later call takes the place of the earlier one: send() reaches the newest stream alone.
        changes = continuation;
        return std::move(stream);
    }
};

// The switch kept in atomics, so it needs no lock. `writes` counts setOn() calls; a test that
// assigns `on` directly leaves it at zero.
class FakeSwitch final : public SettingsFeature::CloudCopiesPreferenceLocalDataSourcing {
public:
    mutable std::atomic<bool> on{false};
    mutable std::atomic<int> writes{0};
    bool isOn() const override { return on; }
    void setOn(bool value) const override
    {
        on = value;
        ++writes;
    }
};

// A brought-in recording with a fresh id. The name "X" gives the source "/nowhere/X.mov", for
// which the repository asks a copy named "X.mov". Passing cloudCopy makes it a recording whose
// copy was noted earlier.
inline SettingsRecording broughtIn(std::string name, std::optional<std::string> cloudCopy = std::nullopt)
{
    SettingsRecording r;
    r.id = Uuid::random();
    r.name = name;
    r.isBroughtIn = true;
    r.originalPath = "/nowhere/" + name + ".mov";
    r.madeVideoPath = "/library/" + name + "/screen.mov";
    r.cloudCopy = std::move(cloudCopy);
    return r;
}

// Reads a stream on the GUI thread into a list for as long as it lives.
template <class T>
class Reader {
public:
    // The task shares ownership of the list instead of pointing at the reader, so a value that
    // arrives while the reader is being destroyed still has somewhere to go.
    explicit Reader(AsyncKit::AsyncStream<T> stream)
        : values_(std::make_shared<std::vector<T>>())
    {
        task_ = AsyncKit::spawn(AsyncKit::mainExecutor(), [values = values_, stream = std::move(stream)]() mutable -> AsyncKit::Task<> {
            for (;;) {
                auto value = co_await stream.next();
                if (!value) break;
                values->push_back(std::move(*value));
            }
        });
    }
    ~Reader() { task_.cancel(); }
    // Unguarded: the list grows on the main executor, so read it from that thread.
    const std::vector<T>& values() const { return *values_; }

private:
    std::shared_ptr<std::vector<T>> values_;
    AsyncKit::TaskHandle<void> task_;
};

// A keeper over the fakes, a test clock and a date the test sets.
struct Keeper {
    std::shared_ptr<FakeDrive> drive = std::make_shared<FakeDrive>();
    std::shared_ptr<FakeRecordings> recordings = std::make_shared<FakeRecordings>();
    std::shared_ptr<FakeSwitch> preference = std::make_shared<FakeSwitch>();
    std::shared_ptr<AsyncKit::TestClock> clock = std::make_shared<AsyncKit::TestClock>();
    std::shared_ptr<std::atomic<double>> date = std::make_shared<std::atomic<double>>(1000.0);
    // Read once, by make(); setting it later has no effect.
    std::optional<bool> atLaunch;
    std::shared_ptr<SettingsFeature::CloudCopiesRepository> keeper;
    AsyncKit::TaskHandle<void> running;

    // Builds the repository without running it, for tests that must subscribe before the first
    // pass or that hold a copy in it. settle(), now() and firstOf() need it to have been called.
    SettingsFeature::CloudCopiesRepository& make()
    {
        SettingsFeature::CloudCopiesRepository::Parts parts;
        parts.drive = drive;
        parts.recordings = recordings;
        parts.preference = preference;
        parts.switchedAtLaunch = atLaunch;
        parts.clock = clock;
        parts.now = [date = date] { return date->load(); };
        keeper = SettingsFeature::CloudCopiesRepository::make(std::move(parts));
        return *keeper;
    }
    // make(), run() started, its first pass waited for.
    SettingsFeature::CloudCopiesRepository& start()
    {
        make();
        running = AsyncKit::spawn(AsyncKit::mainExecutor(), [k = keeper]() -> AsyncKit::Task<> { co_await k->run(); });
        // Until the repository has asked for the changes, FakeRecordings::send() would drop them,
        // so start() doesn't return before that.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return recordings->with([&] { return recordings->changes.has_value(); }); }));
        settle();
        return *keeper;
    }
    void settle() { run(keeper->passDone()); }
    // Sends a change of the list and waits for the pass it asks for.
    void change(SettingsRecordingsChange what)
    {
        // Read before sending; otherwise the pass could begin first and the wait below would look
        // for a rise that had already happened.
        const int before = drive->with([&] { return drive->reaches; });
        recordings->send(what);
        // With the switch off no look at the folder is awaited, just the end of any pass.
        if (preference->on) EXPECT_TRUE(TestSupport::waitUntil([&] { return drive->with([&] { return drive->reaches > before; }); }));
        settle();
    }
    SettingsFeature::CloudCopies now() { return run(firstOf()); }
    // Opens a new stream and takes its first value, relying on updates() giving each new reader
    // the current standing at once.
    AsyncKit::Task<SettingsFeature::CloudCopies> firstOf()
    {
        auto stream = co_await keeper->updates();
        auto first = co_await stream.next();
        co_return *first;
    }
    // Ends the run loop and waits for the repository to stop while the fakes and the clock are
    // still members of a living object.
    ~Keeper()
    {
        if (running.isValid()) running.cancel();
        if (keeper) run(keeper->stop());
    }
};

} // namespace SettingsTests
