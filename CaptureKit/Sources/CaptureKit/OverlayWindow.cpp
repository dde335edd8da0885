/*
 * Makes frameless windows that lie over the screen and keeps them ordered by level. The
 * constructor asks whether a compositor runs and keeps the answer for the window's life: with one,
 * setFade changes the window's opacity; without one, fitShapeToContent or setShape cuts the
 * window's outline instead. Live windows enter a shared list in the constructor and leave it in
 * the destructor, and restack reads that list each time showAtLevel runs. The direct X requests
 * travel over Qt's own connection, and they are skipped when there is none.
 */
#include "CaptureKit/OverlayWindow.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace CaptureKit {
namespace {

// The overlays alive now, so that showing one can keep the higher levels above it.
std::vector<OverlayWindow*>& overlays()
{
    static std::vector<OverlayWindow*> all;
    return all;
}

// Null when there is no application object or the platform is not X11. The connection belongs to
// Qt, so callers must not disconnect it.
xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The screen number of DISPLAY (":0.1" is screen 1); 0 when it names none.
int displayScreenNumber()
{
    const char* display = std::getenv("DISPLAY");
    if (!display) return 0;
    std::string text(display);
    auto colon = text.rfind(':');
    // The search starts at the colon because a host name may hold dots itself: "my.host:0.1" gives
    // 1, while "my.host:0" gives 0.
    auto dot = text.find('.', colon == std::string::npos ? 0 : colon);
    return dot == std::string::npos ? 0 : std::atoi(text.c_str() + dot + 1);
}

} // namespace

OverlayWindow::OverlayWindow(Options options, QWidget* parent)
    : QWidget(parent, Qt::Window), options_(options), composited_(compositorRunning())
{
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint
        | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    if (options_.keys == Keys::never) flags |= Qt::WindowDoesNotAcceptFocus;
    if (options_.input == Input::clickThrough) flags |= Qt::WindowTransparentForInput;
    setWindowFlags(flags);
    if (options_.keys == Keys::never) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_X11DoNotAcceptFocus);
    }
    if (composited_) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        // Unblended edges mix with this instead of black.
        QPalette shades = palette();
        shades.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(shades);
    }
    overlays().push_back(this);
}

OverlayWindow::~OverlayWindow()
{
    auto& all = overlays();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool OverlayWindow::compositorRunning()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection) return false;
    std::string name = "_NET_WM_CM_S" + std::to_string(displayScreenNumber());
    // The 1 means "only if it exists", so asking creates no atom on the server.
    auto* atomReply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::uint16_t(name.size()), name.c_str()), nullptr);
    if (!atomReply) return false;
    xcb_atom_t atom = atomReply->atom;
    std::free(atomReply);
    if (atom == XCB_ATOM_NONE) return false; // nobody ever made the selection
    auto* owner = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr);
    if (!owner) return false;
    bool owned = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

void OverlayWindow::showAtLevel()
{
    show();
    restack();
}

// Raising puts this window over the other overlays too, so those of a higher level are raised
// again afterwards, lowest first, which leaves the highest on top. With overlays at 25, 25 and 26,
// showing the first lifts it over the other 25, then the 26 goes back above both.
void OverlayWindow::restack()
{
    if (options_.level <= desktopLevel) {
        lower();
        return;
    }
    raise();
    std::vector<OverlayWindow*> higher;
    for (OverlayWindow* other : overlays())
        if (other != this && other->isVisible() && other->level() > options_.level) higher.push_back(other);
    std::stable_sort(higher.begin(), higher.end(), [](auto* a, auto* b) { return a->level() < b->level(); });
    for (OverlayWindow* other : higher) other->raise();
}

QRegion OverlayWindow::drawnRegion(QWidget* widget)
{
    if (!widget || widget->size().isEmpty()) return {};
    QImage pixels(widget->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined memory, and rendering without the window background leaves
    // unpainted pixels as they were, so they must start at alpha 0 to stay out of the region.
    pixels.fill(Qt::transparent);
    widget->render(&pixels, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage mask(pixels.size(), QImage::Format_MonoLSB);
    // QRegion takes the pixels a QBitmap holds as black, so index 1 has to be the black entry;
    // with the two colours swapped the region would come out inverted.
    mask.setColorCount(2);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    mask.fill(0);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(row[x]) >= 128) mask.setPixel(x, y, 1);
    }
    return QRegion(QBitmap::fromImage(mask));
}

void OverlayWindow::fitShapeToContent()
{
    if (composited_) return;
    // The children only: rendering the window itself would clip to the shape it has now.
    QRegion drawn;
    // isHidden is asked rather than isVisible, because no child of an unshown window is visible,
    // even one that is not itself hidden.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden()) drawn += drawnRegion(child).translated(child->pos());
    // An empty region would mean "no shape": keep one outside pixel instead, so nothing shows.
    setMask(drawn.isEmpty() ? QRegion(-1, -1, 1, 1) : drawn);
}

void OverlayWindow::setShape(const QRegion& shape)
{
    if (composited_) return;
    // Stored before the connection is looked at, so shape() reports the last request even when
    // nothing could be sent to the server.
    shape_ = shape;
    // The window server cuts the window; a widget mask would do the same and also clip every paint in the
    // window to the shape, which sends each repaint of a shaped window (the camera bubble's, 30 a second)
    // down Qt's slow, thread-splitting path for complex clips.
    xcb_connection_t* connection = x11Connection();
    if (!connection) return;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!extension || !extension->present) return;
    const auto window = xcb_window_t(winId());
    if (shape.isEmpty()) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window, 0, 0, XCB_NONE);
    } else {
        const double scale = devicePixelRatioF();
        std::vector<xcb_rectangle_t> rectangles;
        for (const QRect& r : shape) {
            // Points become device pixels, rounded outwards so no edge pixel is lost. At scale 1.5
            // a 3 by 3 rectangle at (1, 1) spans 1.5 to 6, which becomes x 1 and width 5.
            const QRect device = QRectF(QPointF(r.topLeft()) * scale, QSizeF(r.size()) * scale).toAlignedRect();
            rectangles.push_back({std::int16_t(device.x()), std::int16_t(device.y()), std::uint16_t(device.width()),
                                  std::uint16_t(device.height())});
        }
        // Neighbouring rectangles may overlap after that rounding, so the server is promised no
        // ordering.
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, window,
                             0, 0, std::uint32_t(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
}

void OverlayWindow::withServerHeld(const std::function<void()>& work)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection) return work();
    xcb_grab_server(connection);
    // Answered once the grab is granted and everything asked before it is done.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    work();
    // The flush after this is needed: while the ungrab waits in xcb's buffer, other programs stay
    // blocked.
    xcb_ungrab_server(connection);
    xcb_flush(connection);
}

void OverlayWindow::setFade(double opacity)
{
    fade_ = std::clamp(opacity, 0.0, 1.0);
    if (composited_) setWindowOpacity(fade_);
}

void OverlayWindow::mousePressEvent(QMouseEvent* event)
{
    if (!options_.movableByBackground || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // The pointer's distance from the window's corner stays fixed through the drag. Pressed at
    // (510, 310) on a window at (500, 300) it is (10, 10), so moving to (530, 320) puts the window
    // at (520, 310).
    grab_ = event->globalPosition().toPoint() - pos();
    event->accept();
}

void OverlayWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!grab_) return QWidget::mouseMoveEvent(event);
    move(event->globalPosition().toPoint() - *grab_);
    event->accept();
}

void OverlayWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!grab_) return QWidget::mouseReleaseEvent(event);
    grab_.reset();
    event->accept();
}

} // namespace CaptureKit
