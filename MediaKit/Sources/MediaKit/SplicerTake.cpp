#include "MediaKit/Splicer.h"

#include <RodeDid/Camera.h>
#include <RodeDid/ZoomStyleEditing.h>

#include <algorithm>
#include <cmath>

namespace MediaKit {

using FoundationKit::Rect;
using FoundationKit::Uuid;
using RodeDid::Cut;
using RodeDid::Mix;
using RodeDid::Take;
using RodeDid::Transition;
using RodeDid::ZoomStyle;

namespace {

// Shortest piece of the guest laid in, and shortest volume part kept.
constexpr double shortestPiece = 0.02;
// Shortest placed zoom kept (the editor's shortest, less a rounding margin).
constexpr double shortestZoom = 0.799;

// One stretch of source time the joined take keeps, in output order, with the transition into it.
struct Piece {
    double from = 0;
    double to = 0;
    std::optional<Transition> into;
};

std::optional<Transition> transitionBefore(const RodeDid::Reel::Piece& piece)
{
    return piece.after ? piece.after->transition : std::nullopt;
}

// Host before the join, the guest, host after the join.
std::vector<Piece> pieceList(const Take& host, const Take& guest, double lasting, double at)
{
    const std::vector<RodeDid::Reel::Piece> hostPieces = host.reel().pieces();
    // The guest's reel as if it lasted no longer than L; only what the reel reads is carried.
    Take shortened;
    shortened.duration = std::min(guest.duration, lasting);
    shortened.trimStart = guest.trimStart;
    shortened.trimEnd = guest.trimEnd;
    shortened.cuts = guest.cuts;
    const std::vector<RodeDid::Reel::Piece> guestPieces = shortened.reel().pieces();
    std::vector<Piece> before;
    std::vector<Piece> later;
    before.reserve(hostPieces.size() + guestPieces.size() + 1);
    later.reserve(hostPieces.size() + 1);
    for (const auto& piece : hostPieces) {
        const auto into = transitionBefore(piece);
        if (piece.to <= at + 0.001) {
            before.push_back({piece.from, piece.to, into});
        } else if (piece.from >= at - 0.001) {
            later.push_back({piece.from + lasting, piece.to + lasting, into});
        } else {
            before.push_back({piece.from, at, into});
            later.push_back({lasting + at, piece.to + lasting, std::nullopt});
        }
    }
    for (const auto& piece : guestPieces) {
        if (piece.to - piece.from < shortestPiece) continue;
        before.push_back({at + piece.from, at + std::min(lasting, piece.to), transitionBefore(piece)});
    }
    before.insert(before.end(), later.begin(), later.end());
    return before;
}

void layPieces(Take& joined, const std::vector<Piece>& pieces)
{
    joined.trimStart.reset();
    joined.trimEnd.reset();
    joined.cuts.reset();
    if (pieces.empty()) return;
    if (pieces.front().from > 0.01) joined.trimStart = pieces.front().from;
    if (pieces.back().to < joined.duration - 0.01) joined.trimEnd = pieces.back().to;
    if (pieces.size() < 2) return;
    std::vector<Cut> cuts;
    cuts.reserve(pieces.size() - 1);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const Piece& a = pieces[i - 1];
        const Piece& b = pieces[i];
        cuts.push_back({Uuid::random(), a.to, std::max(a.to, b.from), b.into});
    }
    joined.cuts = std::move(cuts);
}

// Start times, in the joined take, of the guest's automatic zooms that the guest had switched off. The
// stretches are laid out as the editor showed them: across the pointer file's breaks and the reel's cuts.
std::vector<double> guestSkipped(const Take& guest, const ZoomStyle& style, double lasting, double at)
{
    // With automatic zooms on and none switched off there is nothing to find: the pointer file is not read.
    if (style.isOn && style.skipped.empty()) return {};
    const RodeDid::CursorTrack track = RodeDid::CursorTrack::read(guest.trackURL()).value_or(RodeDid::CursorTrack{});
    if (track.clicks.empty()) return {};
    const std::vector<double> breaks =
        RodeDid::playedBreaks(track.breaks.value_or(std::vector<double>{}), guest.reel().cutBreaks(), lasting);
    std::vector<double> skipped;
    for (const auto& stretch : RodeDid::Camera::stretches(track.clicks, lasting, breaks)) {
        if (!style.isOn || RodeDid::skips(style, stretch)) skipped.push_back(at + stretch.start);
    }
    return skipped;
}

ZoomStyle joinedZoom(const Take& host, const Take& guest, double lasting, double at, const Rect& in)
{
    const ZoomStyle hostOff = host.zoom ? ZoomStyle{} : host.zooming();
    const ZoomStyle guestOff = guest.zoom ? ZoomStyle{} : guest.zooming();
    const ZoomStyle& z = host.zoom ? *host.zoom : hostOff;
    const ZoomStyle& g = guest.zoom ? *guest.zoom : guestOff;
    ZoomStyle joined;
    joined.isOn = z.isOn;
    joined.scale = z.scale;
    joined.placed.reserve(z.placed.size() + g.placed.size());

    for (const ZoomStyle::Placed& zoom : z.placed) {
        const double start = zoom.start >= at ? zoom.start + lasting : zoom.start;
        const double end = zoom.start >= at ? zoom.end + lasting : zoom.end > at ? at : zoom.end;
        if (end - start < shortestZoom) continue;
        joined.placed.push_back(zoom);
        joined.placed.back().start = start;
        joined.placed.back().end = end;
    }
    // The guest's zooms go where the host's moved ones begin: with both lists in order, so is the whole.
    const auto moved = std::find_if(joined.placed.begin(), joined.placed.end(),
                                    [at](const ZoomStyle::Placed& zoom) { return zoom.start >= at; });
    std::vector<ZoomStyle::Placed> guests;
    guests.reserve(g.placed.size());
    for (ZoomStyle::Placed zoom : g.placed) {
        if (!(zoom.start < lasting)) continue;
        zoom.start = at + zoom.start;
        zoom.end = at + std::min(lasting, zoom.end);
        if (!zoom.scale) zoom.scale = g.scale;
        if (zoom.x && zoom.y) {
            zoom.x = in.minX() + *zoom.x * (in.maxX() - in.minX());
            zoom.y = in.minY() + *zoom.y * (in.maxY() - in.minY());
        }
        if (zoom.end - zoom.start >= shortestZoom) guests.push_back(std::move(zoom));
    }
    joined.placed.insert(moved, guests.begin(), guests.end());
    // Host starts lie before T or from L + T on, guest starts between: equal starts keep host before guest
    // either way, as a stable sort of host then guest would.
    const auto byStart = [](const auto& a, const auto& b) { return a.start < b.start; };
    if (!std::is_sorted(joined.placed.begin(), joined.placed.end(), byStart)) {
        std::stable_sort(joined.placed.begin(), joined.placed.end(), byStart);
    }
    RodeDid::tellApart(joined);

    joined.skipped.reserve(z.skipped.size());
    for (double s : z.skipped) joined.skipped.push_back(s < at ? s : s + lasting);
    const std::vector<double> off = guestSkipped(guest, g, lasting, at);
    joined.skipped.insert(joined.skipped.end(), off.begin(), off.end());
    return joined;
}

// The level of one kind: whole when host and guest sound alike, else volume parts that give the guest's
// stretch the guest's gain (capped at the host's level, which scales every part).
Mix::Level joinedLevel(const Mix::Level& h, const Mix::Level& g, double hostLasting, double lasting, double at)
{
    if (!h.parts && !g.parts) {
        const float hostGain = h.muted || h.volume <= 0 ? 0.f : static_cast<float>(std::min(h.volume, 1.0));
        const float guestGain = g.muted ? 0.f : static_cast<float>(std::clamp(g.volume, 0.0, 1.0));
        if (std::fabs(hostGain - guestGain) < 0.001f) return h;
    }
    std::vector<Mix::Part> parts;
    for (const Mix::Part& part : h.pieces(hostLasting)) {
        const double v = h.parts ? part.volume : 1;
        if (part.end <= at) {
            parts.push_back({Uuid::random(), part.start, part.end, v});
        } else if (part.start >= at) {
            parts.push_back({Uuid::random(), part.start + lasting, part.end + lasting, v});
        } else {
            parts.push_back({Uuid::random(), part.start, at, v});
            parts.push_back({Uuid::random(), lasting + at, part.end + lasting, v});
        }
    }
    if (!g.muted) {
        const double hostVolume = std::max(h.volume, 0.0001);
        for (const Mix::Part& part : g.pieces(lasting)) {
            const double own = g.parts ? part.volume : 1;
            const double volume = std::clamp(g.volume * own / hostVolume, 0.0, 1.0);
            parts.push_back({Uuid::random(), at + part.start, at + std::min(lasting, part.end), volume});
        }
    }
    std::erase_if(parts, [](const Mix::Part& p) { return p.end - p.start < shortestPiece; });
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return {h.volume, h.muted, std::move(parts)};
}

std::optional<Mix> joinedMix(const Take& host, const Take& guest, double lasting, double at)
{
    const Mix h = host.levels();
    const Mix g = guest.levels();
    Mix joined;
    for (RodeDid::SoundKind kind : RodeDid::allCases<RodeDid::SoundKind>) {
        joined[kind] = joinedLevel(h[kind], g[kind], host.duration, lasting, at);
    }
    joined.clips = h.clips;
    for (Mix::Clip& clip : joined.clips) {
        if (clip.start >= at) clip.start += lasting;
    }
    if (joined == Mix{}) return std::nullopt;
    return joined;
}

} // namespace

Take Splicer::spliced(const Take& host, const Take& guest, double lasting, double at, Rect in, std::string media,
                      std::string trackFile)
{
    Take joined = host;
    joined.media = std::move(media);
    joined.trackFile = std::move(trackFile);
    joined.duration = host.duration + lasting;
    const RodeDid::Sound h = host.sound.value_or(RodeDid::Sound{});
    const RodeDid::Sound g = guest.sound.value_or(RodeDid::Sound{});
    joined.sound = RodeDid::Sound{h.system || g.system, h.microphone || g.microphone};
    if (host.angles) {
        for (RodeDid::Angle& angle : *joined.angles) angle = angle.spliced(lasting, at, host.duration);
    }
    layPieces(joined, pieceList(host, guest, lasting, at));
    joined.zoom = joinedZoom(host, guest, lasting, at, in);
    joined.mix = joinedMix(host, guest, lasting, at);
    return joined;
}

} // namespace MediaKit
