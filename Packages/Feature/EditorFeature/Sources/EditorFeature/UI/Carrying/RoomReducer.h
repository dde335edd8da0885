#pragma once

#include "EditorFeature/UI/Carrying/ArrivalReducer.h"
#include "EditorFeature/UI/Carrying/JoinReducer.h"
#include "EditorFeature/UI/Carrying/RoomViewModel.h"

#include <StoreKit/Fields.h>

#include <vector>

namespace EditorFeature {

// Room opened between pieces for a carried thing. For now what the relay reads; the room comes with carrying.
class RoomReducer {
public:
    struct State {
        // Points opened at each place.
        std::vector<double> rooms;
        ArrivalReducer::State arrival;
        JoinReducer::State join;
        // What the tracks draw of the rooms.
        RoomViewModel view = RoomViewModel::empty();

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(rooms, arrival, join, view)
    };
};

} // namespace EditorFeature
