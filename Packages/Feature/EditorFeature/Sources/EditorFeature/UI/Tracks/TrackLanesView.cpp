/*
 * Lays the tracks' content, the arriving chips and two layers of marks over one another and moves
 * them as the carrying state changes. The constructor copies the store's first values and then
 * observes them. Each later room change enters through showRoom, which either shows it at once or
 * fills the from and to lists that moved() blends at every tick of the animation; both ways end in
 * showSlices and showArriving. Input goes the other way: drags pass to the drop delegate, while
 * pinches, Ctrl-wheel turns and measured sizes become store actions. slices_ holds what stands on
 * screen now, even mid-spring, so a new spring can start from there.
 */
#include "EditorFeature/UI/Tracks/TrackLanesView.h"

#include "EditorFeature/UI/Carrying/DropMarksView.h"
#include "EditorFeature/UI/Carrying/ArrivingView.h"
#include "EditorFeature/UI/Carrying/SliceShape.h"
#include "EditorFeature/UI/TrackViews/TrackScrollCatcher.h"
#include "EditorFeature/UI/Tracks/TrackContentView.h"
#include "EditorFeature/UI/Tracks/WaitingMarksView.h"

#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace EditorFeature {

using TL = TimelineReducer;
using Zoom = TracksZoomReducer;

namespace {

// The zoom reducer's actions travel inside the layout reducer's, so a zoom action is wrapped twice
// before the timeline's store can take it.
TL::Action trackLanesZoom(Zoom::View action)
{
    return TL::child<TracksLayoutReducer>(TracksLayoutReducer::Action(std::in_place_type<Zoom::Action>, action));
}

QRectF trackLanesSliceRect(const SliceViewModel& slice, const QRectF& content)
{
    return SliceShape{slice.from, slice.to}.rect(content);
}

// Keeps the list from being empty: place() reads the front slice unchecked, and a default slice,
// open at both ends, stands for the whole content.
std::vector<SliceViewModel> trackLanesWhole(std::vector<SliceViewModel> slices)
{
    if (slices.empty()) slices.push_back(SliceViewModel{});
    return slices;
}

// Where the content at a slice's left edge was drawn: the offset of the earlier slice that held that x.
double trackLanesOffsetBefore(const std::vector<SliceViewModel>& before, const SliceViewModel& slice)
{
    // An open left edge matches just an old slice that was open there too. Otherwise the old slice
    // must hold the x, its left edge counted in and its right edge not: with old slices up to 60
    // at offset 0 and from 60 on at offset 40, a new slice from 60 starts at 40 and one from 59 at
    // 0. An x that no old slice held starts at 0.
    for (const SliceViewModel& old : before) {
        if (!slice.from) {
            if (!old.from) return old.offset;
            continue;
        }
        if ((!old.from || *slice.from >= *old.from) && (!old.to || *slice.from < *old.to)) return old.offset;
    }
    return 0;
}

} // namespace

