#include "EditorFeature/UI/Pieces/PiecesTrackView.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/Pieces/PiecesPixelPlace.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/KeptShapes.h>
#include <DesignKit/Painting.h>
#include <DesignKit/RowBands.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace EditorFeature {

using DesignKit::AppColor::canvas;
using DesignKit::AppColor::ink;
using DesignKit::AppColor::withOpacity;
using Pieces = PiecesReducer;

namespace {

constexpr double piecesTrackRadius = 7;
constexpr double piecesTrackStills = 0.42;
constexpr double piecesTrackDotHalo = 1;
// The band is drawn at every paint: kept up to a 4K screen's width at twice the pixels.
constexpr double piecesTrackBandKept = 7680.0 * 120;
// The whole row is kept up to a 4K screen's width at twice the pixels.
constexpr double piecesTrackRowKept = 7680.0 * 2 * 128;
// What a changed grip, outline, mark or dot may reach beyond its own rectangle: its kept picture's extra pixel
// and its antialiasing.
constexpr double piecesTrackSpoilReach = 2;

QString piecesTrackText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QRectF piecesTrackRect(const FoundationKit::Rect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// A still whose slot reaches into the band's rounded ends, clipped to the band's shape.
bool piecesTrackAtEnds(const StillDrawViewModel& still, const FoundationKit::Rect& band)
{
    const QRectF slot = piecesTrackRect(still.clip), body = piecesTrackRect(band);
    return slot.left() < body.left() + piecesTrackRadius || slot.right() > body.right() - piecesTrackRadius;
}

} // namespace

PiecesTrackView::PiecesTrackView(PiecesStore store, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), model_(store_.state().track)
{
    setObjectName(QStringLiteral("piecesTrack"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    marks_ = std::make_unique<CutMarksView>(*this, store_);
    store_.observe(this, [](const Pieces::State& state) -> const auto& { return state.track; },
                   [this](const PiecesTrackViewModel& next) { draw(next); });
    store_.observe(this, [](const Pieces::State& state) { return state.cutShown; },
                   [this](const std::optional<FoundationKit::Uuid>&) { marks_->follow(store_.state(), reachAbove); });
    fitMask();
}

PiecesTrackView::~PiecesTrackView()
{
    if (drag_) qApp->removeEventFilter(this);
}

QSize PiecesTrackView::sizeHint() const
{
    return {600, reachAbove + rowHeight};
}

void PiecesTrackView::setCuttable(std::set<int> cuttable)
{
    cuttable_ = std::move(cuttable);
}

void PiecesTrackView::draw(const PiecesTrackViewModel& model)
{
    if (model == model_) return;
    // Above the row only the marks are drawn: the row under that strip is painted again only when they change.
    const bool marksChanged = model.cutMarks != model_.cutMarks;
    if (model.stills != model_.stills || model.body != model_.body) dropStrip();
    spoil(model_, model);
    model_ = model;
    fitMask();
    marks_->follow(store_.state(), reachAbove);
    const int top = marksChanged ? 0 : reachAbove;
    // With the row kept, only the stretch it draws anew can look otherwise: a drag's step puts that little on the
    // screen, not the whole row.
    if (!row_) update(0, top, width(), height() - top);
    else if (spoiled_)
        update(QRect(QPoint(int(std::floor(std::max(spoiled_->first, -1.0))), top),
                     QPoint(int(std::ceil(std::min(spoiled_->second, width() + 1.0))), height()))
                   .intersected(rect()));
}

// Every item of one list that differs from the other's, past the common run at each end, is drawn anew with
// what lies under and over it, in its old place and its new one.
template <class Item, class Extent>
void piecesTrackSpoilDiffering(const std::vector<Item>& before, const std::vector<Item>& after, Extent extent)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
    for (std::size_t i = head; i < before.size() - tail; ++i) extent(before[i]);
    for (std::size_t i = head; i < after.size() - tail; ++i) extent(after[i]);
}

void PiecesTrackView::spoil(const PiecesTrackViewModel& before, const PiecesTrackViewModel& after)
{
    if (!row_) return;
    if (before.body != after.body || before.stills != after.stills) {
        // Drawn whole at the next paint, most often at the same size: its memory is kept for it.
        rowMemory_ = std::move(row_->picture);
        row_.reset();
        return;
    }
    const auto rect = [this](const FoundationKit::Rect& r) { spoil(r.x(), r.x() + r.width()); };
    piecesTrackSpoilDiffering(before.covered, after.covered, rect);
    piecesTrackSpoilDiffering(before.clickDots, after.clickDots, [this](const FoundationKit::Rect& dot) {
        spoil(dot.x() - piecesTrackDotHalo, dot.x() + dot.width() + piecesTrackDotHalo);
    });
    piecesTrackSpoilDiffering(before.pieces, after.pieces, [this](const PieceViewModel& piece) {
        spoil(std::min(piece.x, piece.start.x),
              std::max({piece.x + piece.width, piece.start.x + piece.start.width, piece.end.x + piece.end.width}));
    });
    piecesTrackSpoilDiffering(before.cutMarks, after.cutMarks, [this](const CutMarkViewModel& mark) {
        spoil(mark.x, mark.x + (mark.gapLabel ? CutMarksView::mark(mark).size().width() : CutMarkView::least));
    });
}

void PiecesTrackView::spoil(double from, double to)
{
    from -= piecesTrackSpoilReach;
    to += piecesTrackSpoilReach;
    spoiled_ = spoiled_ ? std::pair(std::min(spoiled_->first, from), std::max(spoiled_->second, to))
                        : std::pair(from, to);
}

// The row itself and, above it, only the marks take presses: the strip they reach into stays the row above's.
void PiecesTrackView::fitMask()
{
    // A grip's drag moves a mark at every step, and each new mask makes Qt paint again all of the strip above
    // the row that it leaves out. The row has the mouse until the let-go, and outside its marks it shows
    // nothing there: meanwhile the mask is the whole view, and the marks' one comes back at the let-go.
    if (drag_ && drag_->hit.kind == Hit::Kind::grip) {
        if (!wholeMask_ || maskSize_ != size()) {
            wholeMask_ = true;
            maskSize_ = size();
            setMask(QRegion(rect()));
        }
        return;
    }
    std::vector<QRect> areas;
    areas.reserve(model_.cutMarks.size());
    for (const CutMarkViewModel& model : model_.cutMarks) {
        const CutMarkView mark = CutMarksView::mark(model);
        const QSizeF size = model.gapLabel ? mark.size() : QSizeF(CutMarkView::least, CutMarkView::least);
        const QRectF area(CutMarksView::topLeft(model, 0) + QPointF(0, reachAbove), size);
        areas.push_back(area.adjusted(-CutMarkView::reach, -CutMarkView::reach, CutMarkView::reach, CutMarkView::reach)
                            .toAlignedRect());
    }
    if (areas == markAreas_ && size() == maskSize_ && !wholeMask_) return;
    wholeMask_ = false;
    markAreas_ = std::move(areas);
    maskSize_ = size();
    // Joined in pairs, not one by one: adding each of hundreds of marks to the growing region costs the square.
    std::vector<QRegion> parts;
    for (const QRect& area : markAreas_)
        if (area.top() < reachAbove) parts.emplace_back(area);
    for (std::size_t step = 1; step < parts.size(); step *= 2)
        for (std::size_t i = 0; i + step < parts.size(); i += 2 * step) parts[i] += parts[i + step];
    QRegion region(0, reachAbove, width(), height() - reachAbove);
    if (!parts.empty()) region += parts.front();
    setMask(region);
}

std::optional<PiecesTrackView::Hit> PiecesTrackView::hit(QPointF at) const
{
    const QPointF inRow = at - QPointF(0, reachAbove);
    if (const auto cut = CutMarksView::hit(model_, 0, inRow)) return Hit{Hit::Kind::mark, 0, false, *cut};
    if (const auto grip = PieceEdgesView::hit(model_, model_.body.y(), inRow))
        return Hit{Hit::Kind::grip, grip->index, grip->opens, {}};
    for (auto it = model_.pieces.rbegin(); it != model_.pieces.rend(); ++it) {
        const QRectF block(it->x, model_.body.y(), it->width, model_.body.height());
        if (block.contains(inRow)) return Hit{Hit::Kind::piece, it->index, false, {}};
    }
    return std::nullopt;
}

void PiecesTrackView::paintEvent(QPaintEvent* event)
{
    ++paints_;
    QPainter painter(this);
    if (!paintKeptRow(painter)) paintRow(painter, event->rect());
}

// The row's thousands of grips, outlines, marks and dots are drawn once into a picture of the whole view and kept:
// a paint blits it, after drawing anew in it only the stretch of x that changed (a dragged end, a picked piece).
// Kept while the width, the pixel ratio and the painter's place within a device pixel stay. False when the
// painter turns, skews, scales unevenly or fades: the row is then drawn straight.
bool PiecesTrackView::paintKeptRow(QPainter& painter)
{
    const auto grid = PiecesPixelGrid::of(painter);
    if (!grid || painter.opacity() != 1) return false;
    const QPointF at(grid->device.dx(), grid->device.dy());
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QPointF within = at - whole;
    const QSize pixels(int(std::ceil(within.x() + width() * grid->ratio)),
                       int(std::ceil(within.y() + height() * grid->ratio)));
    if (pixels.isEmpty() || double(pixels.width()) * pixels.height() > piecesTrackRowKept) return false;
    if (!row_ || row_->ratio != grid->ratio || row_->within != within || row_->picture.size() != pixels) {
        // A picture of the same size is drawn over whole: a new one would cost its allocation and first touch.
        QImage picture = row_ && row_->picture.size() == pixels ? std::move(row_->picture)
                         : rowMemory_.size() == pixels               ? std::exchange(rowMemory_, QImage())
                                                                     : QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(1);
        row_ = KeptRow{grid->ratio, within, std::move(picture)};
        spoiled_ = std::pair(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
    }
    if (spoiled_) {
        const std::pair<double, double> spoiled = wholeFills(*spoiled_);
        const QTransform local = QTransform::fromTranslate(within.x(), within.y()).scale(grid->ratio, grid->ratio);
        const QRectF stretch = QRectF(QPointF(std::max(spoiled.first, -1.0), -1),
                                      QPointF(std::min(spoiled.second, width() + 1.0), height() + 1));
        const QRect area = local.mapRect(stretch).toAlignedRect().intersected(row_->picture.rect());
        spoiled_.reset();
        row_->picture.setDevicePixelRatio(1);
        const std::optional<PiecesBlend> blend =
            PiecesBlend::blitsWhole(grid->ratio) ? std::optional(PiecesBlend(row_->picture, area)) : std::nullopt;
        QPainter rowPainter(&row_->picture);
        rowPainter.setClipRect(area);
        rowPainter.setCompositionMode(QPainter::CompositionMode_Source);
        rowPainter.fillRect(area, Qt::transparent);
        rowPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        rowPainter.setTransform(local);
        blend_ = blend ? &*blend : nullptr;
        paintRow(rowPainter, local.inverted().mapRect(QRectF(area)));
        blend_ = nullptr;
        rowPainter.end();
        row_->picture.setDevicePixelRatio(grid->ratio);
    }
    // The row's own rectangle blits through Qt's fast path, which only a rectangular clip takes (the view's mask
    // is not one); above it are only the marks' tops, under the mask.
    const QPointF origin = grid->back.map(whole);
    for (const QRectF& part : {QRectF(0, reachAbove, width(), height() - reachAbove), QRectF(0, 0, width(), reachAbove)}) {
        painter.save();
        painter.setClipRect(part, Qt::IntersectClip);
        painter.drawImage(origin, row_->picture);
        painter.restore();
    }
    return true;
}

// Qt antialiases a fill at fractional places that the clip cuts a level apart from the same fill drawn whole: the
// stretch drawn anew takes in whole each outline's straight sides and each dimmed stretch that it cuts.
std::pair<double, double> PiecesTrackView::wholeFills(std::pair<double, double> stretch) const
{
    bool grew = true;
    const auto take = [&](double from, double to) {
        if (from < stretch.first && to > stretch.first) {
            stretch.first = from;
            grew = true;
        }
        if (from < stretch.second && to > stretch.second) {
            stretch.second = to;
            grew = true;
        }
    };
    while (grew) {
        grew = false;
        for (const PieceViewModel& piece : model_.pieces)
            if (const auto sides = PieceEdgesView::straightSides(piece))
                take(sides->first - piecesTrackSpoilReach, sides->second + piecesTrackSpoilReach);
        for (const FoundationKit::Rect& covered : model_.covered)
            take(covered.x() - piecesTrackSpoilReach, covered.x() + covered.width() + piecesTrackSpoilReach);
    }
    return stretch;
}

// Everything of the row that reaches into `area`, in the view's points.
void PiecesTrackView::paintRow(QPainter& painter, const QRectF& area)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0, reachAbove);
    const QRectF exposed = area.translated(0, -reachAbove);
    // The row's own drawing stays inside its rectangle. Clipped so, it also blits its thousands of kept pictures
    // through Qt's fast path, which only a rectangular clip takes: the view's mask alone is not one.
    painter.save();
    painter.setClipRect(QRectF(0, 0, width(), height() - reachAbove), Qt::IntersectClip);
    // The grips are laid first: what they hide of the band, its stills and the dots under them is left out.
    std::optional<PiecesCover> cover;
    const auto grid = PiecesPixelGrid::of(painter);
    const bool exact =
        grid && painter.opacity() == 1 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    // Blended straight only into the row's own picture, whose clip is known: its area and this rectangle.
    const std::optional<PiecesBlend> rowBlend =
        blend_ && exact ? std::optional(blend_->narrowed(PiecesBlend::fillRect(
                              QRectF(0, 0, width(), height() - reachAbove), painter.deviceTransform())))
                        : std::nullopt;
    if (exact) {
        const double left = std::floor(grid->device.map(QPointF(-16, 0)).x());
        const double right = std::ceil(grid->device.map(QPointF(width() + 16, 0)).x());
        cover.emplace(int(left), int(right - left));
        const QRectF bound = painter.hasClipping() ? painter.clipBoundingRect() : QRectF(rect());
        drawnArea_ = grid->device.mapRect(bound).toAlignedRect();
    }
    edges_.lay(painter, model_, model_.body.y(), exposed, cover ? &*cover : nullptr);
    cover_ = cover ? &*cover : nullptr;
    paintBand(painter, exposed);
    paintDots(painter, exposed, rowBlend ? &*rowBlend : nullptr);
    paintPicked(painter, exposed);
    cover_ = nullptr;
    edges_.drawLaid(painter, rowBlend ? &*rowBlend : nullptr);
    painter.restore();
    marks_->paint(painter, model_, 0, exposed, exact ? blend_ : nullptr);
}

// Band, film strip (clipped to the band's rounded shape), dimmed stretches and the band's outline.
void PiecesTrackView::paintBand(QPainter& painter, const QRectF& exposed)
{
    const QRectF body = piecesTrackRect(model_.body);
    if (body.isEmpty() || !body.intersects(exposed.adjusted(-1, -1, 1, 1))) return;
    const QPainterPath band = DesignKit::roundedPath(body, piecesTrackRadius);
    // Filling and stroking the long band afresh is dear (its thin outline most): both are kept.
    band_.fill(painter, body, piecesTrackRadius, DesignKit::AppColor::raised(), piecesTrackBandKept);

    // The smooth hint stays inside: with it Qt blends even whole-pixel pictures, as the dots, grips and marks
    // drawn next are, through its slower general path.
    painter.save();
    if (!paintKeptStrip(painter, band)) {
        painter.setOpacity(piecesTrackStills);
        drawStills(painter, band, exposed, [](std::size_t) { return std::vector<QRectF>{QRectF()}; });
    }
    painter.restore();
    if (!model_.covered.empty()) {
        painter.save();
        painter.setClipPath(band, Qt::IntersectClip);
        for (const FoundationKit::Rect& covered : model_.covered)
            painter.fillRect(piecesTrackRect(covered), withOpacity(canvas(), 0.62));
        painter.restore();
    }
    band_.strokeInside(painter, body, piecesTrackRadius, DesignKit::AppColor::line(), piecesTrackBandKept);
}

// The strip is drawn once at full strength on whole device pixels and kept: a paint fades it on in one blit
// (smooth-scaling hundreds of stills, each clipped to its slot, was the paint's largest cost). Kept while the
// stills, the band, the width, the pixel ratio and the painter's place within a device pixel stay. False when the
// painter turns, skews, scales unevenly or already fades: the stills are then drawn straight.
bool PiecesTrackView::paintKeptStrip(QPainter& painter, const QPainterPath& band)
{
    const auto grid = PiecesPixelGrid::of(painter);
    if (!grid || painter.opacity() != 1) return false;
    const QPointF at(grid->device.dx(), grid->device.dy());
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QPointF within = at - whole;
    const QTransform local = QTransform::fromTranslate(within.x(), within.y()).scale(grid->ratio, grid->ratio);
    // Where the grips cover the middle of a still's slot, only its rows above and below are drawn: a later paint
    // that shows any of what was left out draws the strip again.
    const QPoint origin(int(whole.x()), int(whole.y()));
    const auto onDevice = [&](const StillDrawViewModel& still) {
        const QRectF slot = piecesTrackRect(still.clip).intersected(piecesTrackRect(model_.body));
        return local.mapRect(slot).toAlignedRect().adjusted(-1, -1, 1, 1).translated(origin);
    };
    if (strip_ && strip_->ratio == grid->ratio && strip_->within == within)
        for (const QRect& left : strip_->left)
            if (!cover_ || !cover_->hides(left.translated(origin).intersected(drawnArea_))) {
                dropStrip();
                break;
            }
    if (!strip_ || strip_->ratio != grid->ratio || strip_->within != within) {
        // On the device less its whole-pixel origin; only the band's part inside the view.
        const QRectF body = piecesTrackRect(model_.body);
        const QRectF shown = body.intersected(QRectF(0, body.top(), width(), body.height()));
        KeptStrip strip{grid->ratio, within, shown.isEmpty() ? QRect() : local.mapRect(shown).toAlignedRect(), {}, {}};
        dropStrip();
        if (!strip.area.isEmpty()) {
            // A zoom notch makes the strip anew at the same size: in the last one's memory, not in new pages.
            strip.picture = stripMemory_.size() == strip.area.size()
                                ? std::exchange(stripMemory_, QImage())
                                : QImage(strip.area.size(), QImage::Format_ARGB32_Premultiplied);
            strip.picture.setDevicePixelRatio(1);
            strip.picture.fill(Qt::transparent);
            QPainter stripPainter(&strip.picture);
            stripPainter.setRenderHint(QPainter::Antialiasing);
            const QTransform toStrip = local * QTransform::fromTranslate(-strip.area.x(), -strip.area.y());
            stripPainter.setTransform(toStrip);
            // Device rows, as the strip's painter's own rectangle.
            const QTransform fromDevice =
                (QTransform::fromTranslate(-origin.x() - strip.area.x(), -origin.y() - strip.area.y()) * toStrip.inverted());
            drawStills(stripPainter, band, shown, [&](std::size_t index) -> std::vector<QRectF> {
                // The band's round ends clip a level apart once narrowed: those stills are drawn whole.
                if (piecesTrackAtEnds(model_.stills[index], model_.body)) return {QRectF()};
                const QRect area = onDevice(model_.stills[index]);
                const auto [top, bottom] = cover_ && !area.isEmpty() ? cover_->rowsOver(area.left(), area.right())
                                                                      : std::pair(0, 0);
                const int from = std::max(top, area.top()), to = std::min(bottom, area.bottom() + 1);
                if (to - from < 2) return {QRectF()};
                strip.left.push_back(QRect(area.left(), from, area.width(), to - from).translated(-origin));
                std::vector<QRectF> parts;
                for (const QRect part : {QRect(area.left(), area.top(), area.width(), from - area.top()),
                                         QRect(area.left(), to, area.width(), area.bottom() + 1 - to)})
                    if (!part.isEmpty()) parts.push_back(fromDevice.mapRect(QRectF(part)));
                return parts;
            });
            stripPainter.end();
            strip.picture.setDevicePixelRatio(grid->ratio);
        }
        strip_ = std::move(strip);
    }
    if (strip_->picture.isNull()) return true;
    painter.setOpacity(piecesTrackStills);
    painter.drawImage(grid->back.map(whole + QPointF(strip_->area.topLeft())), strip_->picture);
    return true;
}

// The strip is drawn anew; its picture's memory is kept for the next one.
void PiecesTrackView::dropStrip()
{
    if (!strip_) return;
    if (!strip_->picture.isNull()) stripMemory_ = std::move(strip_->picture);
    strip_.reset();
}

// Each still smooth-scaled into its slot; clipping to the rounded shape is dear, so only the stills at the
// band's ends are. Each replaces the last one's clip (saving and restoring for each was dear).
template <class Drawn>
void PiecesTrackView::drawStills(QPainter& painter, const QPainterPath& band, const QRectF& within, Drawn drawn) const
{
    const QRectF body = piecesTrackRect(model_.body);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt clips a rectangle to its edges mapped and rounded: a slot's part is clipped in one call to the device
    // pixels the slot's and the part's clips would leave together.
    const auto grid = PiecesPixelGrid::of(painter);
    const QTransform& device = painter.deviceTransform();
    for (std::size_t index = 0; index < model_.stills.size(); ++index) {
        const StillDrawViewModel& still = model_.stills[index];
        const QRectF slot = piecesTrackRect(still.clip);
        if (!still.picture.image || !slot.intersects(within)) continue;
        const bool atEnds = piecesTrackAtEnds(still, model_.body);
        for (const QRectF& part : drawn(index)) {
            if (grid && !part.isNull() && !atEnds) {
                const QRect pixels =
                    PiecesBlend::fillRect(slot.intersected(body), device) & PiecesBlend::fillRect(part, device);
                if (pixels.isEmpty()) continue;
                painter.setClipRect(grid->back.mapRect(QRectF(pixels)));
            } else {
                painter.setClipRect(slot.intersected(body));
                if (!part.isNull()) painter.setClipRect(part, Qt::IntersectClip);
                if (atEnds) painter.setClipPath(band, Qt::IntersectClip);
            }
            painter.drawImage(piecesTrackRect(still.draw), *still.picture.image);
        }
    }
}

// Each a 4-point ink disc on a 6-point canvas halo; dots on the same device pixel are drawn once.
void PiecesTrackView::paintDots(QPainter& painter, const QRectF& exposed, const PiecesBlend* blend)
{
    dots_.trim(10);
    const double reach = piecesTrackDotHalo + 1;
    std::optional<QPointF> last;
    const auto grid = PiecesPixelGrid::of(painter);
    for (const FoundationKit::Rect& dot : model_.clickDots) {
        const QRectF rect = piecesTrackRect(dot);
        if (rect.right() + reach < exposed.left() || rect.left() - reach > exposed.right()) continue;
        const QRectF halo = rect.adjusted(-piecesTrackDotHalo, -piecesTrackDotHalo, piecesTrackDotHalo,
                                          piecesTrackDotHalo);
        const auto place = grid ? std::optional(grid->place(halo.topLeft())) : std::nullopt;
        if (!place) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(canvas(), 0.8));
            painter.drawEllipse(halo);
            painter.setBrush(ink());
            painter.drawEllipse(rect);
            continue;
        }
        const QPointF at = place->whole + QPointF(place->shift(), 0);
        if (last && *last == at) continue;
        last = at;
        const QSizeF size = halo.size();
        // A dot whose whole picture lies under the grips is left out before its picture is even looked up.
        const QPoint corner = grid->pixel(place->whole);
        if (cover_ && cover_->hides(QRect(corner, ((size + QSizeF(1, 0)) * place->ratio).toSize()))) continue;
        const PiecesKeptPicture& picture =
            dots_.of({place->quarter, place->ratio}, size + QSizeF(1, 0), place->ratio, [&](QPainter& dotPainter) {
                dotPainter.setRenderHint(QPainter::Antialiasing);
                dotPainter.setPen(Qt::NoPen);
                dotPainter.translate(place->shift(), 0);
                dotPainter.setBrush(withOpacity(canvas(), 0.8));
                dotPainter.drawEllipse(QRectF(QPointF(0, 0), size));
                dotPainter.setBrush(ink());
                dotPainter.drawEllipse(QRectF(QPointF(0, 0), size)
                                           .adjusted(piecesTrackDotHalo, piecesTrackDotHalo, -piecesTrackDotHalo,
                                                     -piecesTrackDotHalo));
            });
        if (cover_ && cover_->hides(picture.shape, corner)) continue;
        if (blend) blend->draw(picture.image, corner);
        else painter.drawPixmap(place->whole, picture.picture);
    }
}

