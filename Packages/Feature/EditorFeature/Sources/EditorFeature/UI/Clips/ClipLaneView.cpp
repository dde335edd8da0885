/*
 * Paints the sound blocks of one lane and turns mouse presses on them into drag actions for the
 * store. Tracks from the store arrive in draw, which keeps a copy of this lane; painting, hit
 * testing and hovering all read that copy. Painting and hit testing also share the geometry
 * helpers below, so a grip is pressed where it is drawn. A press remembers what it hit until letGo
 * clears it, and until then moves are reported as that drag and leave the hover alone.
 */
#include "EditorFeature/UI/Clips/ClipLaneView.h"

#include "EditorFeature/UI/TrackViews/TrackGripLines.h"

#include <DesignKit/AppColor.h>

#include <QMouseEvent>
#include <QPainter>

namespace EditorFeature {

using ClipDrag = ClipDragReducer;

namespace {

TrackGripLines clipLaneGrip()
{
    return {9, SoundBlockView::height, 2, DesignKit::AppColor::ink()};
}

QPointF clipLaneGripCentre(const ClipBlockViewModel& block, bool starts)
{
    const double half = TrackGripLines::frameWidth / 2;
    // Half a frame in from the edge, so the grip's frame lies inside the block: with x 100 and
    // width 50 the frames start at 100 and end at 150.
    return {starts ? block.x + half : block.x + block.width - half, ClipLaneView::blockTop + SoundBlockView::height / 2};
}

QRectF clipLaneBlockRect(const ClipBlockViewModel& block)
{
    return {block.x, ClipLaneView::blockTop, block.width, SoundBlockView::height};
}

QRectF clipLaneBand(const ClipBlockViewModel& block)
{
    // Only the width and the line's height are filled in here; the band comes back in the block's
    // own coordinates and is moved into the lane's.
    SoundBlockView view;
    view.width = block.width;
    view.lineY = block.lineY;
    return view.band().translated(block.x, ClipLaneView::blockTop);
}

} // namespace

ClipLaneView::ClipLaneView(ClipsStore store, FoundationKit::Uuid lane, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), laneId_(lane)
{
    setObjectName(QStringLiteral("clipLane.") + QString::fromStdString(laneId_.toString()));
    // Without tracking, Qt reports moves only while a button is down, and hovering would never be
    // noticed.
    setMouseTracking(true);
    setFixedHeight(rowHeight);
    // Read once directly, so the lane is filled by the time the constructor returns.
    draw(store_.state().tracks);
    store_.observe(this, [](const ClipsReducer::State& state) -> const auto& { return state.tracks; },
                   [this](const ClipsTrackViewModel& tracks) { draw(tracks); });
}

// A lane taken away mid-drag still lets go.
ClipLaneView::~ClipLaneView()
{
    // The store is a member and still alive in the destructor's body, so the let-go can be sent
    // from here.
    letGo();
}

QSize ClipLaneView::sizeHint() const
{
    return {600, rowHeight};
}

void ClipLaneView::draw(const ClipsTrackViewModel& tracks)
{
    const ClipLaneViewModel* found = tracks.lane(laneId_);
    std::optional<ClipLaneViewModel> next = found ? std::optional(*found) : std::nullopt;
    // An unchanged lane costs no repaint. A press is left alone in either case, even when its
    // block has gone.
    if (next == lane_) return;
    lane_ = std::move(next);
    // A hovered block that went gives the cursor and its help back.
    if (over_ && !(lane_ && lane_->block(over_->clip))) hover(std::nullopt);
    update();
}

std::optional<SoundBlockView> ClipLaneView::blockView(const FoundationKit::Uuid& clip) const
{
    const ClipBlockViewModel* block = lane_ ? lane_->block(clip) : nullptr;
    if (!block) return std::nullopt;
    // Hover changes the block's look only over the band; over a grip or the body it shows in
    // cursor and help alone.
    const bool overBand = over_ && over_->clip == block->id && over_->target == Target::band;
    return SoundBlockView{block->width,   block->near,    block->far,    block->bars,
                          block->lineY,   QString::fromStdString(block->levelText), block->isPicked,
                          block->isMuted, block->isHeld,  overBand};
}

// Later blocks lie above earlier ones; on each, its grips lie above its band, and the band above its body.
// Where the grips of a narrow block overlap, the end grip lies on top.
std::optional<ClipLaneView::Hit> ClipLaneView::hit(QPointF at) const
{
    if (!lane_) return std::nullopt;
    const TrackGripLines grips = clipLaneGrip();
    const auto& blocks = lane_->blocks;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        if (grips.hits(clipLaneGripCentre(*it, false), at)) return Hit{it->id, Target::endGrip};
        if (grips.hits(clipLaneGripCentre(*it, true), at)) return Hit{it->id, Target::startGrip};
        if (clipLaneBand(*it).contains(at)) return Hit{it->id, Target::band};
        if (clipLaneBlockRect(*it).contains(at)) return Hit{it->id, Target::body};
    }
    return std::nullopt;
}

