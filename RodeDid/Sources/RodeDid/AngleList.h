#pragma once

#include "RodeDid/Angle.h"

#include <FoundationKit/Uuid.h>

#include <optional>
#include <string>
#include <vector>

namespace RodeDid {

// The operations on a take's ordered list of angles. A later angle lies over an earlier one; hidden angles
// are never seen and are left alone when others take time from the angles over them. Times are take
// seconds; `lasting` is the take's duration.
struct AngleList {
    struct Shown {
        bool changed = false;
        // The piece that now shows the angle.
        std::optional<FoundationKit::Uuid> piece;
        bool operator==(const Shown&) const = default;
    };

    // The angle seen at a time; none where the take's own video is seen.
    static std::optional<Angle> shown(const std::vector<Angle>& angles, double at);
    // The index of the first angle holding a piece with that id.
    static std::optional<std::size_t> owner(const std::vector<Angle>& angles, const FoundationKit::Uuid& piece);
    // Shows the angle with that file from a time on, or the take's own video when no file is given.
    static Shown show(std::vector<Angle>& angles, const std::optional<std::string>& file, double from, double lasting);
    // The one-angle edits, on the first angle holding the piece.
    static void move(std::vector<Angle>& angles, const FoundationKit::Uuid& piece, bool starts, double to,
                     double lasting);
    static void shiftPiece(std::vector<Angle>& angles, const FoundationKit::Uuid& piece, double by, double lasting);
    static void shiftPieceTo(std::vector<Angle>& angles, const FoundationKit::Uuid& piece, double to, double lasting);
};

} // namespace RodeDid
