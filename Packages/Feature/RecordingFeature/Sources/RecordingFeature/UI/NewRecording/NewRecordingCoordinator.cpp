/*
 * Builds the new-recording screen and ties it to its host. The make function creates the
 * coordinator with its relay and store, then connects the relay; from then on an output of the
 * reducer passes through the scene delegate and the relay to handle, which calls the host. The
 * scene made by build shows that same store, and willFinish tells the store that the scene is
 * over.
 */
#include "RecordingFeature/UI/NewRecording/NewRecordingCoordinator.h"

#include "RecordingFeature/UI/NewRecording/NewRecordingView.h"
#include "RecordingFeature/UI/SceneOutput/RecordingSceneDelegate.h"

namespace RecordingFeature {

namespace {

NewRecordingReducer::State initialState(bool scriptedStart)
{
    NewRecordingReducer::State state;
    state.scriptedStart = scriptedStart;
    return state;
}

} // namespace

std::shared_ptr<NewRecordingCoordinator> NewRecordingCoordinator::make(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                                       RecordingFeatureInterface::RecordingHost host,
                                                                       const RecordingUseCases& useCases,
                                                                       bool scriptedStart)
{
    // The constructor is public because make_shared has to reach it; its private Key type points
    // callers to make, which also connects the relay.
    auto coordinator = std::make_shared<NewRecordingCoordinator>(Key{}, std::move(place), std::move(host), useCases,
                                                                 scriptedStart);
    // The relay is given a shared pointer to the coordinator, which does not exist until
    // make_shared has returned, so this cannot move into the constructor.
    coordinator->relay_->connect(coordinator);
    return coordinator;
}

// The relay is made before the members because two of them need the same one: relay_ keeps it, and
// the store's delegate captures it.
NewRecordingCoordinator::NewRecordingCoordinator(Key, std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                 RecordingFeatureInterface::RecordingHost host,
                                                 const RecordingUseCases& useCases, bool scriptedStart)
    : NewRecordingCoordinator(std::move(place), std::move(host), useCases, scriptedStart, std::make_shared<Relay>())
{
}

NewRecordingCoordinator::NewRecordingCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                 RecordingFeatureInterface::RecordingHost host,
                                                 const RecordingUseCases& useCases, bool scriptedStart,
                                                 std::shared_ptr<Relay> relay)
    : relay_(relay),
      place_(std::move(place)),
      host_(std::move(host)),
      store_(initialState(scriptedStart), NewRecordingReducer{}, [&useCases, relay](StoreKit::DependencyValues& values) {
          useCases.inject(values);
          // The relay only: the store must not keep its coordinator.
          values.set(RecordingSceneDelegate{[relay](RecordingSceneOutput output) { relay->send(output); }});
      })
{
}

CoordinatorsKit::StartStrategy NewRecordingCoordinator::build()
{
    // The closure captures a view of the store and not the coordinator itself.
    CoordinatorsKit::HostedScene scene([view = store_.view()] { return new NewRecordingView(view); });
    return CoordinatorsKit::StartStrategy::sync(
        CoordinatorsKit::DisplayType::scene(std::move(scene), CoordinatorsKit::SceneTransitionStyle::place(place_)));
}

void NewRecordingCoordinator::willFinish()
{
    // The reducer answers by cancelling its stream of standings and passing the end on to both
    // child steps.
    store_.send(NewRecordingReducer::Internal{NewRecordingReducer::SceneFinished{}});
}

void NewRecordingCoordinator::handle(const RecordingSceneOutput& output)
{
    switch (output) {
    case RecordingSceneOutput::back:
        // A host may leave a callback unset, and the output is then dropped.
        if (host_.back) host_.back();
        return;
    case RecordingSceneOutput::permissions:
        if (host_.showPermissions) host_.showPermissions();
        return;
    }
}

} // namespace RecordingFeature