// Only the picked piece shows its block, in a light ink tint; the others take presses unseen.
void PiecesTrackView::paintPicked(QPainter& painter, const QRectF& exposed)
{
    for (const PieceViewModel& piece : model_.pieces) {
        if (!piece.isPicked) continue;
        const QRectF block(piece.x, model_.body.y(), piece.width, model_.body.height());
        if (!block.intersects(exposed)) continue;
        // Taller than the raster engine blends on this thread at once: in bands (see paintInRowBands).
        DesignKit::paintInRowBands(painter, block.intersected(exposed), 24, [&] {
            DesignKit::fillRounded(painter, block, piecesTrackRadius, withOpacity(ink(), 0.16));
        });
    }
}

void PiecesTrackView::send(PiecesReducer::View action) const
{
    store_.send(std::move(action));
}

void PiecesTrackView::mousePressEvent(QMouseEvent* event)
{
    if (drag_) finishDrag();
    const auto found = hit(event->position());
    if (event->button() == Qt::RightButton) {
        if (found && found->kind == Hit::Kind::piece) return openMenu(found->index, event->globalPosition().toPoint());
        event->ignore();
        return;
    }
    if (event->button() != Qt::LeftButton || !found) {
        event->ignore();
        return;
    }
    const double x = event->position().x();
    switch (found->kind) {
    case Hit::Kind::mark: pressedMark_ = found->cut; return;
    case Hit::Kind::grip: {
        drag_ = Drag{*found, x, event->globalPosition()};
        qApp->installEventFilter(this);
        fitMask();
        const PieceGripView grip{found->index, found->opens, {}, 0};
        store_.send(PieceEndsReducer::Action{grip.dragged(x, x, event->modifiers().testFlag(Qt::AltModifier))});
        return;
    }
    case Hit::Kind::piece:
        drag_ = Drag{*found, x, event->globalPosition()};
        qApp->installEventFilter(this);
        send(Pieces::PiecePressed{found->index, x, true});
        return;
    }
}

