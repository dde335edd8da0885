#pragma once

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

namespace EditorFeature {

// The placed zoom picked on the timeline whose aim the stage may show; seconds.
struct AimableZoom {
    FoundationKit::Uuid id;
    double start = 0;
    double end = 0;

    bool operator==(const AimableZoom&) const = default;
    STOREKIT_FIELDS(id, start, end)
};

} // namespace EditorFeature
