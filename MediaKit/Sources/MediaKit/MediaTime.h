#pragma once

#include <cmath>
#include <cstdint>

namespace MediaKit {

// An exact media time: value / timescale seconds. Writers and readers take these where rounding matters
// (frame n of a constant-rate export is {n, fps}); elsewhere times are double seconds.
struct MediaTime {
    int64_t value = 0;
    int32_t timescale = 600;

    double seconds() const { return timescale > 0 ? double(value) / timescale : 0; }

    // Seconds at the given timescale, rounded to the nearest tick.
    static MediaTime fromSeconds(double seconds, int32_t timescale = 600)
    {
        return {static_cast<int64_t>(std::llround(seconds * timescale)), timescale};
    }

    bool operator==(const MediaTime&) const = default;
};

} // namespace MediaKit
