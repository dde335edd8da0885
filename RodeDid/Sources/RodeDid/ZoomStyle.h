#pragma once

#include <FoundationKit/Json.h>
#include <FoundationKit/Uuid.h>

#include <optional>
#include <vector>

namespace FoundationKit {
class DefaultsSuite;
}

namespace RodeDid {

// The zoom settings of a take. Read leniently: an unreadable skipped time or placed zoom is dropped on its own.
struct ZoomStyle {
    // A zoom placed by hand. Read strictly.
    struct Placed {
        FoundationKit::Uuid id = FoundationKit::Uuid::random();
        double start = 0;
        double end = 0;
        // Absent: the style's scale.
        std::optional<double> scale;
        // Aim, as fractions of the recorded picture; absent when not set by hand.
        std::optional<double> x;
        std::optional<double> y;

        bool operator==(const Placed&) const = default;

        static Placed fromJson(const FoundationKit::Json::Value& value);
        FoundationKit::Json::Value toJson() const;
    };

    // The shortest length a placed zoom is given, and the length of a new one where there is room.
    static constexpr double shortest = 0.8;
    static constexpr double usual = 3;

    // Automatic zooms on clicks.
    bool isOn = true;
    double scale = 1.6;
    // Start times of automatic zooms switched off one by one.
    std::vector<double> skipped;
    std::vector<Placed> placed;

    bool operator==(const ZoomStyle&) const = default;

    static ZoomStyle fromJson(const FoundationKit::Json::Value& value);
    FoundationKit::Json::Value toJson() const;

    // The zoom settings the user chose last, under "zoomStyle" in the defaults suite. Only isOn and scale are
    // remembered; skipped and placed zooms belong to one take.
    static ZoomStyle remembered();
    static ZoomStyle remembered(const FoundationKit::DefaultsSuite& suite);
    static void setRemembered(const ZoomStyle& look);
    static void setRemembered(const ZoomStyle& look, FoundationKit::DefaultsSuite& suite);
};

} // namespace RodeDid
