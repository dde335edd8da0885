/*
 * Gathers the clients that reach the data layer into one value, which is built once from
 * repositories and data sources and then copied into the store of each scene. A screen reads a
 * client by its type and calls its execute; the function inside holds shared pointers to the
 * sources, so copies of the set act on the same state. Clients that belong to a single scene, such
 * as camera capture or waiting for playback to start, are not fields here and are injected apart.
 */
#pragma once

#include "EditorFeature/Domain/UseCase/AddAngleUseCase.h"
#include "EditorFeature/Domain/UseCase/AddSoundUseCase.h"
#include "EditorFeature/Domain/UseCase/AttachRecordedAngleUseCase.h"
#include "EditorFeature/Domain/UseCase/AttachRecordedWebcamUseCase.h"
#include "EditorFeature/Domain/UseCase/CancelExportUseCase.h"
#include "EditorFeature/Domain/UseCase/CarryRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/ChooseExportDestinationUseCase.h"
#include "EditorFeature/Domain/UseCase/ChooseFileUseCase.h"
#include "EditorFeature/Domain/UseCase/EditorPermissionsBridge.h"
#include "EditorFeature/Domain/UseCase/ExportOpenedUseCase.h"
#include "EditorFeature/Domain/UseCase/FinishBeforeQuittingUseCase.h"
#include "EditorFeature/Domain/UseCase/GetEditorLayoutUseCase.h"
#include "EditorFeature/Domain/UseCase/GetExportSettingsUseCase.h"
#include "EditorFeature/Domain/UseCase/GetPanelTabUseCase.h"
#include "EditorFeature/Domain/UseCase/GetRecordingFolderUseCase.h"
#include "EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h"
#include "EditorFeature/Domain/UseCase/GetRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/IsMouseDownUseCase.h"
#include "EditorFeature/Domain/UseCase/KeepEditorLayoutUseCase.h"
#include "EditorFeature/Domain/UseCase/KeepExportSettingsUseCase.h"
#include "EditorFeature/Domain/UseCase/KeepLookPictureUseCase.h"
#include "EditorFeature/Domain/UseCase/KeepPanelTabUseCase.h"
#include "EditorFeature/Domain/UseCase/LineUpAngleUseCase.h"
#include "EditorFeature/Domain/UseCase/OpenEditorPermissionSettingsUseCase.h"
#include "EditorFeature/Domain/UseCase/OpenPlayerUseCase.h"
#include "EditorFeature/Domain/UseCase/PutInRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/RedoUseCase.h"
#include "EditorFeature/Domain/UseCase/RenameRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/RequestEditorCapturePermissionUseCase.h"
#include "EditorFeature/Domain/UseCase/RevealInFinderUseCase.h"
#include "EditorFeature/Domain/UseCase/SaveRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/SignalRefusalUseCase.h"
#include "EditorFeature/Domain/UseCase/StartExportUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamAngleCandidatesUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamCarriedGuestUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamCarriedRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamEditNoticesUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamEditWorkUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamEditedRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamEditorCamerasUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamEditorCapturePermissionsUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamExportStandingUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamReleasedUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamTakeUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamVideosSavedUseCase.h"
#include "EditorFeature/Domain/UseCase/TellNoticeUseCase.h"
#include "EditorFeature/Domain/UseCase/TrashRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/UndoUseCase.h"

#include <EditorFeatureInterface/EditorScripted.h>

#include <memory>
#include <optional>

namespace StoreKit {
class DependencyValues;
}

