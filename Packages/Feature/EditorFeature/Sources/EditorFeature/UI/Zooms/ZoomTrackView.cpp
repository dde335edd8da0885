/*
 * Paints the row of zoom blocks and turns the mouse on it into store actions. A new model goes
 * through draw, which stores it and calls placeLabels at once, because clickLabels_ runs parallel
 * to the click blocks and is read by the same index. A press is resolved by hit and remembered in
 * drag_: a placed zoom then reports its moves and one let-go, while a click block reports a tap on
 * release. Small blocks without a label inside their shape are copied from pictures kept by
 * zoomViewDrawKept, and the rest are drawn directly.
 */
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

#include <algorithm>
#include <cmath>
#include <unordered_map>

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

// The centre of the start grip, half a grip frame inside the block's left edge.
// zoomViewPlacedGrips paints with the same offsets, so a change here has to be made there too, or
// the grips would be grabbed beside where they are seen.
QPointF zoomViewLeadingCentre(const PlacedZoomBlockViewModel& block)
{
    return {block.x + TrackGripLines::frameWidth / 2, zoomViewBlockTop + zoomViewBlockHeight / 2};
}

QPointF zoomViewTrailingCentre(const PlacedZoomBlockViewModel& block)
{
    return {block.x + block.width - TrackGripLines::frameWidth / 2, zoomViewBlockTop + zoomViewBlockHeight / 2};
}

// The capitals come from the font and not from the text, so strings keep their own case. Measuring
// and drawing must both use this font, as capitals and spacing change the width.
QFont zoomViewLabelFont()
{
    QFont font = DesignKit::textStyle(DesignKit::AppTextStyle::tag);
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    return font;
}

// A label's size as it is drawn (capitals, letter spacing).
QSizeF zoomViewLabelSize(const QString& text)
{
    QStaticText label(text);
    // The default format guesses whether a text is rich text; this keeps a label with markup
    // characters literal.
    label.setTextFormat(Qt::PlainText);
    label.prepare(QTransform(), zoomViewLabelFont());
    return label.size();
}

// A pen is centred on its path, so the path is moved in by half the pen's width to keep the
// outline within the block. A pen of 1.5 moves it in by 0.75 on each side.
void zoomViewStrokeInside(QPainter& painter, const QRectF& rect, const QPen& pen)
{
    const double half = pen.widthF() / 2;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), zoomViewRadius, zoomViewRadius);
}

void zoomViewFill(QPainter& painter, const QRectF& rect, const QColor& color)
{
    QPainterPath shape;
    shape.addRoundedRect(rect, zoomViewRadius, zoomViewRadius);
    painter.fillPath(shape, color);
}

