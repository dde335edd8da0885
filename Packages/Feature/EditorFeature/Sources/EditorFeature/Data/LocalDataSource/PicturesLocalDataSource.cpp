#include "EditorFeature/Data/LocalDataSource/PicturesLocalDataSource.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <MediaKit/Upright.h>

#include <cmath>
#include <memory>

namespace EditorFeature {

namespace {

AsyncKit::Task<std::optional<Picture>> still(std::filesystem::path video, double at)
{
    AsyncKit::expectOffMainThread("Making a still of a recording");
    // Media times of stills count in 1/600 s.
    const double moment = std::round(at * 600) / 600;
    // A video that cannot be read still gives a generator, whose pictures are missing.
    auto generator = MediaKit::Upright::generator(
        video, FoundationKit::Size{PicturesLocalDataSourcing::side, PicturesLocalDataSourcing::side});
    auto frame = generator->picture(moment);
    if (!frame || frame->isNull()) co_return std::nullopt;
    // The frame's pixels go with the frame: the still keeps a copy of its own.
    co_return Picture{std::make_shared<const QImage>(frame->image().copy())};
}

} // namespace

AsyncKit::Task<std::optional<Picture>> PicturesLocalDataSource::picture(std::filesystem::path video, double at)
{
    auto making = AsyncKit::spawn(AsyncKit::poolExecutor(), still(std::move(video), at));
    co_return co_await making;
}

} // namespace EditorFeature
