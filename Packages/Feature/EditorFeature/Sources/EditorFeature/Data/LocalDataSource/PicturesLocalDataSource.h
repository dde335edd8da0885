#pragma once

#include "EditorFeature/Data/LocalDataSource/PicturesLocalDataSourcing.h"

namespace EditorFeature {

// Stills made by MediaKit's upright generator on the pool, asked at the moment rounded to 1/600 s.
class PicturesLocalDataSource final : public PicturesLocalDataSourcing {
public:
    AsyncKit::Task<std::optional<Picture>> picture(std::filesystem::path video, double at) override;
};

} // namespace EditorFeature
