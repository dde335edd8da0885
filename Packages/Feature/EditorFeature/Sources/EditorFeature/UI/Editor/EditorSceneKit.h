#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/OpeningScript.h"
#include "EditorFeature/Domain/UseCase/EditorUseCases.h"
#include "EditorFeature/Domain/UseCase/PlaybackUseCases.h"
#include "EditorFeature/Domain/UseCase/SceneCameraCaptureUseCases.h"
#include "EditorFeature/Slots/PlayerReplacer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace EditorFeature {

class CameraPreviewSlot;
class PlayerSlot;

// Everything one editor coordinator needs from the module, handed over whole so the coordinator never sees the
// module.
struct EditorSceneKit {
    EditorUseCases useCases;
    // GUI thread: the playback use cases that follow whichever player the slot holds.
    std::function<PlaybackUseCases(std::shared_ptr<PlayerSlot>)> playback;
    // GUI thread: the camera-capture use cases over the scene's camera slot.
    std::function<SceneCameraCaptureUseCases(std::shared_ptr<CameraPreviewSlot>)> cameraCapture;
    // GUI thread: a player taking over from the one it replaces, for the replacer.
    PlayerReplacer::MakePlayer replacingPlayer;
    // The layout to open with.
    EditorLayout layout;
    // What a self-check run does when the editor opens; none in ordinary use.
    std::optional<OpeningScript> opening;
    // The caption of the global stop-recording key, for the keyboard help.
    std::string stopRecordingKey;
    // The export sheet saves by itself, once, as soon as it knows the recording.
    bool savesExportAtOnce = false;
};

} // namespace EditorFeature
