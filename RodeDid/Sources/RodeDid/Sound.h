#pragma once

#include <FoundationKit/Json.h>

namespace RodeDid {

// Which sounds a take recorded. Read strictly.
struct Sound {
    bool system = false;
    bool microphone = false;

    // Takes here always record the microphone when asked to.
    static constexpr bool hasMicrophone = true;

    bool isAny() const { return system || microphone; }

    bool operator==(const Sound&) const = default;

    static Sound fromJson(const FoundationKit::Json::Value& value);
    FoundationKit::Json::Value toJson() const;
};

} // namespace RodeDid
