/*
 * Keeps one child widget for each track row, laid out from top to bottom, under a set of layers
 * that span all the tracks. showRows() matches the rows of the state with the widgets at hand, and
 * place() sets every position, both for rows and for layers. Each row's view gets a store scoped
 * to its own part of the timeline, except the add-angle row, which gets the whole. Presses that
 * reach the content itself are the ground: they select a range with Shift held and otherwise go to
 * playback.
 */
#include "EditorFeature/UI/Tracks/TrackContentView.h"

#include "EditorFeature/UI/Angles/AngleTrackView.h"
#include "EditorFeature/UI/Clips/ClipLaneView.h"
#include "EditorFeature/UI/Pieces/PiecesTrackView.h"
#include "EditorFeature/UI/Sounds/SoundLaneView.h"
#include "EditorFeature/UI/Tracks/AddAngleRowView.h"
#include "EditorFeature/UI/Tracks/SelectedRangeLayerView.h"
#include "EditorFeature/UI/Tracks/TrackMarkLayers.h"
#include "EditorFeature/UI/Transitions/TransitionMarksView.h"
#include "EditorFeature/UI/Zooms/ZoomTrackView.h"

#include <DesignKit/AppColor.h>

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

namespace EditorFeature {

using TL = TimelineReducer;

namespace {

// The lines between rows, half-strength; they take no presses.
class TrackRowLines : public QWidget {
public:
    explicit TrackRowLines(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("trackRowLines"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setLines(std::vector<double> ys)
    {
        // Unchanged lines cost no repaint, though showRows() passes them on each call.
        if (ys == ys_) return;
        ys_ = std::move(ys);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor line = DesignKit::AppColor::withOpacity(DesignKit::AppColor::line(), 0.5);
        // y is the lower edge of a row and the line takes the last point above it: 39 to 40 for an
        // edge at 40.
        for (const double y : ys_) painter.fillRect(QRectF(0, y - 1, width(), 1), line);
    }

private:
    std::vector<double> ys_;
};

// A row whose view another part of the editor draws: its height, and presses left to the ground.
QWidget* trackContentEmptyRow(const char* name, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

} // namespace

TrackContentView::TrackContentView(TimelineStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("trackContent"));
    // Children made later lie higher, so the order of creation here is the order of the layers.
    // The lines come first because showRows() slides each new row in beneath them.
    lines_ = new TrackRowLines(this);
    // Over the rows and their lines, under the layers that only show.
    transitions_ = new TransitionMarksView(store_.scope<TransitionsReducer::Action>(&TL::State::transitions),
                                           store_.state().layout.view.screenTop, *this);
    const auto layoutStore = store_.scope<TracksLayoutReducer::Action>(&TL::State::layout);
    const auto piecesStore = store_.scope<PiecesReducer::Action>(&TL::State::pieces);
    gaps_ = new TrackGapsView(layoutStore, this);
    range_ = new SelectedRangeLayerView(piecesStore, this);
    snap_ = new SnapGuideLayerView(piecesStore, this);
    playhead_ = new PlayheadView(store_.scope<PlaybackReducer::Action>(&TL::State::playback), this);
    tracksHeight_ = store_.state().layout.view.tracksHeight;
    // This needs all the layers and tracksHeight_ to be set already, since it ends in place(),
    // which uses them.
    showRows(store_.state().layout.view.rows);
    store_.observe(this, [](const TL::State& state) -> const auto& { return state.layout.view.rows; },
                   [this](const std::vector<TrackRow>& rows) { showRows(rows); });
    store_.observe(this, [](const TL::State& state) { return state.layout.view.tracksHeight; },
                   [this](double height) {
                       tracksHeight_ = height;
                       // Tells the surrounding layout that the size hint has changed. place()
                       // still has to follow, because the layers take their height from
                       // tracksHeight_ even if this widget is not resized.
                       updateGeometry();
                       place();
                   });
    store_.observe(this, [](const TL::State& state) { return state.layout.view.screenTop; },
                   [this](double top) { transitions_->setTop(top); });
}

// The one place that gives each kind of row its view. Rows drawn by other parts of the editor hold their
// height with an empty widget until their views are placed here.
QWidget* TrackContentView::rowView(const TrackRow& row, const TimelineStore& store, QWidget* parent)
{
    return std::visit(
        [&](const auto& kind) -> QWidget* {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, TrackRow::Ruler>) {
                return new TrackRulerView(store.scope<TracksLayoutReducer::Action>(&TL::State::layout), parent);
            } else if constexpr (std::is_same_v<Kind, TrackRow::Zoom>) {
                return new ZoomTrackView(store.scope<ZoomsReducer::Action>(&TL::State::zooms), parent);
            } else if constexpr (std::is_same_v<Kind, TrackRow::AddAngle>) {
                return new AddAngleRowView(store, parent);
            } else if constexpr (std::is_same_v<Kind, TrackRow::Screen>) {
                auto* pieces = new PiecesTrackView(store.scope<PiecesReducer::Action>(&TL::State::pieces), parent);
                pieces->setCuttable(store.state().playback.place.cuttablePieces);
                // What can be cut is part of the playback state, which the pieces' scoped store
                // does not carry, so it is handed over separately. The view itself is passed as
                // the observer, not the content, because the callback holds a bare pointer to it
                // and rows come and go.
                store.observe(
                    pieces, [](const TL::State& state) -> const auto& { return state.playback.place.cuttablePieces; },
                    [pieces](const std::set<int>& cuttable) { pieces->setCuttable(cuttable); });
                return pieces;
            } else if constexpr (std::is_same_v<Kind, TrackRow::Angle>) {
                auto* angle = new AngleTrackView(store.scope<AnglesReducer::Action>(&TL::State::angles), kind.file, parent);
                angle->setCuttable(store.state().playback.place.cuttableAnglePieces);
                store.observe(
                    angle, [](const TL::State& state) -> const auto& { return state.playback.place.cuttableAnglePieces; },
                    [angle](const std::set<FoundationKit::Uuid>& cuttable) { angle->setCuttable(cuttable); });
                return angle;
            } else if constexpr (std::is_same_v<Kind, TrackRow::Sound>) {
                return new SoundLaneView(store.scope<SoundsReducer::Action>(&TL::State::sounds), kind.kind, parent);
            } else {
                // A kind of row added to the variant without a branch of its own stops the build
                // here instead of being taken for a clip lane.
                static_assert(std::is_same_v<Kind, TrackRow::Clip>);
                return new ClipLaneView(store.scope<ClipsReducer::Action>(&TL::State::clips), kind.lane, parent);
            }
        },
        row.value);
}

// For a row that occurs twice this gives the upper one's widget, and null for a row that is not
// shown.
QWidget* TrackContentView::rowWidget(const TrackRow& row) const
{
    for (const auto& [shown, widget] : rows_)
        if (shown == row) return widget;
    return nullptr;
}

std::vector<double> TrackContentView::lines(const std::vector<TrackRow>& rows)
{
    std::vector<double> ys;
    double y = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        y += rows[i].height();
        // No line is drawn under the ruler or under the last row: a ruler of 20, a zoom row of 30
        // and a screen row of 50 give just one line, at 50.
        if (i + 1 < rows.size() && !std::holds_alternative<TrackRow::Ruler>(rows[i].value)) ys.push_back(y);
    }
    return ys;
}

// Views of rows that stay are kept (with their drags and grabs); a row that occurs twice gets a view each.
void TrackContentView::showRows(const std::vector<TrackRow>& rows)
{
    std::vector<std::pair<TrackRow, QWidget*>> kept = std::move(rows_);
    // A vector that has been moved from is only sure to be valid, not empty, hence the clear.
    rows_.clear();
    bool made = false;
    for (const TrackRow& row : rows) {
        const auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& entry) { return entry.first == row; });
        if (found != kept.end()) {
            rows_.push_back(*found);
            // Taking the entry out keeps two equal rows from sharing one widget. With views for A
            // and B, the rows A, A, C reuse A once, make a second A and a C, and leave B in the
            // list to be deleted.
            kept.erase(found);
        } else {
            QWidget* view = rowView(row, store_, this);
            // A new child would otherwise lie over all the layers. This puts it directly beneath
            // the lines, above the rows made before it.
            view->stackUnder(lines_);
            made = true;
            // A child added to a parent that is already visible stays hidden until it is shown.
            view->show();
            rows_.emplace_back(row, view);
        }
    }
    // What is left here matched no row of the new list.
    for (auto& [row, view] : kept) delete view;
    // The screen row lies over the row above it, also when that row's view is newer.
    if (made)
        for (auto& [row, view] : rows_)
            if (auto* pieces = dynamic_cast<PiecesTrackView*>(view)) pieces->stackUnder(lines_);
    // The constructor makes lines_ as a TrackRowLines, which is what the cast relies on.
    static_cast<TrackRowLines*>(lines_)->setLines(lines(rows));
    place();
}

