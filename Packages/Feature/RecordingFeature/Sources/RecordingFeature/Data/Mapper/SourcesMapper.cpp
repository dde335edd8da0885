/*
 * Converts the data layer's displays, windows and cameras into the listing the domain works with.
 * Each list keeps its order and length: nothing is filtered, sorted or merged here. The loaded
 * flag and failure are carried over unchanged, so an empty listing can still tell whether loading
 * finished or failed.
 */
#include "RecordingFeature/Data/Mapper/SourcesMapper.h"

namespace RecordingFeature {

namespace {

CameraDevice::Kind sourcesMapperKindOf(CameraDataModel::Kind kind)
{
    switch (kind) {
    case CameraDataModel::Kind::builtIn: return CameraDevice::Kind::builtIn;
    case CameraDataModel::Kind::external: return CameraDevice::Kind::external;
    case CameraDataModel::Kind::continuity: return CameraDevice::Kind::continuity;
    }
    // A value outside the enumerators is treated as an external camera.
    return CameraDevice::Kind::external;
}

} // namespace

CameraDevice SourcesMapper::map(const CameraDataModel& camera) { return {camera.id, camera.name, sourcesMapperKindOf(camera.kind)}; }

SourceListing SourcesMapper::map(const SourcesDataModel& sources, const std::vector<CameraDataModel>& cameras)
{
    SourceListing listing;
    listing.displays.reserve(sources.displays.size());
    for (const auto& display : sources.displays)
        listing.displays.push_back({SourceCard::Subject::display(display.id, display.screenName), display.frame, display.picture});
    listing.windows.reserve(sources.windows.size());
    for (const auto& window : sources.windows)
        listing.windows.push_back(
            {SourceCard::Subject::window(window.id, window.appName, window.title), window.frame, window.picture});
    listing.cameras.reserve(cameras.size());
    // Uses the single-camera overload above, so a camera converts the same way alone or in a
    // listing.
    for (const auto& camera : cameras) listing.cameras.push_back(map(camera));
    listing.isLoaded = sources.isLoaded;
    listing.failure = sources.failure;
    return listing;
}

} // namespace RecordingFeature
