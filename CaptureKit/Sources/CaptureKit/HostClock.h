#pragma once

#include <sys/time.h>

#include <ctime>
#include <functional>

namespace CaptureKit {

// Seconds on the monotonic clock that stamps frames, sound and pointer samples alike.
inline double hostTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One reading of both clocks: the host clock just before and just after the wall clock.
struct ClockReading {
    double hostBefore = 0;
    long long wallMicroseconds = 0;
    double hostAfter = 0;
};

inline ClockReading readClocks()
{
    ClockReading reading;
    reading.hostBefore = hostTime();
    timeval wall{};
    gettimeofday(&wall, nullptr);
    reading.hostAfter = hostTime();
    reading.wallMicroseconds = (long long)wall.tv_sec * 1'000'000 + wall.tv_usec;
    return reading;
}

// The host-clock time of a wall-clock moment (the sound server stamps its figures with gettimeofday's time).
// A thread put aside between reading the one clock and the other would misplace the moment by as long as it
// waited, which on a busy machine is milliseconds: of a few readings, the one whose host-clock reads lie
// closest together is taken.
inline double hostTimeOfWall(long long wallMicroseconds, const std::function<ClockReading()>& read = readClocks)
{
    ClockReading best = read();
    for (int tries = 1; tries < 5 && best.hostAfter - best.hostBefore > 50e-6; ++tries) {
        const ClockReading next = read();
        if (next.hostAfter - next.hostBefore < best.hostAfter - best.hostBefore) best = next;
    }
    const double age = double(best.wallMicroseconds - wallMicroseconds) / 1e6;
    return (best.hostBefore + best.hostAfter) / 2 - age;
}

} // namespace CaptureKit
