#pragma once

#include "RodeDid/CaseList.h"

#include <FoundationKit/EnumText.h>
#include <FoundationKit/Json.h>

#include <optional>
#include <string>
#include <string_view>

namespace FoundationKit {
class DefaultsSuite;
}

namespace RodeDid {

// How the pointer is drawn over the video. Read leniently.
struct CursorStyle {
    enum class Shape { system, arrow, dot, ring, image };
    enum class Tint { ink, black, warm, amber, green, blue, pink };
    enum class ClickEffect { none, ripple, pulse };
    // Ready-made styles; see CursorStylePresets.h.
    enum class Preset { clean, showcase, minimal, focus, hidden };

    bool isVisible = true;
    Shape shape = Shape::arrow;
    // Factor on the pointer's normal size.
    double size = 1.6;
    Tint tint = Tint::ink;
    double smoothing = 0.45;
    ClickEffect click = ClickEffect::ripple;
    bool shrinksOnPress = true;
    bool hidesWhenIdle = false;
    bool trail = false;
    // The picture drawn by the shape image.
    std::optional<std::string> imagePath;
    // The picture's centre (true) or its top-left corner (false) sits on the pointer position.
    bool imageCentred = false;

    bool operator==(const CursorStyle&) const = default;

    static CursorStyle fromJson(const FoundationKit::Json::Value& value);
    FoundationKit::Json::Value toJson() const;

    // The pointer style the user chose last, under "cursorStyle" in the defaults suite.
    static CursorStyle remembered();
    static CursorStyle remembered(const FoundationKit::DefaultsSuite& suite);
    static void setRemembered(const CursorStyle& look);
    static void setRemembered(const CursorStyle& look, FoundationKit::DefaultsSuite& suite);
};

template <>
struct CaseList<CursorStyle::Shape> {
    static constexpr std::array values{CursorStyle::Shape::system, CursorStyle::Shape::arrow,
                                       CursorStyle::Shape::dot, CursorStyle::Shape::ring,
                                       CursorStyle::Shape::image};
};
template <>
struct CaseList<CursorStyle::Tint> {
    static constexpr std::array values{CursorStyle::Tint::ink,   CursorStyle::Tint::black, CursorStyle::Tint::warm,
                                       CursorStyle::Tint::amber, CursorStyle::Tint::green, CursorStyle::Tint::blue,
                                       CursorStyle::Tint::pink};
};
template <>
struct CaseList<CursorStyle::ClickEffect> {
    static constexpr std::array values{CursorStyle::ClickEffect::none, CursorStyle::ClickEffect::ripple,
                                       CursorStyle::ClickEffect::pulse};
};

std::string_view toString(CursorStyle::Shape value);
std::string_view toString(CursorStyle::Tint value);
std::string_view toString(CursorStyle::ClickEffect value);
std::optional<CursorStyle::Shape> fromString(FoundationKit::EnumTag<CursorStyle::Shape>, std::string_view text);
std::optional<CursorStyle::Tint> fromString(FoundationKit::EnumTag<CursorStyle::Tint>, std::string_view text);
std::optional<CursorStyle::ClickEffect> fromString(FoundationKit::EnumTag<CursorStyle::ClickEffect>,
                                                   std::string_view text);

} // namespace RodeDid
