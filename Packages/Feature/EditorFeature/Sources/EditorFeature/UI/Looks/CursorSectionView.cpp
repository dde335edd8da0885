/*
 * Builds the pointer tab once, then redraws it from the cursor part of the looks store. The
 * constructor stacks a note card, the presets and three cards, each filled by its own builder
 * method, and only then draws and starts observing. Lists such as presets, shapes, size steps,
 * tints and click effects go through keyed widget sets, which match entries to widgets by value. A
 * gesture only sends an action; the slider, pill, chips and switches that depend on it are all set
 * from the part that comes back, which keeps them in agreement.
 */
#include "EditorFeature/UI/Looks/CursorSectionView.h"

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
#include <DesignKit/SegmentedPill.h>
#include <DesignKit/SwitchRow.h>
#include <RodeDid/CaseList.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace EditorFeature {

using namespace DesignKit;
using namespace LooksSectionParts;
using Looks = LooksReducer;

namespace {

// Shown under the switch only while the cursor is hidden.
const QString cursorHiddenDetail = QStringLiteral("Hide the pointer completely in the video.");

// Label for each segment of the motion pill. The empty string is reached only by a value outside
// the listed presets.
QString motionTitle(CursorMotionPreset preset)
{
    switch (preset) {
    case CursorMotionPreset::off: return QStringLiteral("Off");
    case CursorMotionPreset::snappy: return QStringLiteral("Snappy");
    case CursorMotionPreset::smooth: return QStringLiteral("Smooth");
    case CursorMotionPreset::cinematic: return QStringLiteral("Cinematic");
    }
    return {};
}

// Gives `holder` a horizontal layout without margins, so a nested row lines up with its
// neighbours. The holder owns the layout; callers only add to it.
QHBoxLayout* cursorSectionRow(QWidget* holder, int spacing)
{
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

} // namespace

// The switch has no default, so a compiler can point out a shape added later without a symbol
// here.
QString CursorSectionView::symbolOf(CursorShape shape)
{
    switch (shape) {
    case CursorShape::system: return QStringLiteral("cursorarrow");
    case CursorShape::arrow: return QStringLiteral("location.north.fill");
    case CursorShape::dot: return QStringLiteral("circle.fill");
    case CursorShape::ring: return QStringLiteral("circle");
    case CursorShape::image: return QStringLiteral("photo");
    }
    return {};
}

// Used like the shape overload, for click tiles whose entry has no symbol.
QString CursorSectionView::symbolOf(ClickEffect click)
{
    switch (click) {
    case ClickEffect::none: return QStringLiteral("nosign");
    case ClickEffect::ripple: return QStringLiteral("dot.radiowaves.left.and.right");
    case ClickEffect::pulse: return QStringLiteral("circle.inset.filled");
    }
    return {};
}

// The order matters: the three builder methods set the control pointers, `draw()` then uses them
// unchecked, and observing starts last.
CursorSectionView::CursorSectionView(LooksStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName("section.cursor");
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto* note = new PanelNoteView("Imported videos have no separate cursor track. Changes here preview live and "
                                   "save as your default for new screen recordings.",
                                   AppColor::note());
    // Made in any case, and shown by `draw()` only when the recording has no pointer of its own.
    defaultCard_ = card("Default cursor style", note);
    stack->addWidget(defaultCard_);

    QVBoxLayout* presetStack = nullptr;
    auto* presets = stacked(6, &presetStack);
    presetStack->addWidget(new PanelLabelView("Presets", std::nullopt));
    auto* presetHolder = new QWidget;
    // The flow layout belongs to the holder, and the keyed set puts the chips in it. No chip
    // exists until the first draw.
    presets_ = LooksKeyedWidgets<CursorPreset, Chip>(new FlowLayout(4.0, presetHolder));
    presetStack->addWidget(presetHolder);
    stack->addWidget(presets);

    styleCard_ = card("Style", makeStyleCard());
    stack->addWidget(styleCard_);
    motionCard_ = card("Motion", makeMotionCard());
    stack->addWidget(motionCard_);
    clicksCard_ = card("Clicks", makeClicksCard());
    stack->addWidget(clicksCard_);

    draw(store_.state().part.cursor);
    // The selector returns a reference, so the part is not copied. It is the only state drawn
    // here, so the observer can pass it straight to `draw()`.
    store_.observe(this, [](const Looks::State& state) -> const auto& { return state.part.cursor; },
                   [this](const CursorSectionViewModel& model) { draw(model); });
}

CursorSectionView::~CursorSectionView() = default;

// The switch stays outside `shown_`, so it remains reachable when the cursor is hidden and
// everything below it disappears.
QWidget* CursorSectionView::makeStyleCard()
{
    const CursorSectionViewModel& initial = store_.state().part.cursor;
    QVBoxLayout* stack = nullptr;
    auto* content = stacked(8, &stack);
    // The four switches of this tab send the same action type, and the `CursorSwitch` value tells
    // which was tapped. No new state is sent, so the reducer side decides the result.
    showSwitch_ = new SwitchRow("Show cursor", std::nullopt, initial.isVisible,
                                [this] { send(Looks::CursorSwitchTapped{Looks::CursorSwitch::visible}); });
    stack->addWidget(showSwitch_);

    QVBoxLayout* shown = nullptr;
    shown_ = stacked(8, &shown);
    shown->addWidget(new Hairline);
    auto* shapeHolder = new QWidget;
    shapes_ = LooksKeyedWidgets<CursorShape, LookTileButton>(cursorSectionRow(shapeHolder, 4));
    shown->addWidget(shapeHolder);
    shapeNote_ = new PanelNoteView({}, AppColor::note());
    shown->addWidget(shapeNote_);

    // Holds both the picture button and the tip chips, so that one call hides them together.
    pictureRow_ = new QWidget;
    pictureRow_->setToolTip("Which part of the picture is the cursor's tip");
    auto* pictureRow = cursorSectionRow(pictureRow_, 6);
    pictureButton_ = new LineButton("Choose picture…", LineButtonStyle(AppControlHeight::small));
    connect(pictureButton_, &QAbstractButton::clicked, this, [this] { send(Looks::CursorPictureTapped{}); });
    pictureRow->addWidget(pictureButton_, 0, Qt::AlignVCenter);
    // The chip's value is the answer itself: true means the tip is at the picture's centre. The
    // chips start empty and are filled by `draw()`.
    const auto anchorChosen = [this](bool centred) { send(Looks::CursorAnchorChosen{centred}); };
    anchors_ = new PanelChipsView<PanelChipViewModel<bool>>({}, AppControlHeight::small, anchorChosen);
    pictureRow->addWidget(anchors_, 1, Qt::AlignVCenter);
    shown->addWidget(pictureRow_);

    sizeLabel_ = new PanelLabelView("Size", QString());
    shown->addWidget(sizeLabel_);
    // The slider and the step chips below send the same `CursorSizeChanged` action, so both ways
    // of choosing a size end in the same place.
    sizeSlider_ = slider([this](double size) { send(Looks::CursorSizeChanged{size}); });
    sizeSlider_->setObjectName("cursorSize");
    shown->addWidget(sizeSlider_);
    auto* stepsRow = new QWidget;
    auto* steps = cursorSectionRow(stepsRow, 4);
    // The chips get a holder of their own, because the keyed set fills that layout while the
    // stretch beside it takes the spare width and keeps them on the left.
    auto* stepHolder = new QWidget;
    sizeSteps_ = LooksKeyedWidgets<double, Chip>(cursorSectionRow(stepHolder, 4));
    steps->addWidget(stepHolder);
    steps->addStretch(1);
    shown->addWidget(stepsRow);

    QVBoxLayout* colour = nullptr;
    // Label and swatches share one holder, since the whole group goes when the shape takes no
    // tint.
    colour_ = stacked(8, &colour);
    colour->addWidget(new PanelLabelView("Colour", std::nullopt));
    auto* tintsRow = new QWidget;
    auto* tints = cursorSectionRow(tintsRow, 4);
    auto* tintHolder = new QWidget;
    tints_ = LooksKeyedWidgets<CursorTint, TintSwatchView>(cursorSectionRow(tintHolder, 4));
    tints->addWidget(tintHolder);
    tints->addStretch(1);
    colour->addWidget(tintsRow);
    shown->addWidget(colour_);

    stack->addWidget(shown_);
    return content;
}

// Smoothing can be set by pill or slider. Neither updates the other directly; both are set from
// the model in `draw()`.
QWidget* CursorSectionView::makeMotionCard()
{
    const CursorSectionViewModel& initial = store_.state().part.cursor;
    QVBoxLayout* stack = nullptr;
    auto* content = stacked(8, &stack);
    smoothingLabel_ = new PanelLabelView("Smoothing", QString());
    stack->addWidget(smoothingLabel_);
    // The segments come from the full case list, so a new preset appears in the pill by itself but
    // also needs a title in `motionTitle`.
    const auto presets = RodeDid::CaseList<CursorMotionPreset>::values;
    // `off` is only a starting selection; the first draw replaces it with the model's preset.
    motionPill_ = new SegmentedPill<CursorMotionPreset>(
        std::vector<CursorMotionPreset>(presets.begin(), presets.end()), CursorMotionPreset::off, 22.0, motionTitle,
        [this](const CursorMotionPreset& preset) { send(Looks::CursorMotionPresetChosen{preset}); });
    stack->addWidget(motionPill_);
    smoothingSlider_ = slider([this](double smoothing) { send(Looks::CursorSmoothingChanged{smoothing}); });
    smoothingSlider_->setObjectName("cursorSmoothing");
    stack->addWidget(smoothingSlider_);
    stack->addWidget(new Hairline);
    hidesSwitch_ = new SwitchRow("Hide when idle", QString("Fades out when still, returns before moving."),
                                 initial.hidesWhenIdle,
                                 [this] { send(Looks::CursorSwitchTapped{Looks::CursorSwitch::hides}); });
    stack->addWidget(hidesSwitch_);
    trailSwitch_ = new SwitchRow("Motion trail", QString("Soft trailing dots during fast movement."), initial.trail,
                                 [this] { send(Looks::CursorSwitchTapped{Looks::CursorSwitch::trail}); });
    stack->addWidget(trailSwitch_);
    return content;
}

// The click tiles are made at the first draw; only the row that will hold them and the switch are
// made here.
QWidget* CursorSectionView::makeClicksCard()
{
    const CursorSectionViewModel& initial = store_.state().part.cursor;
    QVBoxLayout* stack = nullptr;
    auto* content = stacked(8, &stack);
    auto* clickHolder = new QWidget;
    clicks_ = LooksKeyedWidgets<ClickEffect, LookTileButton>(cursorSectionRow(clickHolder, 4));
    stack->addWidget(clickHolder);
    stack->addWidget(new Hairline);
    shrinksSwitch_ = new SwitchRow("Shrink on click", QString("Scales down briefly while clicking."),
                                   initial.shrinksOnPress,
                                   [this] { send(Looks::CursorSwitchTapped{Looks::CursorSwitch::shrinks}); });
    stack->addWidget(shrinksSwitch_);
    return content;
}

// Sets every control from the model, hidden ones included, so a group is already current when it
// comes back into view.
void CursorSectionView::draw(const CursorSectionViewModel& model)
{
    defaultCard_->setVisible(!model.hasPointer);
    // The four callbacks give the key, make a chip for a new key and bring a chip up to date. The
    // click captures the preset by value, since `entry` refers into a model that may be gone by
    // then.
    presets_.show(
        model.presets, [](const auto& entry) { return entry.value; },
        [this](const auto& entry) {
            return chip(text(entry.title), entry.isChosen,
                        [this, preset = entry.value] { send(Looks::CursorPresetChosen{preset}); });
        },
        [](Chip& chip, const auto& entry) { showChip(chip, text(entry.title), entry.isChosen); });

    showSwitch_->setOn(model.isVisible);
    showSwitch_->setDetail(model.isVisible ? std::nullopt : std::optional<QString>(cursorHiddenDetail));
    // Turning the cursor off hides these three groups. The presets and the switch itself stay, so
    // it can be turned on again.
    shown_->setVisible(model.isVisible);
    motionCard_->setVisible(model.isVisible);
    clicksCard_->setVisible(model.isVisible);

    // A tile starts blank and gets its title, symbol and mark from the last callback. The entry's
    // own symbol wins; `symbolOf` fills in when there is none.
    shapes_.show(
        model.shapes, [](const auto& entry) { return entry.value; },
        [this](const auto& entry) {
            return new LookTileButton({}, {}, false,
                                      [this, shape = entry.value] { send(Looks::CursorShapeChosen{shape}); });
        },
        [](LookTileButton& tile, const auto& entry) {
            tile.setTile(text(entry.title), entry.symbol ? text(*entry.symbol) : symbolOf(entry.value), entry.isChosen);
        });
    shapeNote_->setText(text(model.shapeNote));
    // An empty note is hidden, so it leaves no gap in the stack.
    shapeNote_->setVisible(!model.shapeNote.empty());

    pictureRow_->setVisible(model.showsPicture);
    anchors_->setChips(model.anchors);

    sizeLabel_->setValue(text(model.sizeText));
    showSlider(*sizeSlider_, model.size, model.sizeRange, model.defaultSize);
    // A step is identified by its size, and its chip sends exactly that number. For a step of 1.5,
    // the tap sends `CursorSizeChanged` with 1.5.
    sizeSteps_.show(
        model.sizeSteps, [](const CursorSizeStepViewModel& entry) { return entry.size; },
        [this](const CursorSizeStepViewModel& entry) {
            return chip(text(entry.title), entry.isChosen,
                        [this, size = entry.size] { send(Looks::CursorSizeChanged{size}); });
        },
        [](Chip& chip, const CursorSizeStepViewModel& entry) { showChip(chip, text(entry.title), entry.isChosen); });

    // Despite the field's name, tints that are not enabled are hidden rather than greyed out.
    colour_->setVisible(model.tintsAreEnabled);
    tints_.show(
        model.tints, [](const CursorTintViewModel& entry) { return entry.tint; },
        [this](const CursorTintViewModel& entry) {
            auto* swatch = new TintSwatchView(entry);
            // The swatch is the connection's context, so the connection ends with the swatch.
            connect(swatch, &QAbstractButton::clicked, swatch,
                    [this, tint = entry.tint] { send(Looks::CursorTintChosen{tint}); });
            return swatch;
        },
        [](TintSwatchView& swatch, const CursorTintViewModel& entry) {
            // Compares the whole entry, so a swatch is touched only when something in it has
            // changed.
            if (!(swatch.tint() == entry)) swatch.setTint(entry);
        });

    smoothingLabel_->setValue(text(model.smoothingText));
    motionPill_->setSelection(model.motionPreset);
    // Smoothing has the fixed range 0 to 1, whereas the size range comes from the model.
    showSlider(*smoothingSlider_, model.smoothing, {0, 1}, model.defaultSmoothing);
    hidesSwitch_->setOn(model.hidesWhenIdle);
    trailSwitch_->setOn(model.trail);
    clicks_.show(
        model.clicks, [](const auto& entry) { return entry.value; },
        [this](const auto& entry) {
            return new LookTileButton({}, {}, false,
                                      [this, click = entry.value] { send(Looks::CursorClickChosen{click}); });
        },
        [](LookTileButton& tile, const auto& entry) {
            tile.setTile(text(entry.title), entry.symbol ? text(*entry.symbol) : symbolOf(entry.value), entry.isChosen);
        });
    shrinksSwitch_->setOn(model.shrinksOnPress);
}

// Wraps the view action in the store's own action type; every gesture of this tab passes through
// here.
void CursorSectionView::send(LooksReducer::View action) const
{
    store_.send(Looks::Action(std::move(action)));
}

} // namespace EditorFeature
