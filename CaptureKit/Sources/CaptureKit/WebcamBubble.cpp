/*
 * Turns a camera look and an area on screen into a placed, shaped overlay window, and turns
 * pointer input back into changes of that look. `look_` and `area_` are the shared state: show,
 * carry, grow and follow change them and then call `place()`, which derives the window geometry,
 * corner radius, shadow, rim, hint and input shape afresh. Pointer events enter the face, which
 * reports them through callbacks wired in `make()`. Camera pictures skip this path and go straight
 * through the presenter taken in the constructor. The window is made by the first `show()`; until
 * then `place()` does nothing.
 */
#include "CaptureKit/WebcamBubble.h"

#include "CaptureKit/CameraPreviewSurface.h"
#include "CaptureKit/OverlayWindow.h"
#include "CaptureKit/PanelShadow.h"
#include "CaptureKit/RecordingHUD.h"

#include <DesignKit/AppFont.h>

#include <QBitmap>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWheelEvent>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace CaptureKit {

using FoundationKit::Point;
using FoundationKit::Rect;
using FoundationKit::Size;
using RodeDid::WebcamLook;

namespace {

constexpr double hintHeight = 30;
// Narrower pictures get the veil without the hint: a width of 117 hides the text, 118 shows it.
constexpr double hintWidthAtLeast = 118;

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The pixels a rounded rectangle covers at a device scale, in device pixels.
QRegion roundedRegion(const QRectF& rect, double radius, double scale)
{
    // Rounds outwards so that partly covered edge pixels still fit. A rect at 18 and 101 wide at
    // scale 1.5 spans 27 to 178.5, which becomes 27 to 179, a bitmap 152 wide.
    QRect outer = QRectF(rect.topLeft() * scale, rect.size() * scale).toAlignedRect();
    if (outer.isEmpty()) return {};
    QBitmap bits(outer.size());
    // A new bitmap's pixels are undefined, so it must be cleared before the shape is drawn into
    // it.
    bits.fill(Qt::color0);
    QPainter painter(&bits);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    // The shift comes before the scale because it is in device pixels; the other way round it
    // would be scaled as well.
    painter.translate(-outer.topLeft());
    painter.scale(scale, scale);
    painter.drawPath(rounded(rect, radius));
    painter.end();
    // The region takes the set pixels, counted from the bitmap's corner, so it is moved back to
    // where the rectangle lies.
    return QRegion(bits).translated(outer.topLeft());
}

// Presses and the pointer's wandering reach the window only inside `region` (device pixels); elsewhere they
// fall through to the window below. Works with or without a compositor; nothing off X11.
void setInputShape(QWidget* window, const QRegion& region)
{
    // Null without an application object or on another platform, and the function then leaves the
    // window alone.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    // This reply belongs to the connection's cache and must not be freed here.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!shape || !shape->present) return;
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& r : region)
        rectangles.push_back({std::int16_t(r.x()), std::int16_t(r.y()), std::uint16_t(r.width()), std::uint16_t(r.height())});
    // Replaces the whole input shape and leaves the visible one alone. An empty region sends zero
    // rectangles, and the window then takes no presses at all.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         xcb_window_t(window->winId()), 0, 0, std::uint32_t(rectangles.size()), rectangles.data());
    // xcb keeps requests in a buffer; without the flush the new shape could reach the server late.
    xcb_flush(connection);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
double roundHalfAway(double value) { return std::round(value); }

} // namespace

// The window's content: paints the shadow and the picture's dark ground, holds the picture, the veil with the
// hint and the rim, and turns the pointer into drags, resizes and hovering. Only the rounded shape takes
// the mouse.
class WebcamBubble::Face : public QWidget {
public:
    // The callbacks are empty until the bubble's `make()` fills them and again once its destructor
    // runs, so each is checked before it is called.
    std::function<void()> onHeld;
    std::function<void(Size)> onCarried;
    std::function<void()> onLetGo;
    std::function<void(double)> onSized;
    std::function<void(bool)> onOver;

