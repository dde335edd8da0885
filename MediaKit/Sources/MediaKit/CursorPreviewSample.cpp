/*
 * Makes up the pointer movement that the preview plays in a loop. position() gives the place at a
 * time, baseGeometry() samples it once, and track() adds the looks to a copy, from which
 * makePath() builds the path. The hover functions build a still pointer instead. Places are
 * fractions, and times are in the loop's own seconds.
 */
#include "CursorPreviewSample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MediaKit {

using RodeDid::CursorKind;
using RodeDid::CursorTrack;

namespace {

struct Glide {
    double t0;
    double t1;
    FoundationKit::Point from;
    FoundationKit::Point to;
};

constexpr FoundationKit::Point kStart{0.09, 0.24};
constexpr FoundationKit::Point kFirst{0.6, 0.34};
constexpr FoundationKit::Point kBack{0.2, 0.3};
constexpr FoundationKit::Point kMiddle{0.42, 0.3};
constexpr FoundationKit::Point kEnd{0.82, 0.24};

// Eases from one point to the other with a sway that fades to nothing at both ends, so a glide
// joins the rests without a jump. Halfway from kStart to kFirst, at t = 0.775, s and e are 0.5:
// the middle is (0.345, 0.29), swayed by up to 0.012 across and 0.036 down or up.
FoundationKit::Point glide(const Glide& g, double t) {
    const double s = std::clamp((t - g.t0) / (g.t1 - g.t0), 0.0, 1.0);
    const double e = s * s * (3 - 2 * s);
    const double w = 0.012 * std::sin(std::numbers::pi * s);
    return {g.from.x + (g.to.x - g.from.x) * e + std::sin(41 * t) * w,
            g.from.y + (g.to.y - g.from.y) * e + std::cos(53 * t) * 3 * w};
}

} // namespace

// Each glide must start at the point of the rest before it and end at the next one, or the pointer
// jumps. After 7.4 the clamp in glide() holds kStart, where the loop begins.
FoundationKit::Point CursorPreviewSample::position(double t) {
    if (t < 0.4) return kStart;
    if (t < 1.15) return glide({0.4, 1.15, kStart, kFirst}, t);
    if (t < 1.7) return kFirst;
    if (t < 2.0) return glide({1.7, 2.0, kFirst, kBack}, t);
    if (t < 2.3) return kBack;
    if (t < 3.0) return glide({2.3, 3.0, kBack, kMiddle}, t);
    if (t < 3.2) return kMiddle;
    if (t < 3.75) return glide({3.2, 3.75, kMiddle, kEnd}, t);
    if (t < 6.7) return kEnd;
    return glide({6.7, 7.4, kEnd, kStart}, t);
}

const CursorTrack& CursorPreviewSample::baseGeometry() {
    static const CursorTrack geometry = [] {
        CursorTrack track;
        track.version = 1;
        // The end is included: 889 samples at 120 a second, the last at 888 / 120 = 7.4.
        for (int i = 0; i <= 888; ++i) {
            const double t = i / 120.0;
            const auto p = position(t);
            track.t.push_back(t);
            track.x.push_back(p.x);
            track.y.push_back(p.y);
        }
        // Both clicks fall within a rest, the first at kFirst (1.15 to 1.7) and the second at kEnd
        // (3.75 to 6.7), so changed times in position() must still cover them.
        track.clicks = {{1.3, 1.42, 0, kFirst.x, kFirst.y}, {3.95, 4.05, 0, kEnd.x, kEnd.y}};
        return track;
    }();
    return geometry;
}

// The first look of this kind that has a picture wins; looks without one are passed over.
std::optional<std::string> CursorPreviewSample::pictureFor(CursorKind kind, const std::vector<CursorTrack::Look>& looks) {
    for (const auto& look : looks)
        if (look.kind == kind && look.image) return look.image;
    return std::nullopt;
}

CursorTrack CursorPreviewSample::track(const std::vector<CursorTrack::Look>& looks) {
    CursorTrack sample = baseGeometry();
    // Looks change close to the movement: text at 1.95, just before kBack is reached at 2.0, and
    // link at 3.68, before kEnd at 3.75.
    const std::pair<double, CursorKind> steps[] = {
        {0, CursorKind::arrow}, {1.95, CursorKind::text}, {3.3, CursorKind::arrow},
        {3.68, CursorKind::link}, {6.75, CursorKind::arrow}};
    for (const auto& [t, kind] : steps) sample.looks.push_back({t, kind, pictureFor(kind, looks)});
    return sample;
}

std::vector<std::string> CursorPreviewSample::lookKey(const std::vector<CursorTrack::Look>& looks) {
    std::vector<std::string> key;
    // These must cover the kinds track() uses, in a fixed order, or a changed picture would leave
    // the cached path in use.
    for (auto kind : {CursorKind::arrow, CursorKind::text, CursorKind::link})
        key.push_back(pictureFor(kind, looks).value_or(""));
    return key;
}

RodeDid::CursorPath CursorPreviewSample::makePath(const std::vector<CursorTrack::Look>& looks, double smoothing) {
    const RodeDid::CursorPath::Base base(track(looks), loopLength, {}, true, true);
    return RodeDid::CursorPath(base, smoothing, true);
}

CursorTrack CursorPreviewSample::hoverTrack(FoundationKit::Point at, bool pressed,
                                            const std::vector<CursorTrack::Look>& looks) {
    CursorTrack hover;
    hover.version = 1;
    // Two samples at one point make a pointer that stands still for a second; a press spans all of
    // it.
    hover.t = {0, 1};
    hover.x = {at.x, at.x};
    hover.y = {at.y, at.y};
    if (pressed) hover.clicks = {{0, 1, 0, at.x, at.y}};
    hover.looks = {{0, CursorKind::arrow, pictureFor(CursorKind::arrow, looks)}};
    return hover;
}

RodeDid::CursorPath CursorPreviewSample::hoverPath(FoundationKit::Point at, bool pressed,
                                                   const std::vector<CursorTrack::Look>& looks) {
    const RodeDid::CursorPath::Base base(hoverTrack(at, pressed, looks), 1, {}, true, true);
    return RodeDid::CursorPath(base, 0, true);
}

RodeDid::CursorStyle CursorPreviewSample::hoverStyle(RodeDid::CursorStyle style) {
    style.click = RodeDid::CursorStyle::ClickEffect::none;
    style.hidesWhenIdle = false;
    return style;
}

CursorRenderer::Target CursorPreviewSample::target(FoundationKit::Size size, double device) {
    return {size, size.width / unitWidth, device};
}

double CursorPreviewSample::loopTime(double now) {
    // fmod keeps the sign of now, so a negative time is moved up by one length: with a length of
    // 7.4, -1 becomes 6.4.
    const double t = std::fmod(now, loopLength);
    return t < 0 ? t + loopLength : t;
}

} // namespace MediaKit
