/*
 * Builds the options popover of one transition and keeps it in step with its view model. The
 * constructor makes the fixed rows once, then showOptions fills them, now and for each later
 * model, rebuilding chips just where their lists differ. Controls never write to options_: they
 * send block actions carrying its cut, and the display changes when a new model comes in through
 * showOptions. The click handlers read options_ when they run, so it has to hold the model on
 * show.
 */
#include "EditorFeature/UI/Transitions/TransitionOptionsView.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/Pieces/KindChipButton.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/ChipRow.h>
#include <DesignKit/DotSlider.h>
#include <DesignKit/DotText.h>
#include <DesignKit/DottedRule.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/SwitchRow.h>
#include <DesignKit/WrappedText.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace EditorFeature {

using namespace DesignKit;
using Block = TransitionBlockReducer;

namespace {

// Passes the length along, since a string_view need not end in a null character.
QString optionsText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
QString optionsText(const std::string& text) { return QString::fromStdString(text); }

// "Preview": a play symbol 3 points before the title, in the outlined style.
class PreviewButton : public LineButton {
public:
    // The leading spaces in the title keep room for the symbol that paintEvent draws at the left.
    explicit PreviewButton(QWidget* parent)
        : LineButton(QStringLiteral("    Preview"), LineButtonStyle(AppControlHeight::small), parent)
    {
        setObjectName(QStringLiteral("transitionPreview"));
        setToolTip(optionsText(EditorStrings::Transitions::previewHelp));
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The button paints first, or its own background would cover the symbol. At a height of 24
        // the middle is 12, so the symbol fills x 9 to 17 and y 8 to 16.
        LineButton::paintEvent(event);
        QPainter painter(this);
        const double middle = height() / 2.0;
        Symbols::paint(painter, QRectF(9, middle - 4, 8, 8), QStringLiteral("play.fill"), 8, AppColor::ink());
    }
};

// Puts a caption above the content and returns the holder of both. The content is reparented into
// the holder, so hiding or deleting the holder takes the caption and the content with it, whatever
// parent the content was made with.
QWidget* labelledColumn(const QString& title, QWidget* content, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new KitLabel(title, AppTextStyle::label, AppColor::secondary(), std::nullopt, holder), 0,
                      Qt::AlignLeft);
    content->setParent(holder);
    column->addWidget(content);
    return holder;
}

} // namespace

