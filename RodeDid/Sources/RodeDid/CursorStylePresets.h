#pragma once

#include <RodeDid/CaseList.h>
#include <RodeDid/CursorStyle.h>

#include <FoundationKit/EnumText.h>

#include <optional>
#include <string_view>

// The ready-made pointer styles and the colours of the tints.
namespace RodeDid {

template <>
struct CaseList<CursorStyle::Preset> {
    static constexpr std::array values{CursorStyle::Preset::clean, CursorStyle::Preset::showcase,
                                       CursorStyle::Preset::minimal, CursorStyle::Preset::focus,
                                       CursorStyle::Preset::hidden};
};

std::string_view toString(CursorStyle::Preset value);
std::optional<CursorStyle::Preset> fromString(FoundationKit::EnumTag<CursorStyle::Preset>, std::string_view text);

// sRGB components, 0 to 1.
struct TintColour {
    double red = 0;
    double green = 0;
    double blue = 0;
    bool operator==(const TintColour&) const = default;
};

// The style a preset gives.
CursorStyle style(CursorStyle::Preset preset);

// The tint's own colour, which fills the drawn shapes and click effects.
TintColour rgb(CursorStyle::Tint tint);
// The outline drawn around it: dark for the two light tints, white for the others.
TintColour edge(CursorStyle::Tint tint);

} // namespace RodeDid
