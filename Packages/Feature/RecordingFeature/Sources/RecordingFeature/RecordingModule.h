#pragma once

#include <AsyncKit/Fanout.h>
#include <RecordingFeatureInterface/RecordingDependencies.h>
#include <RecordingFeatureInterface/RecordingFeatureProtocol.h>

#include <memory>

namespace RecordingFeature {

// Stands in for the recording feature until it is built, keeping the window's contracts: the new-recording
// screen is a labelled placeholder, nothing is ever under way (standing idle, no takes made, and those
// streams stay open while the module lives), and stopping or finishing before quitting returns at once.
class RecordingModule : public RecordingFeatureInterface::RecordingFeatureProtocol {
public:
    explicit RecordingModule(std::shared_ptr<const RecordingFeatureInterface::RecordingDependencies> dependencies);

    std::shared_ptr<CoordinatorsKit::Coordinator>
    getNewRecordingCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                               RecordingFeatureInterface::RecordingHost host) override;
    RecordingFeatureInterface::IsRecordingUseCase getIsRecordingUseCase() override;
    RecordingFeatureInterface::StreamRecordingStandingUseCase getStreamRecordingStandingUseCase() override;
    RecordingFeatureInterface::StreamRecordingsMadeUseCase getStreamRecordingsMadeUseCase() override;
    RecordingFeatureInterface::StopRecordingUseCase getStopRecordingUseCase() override;
    RecordingFeatureInterface::FinishBeforeQuittingUseCase getFinishBeforeQuittingUseCase() override;

private:
    std::shared_ptr<const RecordingFeatureInterface::RecordingDependencies> dependencies_;
    // Never sent on: they keep their readers open.
    std::shared_ptr<AsyncKit::Fanout<RecordingFeatureInterface::RecordingStanding>> standing_;
    std::shared_ptr<AsyncKit::Fanout<FoundationKit::Uuid>> made_;
};

} // namespace RecordingFeature
