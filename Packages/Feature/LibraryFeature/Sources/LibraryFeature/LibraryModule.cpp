/*
 * Turns the app's dependencies into one set of use cases and gives each new coordinator that same
 * set. The constructors delegate to the last one, which only stores its arguments; when
 * dependencies are given, `build` runs once on the way there. Panels opened in turn therefore
 * share one repository, while each gets a store of its own.
 */
#include "LibraryFeature/LibraryModule.h"

#include "LibraryFeature/Data/LocalDataSource/CarryingLocalDataSource.h"
#include "LibraryFeature/Data/LocalDataSource/CloudCopiesLocalDataSource.h"
#include "LibraryFeature/Data/LocalDataSource/IncomingFilesLocalDataSource.h"
#include "LibraryFeature/Data/LocalDataSource/ProjectsLocalDataSource.h"
#include "LibraryFeature/Data/LocalDataSource/RecordingsLocalDataSource.h"
#include "LibraryFeature/Data/LocalDataSource/ThumbnailsLocalDataSource.h"
#include "LibraryFeature/Data/Repository/LibraryRepository.h"
#include "LibraryFeature/LibraryCoordinator.h"

namespace LibraryFeature {

namespace {

// Recordings and incoming files are shared: the repository and the use cases are given the same
// source objects. Carrying bypasses the repository and goes to the use cases alone, while copies,
// projects and thumbnails go to the repository alone.
LibraryUseCases build(const LibraryFeatureInterface::LibraryDependencies& dependencies)
{
    auto recordings = std::make_shared<const RecordingsLocalDataSource>(
        dependencies.recordings(), dependencies.rename(), dependencies.trash(), dependencies.putBack(),
        dependencies.trashed(), dependencies.listing());
    auto carrying = std::make_shared<const CarryingLocalDataSource>(dependencies.carry(), dependencies.carried());
    auto incoming = std::make_shared<const IncomingFilesLocalDataSource>(dependencies.bringIn(), dependencies.incoming(),
                                                                         dependencies.giveUpIncoming());
    auto copies = std::make_shared<const CloudCopiesLocalDataSource>(dependencies.cloudCopies());
    auto projects = std::make_shared<const ProjectsLocalDataSource>(
        RodeDid::TakeProjectsFile(std::filesystem::path(dependencies.libraryPath())));
    auto thumbnails = std::make_shared<const ThumbnailsLocalDataSource>();
    // Makes no work: listening starts with the first reader of shelves.
    auto repository = LibraryRepository::make(recordings, incoming, copies, thumbnails, projects);
    return LibraryUseCases::live(repository, recordings, carrying, incoming);
}

} // namespace

LibraryModule::LibraryModule(const LibraryFeatureInterface::LibraryDependencies& dependencies)
    : LibraryModule(dependencies, LibraryWorkspace::live())
{
}

// The use cases are complete before any member is set. The fallback folder is the same library
// path the projects source is built from.
LibraryModule::LibraryModule(const LibraryFeatureInterface::LibraryDependencies& dependencies, LibraryWorkspace workspace)
    : LibraryModule(build(dependencies), std::move(workspace), std::filesystem::path(dependencies.libraryPath()))
{
}

LibraryModule::LibraryModule(LibraryUseCases useCases, LibraryWorkspace workspace, std::filesystem::path libraryFolder)
    : useCases_(std::move(useCases)), workspace_(std::move(workspace)), libraryFolder_(std::move(libraryFolder))
{
}

std::shared_ptr<CoordinatorsKit::Coordinator>
LibraryModule::getLibraryCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, LibraryFeatureInterface::LibraryHost host)
{
    // The use cases, workspace and folder are passed without a move, since the next panel needs
    // them again.
    return LibraryCoordinator::make(std::move(place), std::move(host), useCases_, workspace_, libraryFolder_);
}

} // namespace LibraryFeature
