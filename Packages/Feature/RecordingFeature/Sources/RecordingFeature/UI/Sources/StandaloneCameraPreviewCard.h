#pragma once

#include "RecordingFeature/UI/NewRecording/NewRecordingStore.h"

#include <QWidget>

namespace CaptureKit {
class CameraPreviewSurface;
}
namespace DesignKit {
class LineButton;
class WrappedText;
}

namespace RecordingFeature {

// With the camera alone as the source: the request for camera access while it was never asked or was
// refused, else the chosen camera's live picture, else nothing (the card hides).
class StandaloneCameraPreviewCard : public QWidget {
    Q_OBJECT
public:
    enum class Shows { nothing, access, preview };

    explicit StandaloneCameraPreviewCard(NewRecordingStore store, QWidget* parent = nullptr);

    Shows shows() const { return shows_; }
    QWidget* accessCard() const { return access_; }
    DesignKit::WrappedText* accessText() const { return accessText_; }
    DesignKit::LineButton* allowButton() const { return allow_; }
    DesignKit::LineButton* settingsButton() const { return settings_; }
    QWidget* preview() const { return preview_; }
    CaptureKit::CameraPreviewSurface* surface() const { return surface_; }

private:
    struct Look {
        std::optional<PermissionsViewModel> permissions;
        std::optional<std::string> cameraID;
        bool isActive = false;
        bool operator==(const Look&) const = default;
    };
    static Look lookOf(const NewRecordingReducer::State& state);
    void show(const Look& look);

    NewRecordingStore store_;
    Shows shows_ = Shows::nothing;
    QWidget* access_ = nullptr;
    DesignKit::WrappedText* accessText_ = nullptr;
    DesignKit::LineButton* allow_ = nullptr;
    DesignKit::LineButton* settings_ = nullptr;
    QWidget* preview_ = nullptr;
    CaptureKit::CameraPreviewSurface* surface_ = nullptr;
};

} // namespace RecordingFeature
