#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/Looks/LooksPart.h"

namespace EditorFeature {

// Whether each look differs from its default is decided here, with the tolerances of its sliders: the
// sections and the inspector's reset button only read the answer.
struct LooksPartMapper {
    using Input = EditedRecording;
    using Output = LooksPart;

    LooksPart map(const EditedRecording& recording) const;

    CursorSectionViewModel cursor(const CursorLook& look, bool hasPointer) const;
    BackdropSectionViewModel backdrop(const BackdropLook& look) const;
    CameraSectionViewModel camera(const CameraLook& look, bool hasCamera) const;
};

} // namespace EditorFeature
