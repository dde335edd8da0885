#pragma once

#include <RodeDid/ClosedRange.h>
#include <RodeDid/Take.h>

#include <FoundationKit/Geometry.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace MediaKit {

// The camera file of a take as an export sees it: where it lies in the take's time and where its picture
// goes in the output frame. Made once per export.
struct FaceSource {
    std::filesystem::path file;
    // Take time of the camera file's time 0: take time = camera time + offset.
    double offset = 0;
    // Take times at which the camera file has pictures.
    std::vector<RodeDid::ClosedRange> spans;
    // Where the camera picture sits in the output frame (pixels, top-left origin), and its corner radius.
    FoundationKit::Rect spot;
    double radius = 0;

    bool operator==(const FaceSource&) const = default;

    // The take's camera, or none when its look is off, it has no camera record, the file is not there or it
    // has no video track. Throws ReaderError when the file is there but cannot be read.
    static std::optional<FaceSource> of(const RodeDid::Take& take, FoundationKit::Size output);

    // Whether a camera picture shows at this take time: within 0.02 s of a span.
    bool shows(double at) const;
    // The camera file's range that a reel piece covers, or none when the piece ends before the file begins.
    std::optional<RodeDid::ClosedRange> cameraRange(double from, double to) const;
};

} // namespace MediaKit
