/*
 * Builds the widgets of the zoom section: the stepper, the level control, what a zoom looks at,
 * and the body that stacks the last two for the picked zoom. Models come in through setters, or
 * through the store's observation for the aim, and are applied to widgets that stay in place where
 * they can. Presses go out through callbacks and store actions. Callbacks that depend on the
 * picked zoom read the model held at the time of the press, so widgets can be kept from one zoom
 * to the next.
 */
#include "EditorFeature/UI/Zooms/ZoomSectionParts.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/Panel/PanelChipsView.h"
#include "EditorFeature/UI/Panel/PanelLabelView.h"
#include "EditorFeature/UI/Panel/PanelNoteView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Chip.h>
#include <DesignKit/DotSlider.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>
#include <DesignKit/SwitchRow.h>
#include <DesignKit/Symbols.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace EditorFeature {

using namespace DesignKit;
using Zooms = ZoomsReducer;

namespace {

QString zoomPartsText(const std::string& text)
{
    return QString::fromStdString(text);
}

QString zoomPartsText(std::string_view text)
{
    // The length is passed along because a string view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QVBoxLayout* zoomPartsColumn(QWidget* widget, int spacing)
{
    // Given the widget, the layout installs itself on it; what is added to the column then becomes
    // the widget's child and is deleted with it.
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// Two levels' chips are the same chips when their levels and titles are.
bool zoomPartsSameChips(const std::vector<ZoomQuickLevelViewModel>& one, const std::vector<ZoomQuickLevelViewModel>& other)
{
    // `isChosen` is left out of the comparison, since a changed choice needs no new chips. Equal
    // sizes are also what lets `setLevel` walk the chips and the levels by one index.
    if (one.size() != other.size()) return false;
    for (std::size_t i = 0; i < one.size(); ++i)
        if (one[i].level != other[i].level || one[i].title != other[i].title) return false;
    return true;
}

std::vector<ZoomModeChip> zoomPartsModes(const std::vector<ZoomModeViewModel>& modes)
{
    std::vector<ZoomModeChip> chips;
    for (const auto& mode : modes) chips.push_back({mode.isFixed, mode.title, mode.isChosen});
    return chips;
}

} // namespace

ZoomStepButton::ZoomStepButton(const QString& symbol, QWidget* parent) : QAbstractButton(parent), symbol_(symbol)
{
    setFixedSize(22, 22);
    // Focus comes by the Tab key and not by a click, so pressing the button with the mouse does
    // not bring up the focus ring.
    setFocusPolicy(Qt::TabFocus);
}

QColor ZoomStepButton::symbolColour() const
{
    return isEnabled() ? AppColor::ink() : AppColor::faint();
}

void ZoomStepButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF box(rect());
    fillRounded(painter, box, 5, AppColor::canvas());
    Symbols::paint(painter, box, symbol_, 9, symbolColour());
    strokeRoundedInside(painter, box, 5, AppColor::line());
    if (hasFocus()) drawFocusRing(painter, box, 5);
}

ZoomStepperHeaderView::ZoomStepperHeaderView(const ZoomStepperViewModel& stepper, std::function<void(bool)> onStep,
                                             QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    back_ = new ZoomStepButton("chevron.left");
    back_->setObjectName("zoomStepBack");
    back_->setToolTip(zoomPartsText(EditorStrings::Zooms::previousZoomHelp));
    forward_ = new ZoomStepButton("chevron.right");
    forward_->setObjectName("zoomStepForward");
    forward_->setToolTip(zoomPartsText(EditorStrings::Zooms::nextZoomHelp));
    label_ = new KitLabel({}, AppTextStyle::small, AppColor::ink(), QFont::DemiBold);
    label_->setObjectName("zoomStepLabel");
    row->addWidget(back_);
    // With buttons of equal width, equal stretches on both sides keep the label in the middle
    // whatever its text.
    row->addStretch(1);
    row->addWidget(label_);
    row->addStretch(1);
    row->addWidget(forward_);
    // False steps back and true steps forward. The connection holds its own copy of the callback,
    // so the constructor's argument need not outlive the call.
    connect(back_, &QAbstractButton::clicked, this, [onStep] { onStep(false); });
    connect(forward_, &QAbstractButton::clicked, this, [onStep] { onStep(true); });
    setStepper(stepper);
}

void ZoomStepperHeaderView::setStepper(const ZoomStepperViewModel& stepper)
{
    label_->setText(zoomPartsText(stepper.label));
    // One flag serves both directions: the buttons are enabled and disabled together.
    back_->setEnabled(stepper.canStep);
    forward_->setEnabled(stepper.canStep);
}

ZoomLevelControlView::ZoomLevelControlView(const ZoomLevelViewModel& level, std::function<void(double)> onChange,
                                           QWidget* parent)
    : QWidget(parent), level_(level), onChange_(std::move(onChange))
{
    auto* column = zoomPartsColumn(this, 6);
    label_ = new PanelLabelView(zoomPartsText(level_.title), zoomPartsText(level_.levelText));
    column->addWidget(label_);
    chipRow_ = new QWidget;
    auto* chips = new QHBoxLayout(chipRow_);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(4);
    column->addWidget(chipRow_);
    // Needs `level_` and the row's layout, both in place by now.
    makeChips();
    slider_ = new DotSlider(level_.level, {level_.range.lower, level_.range.upper}, 30, level_.defaultLevel);
    slider_->setObjectName("zoomLevelSlider");
    // One level per value the slider reports: the edit engine joins quick steps into one undo step.
    slider_->onChange([this](double value) { onChange_(value); });
    column->addWidget(slider_);
}

void ZoomLevelControlView::makeChips()
{
    // Deleting a chip also takes it out of the row. The loop below then removes what is left, the
    // trailing stretch; otherwise stretches would pile up with each rebuild.
    for (Chip* chip : chips_) delete chip;
    chips_.clear();
    auto* row = static_cast<QHBoxLayout*>(chipRow_->layout());
    while (QLayoutItem* item = row->takeAt(0)) delete item;
    for (const auto& quick : level_.quickLevels) {
        auto* chip = new Chip(zoomPartsText(quick.title), quick.isChosen, AppControlHeight::small, true);
        // Copied for the lambda: `quick` refers into `level_`, which `setLevel` overwrites while
        // the chips may stay.
        const double value = quick.level;
        // Also the chosen chip: a press sends its level again.
        connect(chip, &QAbstractButton::clicked, this, [this, value] { onChange_(value); });
        row->addWidget(chip);
        chips_.push_back(chip);
    }
    row->addStretch(1);
    // Without quick levels the whole row is hidden, so it leaves no gap in the column.
    chipRow_->setVisible(!level_.quickLevels.empty());
}

void ZoomLevelControlView::setLevel(const ZoomLevelViewModel& level)
{
    if (level == level_) return;
    // Both comparisons need the old model, so they come before `level_` is replaced; `makeChips`
    // and the new slider read the new one.
    const bool sameChips = zoomPartsSameChips(level.quickLevels, level_.quickLevels);
    const bool sameSlider = level.range == level_.range && level.defaultLevel == level_.defaultLevel;
    level_ = level;
    label_->setTitle(zoomPartsText(level_.title));
    label_->setValue(zoomPartsText(level_.levelText));
    if (sameChips) {
        // There is one chip for each quick level, in the same order, so the index fits both lists.
        for (std::size_t i = 0; i < chips_.size(); ++i) chips_[i]->setChosen(level_.quickLevels[i].isChosen);
    } else {
        makeChips();
    }
    if (!sameSlider) {
        // A slider of another range is another slider; a drag under way on it ends.
        auto* column = static_cast<QVBoxLayout*>(layout());
        auto* fresh = new DotSlider(level_.level, {level_.range.lower, level_.range.upper}, 30, level_.defaultLevel);
        fresh->setObjectName("zoomLevelSlider");
        fresh->onChange([this](double value) { onChange_(value); });
        // `replaceWidget` hands back the old layout item, which is the caller's to delete. The old
        // slider itself is not deleted by it and goes separately.
        delete column->replaceWidget(slider_, fresh);
        delete slider_;
        slider_ = fresh;
    } else if (slider_->value() != level_.level) {
        // Reached only when the values differ. When the slider reports 2.5 and the model comes
        // back with 2.5, nothing is set on a slider that may still be dragged.
        slider_->setValue(level_.level);
    }
}

ZoomLooksAtView::ZoomLooksAtView(ZoomAimStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName("zoomLooksAt");
    auto* column = zoomPartsColumn(this, 8);
    const ZoomAimViewModel& view = store_.state().view;
    modeLabel_ = new PanelLabelView(zoomPartsText(view.modeTitle), std::nullopt);
    column->addWidget(modeLabel_);
    modes_ = new PanelChipsView<ZoomModeChip>({}, AppControlHeight::compact, [this](const bool& fixed) {
        store_.send(ZoomAimReducer::View{ZoomAimReducer::ModeChosen{fixed}});
    });
    modes_->setObjectName("zoomModes");
    column->addWidget(modes_);
    note_ = new PanelNoteView({}, AppColor::note());
    column->addWidget(note_);
    choose_ = new LineButton({}, LineButtonStyle(AppControlHeight::compact));
    choose_->setObjectName("zoomChoose");
    connect(choose_, &QAbstractButton::clicked, this,
            [this] { store_.send(ZoomAimReducer::View{ZoomAimReducer::ChooseTapped{}}); });
    column->addWidget(choose_, 0, Qt::AlignLeft);
    // The first draw fills the rows that were created empty above; later ones come from the
    // observation, which looks at `view` alone and not at the rest of the state.
    draw(view);
    store_.observe(this, [](const ZoomAimReducer::State& state) -> const auto& { return state.view; },
                   [this](const ZoomAimViewModel& next) { draw(next); });
}

// The picture view stays while the zoom stays on a spot, so a drag on it keeps its grab as the frame moves.
void ZoomLooksAtView::draw(const ZoomAimViewModel& view)
{
    modeLabel_->setTitle(zoomPartsText(view.modeTitle));
    modeLabel_->setVisible(view.modes.has_value());
    modes_->setVisible(view.modes.has_value());
    if (view.modes) modes_->setChips(zoomPartsModes(*view.modes));

    // Three cases: an aim appears and the picture is made, an aim stays and the picture is
    // updated, or the aim is gone and the picture is removed. With neither aim nor picture there
    // is nothing to do.
    if (view.aim && !picture_) {
        picture_ = new ZoomAimPictureView(store_, *view.aim);
        // Index 2 is the place after the mode label and the chips and before the note. The rows
        // ahead keep their index even when hidden.
        static_cast<QVBoxLayout*>(layout())->insertWidget(2, picture_);
    } else if (view.aim) {
        picture_->setAim(*view.aim);
    } else if (picture_) {
        // Hiding comes first: it ends a drag under way with its let-go and takes the picture out
        // of sight at once. The object itself lives until the event loop deletes it, so a handler
        // of its own that is still running can finish.
        picture_->hide();
        picture_->deleteLater();
        // Cleared so that the next aim makes a new picture instead of updating one that is about
        // to be deleted.
        picture_ = nullptr;
    }

    note_->setText(zoomPartsText(view.note.value_or(std::string())));
    note_->setVisible(view.note.has_value());
    // Without a choice the button keeps its old texts, which do not show because it is hidden
    // below.
    if (view.choose) {
        choose_->setText(zoomPartsText(view.choose->title));
        choose_->setAccessibleName(choose_->text());
        choose_->setToolTip(zoomPartsText(view.choose->help));
        choose_->updateGeometry();
    }
    choose_->setVisible(view.choose.has_value());
    // A model with none of the four rows, such as the empty one, hides the whole view.
    hasRows_ = view.modes || view.aim || view.note || view.choose;
    showRows();
}

void ZoomLooksAtView::setActive(bool active)
{
    // Kept apart from `hasRows_`: the body decides one and the aim model the other, in either
    // order, and the view shows only when both hold.
    active_ = active;
    showRows();
}

// Not before it has its place: a widget without a parent would show as a window of its own.
void ZoomLooksAtView::showRows()
{
    // During the constructor's first draw there may be no parent yet. The visibility is then
    // settled by the next draw or `setActive` after the view has been added to a layout.
    if (parentWidget()) setVisible(active_ && hasRows_);
}

PickedZoomBodyView::PickedZoomBodyView(ZoomsStore zooms, ZoomAimStore aim, const PickedZoomViewModel& picked,
                                       QWidget* parent)
    : QWidget(parent), zooms_(std::move(zooms)), picked_(picked)
{
    setObjectName("pickedZoom");
    auto* column = zoomPartsColumn(this, 8);
    label_ = new PanelLabelView(zoomPartsText(picked_.title), zoomPartsText(picked_.spanText));
    column->addWidget(label_);
    // The control is made even for a zoom without a level, with a default model, and `setPicked`
    // hides it then. The callback reads `picked_` when the level changes, so it names the zoom
    // picked at that moment.
    level_ = new ZoomLevelControlView(picked_.level.value_or(ZoomLevelViewModel{}), [this](double level) {
        if (picked_.placed) zooms_.send(Zooms::View{Zooms::PlacedLevelChanged{*picked_.placed, level}});
    });
    level_->setObjectName("placedZoomLevel");
    column->addWidget(level_);
    looksAt_ = new ZoomLooksAtView(std::move(aim));
    column->addWidget(looksAt_);
    remove_ = new LineButton(zoomPartsText(picked_.removeTitle), LineButtonStyle(AppControlHeight::compact));
    remove_->setObjectName("zoomRemove");
    connect(remove_, &QAbstractButton::clicked, this, [this] {
        if (picked_.placed) zooms_.send(Zooms::View{Zooms::RemoveTapped{*picked_.placed}});
    });
    column->addWidget(remove_, 0, Qt::AlignLeft);
    // Runs after the widgets are in the column, so it can set their visibility, including that of
    // the looks-at view, which waits for a parent.
    setPicked(picked);
}

void PickedZoomBodyView::setPicked(const PickedZoomViewModel& picked)
{
    picked_ = picked;
    label_->setTitle(zoomPartsText(picked_.title));
    label_->setValue(zoomPartsText(picked_.spanText));
    // A placed zoom needs both its id and a level; a click's zoom counts only when it is not
    // placed. At most one of the two holds, and with neither the body shows just its label.
    const bool placed = picked_.placed && picked_.level;
    const bool click = !placed && picked_.hereSwitch && picked_.clickStart;
    // A model without a level leaves the control as it was, since it is hidden on the next line.
    if (placed) level_->setLevel(*picked_.level);
    level_->setVisible(placed);
    looksAt_->setActive(placed);
    remove_->setText(zoomPartsText(picked_.removeTitle));
    remove_->setAccessibleName(remove_->text());
    remove_->setToolTip(zoomPartsText(picked_.removeHelp));
    remove_->updateGeometry();
    remove_->setVisible(placed);
    // The switch is made when the first click's zoom is picked and is then kept, hidden while
    // something else is picked. Until then `hereSwitch_` is null, hence the check below.
    if (click) showHereSwitch(*picked_.hereSwitch);
    if (hereSwitch_) hereSwitch_->setVisible(click);
}

// Made for its texts, and made again only when they change, so a press on it is kept.
void PickedZoomBodyView::showHereSwitch(const ZoomSwitchViewModel& model)
{
    // Another click with the same texts reuses the switch and only sets its state.
    if (hereSwitch_ && hereSwitchTexts_ == std::pair(model.title, model.detail)) {
        hereSwitch_->setOn(model.isOn);
        return;
    }
    // On the first call this is null, and deleting null does nothing.
    delete hereSwitch_;
    hereSwitchTexts_ = {model.title, model.detail};
    hereSwitch_ = new SwitchRow(zoomPartsText(model.title), zoomPartsText(model.detail), model.isOn, [this] {
        // Read at the time of the press: a switch kept for the next click then sends that click's
        // start and not the one it was made for.
        if (picked_.clickStart) zooms_.send(Zooms::View{Zooms::HereSwitchTapped{*picked_.clickStart}});
    });
    hereSwitch_->setObjectName("zoomHereSwitch");
    // Added at the end of the column, below the remove button, which is hidden whenever the switch
    // shows.
    layout()->addWidget(hereSwitch_);
}

} // namespace EditorFeature