void zoomViewClickShape(QPainter& painter, const QRectF& rect, bool isOff, bool isPicked)
{
    const double lw = isPicked ? 1.5 : 1;
    if (isOff) {
        QPen pen(isPicked ? secondary() : faint(), lw, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Dash lengths are counted in pen widths, so dividing by the width keeps them at 3 units
        // for either pen: at 1.5 the pattern holds 2, and 2 * 1.5 = 3.
        pen.setDashPattern({3 / lw, 3 / lw});
        pen.setMiterLimit(10);
        zoomViewStrokeInside(painter, rect, pen);
        return;
    }
    zoomViewFill(painter, rect, withOpacity(ink(), isPicked ? 0.3 : 0.18));
    zoomViewStrokeInside(painter, rect, QPen(withOpacity(ink(), isPicked ? 1 : 0.5), lw));
}

void zoomViewPlacedShape(QPainter& painter, const QRectF& rect, bool isPicked)
{
    zoomViewFill(painter, rect, withOpacity(ink(), isPicked ? 0.34 : 0.22));
    zoomViewStrokeInside(painter, rect, QPen(withOpacity(ink(), isPicked ? 1 : 0.6), isPicked ? 1.5 : 1));
}

// Works from the rectangle it is given and not from the block's own x, because in a kept picture
// the block stands at the origin.
void zoomViewPlacedGrips(QPainter& painter, const QRectF& rect)
{
    const TrackGripLines grips = zoomViewGrip();
    const double middle = rect.top() + zoomViewBlockHeight / 2;
    grips.paint(painter, {rect.left() + TrackGripLines::frameWidth / 2, middle});
    grips.paint(painter, {rect.right() - TrackGripLines::frameWidth / 2, middle});
}

// A block as it looks wherever it stands, and where it stands within a device pixel.
struct ZoomViewBlockLook {
    // These fields are the key of a kept picture. A new property that changes how a block is drawn
    // has to join them, or blocks that should look different would share one picture.
    enum class Kind { clickOn, clickOff, placed } kind = Kind::clickOn;
    bool isPicked = false;
    double width = 0;
    QRgb ink = 0;
    double scale = 1;
    int withinX = 0;
    int withinY = 0;

    bool operator==(const ZoomViewBlockLook&) const = default;
};

struct ZoomViewBlockLookHash {
    std::size_t operator()(const ZoomViewBlockLook& look) const noexcept
    {
        // Hashes the same fields that the equality compares, so equal looks land on the same
        // entry.
        return qHashMulti(0, int(look.kind), look.isPicked, look.width, look.ink, look.scale, look.withinX,
                          look.withinY);
    }
};

// Steps within a device pixel a kept picture is made for: a block is shifted by at most half a step, which no
// eye tells, and the pictures stay few.
constexpr double zoomViewPixelSteps = 16;
// Device pixels. Blocks come in many widths only where they are wide, and so few: those are drawn straight.
constexpr double zoomViewWidestKept = 64;
constexpr std::size_t zoomViewMostKept = 128;

// On a long take the row holds hundreds of blocks in a handful of looks, and filling and stroking a rounded
// shape costs far more than copying its picture: each look is painted once into a picture and kept for the
// thread. A painter that fades, turns or skews draws straight.
template <class Draw>
void zoomViewDrawKept(QPainter& painter, const QRectF& rect, ZoomViewBlockLook look, const Draw& draw)
{
    const QTransform& device = painter.deviceTransform();
    const double scale = device.m11();
    // The key holds a single scale, so both axes must share it and it must be positive. An empty
    // rectangle is drawn directly as it could ask for an image without pixels. The width limit is
    // in device pixels: at scale 2, blocks up to 32 units wide are kept.
    if (device.type() > QTransform::TxScale || device.m22() != scale || scale <= 0 || painter.opacity() != 1
        || rect.isEmpty() || rect.width() * scale > zoomViewWidestKept)
        return draw(painter, rect);
    const QPointF at = device.map(rect.topLeft());
    QPointF whole(std::floor(at.x()), std::floor(at.y()));
    look.scale = scale;
    // Splits the device position into a whole pixel and a sixteenth within it. At 10.30 the whole
    // is 10 and the step is 5, as 0.30 * 16 = 4.8 rounds up.
    look.withinX = int(std::lround((at.x() - whole.x()) * zoomViewPixelSteps));
    look.withinY = int(std::lround((at.y() - whole.y()) * zoomViewPixelSteps));
    // Rounding can reach the next pixel: 10.97 gives 15.52, which rounds to 16. That is step 0 of
    // pixel 11, and without the carry the same look would be kept under two keys.
    if (look.withinX == int(zoomViewPixelSteps)) {
        whole.rx() += 1;
        look.withinX = 0;
    }
    if (look.withinY == int(zoomViewPixelSteps)) {
        whole.ry() += 1;
        look.withinY = 0;
    }
    // Shared by everything that draws through this function on the thread with the same callback
    // type. Each lambda has its own type, so click blocks and placed blocks fill separate maps.
    thread_local std::unordered_map<ZoomViewBlockLook, QImage, ZoomViewBlockLookHash> kept;
    auto found = kept.find(look);
    if (found == kept.end()) {
        // Empties the whole map when it is full, with no order of age to keep up. The looks still
        // in use are painted again as they come up, and the entry being made is added afterwards,
        // so found is never left pointing at a cleared one.
        if (kept.size() >= zoomViewMostKept) kept.clear();
        const QPointF within(look.withinX / zoomViewPixelSteps, look.withinY / zoomViewPixelSteps);
        // The offset within the pixel needs room too: a block 30 wide at scale 2 with an offset of
        // 0.5 takes ceil(60.5) = 61 pixels.
        QImage picture(int(std::ceil(within.x() + rect.width() * scale)),
                       int(std::ceil(within.y() + rect.height() * scale)), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter shapePainter(&picture);
        shapePainter.setRenderHint(QPainter::Antialiasing);
        shapePainter.translate(within);
        shapePainter.scale(scale, scale);
        // The callback gets a rectangle at the origin, so it must draw by that rectangle alone.
        // One that used its block's position would paint outside the picture.
        draw(shapePainter, QRectF(QPointF(0, 0), rect.size()));
        shapePainter.end();
        // Set only after painting, since a painter on an image with a pixel ratio scales by it on
        // its own and the shape would be scaled twice. From here on it makes the picture take its
        // size in the row's own units.
        picture.setDevicePixelRatio(scale);
        found = kept.emplace(look, std::move(picture)).first;
    }
    // On whole device pixels, where the picture's pixels fall one to one.
    painter.drawImage(device.inverted().map(whole), found->second);
}

} // namespace

// The model is read from store_ because the parameter has been moved from by then, which relies on
// store_ being declared before model_.
ZoomTrackView::ZoomTrackView(ZoomsStore store, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), model_(store_.state().track)
{
    // Needed before the first paint, as paintEvent indexes clickLabels_ for each click block that
    // has a label.
    placeLabels();
    setObjectName("zoomTrack");
    // Without tracking, moves would arrive only while a button is held, and the help for the block
    // under the pointer would not follow it.
    setMouseTracking(true);
    // The row leaves the ground between blocks unpainted, so Qt has to go on filling what lies
    // behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    store_.observe(this, [](const Zooms::State& state) -> const auto& { return state.track; },
                   [this](const ZoomsTrackViewModel& next) { draw(next); });
}

