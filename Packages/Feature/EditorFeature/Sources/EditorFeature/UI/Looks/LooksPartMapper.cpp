#include "EditorFeature/UI/Looks/LooksPartMapper.h"

#include "EditorFeature/Data/Mapper/BackdropMapper.h"
#include "EditorFeature/Data/Mapper/CursorStyleMapper.h"

#include <MappingKit/Mapping.h>

#include <cmath>

namespace EditorFeature {

static_assert(MappingKit::Mapping<LooksPartMapper>);

namespace {

bool apart(double a, double b, double tolerance)
{
    return std::abs(a - b) > tolerance;
}

CursorPreviewViewModel previewOf(const CursorLook& look)
{
    return {look.isVisible,     look.shape,         look.size,  look.tint,      look.smoothing,   look.click,
            look.shrinksOnPress, look.hidesWhenIdle, look.trail, look.imagePath, look.imageCentred};
}

} // namespace

const LooksPart& LooksPart::initial()
{
    static const LooksPart part = LooksPartMapper{}.map(EditedRecording::preview());
    return part;
}

LooksPart LooksPartMapper::map(const EditedRecording& recording) const
{
    return {cursor(recording.cursor, recording.hasPointer),
            backdrop(recording.backdrop),
            camera(recording.camera, recording.hasCamera),
            previewOf(recording.cursor),
            recording.cursor.imagePath.has_value(),
            recording.backdrop.imagePath.has_value()};
}

// The picture and its anchor take no part in "modified".
CursorSectionViewModel LooksPartMapper::cursor(const CursorLook& look, bool hasPointer) const
{
    static const CursorLook standard = CursorStyleMapper::map(RodeDid::CursorStyle{});
    const bool isModified = look.isVisible != standard.isVisible || look.shape != standard.shape ||
                            apart(look.size, standard.size, 0.02) || look.tint != standard.tint ||
                            apart(look.smoothing, standard.smoothing, 0.02) || look.click != standard.click ||
                            look.shrinksOnPress != standard.shrinksOnPress ||
                            look.hidesWhenIdle != standard.hidesWhenIdle || look.trail != standard.trail;
    return {hasPointer, look.isVisible, isModified};
}

// The picture takes no part in "modified".
BackdropSectionViewModel LooksPartMapper::backdrop(const BackdropLook& look) const
{
    static const BackdropLook standard = BackdropMapper::map(RodeDid::Backdrop{});
    const bool isModified = look.isOn != standard.isOn || look.ground != standard.ground ||
                            apart(look.margin, 0.07, 0.005) || apart(look.rounding, 0.022, 0.002) ||
                            apart(look.shadow, 0.6, 0.02) || look.shape != standard.shape;
    return {look.isOn, isModified};
}

CameraSectionViewModel LooksPartMapper::camera(const CameraLook& look, bool hasCamera) const
{
    const bool isModified = !look.isOn || look.shape != CameraShape::circle || apart(look.size, 0.18, 0.01) ||
                            apart(look.x, 1, 0.01) || apart(look.y, 1, 0.01) || !look.mirrored;
    return {hasCamera, look.isOn, look.mirrored, isModified};
}

} // namespace EditorFeature
