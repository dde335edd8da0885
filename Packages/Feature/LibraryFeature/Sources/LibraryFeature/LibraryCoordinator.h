#pragma once

#include <LibraryFeature/Domain/UseCase/LibraryUseCases.h>
#include <LibraryFeature/LibraryWorkspace.h>
#include <LibraryFeature/UI/LibraryReducer.h>
#include <LibraryFeature/UI/SceneOutput/LibrarySceneOutput.h>

#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/SceneOutputRelay.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <LibraryFeatureInterface/LibraryHost.h>
#include <StoreKit/Store.h>

#include <filesystem>
#include <memory>

namespace LibraryFeature {

// Places the library panel over a store of its own and turns the panel's requests into calls on the host that
// placed it and on the workspace. The store reaches it through a relay that holds it weakly, so the two form
// no cycle; requests after it finished are dropped. GUI thread.
class LibraryCoordinator final : public CoordinatorsKit::Coordinator,
                                 public CoordinatorsKit::SceneDelegating<LibrarySceneOutput> {
public:
    // `libraryFolder` is revealed in place of a recording folder that no longer exists.
    static std::shared_ptr<LibraryCoordinator> make(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                    LibraryFeatureInterface::LibraryHost host,
                                                    const LibraryUseCases& useCases, LibraryWorkspace workspace,
                                                    std::filesystem::path libraryFolder);

    CoordinatorsKit::StartStrategy build() override;
    void willFinish() override;
    void handle(const LibrarySceneOutput& output) override;

    StoreKit::Store<LibraryReducer>& store() { return *store_; }

private:
    LibraryCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, LibraryFeatureInterface::LibraryHost host,
                       LibraryWorkspace workspace, std::filesystem::path libraryFolder,
                       std::unique_ptr<StoreKit::Store<LibraryReducer>> store);

    std::shared_ptr<CoordinatorsKit::ScenePlace> place_;
    LibraryFeatureInterface::LibraryHost host_;
    LibraryWorkspace workspace_;
    std::filesystem::path libraryFolder_;
    std::unique_ptr<StoreKit::Store<LibraryReducer>> store_;
};

} // namespace LibraryFeature
