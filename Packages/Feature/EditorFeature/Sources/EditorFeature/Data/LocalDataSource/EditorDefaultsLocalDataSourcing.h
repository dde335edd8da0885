#pragma once

#include "EditorFeature/Data/Model/EditorLayoutDataModel.h"
#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <filesystem>
#include <optional>

namespace EditorFeature {

// The editor's own settings in the user defaults: the tracks' height and folding, and the last export folder.
class EditorDefaultsLocalDataSourcing {
public:
    virtual ~EditorDefaultsLocalDataSourcing() = default;

    virtual EditorLayoutDataModel layout() const = 0;
    // The folder of the last chosen export while it still exists.
    virtual std::optional<std::filesystem::path> exportFolder() const = 0;
    // Nothing for a layout that does not remember (a scripted one).
    virtual void keepLayout(const EditorLayout& layout) = 0;
    // Remembers the chosen file's folder.
    virtual void keepExportFolder(const std::filesystem::path& chosenFile) = 0;
};

} // namespace EditorFeature
