#pragma once

#include "EditorFeature/Data/Model/SoundFileDataModel.h"

#include <AsyncKit/Task.h>

#include <filesystem>
#include <optional>
#include <string>

namespace EditorFeature {

// Sound files the user adds to a recording, and the voices of camera clips. Both operations run off the GUI
// thread; the caller resumes where it was.
class SoundFilesLocalDataSourcing {
public:
    virtual ~SoundFilesLocalDataSourcing() = default;

    // None when the file cannot be opened or its length is unknown.
    virtual AsyncKit::Task<std::optional<SoundFileDataModel>> read(std::filesystem::path file) = 0;
    // Copies the file to folder/name, making the folder with any missing parents. Never replaces a file;
    // throws the file system's error.
    virtual AsyncKit::Task<void> copy(std::filesystem::path file, std::filesystem::path folder, std::string name) = 0;
};

} // namespace EditorFeature