namespace EditorFeature {

// Names alone are enough, since live takes each of these behind a shared pointer. A screen that
// includes this header therefore does not pull in the data layer.
class CameraDevicesLocalDataSourcing;
class CarryRepositoring;
class EditorDefaultsLocalDataSourcing;
class EditsRepository;
class ExportRepositoring;
class LookPicturesLocalDataSourcing;
class PanelTabLocalDataSourcing;
class PickedFilesLocalDataSourcing;
class PlayersLocalDataSourcing;
class PointerButtonsLocalDataSourcing;
class RecordingsLocalDataSourcing;
class RefusalSoundLocalDataSourcing;
class WorkspaceLocalDataSourcing;

// Every use case an editor screen may call, one field each. The module builds the live set once; every scene
// and the export sheet get the same value, so all of them reach one edit engine, one export and one carry. No
// screen holds a repository: every road to the data layer passes through one of these.
struct EditorUseCases {
    // The elements are optional, so a reader must handle none as well as a recording.
    StreamEditedRecordingUseCase streamEditedRecording;
    StreamAngleCandidatesUseCase streamAngleCandidates;
    // Takes no id: the stream covers the whole edit engine, not one recording.
    StreamEditWorkUseCase streamEditWork;
    // Runs at once on the GUI thread and returns the stream without a task, unlike the three
    // streams above.
    StreamEditNoticesUseCase streamEditNotices;
    TellNoticeUseCase tellNotice;
    // Changes are grouped for undo by the step given with them, so a drag that sends five changes
    // with one step is taken back by a single undo.
    ChangeRecordingUseCase changeRecording;
    UndoUseCase undo;
    RedoUseCase redo;
    AddSoundUseCase addSound;
    // The moment may be left out here, while addSound and putInRecording need one.
    AddAngleUseCase addAngle;
    AttachRecordedWebcamUseCase attachRecordedWebcam;
    AttachRecordedAngleUseCase attachRecordedAngle;
    // The task carries no result, so a caller can await the end of the work but does not learn
    // from it how it went.
    LineUpAngleUseCase lineUpAngle;
    PutInRecordingUseCase putInRecording;
    RenameRecordingUseCase renameRecording;
    TrashRecordingUseCase trashRecording;
    // Answers nothing even on failure: unsaved changes are told as an edit notice instead.
    SaveRecordingUseCase saveRecording;
    GetRecordingPictureUseCase getRecordingPicture;
    // This client and the next three must be called on the GUI thread: their live functions check
    // the thread instead of moving to it, and return without a task.
    GetRecordingUseCase getRecording;
    StreamTakeUseCase streamTake;
    // Takes the take itself and not its id, so the take has to be read first, through getRecording
    // for instance.
    OpenPlayerUseCase openPlayer;
    CarryRecordingUseCase carryRecording;
    StreamCarriedGuestUseCase streamCarriedGuest;
    StreamReleasedUseCase streamReleased;
    StreamCarriedRecordingUseCase streamCarriedRecording;
    StreamExportStandingUseCase streamExportStanding;
    StreamVideosSavedUseCase streamVideosSaved;
    GetExportSettingsUseCase getExportSettings;
    KeepExportSettingsUseCase keepExportSettings;
    StartExportUseCase startExport;
    CancelExportUseCase cancelExport;
    ExportOpenedUseCase exportOpened;
    // Has to be awaited to the end before the program quits, since the task ends only when the
    // export side has finished.
    FinishBeforeQuittingUseCase finishBeforeQuitting;
    ChooseFileUseCase chooseFile;
    KeepLookPictureUseCase keepLookPicture;
    ChooseExportDestinationUseCase chooseExportDestination;
    // A layout word from the script is fixed when the set is built and is passed along on each
    // call.
    GetEditorLayoutUseCase getEditorLayout;
    KeepEditorLayoutUseCase keepEditorLayout;
    SignalRefusalUseCase signalRefusal;
    GetRecordingFolderUseCase getRecordingFolder;
    // The answer arrives through a task, so it tells the button's state when the GUI thread gets
    // to it, which may be later than the call.
    IsMouseDownUseCase isMouseDown;
    RevealInFinderUseCase revealInFinder;
    GetPanelTabUseCase getPanelTab;
    KeepPanelTabUseCase keepPanelTab;
    StreamEditorCamerasUseCase streamEditorCameras;
    // The names of these last three fields are shorter than those of their types, and a store
    // finds them by type.
    StreamEditorCapturePermissionsUseCase streamCapturePermissions;
    RequestEditorCapturePermissionUseCase requestCapturePermission;
    OpenEditorPermissionSettingsUseCase openPermissionSettings;

    // Over the repositories and data sources; making the set calls nothing on them. Whatever touches a
    // repository, the keeper, a player, a dialog or the pointer does so on the GUI thread; the defaults, the
    // kept tab, the look-picture copies and the camera list are used where they are called. Of the script only
    // the layout word is read here.
    static EditorUseCases live(std::shared_ptr<EditsRepository> edits, std::shared_ptr<CarryRepositoring> carry,
                               std::shared_ptr<ExportRepositoring> exports,
                               std::shared_ptr<PickedFilesLocalDataSourcing> picked,
                               std::shared_ptr<LookPicturesLocalDataSourcing> lookPictures,
                               std::shared_ptr<EditorDefaultsLocalDataSourcing> defaults,
                               std::shared_ptr<RefusalSoundLocalDataSourcing> refusal,
                               std::shared_ptr<RecordingsLocalDataSourcing> recordings,
                               std::shared_ptr<PointerButtonsLocalDataSourcing> buttons,
                               std::shared_ptr<WorkspaceLocalDataSourcing> workspace,
                               std::shared_ptr<PlayersLocalDataSourcing> players,
                               std::shared_ptr<PanelTabLocalDataSourcing> panelTab,
                               std::shared_ptr<CameraDevicesLocalDataSourcing> cameras,
                               EditorPermissionsBridge permissions,
                               std::optional<EditorFeatureInterface::EditorScripted> scripted);

    // Writes all of them into a store's dependencies, each under its own type.
    void inject(StoreKit::DependencyValues& values) const;
};

} // namespace EditorFeature
