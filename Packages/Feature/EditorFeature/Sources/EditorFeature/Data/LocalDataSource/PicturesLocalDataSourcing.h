#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"

#include <AsyncKit/Task.h>

#include <filesystem>
#include <optional>

namespace EditorFeature {

// Still pictures of recordings' videos.
class PicturesLocalDataSourcing {
public:
    virtual ~PicturesLocalDataSourcing() = default;

    // The picture at `at` seconds, at most `side` points each way; made off the GUI thread. None when the
    // video cannot give one.
    virtual AsyncKit::Task<std::optional<Picture>> picture(std::filesystem::path video, double at) = 0;

    static constexpr double side = 240;
};

} // namespace EditorFeature
