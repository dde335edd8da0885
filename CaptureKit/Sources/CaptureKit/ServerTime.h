#pragma once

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

} // namespace CaptureKit
