#pragma once

#include "EditorFeature/Data/Model/PointerTrackDataModel.h"

#include <AsyncKit/Task.h>

#include <filesystem>
#include <optional>

namespace EditorFeature {

// Recordings' pointer files, summarised for the editor.
class PointerTracksLocalDataSourcing {
public:
    virtual ~PointerTracksLocalDataSourcing() = default;

    // Read off the GUI thread; none when the file is missing, damaged or inconsistent.
    virtual AsyncKit::Task<std::optional<PointerTrackDataModel>> pointer(std::filesystem::path file) = 0;
};

} // namespace EditorFeature
