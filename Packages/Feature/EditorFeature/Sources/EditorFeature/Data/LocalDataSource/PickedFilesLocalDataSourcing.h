#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"

#include <AsyncKit/Task.h>

#include <filesystem>
#include <optional>
#include <string>

namespace EditorFeature {

// The open and save dialogs of the editor. GUI thread; each answer waits for the user.
class PickedFilesLocalDataSourcing {
public:
    virtual ~PickedFilesLocalDataSourcing() = default;

    // One file of the kind, or none when the dialog is dismissed.
    virtual AsyncKit::Task<std::optional<std::filesystem::path>> pick(PickedFileKind kind) = 0;
    // Where to write an export named `name` (without ".mp4"), or none when dismissed.
    virtual AsyncKit::Task<std::optional<std::filesystem::path>> chooseExportDestination(std::string name) = 0;
};

} // namespace EditorFeature
