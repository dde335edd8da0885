#pragma once

#include <FoundationKit/Geometry.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CaptureKit {

// A running program that owns windows, as the window list names it.
struct Application {
    std::int64_t processID = 0;
    std::string applicationName;
    bool operator==(const Application&) const = default;
};

// One monitor of the X screen. Frames are in global points, origin at the top left of the screen.
struct Display {
    std::uint32_t displayID = 0;
    FoundationKit::Rect frame;
    std::string name;
    bool operator==(const Display&) const = default;
};

// One top-level window of the window manager's list, bottom of the stack first.
struct Window {
    std::uint32_t windowID = 0;
    FoundationKit::Rect frame;
    // 0 for normal application windows; docks, panels, desktops and menus sit on other layers.
    int windowLayer = 0;
    bool isOnScreen = false;
    std::optional<Application> owningApplication;
    std::string title;
    bool operator==(const Window&) const = default;
};

// What can be recorded right now.
struct ShareableContent {
    std::vector<Application> applications;
    std::vector<Display> displays;
    std::vector<Window> windows;
};

} // namespace CaptureKit
