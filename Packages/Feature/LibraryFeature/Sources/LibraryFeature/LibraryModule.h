#pragma once

#include <LibraryFeature/Domain/UseCase/LibraryUseCases.h>
#include <LibraryFeature/LibraryWorkspace.h>

#include <LibraryFeatureInterface/LibraryDependencies.h>
#include <LibraryFeatureInterface/LibraryFeatureProtocol.h>

#include <filesystem>
#include <memory>

namespace LibraryFeature {

// The library feature: made once at start-up, it builds the data sources over the dependencies, the one
// repository and the use cases over it, and hands out a new panel coordinator each time it is asked. The
// repository lives as long as the use cases that hold it. GUI thread.
class LibraryModule : public LibraryFeatureInterface::LibraryFeatureProtocol {
public:
    explicit LibraryModule(const LibraryFeatureInterface::LibraryDependencies& dependencies);
    LibraryModule(const LibraryFeatureInterface::LibraryDependencies& dependencies, LibraryWorkspace workspace);
    // Ready-made use cases, for tests; `libraryFolder` is revealed when a recording's folder is gone.
    LibraryModule(LibraryUseCases useCases, LibraryWorkspace workspace, std::filesystem::path libraryFolder);

    std::shared_ptr<CoordinatorsKit::Coordinator>
    getLibraryCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                          LibraryFeatureInterface::LibraryHost host) override;

    const LibraryUseCases& useCases() const { return useCases_; }

private:
    LibraryUseCases useCases_;
    LibraryWorkspace workspace_;
    std::filesystem::path libraryFolder_;
};

} // namespace LibraryFeature