void PiecesTrackView::mouseMoveEvent(QMouseEvent* event)
{
    if (!drag_) {
        if (!pressedMark_) showHelp(event->position());
        return;
    }
    const QPointF moved = event->globalPosition() - drag_->pressGlobal;
    const double x = drag_->startX + moved.x();
    if (drag_->hit.kind == Hit::Kind::grip) {
        const PieceGripView grip{drag_->hit.index, drag_->hit.opens, {}, 0};
        store_.send(PieceEndsReducer::Action{
            grip.dragged(drag_->startX, x, event->modifiers().testFlag(Qt::AltModifier))});
        return;
    }
    send(Pieces::PiecePressed{drag_->hit.index, x, moved.x() == 0 && moved.y() == 0});
}

void PiecesTrackView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    if (pressedMark_) {
        const FoundationKit::Uuid pressed = *pressedMark_;
        pressedMark_.reset();
        // A click: the release lands on the mark it was pressed on.
        const auto found = hit(event->position());
        if (found && found->kind == Hit::Kind::mark && found->cut == pressed) send(Pieces::CutMarkTapped{pressed});
        return;
    }
    finishDrag();
}

// A piece's drag ends with nothing to send; a grip's with its one let-go.
void PiecesTrackView::finishDrag()
{
    if (!drag_) return;
    const bool wasGrip = drag_->hit.kind == Hit::Kind::grip;
    drag_.reset();
    qApp->removeEventFilter(this);
    if (wasGrip) {
        fitMask();
        store_.send(PieceEndsReducer::Action{PieceEndsReducer::View{PieceEndsReducer::PieceEndLetGo{}}});
    }
}

