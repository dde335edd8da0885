#pragma once

#include <CaptureKit/CaptureStream.h>
#include <CaptureKit/SerialQueue.h>

#include <FoundationKit/Geometry.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class QScreen;

// What the self-check uses to picture and film this program's own windows.
namespace CaptureKit {
class Permissions;
}

namespace CaptureKit::SelfTest {


// Whether this process may capture the screen now: on X11, unless the permissions say otherwise. Never asks.
bool mayRecordScreen();
bool mayRecordScreen(const Permissions& permissions);

// Frames a second of the screen's mode; 60 when the server gives none (Xvfb says 0), or without a screen.
double refreshRate(QScreen* screen);

// The content of a display holding only this process's windows, over black.
ContentFilter ownWindowsFilter(const Display& display);

// Films a stretch of the screen: every complete frame is reduced to one box where something is lit, kept
// with the frame's time. The owner stops the stream, then reads `kept` once under `lock`; the watcher judges
// nothing. The stream must be stopped (and settle() called) before the watcher goes.
class Watch {
public:
    // Pixels are BGRA bytes; the box is in pixels, origin at the top-left pixel.
    using Look = std::function<std::optional<FoundationKit::Rect>(const std::uint8_t* pixels, int width, int height,
                                                                   std::ptrdiff_t bytesPerRow)>;

    struct Frame {
        // Seconds on the host clock (hostTime()).
        double time = 0;
        std::optional<FoundationKit::Rect> box;
        bool operator==(const Frame&) const = default;
    };

    // Frames waiting for the queue beyond this many push out the oldest.
    static constexpr std::size_t queueDepth = 8;

    explicit Watch(Look look = {});
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // One sample of the stream, on the watcher's queue: kept only when it is a complete screen frame with pixels.
    void stream(StreamOutputType type, const CapturedFrame& sample);

    // Hands the stream's frames to the queue "vantrel.watch"; sounds are not wanted.
    CaptureStream::Handlers handlers();

    // Returns once every frame handed to the queue so far has been looked at.
    void settle();

    // Lit: the brightest of blue, green and red above 70, whatever the alpha.
    static std::optional<FoundationKit::Rect> defaultLook(const std::uint8_t* pixels, int width, int height,
                                                          std::ptrdiff_t bytesPerRow);

    Look look;
    std::mutex lock;
    std::vector<Frame> kept;

private:
    std::mutex waitingLock_;
    std::deque<CapturedFrame> waiting_;
    // Last, so it ends (and runs nothing more) before the rest goes.
    SerialQueue queue_{"vantrel.watch"};
};

} // namespace CaptureKit::SelfTest
