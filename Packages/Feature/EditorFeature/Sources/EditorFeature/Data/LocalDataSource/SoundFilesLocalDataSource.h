#pragma once

#include "EditorFeature/Data/LocalDataSource/SoundFilesLocalDataSourcing.h"

namespace EditorFeature {

// Reads sound files with MediaKit's reader and copies them, both on the pool.
class SoundFilesLocalDataSource final : public SoundFilesLocalDataSourcing {
public:
    AsyncKit::Task<std::optional<SoundFileDataModel>> read(std::filesystem::path file) override;
    AsyncKit::Task<void> copy(std::filesystem::path file, std::filesystem::path folder, std::string name) override;

    // The facts of a file, read where the caller is; none when MediaKit cannot read it.
    static std::optional<SoundFileDataModel> facts(const std::filesystem::path& file);
};

} // namespace EditorFeature