TrackLanesView::TrackLanesView(TimelineStore store, QWidget* parent)
    : QWidget(parent), store_(std::move(store)),
      drop_(store_.scope<CarryingReducer::Action>(&TL::State::carrying).scope<DropReducer::Action>(&CarryingReducer::State::drop))
{
    setObjectName(QStringLiteral("trackLanes"));
    // Qt delivers the four drag events below to a widget only if it accepts drops.
    setAcceptDrops(true);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    catcher_ = new TrackScrollCatcher(this);
    catcher_->onScroll = [store = store_](double by) { store.send(trackLanesZoom(Zoom::Scrolled{by})); };
    content_ = new TrackContentView(store_, this);
    waiting_ = new WaitingMarksView(this);
    marks_ = new DropMarksView(this);
    marks_->setDrop(store_.state().carrying.drop.view);
    store_.observe(this, [](const TL::State& state) -> const auto& { return state.carrying.drop.view; },
                   [this](const DropViewModel& drop) { marks_->setDrop(drop); });

    const auto& view = store_.state().layout.view;
    // Set before the first showSlices below, since that call runs place(), which sizes the content
    // by this height.
    tracksHeight_ = view.tracksHeight;
    catcher_->setOn(view.scrollIsOn);
    catcher_->setSidewaysOnly(view.sidewaysOnly);
    store_.observe(this, [](const TL::State& state) { return state.layout.view.scrollIsOn; },
                   [this](bool on) { catcher_->setOn(on); });
    store_.observe(this, [](const TL::State& state) { return state.layout.view.sidewaysOnly; },
                   [this](bool sidewaysOnly) { catcher_->setSidewaysOnly(sidewaysOnly); });
    store_.observe(this, [](const TL::State& state) { return state.layout.view.tracksHeight; },
                   [this](double height) {
                       tracksHeight_ = height;
                       place();
                   });
    arrivingY_ = view.arrivingY;
    waitingY_ = view.waitingY;
    room_ = store_.state().carrying.room.view;
    showSlices(room_.slices);
    showArriving(room_.arriving);
    waiting_->setWaiting(room_.waiting, waitingY_);
    store_.observe(this, [](const TL::State& state) -> const auto& { return state.carrying.room.view; },
                   [this](const RoomViewModel& room) { showRoom(room); });
    store_.observe(this, [](const TL::State& state) { return state.layout.view.arrivingY; },
                   [this](double y) {
                       arrivingY_ = y;
                       placeArriving();
                   });
    store_.observe(this, [](const TL::State& state) { return state.layout.view.waitingY; },
                   [this](double y) {
                       waitingY_ = y;
                       waiting_->setWaiting(room_.waiting, waitingY_);
                   });

    // The animation runs evenly from 0 to 1 and serves as a clock; the spring gives the curve. Its
    // value times settlesAfter() is the time into the spring, so 0.5 asks for the position at half
    // the settling time.
    motion_.setStartValue(0.0);
    motion_.setEndValue(1.0);
    connect(&motion_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { moved(spring_.at(value.toDouble() * spring_.settlesAfter())); });
    // Lands exactly on the targets, whatever fraction the spring gives at its last tick. Qt emits
    // finished when a run reaches its end, not on stop(), so cutting a spring short does not jump
    // to its old targets.
    connect(&motion_, &QVariantAnimation::finished, this, [this] { moved(1); });

    wheelPinchEnd_.setSingleShot(true);
    wheelPinchEnd_.setInterval(wheelPinchEndsAfter);
    connect(&wheelPinchEnd_, &QTimer::timeout, this, [this] { pinchEnded(); });
}

TrackLanesView::~TrackLanesView() = default;

void TrackLanesView::dragEnterEvent(QDragEnterEvent* event)
{
    drop_.dropEntered(event);
}

void TrackLanesView::dragMoveEvent(QDragMoveEvent* event)
{
    drop_.dropUpdated(event);
}

void TrackLanesView::dragLeaveEvent(QDragLeaveEvent* event)
{
    drop_.dropExited(event);
}

void TrackLanesView::dropEvent(QDropEvent* event)
{
    drop_.performDrop(event);
}

void TrackLanesView::showSlices(std::vector<SliceViewModel> slices)
{
    slices = trackLanesWhole(std::move(slices));
    // An unchanged list costs no layout and no repaint, which matters because each repaint with
    // several slices renders the whole content again.
    if (slices == slices_) return;
    slices_ = std::move(slices);
    place();
    update();
}