    Face()
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setMouseTracking(true);
        // Creation order is stacking order: the picture lies lowest, the veil over it, the rim on
        // top. All three let the mouse through, so the face alone handles it.
        screen = new CameraPictureView(this);
        screen->setAttribute(Qt::WA_TransparentForMouseEvents);
        cover = new Cover(this);
        rim = new Rim(this);
    }

    // The picture's rounded rectangle, in the face's coordinates.
    void setShape(const QRectF& frame, double radius)
    {
        shape_ = frame;
        radius_ = radius;
        const QRect whole = frame.toRect();
        screen->setGeometry(whole);
        screen->setCornerRadius(radius);
        cover->setGeometry(whole);
        rim->setGeometry(whole);
        // The cached ground was drawn for the old shape; a null picture makes the next paint draw
        // it again.
        groundPicture_ = QImage();
        update();
    }
    const QRectF& shape() const { return shape_; }
    double radius() const { return radius_; }

    bool hits(const QPointF& point) const
    {
        // The corners outside the arcs miss, although they lie within the rectangle. Before the
        // first placement the width is 0 and nothing hits.
        return shape_.width() > 0 && rounded(shape_, radius_).contains(point);
    }

    // A new take starts unveiled and unheld, whatever the pointer did before.
    void reset()
    {
        heldAt_.reset();
        setOver(false);
    }

    void setOver(bool over)
    {
        // Keeps the last reported state in step with the veil. Otherwise, after a reset under a
        // resting pointer, the next hover would count as already reported and the veil would stay
        // off.
        overReported_ = over;
        cover->over = over;
        cover->update();
    }
    bool over() const { return cover->over; }

    void setShadow(const MediaKit::Shadow& shadow, bool drawn)
    {
        shadow_ = shadow;
        drawsShadow_ = drawn;
        groundPicture_ = QImage();
        update();
    }
    const MediaKit::Shadow& shadow() const { return shadow_; }

    // The veil and the hint over the picture.
    class Cover : public QWidget {
    public:
        explicit Cover(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
        bool over = false;
        bool hintHidden = false;
        QRect hintFrame;
        double radius = 0;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            if (!over) return;
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(rounded(rect(), radius), QColor::fromRgbF(0, 0, 0, 0.42f));
            if (hintHidden) return;
            painter.setFont(DesignKit::appMono(10, QFont::Medium));
            painter.setPen(QColor::fromRgbF(1, 1, 1, 0.95f));
            painter.drawText(hintFrame, Qt::AlignCenter, hint());
        }
    };

    // The light border, drawn inside the picture's edge: stroked once per size into a picture that each
    // repaint only copies.
    class Rim : public QWidget {
    public:
        explicit Rim(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
        double width = 1;
        double radius = 0;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            const double scale = deviceScale(painter);
            // Everything the stroke depends on is in this key, so a change of size, width, radius
            // or scale draws it anew.
            const Stroke wanted{size(), width, radius, scale};
            if (picture_.isNull() || stroke_ != wanted) {
                picture_ = stroked(scale);
                stroke_ = wanted;
            }
            painter.drawImage(QPointF(0, 0), picture_);
        }

    private:
        struct Stroke {
            QSize size;
            double width = 0;
            double radius = 0;
            double scale = 0;
            bool operator==(const Stroke&) const = default;
        };

        QImage stroked(double scale) const
        {
            QImage picture((QSizeF(size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            // From here the painter works in logical units while the image holds device pixels.
            picture.setDevicePixelRatio(scale);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            // A pen is centred on its path, so the path moves in by half the width to keep the
            // border inside. Width 2 and radius 50 give an inset of 1 and a path radius of 49.
            const double half = width / 2;
            const double inner = std::max(radius - half, 0.0);
            painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.92f), width));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), inner, inner);
            return picture;
        }

        QImage picture_;
        Stroke stroke_;
    };

    CameraPictureView* screen = nullptr;
    Cover* cover = nullptr;
    Rim* rim = nullptr;

