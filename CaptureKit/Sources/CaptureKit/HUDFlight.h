#pragma once

#include <FoundationKit/Geometry.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace CaptureKit {

// A screen as the recording panel places itself on it: the whole frame and the visible frame (the window
// manager's work area), in global points, origin top left, y growing downward.
struct HUDScreen {
    FoundationKit::Rect frame;
    FoundationKit::Rect visible;
    bool operator==(const HUDScreen&) const = default;
};

// Time for the panel's flight: now in seconds, and a step run once after a delay on the GUI thread. Tests step
// it by hand.
class HUDClock {
public:
    virtual ~HUDClock() = default;
    virtual double now() const = 0;
    virtual void after(double seconds, std::function<void()> step) = 0;

    // The steady clock, with Qt timers for the steps.
    static std::shared_ptr<HUDClock> live();
};

// The panel's places and its flight from the centre to the bar place, as plain functions of rectangles and
// time. Rectangles are in global top-left points; round() is to the nearest point, halves away from zero.
struct HUDFlight {
    // The transparent border the content keeps on every side for its shadow.
    static constexpr double margin = 22;
    // The drawn bar's lower edge stays this far above the bottom of the visible frame.
    static constexpr double lift = 26;
    static constexpr double travel = 0.6;
    static constexpr std::array<float, 4> pace{0.45f, 0.0f, 0.15f, 1.0f};
    static constexpr double handover = 0.16;
    // Delayed steps run this long after the animation they wait for.
    static constexpr double slack = 0.03;
    // How often the flying bar moves: as often as the fastest screens show a new picture, so none of them sees
    // the bar held in place while it should have moved on.
    static constexpr double frameInterval = 1.0 / 120;

    static FoundationKit::Rect centredPlace(const FoundationKit::Rect& visible, FoundationKit::Size size);
    static FoundationKit::Rect barPlace(const FoundationKit::Rect& visible, FoundationKit::Size size);
    // A visible panel staying in its kind of place keeps its horizontal centre and either its vertical centre
    // (centred) or its lower edge (bar), so a panel the user dragged stays where it was put.
    static FoundationKit::Rect stayingPlace(const FoundationKit::Rect& current, FoundationKit::Size size,
                                            bool centred);

    // What a show does: fly the bar from a start point, or place the panel at a frame.
    struct Plan {
        std::optional<FoundationKit::Point> flightStart;
        FoundationKit::Rect frame;
        bool operator==(const Plan&) const = default;
    };
    // `current` is the panel's frame when it is visible; `wasCentred` where it was last placed.
    static Plan plan(std::optional<FoundationKit::Rect> current, bool wasCentred, const HUDScreen& screen,
                     FoundationKit::Size size, bool centred);

    // One flight: the bar's start and end rectangles on the screen, the runway window over both and the
    // rider's resting frame inside the runway (its end place).
    struct Course {
        FoundationKit::Rect start;
        FoundationKit::Rect end;
        FoundationKit::Rect runway;
        FoundationKit::Rect rider;
        bool operator==(const Course&) const = default;
    };
    static Course course(FoundationKit::Point start, const FoundationKit::Rect& visible, FoundationKit::Size size);

    // The timing curve's value for a share 0 ... 1 of the travel time (clamped).
    static double eased(double progress);
    // The rider's origin inside the runway `elapsed` seconds after set-off.
    static FoundationKit::Point riderAt(const Course& course, double elapsed);
    // The bar's fade-in (and the card's fade-out as 1 minus it) `elapsed` seconds after set-off.
    static double appearing(double elapsed);
    // The panel's landing frame: the rider's horizontal centre and lower edge, at the size of what it now shows.
    static FoundationKit::Rect landing(const FoundationKit::Rect& riderOnScreen, FoundationKit::Size size);

    static double round(double value);
    static bool contains(const FoundationKit::Rect& rect, FoundationKit::Point point);
};

} // namespace CaptureKit
