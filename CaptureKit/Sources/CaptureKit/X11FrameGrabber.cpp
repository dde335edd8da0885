#include "CaptureKit/X11FrameGrabber.h"
#include "CaptureKit/XcbReply.h"

#include "CaptureKit/CaptureError.h"
#include "CaptureKit/HostClock.h"
#include "CaptureKit/OwnWindowFiller.h"
#include "CaptureKit/ServerTime.h"
#include "CaptureKit/X11Connection.h"

#include <FoundationKit/Log.h>

#include <QPainter>
#include <QRect>

#include <xcb/damage.h>
#include <xcb/shape.h>
#include <xcb/shm.h>

#include <poll.h>

#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

namespace CaptureKit {

struct X11FrameGrabber::State {
    std::unique_ptr<X11Connection> x11;
    int width = 0;
    int height = 0;
    int fps = 60;
    // Display pictures: the area in root coordinates. Window pictures: the window.
    bool isWindow = false;
    // Only some programs' windows over black. The root's damage misses covered ones: each is watched itself
    // (without DAMAGE they are drawn anew on every tick).
    bool isOnly = false;
    double minimumInterval = 0;
    QRect area;
    xcb_window_t window = XCB_WINDOW_NONE;
    std::unique_ptr<OwnWindowFiller> filler;
    // Shared memory the server writes root pictures into.
    int shmID = -1;
    void* shmAddress = nullptr;
    xcb_shm_seg_t segment = 0;
    xcb_damage_damage_t damage = 0;
    std::uint8_t damageEvent = 0;
    std::uint8_t shapeEvent = 0;
    // Only-mode: the programs' windows watched for changes, each with its damage.
    std::map<xcb_window_t, xcb_damage_damage_t> watched;

    ~State()
    {
        if (x11) {
            if (damage) xcb_damage_destroy(x11->connection(), damage);
            if (segment) xcb_shm_detach(x11->connection(), segment);
            xcb_flush(x11->connection());
        }
        if (shmAddress) shmdt(shmAddress);
    }
};

namespace {

void copyOpaque(const std::uint8_t* source, int sourceStride, QImage& target, QPoint at, int width, int height)
{
    for (int row = 0; row < height; ++row) {
        auto* to = reinterpret_cast<std::uint32_t*>(target.scanLine(at.y() + row)) + at.x();
        auto* from = reinterpret_cast<const std::uint32_t*>(source + std::size_t(row) * sourceStride);
        for (int column = 0; column < width; ++column) to[column] = from[column] | 0xff000000u;
    }
}

// On a busy machine a tick woken late is a picture lost: this thread goes before the rest where the system lets
// it (a user without the right keeps the usual share).
void raisePriority()
{
    if (setpriority(PRIO_PROCESS, 0, -10) != 0)
        qCInfo(FoundationKit::logCategory("capture")) << "The screen's pictures are taken at the usual priority.";
}

} // namespace

X11FrameGrabber::X11FrameGrabber(const ContentFilter& filter, const StreamConfiguration& configuration)
    : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.x11 = X11Connection::open();
    s.width = configuration.width;
    s.height = configuration.height;
    s.fps = std::max(1, configuration.fps);
    s.minimumInterval = configuration.minimumFrameInterval.value_or(0);
    xcb_connection_t* c = s.x11->connection();

