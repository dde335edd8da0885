#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"

#include <filesystem>
#include <optional>
#include <string>

namespace EditorFeature {

// Keeps a copy of a picture chosen for the pointer or the backdrop, so the look does not depend on where the
// user's file lies.
class LookPicturesLocalDataSourcing {
public:
    virtual ~LookPicturesLocalDataSourcing() = default;

    // A new copy every call; its path, or none when the copy failed.
    virtual std::optional<std::string> keep(const std::filesystem::path& picture, LookPictureKind kind) = 0;
};

} // namespace EditorFeature
