#pragma once

#include "RecordingFeature/Domain/Model/CaptureStanding.h"
#include "RecordingFeature/Domain/UseCase/RecordingUseCases.h"

#include <AsyncKit/TaskHandle.h>
#include <RecordingFeatureInterface/RecordingDependencies.h>
#include <RecordingFeatureInterface/RecordingFeatureProtocol.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace RecordingFeature {

class CaptureChoicesLocalDataSourcing;
class CaptureMachinery;
class CaptureRepositoring;
class PermissionsLocalDataSourcing;
class SourcesLocalDataSourcing;

// The recording feature's composition root: one capture machinery, its data sources, the one capture
// repository and the live use cases, and a task that turns the repository's notices into the user's. Two use
// cases wait for the module's own first steps: a start waits until the notice reader is registered (so no
// notice of it is lost), and the first source-choice read waits until a scripted source kind is kept.
// GUI thread; the getters' closures hold the repository, never the module.
class RecordingModule : public RecordingFeatureInterface::RecordingFeatureProtocol {
public:
    using ShowNotice = std::function<void(std::string)>;

    explicit RecordingModule(std::shared_ptr<const RecordingFeatureInterface::RecordingDependencies> dependencies);
    RecordingModule(std::shared_ptr<CaptureRepositoring> repository, std::shared_ptr<SourcesLocalDataSourcing> sources,
                    std::shared_ptr<CaptureChoicesLocalDataSourcing> choices,
                    std::shared_ptr<PermissionsLocalDataSourcing> permissions, bool scriptedStart,
                    std::optional<RecordingFeatureInterface::RecordingSourceKind> scriptedSourceKind,
                    ShowNotice showNotice);
    ~RecordingModule() override;
    RecordingModule(const RecordingModule&) = delete;
    RecordingModule& operator=(const RecordingModule&) = delete;

    std::shared_ptr<CoordinatorsKit::Coordinator>
    getNewRecordingCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                               RecordingFeatureInterface::RecordingHost host) override;
    RecordingFeatureInterface::IsRecordingUseCase getIsRecordingUseCase() override;
    RecordingFeatureInterface::StreamRecordingStandingUseCase getStreamRecordingStandingUseCase() override;
    RecordingFeatureInterface::StreamRecordingsMadeUseCase getStreamRecordingsMadeUseCase() override;
    RecordingFeatureInterface::StopRecordingUseCase getStopRecordingUseCase() override;
    RecordingFeatureInterface::FinishBeforeQuittingUseCase getFinishBeforeQuittingUseCase() override;

    const RecordingUseCases& useCases() const { return useCases_; }

    // The application's standing for the feature's: the same case with the same payload.
    static RecordingFeatureInterface::RecordingStanding standing(const CaptureStanding& standing);
    // The text the user reads for an interrupted take.
    static std::string endedEarlyNotice(const std::string& reason);
    static std::string picturesLostNotice(int lost, int pictures);

private:
    RecordingModule(const std::shared_ptr<CaptureMachinery>& machinery, const RecordingFeatureInterface::RecordingDependencies& dependencies);

    RecordingUseCases useCases_;
    bool scriptedStart_ = false;
    AsyncKit::TaskHandle<void> tending_;
};

} // namespace RecordingFeature
