#pragma once

#include <MediaKit/CursorRenderer.h>

#include <RodeDid/CursorKind.h>
#include <RodeDid/CursorPath.h>
#include <RodeDid/CursorStyle.h>
#include <RodeDid/CursorTrack.h>

#include <FoundationKit/Geometry.h>

#include <optional>
#include <string>
#include <vector>

namespace MediaKit {

// The looping sample the pointer style preview plays: its motion, track, looks and path.
struct CursorPreviewSample {
    static constexpr double height = 86;
    static constexpr double loopLength = 7.4;
    static constexpr double unitWidth = 420; // the strip width drawn at unit 1

    // The sample motion at t seconds, in fractions of the strip.
    static FoundationKit::Point position(double t);

    // 889 samples at 120 a second and the two clicks; no looks, pictures or breaks. Made once.
    static const RodeDid::CursorTrack& baseGeometry();

    // The first recorded look of this kind that has a picture names the picture the sample uses.
    static std::optional<std::string> pictureFor(RodeDid::CursorKind kind,
                                                 const std::vector<RodeDid::CursorTrack::Look>& looks);

    // baseGeometry with its five looks, each borrowing the take's picture of its kind.
    static RodeDid::CursorTrack track(const std::vector<RodeDid::CursorTrack::Look>& looks);

    // The pictures chosen for arrow, text and link; "" for a kind without one.
    static std::vector<std::string> lookKey(const std::vector<RodeDid::CursorTrack::Look>& looks);

    // The smoothed sample path (duration 7.4, hold and activity on, holding on presses).
    static RodeDid::CursorPath makePath(const std::vector<RodeDid::CursorTrack::Look>& looks, double smoothing);

    // The one-second still track of the hands-on mode: the pointer at (x, y) in fractions of the strip,
    // pressed through the whole second when pressed, with the arrow look borrowed from the take.
    static RodeDid::CursorTrack hoverTrack(FoundationKit::Point at, bool pressed,
                                           const std::vector<RodeDid::CursorTrack::Look>& looks);
    // Its path (smoothing 0), drawn at 0.5 s.
    static RodeDid::CursorPath hoverPath(FoundationKit::Point at, bool pressed,
                                         const std::vector<RodeDid::CursorTrack::Look>& looks);
    // The style the hover pointer is drawn with: hand clicks draw their own effects, and it never idles away.
    static RodeDid::CursorStyle hoverStyle(RodeDid::CursorStyle style);

    // Unit = width / 420.
    static CursorRenderer::Target target(FoundationKit::Size size, double device);

    // The loop time of a clock reading.
    static double loopTime(double now);
};

} // namespace MediaKit
