#pragma once

#include "EditorFeature/UI/Zooms/ZoomAimPictureView.h"
#include "EditorFeature/UI/Zooms/ZoomSectionViewModel.h"
#include "EditorFeature/UI/Zooms/ZoomTrackView.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace DesignKit {
class Chip;
class DotSlider;
class KitLabel;
class LineButton;
class SwitchRow;
} // namespace DesignKit

namespace EditorFeature {

class PanelLabelView;
class PanelNoteView;
template <class ChipModel>
class PanelChipsView;

// A mode chip as the panel's chips take it: its value is whether it stays on a spot.
struct ZoomModeChip {
    bool value = false;
    std::string title;
    bool isChosen = false;
};

// A step button of the zoom stepper: a chevron on a small rounded square, faint while it cannot step.
class ZoomStepButton : public QAbstractButton {
public:
    ZoomStepButton(const QString& symbol, QWidget* parent = nullptr);
    QColor symbolColour() const;
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
};

// Back, the position or count, forward.
class ZoomStepperHeaderView : public QWidget {
public:
    ZoomStepperHeaderView(const ZoomStepperViewModel& stepper, std::function<void(bool forward)> onStep,
                          QWidget* parent = nullptr);
    void setStepper(const ZoomStepperViewModel& stepper);

    ZoomStepButton* back() const { return back_; }
    ZoomStepButton* forward() const { return forward_; }
    DesignKit::KitLabel* label() const { return label_; }

private:
    ZoomStepButton* back_;
    ZoomStepButton* forward_;
    DesignKit::KitLabel* label_;
};

// A level: its label, the quick-level chips and the slider; every change goes to `onChange`.
class ZoomLevelControlView : public QWidget {
public:
    ZoomLevelControlView(const ZoomLevelViewModel& level, std::function<void(double)> onChange,
                         QWidget* parent = nullptr);
    void setLevel(const ZoomLevelViewModel& level);

    PanelLabelView* label() const { return label_; }
    const std::vector<DesignKit::Chip*>& chips() const { return chips_; }
    DesignKit::DotSlider* slider() const { return slider_; }

private:
    void makeChips();

    ZoomLevelViewModel level_;
    std::function<void(double)> onChange_;
    PanelLabelView* label_;
    QWidget* chipRow_;
    std::vector<DesignKit::Chip*> chips_;
    DesignKit::DotSlider* slider_;
};

// "What it looks at": the mode chips, the aim picture, the note and the choose button, from the aim store.
class ZoomLooksAtView : public QWidget {
public:
    explicit ZoomLooksAtView(ZoomAimStore store, QWidget* parent = nullptr);
    // Shown only under a placed zoom, and then only with rows to show.
    void setActive(bool active);

    PanelLabelView* modeLabel() const { return modeLabel_; }
    PanelChipsView<ZoomModeChip>* modes() const { return modes_; }
    ZoomAimPictureView* picture() const { return picture_; }
    PanelNoteView* note() const { return note_; }
    DesignKit::LineButton* choose() const { return choose_; }

private:
    void draw(const ZoomAimViewModel& view);
    void showRows();

    ZoomAimStore store_;
    PanelLabelView* modeLabel_;
    PanelChipsView<ZoomModeChip>* modes_;
    ZoomAimPictureView* picture_ = nullptr;
    PanelNoteView* note_;
    DesignKit::LineButton* choose_;
    bool active_ = true;
    bool hasRows_ = false;
};

// The picked stretch: its span, then a placed zoom's level, aim and remove button, or a click zoom's switch.
class PickedZoomBodyView : public QWidget {
public:
    PickedZoomBodyView(ZoomsStore zooms, ZoomAimStore aim, const PickedZoomViewModel& picked,
                       QWidget* parent = nullptr);
    void setPicked(const PickedZoomViewModel& picked);

    PanelLabelView* label() const { return label_; }
    ZoomLevelControlView* level() const { return level_; }
    ZoomLooksAtView* looksAt() const { return looksAt_; }
    DesignKit::LineButton* remove() const { return remove_; }
    // Null until a click zoom is picked.
    DesignKit::SwitchRow* hereSwitch() const { return hereSwitch_; }

private:
    void showHereSwitch(const ZoomSwitchViewModel& model);

    ZoomsStore zooms_;
    PickedZoomViewModel picked_;
    PanelLabelView* label_;
    ZoomLevelControlView* level_;
    ZoomLooksAtView* looksAt_;
    DesignKit::LineButton* remove_;
    DesignKit::SwitchRow* hereSwitch_ = nullptr;
    std::pair<std::string, std::string> hereSwitchTexts_;
};

} // namespace EditorFeature
