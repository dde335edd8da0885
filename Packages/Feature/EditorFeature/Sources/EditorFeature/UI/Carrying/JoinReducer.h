#pragma once

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>

namespace EditorFeature {

// Where a carried guest lands: the place, its width in points, the recording's seconds there, and the
// recording put in (none for a file).
struct Landing {
    int place = 0;
    double width = 0;
    double moment = 0;
    std::optional<FoundationKit::Uuid> guest;

    bool operator==(const Landing&) const = default;
    STOREKIT_FIELDS(place, width, moment, guest)
};

// Joining a carried guest into the recording. For now where it landed; the join comes with carrying.
class JoinReducer {
public:
    struct State {
        std::optional<Landing> landing;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(landing)
    };
};

} // namespace EditorFeature
