#pragma once

#include "RodeDid/CaseList.h"
#include "RodeDid/Placement.h"

#include <FoundationKit/EnumText.h>
#include <FoundationKit/Json.h>

#include <optional>
#include <string_view>

namespace FoundationKit {
class DefaultsSuite;
}

namespace RodeDid {

// Where and how the camera picture is shown. Read strictly: all six keys are required.
struct WebcamLook {
    enum class Shape { circle, squircle, square, wide, portrait };

    bool isOn = true;
    Shape shape = Shape::circle;
    // Fraction of the output width.
    double size = 0.18;
    // 0 (left) ... 1 (right).
    double x = 1;
    // 0 (top) ... 1 (bottom).
    double y = 1;
    bool mirrored = true;

    bool operator==(const WebcamLook&) const = default;

    // Bounds of size when placing, and the margin around the picture, as fractions of the frame's width.
    static constexpr double smallest = 0.08;
    static constexpr double largest = 0.5;
    static constexpr double edge = 0.022;

    // Where the picture sits on a frame of that size, and the look after its centre is dragged to a point
    // (WebcamPlacement.cpp).
    Placement place(FoundationKit::Size frame) const;
    WebcamLook moved(FoundationKit::Point to, FoundationKit::Size frame) const;

    static WebcamLook fromJson(const FoundationKit::Json::Value& value);
    FoundationKit::Json::Value toJson() const;

    // The camera look the user chose last, under "webcamLook" in the defaults suite.
    static WebcamLook remembered();
    static WebcamLook remembered(const FoundationKit::DefaultsSuite& suite);
    static void setRemembered(const WebcamLook& look);
    static void setRemembered(const WebcamLook& look, FoundationKit::DefaultsSuite& suite);
};

template <>
struct CaseList<WebcamLook::Shape> {
    static constexpr std::array values{WebcamLook::Shape::circle, WebcamLook::Shape::squircle,
                                       WebcamLook::Shape::square, WebcamLook::Shape::wide,
                                       WebcamLook::Shape::portrait};
};

std::string_view toString(WebcamLook::Shape value);
std::optional<WebcamLook::Shape> fromString(FoundationKit::EnumTag<WebcamLook::Shape>, std::string_view text);

} // namespace RodeDid