// The rows are added to the column from top to bottom, so the order of the blocks below is the
// order on screen. The kind grid, the curve box and the direction box stay empty here; showOptions
// at the end fills them.
TransitionOptionsView::TransitionOptionsView(TransitionsStore store, TransitionOptionsViewModel options, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), options_(std::move(options))
{
    setObjectName(QStringLiteral("transitionOptions"));
    setFixedWidth(int(width));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(margin), int(margin), int(margin), int(margin));
    column->setSpacing(int(rowsApart));

    // 1. Header.
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(new DotText(QStringLiteral("Transition"), DotText::Size::panel, AppColor::ink(), header), 0,
                         Qt::AlignVCenter);
    headerRow->addStretch(1);
    preview_ = new PreviewButton(header);
    // The cut is read from options_ at the click, not when the handler is connected, so it names
    // the transition shown at that moment.
    connect(preview_, &QAbstractButton::clicked, this, [this] { send(Block::PreviewTapped{options_.cut}); });
    headerRow->addWidget(preview_, 0, Qt::AlignVCenter);
    column->addWidget(header);

    // 2. Kinds; 3. the kind's note.
    kindGrid_ = new QWidget(this);
    kindGrid_->setObjectName(QStringLiteral("transitionKinds"));
    auto* grid = new QGridLayout(kindGrid_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(int(kindColumns.spacing));
    grid->setVerticalSpacing(4);
    column->addWidget(kindGrid_);
    note_ = new WrappedText({}, textStyle(AppTextStyle::detail), AppColor::note(), 2, Qt::AlignLeft, this);
    note_->setObjectName(QStringLiteral("transitionNote"));
    column->addWidget(note_);

    // 4. Duration; 5. its slider, showing only the model's length.
    auto* lengthLine = new QWidget(this);
    auto* lengthRow = new QHBoxLayout(lengthLine);
    lengthRow->setContentsMargins(0, 0, 0, 0);
    lengthRow->addWidget(new KitLabel(QStringLiteral("Duration"), AppTextStyle::label, AppColor::secondary(),
                                      std::nullopt, lengthLine));
    lengthRow->addStretch(1);
    lengthText_ = new KitLabel({}, AppTextStyle::detail, AppColor::secondary(), std::nullopt, lengthLine);
    lengthText_->setObjectName(QStringLiteral("transitionLength"));
    lengthRow->addWidget(lengthText_);
    column->addWidget(lengthLine);
    slider_ = new DotSlider(options_.duration, {options_.range.lower, options_.range.upper}, 30, std::nullopt, this);
    slider_->setObjectName(QStringLiteral("transitionLengthSlider"));
    slider_->setControlled(true);
    // A drag just reports its seconds; the knob takes its place from setValue in showOptions once
    // the model has the new duration.
    slider_->onChange([this](double seconds) { send(Block::OptionsLengthChanged{options_.cut, seconds}); });
    column->addWidget(slider_);

    // 6. Motion.
    curveHolder_ = new QWidget(this);
    auto* curveBox = new QVBoxLayout(curveHolder_);
    curveBox->setContentsMargins(0, 0, 0, 0);
    column->addWidget(labelledColumn(QStringLiteral("Motion"), curveHolder_, this));

    // 7. Direction.
    directionButtons_ = new QWidget(this);
    auto* directionBox = new QHBoxLayout(directionButtons_);
    directionBox->setContentsMargins(0, 0, 0, 0);
    directionBox->setSpacing(4);
    // The holder is kept, not just the buttons, so showOptions can hide the caption together with
    // them.
    directionRow_ = labelledColumn(QStringLiteral("Direction"), directionButtons_, this);
    directionRow_->setObjectName(QStringLiteral("transitionDirection"));
    column->addWidget(directionRow_);

    // 8. Crossfade audio: the row sends the opposite of what the model shows and keeps no state.
    crossfade_ = new SwitchRow(QStringLiteral("Crossfade audio"),
                               QStringLiteral("Blends outgoing and incoming audio smoothly across the cut."),
                               options_.crossfadesAudio, [this] {
                                   // With the model at true, a press sends false.
                                   send(Block::OptionsCrossfadeAudioToggled{options_.cut, !options_.crossfadesAudio});
                                   // Puts the switch back on the model's value after the send.
                                   // options_ is read again here, so a new model that arrived
                                   // during the send is the one shown.
                                   crossfade_->setOn(options_.crossfadesAudio);
                               },
                               this);
    crossfade_->setObjectName(QStringLiteral("transitionCrossfade"));
    column->addWidget(crossfade_);

    // 9. Dotted rule; 10. actions, Remove always at the right end.
    auto* rule = new QWidget(this);
    auto* ruleBox = new QVBoxLayout(rule);
    const int ruleMargin = int(rawValue(AppSpacing::xxxs));
    ruleBox->setContentsMargins(0, ruleMargin, 0, ruleMargin);
    ruleBox->addWidget(new DottedRule(rule));
    column->addWidget(rule);
    auto* actions = new QWidget(this);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(6);
    applyToAll_ = new LineButton(QStringLiteral("Apply to all cuts"), LineButtonStyle(AppControlHeight::compact), actions);
    applyToAll_->setObjectName(QStringLiteral("transitionApplyToAll"));
    applyToAll_->setToolTip(optionsText(EditorStrings::Transitions::applyToAllHelp));
    applyToAll_->setFocusPolicy(Qt::NoFocus);
    connect(applyToAll_, &QAbstractButton::clicked, this, [this] { send(Block::ApplyToAllTapped{options_.cut}); });
    actionRow->addWidget(applyToAll_);
    actionRow->addStretch(1);
    remove_ = new LineButton(QStringLiteral("Remove"), LineButtonStyle(AppControlHeight::compact), actions);
    remove_->setObjectName(QStringLiteral("transitionRemove"));
    remove_->setToolTip(optionsText(EditorStrings::Transitions::takeOffHelp));
    remove_->setFocusPolicy(Qt::NoFocus);
    connect(remove_, &QAbstractButton::clicked, this, [this] { send(Block::TakeOffTapped{options_.cut}); });
    actionRow->addWidget(remove_);
    column->addWidget(actions);

    // showOptions compares the new model with options_, so options_ is emptied first; otherwise
    // the two would be equal and the kind and direction buttons would never be built. The copy
    // keeps the values across that reset.
    const TransitionOptionsViewModel first = options_;
    options_ = {};
    showOptions(first);
}

// Wraps the block's view action twice, as a block action and then as an action of the transitions,
// because the store takes the parent reducer's actions.
void TransitionOptionsView::send(Block::View action)
{
    store_.send(TransitionsReducer::Action{Block::Action{std::move(action)}});
}

