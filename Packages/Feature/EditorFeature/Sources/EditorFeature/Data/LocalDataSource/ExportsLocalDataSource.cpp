/*
 * Forwards an export to MediaKit and returns its task as it is: this is no coroutine, so the
 * arguments are moved on during the call itself, and the run shares ownership of an exporter not
 * kept here.
 */
#include "EditorFeature/Data/LocalDataSource/ExportsLocalDataSource.h"

#include <memory>

namespace EditorFeature {

AsyncKit::Task<void> ExportsLocalDataSource::exportTake(RodeDid::Take take, RodeDid::CursorStyle style,
                                                        MediaKit::Exporter::Settings settings,
                                                        std::filesystem::path destination,
                                                        std::function<void(double)> progress)
{
    return MediaKit::Exporter::run(std::make_shared<MediaKit::Exporter>(), std::move(take), std::move(style), settings,
                                   std::move(destination), std::move(progress));
}

} // namespace EditorFeature