QSize ZoomTrackView::sizeHint() const
{
    return {600, rowHeight};
}

void ZoomTrackView::draw(const ZoomsTrackViewModel& model)
{
    // An equal model leaves the labels as they are and asks for no repaint.
    if (model == model_) return;
    model_ = model;
    placeLabels();
    update();
}

// A click block's label goes where the model centres it unless a placed zoom or an earlier label lies there;
// then into the nearest stretch of its block that is free and wide enough, and nowhere when none is, so no
// label is ever drawn over another or under a placed zoom.
void ZoomTrackView::placeLabels()
{
    // One slot for each click block, empty until a place is found. It also drops places left from
    // an earlier model.
    clickLabels_.assign(model_.clickBlocks.size(), std::nullopt);
    constexpr double gap = 4;
    std::vector<std::pair<double, double>> taken;
    // Placed zooms are entered before any label, widened by the gap on both sides, so click labels
    // make way for them and not the other way round.
    for (const auto& placed : model_.placedBlocks) taken.emplace_back(placed.x - gap, placed.x + placed.width + gap);
    for (std::size_t i = 0; i < model_.clickBlocks.size(); ++i) {
        const auto& block = model_.clickBlocks[i];
        if (!block.label) continue;
        const QString text = QString::fromStdString(*block.label);
        const QSizeF size = labelSize(text);
        const double width = size.width();
        const double wanted = block.x + block.labelX;
        // The room: the block, and the place the model chose beside it near the row's ends.
        double lower = std::min(block.x, wanted - width / 2), upper = std::max(block.x + block.width, wanted + width / 2);
        std::vector<std::pair<double, double>> free{{lower, upper}};
        // Cuts each taken span out of the free ones, which leaves a free span whole, shortened,
        // split in two or gone. For a block from 100 to 200 and a placed zoom from 140 to 170,
        // widened to 136 to 174, what stays free is 100 to 136 and 174 to 200.
        for (const auto& [a, b] : taken) {
            std::vector<std::pair<double, double>> left;
            for (const auto& [f, t] : free) {
                if (b <= f || a >= t) {
                    left.emplace_back(f, t);
                    continue;
                }
                if (a > f) left.emplace_back(f, a);
                if (b < t) left.emplace_back(b, t);
            }
            free = std::move(left);
        }
        std::optional<double> centre;
        for (const auto& [f, t] : free) {
            if (t - f < width) continue;
            // Moves the centre as little as the free span allows. With a label 30 wide wanted at
            // 150, the span 174 to 200 is too narrow, and 100 to 136 allows centres from 115 to
            // 121, so it goes to 121. The width check comes first because std::clamp needs its
            // bounds in order.
            const double c = std::clamp(wanted, f + width / 2, t - width / 2);
            // The strict comparison keeps the earlier span when two are equally near.
            if (!centre || std::abs(c - wanted) < std::abs(*centre - wanted)) centre = c;
        }
        if (!centre) continue;
        const double height = size.height();
        // 17 is the middle of a block, 6 + 22 / 2. It is written out here and again in paintEvent,
        // so both have to follow a change of the block's top or height.
        clickLabels_[i] = QRectF(*centre - width / 2, 17 - height / 2, width, height);
        // Later labels keep clear of this one by the same gap, so the order of the click blocks
        // decides who gets the wanted place.
        taken.emplace_back(*centre - width / 2 - gap, *centre + width / 2 + gap);
    }
}

