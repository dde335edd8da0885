/*
 * Paints the aim picture and turns presses on it into drag actions for the store. The view
 * measures its area and sends the size; the frame comes back through `setAim` in points of that
 * same area, so view and model share one coordinate space with its origin at the top-left corner.
 * Painting copies two cached layers, and the mouse, hide and activation handlers share
 * `dragging_`, which pairs a press with its let-go.
 */
#include "EditorFeature/UI/Zooms/ZoomAimPictureView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/Painting.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace EditorFeature {

using AimDrag = ZoomAimDragReducer;

namespace {

constexpr double aimPictureDimming = 0.58;
constexpr double aimPictureFrameRadius = 3;
constexpr double aimPictureFrameLine = 1.5;

ZoomAimReducer::Action aimPictureDrag(AimDrag::View action)
{
    // Two wrappings: the view action becomes the child's action, then the alternative of the
    // parent's action that holds the child's. Naming the type in place leaves no doubt which
    // alternative is built.
    return ZoomAimReducer::Action(std::in_place_type<AimDrag::Action>, AimDrag::Action(std::move(action)));
}

QRectF aimPictureRect(const FoundationKit::Rect& rect)
{
    return {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
}

} // namespace

ZoomAimPictureView::ZoomAimPictureView(ZoomAimStore store, AimFrameViewModel aim, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), aim_(std::move(aim))
{
    setObjectName("zoomAimPicture");
    setToolTip(QString::fromStdString(aim_.help));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ZoomAimPictureView::setAim(const AimFrameViewModel& aim)
{
    if (aim == aim_) return;
    // Compared before `aim_` is overwritten. A new aspect changes the area without a resize event,
    // so the size has to be sent from here as well.
    const bool reshaped = aim.aspect != aim_.aspect;
    aim_ = aim;
    setToolTip(QString::fromStdString(aim_.help));
    if (reshaped) {
        updateGeometry();
        sendSize(false);
    }
    update();
}

QRectF ZoomAimPictureView::area(QSizeF offered, double aspect)
{
    // Written as a negation so that a NaN aspect also gives an empty area.
    if (!(aspect > 0) || offered.isEmpty()) return {};
    double width = offered.width();
    double height = width / aspect;
    // Full width is tried first, and height limits it only when the result is too tall. At aspect
    // 2, an offer of 300 by 100 would need a height of 150, so the area becomes 200 by 100.
    if (height > offered.height()) {
        height = offered.height();
        width = height * aspect;
    }
    return {0, 0, width, height};
}

QRectF ZoomAimPictureView::area() const
{
    return area(QSizeF(size()), aim_.aspect);
}

int ZoomAimPictureView::heightForWidth(int width) const
{
    // A width of 300 at aspect 2 asks for 150; without a usable aspect the view asks for a square.
    return aim_.aspect > 0 ? int(std::lround(width / aim_.aspect)) : width;
}

QSize ZoomAimPictureView::sizeHint() const
{
    return {280, heightForWidth(280)};
}

// Made once per picture and size: the still (or the raised ground) cut to the area's rounded corners with its
// border, bright and dimmed. A drag's repaint then only copies the two and strokes the frame.
void ZoomAimPictureView::makeLayers(QSize pixels, double ratio)
{
    const std::shared_ptr<const QImage> still =
        aim_.picture && aim_.picture->image && !aim_.picture->image->isNull() ? aim_.picture->image : nullptr;
    // The still is compared by pointer, not by its pixels. Holding it in `layersFrom_` keeps the
    // image alive, so a new one cannot turn up at the same address and pass for it.
    if (layersMade_ && layersFrom_ == still && bright_.size() == pixels) return;
    layersMade_ = true;
    layersFrom_ = still;
    ++scalings_;
    // The drawing below is in points, and the painter's scale brings it back to pixels: 560 pixels
    // at ratio 2 are 280 points.
    const QRectF whole(QPointF(0, 0), QSizeF(pixels) / ratio);
    const double radius = rawValue(DesignKit::AppRadius::track);
    bright_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    bright_.fill(Qt::transparent);
    {
        QPainter painter(&bright_);
        painter.scale(ratio, ratio);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipPath(DesignKit::roundedPath(whole, radius));
        if (still) painter.drawImage(whole, *still);
        else painter.fillRect(whole, DesignKit::AppColor::raised());
    }
    // Copied before the border is stroked, so the dimming covers the picture only and both layers
    // get the border at full strength.
    dimmed_ = bright_.copy();
    {
        QPainter painter(&dimmed_);
        // Only where the picture is: the corners outside its rounding stay clear.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(dimmed_.rect(), DesignKit::AppColor::withOpacity(DesignKit::AppColor::shade(), aimPictureDimming));
    }
    for (QImage* layer : {&bright_, &dimmed_}) {
        QPainter painter(layer);
        painter.scale(ratio, ratio);
        DesignKit::strokeRoundedInside(painter, whole, radius, DesignKit::AppColor::line());
        // Set after the painting: a painter on an image that already has a ratio scales by it on
        // its own, and the scale above would then count twice.
        layer->setDevicePixelRatio(ratio);
    }
}

// The whole area dimmed, and the frame's rectangle clear: the even-odd shape of the two, without filling a
// path on every move of a drag.
void ZoomAimPictureView::paintEvent(QPaintEvent*)
{
    ++paints_;
    const QRectF box = area();
    if (box.isEmpty()) return;
    const double ratio = devicePixelRatioF();
    makeLayers(QSize(int(std::lround(box.width() * ratio)), int(std::lround(box.height() * ratio))), ratio);
    QPainter painter(this);
    painter.drawImage(box.topLeft(), dimmed_);
    const QRectF frame = aimPictureRect(aim_.frame);
    const QRectF clear = frame.intersected(box);
    if (!clear.isEmpty()) {
        // The target is in points but the source rectangle is in the image's pixels, hence the
        // ratio: a corner at (70, 40) is read from (140, 80) at ratio 2.
        const QRectF source = clear.translated(-box.topLeft());
        painter.drawImage(clear, bright_,
                          QRectF(source.topLeft() * ratio, source.size() * ratio));
    }
    if (!(frame.width() > 0 && frame.height() > 0)) return;
    painter.setRenderHint(QPainter::Antialiasing);
    // A frame reaching into the rounded corners is cut there; one clear of them needs no clipping.
    const double radius = rawValue(DesignKit::AppRadius::track);
    // The frame counts as clear when it lies inside the area shrunk by the corner radius on all
    // four sides.
    const bool clearOfEdges = box.adjusted(radius, radius, -radius, -radius).contains(frame);
    if (!clearOfEdges) DesignKit::clipRounded(painter, box, DesignKit::AppRadius::track);
    DesignKit::strokeRoundedInside(painter, frame, aimPictureFrameRadius, DesignKit::AppColor::ink(), aimPictureFrameLine);
    if (clearOfEdges) return;
    // The border lies over a frame that reaches it.
    painter.setClipping(false);
    DesignKit::strokeRoundedInside(painter, box, radius, DesignKit::AppColor::line());
}

void ZoomAimPictureView::sendSize(bool always)
{
    // A size met while hidden is not sent; `showEvent` sends the current one.
    if (!isVisible()) return;
    const QSizeF size = area().size();
    if (!always && sentSize_ == size) return;
    sentSize_ = size;
    store_.send(ZoomAimReducer::View{ZoomAimReducer::AimSized{{size.width(), size.height()}}});
}

void ZoomAimPictureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    sendSize(false);
}

void ZoomAimPictureView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    sendSize(true);
}

