#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/UI/Carrying/ComingViewModel.h"
#include "EditorFeature/UI/Timeline/EditorWorkViewModel.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <StoreKit/Fields.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace EditorFeature {

// One piece of the tracks' picture: the x range it cuts out of the content (open where absent) and how far
// right of where it lies it is drawn.
struct SliceViewModel {
    std::optional<double> from;
    std::optional<double> to;
    double offset = 0;

    bool operator==(const SliceViewModel&) const = default;
    STOREKIT_FIELDS(from, to, offset)
};

// The chip inside an open room; `place` is its identity among the chips.
struct ArrivingViewModel {
    int place = 0;
    // The chip's left edge on the tracks, points.
    double x = 0;
    double width = 0;
    std::string words;
    // A symbol name of DesignKit's table, drawn above the words.
    std::string symbol;
    std::optional<Picture> picture;

    bool operator==(const ArrivingViewModel&) const = default;
    STOREKIT_FIELDS(place, x, width, words, symbol, picture)
};

struct RoomViewModelInput {
    std::optional<TrackFrame> frame;
    // Points open at each place, index = place.
    std::vector<double> rooms;
    std::optional<int> making;
    // The places whose rooms are drawn: open, or still closing.
    std::set<int> standing;
    // How far an arriving stretch has opened, 0...1.
    double spread = 1;
    std::optional<ComingViewModel> coming;
    std::optional<PutInWorkViewModel> puttingInHere;
    // What is carried may be put in between pieces.
    bool offersBetween = false;
    // The recording being put in here.
    std::optional<Picture> guestPicture;

    bool operator==(const RoomViewModelInput&) const = default;
    STOREKIT_FIELDS(frame, rooms, making, standing, spread, coming, puttingInHere, offersBetween, guestPicture)
};

// What the tracks draw of the rooms: the content cut into slices, left to right, so that a gap opens at each
// room; one chip per room wide enough for it; the x of every place where a room could open; and the rooms and
// spread passed through, for the tracks to animate.
struct RoomViewModel {
    std::vector<SliceViewModel> slices;
    std::vector<ArrivingViewModel> arriving;
    std::vector<double> waiting;
    std::vector<double> rooms;
    double spread = 1;

    static RoomViewModel empty() { return {}; }

    bool operator==(const RoomViewModel&) const = default;
    STOREKIT_FIELDS(slices, arriving, waiting, rooms, spread)
};

// Pure; places outside the frame's are left out and a place past the end of `rooms` counts as closed.
struct RoomViewModelMapper {
    using Input = RoomViewModelInput;
    using Output = RoomViewModel;

    // Rooms this wide or less are not opened and push no chip.
    static constexpr double openedOver = 0.5;
    // Rooms this wide or less get no chip.
    static constexpr double chipOver = 12;
    // The chip sits this far inside each side of its room.
    static constexpr double chipInset = 3;
    // The chip's symbol while something is carried over the room, and while it is being put in.
    static constexpr std::string_view comingSymbol = "plus";
    static constexpr std::string_view workingSymbol = "arrow.down.to.line";

    RoomViewModel map(const RoomViewModelInput& input) const;

    bool operator==(const RoomViewModelMapper&) const = default;
};

} // namespace EditorFeature
