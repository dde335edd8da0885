/*
 * Works out how far the picture is zoomed in, and around which point, at any time of a take.
 * Clicks become automatic stretches, and zooms placed by hand become stretches of their own; the
 * constructor sorts both and keeps those that count. For a time, view finds the strongest stretch
 * of each kind, blends the two, and centres on the pointer's path or on the point set by hand.
 * Both lists must stay sorted by start, because view searches them by halving.
 */
#include "RodeDid/Camera.h"

#include "RodeDid/ZoomStyleEditing.h"

#include <FoundationKit/NumberText.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace RodeDid {

using FoundationKit::Point;

namespace {

// An automatic zoom moves in over this long before the press, stays this long after the release, and
// moves out over the last; zooms closer than the join gap become one.
constexpr double autoLeadIn = 0.6;
constexpr double autoStay = 1.5;
constexpr double autoOut = 0.8;
// 1.2 s and the next double above it, so a gap of exactly 1.2 s joins whatever the rounding.
const double joinGap = std::nextafter(1.2, 2.0);
// Clicks this far outside the picture still count (the pointer's hot spot can sit on the very edge).
constexpr double clickMargin = 0.02;
// The follow path is smoothed hard, so the window glides instead of chasing every twitch.
constexpr double followSmoothing = 0.92;

// Eases from 0 to 1 with no speed or acceleration at either end, so zooms start and stop without a
// jolt. Halfway, 0.5 gives 0.5.
double smootherstep(double u)
{
    if (u <= 0) return 0;
    if (u > 1) return 1;
    return u * u * u * (u * (6 * u - 15) + 10);
}

bool insidePicture(double v)
{
    return v >= -clickMargin && v <= 1 + clickMargin; // NaN fails
}

// Whole numbers keep a ".0", as the stretch ids of older lists have them.
std::string startText(double start)
{
    // Within these limits the plain decimal form is short enough for the buffer; other values use
    // the general text form. So 3 becomes "3.0" and 3.25 stays "3.25".
    if (std::isfinite(start) && std::fabs(start) < 9007199254740992.0 && (start == 0 || std::fabs(start) >= 1e-4)) {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, start, std::chars_format::fixed);
        std::string text(buffer, result.ptr);
        if (text.find('.') == std::string::npos) text += ".0";
        return text;
    }
    return FoundationKit::shortestText(start);
}

} // namespace

// An automatic stretch is known by its start alone, so its id changes whenever its start does. A
// stretch placed by hand keeps the id of its zoom.
std::string Camera::Stretch::id() const
{
    if (placed) return placed->toString();
    return "clicks " + startText(start);
}

std::vector<Camera::Stretch> Camera::stretches(const std::vector<CursorTrack::Click>& clicks, double duration,
                                               const std::vector<double>& breaks)
{
    std::vector<CursorTrack::Click> sorted = clicks;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.down < b.down; });
    std::vector<Stretch> result;
    for (const auto& click : sorted) {
        if (!insidePicture(click.x) || !insidePicture(click.y)) continue;
        // Finds the breaks around the press, which needs them in ascending order; a break exactly
        // at the press counts as before it. With a press at 5, release at 5.2, a break at 4.8 and
        // a duration of 10, the stretch starts at 4.8 instead of 4.4, ends at 6.7 and is fully out
        // at 7.5.
        const auto next = std::upper_bound(breaks.begin(), breaks.end(), click.down);
        const double prior = next == breaks.begin() ? 0 : *(next - 1);
        const double following = next == breaks.end() ? duration : *next;
        const double start = std::max(prior, click.down - autoLeadIn);
        const double end = std::min(following, std::max(click.down, click.up) + autoStay);
        if (!result.empty()) {
            Stretch& last = result.back();
            // Joins only when no break lies between the last stretch's start and this click.
            // Clicks at 5 and 8 give 4.4 to 6.5 and a start of 7.4; the gap of 0.9 is short, so
            // they become one stretch from 4.4 to 9.5.
            if (start - last.end < joinGap && prior <= last.start) {
                const double e = std::max(end, last.end);
                last = {last.start, e, std::min(following, e + autoOut), std::nullopt};
                continue;
            }
        }
        // A click well past the end of the take has its end clipped to before its start, and is
        // dropped here.
        if (start < end) result.push_back({start, end, std::min(following, end + autoOut), std::nullopt});
    }
    return result;
}

