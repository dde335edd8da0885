#pragma once

#include <CaptureKit/ScreenContent.h>

#include <cstdint>
#include <variant>
#include <vector>

namespace CaptureKit {

// What a stream or a screenshot shows: a whole display (optionally without some programs' windows), one
// window on its own, or a display showing only some programs' windows, over black.
struct ContentFilter {
    struct DisplayContent {
        Display display;
        // Windows of these processes are kept out of the picture.
        std::vector<std::int64_t> excludedProcesses;
        bool operator==(const DisplayContent&) const = default;
    };
    struct WindowContent {
        Window window;
        bool operator==(const WindowContent&) const = default;
    };

    struct ApplicationsContent {
        Display display;
        // Only the mapped top-levels of these processes are drawn, at their places, whatever covers them.
        std::vector<std::int64_t> includedProcesses;
        bool operator==(const ApplicationsContent&) const = default;
    };

    std::variant<DisplayContent, WindowContent, ApplicationsContent> content;

    // The size of the whole content in points, origin (0, 0).
    FoundationKit::Rect contentRect() const
    {
        const FoundationKit::Rect& frame = std::holds_alternative<WindowContent>(content)
            ? std::get<WindowContent>(content).window.frame
            : std::holds_alternative<DisplayContent>(content) ? std::get<DisplayContent>(content).display.frame
                                                               : std::get<ApplicationsContent>(content).display.frame;
        return {0, 0, frame.width(), frame.height()};
    }

    // X11 has no backing scale: one point is one pixel.
    double pointPixelScale() const { return 1.0; }

    bool operator==(const ContentFilter&) const = default;
};

} // namespace CaptureKit
