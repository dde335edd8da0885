#include "EditorFeature/UI/Tracks/TrackLanesView.h"

#include "EditorFeature/UI/Carrying/DropMarksView.h"
#include "EditorFeature/UI/Carrying/ArrivingView.h"
#include "EditorFeature/UI/Carrying/SliceShape.h"
#include "EditorFeature/UI/TrackViews/TrackScrollCatcher.h"
#include "EditorFeature/UI/Tracks/TrackContentView.h"

#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace EditorFeature {

using TL = TimelineReducer;
using Zoom = TracksZoomReducer;

namespace {

TL::Action trackLanesZoom(Zoom::View action)
{
    return TL::child<TracksLayoutReducer>(TracksLayoutReducer::Action(std::in_place_type<Zoom::Action>, action));
}

QRectF trackLanesSliceRect(const SliceViewModel& slice, const QRectF& content)
{
    return SliceShape{slice.from, slice.to}.rect(content);
}

} // namespace

TrackLanesView::TrackLanesView(TimelineStore store, QWidget* parent)
    : QWidget(parent), store_(std::move(store)),
      drop_(store_.scope<CarryingReducer::Action>(&TL::State::carrying).scope<DropReducer::Action>(&CarryingReducer::State::drop))
{
    setObjectName(QStringLiteral("trackLanes"));
    setAcceptDrops(true);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    catcher_ = new TrackScrollCatcher(this);
    catcher_->onScroll = [store = store_](double by) { store.send(trackLanesZoom(Zoom::Scrolled{by})); };
    content_ = new TrackContentView(store_, this);
    marks_ = new DropMarksView(this);
    marks_->setDrop(store_.state().carrying.drop.view);
    store_.observe(this, [](const TL::State& state) { return state.carrying.drop.view; },
                   [this](const DropViewModel& drop) { marks_->setDrop(drop); });

    const auto& view = store_.state().layout.view;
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
    showSlices(slices(store_.state()));
    store_.observe(this, [](const TL::State& state) { return slices(state); },
                   [this](std::vector<SliceViewModel> slices) { showSlices(std::move(slices)); });
    arrivingY_ = view.arrivingY;
    showArriving(store_.state().carrying.room.view.arriving);
    store_.observe(this, [](const TL::State& state) { return state.carrying.room.view.arriving; },
                   [this](std::vector<ArrivingViewModel> arriving) { showArriving(std::move(arriving)); });
    store_.observe(this, [](const TL::State& state) { return state.layout.view.arrivingY; },
                   [this](double y) {
                       arrivingY_ = y;
                       placeArriving();
                   });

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

std::vector<SliceViewModel> TrackLanesView::slices(const TimelineReducer::State& state)
{
    return state.carrying.room.view.slices;
}

void TrackLanesView::showSlices(std::vector<SliceViewModel> slices)
{
    if (slices.empty()) slices.push_back(SliceViewModel{});
    if (slices == slices_) return;
    slices_ = std::move(slices);
    place();
    update();
}

void TrackLanesView::showArriving(std::vector<ArrivingViewModel> arriving)
{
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
    // The drop marks stay over the chips.
    marks_->raise();
}

void TrackLanesView::place()
{
    const int height = int(std::ceil(tracksHeight_));
    catcher_->setGeometry(rect());
    marks_->setGeometry(rect());
    marks_->raise();
    const SliceViewModel& first = slices_.front();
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
}

void TrackLanesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    measuredWidth_.reset();
    measureWidth();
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
    content_->render(&rendering, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
    QPainter painter(this);
    for (std::size_t i = 1; i < slices_.size(); ++i) {
        const SliceViewModel& slice = slices_[i];
        const QRectF cut = trackLanesSliceRect(slice, QRectF(content_->rect())).intersected(QRectF(content_->rect()));
        if (cut.isEmpty()) continue;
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
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) {
        event->ignore();
        return;
    }
    if (!pinch_) pinch_ = Pinch{event->position().x(), 1, 1};
    pinched(pinch_->magnification * std::pow(notchZoom, notches));
    wheelPinchEnd_.start();
    event->accept();
}

void TrackLanesView::pinched(double magnification)
{
    pinch_->magnification = magnification;
    if (std::abs(magnification - pinch_->sent) < pinchStep) return;
    pinch_->sent = magnification;
    store_.send(trackLanesZoom(Zoom::Pinched{magnification, pinch_->atX}));
}

void TrackLanesView::pinchEnded()
{
    wheelPinchEnd_.stop();
    if (!pinch_) return;
    pinch_.reset();
    store_.send(trackLanesZoom(Zoom::PinchEnded{}));
}

} // namespace EditorFeature