protected:
    // Every camera picture repaints what lies under it, 30 times a second: the shadow and the ground are
    // drawn once per shape into a picture that is then only copied.
    void paintEvent(QPaintEvent*) override
    {
        if (shape_.isEmpty()) return;
        QPainter painter(this);
        const double scale = deviceScale(painter);
        // Shape and shadow changes clear the cache themselves; a move to a screen of another scale
        // is noticed only here.
        if (groundPicture_.isNull() || groundPicture_.devicePixelRatio() != scale) groundPicture_ = ground(scale);
        painter.drawImage(QPointF(0, 0), groundPicture_);
    }

    QImage ground(double scale) const
    {
        QImage picture = drawsShadow_ ? panelShadow(rounded(shape_, radius_), QSizeF(size()), shadow_, scale)
                                      : QImage(int(std::ceil(width() * scale)), int(std::ceil(height() * scale)),
                                               QImage::Format_ARGB32_Premultiplied);
        // Only the plain image needs its scale set and its pixels cleared.
        if (!drawsShadow_) {
            picture.setDevicePixelRatio(scale);
            picture.fill(Qt::transparent);
        }
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // The ground under the picture, seen until the first picture comes.
        painter.fillPath(rounded(shape_, radius_), QColor::fromRgbF(0.09f, 0.09f, 0.09f));
        return picture;
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::NativeGesture) {
            auto* gesture = static_cast<QNativeGestureEvent*>(event);
            if (gesture->gestureType() == Qt::ZoomNativeGesture && onSized) {
                // The gesture reports a change, not a factor: 0.1 becomes 1.1.
                onSized(1 + gesture->value());
                return true;
            }
        }
        return QWidget::event(event);
    }

    void enterEvent(QEnterEvent* event) override { hover(event->position()); }
    void leaveEvent(QEvent*) override
    {
        // During a drag the veil stays, even if the pointer leaves; the release decides anew.
        if (!heldAt_) changeOver(false);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !hits(event->position())) return event->ignore();
        // Kept in global coordinates because the window moves under the pointer while it is
        // dragged, which would shift local positions with every carry.
        heldAt_ = event->globalPosition();
        if (onHeld) onHeld();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!heldAt_) return hover(event->position());
        // Measured from the press every time, not from the previous move.
        QPointF offset = event->globalPosition() - *heldAt_;
        if (onCarried) onCarried(Size{offset.x(), offset.y()});
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !heldAt_) return event->ignore();
        heldAt_.reset();
        if (onLetGo) onLetGo();
        // The release may fall outside the shape, and hovering was not followed during the drag.
        hover(event->position());
    }
    void wheelEvent(QWheelEvent* event) override
    {
        if (!hits(event->position())) return event->ignore();
        const bool precise = !event->pixelDelta().isNull();
        // Pixel deltas are used as they come, while wheel angles are divided into notches: 120
        // becomes 1, which `scrollFactor` turns into 1.04.
        const double delta = precise ? event->pixelDelta().y() : event->angleDelta().y() / 120.0;
        if (auto factor = scrollFactor(delta, precise); factor && onSized) onSized(*factor);
    }

private:
    void hover(const QPointF& point) { changeOver(hits(point)); }
    void changeOver(bool over)
    {
        // Moves within the same state are dropped, so the callback hears only crossings of the
        // shape's edge.
        if (over == overReported_) return;
        overReported_ = over;
        if (onOver) onOver(over);
    }

    QRectF shape_;
    double radius_ = 0;
    // The pointer's global position at the press, set only while a drag lasts. The bubble's field
    // of the same name holds the picture's centre instead.
    std::optional<QPointF> heldAt_;
    bool overReported_ = false;
    MediaKit::Shadow shadow_;
    bool drawsShadow_ = false;
    QImage groundPicture_;
};

namespace {
WebcamBubble::Environment webcamBubbleDefaults()
{
    return {[] { return WindowBoundsTracker::shared(); }, std::nullopt};
}
} // namespace

WebcamBubble::WebcamBubble() : WebcamBubble(webcamBubbleDefaults()) {}

WebcamBubble::WebcamBubble(Environment environment) : environment_(std::move(environment))
{
    // An environment that only fixes `composited` still gets the shared tracker.
    if (!environment_.tracker) environment_.tracker = webcamBubbleDefaults().tracker;
    // The face and its picture exist from the start, so a feeding thread always finds the same presenter.
    spareFace_ = std::make_unique<Face>();
    face_ = spareFace_.get();
    screen_ = face_->screen;
    present_ = screen_->presenter();
}

