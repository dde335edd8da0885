/*
 * Reduces filmed frames to the box of what is lit in them, and answers what a self-check needs to
 * know before filming. The handler puts each frame in `waiting_` and queues a task, which takes
 * one frame out and passes it to stream, where the result goes into `kept`. Two locks keep the
 * sides apart: `waitingLock_` guards the frames still to be looked at, `lock` the results.
 */
#include "CaptureKit/SelfTestWatch.h"

#include "CaptureKit/Permissions.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include <unistd.h>

namespace CaptureKit::SelfTest {

bool mayRecordScreen()
{
    return mayRecordScreen(Permissions::shared());
}

// Both conditions must hold; off X11 the answer is false without asking the permissions.
bool mayRecordScreen(const Permissions& permissions)
{
    return QGuiApplication::platformName() == "xcb" && permissions.screen();
}

double refreshRate(QScreen* screen)
{
    double rate = screen ? screen->refreshRate() : 0;
    return rate > 0 ? rate : 60;
}

ContentFilter ownWindowsFilter(const Display& display)
{
    return ContentFilter{ContentFilter::ApplicationsContent{display, {std::int64_t(::getpid())}}};
}

Watch::Watch(Look look) : look(std::move(look)) {}

Watch::~Watch() = default;

std::optional<FoundationKit::Rect> Watch::defaultLook(const std::uint8_t* pixels, int width, int height,
                                                      std::ptrdiff_t bytesPerRow)
{
    if (!pixels || width <= 0 || height <= 0) return std::nullopt;
    // The edges start inside out, so the first lit pixel sets all four; `right` still at -1 means
    // nothing was lit.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by the stride, which may be larger than width * 4.
        const std::uint8_t* row = pixels + y * bytesPerRow;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel = row + x * 4;
            if (std::max({pixel[0], pixel[1], pixel[2]}) <= 70) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return std::nullopt;
    // The edges are inclusive, hence the + 1: lit pixels at (3, 2) and (5, 2) give a box at (3, 2)
    // of 3 × 1.
    return FoundationKit::Rect(left, top, right - left + 1, bottom - top + 1);
}

void Watch::stream(StreamOutputType type, const CapturedFrame& sample)
{
    if (type != StreamOutputType::screen) return;
    if (sample.status != FrameStatus::complete) return;
    const MediaKit::Frame& pixels = sample.frame;
    if (pixels.isNull() || !pixels.data() || pixels.format() != MediaKit::Frame::Format::bgra8) return;
    std::optional<FoundationKit::Rect> box = look
        ? look(pixels.data(), pixels.width(), pixels.height(), pixels.stride())
        : defaultLook(pixels.data(), pixels.width(), pixels.height(), pixels.stride());
    // Taken only after the look is done, so a slow look does not hold up a reader of `kept`. A
    // frame with nothing lit is kept too, with no box.
    std::lock_guard guard(lock);
    kept.push_back(Frame{sample.time, box});
}

CaptureStream::Handlers Watch::handlers()
{
    CaptureStream::Handlers handlers;
    handlers.frame = [this](CapturedFrame frame) {
        {
            std::lock_guard guard(waitingLock_);
            waiting_.push_back(std::move(frame));
            // A slow look drops the oldest frames, never shows one twice.
            while (waiting_.size() > queueDepth) waiting_.pop_front();
        }
        queue_.async([this]() {
            std::optional<CapturedFrame> next;
            {
                std::lock_guard guard(waitingLock_);
                // Dropped frames leave their tasks behind: if ten frames arrive before the first
                // task runs, eight remain, and the last two tasks find nothing.
                if (waiting_.empty()) return;
                next = std::move(waiting_.front());
                waiting_.pop_front();
            }
            stream(StreamOutputType::screen, *next);
        });
    };
    return handlers;
}

void Watch::settle()
{
    // The empty task waits its turn behind the frame tasks already queued, so its return means
    // they have run.
    queue_.sync([] {});
}

} // namespace CaptureKit::SelfTest