void TrackLanesView::showRoom(const RoomViewModel& room)
{
    // Both comparisons need the room shown before, so they come ahead of the assignment that
    // overwrites it.
    const bool roomsMoved = room.rooms != room_.rooms;
    const bool spreadMoved = room.spread != room_.spread;
    room_ = room;
    waiting_->setWaiting(room_.waiting, waitingY_);
    // Nobody sees a hidden view move, so it takes the end state directly. The spring is stopped
    // first, or its next tick would put the old blend back.
    if (!isVisible()) {
        motion_.stop();
        showSlices(room_.slices);
        showArriving(room_.arriving);
        return;
    }
    if (!roomsMoved && !spreadMoved) {
        // The tracks laid again under a moving room (its frame follows each change): the spring goes on to
        // where things now end.
        if (isMoving() && retarget()) return;
        motion_.stop();
        showSlices(room_.slices);
        showArriving(room_.arriving);
        return;
    }
    // From where things stand now, mid-spring or not.
    slicesTo_ = trackLanesWhole(room_.slices);
    slicesFrom_.clear();
    // Each start slice has the new slice's edges and the old offset at its left edge. Both lists
    // thus match index by index, as moved() requires, even when the number of slices changes.
    for (const SliceViewModel& slice : slicesTo_)
        slicesFrom_.push_back(SliceViewModel{slice.from, slice.to, trackLanesOffsetBefore(slices_, slice)});
    chipsTo_ = room_.arriving;
    chipsFrom_.clear();
    for (const ArrivingViewModel& chip : chipsTo_) {
        ArrivingViewModel from = chip;
        // A chip for a place that had none opens from zero width at its final x. One already shown
        // for the same place starts from its present x and width instead; the match is by place,
        // as indexes may shift between rooms.
        from.width = 0;
        for (const ArrivingView* shown : arrivingViews_) {
            if (shown->arriving().place != chip.place) continue;
            from.x = shown->arriving().x;
            from.width = shown->arriving().width;
        }
        chipsFrom_.push_back(std::move(from));
    }
    // When rooms and spread change together, the rooms' spring is used.
    spring_ = roomsMoved ? roomsSpring : spreadSpring;
    // Qt ignores start() on a running animation, so without this stop a second change would not
    // begin its spring from the start.
    motion_.stop();
    // The spring's first frame at once (where things stood, laid out as they will end), not at its first tick.
    moved(0);
    motion_.setDuration(spring_.milliseconds());
    motion_.start();
}

bool TrackLanesView::retarget()
{
    // Gives a running spring new ends without restarting its clock. The checks come before any
    // write, so a false return leaves the lists as they were and the caller can fall back to
    // showing the room at once. The start offsets stay, and the last line redraws at the present
    // time so that the new edges show without waiting for a tick.
    std::vector<SliceViewModel> slices = trackLanesWhole(room_.slices);
    if (slices.size() != slicesTo_.size() || room_.arriving.size() != chipsTo_.size()) return false;
    for (std::size_t i = 0; i < chipsTo_.size(); ++i)
        if (room_.arriving[i].place != chipsTo_[i].place) return false;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        slicesFrom_[i].from = slices[i].from;
        slicesFrom_[i].to = slices[i].to;
    }
    slicesTo_ = std::move(slices);
    chipsTo_ = room_.arriving;
    moved(spring_.at(motion_.currentValue().toDouble() * spring_.settlesAfter()));
    return true;
}

void TrackLanesView::moved(double fraction)
{
    // Edges and places come from the targets; just offsets, x and width are blended. A fraction of
    // 0.25 between offsets 0 and 40 gives 10.
    std::vector<SliceViewModel> slices = slicesTo_;
    for (std::size_t i = 0; i < slices.size(); ++i)
        slices[i].offset = slicesFrom_[i].offset + (slicesTo_[i].offset - slicesFrom_[i].offset) * fraction;
    std::vector<ArrivingViewModel> chips = chipsTo_;
    for (std::size_t i = 0; i < chips.size(); ++i) {
        chips[i].x = chipsFrom_[i].x + (chipsTo_[i].x - chipsFrom_[i].x) * fraction;
        // A fraction above 1 could turn a shrinking width negative: from 100 to 10 at 1.2 gives
        // -8, which is held at 0.
        chips[i].width = std::max(chipsFrom_[i].width + (chipsTo_[i].width - chipsFrom_[i].width) * fraction, 0.0);
    }
    showSlices(std::move(slices));
    showArriving(std::move(chips));
}