// `face_` is valid here whoever owns it: `spareFace_` before the first show, the window after it.
// Both are destroyed after this body.
WebcamBubble::~WebcamBubble()
{
    boundsToken_.reset();
    // The window goes after this body, while the bubble still looks alive to its weak pointers.
    face_->onHeld = nullptr;
    face_->onCarried = nullptr;
    face_->onLetGo = nullptr;
    face_->onSized = nullptr;
    face_->onOver = nullptr;
}

OverlayWindow* WebcamBubble::window() const { return window_.get(); }

Rect WebcamBubble::spot() const
{
    if (!window_) return {};
    const QRect frame = window_->geometry();
    // Undoes the border added by `place()`: a window 236 wide gives a spot 200 wide.
    return Rect(frame.x() + margin, frame.y() + margin, frame.width() - 2 * margin, frame.height() - 2 * margin);
}

QString WebcamBubble::hint() { return QStringLiteral("Drag to move\nScroll to resize"); }

std::optional<double> WebcamBubble::scrollFactor(double delta, bool precise)
{
    const double d = delta * (precise ? 0.004 : 0.04);
    if (d == 0) return std::nullopt;
    // The clamp keeps one event's factor within 0.5 to 1.5, so a fast scroll cannot reach zero or
    // turn negative. A precise delta of 25 gives 1.1.
    return 1 + std::clamp(d, -0.5, 0.5);
}

void WebcamBubble::make()
{
    OverlayWindow::Options options;
    options.level = RecordingHUD::level;
    options.input = OverlayWindow::Input::clicks;
    window_ = std::make_unique<OverlayWindow>(options);
    // The window becomes the face's parent and will delete it, so `spareFace_` then lets go
    // without deleting. `face_` and the presenter stay the same throughout.
    face_->setParent(window_.get());
    // Changing the parent hides a widget, so it has to be shown again.
    face_->show();
    spareFace_.release();
    // A native window now, so its input shape can be set before it first shows.
    window_->winId();

    QPointer<WebcamBubble> self(this);
    face_->onHeld = [self] {
        if (self) self->hold();
    };
    face_->onCarried = [self](Size offset) {
        if (self) self->carry(offset);
    };
    face_->onLetGo = [self] {
        // With the centre gone, a late carry does nothing.
        if (self) self->heldAt_.reset();
    };
    face_->onSized = [self](double factor) {
        if (self) self->grow(factor);
    };
    face_->onOver = [self](bool over) {
        if (self) self->face_->setOver(over);
    };
}

void WebcamBubble::show(const WebcamLook& look, Rect area, std::optional<std::uint32_t> following)
{
    if (!window_) make();
    look_ = look;
    look_.isOn = true;
    area_ = area;
    heldAt_.reset();
    face_->reset();
    // No picture of an earlier take shows before the first new one.
    screen_->flush();
    // Placed before it is shown, so the window does not appear at an earlier take's spot.
    place();
    window_->showAtLevel();
    shown_ = true;

    // Any earlier following ends here, even when the new take follows no window and its area stays
    // fixed.
    boundsToken_.reset();
    if (following) {
        QPointer<WebcamBubble> self(this);
        boundsToken_ = environment_.tracker()->observe(*following, this, [self](const WindowBoundsTracker::Snapshot& snapshot) {
            if (self) self->follow(snapshot);
        });
    }
}

void WebcamBubble::follow(const WindowBoundsTracker::Snapshot& snapshot)
{
    // A window that only hides or shows leaves the bubble alone.
    if (snapshot.bounds == area_) return;
    area_ = snapshot.bounds;
    place();
}

void WebcamBubble::shows(MediaKit::Frame picture)
{
    if (picture.isNull()) return;
    // `present_` is set once in the constructor and no other member is read here, which lets this
    // run off the GUI thread.
    present_(std::move(picture));
}

void WebcamBubble::hold()
{
    const Rect frame = look_.place(area_.size).frame;
    // The centre is relative to the area, not the screen, as `carry()` hands it back to the look
    // together with the area's size.
    heldAt_ = Point{frame.midX(), frame.midY()};
}

void WebcamBubble::carry(Size offset)
{
    if (!heldAt_) return;
    // Each offset counts from the press: with the centre held at x 100, offsets of 10 and then 25
    // give 110 and then 125, not 135.
    look_ = look_.moved(Point{heldAt_->x + offset.width, heldAt_->y + offset.height}, area_.size);
    place();
}

