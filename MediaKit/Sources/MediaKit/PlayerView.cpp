/*
 * Paints a player's current picture, driven by two timers. While the widget is visible, refresh_
 * asks for the picture and schedules a repaint when its time differs from the painted one. While
 * onShown_ is waiting for an item's first picture, watch_ polls for it, visible or not. Both paths
 * go through noticeItem, which finds that the player has changed items and resets the state kept
 * for the old one.
 */
#include <MediaKit/PlayerView.h>

#include <AsyncKit/Clock.h>

#include <QPainter>

#include <algorithm>

namespace MediaKit {

namespace {

// The engine tells of a first picture through one handler its owner holds, so the view looks for the
// picture itself, about once a display refresh, and only while it waits for one.
constexpr int watchInterval = 16; // ms
constexpr int refreshInterval = 16; // ms

} // namespace

const QColor& PlayerView::groundColour()
{
    static const QColor colour = QColor::fromRgbF(0.03f, 0.03f, 0.03f, 1.0f);
    return colour;
}

PlayerView::PlayerView(std::shared_ptr<EnginePlayer> player, bool fills, std::function<void()> onShown,
                       const AsyncKit::Clock& clock, QWidget* parent)
    : QWidget(parent), player_(std::move(player)), fills_(fills), onShown_(std::move(onShown)), clock_(clock)
{
    // Qt no longer clears the background, so paintEvent has to cover the whole widget; draw does
    // so by filling the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (player_) item_ = player_->item();
    watch_.setInterval(watchInterval);
    connect(&watch_, &QTimer::timeout, this, [this] { check(); });
    refresh_.setInterval(refreshInterval);
    connect(&refresh_, &QTimer::timeout, this, [this] { refresh(); });
    if (onShown_) check();
}

PlayerView::~PlayerView() = default;

void PlayerView::setPlayer(std::shared_ptr<EnginePlayer> player)
{
    if (player == player_) return;
    player_ = std::move(player);
    item_ = player_ ? player_->item() : nullptr;
    last_.reset();
    ready_ = false;
    if (onShown_) check();
    update();
}

void PlayerView::noticeItem()
{
    auto item = player_ ? player_->item() : nullptr;
    if (item == item_) return;
    item_ = std::move(item);
    // Without this reset the old item's last picture would stay up until the new one has a frame.
    last_.reset();
    ready_ = false;
    if (onShown_ && !watch_.isActive()) watch_.start();
}

void PlayerView::check()
{
    noticeItem();
    if (ready_ || !onShown_) {
        watch_.stop();
        return;
    }
    if (!player_ || !player_->frameAt(clock_.now())) {
        if (!watch_.isActive()) watch_.start();
        return;
    }
    // Set before the call is queued, so later checks stop at the top and onShown_ is told once per
    // item.
    ready_ = true;
    watch_.stop();
    // Told after the current event, never inside the call that made or changed the view.
    QMetaObject::invokeMethod(this, [this] { onShown_(); }, Qt::QueuedConnection);
}

std::optional<EnginePlayer::Shown> PlayerView::picture(double hostTime)
{
    noticeItem();
    // When the player has no frame for this time, the last one of the same item stays up instead
    // of a flash of the ground colour.
    if (player_)
        if (auto shown = player_->frameAt(hostTime)) last_ = std::move(shown);
    return last_;
}

std::optional<EnginePlayer::Shown> PlayerView::picture() { return picture(clock_.now()); }

QRectF PlayerView::placed(QSizeF picture, const QRectF& area, bool fills)
{
    if (picture.width() <= 0 || picture.height() <= 0 || area.isEmpty()) return area;
    const double kx = area.width() / picture.width(), ky = area.height() / picture.height();
    // A 200x100 picture in a 100x100 area gives kx 0.5 and ky 1: fitting takes 0.5 and leaves
    // bands above and below, filling takes 1 and overhangs 50 on each side, which draw clips.
    const double k = fills ? std::max(kx, ky) : std::min(kx, ky);
    const QSizeF size(picture.width() * k, picture.height() * k);
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void PlayerView::draw(QPainter& painter, const QRectF& area, const Frame& frame, bool fills)
{
    painter.fillRect(area, groundColour());
    if (frame.isNull()) return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed(QSizeF(frame.width(), frame.height()), area, fills), frame.image());
    painter.restore();
}

void PlayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto shown = picture();
    // -1 stands for no picture; refresh uses the same value, so an empty view isn't repainted on
    // each tick.
    paintedTime_ = shown ? shown->time : -1;
    draw(painter, QRectF(rect()), shown ? shown->frame : Frame(), fills_);
}

void PlayerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh_.start();
}

void PlayerView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    refresh_.stop();
}

void PlayerView::refresh()
{
    const auto shown = picture();
    if ((shown ? shown->time : -1) != paintedTime_) update();
}

} // namespace MediaKit
