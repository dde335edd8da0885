#pragma once

#include <CaptureKit/ScreenContent.h>

#include <FoundationKit/Geometry.h>

#include <QImage>

#include <xcb/xcb.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CaptureKit {

// One connection to the X server with the queries the capture layer shares: monitors, the window manager's
// window list, window geometry and pictures. Not thread-safe: each user (catalog, grabber, tracker, hot key)
// keeps a connection of its own or guards it.
class X11Connection {
public:
    // Throws CaptureError when no X display can be reached.
    static std::unique_ptr<X11Connection> open();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* connection() const { return connection_; }
    xcb_screen_t* screen() const { return screen_; }
    xcb_window_t root() const { return screen_->root; }

    xcb_atom_t atom(const char* name);

    std::vector<Display> monitors();
    // The window manager's client list, bottom of the stack first; empty without a window manager.
    std::vector<xcb_window_t> clientsStacking();
    // The listing the catalog offers from: monitors, client windows and their programs.
    ShareableContent content(std::int64_t ownProcessID, const std::string& ownName);

    // A window's outer rectangle in root coordinates, or nothing when it no longer exists.
    std::optional<FoundationKit::Rect> frame(xcb_window_t window);
    bool isViewable(xcb_window_t window);
    bool isHidden(xcb_window_t window);
    std::optional<std::uint32_t> cardinal(xcb_window_t window, xcb_atom_t property);
    std::string text(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    std::string title(xcb_window_t window);
    // The class part of WM_CLASS, the program's name.
    std::string className(xcb_window_t window);
    // The child of the root that holds the window (the window manager's frame, or the window itself).
    xcb_window_t topLevel(xcb_window_t window);
    // Top-level windows (children of the root), bottom of the stack first.
    std::vector<xcb_window_t> topLevels();
    // The process that made a window: its _NET_WM_PID, or the X server's record of the client.
    std::optional<std::uint32_t> processOf(xcb_window_t window);
    // The process that owns a top-level, read from it or from a client window inside its frame.
    std::optional<std::uint32_t> processOfTopLevel(xcb_window_t topLevel);

    // Pixels of a drawable as opaque premultiplied BGRA; a null image on failure.
    QImage image(xcb_drawable_t drawable, int x, int y, int width, int height);
    // The window's own pixels from its off-screen storage, even where other windows cover it.
    QImage windowImage(xcb_window_t window);

    // Keeps every top-level's pixels in off-screen storage, so covered windows can still be read.
    void redirectTopLevels();

private:
    X11Connection(xcb_connection_t* connection, xcb_screen_t* screen);

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    std::map<std::string, xcb_atom_t> atoms_;
    bool redirected_ = false;
};

} // namespace CaptureKit