// Measured once per text: the row is laid again at every step of a zoom of the tracks.
QSizeF ZoomTrackView::labelSize(const QString& text) const
{
    auto found = labelSizes_.find(text);
    if (found == labelSizes_.end()) found = labelSizes_.insert(text, zoomViewLabelSize(text));
    return *found;
}

// Lists only labels that have a place: a click label that found no room is left out, while a
// placed zoom's label is centred in its block however wide it is.
std::vector<ZoomTrackView::Label> ZoomTrackView::labels() const
{
    std::vector<Label> all;
    for (std::size_t i = 0; i < model_.clickBlocks.size(); ++i)
        if (clickLabels_[i]) all.push_back({QString::fromStdString(*model_.clickBlocks[i].label), *clickLabels_[i]});
    for (const auto& block : model_.placedBlocks) {
        if (!block.label) continue;
        const QString text = QString::fromStdString(*block.label);
        const QRectF rect(block.x, zoomViewBlockTop, block.width, zoomViewBlockHeight);
        const QSizeF size = labelSize(text);
        const double width = size.width(), height = size.height();
        all.push_back({text, QRectF(rect.center().x() - width / 2, rect.center().y() - height / 2, width, height)});
    }
    return all;
}

// Looks at click blocks only; hit asks about placed zooms first. Both ends count as inside, so
// where blocks 10 to 30 and 30 to 50 meet, x = 30 gives the earlier one. The pointer leads into
// model_ and does not outlast the next draw.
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
    // Goes backwards through the placed blocks because later ones are painted on top, so the block
    // that is seen is the one that is grabbed.
    for (auto it = model_.placedBlocks.rbegin(); it != model_.placedBlocks.rend(); ++it) {
        // The grips come before the body they lie on. On a block so narrow that both grips cover
        // the point, the end grip wins.
        if (grips.hits(zoomViewTrailingCentre(*it), at)) return Hit{std::nullopt, it->id, ZoomGrip::end};
        if (grips.hits(zoomViewLeadingCentre(*it), at)) return Hit{std::nullopt, it->id, ZoomGrip::start};
        const QRectF box(it->x, zoomViewBlockTop, it->width, zoomViewBlockHeight);
        if (box.contains(at)) return Hit{std::nullopt, it->id, ZoomGrip::whole};
    }
    // Reached only when no placed zoom is hit, in keeping with the painting, where placed zooms
    // cover click blocks.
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
    // Set after the empty note, which uses another font. It matches the font the static texts are
    // prepared with, so drawing them needs no new layout.
    painter.setFont(font);
    // Each label text prepared once per pass, for off blocks and for on blocks.
    QHash<QString, QStaticText> labels;
    using Kind = ZoomViewBlockLook::Kind;
    const QRgb inkColor = ink().rgba();
    for (std::size_t i = 0; i < model_.clickBlocks.size(); ++i) {
        const auto& block = model_.clickBlocks[i];
        // Skips blocks wholly outside the repainted part, so a small repaint on a long row stays
        // cheap.
        if (block.x > right || block.x + block.width < left) continue;
        const QRectF rect(block.x, zoomViewBlockTop, block.width, zoomViewBlockHeight);
        const ZoomViewBlockLook look{block.isOff ? Kind::clickOff : Kind::clickOn, block.isPicked, block.width, inkColor};
        zoomViewDrawKept(painter, rect, look, [&block](QPainter& on, const QRectF& at) {
            zoomViewClickShape(on, at, block.isOff, block.isPicked);
        });
        // A label without a free place has an empty slot and is not drawn, though its block is.
        if (!block.label || !clickLabels_[i]) continue;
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
        painter.drawStaticText(QPointF(clickLabels_[i]->center().x() - size.width() / 2, 17 - size.height() / 2),
                               *prepared);
    }

    // Comes after all click blocks and their labels, so placed zooms lie on top.
    for (const auto& block : model_.placedBlocks) {
        if (block.x > right || block.x + block.width < left) continue;
        const QRectF rect(block.x, zoomViewBlockTop, block.width, zoomViewBlockHeight);
        // The label lies between the shape and the grips.
        if (block.label) {
            // Drawn directly and not from a kept picture, because the text has to go between the
            // two steps and is not part of the look.
            zoomViewPlacedShape(painter, rect, block.isPicked);
            painter.setPen(ink());
            painter.setFont(font);
            painter.drawText(rect, Qt::AlignCenter, QString::fromStdString(*block.label));
            zoomViewPlacedGrips(painter, rect);
            continue;
        }
        zoomViewDrawKept(painter, rect, {Kind::placed, block.isPicked, block.width, inkColor},
                         [&block](QPainter& on, const QRectF& at) {
                             zoomViewPlacedShape(on, at, block.isPicked);
                             zoomViewPlacedGrips(on, at);
                         });
    }
}