void ClipLaneView::paintEvent(QPaintEvent* event)
{
    ++paints_;
    if (!lane_) return;
    QPainter painter(this);
    // Two points wider on both sides: with 100 to 200 exposed, a block ending at 99 is still drawn
    // and one ending at 97 is skipped.
    const QRectF clip = QRectF(event->rect()).adjusted(-2, 0, 2, 0);
    const TrackGripLines grips = clipLaneGrip();
    for (const ClipBlockViewModel& block : lane_->blocks) {
        const QRectF rect = clipLaneBlockRect(block);
        if (rect.right() < clip.left() || rect.left() > clip.right()) continue;
        painter.save();
        painter.translate(block.x, blockTop);
        // The id comes from the lane itself, so a block view is always found. The exposed area
        // moves into block coordinates like the painter: 120 becomes 20 for a block at 100.
        blockView(block.id)->paint(painter, QRectF(event->rect()).translated(-block.x, -blockTop));
        painter.restore();
        // Painted after the restore because the centres are in lane coordinates. The end grip
        // comes last and so lies on top, the order hit relies on.
        grips.paint(painter, clipLaneGripCentre(block, true));
        grips.paint(painter, clipLaneGripCentre(block, false));
    }
}

void ClipLaneView::send(ClipDragReducer::View action)
{
    store_.send(ClipsReducer::Action{ClipDrag::Action{std::move(action)}});
}

// No distance threshold here: a plain click is a drag of 0, and the reducer decides what a drag does.
void ClipLaneView::mousePressEvent(QMouseEvent* event)
{
    // While a press is held, a second one is dropped, so one gesture can't replace another before
    // its let-go.
    if (event->button() != Qt::LeftButton || press_) return;
    const QPointF at = event->position();
    const auto found = hit(at);
    // A press between blocks is the ground's: it seeks.
    if (!found) return event->ignore();
    press_ = Press{*found, at};
    switch (found->target) {
    case Target::startGrip:
    // Start and current x are equal at the press, so the end has not moved yet.
    case Target::endGrip: send(ClipDrag::ClipEndDragged{found->clip, found->target == Target::startGrip, at.x(), at.x()}); break;
    case Target::band: send(ClipDrag::ClipVolumeDragged{found->clip, at.y() - blockTop, 0}); break;
    case Target::body: send(ClipDrag::ClipDragged{found->clip, 0}); break;
    }
}

void ClipLaneView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (!press_) {
        hover(hit(at));
        return;
    }
    // A copy, so it stays whole even if sending leads to a let-go that clears the press.
    const Press press = *press_;
    switch (press.hit.target) {
    case Target::startGrip:
    case Target::endGrip:
        // Ends report both positions, the body only the distance: pressed at 100 and now at 130,
        // an end sends 100 and 130, the body 30.
        send(ClipDrag::ClipEndDragged{press.hit.clip, press.hit.target == Target::startGrip, press.at.x(), at.x()});
        break;
    // Pressed at y 20 and now at 14, this sends 9, measured from the block's top, and a distance
    // of -6.
    case Target::band: send(ClipDrag::ClipVolumeDragged{press.hit.clip, at.y() - blockTop, at.y() - press.at.y()}); break;
    case Target::body: send(ClipDrag::ClipDragged{press.hit.clip, at.x() - press.at.x()}); break;
    }
}

void ClipLaneView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !press_) return;
    letGo();
    // Hover stood still during the drag, so it is worked out again from where the pointer ended
    // up.
    hover(hit(event->position()));
}

void ClipLaneView::letGo()
{
    // Several events can end the same press; the first clears it and later calls stop here.
    if (!press_) return;
    const Target target = press_->hit.target;
    // Cleared before sending, so a call that comes back in during the send finds no press and
    // sends no second let-go.
    press_.reset();
    switch (target) {
    case Target::startGrip:
    case Target::endGrip: send(ClipDrag::ClipEndLetGo{}); break;
    case Target::band: send(ClipDrag::ClipVolumeLetGo{}); break;
    case Target::body: send(ClipDrag::ClipLetGo{}); break;
    }
}

// The lane's own cursor and help follow the region under the pointer: nothing stays pushed when it goes.
void ClipLaneView::hover(std::optional<Hit> over)
{
    if (over == over_) return;
    const bool bandBefore = over_ && over_->target == Target::band;
    over_ = over;
    const bool band = over_ && over_->target == Target::band;
    if (band) setCursor(Qt::SizeVerCursor);
    else unsetCursor();
    const ClipBlockViewModel* block = over_ && lane_ ? lane_->block(over_->clip) : nullptr;
    if (band) setToolTip(QString::fromUtf8(SoundBlockView::bandHelp));
    // The help names the sound's file: shown as plain text, whatever it holds.
    else if (block) setToolTip(QStringLiteral("<qt>") + QString::fromStdString(block->help).toHtmlEscaped() + QStringLiteral("</qt>"));
    else setToolTip({});
    // Only the band's highlight is painted, so a repaint is needed just when the band is entered,
    // left or changed for another clip's.
    if (band || bandBefore) update();
}

void ClipLaneView::leaveEvent(QEvent* event)
{
    // A drag may leave the lane and go on; its hover is settled at the release.
    if (!press_) hover(std::nullopt);
    QWidget::leaveEvent(event);
}

// A press whose grab is lost (the lane hidden, the window left) still ends in its one let-go.
void ClipLaneView::hideEvent(QHideEvent* event)
{
    letGo();
    hover(std::nullopt);
    QWidget::hideEvent(event);
}

void ClipLaneView::changeEvent(QEvent* event)
{
    // This event also comes when the window becomes active, which must not end a press.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) letGo();
    QWidget::changeEvent(event);
}

} // namespace EditorFeature
