/*
 * Stacks the tracks line, the bar and the tracks area in one column, and lets one flag of the
 * state decide which of them show. The chip of a carried transition is a child outside that
 * layout, moved by hand and kept on top. The constructor applies the current state to both and
 * then observes it for changes.
 */
#include "EditorFeature/UI/Tracks/TimelineView.h"

#include "EditorFeature/UI/Transitions/TransitionChipView.h"

#include "EditorFeature/UI/Timeline/TimelineBarView.h"
#include "EditorFeature/UI/TracksLayout/TracksLineView.h"
#include "EditorFeature/UI/Tracks/TracksView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/Hairline.h>

#include <QPainter>

#include <cmath>
#include <QChildEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace EditorFeature {

using TL = TimelineReducer;

TimelineView::TimelineView(TimelineStore store, bool isTyping, QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("timeline"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    line_ = new TracksLineView(store_.scope<TracksLayoutReducer::Action>(&TL::State::layout), this);
    column->addWidget(line_);
    hairline_ = new DesignKit::Hairline(false, this);
    column->addWidget(hairline_);
    bar_ = new TimelineBarView(store_, isTyping, this);
    column->addWidget(bar_);
    tracksLine_ = new DesignKit::Hairline(false, this);
    column->addWidget(tracksLine_);
    tracks_ = new TracksView(store_, this);
    column->addWidget(tracks_);
    // The spacer takes the height left over, so the bar stays at the top when the tracks are
    // hidden.
    column->addStretch(0);

    showTracks(store_.state().layout.view.showsTracks);
    store_.observe(this, [](const TL::State& state) { return state.layout.view.showsTracks; },
                   [this](bool shows) { showTracks(shows); });
    showLifted(store_.state().transitions.view.lifted);
    store_.observe(this, [](const TL::State& state) { return state.transitions.view.lifted; },
                   [this](const std::optional<LiftedChipViewModel>& lifted) { showLifted(lifted); });
}

// The chip's box, not its shadow's room, centred at the carry's point of the panel.
void TimelineView::showLifted(const std::optional<LiftedChipViewModel>& lifted)
{
    if (!lifted) {
        if (lifted_) lifted_->hide();
        return;
    }
    const QString title = QString::fromStdString(lifted->title), symbol = QString::fromStdString(lifted->symbol);
    // The chip is made at the first carry and afterwards only hidden, so a pointer that is not
    // null does not mean that something is being carried.
    if (!lifted_) {
        lifted_ = new TransitionChipView(title, symbol, true, this);
        lifted_->setObjectName(QStringLiteral("liftedTransition"));
    }
    lifted_->setChip(title, symbol, true);
    // Size and content are set before the box is read for the move. With the box's centre at (40,
    // 20) and the carry at (200, 100), the chip's corner goes to (160, 80).
    lifted_->resize(lifted_->sizeHint());
    const QPointF centre = lifted_->box().center();
    lifted_->move(int(std::lround(lifted->at.x - centre.x())), int(std::lround(lifted->at.y - centre.y())));
    lifted_->show();
    lifted_->raise();
}

void TimelineView::setTyping(bool typing)
{
    bar_->setTyping(typing);
}

void TimelineView::showTracks(bool shows)
{
    // line_ and hairline_ take turns, so exactly one of them is set to show above the bar.
    line_->setVisible(shows);
    hairline_->setVisible(!shows);
    tracksLine_->setVisible(shows);
    tracks_->setVisible(shows);
}

// Whatever comes later stays under the lifted chip.
void TimelineView::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // While the chip itself is being constructed lifted_ is still null, so its own arrival is
    // passed over. A hidden chip needs no raising here, as showLifted() raises it when it shows
    // it.
    if (event->added() && lifted_ && event->child() != lifted_ && lifted_->isVisible()) lifted_->raise();
}

void TimelineView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) store_.send(TL::View{TL::OnAppear{}});
}

void TimelineView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), DesignKit::AppColor::canvas());
}

} // namespace EditorFeature