void TrackContentView::place()
{
    double y = 0;
    for (const auto& [row, view] : rows_) {
        const double height = row.height();
        if (auto* pieces = dynamic_cast<PiecesTrackView*>(view)) {
            // Its cut marks straddle the row's top edge, so it reaches over the row above and lies on top of it.
            const int above = PiecesTrackView::reachAbove;
            // With a reach of 10, say, a row at y 60 with height 40 gets a widget from 50 to 100.
            // y still advances by the row's height alone, so the overlap does not push later rows
            // down.
            pieces->setGeometry(QRectF(0, y - above, width(), height + above).toRect());
        } else {
            view->setGeometry(QRectF(0, y, width(), height).toRect());
        }
        y += height;
    }
    // Rounded up like the size hint, so that a fractional height does not cut off the last point
    // of the layers.
    const QRect whole(0, 0, width(), int(std::ceil(tracksHeight_)));
    for (QWidget* layer : std::initializer_list<QWidget*>{lines_, transitions_, gaps_, range_, snap_, playhead_}) layer->setGeometry(whole);
}

QSize TrackContentView::sizeHint() const
{
    return {600, int(std::ceil(tracksHeight_))};
}

void TrackContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// The content paints nothing of its own; its rows and layers do all the drawing.
void TrackContentView::paintEvent(QPaintEvent*) {}

