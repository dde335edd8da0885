#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Fanout.h>

#include <functional>
#include <optional>

namespace TakeKeeperKit {

// Fans the keeper's values out to stream readers, each with its own buffer, optional first value and pick.
// Safe from any thread. The hub never ends a reader's stream itself; a reader leaves when it stops reading.
template <class T>
class Hub {
public:
    Hub() = default;
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    void send(const T& value) const { fanout_.send(value); }
    // Sends the value `make()` builds, building it only when someone reads.
    template <class Make>
    void sendMade(Make make) const
    {
        fanout_.sendMade(std::move(make));
    }

    // `starting`, when given, comes before any value sent, even one sent on another thread right away.
    template <class U>
    AsyncKit::AsyncStream<U> stream(AsyncKit::BufferingPolicy buffering, std::optional<U> starting,
                                    std::function<std::optional<U>(const T&)> pick) const
    {
        return fanout_.template stream<U>(buffering, std::move(starting), std::move(pick));
    }

    AsyncKit::AsyncStream<T> stream(AsyncKit::BufferingPolicy buffering, std::optional<T> starting = std::nullopt) const
    {
        return fanout_.stream(buffering, std::move(starting));
    }

    std::size_t readerCount() const { return fanout_.readerCount(); }

private:
    AsyncKit::Fanout<T> fanout_;
};

} // namespace TakeKeeperKit
