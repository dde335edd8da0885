#pragma once

#include <LibraryFeature/Data/LocalDataSource/ThumbnailsLocalDataSourcing.h>

#include <filesystem>
#include <optional>
#include <string>

namespace LibraryFeature {

// Row pictures taken from videos, each made once and kept as a JPEG in the media cache's "thumbnails"
// folder, named by the video's path, size, modification time and the moment in hundredths of a second.
// A changed video gets a new name, so a stale picture is never found.
class ThumbnailsLocalDataSource final : public ThumbnailsLocalDataSourcing {
public:
    // Over the program's cache folder.
    ThumbnailsLocalDataSource();
    // Over the given cache folder; none keeps nothing and makes each picture from its video.
    explicit ThumbnailsLocalDataSource(std::optional<std::filesystem::path> cacheRoot);

    // Blocks on the disk and the decoder: for pool threads only (checked in debug builds).
    AsyncKit::Task<std::shared_ptr<const QImage>> picture(std::string videoPath, double moment) const override;

    // The last part of a picture's cache key: the moment in hundredths of a second, halves away from zero.
    static std::string momentKey(double moment);
    // The longer side of a picture, at most.
    static constexpr int pictureSide = 240;

private:
    std::shared_ptr<const QImage> make(const std::string& videoPath, double moment) const;

    std::optional<std::filesystem::path> cacheRoot_;
};

} // namespace LibraryFeature
