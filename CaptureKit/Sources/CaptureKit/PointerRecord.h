#pragma once

#include <RodeDid/CursorTrack.h>

#include <FoundationKit/Geometry.h>

#include <optional>
#include <string>
#include <vector>

namespace CaptureKit {

// What the pointer sampler gathered during a take, with host times, and the cut of it to the movie's span.
// A plain value: the sampler keeps it on its queue, tests build one by hand.
struct PointerRecord {
    struct Press {
        double down = 0;               // host seconds
        std::optional<double> up;      // none while held
        int button = 0;                // 0 left, 1 right, 2 any other
        FoundationKit::Point at;       // fraction of the area
        bool operator==(const Press&) const = default;
    };

    // Position samples: host time, x, y (same length).
    std::vector<double> times;
    std::vector<double> xs;
    std::vector<double> ys;
    // Presses from the button events, outside this program's own windows.
    std::vector<Press> presses;
    // Presses found by polling the button state.
    std::vector<Press> polled;
    // Presses on this program's own windows.
    std::vector<Press> ownPresses;
    // Looks with host times.
    std::vector<RodeDid::CursorTrack::Look> looks;
    // Saved pictures by name.
    std::map<std::string, RodeDid::CursorTrack::Picture> pictures;

    void append(FoundationKit::Point point, double time);

    // Closes the newest held press of the button in `presses`, else in `ownPresses`; false when neither
    // holds one.
    bool release(int button, double time);

    // The track of the take that began at host time `start` and lasted `duration` seconds: times relative
    // to the start, the position and look in effect at the start placed at 0, presses made into clicks.
    RodeDid::CursorTrack track(double start, double duration) const;

    // Presses closer than this to an event press of the same button are the same press seen twice.
    static constexpr double mergeWindow = 0.15;
};

} // namespace CaptureKit
