#pragma once

#include <StoreKit/Fields.h>

namespace EditorFeature {

// The stretch of the new recording a put-in takes, seconds; `width` is the points of the landing it used
// (0 without one).
struct JoinedSpan {
    double from = 0;
    double to = 0;
    double width = 0;

    bool operator==(const JoinedSpan&) const = default;
    STOREKIT_FIELDS(from, to, width)
};

} // namespace EditorFeature
