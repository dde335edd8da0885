#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace CaptureKit {

// X event times are the server's millisecond clock, wrapped at 32 bits. A local X.Org server (Xvfb too) reads
// that clock from CLOCK_MONOTONIC, the host clock, so the two agree up to the millisecond; a remote server or
// one with another clock does not. The event's host time is used only when it lies plausibly just before
// `hostNow`; otherwise none, and the caller takes the time the event arrived.
inline std::optional<double> hostTimeOfServerTime(std::uint32_t serverMilliseconds, double hostNow)
{
    if (serverMilliseconds == 0) return std::nullopt; // CurrentTime, or a synthetic event
    auto nowWhole = static_cast<std::int64_t>(std::floor(hostNow * 1000));
    auto age = static_cast<std::int32_t>(static_cast<std::uint32_t>(nowWhole) - serverMilliseconds);
    // A few milliseconds ahead covers rounding between the two readings; two seconds behind covers a busy
    // event loop.
    if (age < -5 || age > 2000) return std::nullopt;
    return double(nowWhole - age) / 1000.0;
}

// When the screen began to look as the next picture will show it: the newest of the changes since the last
// picture. Some changes carry the server's time; others (a move, a map) are timed as they are read, which a busy
// thread does late. The server sends its events in the order it made them, so a change it timed bounds every
// one that came before it.
class NewestChange {
public:
    void timed(double made)
    {
        newest_ = std::max(newest_.value_or(made), made);
        if (read_) read_ = std::min(*read_, made);
    }
    void untimed(double read) { read_ = std::max(read_.value_or(read), read); }
    std::optional<double> at() const
    {
        if (newest_ && read_) return std::max(*newest_, *read_);
        return newest_ ? newest_ : read_;
    }
    void clear()
    {
        newest_.reset();
        read_.reset();
    }

private:
    std::optional<double> newest_; // the newest change the server timed
    std::optional<double> read_;   // the newest read since, with no time of the server's after it
};

} // namespace CaptureKit
