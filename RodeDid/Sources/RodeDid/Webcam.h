#pragma once

#include <FoundationKit/Json.h>

#include <string>

namespace RodeDid {

// The camera video recorded beside a take. Read leniently.
struct Webcam {
    // A plain file name inside the take's folder.
    std::string file = "camera.mov";
    // Take time at which the camera video's time 0 falls.
    double offset = 0;

    bool operator==(const Webcam&) const = default;

    static Webcam fromJson(const FoundationKit::Json::Value& value);
    FoundationKit::Json::Value toJson() const;
};

} // namespace RodeDid
