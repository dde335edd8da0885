#include "EditorFeature/UI/Zooms/ZoomTrackView.h"

#include "EditorFeature/UI/TrackViews/TrackGripLines.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <QToolTip>

#include <cmath>

namespace EditorFeature {

using DesignKit::AppColor::faint;
using DesignKit::AppColor::ink;
using DesignKit::AppColor::secondary;
using DesignKit::AppColor::withOpacity;
using Zooms = ZoomsReducer;

namespace {

constexpr double zoomViewBlockTop = 6;
constexpr double zoomViewBlockHeight = 22;
constexpr double zoomViewRadius = 6;
// Blocks this far outside the repainted part are still drawn: their outline reaches in.
constexpr double zoomViewPaintMargin = 6;

TrackGripLines zoomViewGrip()
{
    return {9, zoomViewBlockHeight, 3, ink()};
}

QPointF zoomViewLeadingCentre(const PlacedZoomBlockViewModel& block)
{
    return {block.x + TrackGripLines::frameWidth / 2, zoomViewBlockTop + zoomViewBlockHeight / 2};
}

QPointF zoomViewTrailingCentre(const PlacedZoomBlockViewModel& block)
{
    return {block.x + block.width - TrackGripLines::frameWidth / 2, zoomViewBlockTop + zoomViewBlockHeight / 2};
}

QFont zoomViewLabelFont()
{
    QFont font = DesignKit::textStyle(DesignKit::AppTextStyle::tag);
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    return font;
}

void zoomViewStrokeInside(QPainter& painter, const QRectF& rect, const QPen& pen)
{
    const double half = pen.widthF() / 2;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), zoomViewRadius, zoomViewRadius);
}

} // namespace

ZoomTrackView::ZoomTrackView(ZoomsStore store, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), model_(store_.state().track)
{
    setObjectName("zoomTrack");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    store_.observe(this, [](const Zooms::State& state) { return state.track; },
                   [this](const ZoomsTrackViewModel& next) { draw(next); });
}

QSize ZoomTrackView::sizeHint() const
{
    return {600, rowHeight};
}

void ZoomTrackView::draw(const ZoomsTrackViewModel& model)
{
    if (model == model_) return;
    model_ = model;
    update();
}

const ClickZoomBlockViewModel* ZoomTrackView::block(QPointF at) const
{
    if (at.y() < zoomViewBlockTop || at.y() > zoomViewBlockTop + zoomViewBlockHeight) return nullptr;
    for (const auto& block : model_.clickBlocks)
        if (block.x <= at.x() && at.x() <= block.x + block.width) return &block;
    return nullptr;
}

std::optional<ZoomTrackView::Hit> ZoomTrackView::hit(QPointF at) const
{
    const TrackGripLines grips = zoomViewGrip();
    for (auto it = model_.placedBlocks.rbegin(); it != model_.placedBlocks.rend(); ++it) {
        if (grips.hits(zoomViewTrailingCentre(*it), at)) return Hit{std::nullopt, it->id, ZoomGrip::end};
        if (grips.hits(zoomViewLeadingCentre(*it), at)) return Hit{std::nullopt, it->id, ZoomGrip::start};
        const QRectF box(it->x, zoomViewBlockTop, it->width, zoomViewBlockHeight);
        if (box.contains(at)) return Hit{std::nullopt, it->id, ZoomGrip::whole};
    }
    if (const auto* found = block(at)) return Hit{found->stretch, std::nullopt, ZoomGrip::whole};
    return std::nullopt;
}

