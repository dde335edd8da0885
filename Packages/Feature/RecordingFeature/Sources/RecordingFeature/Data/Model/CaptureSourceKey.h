/*
 * Names what to record as one of four cases in a variant, each with the values that tell it apart.
 * The factories build a case, "of" turns a SourceID into the matching one, and isCamera separates
 * camera takes from screen takes. Equality looks at the case before its values, so display 3 and
 * window 3 differ.
 */
#pragma once

#include "RecordingFeature/Domain/Model/SourceID.h"

#include <FoundationKit/Geometry.h>

#include <cstdint>
#include <string>
#include <variant>

namespace RecordingFeature {

// The data layer's copy of a SourceID, made from it case for case.
struct CaptureSourceKey {
    struct Display {
        std::uint32_t number = 0;
        bool operator==(const Display&) const = default;
    };
    struct Window {
        std::uint32_t number = 0;
        bool operator==(const Window&) const = default;
    };
    struct Region {
        std::uint32_t display = 0;
        FoundationKit::Rect area;
        bool operator==(const Region&) const = default;
    };
    struct Camera {
        std::string id;
        bool operator==(const Camera&) const = default;
    };

    // A key made without a factory is display 0, since a variant needs some case to start with.
    std::variant<Display, Window, Region, Camera> value = Display{};

    static CaptureSourceKey display(std::uint32_t number) { return {Display{number}}; }
    static CaptureSourceKey window(std::uint32_t number) { return {Window{number}}; }
    static CaptureSourceKey region(std::uint32_t display, FoundationKit::Rect area) { return {Region{display, area}}; }
    static CaptureSourceKey camera(std::string id) { return {Camera{std::move(id)}}; }
    static CaptureSourceKey of(const SourceID& source)
    {
        return std::visit(
            [](const auto& id) -> CaptureSourceKey {
                using Case = std::decay_t<decltype(id)>;
                // The last branch takes whatever case is left and reads its id member, so a new
                // SourceID case without one would not compile here.
                if constexpr (std::is_same_v<Case, SourceID::Display>) return display(id.number);
                else if constexpr (std::is_same_v<Case, SourceID::Window>) return window(id.number);
                else if constexpr (std::is_same_v<Case, SourceID::Region>) return region(id.display, id.area);
                else return camera(id.id);
            },
            source.value);
    }

    bool isCamera() const { return std::holds_alternative<Camera>(value); }

    bool operator==(const CaptureSourceKey&) const = default;
};

} // namespace RecordingFeature
