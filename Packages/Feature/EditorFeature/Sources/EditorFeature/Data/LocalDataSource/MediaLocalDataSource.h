#pragma once

#include "EditorFeature/Data/LocalDataSource/MediaLocalDataSourcing.h"

namespace EditorFeature {

// The media work over MediaKit; files are brought in, takes spliced and sound matched on the pool.
class MediaLocalDataSource final : public MediaLocalDataSourcing {
public:
    // New takes go into `library` (empty: the process's library folder).
    explicit MediaLocalDataSource(std::filesystem::path library = {});

    AsyncKit::Task<RodeDid::Take> makeRecording(std::filesystem::path file,
                                                std::function<void(double)> progress) override;
    AsyncKit::Task<RodeDid::Take> splice(RodeDid::Take guest, RodeDid::Take host, double at,
                                         std::function<void(double)> progress) override;
    AsyncKit::Task<std::optional<SoundMatchDataModel>> matchSound(std::filesystem::path of,
                                                                  std::filesystem::path in) override;
    void copyVideo(const RodeDid::Take& take, const std::filesystem::path& to) override;
    void copyFile(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void keepReplaced(const RodeDid::Take& before, const RodeDid::Take& after) override;
    bool bringBack(const RodeDid::Take& take) override;

private:
    std::filesystem::path library_;
};

} // namespace EditorFeature
