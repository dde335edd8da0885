/*
 * Turns the levels of a mix into volume steps and ramps for the sound tracks of a laid bed, in
 * output time. TakeBed::mix takes the tracks in order and picks a way for each: a clip gets its
 * own level and fades, an own sound with a lane is shaped piece by piece and joint by joint, and
 * one without a lane record goes through a list of points. The results are appended through an
 * Issuer to the track's envelope. The order of appending counts, because Envelope::gain lets the
 * later of two operations win when both start together.
 */
#include <MediaKit/TakeBed.h>

#include <MediaKit/AudioMix.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace MediaKit {

namespace {

using Operation = TakeBed::Operation;
using takeBedMixPiece = RodeDid::Reel::Piece;

// Both tables follow a quarter sine wave in fifths. The squares of two entries at one index add up
// to 1 (0.0955 + 0.9045 at index 1), so two unrelated sounds faded with them together keep an even
// power.
constexpr std::array<float, 6> fadeIn{0, 0.309017f, 0.58778524f, 0.809017f, 0.95105654f, 1};
constexpr std::array<float, 6> fadeOut{1, 0.95105654f, 0.809017f, 0.58778524f, 0.309017f, 6.123234e-17f};

// Every start is raised to 0 and every ramp lasts at least a millisecond.
struct Issuer {
    // A reference, so copies of an Issuer passed by value still write to one list, which has to
    // outlive them.
    std::vector<Operation>& ops;
    void volume(float v, double t) { ops.push_back({Operation::Kind::volume, TakeBed::tick(std::max(t, 0.0)), 0, 0, v}); }
    void ramp(float a, float b, double t, double d)
    {
        ops.push_back({Operation::Kind::ramp, TakeBed::tick(std::max(t, 0.0)), TakeBed::tick(std::max(d, 0.001)), a, b});
    }
};

enum class Joint { seamless, hard, dip, cross };

// Needs k of at least 1, since it looks back at piece k - 1; the transition is stored on the later
// piece. Without lanes both pieces share one track and cannot sound together, so a cross-fading
// transition counts as a hard joint.
Joint jointBefore(const std::vector<takeBedMixPiece>& pieces, std::size_t k, bool lanes)
{
    const takeBedMixPiece& p = pieces[k];
    const bool hasTransition = p.after && p.after->transition;
    if (!hasTransition) return std::abs(p.from - pieces[k - 1].to) < 0.002 ? Joint::seamless : Joint::hard;
    const auto& t = *p.after->transition;
    if (t.kind == RodeDid::Transition::Kind::fade || t.kind == RodeDid::Transition::Kind::fadeWhite) return Joint::dip;
    if (t.crossfadesAudio && lanes) return Joint::cross;
    return Joint::hard;
}

double window(const takeBedMixPiece& p)
{
    const double d = p.after && p.after->transition ? p.after->transition->duration : 0;
    // At least 0.2 s, but at most nine tenths of the piece: a 0.5 s transition gives 0.5 s on a 2
    // s piece and 0.09 s on a 0.1 s piece.
    return std::min(0.9 * p.length(), std::max(d, 0.2));
}

void applyOwnLane(const TakeBed& bed, const TakeBed::OwnLane& lane, const RodeDid::Mix::Level& level,
                  double lasting, Issuer out)
{
    const auto steps = level.steps(lasting);
    const auto g = [&](double t) { return level.gain(t, lasting); };
    const auto& pieces = bed.reel.pieces();
    if (pieces.empty()) {
        out.volume(0, 0);
        return;
    }
    const double reelLength = bed.reel.length();
    const bool lanes = lane.parity.has_value();
    const auto belongs = [&](std::size_t k) { return !lanes || int(k % 2) == *lane.parity; };

    // The odd lane carries nothing at the start, so it stays silent until the joint before piece 1
    // raises it.
    if (lanes && *lane.parity != 0) {
        out.volume(0, 0);
    } else {
        const float g0 = g(pieces[0].from);
        if (bed.introFade && *bed.introFade > 0.01) {
            out.volume(0, 0);
            // Starts together with the silence above and wins because it is issued after it. A 3 s
            // fade on a 4 s reel is cut to 1.8 s.
            out.ramp(0, g0, 0, std::max(std::min(0.45 * reelLength, *bed.introFade), 0.001));
        } else {
            out.volume(g0, 0);
        }
    }

    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (!belongs(k)) continue;
        const takeBedMixPiece& p = pieces[k];
        const double len = p.length(), at = p.at, end = p.at + len;
        const float O = g(p.from);
        // The closing level is read a millisecond inside the piece, so a change of level at the
        // cut itself does not colour the fade out.
        const float E = g(std::max(p.from, p.to - 0.001));
        if (k >= 1) {
            switch (jointBefore(pieces, k, lanes)) {
            case Joint::seamless: out.volume(O, at); break;
            case Joint::hard:
                out.volume(0, at - 0.001);
                out.ramp(0, O, at, 0.006);
                break;
            case Joint::dip: {
                // The incoming sound waits out half the window and rises over the other half: with
                // a 0.4 s window at 10 s it is silent until 10.2 s and full at 10.4 s.
                const double w = window(p);
                out.volume(0, at);
                out.ramp(0, O, at + w / 2, w / 2);
                break;
            }
            case Joint::cross: {
                const double c = std::min(window(p), 0.6);
                for (int j = 0; j < 5; ++j)
                    out.ramp(O * fadeIn[j], O * fadeIn[j + 1], at + c * j / 5, c / 5);
                break;
            }
            }
        }
        float current = O;
        for (const auto& step : steps)
            if (p.from + 0.02 < step.time && step.time < p.to - 0.02 && step.gain != current) {
                // The change is centred on its point: for a piece from 10 s laid at 4 s, a point
                // at 12 s ramps from 5.995 s to 6.005 s. Points within 20 ms of either end are
                // left to the joints.
                out.ramp(current, step.gain, at + (step.time - p.from) - 0.005, 0.01);
                current = step.gain;
            }
        if (k + 1 < pieces.size()) {
            switch (jointBefore(pieces, k + 1, lanes)) {
            case Joint::seamless: break;
            case Joint::hard: {
                const double q = 0.25 * len;
                if (q >= 0.006) out.ramp(E, 0, end - 0.006, 0.006);
                else out.ramp(E, 0, end - q, q);
                break;
            }
            case Joint::dip: {
                const double s = std::max(end - std::min(0.5 * len, window(pieces[k + 1]) / 2), at + 0.01);
                out.ramp(E, 0, s, end - s);
                break;
            }
            case Joint::cross: {
                // Sound past the end of the piece exists only where a handle was laid. Without one
                // the fade has to be over by the joint, so it takes the last 60 ms, or 30% of a
                // piece shorter than 0.2 s.
                const auto handle = lane.handles.find(int(k));
                if (handle != lane.handles.end() && handle->second > 0.015) {
                    const double h = handle->second;
                    for (int j = 0; j < 5; ++j)
                        out.ramp(E * fadeOut[j], E * fadeOut[j + 1], end + h * j / 5, h / 5);
                    out.volume(0, end + h);
                } else {
                    const double q = 0.3 * len;
                    if (q >= 0.06) out.ramp(E, 0, end - 0.06, 0.06);
                    else out.ramp(E, 0, end - q, q);
                }
                break;
            }
            }
        } else if (bed.outroFade && *bed.outroFade > 0.01) {
            const double m = std::min(0.45 * reelLength, *bed.outroFade);
            // The fade stays inside the last piece: with a 10 s reel, a 2 s outro and a last piece
            // of 1.5 s, it lasts 1.5 s.
            const double s = end - std::min(len, m);
            out.ramp(E, 0, s, end - s);
        }
    }
}

