/*
 * Gathers pointer samples and presses in host time and cuts them to the span of a movie. track
 * picks the samples and looks from the one in effect at the start, merges the three press lists
 * into clicks sorted by time, and shifts all times so the start is 0. It changes nothing in the
 * record, so it can be run again with another span.
 */
#include "CaptureKit/PointerRecord.h"

#include <algorithm>
#include <cmath>

namespace CaptureKit {

using RodeDid::CursorTrack;

void PointerRecord::append(FoundationKit::Point point, double time)
{
    times.push_back(time);
    xs.push_back(point.x);
    ys.push_back(point.y);
}

bool PointerRecord::release(int button, double time)
{
    for (auto* list : {&presses, &ownPresses}) {
        for (auto press = list->rbegin(); press != list->rend(); ++press) {
            if (press->button == button && !press->up) {
                press->up = time;
                return true;
            }
        }
    }
    return false;
}

namespace {

bool hasNear(const std::vector<PointerRecord::Press>& list, const PointerRecord::Press& press)
{
    return std::any_of(list.begin(), list.end(), [&](const PointerRecord::Press& other) {
        return other.button == press.button && std::abs(other.down - press.down) < PointerRecord::mergeWindow;
    });
}

// Where to begin: the last entry at or before the start (the one in effect then), else the first.
template <class Time>
std::size_t firstIndex(std::size_t count, double start, Time timeAt)
{
    // Entries must be in time order. With times 9.8, 9.95 and 10.1 and a start of 10 the answer is
    // 1, and that sample lands at 0. An empty list gives 0, and the caller's loop does not run.
    std::size_t begin = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (timeAt(i) <= start) begin = i;
    return begin;
}

} // namespace

CursorTrack PointerRecord::track(double start, double duration) const
{
    CursorTrack track;
    track.version = 1;

    std::size_t begin = firstIndex(times.size(), start, [&](std::size_t i) { return times[i]; });
    for (std::size_t i = begin; i < times.size(); ++i) {
        if (times[i] - start > duration) break;
        track.t.push_back(std::max(times[i] - start, 0.0));
        track.x.push_back(xs[i]);
        track.y.push_back(ys[i]);
    }

    // On X11 the button events of every window arrive globally, this program's own included: an event press
    // matched by one on our own windows is that same press and stays out of the clicks.
    std::vector<Press> all;
    for (const auto& press : presses)
        if (!hasNear(ownPresses, press)) all.push_back(press);
    // Polling sees a press a little late: one at 12.04 is dropped beside an event of the same
    // button at 12.00.
    for (const auto& press : polled)
        if (!hasNear(presses, press) && !hasNear(ownPresses, press)) all.push_back(press);
    std::stable_sort(all.begin(), all.end(), [](const Press& a, const Press& b) { return a.down < b.down; });
    for (const auto& press : all) {
        // A press never let go lasts to the end of the take.
        double up = press.up.value_or(start + duration) - start;
        double down = press.down - start;
        if (up < 0 || down > duration) continue;
        CursorTrack::Click click;
        // For a take from 10 lasting 5, a press from 9.5 to 11 becomes a click from 0 to 1.
        click.down = std::max(down, 0.0);
        click.up = std::min(std::max(up, down), duration);
        click.button = press.button;
        click.x = press.at.x;
        click.y = press.at.y;
        track.clicks.push_back(click);
    }

    std::size_t firstLook = firstIndex(looks.size(), start, [&](std::size_t i) { return looks[i].t; });
    for (std::size_t i = firstLook; i < looks.size(); ++i) {
        if (looks[i].t - start > duration) continue;
        CursorTrack::Look look = looks[i];
        look.t = std::max(look.t - start, 0.0);
        track.looks.push_back(look);
        // Only pictures used by a look in the span go along.
        if (look.image) {
            auto picture = pictures.find(*look.image);
            if (picture != pictures.end()) track.images[picture->first] = picture->second;
        }
    }
    return track;
}

} // namespace CaptureKit
