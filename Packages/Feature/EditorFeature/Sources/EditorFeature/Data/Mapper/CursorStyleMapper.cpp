/*
 * Translates a take's cursor style into the editor's look, and the tint in both directions. Shape,
 * tint and click effect cross by case name through NameMapper; the other fields are copied as they
 * are.
 */
#include "EditorFeature/Data/Mapper/CursorStyleMapper.h"

#include "EditorFeature/Data/Mapper/NameMapper.h"

namespace EditorFeature {

CursorLook CursorStyleMapper::map(const RodeDid::CursorStyle& style)
{
    return CursorLook{.isVisible = style.isVisible,
                      .shape = NameMapper::map<CursorShape>(style.shape),
                      .size = style.size,
                      .tint = map(style.tint),
                      .smoothing = style.smoothing,
                      .click = NameMapper::map<ClickEffect>(style.click),
                      .shrinksOnPress = style.shrinksOnPress,
                      .hidesWhenIdle = style.hidesWhenIdle,
                      .trail = style.trail,
                      .imagePath = style.imagePath,
                      .imageCentred = style.imageCentred};
}

// The way back to the take, offered for the tint alone. The argument's enumeration type picks
// between this overload and the next.
RodeDid::CursorStyle::Tint CursorStyleMapper::map(CursorTint tint)
{
    return NameMapper::map<RodeDid::CursorStyle::Tint>(tint);
}

CursorTint CursorStyleMapper::map(RodeDid::CursorStyle::Tint tint)
{
    return NameMapper::map<CursorTint>(tint);
}

} // namespace EditorFeature
