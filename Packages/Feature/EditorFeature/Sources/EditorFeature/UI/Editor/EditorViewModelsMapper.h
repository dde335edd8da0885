#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/UI/Editor/EditorParts.h"
#include "EditorFeature/UI/Header/HeaderPartMapper.h"
#include "EditorFeature/UI/Looks/LooksPartMapper.h"
#include "EditorFeature/UI/Timeline/TimelineParts.h"

namespace EditorFeature {

// Each edited recording into the parts of the root's children, once per recording.
struct EditorViewModelsMapper {
    using Input = EditedRecording;
    using Output = EditorParts;

    HeaderPartMapper header;
    LooksPartMapper looks;
    TimelinePartsMapper timeline;

    EditorParts map(const EditedRecording& recording) const;
};

} // namespace EditorFeature
