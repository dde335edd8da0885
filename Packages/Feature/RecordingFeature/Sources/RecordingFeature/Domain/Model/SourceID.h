#pragma once

#include <FoundationKit/Geometry.h>

#include <cstdint>
#include <string>
#include <variant>

namespace RecordingFeature {

// The identity of one chosen source. Equal only in the same case: displays and windows by number, regions by
// display number and rectangle, cameras by identifier. No ordering, hashing or text form.
struct SourceID {
    struct Display {
        std::uint32_t number = 0;
        bool operator==(const Display&) const = default;
    };
    struct Window {
        std::uint32_t number = 0;
        bool operator==(const Window&) const = default;
    };
    // A rectangle on a display, as the region picker answered it.
    struct Region {
        std::uint32_t display = 0;
        FoundationKit::Rect area;
        bool operator==(const Region&) const = default;
    };
    // A camera's device identifier.
    struct Camera {
        std::string id;
        bool operator==(const Camera&) const = default;
    };

    std::variant<Display, Window, Region, Camera> value = Display{};

    static SourceID display(std::uint32_t number) { return {Display{number}}; }
    static SourceID window(std::uint32_t number) { return {Window{number}}; }
    static SourceID region(std::uint32_t display, FoundationKit::Rect area) { return {Region{display, area}}; }
    static SourceID camera(std::string id) { return {Camera{std::move(id)}}; }

    bool operator==(const SourceID&) const = default;
};

} // namespace RecordingFeature
