/*
 * Lays out the start bar from the store's current state and then keeps it current through two
 * observers, one for the texts and one for whether the button is enabled. A click travels the
 * other way, as a StartTapped action; the view itself decides nothing about starting.
 */
#include "RecordingFeature/UI/NewRecording/StartBarView.h"

#include "RecordingFeature/UI/Common/FittedText.h"
#include "RecordingFeature/UI/NewRecording/StepNumber.h"

#include <CaptureKit/StopBarSample.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/InkButton.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/WrappedText.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace RecordingFeature {

namespace {

QString startBarViewText(const std::string& value)
{
    return QString::fromStdString(value);
}

// The warning flag changes just the colour; the headline's text comes ready from the model.
const QColor& headlineColor(const HeadlineViewModel& headline)
{
    return headline.isWarning ? DesignKit::AppColor::warning() : DesignKit::AppColor::ink();
}

} // namespace

StartBarView::StartBarView(NewRecordingStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    using namespace DesignKit;
    // The first texts and the first enabled state are read here, so the bar is complete before an
    // observer reports a change.
    const auto& state = store_.state();
    const auto& model = state.start;

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    column_ = new QWidget;
    column_->setMaximumWidth(900);
    // The same stretches, 900 limit and side margins of 26 as the form's column: extra width
    // beyond 900 is split between the two sides.
    outer->addStretch(0);
    outer->addWidget(column_, 1);
    outer->addStretch(0);

    auto* row = new QHBoxLayout(column_);
    row->setContentsMargins(26, 15, 26, 15);
    row->setSpacing(16);
    row->addWidget(new StepNumber(3), 0, Qt::AlignVCenter);

    start_ = new InkButton(startBarViewText(model.buttonTitle), InkButtonStyle(AppColor::record(), 38));
    start_->setObjectName("startRecording");
    start_->setLeadingDot(8);
    start_->setToolTip(startBarViewText(model.help));
    start_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Fixed in both directions, so spare width goes to the words beside the button, which have the
    // row's stretch.
    start_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    start_->setEnabled(state.canStart());
    row->addWidget(start_, 0, Qt::AlignVCenter);

    auto* words = new QVBoxLayout;
    words->setSpacing(5);
    // Eliding in the middle keeps the beginning and the end of a headline too long for the row,
    // while the hint below wraps instead.
    headline_ = new FittedText(startBarViewText(model.headline.text), textStyle(AppTextStyle::field, QFont::Medium),
                               headlineColor(model.headline), Qt::ElideMiddle);
    hint_ = new WrappedText(startBarViewText(model.hint), textStyle(AppTextStyle::body), AppColor::secondary(), 2);
    words->addWidget(headline_);
    words->addWidget(hint_);
    row->addLayout(words, 1);
    row->addSpacing(8);

    auto* sample = new QVBoxLayout;
    sample->setSpacing(6);
    // Not kept in a field: the mapper fills barCaption from a constant, so show() has nothing to
    // refresh here.
    auto* caption = new KitLabel(startBarViewText(model.barCaption), AppTextStyle::tag, AppColor::note(), QFont::Medium);
    sample->addWidget(caption, 0, Qt::AlignHCenter);
    sample->addWidget(new CaptureKit::StopBarSample, 0, Qt::AlignHCenter);
    row->addLayout(sample, 0);
    // The alignment can be set once the layout is in the row, because setAlignment looks it up
    // there.
    row->setAlignment(sample, Qt::AlignVCenter);

    // A disabled button takes neither clicks nor its shortcut.
    connect(start_, &QAbstractButton::clicked, this,
            [this] { store_.send(NewRecordingReducer::View{NewRecordingReducer::StartTapped{}}); });
    // Observed apart from canStart, since the two change independently: when the recorder stops
    // being idle, the button must be disabled though the bar's texts may stay the same.
    store_.observe(this, [](const NewRecordingReducer::State& state) { return state.start; },
                   [this](const StartViewModel& model) { show(model); });
    store_.observe(this, [](const NewRecordingReducer::State& state) { return state.canStart(); },
                   [this](bool canStart) { start_->setEnabled(canStart); });
}

// Refreshes the existing widgets in place. Headline text and colour are set together, so a warning
// never keeps the colour of the headline before it.
void StartBarView::show(const StartViewModel& model)
{
    start_->setText(startBarViewText(model.buttonTitle));
    start_->setToolTip(startBarViewText(model.help));
    headline_->setText(startBarViewText(model.headline.text));
    headline_->setColor(headlineColor(model.headline));
    hint_->setText(startBarViewText(model.hint));
}

void StartBarView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), DesignKit::AppColor::canvas());
}

} // namespace RecordingFeature
