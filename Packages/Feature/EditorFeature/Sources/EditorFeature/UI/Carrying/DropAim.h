#pragma once

#include "EditorFeature/Domain/Model/TrackDrop.h"
#include "EditorFeature/Domain/Model/TrackLanes.h"

#include <FoundationKit/Geometry.h>
#include <StoreKit/Fields.h>

namespace EditorFeature {

// Where a carried thing aims over the lanes: the target, the pointer in the lanes' own points (x from their
// left edge, y from the top of the first row) and the lanes as they were then, so a later let-go or mark
// reads the same geometry the aim was taken on.
struct DropAim {
    DropTarget target;
    FoundationKit::Point point;
    TrackLanes lanes;

    bool operator==(const DropAim&) const = default;
    STOREKIT_FIELDS(target, point, lanes)
};

} // namespace EditorFeature
