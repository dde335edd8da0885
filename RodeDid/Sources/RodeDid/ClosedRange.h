#pragma once

namespace RodeDid {

// Seconds from lower to upper, both ends included.
struct ClosedRange {
    double lower = 0;
    double upper = 0;

    bool contains(double t) const { return lower <= t && t <= upper; }

    bool operator==(const ClosedRange&) const = default;
};

} // namespace RodeDid
