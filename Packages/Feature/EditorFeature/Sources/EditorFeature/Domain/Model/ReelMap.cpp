/*
 * Converts between source time and output time over the kept pieces. Each query bisects on a piece
 * edge, which works only while the pieces stay sorted and free of overlap, and then adds the
 * offset inside the piece found. PlayheadStep goes to output time and back.
 */
#include "EditorFeature/Domain/Model/ReelMap.h"

#include <algorithm>

namespace EditorFeature {

namespace {

double endOf(const ReelPiece& p)
{
    return p.at + (p.to - p.from);
}

// The first piece whose end is at or after a source time.
std::vector<ReelPiece>::const_iterator firstEndingAtOrAfter(const std::vector<ReelPiece>& pieces, double t)
{
    return std::partition_point(pieces.begin(), pieces.end(), [t](const ReelPiece& p) { return p.to < t; });
}

} // namespace

double ReelMap::length() const
{
    return pieces.empty() ? 0 : endOf(pieces.back());
}

double ReelMap::output(double t) const
{
    if (pieces.empty()) return 0;
    auto it = firstEndingAtOrAfter(pieces, t);
    if (it == pieces.end()) return length();
    // In a cut-away gap: with 0 to 4 and 6 to 10 kept, source 5 gives output 4.
    if (t < it->from) return it->at;
    return it->at + (t - it->from);
}

double ReelMap::source(double o) const
{
    if (pieces.empty()) return 0;
    // A joint belongs to the later piece: output 4 gives source 6, not 4.
    auto it = std::partition_point(pieces.begin(), pieces.end(), [o](const ReelPiece& p) { return endOf(p) <= o; });
    if (it == pieces.end()) return pieces.back().to;
    return it->from + std::max(0.0, o - it->at);
}

std::optional<std::size_t> ReelMap::index(double t) const
{
    if (pieces.empty()) return std::nullopt;
    auto after = std::partition_point(pieces.begin(), pieces.end(), [t](const ReelPiece& p) { return p.from <= t; });
    if (after == pieces.begin()) return std::nullopt;
    auto it = std::prev(after);
    if (t <= it->to) return std::size_t(it - pieces.begin());
    return std::nullopt;
}

double ReelMap::kept(double t) const
{
    if (pieces.empty()) return t;
    if (t <= pieces.front().from) return pieces.front().from;
    auto it = firstEndingAtOrAfter(pieces, t);
    if (it == pieces.end()) return pieces.back().to;
    if (t < it->from) return it->from;
    return t;
}

double PlayheadStep::step(double from, double by, const std::optional<ReelMap>& reel)
{
    if (!reel || reel->pieces.size() < 2) return from + by;
    const double total = reel->length();
    if (total <= 0) return from + by;
    // From source 3.5 a step of 1 reaches output 4.5, which is source 6.5.
    return reel->source(std::min(total, std::max(0.0, reel->output(from) + by)));
}

} // namespace EditorFeature
