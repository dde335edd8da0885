/*
 * Edits a picture of the screen so that the windows of given processes are either painted out or
 * the sole thing left. A fill lists the top-level windows, asks isExcluded which belong to those
 * processes, and stops early when none of them meets the picture. Otherwise drawPixmapPart copies
 * window pixels from their off-screen pixmaps, which also hold what other windows cover. Owners
 * are remembered between fills, and the fill counter serves as the clock for asking again.
 */
#include "CaptureKit/OwnWindowFiller.h"

#include "CaptureKit/HostClock.h"
#include "CaptureKit/X11Connection.h"
#include "CaptureKit/XcbReply.h"

#include <QPainter>
#include <QRegion>

#include <xcb/composite.h>
#include <xcb/shape.h>

#include <algorithm>
#include <cstdlib>

namespace CaptureKit {

OwnWindowFiller::OwnWindowFiller(X11Connection& connection, std::vector<std::int64_t> processes, Mode mode)
    : connection_(connection), processes_(std::move(processes)), mode_(mode)
{
    // A window's pixmap can be named only while the window is redirected, so this has to come
    // before the first fill.
    connection_.redirectTopLevels();
}

// Looks the owner up in the cache first. A known process is never asked for again, while an
// unknown one is retried after 15 fills: asked at fill 3, it is asked again at fill 18. Until an
// owner is known the window counts as not excluded.
bool OwnWindowFiller::isExcluded(xcb_window_t topLevel)
{
    auto found = owners_.find(topLevel);
    // A window without an owner may get one once its program has set it up: ask again now and then.
    if (found == owners_.end() || (!found->second.process && fills_ - found->second.askedAt >= 15))
        found = owners_.insert_or_assign(topLevel, Owner{connection_.processOfTopLevel(topLevel), fills_}).first;
    if (!found->second.process) return false;
    return std::find(processes_.begin(), processes_.end(), std::int64_t(*found->second.process)) != processes_.end();
}

// Both `frame` and `part` are in root coordinates. For a frame at (100, 50), a part at (120, 60)
// and an origin of (100, 0), pixels are read from (20, 10) in the pixmap and drawn at (20, 60) in
// the picture.
void OwnWindowFiller::drawPixmapPart(QPainter& painter, xcb_window_t window, const QRect& frame, const QRect& part,
                                     int originX, int originY)
{
    xcb_pixmap_t pixmap = xcb_generate_id(connection_.connection());
    // Named afresh for every copy, because a window gets a new pixmap when it is resized or mapped
    // again, and an old name would keep showing the old pixels.
    xcb_composite_name_window_pixmap(connection_.connection(), window, pixmap);
    QImage pixels = connection_.image(pixmap, part.x() - frame.x(), part.y() - frame.y(), part.width(), part.height());
    xcb_free_pixmap(connection_.connection(), pixmap);
    if (!pixels.isNull()) painter.drawImage(part.topLeft() - QPoint(originX, originY), pixels);
}

std::optional<QRegion> OwnWindowFiller::shapeOf(xcb_window_t window)
{
    auto* connection = connection_.connection();
    XcbReply reply(xcb_shape_get_rectangles_reply(
        connection, xcb_shape_get_rectangles(connection, window, XCB_SHAPE_SK_BOUNDING), nullptr));
    // No answer is kept apart from an empty shape: the caller then draws the window unclipped.
    if (!reply) return std::nullopt;
    QRegion shape;
    const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(reply.value);
    const int count = xcb_shape_get_rectangles_rectangles_length(reply.value);
    for (int i = 0; i < count; ++i)
        shape += QRect(rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height);
    return shape;
}

void OwnWindowFiller::fill(QImage& picture, int originX, int originY, double* heldAt)
{
    if (picture.isNull()) return;
    // Done before the early returns, so this mode yields a black picture even with no processes or
    // no window of theirs in view.
    if (mode_ == Mode::only) picture.fill(Qt::black);
    own_.clear();
    if (processes_.empty()) return;
    ++fills_;
    struct Placed {
        xcb_window_t window;
        QRect frame;
        bool excluded;
    };
    const QRect shown(originX, originY, picture.width(), picture.height());
    std::vector<Placed> stack;
    bool anyExcluded = false;
    if (mode_ == Mode::only) {
        // Only ours are drawn: their frames are all that is needed, each question sent before any answer is
        // awaited, so a busy server is waited for three times, not twice for every window.
        auto* connection = connection_.connection();
        const std::vector<xcb_window_t> tops = connection_.topLevels();
        std::vector<xcb_get_window_attributes_cookie_t> states;
        for (xcb_window_t top : tops) states.push_back(xcb_get_window_attributes(connection, top));
        std::vector<xcb_window_t> shownOwn;
        for (std::size_t i = 0; i < tops.size(); ++i) {
            // The reply is collected before the owner check, since one left unread would stay
            // queued in the connection. It may be null if the window has gone, and then the window
            // is not drawn.
            XcbReply attributes(xcb_get_window_attributes_reply(connection, states[i], nullptr));
            if (!isExcluded(tops[i])) continue;
            // Hidden ones too: the film watches them for when they show.
            own_.push_back(tops[i]);
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) shownOwn.push_back(tops[i]);
        }
        std::vector<std::pair<xcb_get_geometry_cookie_t, xcb_translate_coordinates_cookie_t>> places;
        for (xcb_window_t top : shownOwn)
            places.emplace_back(xcb_get_geometry(connection, top),
                                xcb_translate_coordinates(connection, top, connection_.root(), 0, 0));
        for (std::size_t i = 0; i < shownOwn.size(); ++i) {
            XcbReply geometry(xcb_get_geometry_reply(connection, places[i].first, nullptr));
            XcbReply place(xcb_translate_coordinates_reply(connection, places[i].second, nullptr));
            if (!geometry || !place) continue;
            QRect rect(place->dst_x, place->dst_y, geometry->width, geometry->height);
            anyExcluded = anyExcluded || rect.intersects(shown);
            stack.push_back({shownOwn[i], rect, true});
        }
    } else {
        for (xcb_window_t top : connection_.topLevels()) {
            if (!connection_.isViewable(top)) continue;
            auto frame = connection_.frame(top);
            if (!frame) continue;
            QRect rect(int(frame->x()), int(frame->y()), int(frame->width()), int(frame->height()));
            bool excluded = isExcluded(top);
            anyExcluded = anyExcluded || (excluded && rect.intersects(shown));
            stack.push_back({top, rect, excluded});
        }
    }
    // In keepOut mode the picture is left just as it came in. `heldAt` is not written on this
    // path, so a caller must not count on it being set.
    if (!anyExcluded) return;

