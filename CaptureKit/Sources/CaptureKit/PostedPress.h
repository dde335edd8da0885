#pragma once

#include <QEvent>

#include <cstdint>

namespace CaptureKit {

// A mouse button going down or up that this program posts into its own event queue, as a scripted press. The
// pointer sampler notes it when the program handles it: on one of our own windows (by its id) it is a press
// of ours and stays out of the take; with no window (id 0) or another program's, it is a click of the take.
class PostedPress : public QEvent {
public:
    PostedPress(int button, bool down, std::uint32_t windowID);

    static QEvent::Type kind();
    // Posts one to the application, behind everything already waiting.
    static void post(int button, bool down, std::uint32_t windowID);

    int button = 0; // 0 left, 1 right, 2 any other
    bool down = false;
    std::uint32_t windowID = 0;
};

} // namespace CaptureKit
