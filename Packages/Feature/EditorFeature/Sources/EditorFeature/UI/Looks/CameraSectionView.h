#pragma once

#include "EditorFeature/UI/CameraCapture/CameraCaptureCardView.h"
#include "EditorFeature/UI/Looks/LookTileButton.h"
#include "EditorFeature/UI/Looks/LooksKeyedWidgets.h"
#include "EditorFeature/UI/Looks/LooksStore.h"

#include <QWidget>

namespace DesignKit {
class DotSlider;
class InspectorCard;
class LineButton;
class SwitchRow;
} // namespace DesignKit

namespace EditorFeature {

class CameraCornerPad;
class CameraPreviewSlot;
class PanelLabelView;
class PanelNoteView;

// The camera tab of the inspector: the camera-capture card, then the camera picture's looks: shown or not, its
// shape, size and mirroring, its removal, and the corner it sits in. It draws `part.camera` of the looks store
// and the capture's target, and sends one view action per gesture; controls are updated in place. Each time it
// comes on screen it tells the capture store.
class CameraSectionView : public QWidget {
    Q_OBJECT
public:
    CameraSectionView(LooksStore store, CameraCaptureStore capture, CameraPreviewSlot* cameraSlot,
                      QWidget* parent = nullptr);
    ~CameraSectionView() override;

    static QString symbolOf(CameraShape shape);
    // The looks show while a clip would go over the recording or the recording has a camera video already.
    static bool looksShown(const CameraSectionViewModel& model, CameraCaptureTarget target);
    // The picture's controls show while it is on, or while there is no camera video yet to shape the preview.
    static bool pictureIsPlaced(const CameraSectionViewModel& model);

    CameraCaptureCardView* captureCard() const { return card_; }
    QWidget* looks() const { return looks_; }
    DesignKit::InspectorCard* styleCard() const { return styleCard_; }
    DesignKit::SwitchRow* cameraSwitch() const { return switch_; }
    QWidget* placedParts() const { return placed_; }
    QWidget* tilesHairline() const { return tilesLine_; }
    const std::vector<LookTileButton*>& shapeTiles() const { return shapes_.widgets(); }
    PanelLabelView* sizeLabel() const { return sizeLabel_; }
    DesignKit::DotSlider* sizeSlider() const { return sizeSlider_; }
    DesignKit::SwitchRow* mirrorSwitch() const { return mirror_; }
    QWidget* removeParts() const { return remove_; }
    DesignKit::LineButton* removeButton() const { return removeButton_; }
    DesignKit::InspectorCard* positionCard() const { return positionCard_; }
    CameraCornerPad* cornerPad() const { return pad_; }
    PanelNoteView* positionNote() const { return note_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeStyleCard();
    void draw();
    void send(LooksReducer::View action) const;

    LooksStore store_;
    CameraCaptureStore capture_;
    CameraCaptureCardView* card_ = nullptr;
    QWidget* looks_ = nullptr;
    DesignKit::InspectorCard* styleCard_ = nullptr;
    DesignKit::SwitchRow* switch_ = nullptr;
    QWidget* placed_ = nullptr;
    QWidget* tilesLine_ = nullptr;
    LooksKeyedWidgets<CameraShape, LookTileButton> shapes_{nullptr};
    PanelLabelView* sizeLabel_ = nullptr;
    DesignKit::DotSlider* sizeSlider_ = nullptr;
    DesignKit::SwitchRow* mirror_ = nullptr;
    QWidget* remove_ = nullptr;
    DesignKit::LineButton* removeButton_ = nullptr;
    DesignKit::InspectorCard* positionCard_ = nullptr;
    CameraCornerPad* pad_ = nullptr;
    PanelNoteView* note_ = nullptr;
};

} // namespace EditorFeature