Camera::Camera(const CursorTrack& track, double duration, const ZoomStyle& style, std::optional<CursorPath> follow,
               const std::vector<double>& cutBreaks)
    : Camera(track, duration, style,
             follow ? std::make_shared<const CursorPath>(std::move(*follow)) : std::shared_ptr<const CursorPath>(),
             cutBreaks)
{
}

Camera::Camera(const CursorTrack& track, double duration, const ZoomStyle& style,
               std::shared_ptr<const CursorPath> follow, const std::vector<double>& cutBreaks)
    : duration_(duration), baseScale_(style.scale)
{
    const std::vector<double> breaks = playedBreaks(track.breaks.value_or(std::vector<double>{}), cutBreaks, duration);
    const std::vector<Stretch> automatic = stretches(track.clicks, duration, breaks);

    std::vector<ZoomStyle::Placed> placed;
    // Drops placed zooms with no length, which would otherwise lead to a division by zero in
    // closeness.
    std::copy_if(style.placed.begin(), style.placed.end(), std::back_inserter(placed),
                 [](const ZoomStyle::Placed& p) { return p.start < p.end; });
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    std::vector<Hand> hand;
    hand.reserve(placed.size());
    for (const auto& p : placed) {
        // A hand zoom is fully out exactly at its own end.
        const double out = std::min(0.4 * (p.end - p.start), 0.8);
        // The way out takes 0.4 of the length but at most 0.8 s: a zoom from 2 to 3 starts out at
        // 2.6, one from 2 to 4 at 3.2.
        hand.push_back({{p.start, p.end - out, p.end, p.id}, p});
    }

    // This list holds all stretches, including automatic ones the style skips; only active_ and
    // hand_ affect the view. Hand stretches go in first, so the stable sort keeps them ahead on
    // equal starts.
    stretches_.reserve(hand.size() + automatic.size());
    for (const auto& h : hand) stretches_.push_back(h.stretch);
    stretches_.insert(stretches_.end(), automatic.begin(), automatic.end());
    std::stable_sort(stretches_.begin(), stretches_.end(),
                     [](const Stretch& a, const Stretch& b) { return a.start < b.start; });

    std::vector<Stretch> active;
    // The switch and the scale govern automatic zooms only; zooms placed by hand still work with
    // the style off.
    if (style.isOn && style.scale > 1.001) {
        std::copy_if(automatic.begin(), automatic.end(), std::back_inserter(active),
                     [&style](const Stretch& s) { return !skips(style, s); });
    }

    // Returning here leaves the lists and the follow path empty, which view answers with its
    // default, and spares building a path nobody needs.
    if (!(duration > 0) || (active.empty() && hand.empty())) return;
    active_ = std::move(active);
    hand_ = std::move(hand);
    // The longest spans tell view how far back a stretch still running could have begun.
    for (const auto& s : active_) maxActiveSpan_ = std::max(maxActiveSpan_, s.back - s.start);
    for (const auto& h : hand_) maxHandSpan_ = std::max(maxHandSpan_, h.stretch.back - h.stretch.start);
    if (follow) {
        follow_ = std::move(follow);
    } else {
        follow_ = std::make_shared<const CursorPath>(CursorPath::Base(track, duration, cutBreaks, false, false),
                                                     followSmoothing, false);
    }
}

