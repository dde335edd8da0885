#pragma once

#include "LibraryFeatureInterface/LibraryHost.h"

#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/ScenePlace.h>

#include <memory>

namespace LibraryFeatureInterface {

// The library feature as the application reaches it, resolved from the module registry.
class LibraryFeatureProtocol {
public:
    virtual ~LibraryFeatureProtocol();

    // Main thread: a new coordinator, not started, whose start shows the library panel in the place and
    // turns the panel's requests into calls on the host.
    virtual std::shared_ptr<CoordinatorsKit::Coordinator>
    getLibraryCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, LibraryHost host) = 0;
};

} // namespace LibraryFeatureInterface