void WebcamBubble::grow(double factor)
{
    double size = look_.size * factor;
    if (size <= WebcamLook::smallest)
        size = WebcamLook::smallest;
    else if (size > WebcamLook::largest)
        size = WebcamLook::largest;
    // At a limit the clamped size equals the present one, so further scrolling causes no new
    // placement.
    if (size == look_.size) return;
    look_.size = size;
    place();
}

void WebcamBubble::hide()
{
    // `look_` is left untouched, so `look()` still tells how the user left the bubble.
    boundsToken_.reset();
    shown_ = false;
    if (window_) window_->hide();
}

void WebcamBubble::place()
{
    if (!window_) return;
    ++placements_;
    const RodeDid::Placement spot = look_.place(area_.size);
    const double w = roundHalfAway(spot.frame.width());
    const double h = roundHalfAway(spot.frame.height());
    // The sum is rounded, not its parts, and the margin comes off last. An area at 100 with the
    // frame at 20.4 puts the picture at 120 and the window at 102.
    const int x = int(roundHalfAway(area_.minX() + spot.frame.minX()) - margin);
    const int y = int(roundHalfAway(area_.minY() + spot.frame.minY()) - margin);
    window_->setGeometry(x, y, int(w + 2 * margin), int(h + 2 * margin));
    face_->setGeometry(0, 0, int(w + 2 * margin), int(h + 2 * margin));

    // No more than half the shorter side: a 200 by 120 picture asked for a radius of 90 gets 60,
    // which makes its short ends round.
    const double r = std::min(std::min(w, h) * 0.5, spot.radius);
    face_->setShape(QRectF(margin, margin, w, h), r);
    // The shadow scales with the picture: a width of 200 moves it down by 3. A given `composited`
    // wins over the window's own answer.
    face_->setShadow(MediaKit::Shadow{QColor::fromRgbF(0, 0, 0, 0.4f), QPointF(0, w * 0.015), w * 0.05},
                     environment_.composited.value_or(window_->composited()));
    screen_->setMirrored(look_.mirrored);
    face_->cover->radius = r;
    // In the veil's coordinates, hence no margin: a height of 120 puts the 30 high hint at 45.
    face_->cover->hintFrame = QRect(0, int(roundHalfAway((h - hintHeight) * 0.5)), int(w), int(hintHeight));
    face_->cover->hintHidden = w < hintWidthAtLeast;
    face_->cover->update();
    face_->rim->radius = r;
    // 1.2 percent of the width but at least 1: a width of 200 gives 2.4, one of 60 gives 1.
    face_->rim->width = std::max(w * 0.012, 1.0);
    face_->rim->update();

    // Without a compositor nothing blends: the window shows as the picture's shape alone, with no soft shadow.
    // An empty shape would show the whole window, so a picture of no size keeps one pixel outside it instead.
    QRegion visible = roundedRegion(face_->shape(), r, 1);
    window_->setShape(visible.isEmpty() ? QRegion(-1, -1, 1, 1) : visible);
    applyInputShape();
}

void WebcamBubble::applyInputShape()
{
    // X counts device pixels, so this region is built at the window's own ratio, while the visible
    // shape above uses scale 1.
    setInputShape(window_.get(), roundedRegion(face_->shape(), face_->radius(), window_->devicePixelRatioF()));
}

QImage WebcamBubble::picture() const
{
    QImage picture(face_->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // Draws the children without the window background, so what the face leaves unpainted stays
    // transparent.
    face_->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

WebcamBubble::Drawn WebcamBubble::drawn() const
{
    Drawn drawn;
    drawn.shape = face_->shape();
    drawn.radius = face_->radius();
    drawn.rimWidth = face_->rim->width;
    drawn.hintFrame = face_->cover->hintFrame;
    drawn.hintHidden = face_->cover->hintHidden;
    drawn.veiled = face_->over();
    drawn.shadow = face_->shadow();
    drawn.mirrored = screen_->isMirrored();
    // Worked out again at scale 1 to match the other values here, not read back from the X server.
    drawn.input = roundedRegion(face_->shape(), face_->radius(), 1);
    return drawn;
}

} // namespace CaptureKit
