#pragma once

#include <ctime>

namespace CaptureKit {

// Seconds on the monotonic clock that stamps frames, sound and pointer samples alike.
inline double hostTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace CaptureKit
