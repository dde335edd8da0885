#pragma once

#include "EditorFeature/Domain/Model/EditorSelection.h"

#include <StoreKit/Fields.h>

#include <optional>
#include <string_view>

namespace EditorFeature {

// How a track came to pick something: pressed on it, or it follows a move or something a change placed.
enum class PickWay { pressed, moved };

inline std::string_view toString(PickWay way)
{
    return way == PickWay::pressed ? "pressed" : "moved";
}

// A track's report that something is picked; no selection clears the timeline's.
struct TimelinePick {
    std::optional<EditorSelection> selection;
    PickWay way = PickWay::pressed;

    bool operator==(const TimelinePick&) const = default;
    STOREKIT_FIELDS(selection, way)
};

} // namespace EditorFeature
