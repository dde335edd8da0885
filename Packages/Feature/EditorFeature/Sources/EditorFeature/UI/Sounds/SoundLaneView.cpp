/*
 * Paints one sound's lane as blocks and turns left-button presses and drags on them into store
 * actions. Changes of the tracks reach draw through the observer, and draw keeps a copy of the
 * lane that painting and hit testing both read. A press stores what it hit and where; the moves
 * after it are sent for that same target until letGo clears it. The mouse does not change the lane
 * itself: a drag shows once the store hands back new tracks.
 */
#include "EditorFeature/UI/Sounds/SoundLaneView.h"

#include "EditorFeature/UI/TrackViews/TrackGripLines.h"

#include <DesignKit/AppColor.h>

#include <QMouseEvent>
#include <QPainter>

namespace EditorFeature {

using Sounds = SoundsReducer;

namespace {

TrackGripLines soundLaneGrip()
{
    return {9, SoundBlockView::height, 2, DesignKit::AppColor::ink()};
}

// The centre lies half a frame inside the chosen edge, so the grip does not reach past the block.
// Painting and hit testing both use it, so a grip is taken where it is drawn.
QPointF soundLaneGripCentre(const SoundBlockViewModel& block, bool starts)
{
    const double half = TrackGripLines::frameWidth / 2;
    return {starts ? block.x + half : block.x + block.width - half, SoundLaneView::blockTop + SoundBlockView::height / 2};
}

QRectF soundLaneBlockRect(const SoundBlockViewModel& block)
{
    return {block.x, SoundLaneView::blockTop, block.width, SoundBlockView::height};
}

} // namespace

SoundLaneView::SoundLaneView(SoundsStore store, OwnSoundKind kind, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), kind_(kind)
{
    setObjectName(QStringLiteral("soundLane.") + QString::fromUtf8(toString(kind).data()));
    setMouseTracking(true);
    setFixedHeight(rowHeight);
    draw(store_.state().tracks);
    store_.observe(this, [](const Sounds::State& state) -> const auto& { return state.tracks; },
                   [this](const SoundsTrackViewModel& tracks) { draw(tracks); });
}

// A lane taken away mid-drag still lets go.
SoundLaneView::~SoundLaneView()
{
    letGo();
}

QSize SoundLaneView::sizeHint() const
{
    return {600, rowHeight};
}

void SoundLaneView::draw(const SoundsTrackViewModel& tracks)
{
    const SoundLaneViewModel* found = tracks.lane(kind_);
    std::optional<SoundLaneViewModel> next = found ? std::optional(*found) : std::nullopt;
    if (next == lane_) return;
    // press_ is left alone, so a drag goes on by its part id while the blocks move under it.
    lane_ = std::move(next);
    // A hovered block that went gives the cursor back.
    if (over_ && !(lane_ && lane_->block(*over_))) hover(std::nullopt);
    update();
}

// The bars are a span into lane_, so the view must be used before draw replaces the lane. An id
// without a block gives none.
std::optional<SoundBlockView> SoundLaneView::blockView(const FoundationKit::Uuid& part) const
{
    const SoundBlockViewModel* block = lane_ ? lane_->block(part) : nullptr;
    if (!block) return std::nullopt;
    return SoundBlockView{block->width,    block->near,     block->far,     block->bars,
                          block->lineY,    QString::fromStdString(block->levelText), block->isPicked,
                          block->isMuted,  block->isHeld,   over_ == block->id};
}

// Three passes keep the order of targets across the whole lane: a lower block's grip wins over the
// band of one lying above it. Each pass runs backwards because later blocks are painted over
// earlier ones. Where both grips of a block are hit, its middle decides: at x 100 and width 10, a
// press at 104 takes the start and one at 105 the end.
std::optional<SoundLaneView::Hit> SoundLaneView::hit(QPointF at) const
{
    if (!lane_) return std::nullopt;
    const auto& blocks = lane_->blocks;
    const TrackGripLines grips = soundLaneGrip();
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        const bool end = grips.hits(soundLaneGripCentre(*it, false), at);
        const bool start = grips.hits(soundLaneGripCentre(*it, true), at);
        // On a block too narrow to keep its grips apart, the nearer edge is the one taken.
        if (start && end) return Hit{it->id, at.x() < it->x + it->width / 2 ? Target::startGrip : Target::endGrip};
        if (end) return Hit{it->id, Target::endGrip};
        if (start) return Hit{it->id, Target::startGrip};
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        const QRectF band = SoundBlockView{it->width, it->near, it->far, {}, it->lineY, {}, false, false, false, false}.band();
        if (band.translated(it->x, blockTop).contains(at)) return Hit{it->id, Target::band};
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        if (soundLaneBlockRect(*it).contains(at)) return Hit{it->id, Target::block};
    return std::nullopt;
}

void SoundLaneView::paintEvent(QPaintEvent* event)
{
    ++paints_;
    if (!lane_) return;
    QPainter painter(this);
    const FoundationKit::Rect& base = lane_->silence;
    painter.fillRect(QRectF(base.x(), base.y(), base.width(), base.height()), DesignKit::AppColor::line());

    // Two points are added on each side, so a block ending just outside is still painted: with 100
    // to 200 exposed, one ending at 98 is drawn and one ending at 97 is skipped.
    const QRectF clip = QRectF(event->rect()).adjusted(-2, 0, 2, 0);
    const TrackGripLines grips = soundLaneGrip();
    for (const SoundBlockViewModel& block : lane_->blocks) {
        const QRectF rect = soundLaneBlockRect(block);
        if (rect.right() < clip.left() || rect.left() > clip.right()) continue;
        painter.save();
        painter.translate(block.x, blockTop);
        // The painter now starts at the block's corner, so the exposed area is moved back by as
        // much: 350 to 400 in the lane is 50 to 100 in a block at 300.
        blockView(block.id)->paint(painter, QRectF(event->rect()).translated(-block.x, -blockTop));
        painter.restore();
        grips.paint(painter, soundLaneGripCentre(block, true));
        grips.paint(painter, soundLaneGripCentre(block, false));
    }
}

void SoundLaneView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || press_) return;
    const QPointF at = event->position();
    const auto found = hit(at);
    // A press on the lane between blocks is the ground's: it seeks.
    if (!found) return event->ignore();
    press_ = Press{*found, at};
    switch (found->target) {
    case Target::startGrip:
    case Target::endGrip:
        store_.send(Sounds::View{Sounds::PartEndDragged{kind_, found->part, found->target == Target::startGrip, at.x(), at.x()}});
        break;
    case Target::band:
        store_.send(Sounds::View{Sounds::PartVolumeDragged{kind_, found->part, at.y() - blockTop, 0}});
        break;
    case Target::block: store_.send(Sounds::View{Sounds::PartPressed{kind_, found->part, at.x(), true}}); break;
    }
}

