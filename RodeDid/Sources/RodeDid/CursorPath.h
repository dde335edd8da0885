#pragma once

#include <RodeDid/CursorTrack.h>

#include <FoundationKit/Geometry.h>

#include <optional>
#include <vector>

namespace RodeDid {

// What the drawing side needs of the pointer at any moment: a smoothed position on a grid of 240 samples a
// second, the look in force, how far it is pressed, the click ripples and how visible an idle pointer is.
// Smoothing never reaches across a break (the track's own, or a cut of the reel).
struct CursorPath {
    static constexpr double gridRate = 240;

    // Everything that does not depend on the smoothing amount, so a new smoothing only re-runs the spring.
    struct Base {
        double duration = 0;
        std::vector<CursorTrack::Click> clicks; // by down
        std::vector<CursorTrack::Look> looks;   // by t
        std::vector<double> breaks;             // strictly inside the duration, once each, ascending
        std::vector<float> rawX;
        std::vector<float> rawY;
        std::vector<float> held;       // press-hold weight per grid sample; empty unless asked for
        std::vector<double> activity;  // ascending; empty unless asked for
        double maxClickSpan = 0;

        Base() = default;
        Base(const CursorTrack& track, double duration, const std::vector<double>& cutBreaks, bool needsHold,
             bool needsActivity);

        bool isEmpty() const { return rawX.empty(); }
    };

    struct Ripple {
        FoundationKit::Point centre;
        double progress = 0;
        bool operator==(const Ripple&) const = default;
    };

    double duration = 0;
    std::vector<CursorTrack::Click> clicks;
    std::vector<float> xs;
    std::vector<float> ys;
    std::vector<CursorTrack::Look> looks;
    std::vector<double> activity;
    std::vector<double> breaks;
    double maxClickSpan = 0;

    CursorPath() = default;
    CursorPath(const Base& base, double smoothing, bool holdsToPresses);
    // A base with holding and activity both as holdsToPresses, then smoothed.
    CursorPath(const CursorTrack& track, double duration, double smoothing, bool holdsToPresses,
               const std::vector<double>& cutBreaks);

    bool isEmpty() const { return xs.empty(); }

    FoundationKit::Point position(double at) const;
    std::optional<CursorTrack::Look> look(double at) const;
    double press(double at) const;
    std::vector<Ripple> ripples(double at) const;
    double presence(double at) const;

private:
    double stretchStart(double at) const;
};

} // namespace RodeDid
