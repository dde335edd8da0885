#pragma once

#include <FoundationKit/Geometry.h>

#include <vector>

namespace MediaKit {

// The clicks made by hand on the preview: recorded on release, shown for 0.55 s.
class CursorPreviewClicks {
public:
    static constexpr double effectLength = 0.55;
    static constexpr double pressLength = 0.14;

    struct Click {
        double startedAt = 0; // clock seconds
        FoundationKit::Point point; // strip coordinates
        bool operator==(const Click&) const = default;
    };

    struct Effect {
        FoundationKit::Point centre;
        double progress = 0;
        bool operator==(const Effect&) const = default;
    };

    // Drops the clicks older than 0.55 s, then appends this one. Old clicks go only here.
    void release(double now, FoundationKit::Point point);

    // Some click started less than 0.14 s ago.
    bool pressed(double now) const;

    // The effects to draw now, in order of the clicks.
    std::vector<Effect> effects(double now) const;

    const std::vector<Click>& clicks() const { return clicks_; }

private:
    std::vector<Click> clicks_;
};

} // namespace MediaKit
