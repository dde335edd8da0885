#include "EditorFeature/Data/LocalDataSource/PointerTracksLocalDataSource.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

namespace EditorFeature {

PointerTrackDataModel PointerTracksLocalDataSource::summary(const RodeDid::CursorTrack& track)
{
    return PointerTrackDataModel{.isEmpty = track.isEmpty(),
                                 .clicks = track.clicks,
                                 .breaks = track.breaks.value_or(std::vector<double>{})};
}

namespace {

AsyncKit::Task<std::optional<PointerTrackDataModel>> summarising(std::filesystem::path file)
{
    auto track = RodeDid::CursorTrack::read(file);
    if (!track) co_return std::nullopt;
    co_return PointerTracksLocalDataSource::summary(*track);
}

} // namespace

AsyncKit::Task<std::optional<PointerTrackDataModel>> PointerTracksLocalDataSource::pointer(std::filesystem::path file)
{
    // A pointer file of a long recording takes a while to parse: never on the GUI thread.
    auto reading = AsyncKit::spawn(AsyncKit::poolExecutor(), summarising(std::move(file)));
    co_return co_await reading;
}

} // namespace EditorFeature
