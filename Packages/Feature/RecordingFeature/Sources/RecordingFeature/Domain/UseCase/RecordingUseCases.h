#pragma once

#include "RecordingFeature/Domain/UseCase/FinishBeforeQuittingUseCase.h"
#include "RecordingFeature/Domain/UseCase/GetCaptureChoicesUseCase.h"
#include "RecordingFeature/Domain/UseCase/GetSourceChoiceUseCase.h"
#include "RecordingFeature/Domain/UseCase/GetSourcesUseCase.h"
#include "RecordingFeature/Domain/UseCase/IsRecordingUseCase.h"
#include "RecordingFeature/Domain/UseCase/KeepCaptureChoiceUseCase.h"
#include "RecordingFeature/Domain/UseCase/KeepSourceChoiceUseCase.h"
#include "RecordingFeature/Domain/UseCase/OpenPermissionSettingsUseCase.h"
#include "RecordingFeature/Domain/UseCase/PickRegionUseCase.h"
#include "RecordingFeature/Domain/UseCase/RequestPermissionUseCase.h"
#include "RecordingFeature/Domain/UseCase/StartRecordingUseCase.h"
#include "RecordingFeature/Domain/UseCase/StopRecordingUseCase.h"
#include "RecordingFeature/Domain/UseCase/StreamCamerasUseCase.h"
#include "RecordingFeature/Domain/UseCase/StreamCaptureStandingUseCase.h"
#include "RecordingFeature/Domain/UseCase/StreamPermissionsUseCase.h"
#include "RecordingFeature/Domain/UseCase/StreamRecordingsMadeUseCase.h"

#include <memory>

namespace StoreKit {
class DependencyValues;
}

namespace RecordingFeature {

class CaptureChoicesLocalDataSourcing;
class CaptureRepositoring;
class PermissionsLocalDataSourcing;
class SourcesLocalDataSourcing;

// The sixteen ways the screens and the application reach the capture repository and the data sources. The
// module builds the live set once; each screen's store gets it through inject().
struct RecordingUseCases {
    StartRecordingUseCase startRecording;
    StopRecordingUseCase stopRecording;
    StreamCaptureStandingUseCase streamCaptureStanding;
    PickRegionUseCase pickRegion;
    GetSourceChoiceUseCase getSourceChoice;
    KeepSourceChoiceUseCase keepSourceChoice;
    GetSourcesUseCase getSources;
    StreamCamerasUseCase streamCameras;
    GetCaptureChoicesUseCase getCaptureChoices;
    KeepCaptureChoiceUseCase keepCaptureChoice;
    StreamPermissionsUseCase streamPermissions;
    RequestPermissionUseCase requestPermission;
    OpenPermissionSettingsUseCase openPermissionSettings;
    IsRecordingUseCase isRecording;
    StreamRecordingsMadeUseCase streamRecordingsMade;
    FinishBeforeQuittingUseCase finishBeforeQuitting;

    // Over the repository and three data sources; making them calls nothing on them. Use cases over the
    // repository, the listing and the permissions do their work on the GUI thread; the two over the kept options
    // run where they are called. The camera and permission streams keep only their newest value.
    static RecordingUseCases live(std::shared_ptr<CaptureRepositoring> repository,
                                  std::shared_ptr<SourcesLocalDataSourcing> sources,
                                  std::shared_ptr<CaptureChoicesLocalDataSourcing> choices,
                                  std::shared_ptr<PermissionsLocalDataSourcing> permissions);

    // Writes all sixteen into a store's dependencies, each under its own type.
    void inject(StoreKit::DependencyValues& values) const;
};

} // namespace RecordingFeature
