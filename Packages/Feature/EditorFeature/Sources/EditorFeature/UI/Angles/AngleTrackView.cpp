#include "EditorFeature/UI/Angles/AngleTrackView.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/TrackViews/TrackStraightBand.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace EditorFeature {

using DesignKit::AppColor::withOpacity;
using PieceDrag = AnglePieceDragReducer;

namespace {

constexpr double angleTrackRadius = 7;
constexpr double angleTrackHintPadding = 9;
constexpr double angleTrackHintHeight = 20;

QRectF angleTrackRect(const FoundationKit::Rect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QString angleTrackText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The device pixels a shown stretch fills whole with its opaque ground: its straight middle, clear of the
// rounded ends. Whatever lies there under it is never seen.
QRect angleTrackHiddenUnder(const QTransform& device, const QRectF& rect)
{
    const QRectF within = device.mapRect(rect.adjusted(angleTrackRadius, 0, -angleTrackRadius, 0));
    const int left = int(std::ceil(within.left()));
    const int top = int(std::ceil(within.top()));
    const int right = int(std::floor(within.right()));
    const int bottom = int(std::floor(within.bottom()));
    if (right <= left || bottom <= top) return {};
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The part of a still's picture that falls in `cut`, in the picture's own pixels: drawn so, the still needs no
// clip of its own, which costs Qt a clip region and a slow blend for each of the hundreds a row holds. The cut's
// edges are rounded to whole device pixels as Qt rounds a clip rectangle's, so that neighbouring stills meet
// with no seam between them.
std::optional<std::pair<QRectF, QRectF>> angleTrackCut(const QTransform& device, const QRectF& drawn, const QImage& image,
                                                      const QRectF& cut)
{
    const QRectF onDevice = device.mapRect(cut);
    const QRectF whole(QPointF(std::round(onDevice.left()), std::round(onDevice.top())),
                       QPointF(std::round(onDevice.right()), std::round(onDevice.bottom())));
    if (whole.isEmpty()) return std::nullopt;
    const QRectF target = device.inverted().mapRect(whole);
    const double sx = image.width() / drawn.width();
    const double sy = image.height() / drawn.height();
    return std::pair(target, QRectF((target.left() - drawn.left()) * sx, (target.top() - drawn.top()) * sy,
                                    target.width() * sx, target.height() * sy));
}

// The stills that overlap the stretch, each cut to its slot and to the stretch's rounded shape. Only the stills
// at the stretch's rounded ends need the dear path clip, set once for them all. A still wholly under one of
// `hidden` (device pixels) is left out.
void angleTrackStills(QPainter& painter, const AngleStretchViewModel& stretch, double opacity, const QRectF& exposed,
                      const std::vector<QRect>& hidden = {})
{
    const QRectF rect = angleTrackRect(stretch.rect);
    struct Cut {
        QRectF target;
        QRectF source;
        const QImage* image;
    };
    std::vector<Cut> atEnds;
    const double base = painter.opacity();
    painter.setOpacity(base * opacity);
    const bool straight = painter.deviceTransform().type() <= QTransform::TxScale;
    for (const AngleStillViewModel& still : stretch.stills) {
        const QRectF slot = angleTrackRect(still.slot);
        if (!(slot.right() > rect.left() && slot.left() < rect.right())) continue;
        if (!still.picture.image || !slot.intersects(exposed)) continue;
        if (!hidden.empty()) {
            // Every pixel the cut may touch: Qt rounds a drawn rectangle to whole pixels, within these.
            const QRect touched = painter.deviceTransform().mapRect(slot.intersected(rect)).toAlignedRect();
            if (std::any_of(hidden.begin(), hidden.end(), [&](const QRect& under) { return under.contains(touched); }))
                continue;
        }
        const QImage& image = *still.picture.image;
        const QRectF drawn = angleTrackRect(still.drawn);
        const QRectF within = slot.intersected(rect).intersected(drawn);
        if (within.isEmpty() || drawn.isEmpty() || image.isNull()) continue;
        if (!straight) {
            // A turned or skewed painter: clipped as it stands.
            painter.save();
            painter.setClipRect(within, Qt::IntersectClip);
            painter.setClipPath(DesignKit::roundedPath(rect, angleTrackRadius), Qt::IntersectClip);
            painter.drawImage(drawn, image);
            painter.restore();
            continue;
        }
        const auto found = angleTrackCut(painter.deviceTransform(), drawn, image, within);
        if (!found) continue;
        const Cut cut{found->first, found->second, &image};
        if (slot.left() < rect.left() + angleTrackRadius || slot.right() > rect.right() - angleTrackRadius)
            atEnds.push_back(cut);
        else
            painter.drawImage(cut.target, *cut.image, cut.source);
    }
    if (!atEnds.empty()) {
        painter.save();
        painter.setClipPath(DesignKit::roundedPath(rect, angleTrackRadius), Qt::IntersectClip);
        for (const Cut& cut : atEnds) painter.drawImage(cut.target, *cut.image, cut.source);
        painter.restore();
    }
    painter.setOpacity(base);
}

void angleTrackHint(QPainter& painter, const AngleHintViewModel& hint)
{
    const QFont font = DesignKit::textStyle(DesignKit::AppTextStyle::small);
    const QFontMetricsF metrics(font);
    const QString text = QString::fromStdString(hint.text);
    const double width = metrics.horizontalAdvance(text);
    painter.setFont(font);
    if (hint.isWarning) {
        painter.setPen(DesignKit::AppColor::warning());
        painter.drawText(QPointF(hint.x, hint.y + metrics.ascent()), text);
        return;
    }
    const QRectF capsule(hint.x, hint.y, width + 2 * angleTrackHintPadding, angleTrackHintHeight);
    DesignKit::fillCapsule(painter, capsule, withOpacity(DesignKit::AppColor::canvas(), 0.86));
    painter.setPen(DesignKit::AppColor::secondary());
    painter.drawText(capsule, Qt::AlignCenter | Qt::TextSingleLine, text);
}

} // namespace

AngleTrackView::AngleTrackView(AnglesStore store, std::string file, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), file_(std::move(file))
{
    setObjectName(QStringLiteral("angleTrack"));
    setMouseTracking(true);
    track_ = trackOf(store_.state().tracks.tracks);
    // The tracks are compared in place: copying this one's track out at every send cost more than the check.
    store_.observe(this, [](const AnglesReducer::State& state) -> const auto& { return state.tracks.tracks; },
                   [this](const std::vector<AngleTrackViewModel>& tracks) { showTrack(trackOf(tracks)); });
}

AngleTrackView::~AngleTrackView()
{
    if (drag_) qApp->removeEventFilter(this);
}

QSize AngleTrackView::sizeHint() const
{
    return {600, rowHeight};
}

std::optional<AngleTrackViewModel> AngleTrackView::trackOf(const std::vector<AngleTrackViewModel>& tracks) const
{
    for (const AngleTrackViewModel& track : tracks)
        if (track.file == file_) return track;
    return std::nullopt;
}

void AngleTrackView::showTrack(std::optional<AngleTrackViewModel> track)
{
    if (track == track_) return;
    track_ = std::move(track);
    update();
}

void AngleTrackView::setCuttable(std::set<FoundationKit::Uuid> cuttable)
{
    cuttable_ = std::move(cuttable);
}

std::optional<AngleTrackView::Hit> AngleTrackView::hit(QPointF at) const
{
    if (!track_) return std::nullopt;
    const auto& pieces = track_->pieces;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        if (const auto grip = AnglePieceView::of(*it, false).gripAt(at)) return Hit{it->id, grip};
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        if (AnglePieceView::of(*it, false).bodyHits(at)) return Hit{it->id, std::nullopt};
    return std::nullopt;
}

void AngleTrackView::paintEvent(QPaintEvent* event)
{
    ++paints_;
    if (!track_) return;
    QPainter painter(this);
    paintTrack(painter, *track_, cuttable_, QRectF(event->rect()));
}

// Reaches first, faint and dashed with their stills barely there; shown stretches over them, solid.
void AngleTrackView::paintTrack(QPainter& painter, const AngleTrackViewModel& track,
                                const std::set<FoundationKit::Uuid>& cuttable, const QRectF& exposed)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (track.isHidden) painter.setOpacity(painter.opacity() * hiddenOpacity);
    const QRectF near = exposed.adjusted(-2, -2, 2, 2);
    QPen dashes(DesignKit::AppColor::faint(), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashes.setMiterLimit(10);
    dashes.setDashPattern({3, 3});
    dashes.setDashOffset(0);
    // The shown stretches are drawn over the reaches in an opaque ground; only a painter drawing as it stands
    // (no fading, turning or skewing) lets what they hide be left out.
    std::vector<QRect> hidden;
    if (painter.opacity() == 1 && painter.compositionMode() == QPainter::CompositionMode_SourceOver
        && painter.deviceTransform().type() <= QTransform::TxScale
        && DesignKit::AppColor::raised().alpha() == 255) {
        for (const AngleStretchViewModel& shown : track.shown) {
            const QRectF rect = angleTrackRect(shown.rect);
            if (!rect.intersects(near)) continue;
            const QRect under = angleTrackHiddenUnder(painter.deviceTransform(), rect);
            if (!under.isEmpty()) hidden.push_back(under);
        }
    }
    for (const AngleStretchViewModel& reach : track.reaches) {
        const QRectF rect = angleTrackRect(reach.rect);
        if (!rect.intersects(near)) continue;
        const QColor ground = withOpacity(DesignKit::AppColor::raised(), 0.55);
        if (const auto band = TrackStraightBand::of(painter, rect, angleTrackRadius, exposed)) band->fill(painter, ground);
        else DesignKit::fillRounded(painter, rect, angleTrackRadius, ground);
        angleTrackStills(painter, reach, 0.13, exposed, hidden);
        painter.setPen(dashes);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(DesignKit::roundedPath(rect.adjusted(0.5, 0.5, -0.5, -0.5), angleTrackRadius - 0.5));
    }
    for (const AngleStretchViewModel& shown : track.shown) {
        const QRectF rect = angleTrackRect(shown.rect);
        if (!rect.intersects(near)) continue;
        DesignKit::fillRounded(painter, rect, angleTrackRadius, DesignKit::AppColor::raised());
        angleTrackStills(painter, shown, 0.5, exposed);
    }
    for (const AnglePieceViewModel& piece : track.pieces) {
        const AnglePieceView view = AnglePieceView::of(piece, cuttable.contains(piece.id));
        if (view.frame.adjusted(-4, 0, 4, 0).intersects(near)) view.paint(painter);
    }
    if (track.hint) angleTrackHint(painter, *track.hint);
    painter.restore();
}

void AngleTrackView::send(AnglePieceDragReducer::View action) const
{
    store_.send(PieceDrag::Action{std::move(action)});
}

void AngleTrackView::mousePressEvent(QMouseEvent* event)
{
    if (drag_) finishDrag();
    const auto found = hit(event->position());
    if (!found || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::RightButton) return openMenu(found->piece, event->globalPosition().toPoint());
    const double x = event->position().x();
    drag_ = Drag{*found, x, event->globalPosition()};
    qApp->installEventFilter(this);
    const AnglePieceView piece{found->piece, {}, false, false};
    send(found->grip ? piece.endDragged(*found->grip, x, x) : piece.bodyDragged(x, x));
}

void AngleTrackView::mouseMoveEvent(QMouseEvent* event)
{
    if (!drag_) {
        showHelp(event->position());
        return;
    }
    const double x = drag_->startX + (event->globalPosition() - drag_->pressGlobal).x();
    const AnglePieceView piece{drag_->hit.piece, {}, false, false};
    send(drag_->hit.grip ? piece.endDragged(*drag_->hit.grip, drag_->startX, x) : piece.bodyDragged(drag_->startX, x));
}

void AngleTrackView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) finishDrag();
}

