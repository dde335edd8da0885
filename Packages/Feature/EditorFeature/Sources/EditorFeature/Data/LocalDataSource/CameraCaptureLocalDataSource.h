#pragma once

#include "EditorFeature/Data/LocalDataSource/CameraCaptureLocalDataSourcing.h"
#include "EditorFeature/Slots/CameraPreviewSlot.h"

#include <CaptureKit/CameraTakeRecorder.h>

#include <cstdint>
#include <memory>

namespace EditorFeature {

// The camera capture of one editor scene, over its camera slot, where all its state lives. Each start makes
// a new recorder, opened on the pool; its frames reach the two feeds from the recorder's queue through the
// feeds' handles. Clips go to the process's temporary folder as "vantrel-edcam-<id>.mov" and
// "vantrel-edmic-<id>.m4a" (8 hexadecimal digits of a new identifier, shared by both).
//
// The newest call wins: a start that finds, once its camera is open, that a start, stop or cancel came
// meanwhile or that the editor closed cancels its recorder and throws AsyncKit::CancellationError without
// touching the slot; so does a start after the editor closed.
class CameraCaptureLocalDataSource final : public CameraCaptureLocalDataSourcing {
public:
    // Frames a second of a clip.
    static constexpr int fps = 30;
    // What the player decodes while a clip records: a 1080p60 take. Counted against the clip's HEVC budget, it
    // gives the clip H.264, which a machine busy with the playing take keeps up with (HEVC lost pictures).
    static constexpr std::int64_t playingPixelRate = 1920LL * 1080 * 60;

    // Recorders are made with `environment`; its unset members are the process's camera hub and microphone.
    explicit CameraCaptureLocalDataSource(std::shared_ptr<CameraPreviewSlot> slot,
                                          CaptureKit::CameraTakeRecorder::Environment environment = {});

    AsyncKit::Task<void> start(std::string deviceID, bool microphone) override;
    AsyncKit::Task<void> begin(std::optional<double> from) override;
    AsyncKit::Task<RecordedCameraClip> stop(double offset) override;
    void cancel() override;
    void discardFiles() override;

    const std::shared_ptr<CameraPreviewSlot> slot;

private:
    CaptureKit::CameraTakeRecorder::Environment environment_;
};

} // namespace EditorFeature
