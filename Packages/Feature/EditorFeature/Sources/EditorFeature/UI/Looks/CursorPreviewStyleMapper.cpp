/*
 * Translates the view model of the cursor sample into the style type that the preview surface
 * draws.
 */
#include "EditorFeature/UI/Looks/CursorPreviewStyleMapper.h"

#include "EditorFeature/Data/Mapper/CursorStyleMapper.h"
#include "EditorFeature/Data/Mapper/NameMapper.h"

namespace EditorFeature {

// Shape, click effect and tint have different types on the two sides and go through mappers; the
// rest is assigned directly. The picture's path and centring are passed on whatever the shape is.
RodeDid::CursorStyle CursorPreviewStyleMapper::map(const CursorPreviewViewModel& preview) const
{
    RodeDid::CursorStyle style;
    style.isVisible = preview.isVisible;
    style.shape = NameMapper::map<RodeDid::CursorStyle::Shape>(preview.shape);
    style.size = preview.size;
    style.tint = CursorStyleMapper::map(preview.tint);
    style.smoothing = preview.smoothing;
    style.click = NameMapper::map<RodeDid::CursorStyle::ClickEffect>(preview.click);
    style.shrinksOnPress = preview.shrinksOnPress;
    style.hidesWhenIdle = preview.hidesWhenIdle;
    style.trail = preview.trail;
    style.imagePath = preview.imagePath;
    style.imageCentred = preview.imageCentred;
    return style;
}

} // namespace EditorFeature
