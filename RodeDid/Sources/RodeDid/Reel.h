#pragma once

#include "RodeDid/ClosedRange.h"
#include "RodeDid/Cut.h"

#include <FoundationKit/Uuid.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace RodeDid {

// What a take keeps, laid end to end: the kept range less its cuts. Derived from the take whenever it is
// asked for and read-only once built; the player and the exporter query it for every picture, so every
// lookup by time bisects.
class Reel {
public:
    // Pieces shorter than this are not laid out; cuts that close in on each other merge into one joint.
    static constexpr double shortestPiece = 0.02;

    struct Piece {
        // Source seconds.
        double from = 0;
        double to = 0;
        // Output second at which the piece begins.
        double at = 0;
        // The cut at the joint before the piece; absent for the first piece.
        std::optional<Cut> after;

        double length() const { return to - from; }

        bool operator==(const Piece&) const = default;
    };

    // A transition being played at a source time.
    struct Crossing {
        Transition transition;
        FoundationKit::Uuid cut;
        // 0 at the joint, below 1.
        double progress = 0;
        // The source time whose still picture is the outgoing side.
        double held = 0;

        bool operator==(const Crossing&) const = default;
    };

    // The cuts may be in any order, overlap, touch or lie outside the kept range.
    Reel(ClosedRange kept, std::vector<Cut> cuts);

    // The piece of the reel of cuts in order (cutsInOrder) holding a source time, as index finds it; the layout
    // stops there.
    static std::optional<Piece> holding(ClosedRange kept, const std::vector<Cut>& sorted, double source);

    const std::vector<Piece>& pieces() const& { return pieces_; }
    // A reel made on the spot (take.reel().pieces()) hands its pieces over rather than a dangling reference.
    std::vector<Piece> pieces() && { return std::move(pieces_); }
    // Output seconds.
    double length() const;
    bool isWhole() const { return pieces_.size() < 2; }
    // The source times at which the picture jumps, ascending: one at a split point, two at a cut.
    std::vector<double> cutBreaks() const;

    std::optional<std::size_t> index(double source) const;
    bool holds(double source) const { return index(source).has_value(); }
    double output(double source) const;
    double source(double output) const;
    // A source time inside a piece: a left-out time moves to the next piece, a time past the end back to it.
    double kept(double near) const;
    double held(std::ptrdiff_t before) const;
    std::optional<Crossing> crossing(double at) const;
    // How far the picture is faded to black at the two ends: 0 untouched ... 1 black.
    double edgeFade(double at, std::optional<double> intro, std::optional<double> outro) const;

    bool operator==(const Reel&) const = default;

private:
    friend struct Take;
    struct InOrder {};

    // For cuts known to be in order already, so they are neither copied nor sorted.
    Reel(ClosedRange kept, const std::vector<Cut>& cuts, InOrder);
    void lay(ClosedRange kept, const std::vector<Cut>& sorted);

    std::vector<Piece> pieces_;
};

} // namespace RodeDid
