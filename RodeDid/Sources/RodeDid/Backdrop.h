#pragma once

#include "RodeDid/CaseList.h"
#include "RodeDid/Placement.h"

#include <FoundationKit/EnumText.h>
#include <FoundationKit/Json.h>

#include <optional>
#include <string>
#include <string_view>

namespace FoundationKit {
class DefaultsSuite;
}

namespace RodeDid {

// The background around the framed video. Read leniently.
struct Backdrop {
    enum class Ground { dots, paper, black, white, warm, amber, green, blue, pink, image };
    enum class Shape { source, wide, classic, square, tall };

    bool isOn = false;
    Ground ground = Ground::dots;
    double margin = 0.07;
    double rounding = 0.022;
    double shadow = 0.6;
    Shape shape = Shape::source;
    std::optional<std::string> imagePath;

    bool operator==(const Backdrop&) const = default;

    // The output picture for a recording of that pixel size, and where the recording sits on it
    // (BackdropGeometry.cpp).
    FoundationKit::Size canvas(FoundationKit::Size recording) const;
    Placement place(FoundationKit::Size canvas, FoundationKit::Size recording) const;

    static Backdrop fromJson(const FoundationKit::Json::Value& value);
    FoundationKit::Json::Value toJson() const;

    // The backdrop the user chose last, under "backdrop" in the defaults suite (the process's own by default).
    static Backdrop remembered();
    static Backdrop remembered(const FoundationKit::DefaultsSuite& suite);
    static void setRemembered(const Backdrop& look);
    static void setRemembered(const Backdrop& look, FoundationKit::DefaultsSuite& suite);
};

template <>
struct CaseList<Backdrop::Ground> {
    static constexpr std::array values{Backdrop::Ground::dots,  Backdrop::Ground::paper, Backdrop::Ground::black,
                                       Backdrop::Ground::white, Backdrop::Ground::warm,  Backdrop::Ground::amber,
                                       Backdrop::Ground::green, Backdrop::Ground::blue,  Backdrop::Ground::pink,
                                       Backdrop::Ground::image};
};
template <>
struct CaseList<Backdrop::Shape> {
    static constexpr std::array values{Backdrop::Shape::source, Backdrop::Shape::wide, Backdrop::Shape::classic,
                                       Backdrop::Shape::square, Backdrop::Shape::tall};
};

// Width over height of the canvas; absent for the recording's own proportions.
std::optional<double> ratio(Backdrop::Shape shape);

std::string_view toString(Backdrop::Ground value);
std::string_view toString(Backdrop::Shape value);
std::optional<Backdrop::Ground> fromString(FoundationKit::EnumTag<Backdrop::Ground>, std::string_view text);
std::optional<Backdrop::Shape> fromString(FoundationKit::EnumTag<Backdrop::Shape>, std::string_view text);

} // namespace RodeDid
