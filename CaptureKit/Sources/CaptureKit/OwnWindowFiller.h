#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

class QPainter;

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace CaptureKit {

class X11Connection;

// Keeps some programs' windows (ours: the recording bar, the outline, the camera bubble, the main window) out
// of a picture of the screen: their rectangles are drawn again from the off-screen pixels of the other windows,
// bottom of the stack first, over black. Turned round (`only`), it draws nothing but those programs' windows
// over black, each whole, however they are stacked or covered.
class OwnWindowFiller {
public:
    enum class Mode { keepOut, only };

    OwnWindowFiller(X11Connection& connection, std::vector<std::int64_t> processes, Mode mode = Mode::keepOut);

    // The picture shows the screen from (originX, originY) on, in root coordinates. In `only` mode, `heldAt` is
    // told the host time at which the windows were read, all at one moment of the screen.
    void fill(QImage& picture, int originX, int originY, double* heldAt = nullptr);

    // Whether a top-level window belongs to one of the programs.
    bool owns(xcb_window_t topLevel) { return isExcluded(topLevel); }
    // The programs' top-level windows the last fill found, shown or not.
    const std::vector<xcb_window_t>& ownWindows() const { return own_; }

private:
    bool isExcluded(xcb_window_t topLevel);
    // The window's bounding shape in its own coordinates (its whole area when it has none).
    std::optional<QRegion> shapeOf(xcb_window_t window);
    void drawPixmapPart(QPainter& painter, xcb_window_t window, const QRect& frame, const QRect& part, int originX,
                        int originY);

    X11Connection& connection_;
    std::vector<std::int64_t> processes_;
    Mode mode_;
    struct Owner {
        std::optional<std::uint32_t> process;
        int askedAt = 0;
    };
    // Owners of top-levels; _NET_WM_PID of a window does not change once set.
    std::map<xcb_window_t, Owner> owners_;
    int fills_ = 0;
    std::vector<xcb_window_t> own_;
};

} // namespace CaptureKit
