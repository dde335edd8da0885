#pragma once

#include <QImage>

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace CaptureKit {

class X11Connection;

// Keeps some programs' windows (ours: the recording bar, the outline, the camera bubble, the main window) out
// of a picture of the screen: their rectangles are drawn again from the off-screen pixels of the other windows,
// bottom of the stack first, over black.
class OwnWindowFiller {
public:
    OwnWindowFiller(X11Connection& connection, std::vector<std::int64_t> processes);

    // The picture shows the screen from (originX, originY) on, in root coordinates.
    void fill(QImage& picture, int originX, int originY);

private:
    bool isExcluded(xcb_window_t topLevel);

    X11Connection& connection_;
    std::vector<std::int64_t> processes_;
    struct Owner {
        std::optional<std::uint32_t> process;
        int askedAt = 0;
    };
    // Owners of top-levels; _NET_WM_PID of a window does not change once set.
    std::map<xcb_window_t, Owner> owners_;
    int fills_ = 0;
};

} // namespace CaptureKit