// A release that reaches another widget (a popup or another window took the mouse) still ends the drag.
bool PiecesTrackView::eventFilter(QObject* watched, QEvent* event)
{
    if (drag_ && event->type() == QEvent::MouseButtonRelease && watched != this && watched->isWidgetType()
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        finishDrag();
    return QWidget::eventFilter(watched, event);
}

void PiecesTrackView::openMenu(int index, QPoint global)
{
    if (menu_) menu_->close();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("piecesMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* cutHere = menu->addAction(piecesTrackText(EditorStrings::Pieces::cutHere));
    cutHere->setObjectName(QStringLiteral("cutHere"));
    cutHere->setEnabled(cuttable_.contains(index));
    connect(cutHere, &QAction::triggered, this, [this] { send(Pieces::CutHereTapped{}); });
    QAction* leaveOut = menu->addAction(piecesTrackText(EditorStrings::Pieces::leaveOut));
    leaveOut->setObjectName(QStringLiteral("leaveOut"));
    // Offered on the only piece too: the refusal then says why a recording keeps it.
    connect(leaveOut, &QAction::triggered, this, [this, index] { send(Pieces::LeaveOutTapped{index}); });
    menu_ = menu;
    menu->popup(global);
}

void PiecesTrackView::showHelp(QPointF at)
{
    QString help;
    if (const auto found = hit(at)) {
        if (found->kind == Hit::Kind::mark) {
            help = piecesTrackText(EditorStrings::Pieces::cutMarkHelp);
        } else if (found->kind == Hit::Kind::grip) {
            for (const PieceViewModel& piece : model_.pieces)
                if (piece.index == found->index) help = piecesTrackText(found->opens ? piece.start.help : piece.end.help);
        }
    }
    if (help == help_) return;
    help_ = help;
    setToolTip(help_);
}

void PiecesTrackView::leaveEvent(QEvent* event)
{
    if (!help_.isEmpty()) {
        help_.clear();
        setToolTip({});
    }
    QWidget::leaveEvent(event);
}

void PiecesTrackView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    marks_->follow(store_.state(), reachAbove);
}

// A drag whose grab is lost (the row hidden, the window left) still ends in its one let-go.
void PiecesTrackView::hideEvent(QHideEvent* event)
{
    finishDrag();
    pressedMark_.reset();
    marks_->close();
    QWidget::hideEvent(event);
}

void PiecesTrackView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) finishDrag();
    QWidget::changeEvent(event);
}

void PiecesTrackView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    dropStrip();
    row_.reset();
    fitMask();
}

} // namespace EditorFeature