// Every drag ends in its one let-go.
void AngleTrackView::finishDrag()
{
    if (!drag_) return;
    const bool wasGrip = drag_->hit.grip.has_value();
    drag_.reset();
    qApp->removeEventFilter(this);
    if (wasGrip) send(PieceDrag::PieceEndLetGo{});
    else send(PieceDrag::PieceBodyLetGo{});
}

// A release that reaches another widget (a popup or another window took the mouse) still ends the drag.
bool AngleTrackView::eventFilter(QObject* watched, QEvent* event)
{
    if (drag_ && event->type() == QEvent::MouseButtonRelease && watched != this && watched->isWidgetType()
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        finishDrag();
    return QWidget::eventFilter(watched, event);
}

void AngleTrackView::openMenu(const FoundationKit::Uuid& piece, QPoint global)
{
    if (menu_) menu_->close();
    const AnglePieceView view{piece, {}, false, cuttable_.contains(piece)};
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("anglePieceMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* cut = menu->addAction(angleTrackText(EditorStrings::Angles::cutHere));
    cut->setObjectName(QStringLiteral("cutHere"));
    cut->setEnabled(view.isCuttable);
    connect(cut, &QAction::triggered, this, [this, view] { send(view.cutHere()); });
    QAction* back = menu->addAction(angleTrackText(EditorStrings::Angles::showRecordingHere));
    back->setObjectName(QStringLiteral("showRecordingHere"));
    connect(back, &QAction::triggered, this, [this, view] { send(view.showRecordingHere()); });
    menu_ = menu;
    menu->popup(global);
}

void AngleTrackView::showHelp(QPointF at)
{
    QString help;
    if (const auto found = hit(at))
        for (const AnglePieceViewModel& piece : track_->pieces)
            if (piece.id == found->piece) help = QString::fromStdString(piece.help);
    if (help == help_) return;
    help_ = help;
    setToolTip(help_.isEmpty() ? QString() : QStringLiteral("<qt>") + help_.toHtmlEscaped() + QStringLiteral("</qt>"));
}

void AngleTrackView::leaveEvent(QEvent* event)
{
    if (!help_.isEmpty()) {
        help_.clear();
        setToolTip({});
    }
    QWidget::leaveEvent(event);
}

// A drag whose grab is lost (the row hidden, the window left) still ends in its one let-go.
void AngleTrackView::hideEvent(QHideEvent* event)
{
    finishDrag();
    QWidget::hideEvent(event);
}

void AngleTrackView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) finishDrag();
    QWidget::changeEvent(event);
}

} // namespace EditorFeature
