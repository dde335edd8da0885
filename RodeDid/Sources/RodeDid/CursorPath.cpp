/*
 * Resamples a recorded pointer track onto an even time grid, smooths it with a spring and answers
 * questions about any moment of it. Base does the work that is independent of smoothing: it sorts
 * the events, fills the grid and weights the samples near presses. The path constructor then runs
 * the spring over that grid and copies the event lists, so the path does not need the base
 * afterwards. The queries change nothing and find their place by binary search, which relies on
 * the sorting done in Base.
 */
#include "RodeDid/CursorPath.h"

#include <algorithm>
#include <cmath>

namespace RodeDid {

using FoundationKit::Point;

namespace {

constexpr double rate = CursorPath::gridRate;

// Hold rises over this long before a press and falls over this long after release.
constexpr double holdLead = 0.14;
constexpr double holdTail = 0.3;
// Every press counts at least this long; it eases in and out over these.
constexpr double shortestPress = 0.09;
constexpr double pressRise = 0.045;
constexpr double pressFall = 0.18;
// How far before a time a press can have begun and still show: a little over its fall.
constexpr double pressReach = 0.19;
constexpr double rippleLength = 0.55;
// An idle pointer stays for a while, fades out, and fades in just before it moves again.
constexpr double idleStay = 1.6;
constexpr double idleFadeOut = 0.35;
constexpr double idleFadeIn = 0.18;

double smoothstep(double a)
{
    if (a <= 0) return 0;
    if (a > 1) return 1;
    return a * a * (3 - 2 * a);
}

bool isUsableDuration(double duration)
{
    return std::isfinite(duration) && duration > 0;
}

double clampTime(double time, double duration)
{
    if (!(time > 0)) return 0; // NaN too
    return std::min(time, duration);
}

} // namespace

CursorPath::Base::Base(const CursorTrack& track, double duration, const std::vector<double>& cutBreaks,
                       bool needsHold, bool needsActivity)
    : duration(duration), clicks(track.clicks), looks(track.looks)
{
    // The queries search by these times. The sort is stable, so events with equal times keep their
    // recorded order.
    std::stable_sort(clicks.begin(), clicks.end(), [](const auto& a, const auto& b) { return a.down < b.down; });
    std::stable_sort(looks.begin(), looks.end(), [](const auto& a, const auto& b) { return a.t < b.t; });

    breaks = playedBreaks(track.breaks.value_or(std::vector<double>{}), cutBreaks, duration);

    // Tells press() how far back a click that still shows can have begun. It is set before the
    // early return below, so presses work even without positions.
    for (const auto& c : clicks) maxClickSpan = std::max(maxClickSpan, std::max(c.up - c.down, shortestPress));

    // A track built in memory with arrays of different lengths is read only as far as all three go.
    const std::size_t count = std::min({track.t.size(), track.x.size(), track.y.size()});
    // The grid stays empty here, while clicks, looks and breaks are already filled.
    if (count == 0 || !isUsableDuration(duration)) return;

    if (needsActivity) {
        activity.reserve(count + 2 * clicks.size());
        activity.assign(track.t.begin(), track.t.begin() + static_cast<std::ptrdiff_t>(count));
        // A press or release counts as activity too, so clicking with a resting pointer keeps it
        // visible.
        for (const auto& c : clicks) {
            activity.push_back(c.down);
            activity.push_back(c.up);
        }
        std::stable_sort(activity.begin(), activity.end());
    }

    // The grid covers exactly the duration: ceil(d × 240) + 1 samples.
    const auto last = static_cast<std::size_t>(std::ceil(duration * rate));
    const std::size_t n = last + 1;
    rawX.resize(n);
    rawY.resize(n);
    const auto& t = track.t;
    const auto& x = track.x;
    const auto& y = track.y;
    // Grid times only rise, so k moves forward and never starts over; the track's times must
    // ascend for this to hold.
    std::size_t k = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const double s = static_cast<double>(j) / rate;
        while (k + 1 < count && t[k + 1] <= s) ++k;
        // Past the last recorded sample the pointer rests there.
        if (k + 1 >= count) {
            rawX[j] = static_cast<float>(x[k]);
            rawY[j] = static_cast<float>(y[k]);
            continue;
        }
        const double span = t[k + 1] - t[k];
        // Before the first sample f stays 0, which holds the first position. Otherwise it is the
        // share of the way: samples at 1.0 and 1.1 with s = 1.025 give 0.25.
        const double f = (t[k] < s && span > 0) ? (s - t[k]) / span : 0;
        rawX[j] = static_cast<float>(x[k] + f * (x[k + 1] - x[k]));
        rawY[j] = static_cast<float>(y[k] + f * (y[k + 1] - y[k]));
    }

