#pragma once

#include <RodeDid/CursorPath.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/ZoomStyle.h>

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RodeDid {

// The zoom path of one take: which stretches of time are zoomed (around clicks, and where zooms were placed
// by hand) and, at any time, how far the picture is magnified and where the visible window is centred.
// Built once per take and its settings; asked for every frame, so asking never allocates.
class Camera {
public:
    // One zoom on the time line: moving in from start, out from end, gone at back.
    struct Stretch {
        double start = 0;
        double end = 0;
        double back = 0;
        std::optional<FoundationKit::Uuid> placed; // the hand-placed zoom it comes from

        bool operator==(const Stretch&) const = default;

        // For lists: the placed zoom's id, or "clicks " and the start ("clicks 12.4", "clicks 3.0").
        std::string id() const;
    };

    struct Hand {
        Stretch stretch;
        ZoomStyle::Placed zoom;
        bool operator==(const Hand&) const = default;
    };

    struct View {
        double scale = 1;
        FoundationKit::Point centre{0.5, 0.5};
        bool operator==(const View&) const = default;
    };

    // A still camera.
    Camera() = default;
    // `follow` is the path the centre follows; without one the camera smooths the track itself.
    Camera(const CursorTrack& track, double duration, const ZoomStyle& style, std::optional<CursorPath> follow,
           const std::vector<double>& cutBreaks);
    // The same with a path the caller keeps as well: it is shared, not copied.
    Camera(const CursorTrack& track, double duration, const ZoomStyle& style,
           std::shared_ptr<const CursorPath> follow, const std::vector<double>& cutBreaks);

    // The automatic stretches of these clicks; breaks ascending.
    static std::vector<Stretch> stretches(const std::vector<CursorTrack::Click>& clicks, double duration,
                                          const std::vector<double>& breaks);

    // Every stretch, for display: hand and automatic ones (also those switched off), by start.
    const std::vector<Stretch>& stretches() const { return stretches_; }
    double duration() const { return duration_; }
    // The automatic stretches that zoom, by start, never overlapping.
    const std::vector<Stretch>& active() const { return active_; }
    const std::vector<Hand>& hand() const { return hand_; }
    double maxActiveSpan() const { return maxActiveSpan_; }
    double maxHandSpan() const { return maxHandSpan_; }
    const CursorPath* follow() const { return follow_.get(); }
    double baseScale() const { return baseScale_; }
    bool isStill() const { return active_.empty() && hand_.empty(); }

    View view(double at) const;

private:
    static double closeness(const Stretch& stretch, double at);
    static std::size_t firstIndex(const std::vector<Stretch>& list, double startAtOrAfter);
    std::size_t firstHandIndex(double startAtOrAfter) const;

    std::vector<Stretch> stretches_;
    double duration_ = 0;
    std::vector<Stretch> active_;
    std::vector<Hand> hand_;
    double maxActiveSpan_ = 0;
    double maxHandSpan_ = 0;
    // Shared: a camera is copied for each drawing of the stage, and the path is the large part of it.
    std::shared_ptr<const CursorPath> follow_;
    double baseScale_ = 1.6;
};

} // namespace RodeDid
