#pragma once

#include <FoundationKit/Geometry.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CaptureKit {

// What the pointer sampler reads of the window system: the pointer's place and buttons, button events of
// every program, the pointer's current picture, and the host clock. The X11 source is the live one; tests
// hand the sampler a stand-in.
class PointerSource {
public:
    struct State {
        FoundationKit::Point location; // global display space, in points
        bool left = false;
        bool right = false;
    };

    // A mouse button going down or up anywhere on the screen.
    struct Event {
        double time = 0; // host seconds
        int button = 0;  // 0 left, 1 right, 2 any other
        bool isPress = false;
        std::optional<FoundationKit::Point> location; // none when the event carries no place of its own
    };

    // The picture of the pointer shown now.
    struct Picture {
        std::string name; // the cursor's name in the pointer theme, empty when it has none
        int width = 0;
        int height = 0;
        int hotX = 0;
        int hotY = 0;
        // Premultiplied ARGB, one 32-bit word per pixel, rows of `width` words.
        std::vector<std::uint32_t> pixels;
    };

    virtual ~PointerSource() = default;

    // The pointer now; none when it cannot be read. Called on the sampler's queue only.
    virtual std::optional<State> state() = 0;
    // The pointer's picture now; none when there is none or it cannot be read. Called on the sampler's queue.
    virtual std::optional<Picture> picture() = 0;
    // Seconds on the host clock.
    virtual double now() = 0;

    // Begins handing button events to the handler, on a thread of the source's own. Called on the main thread.
    virtual void startEvents(std::function<void(const Event&)> handler) = 0;
    // Stops the events; no handler call runs once it returns. Safe to call more than once.
    virtual void stopEvents() = 0;
};

} // namespace CaptureKit