    if (needsHold && !clicks.empty()) {
        held.assign(n, 0.0f);
        const double lastIndex = static_cast<double>(last);
        for (const auto& c : clicks) {
            const double d = c.down;
            const double u = c.up;
            // First and last grid samples inside the hold. A press from 1.0 to 1.11 covers 0.86 to
            // 1.41 seconds, which is samples 207 to 338.
            const double from = std::max(std::ceil((d - holdLead) * rate), 0.0);
            const double to = std::min(lastIndex, std::trunc((u + holdTail) * rate));
            // A click beyond the end of the grid, or over before time 0, gives from > to. It must
            // be skipped before the casts, since a negative number does not fit an index.
            if (!std::isfinite(from) || !std::isfinite(to) || from > to) continue;
            for (auto j = static_cast<std::size_t>(from); j <= static_cast<std::size_t>(to); ++j) {
                const double s = static_cast<double>(j) / rate;
                double w;
                if (s < d) {
                    w = smoothstep((s - (d - holdLead)) / holdLead);
                } else if (s <= u) {
                    w = 1;
                } else {
                    w = 1 - smoothstep((s - u) / holdTail);
                }
                // Where holds overlap the stronger one counts; adding them could pass 1 and
                // overshoot the recorded position.
                held[j] = std::max(held[j], static_cast<float>(w));
            }
        }
    }
}

CursorPath::CursorPath(const Base& base, double smoothing, bool holdsToPresses)
    : duration(base.duration),
      clicks(base.clicks),
      looks(base.looks),
      activity(base.activity),
      breaks(base.breaks),
      maxClickSpan(base.maxClickSpan)
{
    // Leaves the path without positions, though its clicks, looks and breaks are usable.
    if (base.rawX.empty() || !isUsableDuration(base.duration)) return;
    if (!(smoothing > 0.01)) { // NaN counts as no smoothing
        xs = base.rawX;
        ys = base.rawY;
        return;
    }
    const double a = std::min(smoothing, 1.0);
    // Stiffness falls tenfold over the range of smoothing: 0.5 gives about 20.2, and 1 gives 6.4,
    // for which the lead below is 75 samples.
    const double omega = 64 * std::pow(0.1, a);
    const double q = std::exp(-omega / rate);
    const double dt = 1 / rate;
    // A critically damped spring lags 2/ω behind a steady motion; aiming that far ahead cancels the lag.
    const auto lead = static_cast<std::size_t>(std::lround(2 / omega * rate));

    const std::size_t n = base.rawX.size();
    std::vector<std::size_t> starts;
    starts.reserve(base.breaks.size());
    for (double b : base.breaks) {
        // Rounded up, so a stretch begins with the first sample at or after its break: a break at
        // 1.01 seconds is 242.4 steps in and starts sample 243.
        starts.push_back(std::min(n - 1, static_cast<std::size_t>(std::ceil(b * rate))));
    }

    xs.resize(n);
    ys.resize(n);
    std::size_t next = 0; // the first stretch start not yet passed
    // One past the last sample of the current stretch.
    std::size_t end = starts.empty() ? n : starts[0];
    double px = base.rawX[0];
    double py = base.rawY[0];
    double vx = 0;
    double vy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= end) {
            // A new stretch: the spring restarts at rest on the recorded position.
            while (next < starts.size() && starts[next] <= i) ++next;
            // Breaks that round to the same sample are passed together, so end lies beyond i and
            // the stretch has at least one sample.
            end = next < starts.size() ? starts[next] : n;
            px = base.rawX[i];
            py = base.rawY[i];
            vx = 0;
            vy = 0;
        }
        // The aim stops at the stretch's last sample; without that limit the pointer would drift
        // towards its position after the break before the break is reached.
        const std::size_t m = std::min(end - 1, i + lead);
        const double tx = base.rawX[m];
        const double ty = base.rawY[m];
        const double ex = px - tx;
        const double ey = py - ty;
        // One step of the exact solution for a critically damped spring, not an approximation by
        // small forces, so it stays stable at any stiffness. The velocity update needs the same hx
        // and hy as the position.
        const double hx = (vx + ex * omega) * dt;
        const double hy = (vy + ey * omega) * dt;
        px = (ex + hx) * q + tx;
        py = (ey + hy) * q + ty;
        vx = (vx - hx * omega) * q;
        vy = (vy - hy * omega) * q;
        xs[i] = static_cast<float>(px);
        ys[i] = static_cast<float>(py);
    }

    // Pulls the smoothed path back to the recorded one around presses, so a click lands where it
    // was made: weight 1 gives the recorded position, 0.25 moves a quarter of the way.
    if (holdsToPresses && !base.held.empty()) {
        for (std::size_t j = 0; j < n; ++j) {
            const float h = base.held[j];
            if (h > 0) {
                xs[j] = xs[j] + h * (base.rawX[j] - xs[j]);
                ys[j] = ys[j] + h * (base.rawY[j] - ys[j]);
            }
        }
    }
}

