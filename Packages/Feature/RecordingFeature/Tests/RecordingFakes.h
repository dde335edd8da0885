#pragma once

#include <RecordingFeature/Domain/UseCase/RecordingUseCases.h>
#include <RecordingFeature/UI/SceneOutput/RecordingSceneDelegate.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <StoreKit/DependencyValues.h>

#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace RecordingTests {

// Values handed out on the test's word: each waiter, in the order they came, gets the next value the test
// gives (values given before anyone waits are kept for the next waiters). A waiter whose task is cancelled
// gets none.
template <class T>
class Gate {
public:
    AsyncKit::Task<std::optional<T>> wait()
    {
        if (!given_.empty()) {
            auto value = std::move(given_.front());
            given_.pop_front();
            co_return value;
        }
        auto [stream, continuation] = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        waiters_.push_back(continuation);
        co_return co_await stream.next();
    }
    void open(T value)
    {
        while (!waiters_.empty()) {
            auto waiter = waiters_.front();
            waiters_.pop_front();
            if (waiter.yield(value) == AsyncKit::YieldResult::enqueued) return;
        }
        given_.push_back(std::move(value));
    }
    std::size_t waiting() const { return waiters_.size(); }

private:
    std::deque<typename AsyncKit::AsyncStream<T>::Continuation> waiters_;
    std::deque<T> given_;
};

// A stream the test feeds: each call of the use case makes a new one and replaces the last.
template <class T>
class Feed {
public:
    AsyncKit::AsyncStream<T> make()
    {
        auto [stream, continuation] = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        continuation_ = continuation;
        ++made;
        return std::move(stream);
    }
    void yield(T value) { continuation_.yield(std::move(value)); }
    void finish() { continuation_.finish(); }

    int made = 0;

private:
    typename AsyncKit::AsyncStream<T>::Continuation continuation_;
};

// The recording use cases over plain values the tests set and read. Answers come at once unless the test
// holds them.
struct RecordingFakes {
    // Source step.
    RecordingFeature::SourceChoice keptSource;
    bool holdKeptSource = false;
    Gate<int> keptSourceGate;
    RecordingFeature::SourceListing listing;
    int listingsRead = 0;
    std::vector<RecordingFeature::SourceChoice> keptSources;
    Feed<std::vector<RecordingFeature::CameraDevice>> cameras;
    std::vector<std::pair<std::uint32_t, RecordingFeature::PickedArea>> picksAsked;
    Gate<RecordingFeature::PickedArea> picks;

    // Options step.
    RecordingFeature::CaptureChoices captureChoices{60, 3, RecordingFeature::SoundChoice::none, std::nullopt, true};
    bool holdCaptureChoices = false;
    Gate<int> captureChoicesGate;
    std::vector<RecordingFeature::CaptureChoice> keptChoices;
    Feed<RecordingFeature::PermissionsStanding> permissions;
    std::vector<RecordingFeature::PermissionKind> requested;
    std::vector<RecordingFeature::PermissionKind> settingsOpened;

    // Both steps' keeps wait for keepGate while this is set.
    bool holdKeeps = false;
    Gate<int> keepGate;

    // The screen.
    Feed<RecordingFeature::CaptureStanding> standings;
    std::vector<RecordingFeature::CaptureRequest> starts;
    bool holdStarts = false;
    Gate<int> startGate;
    std::vector<RecordingFeature::RecordingSceneOutput> outputs;

    RecordingFeature::RecordingUseCases useCases();
    void inject(StoreKit::DependencyValues& values);
};

} // namespace RecordingTests
