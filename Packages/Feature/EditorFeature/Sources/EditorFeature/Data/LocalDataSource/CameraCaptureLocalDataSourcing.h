#pragma once

#include "EditorFeature/Domain/Model/CameraValues.h"

#include <AsyncKit/Task.h>

#include <optional>
#include <string>

namespace EditorFeature {

// Recording a camera clip inside the editor, for one editor scene. The asynchronous operations may be called
// from any task; all four touch the scene's camera slot on the GUI thread only.
class CameraCaptureLocalDataSourcing {
public:
    virtual ~CameraCaptureLocalDataSourcing() = default;

    // Cancels a capture under way, deletes the files of earlier clips and records the camera (with the
    // microphone into a file of its own when asked and there is one) into new temporary files, showing it live
    // on the stage and in the camera card. Throws CaptureKit::CameraTakeRecorder::Failure, the slot left idle,
    // or AsyncKit::CancellationError when a newer call or the editor's closing overtook it.
    virtual AsyncKit::Task<void> start(std::string deviceID, bool microphone) = 0;
    // The started capture shows the camera but writes nothing until begun: from a host-clock moment (which may
    // have just passed), or from its next picture when none is given. Without a capture it does nothing.
    virtual AsyncKit::Task<void> begin(std::optional<double> from) = 0;
    // Ends the capture; its files wait in the slot to be attached and then discarded. `offset` is the playhead
    // when the capture began: a clip whose first picture came only after the moment it was begun from lies
    // that much later. Throws CaptureKit::CameraTakeRecorder::Failure: noFrames when nothing is
    // recording; the slot is idle whatever happens.
    virtual AsyncKit::Task<RecordedCameraClip> stop(double offset) = 0;
    // Stops the capture under way and deletes what it wrote; files of earlier clips stay. GUI thread.
    virtual void cancel() = 0;
    // Deletes the files of finished clips. GUI thread.
    virtual void discardFiles() = 0;
};

} // namespace EditorFeature