CursorPath::CursorPath(const CursorTrack& track, double duration, double smoothing, bool holdsToPresses,
                       const std::vector<double>& cutBreaks)
    : CursorPath(Base(track, duration, cutBreaks, holdsToPresses, holdsToPresses), smoothing, holdsToPresses)
{
}

Point CursorPath::position(double at) const
{
    if (xs.empty()) return {0, 0};
    const double g = clampTime(at, duration) * rate;
    const std::size_t n = xs.size();
    const std::size_t i = std::min(n - 1, static_cast<std::size_t>(g));
    const std::size_t j = std::min(n - 1, i + 1);
    const auto f = static_cast<float>(g - static_cast<double>(i));
    return {xs[i] + (xs[j] - xs[i]) * f, ys[i] + (ys[j] - ys[i]) * f};
}

double CursorPath::stretchStart(double at) const
{
    const auto it = std::upper_bound(breaks.begin(), breaks.end(), at);
    return it == breaks.begin() ? 0 : *(it - 1);
}

// The last look set at or before the time; earlier than the first one, the first applies. Of looks
// with the same time, the one recorded last wins.
std::optional<CursorTrack::Look> CursorPath::look(double at) const
{
    if (looks.empty()) return std::nullopt;
    const auto it = std::upper_bound(looks.begin(), looks.end(), at,
                                     [](double time, const CursorTrack::Look& l) { return time < l.t; });
    return it == looks.begin() ? looks.front() : *(it - 1);
}

namespace {

// The first click whose down is at or after the time.
std::vector<CursorTrack::Click>::const_iterator firstClickFrom(const std::vector<CursorTrack::Click>& clicks,
                                                               double time)
{
    return std::lower_bound(clicks.begin(), clicks.end(), time,
                            [](const CursorTrack::Click& c, double t) { return c.down < t; });
}

} // namespace

double CursorPath::press(double at) const
{
    if (clicks.empty()) return 0;
    // Clicks from before the current stretch are left out, so a press does not carry over a break.
    const double lower = std::max(stretchStart(at), at - maxClickSpan - pressReach);
    double best = 0;
    for (auto it = firstClickFrom(clicks, lower); it != clicks.end() && it->down <= at; ++it) {
        const double e = std::max(it->up, it->down + shortestPress);
        // Not a break: clicks are ordered by press, not by release, so a later one may still show.
        if (at > e + pressFall) continue;
        const double rise = std::min((at - it->down) / pressRise, 1.0);
        const double fall = at <= e ? 1 : std::max(1 - (at - e) / pressFall, 0.0);
        best = std::max(best, rise * fall);
    }
    return best;
}

std::vector<CursorPath::Ripple> CursorPath::ripples(double at) const
{
    std::vector<Ripple> result;
    if (clicks.empty()) return result;
    const double lower = std::max(stretchStart(at), at - rippleLength);
    for (auto it = firstClickFrom(clicks, lower); it != clicks.end() && it->down <= at; ++it) {
        const double age = at - it->down;
        // The centre is the path's position at the press, so the ripple stays there while the
        // pointer moves on. An age of 0.11 seconds is progress 0.2.
        if (age <= rippleLength) result.push_back({position(it->down), age / rippleLength});
    }
    return result;
}

// Visibility from 0 to 1, from the activity on either side of the time. With activity at 10 and
// 20, it is 1 until 11.6, 0.5 at 11.775, 0 from 11.95, and 0.5 again at 19.91. An empty activity
// list gives 0.
double CursorPath::presence(double at) const
{
    const auto next = std::upper_bound(activity.begin(), activity.end(), at);
    double out = 0;
    if (next != activity.begin()) {
        const double g = (at - *(next - 1) - idleStay) / idleFadeOut;
        out = g <= 0 ? 1 : 1 - std::min(g, 1.0);
    }
    double in = 0;
    if (next != activity.end()) {
        const double g = (*next - at) / idleFadeIn;
        in = g <= 0 ? 1 : 1 - std::min(g, 1.0);
    }
    // The larger value wins, so in a short gap the fade-in takes over before the pointer has gone.
    return std::max(out, in);
}

} // namespace RodeDid
