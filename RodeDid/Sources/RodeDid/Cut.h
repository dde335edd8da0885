#pragma once

#include "RodeDid/Transition.h"

#include <FoundationKit/Json.h>
#include <FoundationKit/Uuid.h>

#include <optional>
#include <vector>

namespace RodeDid {

// A stretch of source time taken out of the take; start == end is a plain split point. Read strictly.
struct Cut {
    FoundationKit::Uuid id = FoundationKit::Uuid::random();
    double start = 0;
    double end = 0;
    // Absent means a hard cut.
    std::optional<Transition> transition;

    bool operator==(const Cut&) const = default;

    static Cut fromJson(const FoundationKit::Json::Value& value);
    FoundationKit::Json::Value toJson() const;
};

// The order cuts are kept in: by start, then by end.
bool cutBefore(const Cut& a, const Cut& b);
// Whether sorting would leave the cuts as they are. A time that is not a number orders nothing, so a list
// holding one is never taken as sorted.
bool cutsInOrder(const std::vector<Cut>& cuts);

} // namespace RodeDid
