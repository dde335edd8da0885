#pragma once

#include <CaptureKit/CaptureStream.h>
#include <CaptureKit/ContentFilter.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace CaptureKit {

class X11Connection;

// Takes pictures of a display, a rectangle of it, or one window, at most fps a second, on a thread of its own:
// the root window through MIT-SHM, or the window's own off-screen pixels through Composite. A tick on which
// nothing in the area changed (DAMAGE) gives an idle frame without pixels. Our own windows are kept out of
// display pictures when the filter says so. A film of only some programs' windows takes a picture as soon as one
// of them has changed (never more often than fps a second) and times it by when that change came, the moment
// the screen began to look so.
class X11FrameGrabber {
public:
    // Throws CaptureError when the X display cannot be reached or lacks what is needed.
    X11FrameGrabber(const ContentFilter& filter, const StreamConfiguration& configuration);
    ~X11FrameGrabber();
    X11FrameGrabber(const X11FrameGrabber&) = delete;
    X11FrameGrabber& operator=(const X11FrameGrabber&) = delete;

    void start(std::function<void(CapturedFrame)> onFrame, std::function<void(std::string)> onStopped);
    // Returns once the thread has ended.
    void stop();

private:
    struct State;
    void run();
    // Only some programs' windows: a picture when one of them changed, timed by when the change came.
    void runOnly();

    std::unique_ptr<State> state_;
    std::function<void(CapturedFrame)> onFrame_;
    std::function<void(std::string)> onStopped_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace CaptureKit
