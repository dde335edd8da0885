/*
 * Files each use case of the set into a store's dependency values under the static type of the
 * argument, so a use case added to the struct needs a line here as well before a store can get it.
 */
#include "RecordingFeature/Domain/UseCase/RecordingUseCases.h"

#include <StoreKit/DependencyValues.h>

namespace RecordingFeature {

void RecordingUseCases::inject(StoreKit::DependencyValues& values) const
{
    values.set(startRecording);
    values.set(stopRecording);
    values.set(streamCaptureStanding);
    values.set(pickRegion);
    values.set(getSourceChoice);
    values.set(keepSourceChoice);
    values.set(getSources);
    values.set(streamCameras);
    values.set(getCaptureChoices);
    values.set(keepCaptureChoice);
    values.set(streamPermissions);
    values.set(requestPermission);
    values.set(openPermissionSettings);
    values.set(isRecording);
    values.set(streamRecordingsMade);
    values.set(finishBeforeQuitting);
}

} // namespace RecordingFeature
