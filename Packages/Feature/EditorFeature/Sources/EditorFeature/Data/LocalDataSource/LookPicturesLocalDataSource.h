#pragma once

#include "EditorFeature/Data/LocalDataSource/LookPicturesLocalDataSourcing.h"

namespace EditorFeature {

// Copies into root/"Cursors" or root/"Backdrops" under a new random name with the picture's own ending.
// Never removes a copy.
class LookPicturesLocalDataSource final : public LookPicturesLocalDataSourcing {
public:
    explicit LookPicturesLocalDataSource(std::filesystem::path root = applicationSupport()) : root(std::move(root)) {}

    std::optional<std::string> keep(const std::filesystem::path& picture, LookPictureKind kind) override;

    // The program's folder of the user's data: $XDG_DATA_HOME/Vantrel.
    static std::filesystem::path applicationSupport();

    std::filesystem::path root;
};

} // namespace EditorFeature
