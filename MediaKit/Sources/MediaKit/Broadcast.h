#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Fanout.h>

#include <cstddef>
#include <type_traits>
#include <utility>

namespace MediaKit {

// Carries one kind of value (the play position, the track pictures) from its owner to any number of readers.
// Each reader's stream starts with the value of the moment and keeps only the newest unread value, so a slow
// reader skips to the latest rather than queueing stale ones. Safe from any thread.
//
// finish() ends every reader; a reader that comes later gets its first value and then the end. The owner
// calls finish() when it is done; dropping the broadcast also ends its readers' streams.
template <class T>
class Broadcast {
public:
    Broadcast() = default;
    Broadcast(const Broadcast&) = delete;
    Broadcast& operator=(const Broadcast&) = delete;

    // A new reader whose first element is `first`.
    AsyncKit::AsyncStream<T> stream(T first) const
    {
        return fanout_.stream(AsyncKit::BufferingPolicy::newest(1), std::move(first));
    }

    // Hands the value `make()` builds to every reader; with no reader, `make` is not called (a value of
    // pictures holds whole arrays of stills and waveforms).
    template <class Make>
        requires std::is_invocable_r_v<T, Make&>
    void send(Make make) const
    {
        fanout_.sendMade(std::move(make));
    }

    void finish() const { fanout_.finish(); }

    std::size_t readerCount() const { return fanout_.readerCount(); }

private:
    AsyncKit::Fanout<T> fanout_;
};

} // namespace MediaKit
