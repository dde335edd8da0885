/*
 * Builds the controls for one angle and keeps them in step with a view model. The constructor
 * creates the widgets and connects the clicks, then fill() writes texts, tooltips and enabled
 * states into them. showOptions() stores a changed model and runs fill() again, so the widgets
 * stay the same, except for the note, which showNote() may replace. Click handlers read the file
 * from options_ when the click comes, so they act on the model last shown. Taps leave through
 * store_, and nothing here alters the model in answer to them.
 */
#include "EditorFeature/UI/Angles/AngleOptionsView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Chip.h>
#include <DesignKit/DotText.h>
#include <DesignKit/DottedRule.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/RawValue.h>
#include <DesignKit/WrappedText.h>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace EditorFeature {

using namespace DesignKit;
using Angles = AnglesReducer;

namespace {

constexpr double angleOptionsSpacing = 11;
constexpr double angleOptionsChipsApart = 5;
constexpr double angleOptionsChipHeight = 22;
constexpr double angleOptionsNoteLineSpacing = 2;

// The qt tag makes Qt read the tooltip as rich text, which wraps long lines. Escaping comes first,
// so that a less-than sign or an ampersand in the help shows as itself and is not taken for
// markup.
QString angleOptionsHelp(const std::string& help)
{
    return QStringLiteral("<qt>") + QString::fromStdString(help).toHtmlEscaped() + QStringLiteral("</qt>");
}

// The width left between the side margins: with 18 on each side, 324 - 36 = 288. fill() shortens
// the name to this.
double angleOptionsInner()
{
    return AngleOptionsView::sheetWidth - 2 * rawValue(AppSpacing::xxl);
}

} // namespace

AngleOptionsView::AngleOptionsView(AnglesStore store, AngleOptionsViewModel options, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), options_(std::move(options))
{
    setObjectName(QStringLiteral("angleOptions"));
    setFixedWidth(int(sheetWidth));
    const int pad = int(rawValue(AppSpacing::xxl));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(pad, pad, pad, pad);
    column_->setSpacing(int(angleOptionsSpacing));

    title_ = new DotText(QString(), DotText::Size::panel, AppColor::ink(), this);
    column_->addWidget(title_, 0, Qt::AlignLeft);
    name_ = new KitLabel(QString(), AppTextStyle::body, AppColor::ink(), QFont::Medium, this);
    name_->setObjectName(QStringLiteral("angleOptionsName"));
    // Shortened to the sheet's width by hand: the whole name must not widen the sheet.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column_->addWidget(name_);
    // Called at this point for its place in the column: the first call appends the note, so
    // calling it only from fill() would put the note under the buttons.
    showNote();

    auto* starts = new QHBoxLayout;
    starts->setSpacing(0);
    startsTitle_ = new KitLabel(QString(), AppTextStyle::label, AppColor::secondary(), std::nullopt, this);
    started_ = new KitLabel(QString(), AppTextStyle::detail, AppColor::secondary(), std::nullopt, this);
    starts->addWidget(startsTitle_);
    starts->addStretch(1);
    starts->addWidget(started_);
    column_->addLayout(starts);

    // Chips keep their identity by title, so the same six stay from one model to the next.
    auto* chips = new QHBoxLayout;
    chips->setSpacing(int(angleOptionsChipsApart));
    for (const AngleSlideViewModel& slide : options_.slides) {
        auto* chip = new Chip(QString::fromStdString(slide.title), false, angleOptionsChipHeight, true, this);
        chip->setObjectName(QStringLiteral("angleSlide"));
        chip->setToolTip(angleOptionsHelp(slide.help));
        // The step is copied, because the loop's reference is gone by the time of a click, while
        // the file is read from options_ then. fill() renews a chip's title and help but not its
        // step, so later models must list the slides in the same order.
        connect(chip, &QAbstractButton::clicked, this, [this, step = slide.step] {
            store_.send(AnglePieceDragReducer::Action{
                AnglePieceDragReducer::View{AnglePieceDragReducer::SlideTapped{options_.file, step}}});
        });
        chips->addWidget(chip);
        // The chip's index here is the index of its slide in the model, which fill() relies on.
        slides_.push_back(chip);
    }
    // The stretch takes up the spare width, so the chips stay together at the left.
    chips->addStretch(1);
    column_->addLayout(chips);

    const LineButtonStyle style(AppControlHeight::compact);
    lineUp_ = new LineButton(QString(), style, this);
    lineUp_->setObjectName(QStringLiteral("angleLineUp"));
    connect(lineUp_, &QAbstractButton::clicked, this,
            [this] { store_.send(Angles::View{Angles::LineUpTapped{options_.file}}); });
    column_->addWidget(lineUp_, 0, Qt::AlignLeft);

    auto* rule = new DottedRule(this);
    const int around = int(rawValue(AppSpacing::xxxs));
    column_->addSpacing(around);
    column_->addWidget(rule);
    column_->addSpacing(around);

    startOver_ = new LineButton(QString(), style, this);
    startOver_->setObjectName(QStringLiteral("angleStartOver"));
    // This action carries no file, unlike the ones for lining up and taking away.
    connect(startOver_, &QAbstractButton::clicked, this, [this] { store_.send(Angles::View{Angles::StartOverTapped{}}); });
    column_->addWidget(startOver_, 0, Qt::AlignLeft);
    takeAway_ = new LineButton(QString(), style, this);
    takeAway_->setObjectName(QStringLiteral("angleTakeAway"));
    connect(takeAway_, &QAbstractButton::clicked, this,
            [this] { store_.send(Angles::View{Angles::TakeAwayTapped{options_.file}}); });
    column_->addWidget(takeAway_, 0, Qt::AlignLeft);
    // The labels and line buttons were made with empty texts; this first fill gives them the
    // model's and settles the sheet's size.
    fill();
}