// The rise and the fall are multiplied, so the result is 1 only between them. An automatic stretch
// from 4.4 to 6.5 is half in at 4.7, fully in at 5 and half out at 6.9.
double Camera::closeness(const Stretch& stretch, double at)
{
    if (!stretch.placed) {
        // back is not read: a stretch cut short by a break is dropped there by the view.
        return smootherstep((at - stretch.start) / autoLeadIn) * (1 - smootherstep((at - stretch.end) / autoOut));
    }
    // Rise and fall take at most 0.4 of the length each, so a fully zoomed part remains: a zoom
    // from 2 to 3 is fully in from 2.4 to 2.6. The floor on the next line keeps the divisor above
    // zero.
    const double in = std::min(0.4 * (stretch.back - stretch.start), 0.6);
    const double out = std::max(stretch.back - stretch.end, 0.001);
    return smootherstep((at - stretch.start) / in) * (1 - smootherstep((at - stretch.end) / out));
}

std::size_t Camera::firstIndex(const std::vector<Stretch>& list, double startAtOrAfter)
{
    std::size_t lo = 0;
    std::size_t hi = list.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (list[mid].start < startAtOrAfter) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

std::size_t Camera::firstHandIndex(double startAtOrAfter) const
{
    std::size_t lo = 0;
    std::size_t hi = hand_.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (hand_[mid].stretch.start < startAtOrAfter) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

Camera::View Camera::view(double at) const
{
    if ((active_.empty() && hand_.empty()) || !follow_) return {};
    // The negated test sends times before the start, and a time that is not a number, to 0.
    const double t = !(at > 0) ? 0 : std::min(at, duration_);

    double f = 0;
    // A stretch that began earlier than the longest span ago is already over, so the search can
    // start there and stop at the first one still to come.
    for (std::size_t i = firstIndex(active_, t - maxActiveSpan_); i < active_.size() && active_[i].start < t; ++i) {
        // This is where a stretch cut short by a break ends at once, even if closeness would still
        // be above zero.
        if (active_[i].back <= t) continue;
        f = std::max(f, closeness(active_[i], t));
    }

    double g = 0;
    const ZoomStyle::Placed* chosen = nullptr;
    for (std::size_t i = firstHandIndex(t - maxHandSpan_); i < hand_.size() && hand_[i].stretch.start < t; ++i) {
        if (hand_[i].stretch.back <= t) continue;
        const double c = closeness(hand_[i].stretch, t);
        // Strictly greater, so of two equally close hand zooms the earlier one is kept.
        if (c > g) {
            g = c;
            chosen = &hand_[i].zoom;
        }
    }

    if (!(f > 0) && !(g > 0)) return {};

    // A hand zoom takes over from an automatic one as far as it is zoomed in itself.
    const double h = chosen && chosen->scale ? *chosen->scale : baseScale_;
    // With a base scale of 2, a full automatic zoom and a hand zoom of scale 3 that is half in,
    // the hand part is 1 and the automatic part 0.5, giving a scale of 2.5. Fully in, the hand
    // zoom leaves nothing of the automatic one.
    const double handPart = g * (std::max(h, 1.0) - 1);
    const double autoPart = (1 - g) * (f * (baseScale_ - 1));
    const double scale = autoPart + (handPart + 1);
    // Besides skipping zooms too small to matter, this ensures that the sum dividing the weight
    // below is above zero.
    if (!(scale > 1.0001)) return {};

    const Point p = follow_->position(t);
    Point aim = p;
    if (chosen && chosen->x && chosen->y) aim = {*chosen->x, *chosen->y};
    // The centre moves from the pointer towards the fixed point by the hand zoom's share of the
    // whole; in the example above that is two thirds.
    const double w = handPart / (handPart + autoPart);
    Point centre{p.x + w * (aim.x - p.x), p.y + w * (aim.y - p.y)};

    // Keep the window inside the picture.
    const double half = 0.5 / scale;
    // Positions are fractions of the picture. At scale 2 the window is half as wide, so its centre
    // must stay between 0.25 and 0.75 on both axes.
    for (double* c : {&centre.x, &centre.y}) {
        if (*c <= half) *c = half;
        if (*c > 1 - half) *c = 1 - half;
    }
    return {scale, centre};
}

} // namespace RodeDid
