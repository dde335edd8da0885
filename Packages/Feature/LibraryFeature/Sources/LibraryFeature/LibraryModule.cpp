#include "LibraryFeature/LibraryModule.h"

#include "LibraryFeature/StandInLibraryCoordinator.h"

namespace LibraryFeature {

LibraryModule::LibraryModule(std::shared_ptr<const LibraryFeatureInterface::LibraryDependencies> dependencies)
    : dependencies_(std::move(dependencies))
{
}

std::shared_ptr<CoordinatorsKit::Coordinator>
LibraryModule::getLibraryCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, LibraryFeatureInterface::LibraryHost)
{
    return std::make_shared<StandInLibraryCoordinator>(std::move(place), dependencies_->recordings());
}

} // namespace LibraryFeature