void AngleOptionsView::showOptions(const AngleOptionsViewModel& options)
{
    // An equal model ends here, which spares the text changes and the new layout pass.
    if (options == options_) return;
    options_ = options;
    fill();
}

QString AngleOptionsView::nameText() const
{
    return name_->text();
}

void AngleOptionsView::fill()
{
    title_->setText(QString::fromStdString(options_.title));
    // Measured in the label's own font, so the shortened text fits as drawn. A name that fits is
    // left whole, and options_.name keeps the full one either way.
    const QFontMetricsF metrics(name_->font());
    name_->setText(metrics.elidedText(QString::fromStdString(options_.name), Qt::ElideMiddle, angleOptionsInner()));
    showNote();
    startsTitle_->setText(QString::fromStdString(options_.startsTitle));
    started_->setText(QString::fromStdString(options_.startedText));
    // Both lengths bound the loop, as chips are made only in the constructor: with six chips and
    // five slides, the first five are renewed and the sixth keeps its text.
    for (std::size_t i = 0; i < slides_.size() && i < options_.slides.size(); ++i) {
        slides_[i]->setText(QString::fromStdString(options_.slides[i].title));
        slides_[i]->setToolTip(angleOptionsHelp(options_.slides[i].help));
    }
    lineUp_->setText(QString::fromStdString(options_.lineUpTitle));
    lineUp_->setEnabled(options_.lineUpIsEnabled);
    lineUp_->setToolTip(angleOptionsHelp(options_.lineUpHelp));
    startOver_->setText(QString::fromStdString(options_.startOverTitle));
    startOver_->setEnabled(options_.startOverIsEnabled);
    startOver_->setToolTip(angleOptionsHelp(options_.startOverHelp));
    takeAway_->setText(QString::fromStdString(options_.takeAwayTitle));
    takeAway_->setToolTip(angleOptionsHelp(options_.takeAwayHelp));
    for (DesignKit::LineButton* button : {lineUp_, startOver_, takeAway_}) button->updateGeometry();
    // In its popover's layout the layout sizes it, at once and to what a note that came or went needs.
    if (parentWidget() && parentWidget()->layout()) updateGeometry();
    else adjustSize();
}

// The note's colour is fixed when it is made: a sheet that turns to a warning gets a new one in its place.
void AngleOptionsView::showNote()
{
    const QString text = QString::fromStdString(options_.note);
    // With an unchanged warning flag only the text is replaced. The first call has no note yet and
    // goes on to make one, whichever way the flag stands.
    if (note_ && noteIsWarning_ == options_.noteIsWarning) {
        note_->setText(text);
        return;
    }
    auto* note = new WrappedText(text, textStyle(AppTextStyle::detail),
                                 options_.noteIsWarning ? AppColor::warning() : AppColor::note(),
                                 angleOptionsNoteLineSpacing, Qt::AlignLeft, this);
    note->setObjectName(QStringLiteral("angleOptionsNote"));
    if (note_) {
        // The layout gives the old widget's item back to its caller.
        delete column_->replaceWidget(note_, note);
        // deleteLater() frees the widget only when the event loop gets to it, so it is hidden now;
        // otherwise it could still show beside its successor until then.
        note_->hide();
        note_->deleteLater();
    } else {
        column_->addWidget(note);
    }
    note_ = note;
    // Records the colour note_ was made with, not just the model's flag, so it must change
    // together with note_: the next call compares against it.
    noteIsWarning_ = options_.noteIsWarning;
}

// Fills the whole sheet with its ground; Qt draws the child widgets on top afterwards.
void AngleOptionsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColor::canvas());
}

} // namespace EditorFeature
