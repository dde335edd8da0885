#pragma once

#include "EditorFeature/UI/Looks/LookTileButton.h"
#include "EditorFeature/UI/Looks/LooksKeyedWidgets.h"
#include "EditorFeature/UI/Looks/LooksStore.h"
#include "EditorFeature/UI/Looks/TintSwatchView.h"
#include "EditorFeature/UI/Panel/PanelChipsView.h"

#include <QWidget>

#include <memory>

namespace DesignKit {
class Chip;
class DotSlider;
class InspectorCard;
class LineButton;
class SwitchRow;
template <class Value>
class SegmentedPill;
} // namespace DesignKit

namespace EditorFeature {

class PanelLabelView;
class PanelNoteView;

// The pointer tab of the inspector: preset, visibility, shape, picture, size, tint, smoothing, click effect and
// the three behaviour switches. It draws `part.cursor` of the looks store and sends one view action per
// gesture; what it shows changes only when a new part comes back. Controls are updated in place (shown or
// hidden, values, chosen marks), never made anew for new values, so a slider keeps its grab while parts arrive.
class CursorSectionView : public QWidget {
    Q_OBJECT
public:
    explicit CursorSectionView(LooksStore store, QWidget* parent = nullptr);
    ~CursorSectionView() override;

    // The shape's own symbol, for a tile whose entry names none.
    static QString symbolOf(CursorShape shape);
    static QString symbolOf(ClickEffect click);

    // For tests and the snapshot.
    QWidget* defaultCard() const { return defaultCard_; }
    const std::vector<DesignKit::Chip*>& presetChips() const { return presets_.widgets(); }
    DesignKit::InspectorCard* styleCard() const { return styleCard_; }
    DesignKit::InspectorCard* motionCard() const { return motionCard_; }
    DesignKit::InspectorCard* clicksCard() const { return clicksCard_; }
    DesignKit::SwitchRow* showSwitch() const { return showSwitch_; }
    QWidget* shownParts() const { return shown_; }
    const std::vector<LookTileButton*>& shapeTiles() const { return shapes_.widgets(); }
    PanelNoteView* shapeNote() const { return shapeNote_; }
    QWidget* pictureRow() const { return pictureRow_; }
    DesignKit::LineButton* pictureButton() const { return pictureButton_; }
    PanelChipsView<PanelChipViewModel<bool>>* anchors() const { return anchors_; }
    PanelLabelView* sizeLabel() const { return sizeLabel_; }
    DesignKit::DotSlider* sizeSlider() const { return sizeSlider_; }
    const std::vector<DesignKit::Chip*>& sizeChips() const { return sizeSteps_.widgets(); }
    QWidget* colourRow() const { return colour_; }
    const std::vector<TintSwatchView*>& tintSwatches() const { return tints_.widgets(); }
    PanelLabelView* smoothingLabel() const { return smoothingLabel_; }
    DesignKit::SegmentedPill<CursorMotionPreset>* motionPill() const { return motionPill_; }
    DesignKit::DotSlider* smoothingSlider() const { return smoothingSlider_; }
    DesignKit::SwitchRow* hidesSwitch() const { return hidesSwitch_; }
    DesignKit::SwitchRow* trailSwitch() const { return trailSwitch_; }
    const std::vector<LookTileButton*>& clickTiles() const { return clicks_.widgets(); }
    DesignKit::SwitchRow* shrinksSwitch() const { return shrinksSwitch_; }

private:
    QWidget* makeStyleCard();
    QWidget* makeMotionCard();
    QWidget* makeClicksCard();
    void draw(const CursorSectionViewModel& model);
    void send(LooksReducer::View action) const;

    LooksStore store_;
    QWidget* defaultCard_ = nullptr;
    LooksKeyedWidgets<CursorPreset, DesignKit::Chip> presets_{nullptr};
    DesignKit::InspectorCard* styleCard_ = nullptr;
    DesignKit::InspectorCard* motionCard_ = nullptr;
    DesignKit::InspectorCard* clicksCard_ = nullptr;
    DesignKit::SwitchRow* showSwitch_ = nullptr;
    QWidget* shown_ = nullptr;
    LooksKeyedWidgets<CursorShape, LookTileButton> shapes_{nullptr};
    PanelNoteView* shapeNote_ = nullptr;
    QWidget* pictureRow_ = nullptr;
    DesignKit::LineButton* pictureButton_ = nullptr;
    PanelChipsView<PanelChipViewModel<bool>>* anchors_ = nullptr;
    PanelLabelView* sizeLabel_ = nullptr;
    DesignKit::DotSlider* sizeSlider_ = nullptr;
    LooksKeyedWidgets<double, DesignKit::Chip> sizeSteps_{nullptr};
    QWidget* colour_ = nullptr;
    LooksKeyedWidgets<CursorTint, TintSwatchView> tints_{nullptr};
    PanelLabelView* smoothingLabel_ = nullptr;
    DesignKit::SegmentedPill<CursorMotionPreset>* motionPill_ = nullptr;
    DesignKit::DotSlider* smoothingSlider_ = nullptr;
    DesignKit::SwitchRow* hidesSwitch_ = nullptr;
    DesignKit::SwitchRow* trailSwitch_ = nullptr;
    LooksKeyedWidgets<ClickEffect, LookTileButton> clicks_{nullptr};
    DesignKit::SwitchRow* shrinksSwitch_ = nullptr;
};

} // namespace EditorFeature