    XcbReply damageVersion(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    if (damageVersion) s.damageEvent = xcb_get_extension_data(c, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;

    if (auto* only = std::get_if<ContentFilter::ApplicationsContent>(&filter.content)) {
        const auto& frame = only->display.frame;
        double x = frame.x() + (configuration.sourceRect ? configuration.sourceRect->x() : 0);
        double y = frame.y() + (configuration.sourceRect ? configuration.sourceRect->y() : 0);
        s.area = QRect(int(std::lround(x)), int(std::lround(y)), s.width, s.height);
        s.isOnly = true;
        s.filler = std::make_unique<OwnWindowFiller>(*s.x11, only->includedProcesses, OwnWindowFiller::Mode::only);
        if (s.damageEvent) {
            // Windows shown, hidden, moved or restacked: told by the root.
            const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, s.x11->root(), XCB_CW_EVENT_MASK, &mask);
            const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
            if (shape && shape->present) s.shapeEvent = shape->first_event + XCB_SHAPE_NOTIFY;
        }
    } else if (auto* display = std::get_if<ContentFilter::DisplayContent>(&filter.content)) {
        const auto& frame = display->display.frame;
        double x = frame.x() + (configuration.sourceRect ? configuration.sourceRect->x() : 0);
        double y = frame.y() + (configuration.sourceRect ? configuration.sourceRect->y() : 0);
        s.area = QRect(int(std::lround(x)), int(std::lround(y)), s.width, s.height);
        if (!display->excludedProcesses.empty())
            s.filler = std::make_unique<OwnWindowFiller>(*s.x11, display->excludedProcesses);

        XcbReply shm(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
        if (!shm) throw CaptureError("The screen cannot be recorded: the X server lacks shared memory (MIT-SHM).");
        std::size_t bytes = std::size_t(s.width) * s.height * 4;
        s.shmID = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (s.shmID < 0) throw CaptureError("The screen cannot be recorded: no shared memory is left.");
        s.shmAddress = shmat(s.shmID, nullptr, 0);
        if (s.shmAddress == reinterpret_cast<void*>(-1)) {
            s.shmAddress = nullptr;
            shmctl(s.shmID, IPC_RMID, nullptr);
            throw CaptureError("The screen cannot be recorded: no shared memory is left.");
        }
        s.segment = xcb_generate_id(c);
        auto* error = xcb_request_check(c, xcb_shm_attach_checked(c, s.segment, s.shmID, 0));
        // Once the server holds the segment, it goes away with the last of us.
        shmctl(s.shmID, IPC_RMID, nullptr);
        if (error) {
            std::free(error);
            s.segment = 0;
            throw CaptureError("The screen cannot be recorded: the X server refused shared memory.");
        }
        if (s.damageEvent) {
            s.damage = xcb_generate_id(c);
            xcb_damage_create(c, s.damage, s.x11->root(), XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
        }
    } else {
        s.isWindow = true;
        s.window = std::get<ContentFilter::WindowContent>(filter.content).window.windowID;
        if (!s.x11->frame(s.window)) throw CaptureError("The window is no longer there.");
        s.x11->redirectTopLevels();
        if (s.damageEvent) {
            s.damage = xcb_generate_id(c);
            xcb_damage_create(c, s.damage, s.window, XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
        }
    }
    xcb_flush(c);
}

X11FrameGrabber::~X11FrameGrabber()
{
    stop();
}

void X11FrameGrabber::start(std::function<void(CapturedFrame)> onFrame, std::function<void(std::string)> onStopped)
{
    onFrame_ = std::move(onFrame);
    onStopped_ = std::move(onStopped);
    stopping_ = false;
    thread_ = std::thread([this]() { run(); });
}

void X11FrameGrabber::stop()
{
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}

void X11FrameGrabber::run()
{
    State& s = *state_;
    xcb_connection_t* c = s.x11->connection();
    const double period = 1.0 / s.fps;
    if (s.isOnly && s.damageEvent) return runOnly();
    raisePriority();
    double next = hostTime();
    double lastTime = -1e300;
    bool first = true;
    int missed = 0;  // ticks passed by since the last picture, to be counted if the screen changed meanwhile
    while (!stopping_) {
        double now = hostTime();
        if (now < next) {
            std::this_thread::sleep_for(std::chrono::duration<double>(std::min(next - now, 0.05)));
            continue;
        }
        // A late tick is not made up for: the next one is a whole period away.
        if (!first) missed += int(std::floor((now - next) / period));
        next = std::max(next + period, now + period * 0.5);

        bool changed = !s.damage;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == s.damageEvent) {
                auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                QRect damaged(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
                if (s.isWindow || damaged.intersects(s.area)) changed = true;
            }
            std::free(event);
        }
        if (s.damage) xcb_damage_subtract(c, s.damage, XCB_NONE, XCB_NONE);
        if (xcb_connection_has_error(c)) {
            if (onStopped_) onStopped_("The screen could not be read any more.");
            return;
        }
        // A closed window sends no damage: ask for it on every tick.
        if (s.isWindow && !s.x11->frame(s.window)) {
            if (onStopped_) onStopped_("The window is no longer there.");
            return;
        }
        if (!first && !changed) {
            missed = 0;  // a still screen lost nothing
            onFrame_(CapturedFrame{{}, now, FrameStatus::idle});
            continue;
        }

        double time = hostTime();
        // A late tick would otherwise come closer to the last picture than the stream allows.
        if (s.minimumInterval > 0 && time - lastTime < s.minimumInterval) {
            std::this_thread::sleep_for(std::chrono::duration<double>(lastTime + s.minimumInterval - time));
            time = hostTime();
            while (time - lastTime < s.minimumInterval) time = hostTime();
        }
        MediaKit::Frame frame;
        if (s.isOnly) {
            frame = MediaKit::Frame::unfilled(s.width, s.height);
            QImage picture = frame.image();
            // The picture's time is the moment it shows, not the start of the walk to it; never closer to the
            // last than the stream allows.
            double heldAt = time;
            s.filler->fill(picture, s.area.x(), s.area.y(), &heldAt);
            time = std::max(heldAt, lastTime + s.minimumInterval);
        } else if (s.isWindow) {
            QImage pixels = s.x11->windowImage(s.window);
            if (pixels.isNull()) {
                // Unmapped for now (minimised, another desktop): nothing to show on this tick.
                missed = 0;
                onFrame_(CapturedFrame{{}, time, FrameStatus::blank});
                continue;
            }
            if (pixels.width() == s.width && pixels.height() == s.height) {
                frame = MediaKit::Frame::fromImage(std::move(pixels));
            } else {
                // A resized window keeps the movie's size: cut off or padded with black.
                QImage picture(s.width, s.height, QImage::Format_ARGB32_Premultiplied);
                picture.fill(Qt::black);
                QPainter(&picture).drawImage(0, 0, pixels);
                frame = MediaKit::Frame::fromImage(std::move(picture));
            }
        } else {
            // Straight into a frame from the pool: no page of a new picture to fault in, nothing to copy after.
            frame = MediaKit::Frame::unfilled(s.width, s.height);
            QImage picture = frame.image();
            const QRect screen(0, 0, s.x11->screen()->width_in_pixels, s.x11->screen()->height_in_pixels);
            const QRect visible = s.area.intersected(screen);
            if (visible != s.area) picture.fill(Qt::black);
            if (!visible.isEmpty()) {
                auto cookie = xcb_shm_get_image(c, s.x11->root(), visible.x(), visible.y(), visible.width(),
                                                visible.height(), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, s.segment, 0);
                XcbReply reply(xcb_shm_get_image_reply(c, cookie, nullptr));
                if (!reply) {
                    if (onStopped_) onStopped_("The screen could not be read any more.");
                    return;
                }
                copyOpaque(static_cast<const std::uint8_t*>(s.shmAddress), visible.width() * 4, picture,
                           visible.topLeft() - s.area.topLeft(), visible.width(), visible.height());
            }
            if (s.filler) s.filler->fill(picture, s.area.x(), s.area.y());
        }
        first = false;
        lastTime = time;
        onFrame_(CapturedFrame{std::move(frame), time, FrameStatus::complete, std::exchange(missed, 0)});
    }
}

void X11FrameGrabber::runOnly()
{
    State& s = *state_;
    xcb_connection_t* c = s.x11->connection();
    raisePriority();
    const double period = 1.0 / s.fps;
    const double spacing = std::max(period, s.minimumInterval);
    double lastAsked = -1e300;
    double nextIdle = hostTime();
    // A picture is owed (the first one, or something changed since the last); changed holds when the newest change
    // came, the moment the screen began to look as the next picture shows it.
    bool owed = true;
    NewestChange changed;

    // The last picture's moment: every change still to come was made after it.
    double lastHeldAt = -1e300;
    // The time the last picture was given.
    double lastTime = -1e300;
    auto note = [&](xcb_generic_event_t* event, double at) {
        const std::uint8_t type = event->response_type & 0x7f;
        bool ours = type == s.damageEvent || (s.shapeEvent && type == s.shapeEvent);
        // The server's clock says when it made the change, however late the event was sent or read; it counts
        // only where it is plainly the host's own clock (to the millisecond, so the middle of that one).
        std::optional<std::uint32_t> serverTime;
        bool timed = false;
        if (type == s.damageEvent) serverTime = reinterpret_cast<xcb_damage_notify_event_t*>(event)->timestamp;
        if (s.shapeEvent && type == s.shapeEvent)
            serverTime = reinterpret_cast<xcb_shape_notify_event_t*>(event)->server_time;
        if (serverTime) {
            const double now = hostTime();
            if (auto made = hostTimeOfServerTime(*serverTime, now)) {
                const double middle = *made + 0.0005;
                if (middle >= lastHeldAt - 0.001 && middle <= now) {
                    at = middle;
                    timed = true;
                }
            }
        }
        xcb_window_t window = XCB_WINDOW_NONE;
        switch (type) {
        case XCB_MAP_NOTIFY: window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window; break;
        case XCB_UNMAP_NOTIFY: window = reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window; break;
        case XCB_CONFIGURE_NOTIFY: window = reinterpret_cast<xcb_configure_notify_event_t*>(event)->window; break;
        case XCB_CIRCULATE_NOTIFY: window = reinterpret_cast<xcb_circulate_notify_event_t*>(event)->window; break;
        case XCB_REPARENT_NOTIFY: window = reinterpret_cast<xcb_reparent_notify_event_t*>(event)->window; break;
        case XCB_DESTROY_NOTIFY:
            window = reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window;
            // Its damage went with it.
            if (s.watched.erase(window)) ours = true;
            window = XCB_WINDOW_NONE;
            break;
        default: break;
        }
        if (window != XCB_WINDOW_NONE && (s.watched.count(window) || s.filler->owns(window))) ours = true;
        if (!ours) return;
        owed = true;
        if (timed)
            changed.timed(at);
        else
            changed.untimed(at);
    };
    // Events the library already holds came with answers it waited for; the rest are read from the socket now,
    // each at the moment it arrives.
    auto drain = [&](bool heldOnly, double heldSince) {
        while (xcb_generic_event_t* event = heldOnly ? xcb_poll_for_queued_event(c) : xcb_poll_for_event(c)) {
            note(event, heldOnly ? heldSince : hostTime());
            std::free(event);
        }
    };

    while (!stopping_) {
        drain(false, 0);
        if (xcb_connection_has_error(c)) {
            if (onStopped_) onStopped_("The screen could not be read any more.");
            return;
        }
        double now = hostTime();
        if (owed && now >= lastAsked + spacing) {
            MediaKit::Frame frame = MediaKit::Frame::unfilled(s.width, s.height);
            QImage picture = frame.image();
            const double asked = hostTime();
            double heldAt = asked;
            s.filler->fill(picture, s.area.x(), s.area.y(), &heldAt);
            // Changes that came in while the windows were listed happened before the screen was held.
            drain(true, (asked + heldAt) / 2);
            // Two changes in one millisecond of the server's clock are stamped alike, and the later one can come
            // after the picture that showed the first: its picture is given the end of that millisecond, so that
            // each picture's moment comes after the last one's.
            const double time = std::max(changed.at().value_or(heldAt), lastTime + 0.0005);
            lastTime = time;
            owed = false;
            changed.clear();
            // Spaced from the start of each picture, not its end: the pictures keep close behind the changes
            // instead of drifting onto the next one, which the screen held would make late.
            lastAsked = asked;
            lastHeldAt = heldAt;
            nextIdle = heldAt + period;
            // A window seen for the first time is watched from now on; what it drew before is in no event, so
            // one more picture is owed as of now.
            bool fresh = false;
            for (xcb_window_t window : s.filler->ownWindows()) {
                if (s.watched.count(window)) continue;
                const xcb_damage_damage_t damage = xcb_generate_id(c);
                xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                if (s.shapeEvent) xcb_shape_select_input(c, window, 1);
                s.watched.emplace(window, damage);
                fresh = true;
            }
            if (fresh) {
                xcb_flush(c);
                owed = true;
                changed.untimed(hostTime());
            }
            onFrame_(CapturedFrame{std::move(frame), time, FrameStatus::complete});
            continue;
        }
        if (!owed && now >= nextIdle) {
            onFrame_(CapturedFrame{{}, now, FrameStatus::idle});
            nextIdle = std::max(nextIdle + period, now + period * 0.5);
            continue;
        }
        // Woken by the first event, so each change is timed as it comes.
        const double until = std::min(owed ? lastAsked + spacing : nextIdle, now + 0.05);
        pollfd watch{xcb_get_file_descriptor(c), POLLIN, 0};
        const double wait = std::max(0.0, until - now);
        timespec timeout{time_t(wait), long((wait - std::floor(wait)) * 1e9)};
        ppoll(&watch, 1, &timeout, nullptr);
    }
}

} // namespace CaptureKit