    QPainter painter(&picture);
    if (mode_ == Mode::only) {
        // Shapes and pixels are read as one moment of the screen, not halfway through a window's change.
        xcb_grab_server(connection_.connection());
        if (heldAt) {
            // A round trip: once it is answered, the server is ours and the screen stands still.
            std::free(xcb_get_input_focus_reply(connection_.connection(), xcb_get_input_focus(connection_.connection()),
                                                nullptr));
            *heldAt = hostTime();
        }
        for (const auto& own : stack) {
            if (!own.excluded) continue;
            QRect part = own.frame.intersected(shown);
            if (part.isEmpty()) continue;
            // A shaped window shows only its shape; its pixels outside it are whatever was drawn there last.
            const auto shape = shapeOf(own.window);
            // The shape is in window coordinates and the clip in picture coordinates, hence the
            // shift by the frame's corner less the origin. Each window sets or clears the clip, or
            // the previous window's would still apply.
            if (shape)
                painter.setClipRegion(shape->translated(own.frame.topLeft() - QPoint(originX, originY)));
            else
                painter.setClipping(false);
            drawPixmapPart(painter, own.window, own.frame, part, originX, originY);
        }
        xcb_ungrab_server(connection_.connection());
        xcb_flush(connection_.connection());
        return;
    }
    // Every excluded window's area is blacked out, then rebuilt from the other windows in stack
    // order, so those that lay above it end up on top again. Where two excluded windows overlap,
    // the second pass repeats the same drawing and the result is unchanged. Spots that no other
    // window covers stay black.
    for (const auto& own : stack) {
        if (!own.excluded) continue;
        QRect hole = own.frame.intersected(shown);
        if (hole.isEmpty()) continue;
        painter.fillRect(hole.translated(-originX, -originY), Qt::black);
        for (const auto& other : stack) {
            if (other.excluded) continue;
            QRect part = other.frame.intersected(hole);
            if (part.isEmpty()) continue;
            drawPixmapPart(painter, other.window, other.frame, part, originX, originY);
        }
    }
    xcb_flush(connection_.connection());
}

} // namespace CaptureKit
