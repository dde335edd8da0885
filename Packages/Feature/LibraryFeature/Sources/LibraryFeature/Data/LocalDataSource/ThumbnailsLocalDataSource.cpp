#include "LibraryFeature/Data/LocalDataSource/ThumbnailsLocalDataSource.h"

#include <AsyncKit/Executor.h>
#include <MediaKit/MediaCache.h>
#include <MediaKit/Upright.h>

#include <algorithm>
#include <cmath>

namespace LibraryFeature {

ThumbnailsLocalDataSource::ThumbnailsLocalDataSource() : cacheRoot_(MediaKit::MediaCache::root()) {}

ThumbnailsLocalDataSource::ThumbnailsLocalDataSource(std::optional<std::filesystem::path> cacheRoot)
    : cacheRoot_(std::move(cacheRoot))
{
}

std::string ThumbnailsLocalDataSource::momentKey(double moment)
{
    return std::to_string(std::llround(moment * 100));
}

AsyncKit::Task<std::shared_ptr<const QImage>> ThumbnailsLocalDataSource::picture(std::string videoPath, double moment) const
{
    co_return make(videoPath, moment);
}

std::shared_ptr<const QImage> ThumbnailsLocalDataSource::make(const std::string& videoPath, double moment) const
{
    // A decode here would stall the window for as long as it takes.
    AsyncKit::expectOffMainThread("Making a row picture");
    const std::filesystem::path video(videoPath);
    const std::string key = momentKey(moment);
    if (auto cached = MediaKit::MediaCache::loadThumbnail(cacheRoot_, video, key)) return cached;

    auto generator = MediaKit::Upright::generator(video, FoundationKit::Size{double(pictureSide), double(pictureSide)});
    // Any distance before the moment is allowed, so the key frame at or before it is taken: one decode.
    const double before = std::max(moment, 0.0) + 1;
    auto frame = generator->picture(moment, before, 0);
    if (!frame || frame->isNull()) return nullptr;
    auto image = std::make_shared<const QImage>(frame->image().copy());
    MediaKit::MediaCache::saveThumbnail(cacheRoot_, *image, video, key);
    return image;
}

} // namespace LibraryFeature
