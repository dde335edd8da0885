#include "RodeDid/ZoomStyleEditing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <unordered_set>

namespace RodeDid {

using FoundationKit::Point;
using FoundationKit::Uuid;

namespace {

// A skipped time names the automatic stretch starting within this of it.
constexpr double sameStart = 0.01;
// Rooms are tested against a little less than the shortest zoom, so a room of 0.8 s computed with rounding
// error still counts.
constexpr double shortestRoom = 0.799;
// Neighbours that touch within this still count as before or after a zoom.
constexpr double touching = 0.001;

bool startsAt(double skippedTime, const Camera::Stretch& stretch)
{
    return std::fabs(skippedTime - stretch.start) < sameStart;
}

} // namespace

std::optional<Point> focus(const ZoomStyle::Placed& zoom)
{
    if (zoom.x && zoom.y) return Point{*zoom.x, *zoom.y};
    return std::nullopt;
}

void setFocus(ZoomStyle::Placed& zoom, std::optional<Point> focus)
{
    if (focus) {
        zoom.x = focus->x;
        zoom.y = focus->y;
    } else {
        zoom.x.reset();
        zoom.y.reset();
    }
}

void tellApart(ZoomStyle& style)
{
    // Repeats are rare (a put-in's zooms can bring one): look for any with one sort before hashing each id.
    std::vector<std::array<std::uint64_t, 2>> ids;
    ids.reserve(style.placed.size());
    for (const auto& zoom : style.placed) ids.push_back(std::bit_cast<std::array<std::uint64_t, 2>>(zoom.id.bytes));
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) == ids.end()) return;
    std::unordered_set<Uuid> seen;
    seen.reserve(style.placed.size());
    for (auto& zoom : style.placed) {
        if (seen.contains(zoom.id)) zoom.id = Uuid::random();
        seen.insert(zoom.id);
    }
}

bool skips(const ZoomStyle& style, const Camera::Stretch& stretch)
{
    if (stretch.placed) return false;
    return std::any_of(style.skipped.begin(), style.skipped.end(),
                       [&stretch](double k) { return startsAt(k, stretch); });
}

void toggle(ZoomStyle& style, const Camera::Stretch& stretch, const std::vector<Camera::Stretch>& among)
{
    if (stretch.placed) return;
    if (style.isOn) {
        if (skips(style, stretch)) {
            std::erase_if(style.skipped, [&stretch](double k) { return startsAt(k, stretch); });
        } else {
            style.skipped.push_back(stretch.start);
        }
        return;
    }
    style.isOn = true;
    style.skipped.clear();
    for (const auto& other : among) {
        if (!other.placed && !(std::fabs(other.start - stretch.start) < sameStart)) {
            style.skipped.push_back(other.start);
        }
    }
}

ClosedRange room(const ZoomStyle& style, const Uuid& of, double duration)
{
    const auto zoom = std::find_if(style.placed.begin(), style.placed.end(),
                                   [&of](const ZoomStyle::Placed& p) { return p.id == of; });
    if (zoom == style.placed.end()) return {0, duration};
    ClosedRange result{0, duration};
    bool hasLower = false;
    bool hasUpper = false;
    for (const auto& other : style.placed) {
        if (other.id == of) continue;
        if (other.end <= zoom->start + touching && (!hasLower || other.end > result.lower)) {
            result.lower = other.end;
            hasLower = true;
        }
        if (other.start >= zoom->end - touching && (!hasUpper || other.start < result.upper)) {
            result.upper = other.start;
            hasUpper = true;
        }
    }
    if (result.upper < result.lower) result.upper = result.lower;
    return result;
}

std::optional<ZoomStyle::Placed> place(ZoomStyle& style, double at, double duration)
{
    for (const auto& zoom : style.placed) {
        if (zoom.start <= at && at < zoom.end) return zoom;
    }
    double lower = 0;
    double upper = duration;
    bool hasLower = false;
    bool hasUpper = false;
    for (const auto& zoom : style.placed) {
        if (zoom.end <= at && (!hasLower || zoom.end > lower)) {
            lower = zoom.end;
            hasLower = true;
        }
        if (at < zoom.start && (!hasUpper || zoom.start < upper)) {
            upper = zoom.start;
            hasUpper = true;
        }
    }
    // Start at the time and last the usual length; where the next zoom or the end comes sooner, reach back
    // far enough to last the shortest length, but not into the zoom before.
    const double end = std::min(upper, at + ZoomStyle::usual);
    const double start = std::min(std::max(lower, end - ZoomStyle::shortest), at);
    if (!(end - start >= shortestRoom)) return std::nullopt;
    ZoomStyle::Placed zoom;
    zoom.id = Uuid::random();
    zoom.start = start;
    zoom.end = end;
    style.placed.push_back(zoom);
    std::stable_sort(style.placed.begin(), style.placed.end(),
                     [](const ZoomStyle::Placed& a, const ZoomStyle::Placed& b) { return a.start < b.start; });
    return zoom;
}

void move(ZoomStyle& style, const Uuid& id, double start, double end, double duration)
{
    const auto zoom = std::find_if(style.placed.begin(), style.placed.end(),
                                   [&id](const ZoomStyle::Placed& p) { return p.id == id; });
    if (zoom == style.placed.end()) return;
    const ClosedRange free = room(style, id, duration);
    if (!(free.upper - free.lower >= shortestRoom)) return;
    const double newStart = std::min(free.upper - ZoomStyle::shortest, std::max(free.lower, start));
    const double newEnd = std::min(free.upper, std::max(end, newStart + ZoomStyle::shortest));
    zoom->start = newStart;
    zoom->end = newEnd;
}

} // namespace RodeDid
