/*
 * Builds the backdrop controls once, then keeps them in step with the looks store. Gestures go out
 * as view actions through send, and the model comes back through draw, which refreshes every
 * control in one pass. The constructor makes the widgets mostly empty, draws the current state and
 * then starts observing, so everything draw touches must exist before that first call. Preset
 * chips and ground swatches are matched to their entries by key.
 */
#include "EditorFeature/UI/Looks/BackdropSectionView.h"

#include "EditorFeature/Data/Mapper/NameMapper.h"
#include "EditorFeature/UI/Looks/LooksSectionParts.h"
#include "EditorFeature/UI/Panel/PanelLabelView.h"
#include "EditorFeature/UI/Panel/PanelNoteView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/Chip.h>
#include <DesignKit/DotSlider.h>
#include <DesignKit/FlowLayout.h>
#include <DesignKit/Hairline.h>
#include <DesignKit/InspectorCard.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/SwitchRow.h>
#include <MediaKit/BackdropSwatch.h>

#include <QVBoxLayout>

namespace EditorFeature {

using namespace DesignKit;
using namespace LooksSectionParts;
using Looks = LooksReducer;

namespace {
const QString backdropOffDetail = QStringLiteral("Off shows the recording alone, edge to edge.");
// The shadow's strength is a fraction whatever the look keeps.
constexpr RodeDid::ClosedRange backdropShadowRange{0, 1};
} // namespace

BackdropSectionView::BackdropSectionView(LooksStore store, PanelSamples samples, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), samples_(std::move(samples))
{
    setObjectName("section.backdrop");
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    QVBoxLayout* shapeStack = nullptr;
    auto* shapeContent = stacked(8, &shapeStack);
    shapes_ = new PanelChipsView<PanelChipViewModel<BackdropShape>>(
        {}, AppControlHeight::small, [this](BackdropShape shape) { send(Looks::BackdropShapeChosen{shape}); });
    shapeStack->addWidget(shapes_);
    shapeNote_ = new PanelNoteView({}, AppColor::note());
    shapeStack->addWidget(shapeNote_);
    stack->addWidget(card("Aspect Ratio", shapeContent));

    auto* presetHolder = new QWidget;
    // Replaces the empty holder from the header, and must do so before the first draw puts chips
    // in it.
    presets_ = LooksKeyedWidgets<BackdropPreset, Chip>(new FlowLayout(4.0, presetHolder));
    stack->addWidget(card("Frame Presets", presetHolder));

    // This call also sets the switch, swatch holder, labels and sliders that draw dereferences
    // without a null check.
    stack->addWidget(card("Backdrop", makeBackdropCard()));

    draw(store_.state().part.backdrop);
    // The explicit return type makes the selector give a reference into the state; without it the
    // lambda would return a copy of the whole section model.
    store_.observe(this, [](const Looks::State& state) -> const auto& { return state.part.backdrop; },
                   [this](const BackdropSectionViewModel& model) { draw(model); });
}

// Defined here, where the chip and swatch types are complete; the header only declares them.
BackdropSectionView::~BackdropSectionView() = default;

QWidget* BackdropSectionView::makeBackdropCard()
{
    QVBoxLayout* stack = nullptr;
    auto* content = stacked(8, &stack);
    switch_ = new SwitchRow("Set on a backdrop", std::nullopt, store_.state().part.backdrop.isOn,
                            [this] { send(Looks::BackdropSwitchTapped{}); });
    stack->addWidget(switch_);

    QVBoxLayout* on = nullptr;
    // Everything that matters only while the backdrop is on sits in this one widget, so draw shows
    // or hides it with a single call.
    on_ = stacked(8, &on);
    on->addWidget(new Hairline);
    on->addWidget(new PanelLabelView("Ground", std::nullopt));
    auto* groundHolder = new QWidget;
    grounds_ = LooksKeyedWidgets<BackdropGround, MediaKit::BackdropSwatch>(new FlowLayout(7.0, groundHolder));
    on->addWidget(groundHolder);
    pictureButton_ = new LineButton("Choose picture…", LineButtonStyle(AppControlHeight::compact));
    connect(pictureButton_, &QAbstractButton::clicked, this, [this] { send(Looks::BackdropPictureTapped{}); });
    on->addWidget(pictureButton_, 0, Qt::AlignLeft);

    marginLabel_ = new PanelLabelView("Padding", QString());
    on->addWidget(marginLabel_);
    // No value or range is given here; this slider and the two below get theirs from draw.
    marginSlider_ = slider([this](double margin) { send(Looks::MarginChanged{margin}); });
    marginSlider_->setObjectName("backdropMargin");
    on->addWidget(marginSlider_);
    roundingLabel_ = new PanelLabelView("Corner radius", QString());
    on->addWidget(roundingLabel_);
    roundingSlider_ = slider([this](double rounding) { send(Looks::RoundingChanged{rounding}); });
    roundingSlider_->setObjectName("backdropRounding");
    on->addWidget(roundingSlider_);
    shadowLabel_ = new PanelLabelView("Shadow", QString());
    on->addWidget(shadowLabel_);
    shadowSlider_ = slider([this](double shadow) { send(Looks::ShadowChanged{shadow}); });
    shadowSlider_->setObjectName("backdropShadow");
    on->addWidget(shadowSlider_);
    stack->addWidget(on_);
    return content;
}

void BackdropSectionView::setSamples(PanelSamples samples)
{
    samples_ = std::move(samples);
    // The cache is handed over when a swatch is made.
    grounds_.clear();
    // Makes the swatches again at once from the new samples, which is why they are stored first.
    // Without this call the grounds would stay empty until the next model arrived.
    draw(store_.state().part.backdrop);
}

void BackdropSectionView::draw(const BackdropSectionViewModel& model)
{
    shapes_->setChips(model.shapes);
    shapeNote_->setText(text(model.shapeNote));
    // A hidden note takes no room in the stack, so an empty text leaves no gap under the shapes.
    shapeNote_->setVisible(!model.shapeNote.empty());
    presets_.show(
        model.presets, [](const auto& entry) { return entry.value; },
        [this](const auto& entry) {
            // The handler copies the preset value, since it outlives the model entry it was made
            // from.
            return chip(text(entry.title), entry.isChosen,
                        [this, preset = entry.value] { send(Looks::BackdropPresetChosen{preset}); });
        },
        [](Chip& chip, const auto& entry) { showChip(chip, text(entry.title), entry.isChosen); });

    switch_->setOn(model.isOn);
    // The detail explains what off looks like, so it is removed while the backdrop is on.
    switch_->setDetail(model.isOn ? std::nullopt : std::optional<QString>(backdropOffDetail));
    on_->setVisible(model.isOn);

    grounds_.show(
        model.grounds, [](const BackdropGroundViewModel& entry) { return entry.ground; },
        [this, &model](const BackdropGroundViewModel& entry) {
            // The image cache is passed only here; the update function below changes the picture's
            // path but not its cache.
            auto* swatch = new MediaKit::BackdropSwatch(NameMapper::map<RodeDid::Backdrop::Ground>(entry.ground),
                                                        model.picturePath, samples_.images, entry.isChosen);
            // With the swatch as context the connection ends when the swatch is deleted. The
            // ground is copied for the same reason as the preset above.
            connect(swatch, &QAbstractButton::clicked, swatch,
                    [this, ground = entry.ground] { send(Looks::GroundChosen{ground}); });
            return swatch;
        },
        [&model](MediaKit::BackdropSwatch& swatch, const BackdropGroundViewModel& entry) {
            swatch.setChosen(entry.isChosen);
            swatch.setImagePath(model.picturePath);
            swatch.setToolTip(text(entry.help));
        });
    // While the backdrop is off the button stays hidden whatever the model says, because its
    // parent is hidden.
    pictureButton_->setVisible(model.showsPicture);

    marginLabel_->setValue(text(model.marginText));
    showSlider(*marginSlider_, model.margin, model.marginRange, model.defaultMargin);
    roundingLabel_->setValue(text(model.roundingText));
    showSlider(*roundingSlider_, model.rounding, model.roundingRange, model.defaultRounding);
    shadowLabel_->setValue(text(model.shadowText));
    // Padding and corner radius take their ranges from the model, while the shadow is always shown
    // against the fixed 0 to 1.
    showSlider(*shadowSlider_, model.shadow, backdropShadowRange, model.defaultShadow);
}

void BackdropSectionView::send(LooksReducer::View action) const
{
    store_.send(Looks::Action(std::move(action)));
}

} // namespace EditorFeature
