#pragma once

#include "EditorFeature/UI/Zooms/ZoomSectionParts.h"

#include <QWidget>

#include <string>
#include <utility>

class QAbstractButton;
class QVBoxLayout;

namespace DesignKit {
class InspectorCard;
class Hairline;
class SwitchRow;
} // namespace DesignKit

namespace EditorFeature {

// The inspector's zoom section: the picked zoom with its stepper, the zooms on clicks, and the zooms placed by
// hand. It keeps nothing of its own: the cards show and hide by the zooms' section model and the aim's model,
// and every control sends one action. Its controls stay while the models change, so a drag keeps its grab.
class ZoomSectionView : public QWidget {
public:
    ZoomSectionView(ZoomsStore zooms, ZoomAimStore aim, QWidget* parent = nullptr);

    DesignKit::InspectorCard* selectedCard() const { return selectedCard_; }
    DesignKit::InspectorCard* autoCard() const { return autoCard_; }
    DesignKit::InspectorCard* manualCard() const { return manualCard_; }
    ZoomStepperHeaderView* stepper() const { return stepper_; }
    PickedZoomBodyView* picked() const { return picked_; }
    PanelNoteView* pickNote() const { return pickNote_; }
    DesignKit::SwitchRow* clicksSwitch() const { return clicksSwitch_; }
    ZoomLevelControlView* clicksLevel() const { return clicksLevel_; }
    PanelLabelView* ownLabel() const { return ownLabel_; }
    QAbstractButton* addButton() const { return add_; }

private:
    void draw(const ZoomSectionViewModel& section);
    void showClicksSwitch(const ZoomSwitchViewModel& model);

    ZoomsStore zooms_;
    DesignKit::InspectorCard* selectedCard_;
    ZoomStepperHeaderView* stepper_;
    DesignKit::Hairline* pickedLine_;
    PickedZoomBodyView* picked_;
    PanelNoteView* pickNote_;
    DesignKit::InspectorCard* autoCard_;
    QVBoxLayout* autoColumn_;
    DesignKit::SwitchRow* clicksSwitch_ = nullptr;
    std::pair<std::string, std::string> clicksSwitchTexts_;
    DesignKit::Hairline* levelLine_;
    ZoomLevelControlView* clicksLevel_;
    DesignKit::InspectorCard* manualCard_;
    PanelLabelView* ownLabel_;
    PanelNoteView* ownNote_;
    QAbstractButton* add_;
};

} // namespace EditorFeature
