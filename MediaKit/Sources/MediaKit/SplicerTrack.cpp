/*
 * Lays the pointer recording of a guest take into a host's at time `at`, for `lasting`. Host
 * entries before `at` keep their times and those from `at` on move later by `lasting`, while guest
 * times gain `at` and guest positions are mapped into the rectangle `in`. Five helpers each fill
 * their own fields of one new track, reading only host and guest, so none needs another's result.
 */
#include "MediaKit/Splicer.h"

#include <algorithm>
#include <cstddef>

namespace MediaKit {

using FoundationKit::Point;
using FoundationKit::Rect;
using RodeDid::CursorKind;
using RodeDid::CursorTrack;

namespace {

// A guest position, in unit coordinates of the guest's picture, in the joined picture.
Point into(const Rect& r, double x, double y)
{
    // With r spanning 0.25 to 0.75 in x, a guest x of 0.2 lands at 0.25 + 0.2 * 0.5 = 0.35. Values
    // outside 0 to 1 are not clamped.
    return {r.minX() + x * (r.maxX() - r.minX()), r.minY() + y * (r.maxY() - r.minY())};
}

std::size_t sampleCount(const CursorTrack& track)
{
    // The shortest of the three parallel arrays decides, so an index below this count is valid in
    // each.
    return std::min({track.t.size(), track.x.size(), track.y.size()});
}

// Appends a sample; a time earlier than the last one is raised to it, so the joined times never run backwards.
void splicerTrackPut(CursorTrack& track, double time, Point at)
{
    // On an empty track the floor is 0, so a negative first time becomes 0.
    const double floor = track.t.empty() ? 0 : track.t.back();
    track.t.push_back(std::max(time, floor));
    track.x.push_back(at.x);
    track.y.push_back(at.y);
}

// joinLooks searches by time with lower_bound, which needs this order. Looks of equal time keep
// their stored order.
std::vector<CursorTrack::Look> sortedLooks(const CursorTrack& track)
{
    std::vector<CursorTrack::Look> looks = track.looks;
    std::stable_sort(looks.begin(), looks.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
    return looks;
}

void joinSamples(CursorTrack& joined, const CursorTrack& host, const CursorTrack& guest, double lasting, double at,
                 const Rect& in)
{
    const std::size_t hosts = sampleCount(host);
    const std::size_t guests = sampleCount(guest);
    // The 4 are the extra samples added below: the held position on both sides of the guest, and
    // the guest's first and last positions.
    joined.t.reserve(hosts + guests + 4);
    joined.x.reserve(hosts + guests + 4);
    joined.y.reserve(hosts + guests + 4);
    const Point held = host.position(at);

    for (std::size_t i = 0; i < hosts; ++i) {
        if (host.t[i] < at) splicerTrackPut(joined, host.t[i], {host.x[i], host.y[i]});
    }
    // With `at` 5 and `lasting` 3, the host is held at 4.999, the guest runs from 5 to 7.999, and
    // the host resumes from the same held position at 8.
    if (hosts > 0 && at > 0.002) splicerTrackPut(joined, at - 0.001, held);
    if (guests > 0) {
        if (guest.t[0] > 0.001) splicerTrackPut(joined, at, into(in, guest.x[0], guest.y[0]));
        for (std::size_t i = 0; i < guests; ++i) {
            // A guest sample exactly at `lasting` is kept; the closing sample below, a millisecond
            // earlier, is then raised to the same time.
            if (guest.t[i] <= lasting) splicerTrackPut(joined, at + guest.t[i], into(in, guest.x[i], guest.y[i]));
        }
        const Point last = guest.position(lasting);
        splicerTrackPut(joined, lasting + at - 0.001, into(in, last.x, last.y));
    }
    if (hosts > 0) {
        splicerTrackPut(joined, lasting + at, held);
        for (std::size_t i = 0; i < hosts; ++i) {
            if (host.t[i] >= at) splicerTrackPut(joined, host.t[i] + lasting, {host.x[i], host.y[i]});
        }
    }
}

void joinClicks(CursorTrack& joined, const CursorTrack& host, const CursorTrack& guest, double lasting, double at,
                const Rect& in)
{
    joined.clicks.reserve(host.clicks.size() + guest.clicks.size());
    for (CursorTrack::Click click : host.clicks) {
        if (click.down < at) {
            // A press held across the join ends there: from 4.5 to 6 with `at` 5 becomes 4.5 to 5,
            // and the rest is dropped.
            click.up = std::min(click.up, at);
        } else {
            click.down += lasting;
            click.up += lasting;
        }
        joined.clicks.push_back(click);
    }
    for (const CursorTrack::Click& click : guest.clicks) {
        if (!(click.down < lasting)) continue;
        const Point p = into(in, click.x, click.y);
        joined.clicks.push_back({at + click.down, at + std::min(lasting, click.up), click.button, p.x, p.y});
    }
    // Guest clicks were appended after all the host's, including the moved ones, so order has to
    // be restored.
    std::stable_sort(joined.clicks.begin(), joined.clicks.end(),
                     [](const auto& a, const auto& b) { return a.down < b.down; });
}

void joinLooks(CursorTrack& joined, const CursorTrack& host, const CursorTrack& guest, double lasting, double at,
               const std::string& tagged)
{
    const std::vector<CursorTrack::Look> hostLooks = sortedLooks(host);
    const std::vector<CursorTrack::Look> guestLooks = sortedLooks(guest);
    auto& looks = joined.looks;
    looks.reserve(hostLooks.size() + guestLooks.size() + 3);
    // Splits the host's looks: those before `after` stay, the rest move.
    const auto after = std::lower_bound(hostLooks.begin(), hostLooks.end(), at,
                                        [](const auto& look, double t) { return look.t < t; });

    if (host.isEmpty()) {
        if (at > 0.001) looks.push_back({0, CursorKind::absent, std::nullopt});
    } else {
        looks.insert(looks.end(), hostLooks.begin(), after);
    }

    if (guest.isEmpty()) {
        looks.push_back({at, CursorKind::absent, std::nullopt});
    } else {
        const auto end = std::lower_bound(guestLooks.begin(), guestLooks.end(), lasting,
                                          [](const auto& look, double t) { return look.t < t; });
        // Without a guest look at its very start, the host's last look would carry on into the
        // guest's stretch.
        if (end == guestLooks.begin() || guestLooks.front().t > 0.001) {
            looks.push_back({at, CursorKind::arrow, std::nullopt});
        }
        for (auto look = guestLooks.begin(); look != end; ++look) {
            std::optional<std::string> image;
            // The same prefix as in joinPictures, so the look still finds its picture.
            if (look->image) image = tagged + "-" + *look->image;
            looks.push_back({at + look->t, look->kind, std::move(image)});
        }
    }

    if (host.isEmpty()) {
        looks.push_back({lasting + at, CursorKind::absent, std::nullopt});
    } else if (after != hostLooks.begin()) {
        // Repeats the host look in force at the join, or the guest's last one would run on over
        // the resumed host.
        CursorTrack::Look again = *(after - 1);
        again.t = lasting + at;
        looks.push_back(std::move(again));
    } else if (hostLooks.empty() || hostLooks.front().t > at + 0.001) {
        // No host look came earlier and none starts within a millisecond of the join, so an arrow
        // fills in. Otherwise the moved look itself takes over.
        looks.push_back({lasting + at, CursorKind::arrow, std::nullopt});
    }

    for (auto look = after; look != hostLooks.end(); ++look) {
        looks.push_back(*look);
        looks.back().t += lasting;
    }
}

void joinPictures(CursorTrack& joined, const CursorTrack& host, const CursorTrack& guest, const std::string& tagged)
{
    joined.images = host.images;
    for (const auto& [key, picture] : guest.images) {
        CursorTrack::Picture renamed = picture;
        // Only the names change here: prefixing file and key keeps a guest picture apart from a
        // host one of the same name.
        renamed.file = tagged + "-" + picture.file;
        joined.images.insert_or_assign(tagged + "-" + key, std::move(renamed));
    }
}

void joinBreaks(CursorTrack& joined, const CursorTrack& host, const CursorTrack& guest, double lasting, double at)
{
    const std::size_t hosts = sampleCount(host);
    const double hostEnd = hosts > 0 ? host.t[hosts - 1] : 0;
    std::vector<double> breaks;
    for (double b : host.breaks.value_or(std::vector<double>{})) breaks.push_back(b < at ? b : b + lasting);
    for (double b : guest.breaks.value_or(std::vector<double>{})) {
        if (b < lasting) breaks.push_back(at + b);
    }
    // Both ends of the guest's stretch are breaks themselves.
    breaks.push_back(at);
    breaks.push_back(lasting + at);
    const double limit = lasting + hostEnd + 3600;
    // Must precede the sort: the negated test also drops NaN, which has no place in an ordering.
    // With `at` 0 the break at the start goes and only the guest's end remains.
    std::erase_if(breaks, [limit](double b) { return !(b > 0.001 && b < limit); });
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    joined.breaks = std::move(breaks);
}

} // namespace

CursorTrack Splicer::spliced(const CursorTrack& host, const CursorTrack& guest, double lasting, double at, Rect in,
                             const std::string& tagged)
{
    CursorTrack joined;
    joinSamples(joined, host, guest, lasting, at, in);
    joinClicks(joined, host, guest, lasting, at, in);
    joinLooks(joined, host, guest, lasting, at, tagged);
    joinPictures(joined, host, guest, tagged);
    joinBreaks(joined, host, guest, lasting, at);
    return joined;
}

} // namespace MediaKit
