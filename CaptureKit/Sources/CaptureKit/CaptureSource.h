#pragma once

#include <CaptureKit/ScreenContent.h>

#include <FoundationKit/Geometry.h>
#include <RodeDid/Take.h>

#include <string>
#include <variant>

namespace CaptureKit {

// What a screen take records: a whole display, one window, or a rectangle of a display given in points
// relative to that display's top-left corner.
class CaptureSource {
public:
    using Kind = RodeDid::Take::Source::Kind;

    struct DisplaySource {
        Display display;
    };
    struct WindowSource {
        Window window;
    };
    struct RegionSource {
        Display display;
        FoundationKit::Rect rect;
    };

    static CaptureSource display(Display display) { return CaptureSource(DisplaySource{std::move(display)}); }
    static CaptureSource window(Window window) { return CaptureSource(WindowSource{std::move(window)}); }
    static CaptureSource region(Display display, FoundationKit::Rect rect)
    {
        return CaptureSource(RegionSource{std::move(display), rect});
    }

    Kind kind() const { return Kind(value.index()); }
    // The recorded rectangle in global points.
    FoundationKit::Rect area() const;
    // "display 1", "window 4242", "region 1 (100.0, 50.0, 640.0, 360.0)".
    std::string id() const;

    // The same display or window, even when it has moved since it was listed; regions also need the same rectangle.
    bool operator==(const CaptureSource& other) const;

    std::variant<DisplaySource, WindowSource, RegionSource> value;

private:
    explicit CaptureSource(std::variant<DisplaySource, WindowSource, RegionSource> value) : value(std::move(value)) {}
};

} // namespace CaptureKit