void TrackLanesView::showArriving(std::vector<ArrivingViewModel> arriving)
{
    // Chip views are reused by index, and just the surplus is deleted or the shortfall made, so
    // the frames of a spring create no widgets.
    while (arrivingViews_.size() > arriving.size()) {
        delete arrivingViews_.back();
        arrivingViews_.pop_back();
    }
    while (arrivingViews_.size() < arriving.size()) {
        auto* chip = new ArrivingView(this);
        chip->show();
        arrivingViews_.push_back(chip);
    }
    for (std::size_t i = 0; i < arriving.size(); ++i) arrivingViews_[i]->setArriving(std::move(arriving[i]));
    placeArriving();
}

// Over the screen row, at the chip's x on the tracks.
void TrackLanesView::placeArriving()
{
    for (ArrivingView* chip : arrivingViews_) {
        const ArrivingViewModel& model = chip->arriving();
        chip->setGeometry(int(std::lround(model.x)), int(std::lround(arrivingY_)), int(std::lround(model.width)),
                          int(ArrivingView::height));
        chip->raise();
    }
    // The place marks and the drop marks stay over the chips.
    waiting_->raise();
    marks_->raise();
}

void TrackLanesView::place()
{
    // Rounded up so that a fractional height keeps its last row whole: 120.4 gives 121.
    const int height = int(std::ceil(tracksHeight_));
    catcher_->setGeometry(rect());
    waiting_->setGeometry(rect());
    waiting_->raise();
    marks_->setGeometry(rect());
    marks_->raise();
    const SliceViewModel& first = slices_.front();
    // The first slice is the live content itself, so its offset moves the real widget, and the
    // mask below, in the content's own points, moves along with it.
    content_->setGeometry(int(std::lround(first.offset)), 0, width(), height);
    if (slices_.size() == 1 && !first.from && !first.to)
        content_->clearMask();
    else
        content_->setMask(trackLanesSliceRect(first, QRectF(0, 0, width(), height)).toAlignedRect());
}

void TrackLanesView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
    if (isVisible()) measureWidth();
    if (isVisible()) measureGround();
}

void TrackLanesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    // Forgetting the last width makes every such show report it again, even if unchanged. Resizes
    // while hidden are not reported, so this also catches up with them.
    measuredWidth_.reset();
    measureWidth();
    // Scrolling the tracks or laying the panel out moves the lanes without moving them in their parent.
    for (const auto& ancestor : watchedAncestors_)
        if (ancestor) ancestor->removeEventFilter(this);
    watchedAncestors_.clear();
    // The walk starts at this widget and stops short of the panel named "timeline", because the
    // ground is measured in that panel's points and the panel's own moves do not change it.
    for (QWidget* up = this; up && up->objectName() != QStringLiteral("timeline"); up = up->parentWidget()) {
        up->installEventFilter(this);
        watchedAncestors_.emplace_back(up);
    }
    measuredGround_.reset();
    measureGround();
}

bool TrackLanesView::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible()) measureGround();
    return QWidget::eventFilter(watched, event);
}

void TrackLanesView::measureGround()
{
    QWidget* timeline = parentWidget();
    while (timeline && timeline->objectName() != QStringLiteral("timeline")) timeline = timeline->parentWidget();
    if (!timeline) return;
    const QRect ground(mapTo(timeline, QPoint(0, 0)), size());
    // Several watched widgets may report one layout change; comparing with the last rectangle
    // sends it once.
    if (measuredGround_ == ground) return;
    measuredGround_ = ground;
    store_.send(TL::child<TransitionsReducer>(TransitionsReducer::Action{TransitionCarryReducer::Action{
        TransitionCarryReducer::View{TransitionCarryReducer::GroundMeasured{
            FoundationKit::Rect(ground.x(), ground.y(), ground.width(), ground.height())}}}}));
}

