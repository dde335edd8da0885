#pragma once

#include "EditorFeature/Domain/Model/Looks.h"
#include "EditorFeature/UI/CameraCapture/CameraCaptureReducer.h"

#include <DesignKit/SegmentedPill.h>
#include <StoreKit/Store.h>

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QVBoxLayout;

namespace CaptureKit {
class CameraPreviewSurface;
class LiveCameraFeed;
class LiveCameraFeedView;
} // namespace CaptureKit

namespace DesignKit {
class BorderOverlay;
class Chip;
class FlowLayout;
class InkButton;
class InspectorCard;
class LineButton;
class SwitchRow;
} // namespace DesignKit

namespace EditorFeature {

class CameraPreviewSlot;
class PanelNoteView;

using CameraCaptureStore = StoreKit::ScopedStore<CameraCaptureReducer::State, CameraCaptureReducer::Action>;

// The picture frame's size and corner radius, by where the clip goes and the overlay's shape.
struct CameraCaptureFrame {
    double width = 0;
    double height = 0;
    double radius = 0;

    static CameraCaptureFrame of(CameraCaptureTarget target, CameraShape shape);
    bool operator==(const CameraCaptureFrame&) const = default;
};

// The record button, or the stop button counting the seconds while a clip records.
class CameraRecordButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CameraRecordButton(QWidget* parent = nullptr);
    void setLook(bool isStop, const QString& title);
    bool isStop() const { return isStop_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isStop_ = false;
};

// The live picture in the clip's shape: the chosen camera through its own session before recording, the
// frames being recorded while recording, with the live badge.
class CameraShapePreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit CameraShapePreviewBox(QWidget* parent = nullptr);
    ~CameraShapePreviewBox() override;

    // `visible` is false while the card is hidden: the camera then closes.
    void present(const CameraCaptureViewModel& view, std::shared_ptr<CaptureKit::LiveCameraFeed> inspectorFeed,
              CameraShape shape, bool isMirrored, bool visible);

    // The picture at its size and corner radius.
    QWidget* previewFrame() const { return frame_; }
    CaptureKit::CameraPreviewSurface* surface() const { return surface_; }
    // Present only while the recorder's frames are shown.
    CaptureKit::LiveCameraFeedView* feedView() const { return feedView_; }
    QWidget* badge() const { return badge_; }
    const QColor& borderColor() const { return borderColor_; }
    const CameraCaptureFrame& frameSize() const { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    DesignKit::BorderOverlay* makeRim();

    QWidget* frame_;
    CaptureKit::CameraPreviewSurface* surface_;
    CaptureKit::LiveCameraFeedView* feedView_ = nullptr;
    DesignKit::BorderOverlay* rim_;
    QWidget* badge_;
    QColor borderColor_;
    CameraCaptureFrame size_;
};

// The "Record camera" card at the top of the camera section: the permission step, the no-camera note, or the
// live picture in the clip's shape, the cameras, where the clip goes, the voice-over and record or stop. It
// keeps no state of its own: it draws the capture's view model and sends its view actions.
class CameraCaptureCardView : public QWidget {
    Q_OBJECT
public:
    CameraCaptureCardView(CameraCaptureStore capture, CameraPreviewSlot* cameraSlot, CameraShape shape,
                          bool isMirrored, bool hasCamera, QWidget* parent = nullptr);
    ~CameraCaptureCardView() override;

    void setLook(CameraShape shape, bool isMirrored, bool hasCamera);
    CameraShape shape() const { return shape_; }
    bool isMirrored() const { return isMirrored_; }
    bool hasCamera() const { return hasCamera_; }

    // The parts a test or a person looks at.
    DesignKit::InspectorCard* card() const { return card_; }
    PanelNoteView* permissionNote() const { return permissionNote_; }
    DesignKit::InkButton* allowButton() const { return allow_; }
    DesignKit::LineButton* settingsButton() const { return settings_; }
    PanelNoteView* noCameraNote() const { return noCamera_; }
    QWidget* allowedContent() const { return allowed_; }
    CameraShapePreviewBox* previewBox() const { return preview_; }
    QWidget* chipsRow() const { return chips_; }
    std::vector<DesignKit::Chip*> cameraChips() const { return chipButtons_; }
    DesignKit::SegmentedPill<CameraCaptureTarget>* targetPill() const { return pill_; }
    PanelNoteView* tracksFullNote() const { return tracksFull_; }
    DesignKit::SwitchRow* microphoneSwitch() const { return microphone_; }
    CameraRecordButton* recordActionButton() const { return record_; }
    CameraPreviewSlot* cameraSlot() const;
    // The opacity a part is drawn at.
    static double opacityOf(const QWidget* widget);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void draw();
    void showChips(const std::vector<EditorCameraChipViewModel>& chips, bool isRecording);
    void send(CameraCaptureReducer::View action) const;

    CameraCaptureStore capture_;
    QPointer<CameraPreviewSlot> cameraSlot_;
    CameraShape shape_;
    bool isMirrored_;
    bool hasCamera_;

    DesignKit::InspectorCard* card_ = nullptr;
    PanelNoteView* permissionNote_ = nullptr;
    DesignKit::InkButton* allow_ = nullptr;
    DesignKit::LineButton* settings_ = nullptr;
    PanelNoteView* noCamera_ = nullptr;
    QWidget* allowed_ = nullptr;
    CameraShapePreviewBox* preview_ = nullptr;
    QWidget* chips_ = nullptr;
    DesignKit::FlowLayout* chipsFlow_ = nullptr;
    std::vector<DesignKit::Chip*> chipButtons_;
    std::vector<std::string> chipIDs_;
    DesignKit::SegmentedPill<CameraCaptureTarget>* pill_ = nullptr;
    PanelNoteView* tracksFull_ = nullptr;
    DesignKit::SwitchRow* microphone_ = nullptr;
    CameraRecordButton* record_ = nullptr;
};

} // namespace EditorFeature
