#pragma once

#include "EditorFeature/Domain/Model/EditWork.h"
#include "EditorFeature/UI/Carrying/RoomReducer.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <StoreKit/StoreKit.h>

#include <optional>

namespace EditorFeature {

// The rules of the room: its width, one room at a time, none while a put-in runs, the quiet time after each
// change, and landing what is let go. Each operation changes the room's state in place and answers the effect
// the reducer returns; the clock and the drag log are the store's.
struct RoomMaking {
    RoomMaking() = delete;

    struct Constant {
        static constexpr double smallest = 76;
        // Of the tracks' width; never under `smallest`.
        static constexpr double largestShare = 0.3;
        // Of the width the guest would take laid on the tracks.
        static constexpr double scale = 0.6;
        static constexpr double trackMargin = 28;
        static constexpr double assumedLength = 4;
        static constexpr double shortestLength = 0.1;
        static constexpr double shortestLaid = 0.001;
        static constexpr double settlingTime = 0.5;
    };

    using Effect = StoreKit::Effect<RoomReducer::Action>;

    // Points: what `length` seconds would take on the tracks were the recording that much longer, scaled, and
    // held between the smallest room and the largest share.
    static double width(const TrackFrame& frame, std::optional<double> length);

    static Effect makeRoom(RoomReducer::State& state, int place, std::optional<double> length);
    static Effect settle(RoomReducer::State& state);
    static Effect closeRoom(RoomReducer::State& state);
    static Effect land(RoomReducer::State& state, int place, const Guest& guest, std::optional<double> length);

private:
    static Effect settling();
};

} // namespace EditorFeature
