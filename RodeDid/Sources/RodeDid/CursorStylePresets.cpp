/*
 * Holds the fixed tables behind the pointer presets and tints: preset names in both directions,
 * the full style a preset expands to, and a tint's fill and outline colours. Nothing here keeps
 * state, and the line after each switch answers only for a value outside the listed enumerators.
 */
#include "RodeDid/CursorStylePresets.h"

namespace RodeDid {

using Preset = CursorStyle::Preset;
using Shape = CursorStyle::Shape;
using Tint = CursorStyle::Tint;
using Click = CursorStyle::ClickEffect;

std::string_view toString(Preset value)
{
    switch (value) {
    case Preset::clean: return "clean";
    case Preset::showcase: return "showcase";
    case Preset::minimal: return "minimal";
    case Preset::focus: return "focus";
    case Preset::hidden: return "hidden";
    }
    return "";
}

// Searches allCases<Preset> alone, so a preset left out of that list is not found here even when
// toString names it.
std::optional<Preset> fromString(FoundationKit::EnumTag<Preset>, std::string_view text)
{
    return FoundationKit::findCase(allCases<Preset>, text);
}

CursorStyle style(Preset preset)
{
    // The two trailing flags are hidesWhenIdle, then trail: focus passes false, true, so it stays
    // in view when idle and draws a trail. Shrinking on press and having no image are the same for
    // every preset.
    auto make = [](bool isVisible, Shape shape, double size, Tint tint, double smoothing, Click click,
                   bool hidesWhenIdle, bool trail) {
        CursorStyle s;
        s.isVisible = isVisible;
        s.shape = shape;
        s.size = size;
        s.tint = tint;
        s.smoothing = smoothing;
        s.click = click;
        s.shrinksOnPress = true;
        s.hidesWhenIdle = hidesWhenIdle;
        s.trail = trail;
        s.imagePath.reset();
        s.imageCentred = false;
        return s;
    };
    switch (preset) {
    case Preset::clean: return make(true, Shape::system, 1.5, Tint::ink, 0.45, Click::ripple, false, false);
    case Preset::showcase: return make(true, Shape::arrow, 1.8, Tint::ink, 0.6, Click::ripple, true, false);
    case Preset::minimal: return make(true, Shape::dot, 1.5, Tint::ink, 0.55, Click::pulse, true, false);
    case Preset::focus: return make(true, Shape::ring, 1.9, Tint::warm, 0.65, Click::ripple, false, true);
    // The other arguments still fill the style, so setting isVisible later gives an arrow of size
    // 1.6.
    case Preset::hidden: return make(false, Shape::arrow, 1.6, Tint::ink, 0.45, Click::ripple, false, false);
    }
    return CursorStyle();
}

TintColour rgb(Tint tint)
{
    switch (tint) {
    case Tint::ink: return {0.98, 0.98, 0.98};
    case Tint::black: return {0.05, 0.05, 0.06};
    case Tint::warm: return {1.0, 0.45, 0.3};
    case Tint::amber: return {0.96, 0.74, 0.32};
    case Tint::green: return {0.38, 0.84, 0.54};
    case Tint::blue: return {0.36, 0.62, 1.0};
    case Tint::pink: return {0.98, 0.46, 0.74};
    }
    return {};
}

TintColour edge(Tint tint)
{
    if (tint == Tint::ink || tint == Tint::amber) return {0.04, 0.04, 0.05};
    return {1, 1, 1};
}

} // namespace RodeDid
