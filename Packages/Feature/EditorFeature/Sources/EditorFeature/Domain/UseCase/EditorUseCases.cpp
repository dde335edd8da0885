/*
 * Hands a built set of use cases to a store by copying each field into its dependency values. The
 * key is not written here: it follows from the type of the value, so no two fields may share a
 * type. The set itself stays unchanged and can fill as many stores as there are scenes.
 */
#include "EditorFeature/Domain/UseCase/EditorUseCases.h"

#include <StoreKit/DependencyValues.h>

namespace EditorFeature {

// A new field needs a line here too. Without it a store running on live values reads the type's
// own liveValue, which for a client declared with a tail stops the program.
void EditorUseCases::inject(StoreKit::DependencyValues& values) const
{
    values.set(streamEditedRecording);
    values.set(streamAngleCandidates);
    values.set(streamEditWork);
    values.set(streamEditNotices);
    values.set(tellNotice);
    values.set(changeRecording);
    values.set(undo);
    values.set(redo);
    values.set(addSound);
    values.set(addAngle);
    values.set(attachRecordedWebcam);
    values.set(attachRecordedAngle);
    values.set(lineUpAngle);
    values.set(putInRecording);
    values.set(renameRecording);
    values.set(trashRecording);
    values.set(saveRecording);
    values.set(getRecordingPicture);
    values.set(getRecording);
    values.set(streamTake);
    values.set(openPlayer);
    values.set(carryRecording);
    values.set(streamCarriedGuest);
    values.set(streamReleased);
    values.set(streamCarriedRecording);
    values.set(streamExportStanding);
    values.set(streamVideosSaved);
    values.set(getExportSettings);
    values.set(keepExportSettings);
    values.set(startExport);
    values.set(cancelExport);
    values.set(exportOpened);
    values.set(finishBeforeQuitting);
    values.set(chooseFile);
    values.set(keepLookPicture);
    values.set(chooseExportDestination);
    values.set(getEditorLayout);
    values.set(keepEditorLayout);
    values.set(signalRefusal);
    values.set(getRecordingFolder);
    values.set(isMouseDown);
    values.set(revealInFinder);
    values.set(getPanelTab);
    values.set(keepPanelTab);
    values.set(streamEditorCameras);
    values.set(streamCapturePermissions);
    values.set(requestCapturePermission);
    values.set(openPermissionSettings);
}

} // namespace EditorFeature
