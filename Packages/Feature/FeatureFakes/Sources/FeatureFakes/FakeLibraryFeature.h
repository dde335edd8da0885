/*
 * Hands out a placed coordinator per request and records the request. Host and coordinator are
 * pushed together, so the same index in both vectors means the same request.
 */
#pragma once

#include "FeatureFakes/FakeCoordinator.h"

#include <LibraryFeatureInterface/LibraryFeatureProtocol.h>

#include <vector>

namespace FeatureFakes {

// The library feature as a test drives it: its coordinator places the scene "library".
class FakeLibraryFeature : public LibraryFeatureInterface::LibraryFeatureProtocol {
public:
    // Set before asking for the coordinator: it decides then whether that one gets a place to
    // build into.
    bool failsBuild = false;
    std::vector<LibraryFeatureInterface::LibraryHost> hosts;
    std::vector<std::shared_ptr<FakeCoordinator>> coordinators;

    std::shared_ptr<CoordinatorsKit::Coordinator> getLibraryCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                                        LibraryFeatureInterface::LibraryHost host) override
    {
        hosts.push_back(std::move(host));
        coordinators.push_back(std::make_shared<FakeCoordinator>("library", into(std::move(place), failsBuild)));
        return coordinators.back();
    }
};

} // namespace FeatureFakes
