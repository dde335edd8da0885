#pragma once

#include "EditorFeature/Data/LocalDataSource/ExportsLocalDataSourcing.h"

namespace EditorFeature {

// A fresh exporter for every export, run on the pool.
class ExportsLocalDataSource final : public ExportsLocalDataSourcing {
public:
    AsyncKit::Task<void> exportTake(RodeDid::Take take, RodeDid::CursorStyle style,
                                    MediaKit::Exporter::Settings settings, std::filesystem::path destination,
                                    std::function<void(double)> progress) override;
};

} // namespace EditorFeature
