#include "MediaKit/Splicer.h"

#include <algorithm>
#include <cmath>

namespace MediaKit {

namespace {

// A shortfall at the end of a piece up to this long is left as it is: 1/240 s.
constexpr int64_t splicerLayHoldAbove = Splicer::ticks / 240;

struct SplicerLayPiece {
    Splicer::Side of;
    int64_t from;
    int64_t lasting;
    int64_t at;
};

} // namespace

int64_t Splicer::ticksOf(double seconds)
{
    if (!std::isfinite(seconds)) return 0;
    return std::llround(seconds * ticks);
}

std::vector<Splicer::Laid> Splicer::lay(const Join& join, std::optional<Span> own, std::optional<Span> other,
                                        bool holds, int64_t ownOffset, int64_t otherOffset)
{
    const int64_t M = join.moment, Lh = join.hostLength, Lg = join.guestLength;
    std::vector<SplicerLayPiece> pieces;
    if (own) {
        const int64_t m = std::max<int64_t>(0, ownOffset);
        if (M > m) pieces.push_back({Side::own, 0, M - m, m});
        const int64_t s = std::max(m, M);
        if (Lh > s) pieces.push_back({Side::own, s - m, Lh - s, s + Lg});
    }
    if (other) {
        const int64_t k = std::max<int64_t>(0, otherOffset);
        if (Lg > k) pieces.push_back({Side::other, 0, Lg - k, M + k});
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const SplicerLayPiece& a, const SplicerLayPiece& b) { return a.at < b.at; });

    std::vector<Laid> laid;
    int64_t end = 0;  // where what is laid so far ends
    for (const auto& piece : pieces) {
        const Span track = piece.of == Side::own ? *own : *other;
        const int64_t from = std::max(piece.from, track.start);
        const int64_t to = std::min(piece.from + piece.lasting, track.end);
        if (to > from) {
            // A track that starts late inside its stretch leaves a gap before its media.
            const int64_t at = piece.at + std::max<int64_t>(0, from - piece.from);
            laid.push_back({piece.of, from, to, at, at + (to - from), false});
            end = at + (to - from);
        }
        const int64_t wanted = piece.at + piece.lasting;
        if (!holds || wanted - end <= splicerLayHoldAbove || track.end <= track.start) continue;
        if (to > from) {
            laid.back().until = wanted;
            laid.back().held = true;
        } else {
            // Nothing of the stretch is there: the track's last picture stands for all of it.
            laid.push_back({piece.of, track.end, track.end, std::max(piece.at, end), wanted, true});
        }
        end = wanted;
    }
    return laid;
}

} // namespace MediaKit
