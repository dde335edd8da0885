#pragma once

#include "EditorFeature/UI/EmptyEditor/EmptyEditorReducer.h"
#include "EditorFeature/UI/EmptyEditor/EmptyEditorSceneOutput.h"

#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/SceneOutputRelay.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <EditorFeatureInterface/EditorHost.h>
#include <StoreKit/Store.h>

#include <memory>

namespace EditorFeature {

// Owns the editor's place while no recording is open: its store, given the host's bring-in, choose and files
// under way, and the hand-over of the record button to the host. The store's delegate sends through a relay
// that holds the coordinator weakly. GUI thread only.
class EmptyEditorCoordinator final : public CoordinatorsKit::Coordinator,
                                     public CoordinatorsKit::SceneDelegating<EmptyEditorSceneOutput> {
    struct Key {};

public:
    using Store = StoreKit::Store<EmptyEditorReducer>;

    // Made, connected to its relay, not started.
    static std::shared_ptr<EmptyEditorCoordinator> make(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                        EditorFeatureInterface::EditorHost host);
    EmptyEditorCoordinator(Key, std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                           EditorFeatureInterface::EditorHost host);

    CoordinatorsKit::StartStrategy build() override;
    void willFinish() override;
    void handle(const EmptyEditorSceneOutput& output) override;

    Store& store() { return store_; }

private:
    using Relay = CoordinatorsKit::SceneOutputRelay<EmptyEditorSceneOutput>;

    EmptyEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, EditorFeatureInterface::EditorHost host,
                           std::shared_ptr<Relay> relay);

    std::shared_ptr<Relay> relay_;
    std::shared_ptr<CoordinatorsKit::ScenePlace> place_;
    EditorFeatureInterface::EditorHost host_;
    Store store_;
};

} // namespace EditorFeature