void ZoomTrackView::paintEvent(QPaintEvent* event)
{
    ++paints_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (model_.emptyNote) {
        painter.setFont(DesignKit::textStyle(DesignKit::AppTextStyle::small));
        painter.setPen(faint());
        const QFontMetricsF metrics(painter.font());
        painter.drawText(QPointF(model_.emptyNoteX, 11 + metrics.ascent()), QString::fromStdString(*model_.emptyNote));
    }

    const QRectF clip = event->rect();
    const double left = clip.left() - zoomViewPaintMargin;
    const double right = clip.right() + zoomViewPaintMargin;
    const QFont font = zoomViewLabelFont();
    painter.setFont(font);
    // Each label text prepared once per pass, for off blocks and for on blocks.
    QHash<QString, QStaticText> labels;
    for (const auto& block : model_.clickBlocks) {
        if (block.x > right || block.x + block.width < left) continue;
        const double lw = block.isPicked ? 1.5 : 1;
        const QRectF rect(block.x, zoomViewBlockTop, block.width, zoomViewBlockHeight);
        if (block.isOff) {
            QPen pen(block.isPicked ? secondary() : faint(), lw, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setDashPattern({3 / lw, 3 / lw});
            pen.setMiterLimit(10);
            zoomViewStrokeInside(painter, rect, pen);
        } else {
            QPainterPath shape;
            shape.addRoundedRect(rect, zoomViewRadius, zoomViewRadius);
            painter.fillPath(shape, withOpacity(ink(), block.isPicked ? 0.3 : 0.18));
            zoomViewStrokeInside(painter, rect, QPen(withOpacity(ink(), block.isPicked ? 1 : 0.5), lw));
        }
        if (!block.label) continue;
        const QString text = QString::fromStdString(*block.label);
        auto prepared = labels.find(text);
        if (prepared == labels.end()) {
            QStaticText label(text);
            label.setTextFormat(Qt::PlainText);
            label.prepare(QTransform(), font);
            prepared = labels.insert(text, label);
        }
        const QSizeF size = prepared->size();
        painter.setPen(block.isOff ? faint() : ink());
        painter.drawStaticText(QPointF(block.x + block.labelX - size.width() / 2, 17 - size.height() / 2), *prepared);
    }

    const TrackGripLines grips = zoomViewGrip();
    for (const auto& block : model_.placedBlocks) {
        if (block.x > right || block.x + block.width < left) continue;
        const QRectF rect(block.x, zoomViewBlockTop, block.width, zoomViewBlockHeight);
        QPainterPath shape;
        shape.addRoundedRect(rect, zoomViewRadius, zoomViewRadius);
        painter.fillPath(shape, withOpacity(ink(), block.isPicked ? 0.34 : 0.22));
        zoomViewStrokeInside(painter, rect, QPen(withOpacity(ink(), block.isPicked ? 1 : 0.6), block.isPicked ? 1.5 : 1));
        if (block.label) {
            painter.setPen(ink());
            painter.setFont(font);
            painter.drawText(rect, Qt::AlignCenter, QString::fromStdString(*block.label));
        }
        grips.paint(painter, zoomViewLeadingCentre(block));
        grips.paint(painter, zoomViewTrailingCentre(block));
    }
}

void ZoomTrackView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || drag_) return;
    const auto found = hit(event->position());
    // A press on no block is the ground's under the row.
    if (!found) {
        event->ignore();
        return;
    }
    drag_ = Drag{event->globalPosition().x(), found};
    if (found && found->placed) store_.send(Zooms::View{Zooms::PlacedDragged{*found->placed, found->grip, 0}});
}

void ZoomTrackView::mouseMoveEvent(QMouseEvent* event)
{
    if (drag_ && drag_->hit && drag_->hit->placed) {
        const double dx = event->globalPosition().x() - drag_->pressX;
        store_.send(Zooms::View{Zooms::PlacedDragged{*drag_->hit->placed, drag_->hit->grip, dx}});
        return;
    }
    if (!drag_) {
        showHelp(event->position());
        event->ignore();
    }
}

void ZoomTrackView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !drag_) {
        event->ignore();
        return;
    }
    const Drag drag = *drag_;
    if (drag.hit && drag.hit->placed) {
        letGo();
        return;
    }
    drag_.reset();
    // A tap: the release lands on the block it was pressed on.
    const auto* released = block(event->position());
    if (drag.hit && drag.hit->click && released && released->stretch == *drag.hit->click)
        store_.send(Zooms::View{Zooms::StretchTapped{released->stretch}});
}

void ZoomTrackView::letGo()
{
    const bool wasPlaced = drag_ && drag_->hit && drag_->hit->placed;
    drag_.reset();
    if (wasPlaced) store_.send(Zooms::View{Zooms::PlacedLetGo{}});
}

void ZoomTrackView::showHelp(QPointF at)
{
    const auto found = hit(at);
    QString help;
    if (found && found->placed) {
        for (const auto& block : model_.placedBlocks)
            if (block.id == *found->placed) help = QString::fromStdString(block.help);
    } else if (found && found->click) {
        if (const auto* click = block(at)) help = QString::fromStdString(click->help);
    }
    if (help == help_) return;
    help_ = help;
    setToolTip(help_);
}

void ZoomTrackView::leaveEvent(QEvent* event)
{
    if (!help_.isEmpty()) {
        help_.clear();
        setToolTip({});
    }
    QWidget::leaveEvent(event);
}

// A drag whose grab is lost (the row hidden, the window left) still ends in its one let-go.
void ZoomTrackView::hideEvent(QHideEvent* event)
{
    letGo();
    QWidget::hideEvent(event);
}

void ZoomTrackView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) letGo();
    QWidget::changeEvent(event);
}

} // namespace EditorFeature
