#pragma once

#include <LibraryFeatureInterface/LibraryDependencies.h>
#include <LibraryFeatureInterface/LibraryFeatureProtocol.h>

#include <memory>

namespace LibraryFeature {

// Stands in for the library feature until it is built: its panel lists the recordings of its dependencies
// by name, as plain text.
class LibraryModule : public LibraryFeatureInterface::LibraryFeatureProtocol {
public:
    explicit LibraryModule(std::shared_ptr<const LibraryFeatureInterface::LibraryDependencies> dependencies);

    std::shared_ptr<CoordinatorsKit::Coordinator>
    getLibraryCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                          LibraryFeatureInterface::LibraryHost host) override;

private:
    std::shared_ptr<const LibraryFeatureInterface::LibraryDependencies> dependencies_;
};

} // namespace LibraryFeature
