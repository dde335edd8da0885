/*
 * Puts the name column, a hairline and the lanes into one row widget inside a scroll area, so a
 * single scroll bar moves them all. The store reports the shown height, the full height of the
 * tracks and whether they are tall, and showHeights applies all three together. The last one
 * switches scrolling on or off in the scroll area, which otherwise holds its content at the top.
 */
#include "EditorFeature/UI/Tracks/TracksView.h"

#include "EditorFeature/UI/Tracks/TrackLanesView.h"
#include "EditorFeature/UI/Tracks/TrackNamesView.h"

#include <DesignKit/Hairline.h>

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <tuple>

namespace EditorFeature {

using TL = TimelineReducer;

namespace {

// Scrolls up and down only while told to; otherwise the wheel goes past it.
class TracksScrollArea : public QScrollArea {
public:
    explicit TracksScrollArea(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("tracksScroll"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Lets the row follow the viewport's width, while its height stays the fixed one from
        // showHeights.
        setWidgetResizable(true);
        viewport()->setAutoFillBackground(false);
    }

    void setScrolls(bool scrolls)
    {
        scrolls_ = scrolls;
        setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // A position left over from scrolling would keep the first rows out of view with no means
        // to get back to them.
        if (!scrolls) verticalScrollBar()->setValue(0);
    }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        if (!scrolls_) {
            // An ignored wheel event is passed on to the parent widget, so something further out
            // can use it.
            event->ignore();
            return;
        }
        QScrollArea::wheelEvent(event);
    }
    void scrollContentsBy(int dx, int dy) override
    {
        // Hiding the bar doesn't stop code from moving it, so any other position is undone here.
        // Setting the value to 0 calls this method again, and that inner call reaches the base
        // class, which is why the outer one can return.
        if (!scrolls_ && verticalScrollBar()->value() != 0) {
            verticalScrollBar()->setValue(0);
            return;
        }
        QScrollArea::scrollContentsBy(dx, dy);
    }

private:
    bool scrolls_ = false;
};

} // namespace

TracksView::TracksView(TimelineStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("tracks"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, bottomMargin);
    column->setSpacing(0);
    scroll_ = new TracksScrollArea(this);
    column->addWidget(scroll_);

    row_ = new QWidget;
    row_->setObjectName(QStringLiteral("tracksRow"));
    auto* line = new QHBoxLayout(row_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    names_ = new TrackNamesView(store_, row_);
    line->addWidget(names_, 0, Qt::AlignTop);
    line->addWidget(new DesignKit::Hairline(true, row_));
    lanes_ = new TrackLanesView(store_, row_);
    line->addWidget(lanes_, 1);
    scroll_->setWidget(row_);

    // One selector serves the first display and the observer, and the tuple makes sure that the
    // three values come from the same state.
    const auto heights = [](const TL::State& state) {
        const auto& view = state.layout.view;
        return std::make_tuple(view.shownHeight, view.tracksHeight, view.isTall);
    };
    std::apply([this](double shown, double tracks, bool tall) { showHeights(shown, tracks, tall); },
               heights(store_.state()));
    store_.observe(this, heights, [this](const std::tuple<double, double, bool>& next) {
        std::apply([this](double shown, double tracks, bool tall) { showHeights(shown, tracks, tall); }, next);
    });
}

void TracksView::showHeights(double shown, double tracks, bool isTall)
{
    isTall_ = isTall;
    // Rounded up so that a fraction doesn't cut off the last row: 120.4 gives 121. The shown
    // height is rounded the same way, so equal heights stay equal and leave nothing to scroll.
    const int rowHeight = int(std::ceil(tracks));
    row_->setFixedHeight(rowHeight);
    names_->setFixedHeight(rowHeight);
    scroll_->setFixedHeight(int(std::ceil(shown)));
    static_cast<TracksScrollArea*>(scroll_)->setScrolls(isTall);
}

} // namespace EditorFeature