void SoundLaneView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (!press_) {
        const auto found = hit(at);
        hover(found && found->target == Target::band ? std::optional(found->part) : std::nullopt);
        return;
    }
    const Press press = *press_;
    switch (press.hit.target) {
    case Target::startGrip:
    case Target::endGrip:
        store_.send(Sounds::View{Sounds::PartEndDragged{kind_, press.hit.part, press.hit.target == Target::startGrip,
                                                        press.at.x(), at.x()}});
        break;
    case Target::band:
        // The travel is counted from the press, not from the last move: pressed at y 20 and now at
        // 14, this sends 9 and -6.
        store_.send(Sounds::View{Sounds::PartVolumeDragged{kind_, press.hit.part, at.y() - blockTop, at.y() - press.at.y()}});
        break;
    case Target::block:
        store_.send(Sounds::View{Sounds::PartPressed{kind_, press.hit.part, at.x(), at == press.at}});
        break;
    }
}

void SoundLaneView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !press_) return;
    letGo();
    // Moves during a press do not touch the hover, so it is worked out afresh, from the lane as it
    // stands after the let-go.
    const auto found = hit(event->position());
    hover(found && found->target == Target::band ? std::optional(found->part) : std::nullopt);
}

void SoundLaneView::letGo()
{
    if (!press_) return;
    const Target target = press_->hit.target;
    // Cleared before sending, so a call that comes back here during the send finds no press and
    // sends no second let-go. A press on the block itself needs none.
    press_.reset();
    if (target == Target::band) store_.send(Sounds::View{Sounds::PartVolumeLetGo{}});
    else if (target != Target::block) store_.send(Sounds::View{Sounds::PartEndLetGo{}});
}

// The up-down cursor over a band, as the lane's own cursor: nothing stays pushed when it goes.
void SoundLaneView::hover(std::optional<FoundationKit::Uuid> part)
{
    if (part == over_) return;
    over_ = part;
    if (over_) {
        setCursor(Qt::SizeVerCursor);
        setToolTip(QString::fromUtf8(SoundBlockView::bandHelp));
    } else {
        unsetCursor();
        setToolTip({});
    }
    update();
}

void SoundLaneView::leaveEvent(QEvent* event)
{
    if (!press_) hover(std::nullopt);
    QWidget::leaveEvent(event);
}

// A press whose grab is lost (the lane hidden, the window left) still ends in its one let-go.
void SoundLaneView::hideEvent(QHideEvent* event)
{
    letGo();
    hover(std::nullopt);
    QWidget::hideEvent(event);
}

void SoundLaneView::changeEvent(QEvent* event)
{
    // The event also comes when the window gains activation; only losing it ends the press.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) letGo();
    QWidget::changeEvent(event);
}

} // namespace EditorFeature
