#pragma once

#include "RecordingFeature/UI/NewRecording/NewRecordingStore.h"

#include <QWidget>

namespace CaptureKit {
class CameraPreviewSurface;
}

namespace RecordingFeature {

class OptionRowView;

// Step 2, "Options": sound, camera with the chosen camera's live picture, countdown and frame rate. With the
// camera alone as the source the camera row and picture are left out.
class OptionsStepView : public QWidget {
    Q_OBJECT
public:
    explicit OptionsStepView(NewRecordingStore store, QWidget* parent = nullptr);

    OptionRowView* soundRow() const { return sound_; }
    OptionRowView* cameraRow() const { return camera_; }
    OptionRowView* countdownRow() const { return countdown_; }
    OptionRowView* frameRateRow() const { return frameRate_; }
    // The camera row and the picture under it.
    QWidget* cameraGroup() const { return cameraGroup_; }
    QWidget* picture() const { return picture_; }
    CaptureKit::CameraPreviewSurface* surface() const { return surface_; }

private:
    struct Picture {
        std::optional<std::string> cameraID;
        bool isActive = false;
        bool operator==(const Picture&) const = default;
    };
    static Picture pictureOf(const NewRecordingReducer::State& state);
    void show(const OptionsViewModel& options);
    void showPicture(const Picture& picture);

    NewRecordingStore store_;
    OptionRowView* sound_ = nullptr;
    OptionRowView* camera_ = nullptr;
    OptionRowView* countdown_ = nullptr;
    OptionRowView* frameRate_ = nullptr;
    QWidget* cameraGroup_ = nullptr;
    QWidget* picture_ = nullptr;
    CaptureKit::CameraPreviewSurface* surface_ = nullptr;
};

} // namespace RecordingFeature
