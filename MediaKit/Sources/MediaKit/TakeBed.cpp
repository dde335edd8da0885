#include <MediaKit/TakeBed.h>

#include <MediaKit/MediaReader.h>

#include <FoundationKit/FileName.h>

#include <algorithm>
#include <cmath>

namespace MediaKit {

namespace {

bool crossfades(const RodeDid::Reel::Piece& piece)
{
    if (!piece.after || !piece.after->transition) return false;
    const auto& t = *piece.after->transition;
    return t.crossfadesAudio && t.kind != RodeDid::Transition::Kind::fade &&
           t.kind != RodeDid::Transition::Kind::fadeWhite;
}

// A range of a file placed at an output time, cut to the track's own stretch of the file.
void insert(std::vector<TakeBed::Segment>& into, double from, double to, double at, double trackEnd)
{
    const double start = std::max(from, 0.0);
    const double end = std::min(to, trackEnd);
    if (end - start <= 0) return;
    into.push_back({start, end, TakeBed::tick(at + (start - from))});
}

struct Laid {
    double from = 0;
    double to = 0;
    double at = 0;
};

} // namespace

double TakeBed::tick(double seconds)
{
    return std::round(seconds * 48000) / 48000;
}

TakeBed TakeBed::make(const RodeDid::Take& take, bool withVideo, std::optional<RodeDid::Reel> chosen)
{
    // A media name that is not one plain name is treated like a missing movie.
    const std::string mediaName = take.media.value_or("screen.mov");
    const std::filesystem::path movie =
        FoundationKit::isPlainFileName(mediaName) ? take.folder / mediaName : take.folder / "";
    const MediaReader screen(movie);

    TakeBed bed;
    bed.reel = chosen ? std::move(*chosen) : take.reel();
    bed.introFade = take.introFade;
    bed.outroFade = take.outroFade;
    const auto& pieces = bed.reel.pieces();

    // Output starts are sums of the rounded lengths, not the pieces' own starts.
    std::vector<Laid> laid;
    double at = 0;
    for (const auto& piece : pieces) {
        const double from = tick(piece.from), to = tick(piece.to);
        laid.push_back({from, to, at});
        at = tick(at + (to - from));
    }

    int32_t nextId = 1;
    if (withVideo && !screen.videoTracks().empty()) {
        Track track{nextId++, Own{0}, movie, 0, {}};
        const double end = screen.videoTracks().front().duration;
        for (const Laid& l : laid) insert(track.segments, l.from, l.to, l.at, end);
        bed.video = std::move(track);
    }

    bool anyCross = false;
    for (std::size_t k = 1; k < pieces.size(); ++k) anyCross = anyCross || crossfades(pieces[k]);

    const auto& sounds = screen.soundTracks();
    for (std::size_t n = 0; n < sounds.size(); ++n) {
        const double end = sounds[n].duration;
        if (!anyCross) {
            Track track{nextId++, Own{int(n)}, movie, int(n), {}};
            for (const Laid& l : laid) insert(track.segments, l.from, l.to, l.at, end);
            bed.ownLanes[track.id] = {track.id, int(n), std::nullopt, {}};
            bed.tracks.push_back(std::move(track));
            continue;
        }
        for (int parity = 0; parity < 2; ++parity) {
            Track track{nextId++, Own{int(n)}, movie, int(n), {}};
            // No piece runs on past its end: through a transition the outgoing picture holds its last frame, and
            // the sound after that frame was cut out (or is the next piece's own), so the picture never shows it
            // and the sound must not play it. The piece's sound fades out before the joint instead.
            std::map<int, double> handles;
            for (std::size_t i = parity; i < laid.size(); i += 2) {
                const Laid& l = laid[i];
                insert(track.segments, l.from, l.to, l.at, end);
            }
            bed.ownLanes[track.id] = {track.id, int(n), parity, std::move(handles)};
            bed.tracks.push_back(std::move(track));
        }
    }

    const RodeDid::Mix levels = take.levels();
    const double reelLength = bed.reel.length();
    for (const auto& clip : levels.clips) {
        if (!FoundationKit::isPlainFileName(clip.file)) continue;
        double duration = 0;
        try {
            const MediaReader file(take.url(clip));
            if (file.soundTracks().empty()) continue;
            duration = file.duration();
        } catch (const ReaderError&) {
            continue;
        }
        const double start = bed.reel.output(clip.start);
        const double offset = std::min(std::max(clip.from.value_or(0), 0.0), clip.duration);
        const double played = std::min(reelLength - start, std::min(duration - offset, clip.heard()));
        if (!(played > 0.01) || clip.start < 0) continue;
        Track track{nextId++, Clip{clip.id}, take.url(clip), 0, {}};
        track.segments.push_back({tick(offset), tick(offset + played), tick(start)});
        bed.tracks.push_back(std::move(track));
    }
    return bed;
}

bool TakeBed::isNeeded(const RodeDid::Take& take)
{
    const auto fades = [](const std::optional<double>& fade) { return fade && *fade > 0.01; };
    return !take.reel().isWhole() || !take.levels().clips.empty() || fades(take.introFade) || fades(take.outroFade);
}

float TakeBed::Envelope::gain(double at) const
{
    const Operation* deciding = nullptr;
    for (const Operation& op : operations)
        if (op.time <= at && (!deciding || op.time >= deciding->time)) deciding = &op;
    if (!deciding) return 1;
    if (deciding->kind == Operation::Kind::volume) return deciding->to;
    if (deciding->duration <= 0 || at >= deciding->time + deciding->duration) return deciding->to;
    const double f = (at - deciding->time) / deciding->duration;
    return deciding->from + float(f) * (deciding->to - deciding->from);
}

} // namespace MediaKit