// Brings the rows to the given model. It may be called again at any time after the constructor has
// made the rows, and an unchanged list of kinds, curves or directions keeps its buttons.
void TransitionOptionsView::showOptions(const TransitionOptionsViewModel& options)
{
    const TransitionOptionsViewModel before = options_;
    // Replaced before the helpers run, since showKinds and showDirections read options_; `before`
    // holds the old model for the comparisons.
    options_ = options;
    if (options_.kinds != before.kinds) showKinds();
    note_->setText(optionsText(options_.note));
    lengthText_->setText(optionsText(options_.lengthText));
    // The range goes in before the value, so the new duration is placed within the new bounds and
    // not those of the previous model.
    slider_->setRange({options_.range.lower, options_.range.upper}, std::nullopt);
    slider_->setValue(options_.duration);

    // A missing row counts as a change, so curves_ exists after the first pass even for an empty
    // list, and setValue below can rely on it. The loop runs just when both lists have the same
    // size, which keeps before.curves[i] in range.
    bool curvesChanged = !curves_ || options_.curves.size() != before.curves.size();
    for (std::size_t i = 0; !curvesChanged && i < options_.curves.size(); ++i)
        curvesChanged = options_.curves[i].title != before.curves[i].title || options_.curves[i].curve != before.curves[i].curve;
    if (curvesChanged) {
        // Null on the first pass, which delete accepts. Later, deleting the row also takes it out
        // of the layout of curveHolder_, leaving the place to its successor.
        delete curves_;
        std::vector<ChipRow<TransitionCurve>::Option> choices;
        for (const auto& curve : options_.curves) choices.emplace_back(optionsText(curve.title), curve.curve);
        curves_ = new ChipRow<TransitionCurve>(std::move(choices), options_.selectedCurve, 22.0, curveHolder_);
        curves_->setObjectName(QStringLiteral("transitionCurves"));
        // Also for the chosen chip; the row shows the model's curve, not the press.
        curves_->onChange([this](const TransitionCurve& curve) {
            send(Block::OptionsCurveChosen{options_.cut, curve});
            curves_->setValue(options_.selectedCurve);
        });
        curveHolder_->layout()->addWidget(curves_);
    }
    // Needed even when the row was kept, because the selected curve is no part of the comparison
    // above.
    curves_->setValue(options_.selectedCurve);

    if (options_.directions != before.directions) showDirections();
    // A hidden row takes no space in the column, so the rows below move up and the height wanted
    // by the view shrinks.
    directionRow_->setVisible(options_.hasDirection);
    crossfade_->setVisible(options_.supportsAudioCrossfade);
    crossfade_->setOn(options_.crossfadesAudio);
    applyToAll_->setVisible(options_.canApplyToAll);
    // In a layout, the layout gives the new height (the popover's, which follows its content): resized here to
    // its plain size hint it would keep that height, short of what its wrapped note needs, under rows that came.
    if (parentWidget() && parentWidget()->layout()) updateGeometry();
    else adjustSize();
}

// Works in two steps: make as many buttons as there are kinds, then write name, title, symbol and
// chosen state onto all of them. The buttons start blank, so the second step must follow the
// first.
void TransitionOptionsView::showKinds()
{
    auto* grid = static_cast<QGridLayout*>(kindGrid_->layout());
    // The grid has what lies between the side margins: 316 - 2 * 18 = 280 points.
    const int count = kindColumns.countFor(width - 2 * margin);
    // Compares the number alone. When just the choice changes, the buttons are relabelled in
    // place, so the one being clicked survives its own click.
    if (kinds_.size() != options_.kinds.size()) {
        for (KindChipButton* button : kinds_) delete button;
        kinds_.clear();
        for (std::size_t i = 0; i < options_.kinds.size(); ++i) {
            auto* button = new KindChipButton({}, {}, false, false, kindGrid_);
            connect(button, &QAbstractButton::clicked, this, [this, i] {
                // Captures the index, not the kind, because a kept button can be given another
                // kind later. The check guards against an index beyond the current list.
                if (i < options_.kinds.size()) send(Block::OptionsKindChosen{options_.cut, options_.kinds[i].kind});
            });
            // Fills row by row: with three columns, i = 4 lands in row 1, column 1.
            grid->addWidget(button, int(i) / count, int(i) % count);
            kinds_.push_back(button);
        }
        // Equal stretch shares the spare width evenly among the columns.
        for (int c = 0; c < count; ++c) grid->setColumnStretch(c, 1);
    }
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        const auto& kind = options_.kinds[i];
        kinds_[i]->setObjectName(QStringLiteral("transitionKind.") + QString::fromUtf8(toString(kind.kind).data()));
        kinds_[i]->setChip(optionsText(kind.title), optionsText(kind.symbol), kind.isChosen);
    }
}

// Follows the scheme of showKinds, in a single row. A kind with no directions leaves the list
// empty; the caption is hidden separately, through hasDirection in showOptions.
void TransitionOptionsView::showDirections()
{
    if (directions_.size() != options_.directions.size()) {
        for (KindChipButton* button : directions_) delete button;
        directions_.clear();
        for (std::size_t i = 0; i < options_.directions.size(); ++i) {
            auto* button = new KindChipButton({}, {}, false, true, directionButtons_);
            connect(button, &QAbstractButton::clicked, this, [this, i] {
                // Looked up by index at the click, as for the kinds, so a relabelled button sends
                // the direction it now shows.
                if (i < options_.directions.size())
                    send(Block::OptionsDirectionChosen{options_.cut, options_.directions[i].direction});
            });
            directionButtons_->layout()->addWidget(button);
            directions_.push_back(button);
        }
    }
    for (std::size_t i = 0; i < directions_.size(); ++i) {
        const auto& direction = options_.directions[i];
        directions_[i]->setChip(optionsText(direction.title), optionsText(direction.symbol), direction.isChosen);
    }
}

void TransitionOptionsView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColor::canvas());
}

} // namespace EditorFeature
