#pragma once

#include "EditorFeature/UI/Carrying/PictureDropReducer.h"
#include "EditorFeature/UI/Editor/EditorStore.h"
#include "EditorFeature/UI/Stage/StageViewModel.h"

#include <MediaKit/Frame.h>

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <optional>

class QMimeData;

namespace DesignKit {
class BorderOverlay;
}
namespace MediaKit {
class PreviewSurface;
}

namespace EditorFeature {

class AimHintView;
class CameraPreviewSlot;
class CameraRecordingPill;
class PlayerSlot;
class ToldView;

// The picture of the open editor: the take player's preview surface (or a clear picture before there is one),
// at the recording's proportions inside the space given, with the recording pill or the aim hint at its top
// and the told message at its centre. A click plays or pauses unless a camera clip is being recorded; drags
// on the picture move the camera picture or aim the zoom; anything carried over it is reported and refused.
// It keeps nothing of its own: it draws what the store and the two slots hold.
class StageView : public QWidget {
    Q_OBJECT
public:
    StageView(EditorStore store, PlayerSlot* slot, CameraPreviewSlot* cameraSlot, QWidget* parent = nullptr);
    ~StageView() override;

    // Everything the stage reads from the store.
    struct Look {
        StageViewModel stage;
        bool isRecording = false;
        bool isStopping = false;
        bool liveTarget = false;
        QString liveTitle;
        bool mirrored = false;
        std::optional<FoundationKit::Uuid> aimedZoom;
        std::optional<PictureToldViewModel> told;
        bool operator==(const Look&) const = default;
    };
    static Look lookOf(const EditorReducer::State& state);

    // The rounded picture, its picture (the surface, or the clear one) and overlays, for tests.
    QWidget* frame() const { return frame_; }
    MediaKit::PreviewSurface* surface() const { return surface_; }
    // True while the live camera stands in for the recorded camera picture.
    bool showsLiveCamera() const { return surfaceIsLive_; }
    CameraRecordingPill* pill() const { return pill_; }
    AimHintView* aimHint() const { return hint_; }
    ToldView* told() const { return told_; }
    QColor borderColor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void draw(const Look& look);
    // Makes the picture anew when the player, its take or the live camera's standing no longer match it.
    void placePicture();
    bool wantsLiveCamera() const;
    void layOut();
    void clicked();
    void over(const QMimeData* data);

    EditorStore store_;
    QPointer<PlayerSlot> slot_;
    QPointer<CameraPreviewSlot> cameraSlot_;
    Look look_;

    QWidget* frame_;
    QWidget* picture_ = nullptr;
    MediaKit::PreviewSurface* surface_ = nullptr;
    // The player and camera help the surface was made with.
    const void* surfacePlayer_ = nullptr;
    std::string surfaceHelp_;
    bool surfaceIsLive_ = false;
    QWidget* corners_;
    DesignKit::BorderOverlay* border_;
    CameraRecordingPill* pill_ = nullptr;
    AimHintView* hint_ = nullptr;
    ToldView* told_ = nullptr;

    // The press under way, and whether it moved far enough to be no click.
    std::optional<QPointF> pressedAt_;
    bool pressMoved_ = false;
    // The surface ended the press itself (an aimed drag let go).
    bool surfaceEnded_ = false;
    bool forwarding_ = false;
};

} // namespace EditorFeature
