#pragma once

namespace RodeDid {

// Seconds from lower up to but not including upper.
struct Range {
    double lower = 0;
    double upper = 0;

    bool contains(double t) const { return lower <= t && t < upper; }

    bool operator==(const Range&) const = default;
};

} // namespace RodeDid