void ZoomTrackView::mousePressEvent(QMouseEvent* event)
{
    // A second left press during a drag is passed over, so the first press keeps its starting
    // point.
    if (event->button() != Qt::LeftButton || drag_) return;
    const auto found = hit(event->position());
    // A press on no block is the ground's under the row.
    if (!found) {
        event->ignore();
        return;
    }
    // The press point is kept in global coordinates, so the distance stays right even if the row
    // itself moves under the pointer.
    drag_ = Drag{event->globalPosition().x(), found};
    // Sends a distance of 0 at once, so the store hears of the grab before the first move. A press
    // on a click block sends nothing until release.
    if (found && found->placed) store_.send(Zooms::View{Zooms::PlacedDragged{*found->placed, found->grip, 0}});
}

void ZoomTrackView::mouseMoveEvent(QMouseEvent* event)
{
    if (drag_ && drag_->hit && drag_->hit->placed) {
        // The distance is the total since the press and not since the last move, so a move that is
        // merged or missed adds no error. Pressed at 300 and now at 320, it is 20, whatever came
        // between.
        const double dx = event->globalPosition().x() - drag_->pressX;
        store_.send(Zooms::View{Zooms::PlacedDragged{*drag_->hit->placed, drag_->hit->grip, dx}});
        return;
    }
    // Help is looked up only with no press held. The event is then ignored, so the parent gets the
    // move as well.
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
    // A copy, as both ways on from here clear drag_ while the press is still needed.
    const Drag drag = *drag_;
    if (drag.hit && drag.hit->placed) {
        letGo();
        return;
    }
    drag_.reset();
    // A tap: the release lands on the block it was pressed on.
    const auto* released = block(event->position());
    // Compares the stretches and not the blocks' places, so a redraw between press and release
    // does not matter. A release elsewhere sends nothing.
    if (drag.hit && drag.hit->click && released && released->stretch == *drag.hit->click)
        store_.send(Zooms::View{Zooms::StretchTapped{released->stretch}});
}

// The single end of a press, whether by release, hiding or a window losing focus. Without a press,
// or with one on a click block, it sends nothing.
void ZoomTrackView::letGo()
{
    const bool wasPlaced = drag_ && drag_->hit && drag_->hit->placed;
    // Cleared before the send, so if handling the action hides the row, the second call finds no
    // drag and the let-go is sent once.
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
        // Asking block again is enough here, as hit names a click block only when no placed zoom
        // lies at the point.
        if (const auto* click = block(at)) help = QString::fromStdString(click->help);
    }
    // Moves within one block give the same help, so the tooltip is set only when it changes. Over
    // bare ground the help is empty, which clears it.
    if (help == help_) return;
    help_ = help;
    setToolTip(help_);
}

void ZoomTrackView::leaveEvent(QEvent* event)
{
    if (!help_.isEmpty()) {
        // Forgets the help along with the tooltip, so coming back to the same block counts as a
        // change and sets it again.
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
    // The event comes both when the window gains focus and when it loses it, and only the loss
    // ends a drag.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) letGo();
    QWidget::changeEvent(event);
}

} // namespace EditorFeature