// The points of an own sound on a track that has no lane record.
std::vector<RodeDid::Mix::Level::Step> steps(const RodeDid::Reel& reel, const RodeDid::Mix::Level& level, double lasting)
{
    std::vector<RodeDid::Mix::Level::Step> points;
    const auto levelSteps = level.steps(lasting);
    const auto& pieces = reel.pieces();
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const takeBedMixPiece& p = pieces[k];
        const float start = level.gain(p.from, lasting);
        if (k == 0 || jointBefore(pieces, k, false) == Joint::seamless) {
            points.push_back({p.at, start});
        } else {
            points.push_back({p.at - 0.006, 0});
            points.push_back({p.at + 0.006, start});
        }
        for (const auto& s : levelSteps)
            if (p.from + 0.02 < s.time && s.time < p.to - 0.02) points.push_back({p.at + s.time - p.from, s.gain});
    }
    return points;
}

void follow(const std::vector<RodeDid::Mix::Level::Step>& points, Issuer out)
{
    AudioMix::InputParameters parameters;
    parameters.follow(points);
    out.volume(parameters.volumeAtZero, 0);
    for (const auto& r : parameters.ramps) out.ramp(r.from, r.to, r.start.seconds(), r.duration.seconds());
}

void applyClip(const RodeDid::Reel& reel, const RodeDid::Mix::Clip& clip, Issuer out)
{
    const float c = clip.level.muted ? 0.f : float(std::clamp(clip.level.volume, 0.0, 1.0));
    const double p = reel.output(clip.start);
    const double l = std::min(reel.length() - p, clip.heard());
    if (c == 0 || l <= 0.01) {
        out.volume(0, 0);
        return;
    }
    if (clip.fadeIn && *clip.fadeIn > 0.01) {
        out.volume(0, 0);
        out.ramp(0, c, p, std::min(l / 2, *clip.fadeIn));
    } else {
        out.volume(c, 0);
    }
    if (clip.fadeOut && *clip.fadeOut > 0.01) {
        // Each fade gets at most half of the heard length, so the two cannot overlap: fades of 2 s
        // each on a 3 s clip become 1.5 s each.
        const double f = std::min(l / 2, *clip.fadeOut);
        out.ramp(c, 0, std::max(p + l - f, p), f);
    }
}

} // namespace

std::vector<TakeBed::Envelope> TakeBed::mix(const RodeDid::Mix& mix, const std::vector<RodeDid::SoundKind>& kinds,
                                            double lasting) const
{
    std::vector<Envelope> envelopes;
    for (const Track& track : tracks) {
        Envelope envelope{track.id, {}};
        Issuer out{envelope.operations};
        if (const auto* clipSource = std::get_if<Clip>(&track.source)) {
            const auto clip = std::find_if(mix.clips.begin(), mix.clips.end(),
                                           [&](const RodeDid::Mix::Clip& c) { return c.id == clipSource->id; });
            // An envelope without operations would play at full volume, so a clip the mix no
            // longer lists needs an explicit silence.
            if (clip == mix.clips.end()) out.volume(0, 0);
            else applyClip(reel, *clip, out);
        } else {
            const int n = std::get<Own>(track.source).index;
            const bool known = n >= 0 && std::size_t(n) < kinds.size();
            const RodeDid::Mix::Level level = known ? mix[kinds[std::size_t(n)]] : RodeDid::Mix::Level{};
            if (const auto lane = ownLanes.find(track.id); lane != ownLanes.end())
                applyOwnLane(*this, lane->second, level, lasting, out);
            else if (known)
                follow(steps(reel, level, lasting), out);
            else
                follow({{0, 1}}, out);
        }
        envelopes.push_back(std::move(envelope));
    }
    return envelopes;
}

} // namespace MediaKit
