#pragma once

#include "EditorFeature/UI/Pieces/CutOptionsView.h"
#include "EditorFeature/UI/Transitions/TransitionsReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace DesignKit {
class DotSlider;
class KitLabel;
class LineButton;
class SwitchRow;
class WrappedText;
template <class Value>
class ChipRow;
} // namespace DesignKit

namespace EditorFeature {

class KindChipButton;

// One placed transition's popover: Preview, the kind grid, its note, Duration and its dot slider, Motion,
// Direction (slide and wipe), Crossfade audio (all but the fades), Apply to all cuts and Remove. It draws only
// the options model and sends each choice as a block action naming the model's cut; the slider's knob shows
// the model's length, never the pointer's. Rows come and go with the kind, and the view resizes to its content.
class TransitionOptionsView : public QWidget {
    Q_OBJECT
public:
    using TransitionsStore = StoreKit::ScopedStore<TransitionsReducer::State, TransitionsReducer::Action>;

    static constexpr double width = 316;
    static constexpr double margin = 18;
    static constexpr double rowsApart = 11;
    static constexpr ChipColumns kindColumns{76, 4};

    TransitionOptionsView(TransitionsStore store, TransitionOptionsViewModel options, QWidget* parent = nullptr);

    void showOptions(const TransitionOptionsViewModel& options);
    const TransitionOptionsViewModel& options() const { return options_; }

    const std::vector<KindChipButton*>& kindButtons() const { return kinds_; }
    const std::vector<KindChipButton*>& directionButtons() const { return directions_; }
    DesignKit::DotSlider* slider() const { return slider_; }
    DesignKit::SwitchRow* crossfadeRow() const { return crossfade_; }
    QWidget* directionRow() const { return directionRow_; }
    DesignKit::LineButton* applyToAllButton() const { return applyToAll_; }
    DesignKit::LineButton* removeButton() const { return remove_; }
    DesignKit::LineButton* previewButton() const { return preview_; }
    DesignKit::ChipRow<TransitionCurve>* curveRow() const { return curves_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void send(TransitionBlockReducer::View action);
    void showKinds();
    void showDirections();

    TransitionsStore store_;
    TransitionOptionsViewModel options_;
    std::vector<KindChipButton*> kinds_;
    std::vector<KindChipButton*> directions_;
    QWidget* kindGrid_ = nullptr;
    DesignKit::LineButton* preview_ = nullptr;
    DesignKit::WrappedText* note_ = nullptr;
    DesignKit::KitLabel* lengthText_ = nullptr;
    DesignKit::DotSlider* slider_ = nullptr;
    DesignKit::ChipRow<TransitionCurve>* curves_ = nullptr;
    QWidget* curveHolder_ = nullptr;
    QWidget* directionRow_ = nullptr;
    QWidget* directionButtons_ = nullptr;
    DesignKit::SwitchRow* crossfade_ = nullptr;
    DesignKit::LineButton* applyToAll_ = nullptr;
    DesignKit::LineButton* remove_ = nullptr;
};

} // namespace EditorFeature
