#pragma once

#include "RecordingFeature/Domain/UseCase/RecordingUseCases.h"
#include "RecordingFeature/UI/NewRecording/NewRecordingReducer.h"
#include "RecordingFeature/UI/SceneOutput/RecordingSceneOutput.h"

#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/SceneOutputRelay.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <RecordingFeatureInterface/RecordingHost.h>
#include <StoreKit/Store.h>

#include <memory>

namespace RecordingFeature {

// Owns the new-recording screen: its store (the sixteen use cases and a scene delegate injected), the scene
// shown in its place, and the hand-over of the screen's outputs to the host. The store's delegate sends
// through a relay that holds the coordinator weakly, so the store never keeps the coordinator alive and an
// output after finishing has begun reaches nobody. GUI thread only.
class NewRecordingCoordinator final : public CoordinatorsKit::Coordinator,
                                      public CoordinatorsKit::SceneDelegating<RecordingSceneOutput> {
    struct Key {};

public:
    using Store = StoreKit::Store<NewRecordingReducer>;

    // Made, connected to its relay, not started.
    static std::shared_ptr<NewRecordingCoordinator> make(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                         RecordingFeatureInterface::RecordingHost host,
                                                         const RecordingUseCases& useCases, bool scriptedStart);
    NewRecordingCoordinator(Key, std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                            RecordingFeatureInterface::RecordingHost host, const RecordingUseCases& useCases,
                            bool scriptedStart);

    // A new scene of the new-recording view over the store, into the place.
    CoordinatorsKit::StartStrategy build() override;
    // The screen stops following the recorder and its steps stop their work.
    void willFinish() override;
    void handle(const RecordingSceneOutput& output) override;

    Store& store() { return store_; }

private:
    using Relay = CoordinatorsKit::SceneOutputRelay<RecordingSceneOutput>;

    NewRecordingCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                            RecordingFeatureInterface::RecordingHost host, const RecordingUseCases& useCases,
                            bool scriptedStart, std::shared_ptr<Relay> relay);

    std::shared_ptr<Relay> relay_;
    std::shared_ptr<CoordinatorsKit::ScenePlace> place_;
    RecordingFeatureInterface::RecordingHost host_;
    Store store_;
};

} // namespace RecordingFeature
