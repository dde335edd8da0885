#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/Looks/LooksPart.h"

namespace EditorFeature {

// Turns every edited recording into what the looks sections show. Whether each look differs from its default
// is decided here, with the tolerances of its sliders: the sections and the inspector's reset button only read
// the answer. Pure: no clock, no settings.
struct LooksPartMapper {
    using Input = EditedRecording;
    using Output = LooksPart;

    LooksPart map(const EditedRecording& recording) const;

    CursorSectionViewModel cursor(const CursorLook& look, bool hasPointer) const;
    BackdropSectionViewModel backdrop(const BackdropLook& look) const;
    CameraSectionViewModel camera(const CameraLook& look, bool hasCamera) const;
    // Whether the look counts as the ready-made pointer preset: every invisible look is `hidden`; a visible one
    // matches the preset's style within the sliders' steps. Pressing, the picture and its anchor are not
    // compared, so at most one visible preset matches (the presets differ in shape).
    bool matches(const CursorLook& look, CursorPreset preset) const;
};

} // namespace EditorFeature
