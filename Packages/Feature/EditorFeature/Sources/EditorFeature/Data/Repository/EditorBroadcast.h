#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Fanout.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace EditorFeature {

// The editor's fan-out of one owner's values (the export standing, saved videos, the carried recording):
// each reader picks its buffering, an optional first value and a transform that may skip a value for it.
// Safe from any thread. It never ends a reader's stream; a reader leaves when it stops reading.
//
// Not the player's broadcast: that one always starts with the value of the moment, keeps only the newest and
// ends its readers.
template <class T>
class Broadcast {
public:
    Broadcast() = default;
    Broadcast(const Broadcast&) = delete;
    Broadcast& operator=(const Broadcast&) = delete;

    void send(const T& value) const { fanout_.send(value); }

    template <class U>
    AsyncKit::AsyncStream<U> stream(AsyncKit::BufferingPolicy buffering, std::optional<U> starting,
                                    std::function<std::optional<U>(const T&)> transform) const
    {
        return fanout_.template stream<U>(buffering, std::move(starting), std::move(transform));
    }

    AsyncKit::AsyncStream<T> stream(AsyncKit::BufferingPolicy buffering, std::optional<T> starting = std::nullopt) const
    {
        return fanout_.stream(buffering, std::move(starting));
    }

    std::size_t readerCount() const { return fanout_.readerCount(); }

private:
    AsyncKit::Fanout<T> fanout_;
};

} // namespace EditorFeature
