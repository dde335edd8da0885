#pragma once

#include <optional>

namespace EditorFeature {

// The height the tracks area is shown at. Without a remembered height: what the rows need, at most 262.
// With one: that height, held below the room the picture and bar leave (available − 324, while measured and
// short of what is needed), yet never below min(needed, 84): with little room the tracks keep a few rows.
struct TracksHeightRule {
    TracksHeightRule() = delete;

    static constexpr double unset = 262;
    static constexpr double floor = 84;
    // The picture's least height with the header and the bar.
    static constexpr double kept = 56 + 68 + 200;

    static double shown(double needed, double available, std::optional<double> tracks);
};

} // namespace EditorFeature