void TrackContentView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Other buttons are left to the parent widget.
        event->ignore();
        return;
    }
    // Has to be set before groundChanged(), which reads it without a check.
    pressedAt_ = event->position();
    groundChanged(event->position(), event->modifiers());
}

void TrackContentView::mouseMoveEvent(QMouseEvent* event)
{
    // A move without a press on the ground, or with the left button no longer down, ends the drag
    // and forgets the press, so a release that never arrived here cannot leave it hanging.
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)) {
        pressedAt_.reset();
        event->ignore();
        return;
    }
    groundChanged(event->position(), event->modifiers());
}

void TrackContentView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) pressedAt_.reset();
}

void TrackContentView::groundChanged(QPointF at, Qt::KeyboardModifiers modifiers)
{
    using Pieces = PiecesReducer;
    // The modifiers come from each event, so pressing Shift in the middle of a drag starts a range
    // at the original press. The ends are sent as press and pointer, not in order: a press at 50
    // dragged left to 20 sends 50, 20.
    if (modifiers & Qt::ShiftModifier) {
        store_.send(TL::child<Pieces>(Pieces::View{Pieces::RangeDragged{pressedAt_->x(), at.x()}}));
        return;
    }
    // Sent only while a range exists, so a plain drag does not send it again on every move, and
    // before the press goes to playback.
    if (store_.state().pieces.selectedRange) store_.send(TL::child<Pieces>(Pieces::View{Pieces::RangeCleared{}}));
    // True for the press itself, whose point has just been stored; a move gives true only at
    // exactly that point.
    const bool isPress = at == *pressedAt_;
    store_.send(TL::child<PlaybackReducer>(PlaybackReducer::View{PlaybackReducer::GroundPressed{at.x(), isPress}}));
}

} // namespace EditorFeature