void TrackLanesView::measureWidth()
{
    if (measuredWidth_ == width()) return;
    measuredWidth_ = width();
    store_.send(TL::child<TracksLayoutReducer>(TracksLayoutReducer::View{TracksLayoutReducer::WidthMeasured{double(width())}}));
}

// The slices after the first, from one rendering of the content.
void TrackLanesView::paintEvent(QPaintEvent*)
{
    if (slices_.size() < 2) return;
    ++copiesPainted_;
    // The whole content, not only its own slice.
    const double ratio = devicePixelRatioF();
    QPixmap rendering((QSizeF(content_->size()) * ratio).toSize());
    rendering.setDevicePixelRatio(ratio);
    rendering.fill(Qt::transparent);
    // The mask cuts the live content to its first slice, so it must be ignored here or the other
    // slices would come out blank.
    content_->render(&rendering, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
    QPainter painter(this);
    for (std::size_t i = 1; i < slices_.size(); ++i) {
        const SliceViewModel& slice = slices_[i];
        const QRectF cut = trackLanesSliceRect(slice, QRectF(content_->rect())).intersected(QRectF(content_->rect()));
        if (cut.isEmpty()) continue;
        // The target is in widget points and the source in the pixmap's pixels. At a ratio of 2, a
        // slice from 200 to 300 with offset 40 is read from pixels 400 to 600 and drawn from 240
        // to 340.
        painter.drawPixmap(cut.translated(slice.offset, 0), rendering, QRectF(cut.topLeft() * rendering.devicePixelRatio(),
                                                                              cut.size() * rendering.devicePixelRatio()));
    }
}

bool TrackLanesView::event(QEvent* event)
{
    if (event->type() != QEvent::NativeGesture) return QWidget::event(event);
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        pinch_ = Pinch{gesture->position().x(), 1, 1};
        break;
    case Qt::ZoomNativeGesture:
        if (!pinch_) pinch_ = Pinch{gesture->position().x(), 1, 1};
        // Qt gives each zoom step as a change, so steps multiply up: two of 0.1 make 1.21.
        pinched(pinch_->magnification * (1 + gesture->value()));
        break;
    case Qt::EndNativeGesture:
        pinchEnded();
        break;
    default:
        return QWidget::event(event);
    }
    event->accept();
    return true;
}

void TrackLanesView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // Qt counts 120 to a wheel notch; finer wheels send parts of one, so 30 is a quarter notch. A
    // purely sideways turn gives 0 and is left to the parent.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) {
        event->ignore();
        return;
    }
    if (!pinch_) pinch_ = Pinch{event->position().x(), 1, 1};
    pinched(pinch_->magnification * std::pow(notchZoom, notches));
    // Each turn restarts the single-shot timer, so the pinch ends only after a pause.
    wheelPinchEnd_.start();
    event->accept();
}

void TrackLanesView::pinched(double magnification)
{
    // Needs a pinch under way. The magnification is kept even when not sent, so small steps add
    // up: after 1 was sent, 1.006 is held back and 1.012 goes out. What is sent counts from the
    // pinch's start, not from the last report.
    pinch_->magnification = magnification;
    if (std::abs(magnification / pinch_->sent - 1) < pinchStep) return;
    pinch_->sent = magnification;
    store_.send(trackLanesZoom(Zoom::Pinched{magnification, pinch_->atX}));
}

void TrackLanesView::pinchEnded()
{
    // Reached from the gesture's end and from the wheel's timer; stopping the timer and checking
    // for a pinch keep one pinch from ending twice.
    wheelPinchEnd_.stop();
    if (!pinch_) return;
    pinch_.reset();
    store_.send(trackLanesZoom(Zoom::PinchEnded{}));
}

} // namespace EditorFeature
