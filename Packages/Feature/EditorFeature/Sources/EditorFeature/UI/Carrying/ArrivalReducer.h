#pragma once

#include "EditorFeature/Domain/Model/TimeScale.h"

#include <StoreKit/Fields.h>

#include <optional>

namespace EditorFeature {

// A put-in stretch opening out on the tracks. For now what the relay reads; the opening comes with carrying.
class ArrivalReducer {
public:
    struct State {
        std::optional<TimeScale::Arrival> arrival;
        // How far it has opened, 0...1.
        double spread = 0;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(arrival, spread)
    };
};

} // namespace EditorFeature
