#pragma once

#include "EditorFeature/UI/Looks/LooksKeyedWidgets.h"
#include "EditorFeature/UI/Looks/LooksStore.h"
#include "EditorFeature/UI/Panel/PanelChipsView.h"
#include "EditorFeature/UI/Panel/PanelSamples.h"

#include <QWidget>

namespace DesignKit {
class Chip;
class DotSlider;
class InspectorCard;
class LineButton;
class SwitchRow;
} // namespace DesignKit

namespace MediaKit {
class BackdropSwatch;
}

namespace EditorFeature {

class PanelLabelView;
class PanelNoteView;

// The backdrop tab of the inspector: the picture's shape, a ready-made preset, the backdrop on or off and, while
// on, its ground, the padding, the video's corner radius and its shadow. It draws `part.backdrop` of the looks
// store and sends one view action per gesture; controls are updated in place, never made anew for new values.
class BackdropSectionView : public QWidget {
    Q_OBJECT
public:
    BackdropSectionView(LooksStore store, PanelSamples samples, QWidget* parent = nullptr);
    ~BackdropSectionView() override;

    // The player changed: the swatches draw a picture ground from its cache.
    void setSamples(PanelSamples samples);

    PanelChipsView<PanelChipViewModel<BackdropShape>>* shapes() const { return shapes_; }
    PanelNoteView* shapeNote() const { return shapeNote_; }
    const std::vector<DesignKit::Chip*>& presetChips() const { return presets_.widgets(); }
    DesignKit::SwitchRow* backdropSwitch() const { return switch_; }
    QWidget* onParts() const { return on_; }
    const std::vector<MediaKit::BackdropSwatch*>& swatches() const { return grounds_.widgets(); }
    DesignKit::LineButton* pictureButton() const { return pictureButton_; }
    PanelLabelView* marginLabel() const { return marginLabel_; }
    DesignKit::DotSlider* marginSlider() const { return marginSlider_; }
    PanelLabelView* roundingLabel() const { return roundingLabel_; }
    DesignKit::DotSlider* roundingSlider() const { return roundingSlider_; }
    PanelLabelView* shadowLabel() const { return shadowLabel_; }
    DesignKit::DotSlider* shadowSlider() const { return shadowSlider_; }

private:
    QWidget* makeBackdropCard();
    void draw(const BackdropSectionViewModel& model);
    void send(LooksReducer::View action) const;

    LooksStore store_;
    PanelSamples samples_;
    PanelChipsView<PanelChipViewModel<BackdropShape>>* shapes_ = nullptr;
    PanelNoteView* shapeNote_ = nullptr;
    LooksKeyedWidgets<BackdropPreset, DesignKit::Chip> presets_{nullptr};
    DesignKit::SwitchRow* switch_ = nullptr;
    QWidget* on_ = nullptr;
    LooksKeyedWidgets<BackdropGround, MediaKit::BackdropSwatch> grounds_{nullptr};
    DesignKit::LineButton* pictureButton_ = nullptr;
    PanelLabelView* marginLabel_ = nullptr;
    DesignKit::DotSlider* marginSlider_ = nullptr;
    PanelLabelView* roundingLabel_ = nullptr;
    DesignKit::DotSlider* roundingSlider_ = nullptr;
    PanelLabelView* shadowLabel_ = nullptr;
    DesignKit::DotSlider* shadowSlider_ = nullptr;
};

} // namespace EditorFeature