void ZoomAimPictureView::dragTo(QPointF at)
{
    // The area starts at the view's origin, so the event's position needs no conversion. It is not
    // held inside the area: a drag may go past the edge.
    store_.send(aimPictureDrag(AimDrag::AimDragged{{at.x(), at.y()}}));
}

// No minimum distance: the press itself aims.
void ZoomAimPictureView::mousePressEvent(QMouseEvent* event)
{
    // Only the press has to be inside the area. A second press during a drag is ignored, so it
    // starts nothing new.
    if (event->button() != Qt::LeftButton || dragging_ || !area().contains(event->position())) return;
    dragging_ = true;
    dragTo(event->position());
}

void ZoomAimPictureView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) dragTo(event->position());
}

void ZoomAimPictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) letGo();
}

void ZoomAimPictureView::letGo()
{
    // The flag is cleared before the send, so a hide or a lost window that follows from it finds
    // no drag and sends no second let-go.
    if (!std::exchange(dragging_, false)) return;
    store_.send(aimPictureDrag(AimDrag::AimLetGo{}));
}

// A drag whose grab is lost (the view hidden, the window left) still ends in its one let-go.
void ZoomAimPictureView::hideEvent(QHideEvent* event)
{
    letGo();
    sentSize_.reset();
    QWidget::hideEvent(event);
}

void ZoomAimPictureView::changeEvent(QEvent* event)
{
    // The event comes both when the window gains activation and when it loses it; only the loss
    // ends a drag.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) letGo();
    QWidget::changeEvent(event);
}

} // namespace EditorFeature
