#pragma once

#include "EditorFeature/Data/Model/EditorLayoutDataModel.h"
#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <optional>
#include <string>

namespace EditorFeature {

struct EditorLayoutMapper {
    EditorLayoutMapper() = delete;

    // The stored layout, or the one a self-check script's layout word gives ("220", "folded", "alone"); a
    // scripted layout is never written back.
    static EditorLayout map(const EditorLayoutDataModel& stored, const std::optional<std::string>& scripted);
};

} // namespace EditorFeature
