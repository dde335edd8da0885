/*
 * Works out where the recording panel sits and how its bar travels, as arithmetic on rectangles
 * that keeps no state between calls. plan() decides between a flight and a plain placement; for a
 * flight, course() turns the start point into fixed rectangles, riderAt() and appearing() are then
 * read with the seconds since set-off, and landing() gives the frame at the end. The clock
 * supplies that time and the delayed steps, so the geometry itself never waits or reads a clock.
 */
#include "CaptureKit/HUDFlight.h"

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QPointF>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace CaptureKit {
using FoundationKit::Point;
using FoundationKit::Rect;
using FoundationKit::Size;

namespace {

class LiveClock final : public HUDClock {
public:
    LiveClock() { elapsed_.start(); }
    double now() const override { return double(elapsed_.nsecsElapsed()) / 1e9; }
    void after(double seconds, std::function<void()> step) override
    {
        // Delays become whole milliseconds: 1/120 s is 8.33 ms and waits 8, and a negative delay
        // becomes 0.
        QTimer::singleShot(std::max(0, int(std::lround(seconds * 1000))), Qt::PreciseTimer, std::move(step));
    }

private:
    QElapsedTimer elapsed_;
};

Rect unite(const Rect& a, const Rect& b)
{
    double left = std::min(a.minX(), b.minX());
    double top = std::min(a.minY(), b.minY());
    return Rect(left, top, std::max(a.maxX(), b.maxX()) - left, std::max(a.maxY(), b.maxY()) - top);
}

} // namespace

std::shared_ptr<HUDClock> HUDClock::live()
{
    return std::make_shared<LiveClock>();
}

double HUDFlight::round(double value)
{
    return std::round(value);
}

bool HUDFlight::contains(const Rect& rect, Point point)
{
    // The right and bottom edges are excluded, so with screens spanning 0 to 1920 and 1920 to
    // 3840, x = 1920 belongs to the second alone.
    return point.x >= rect.minX() && point.x < rect.maxX() && point.y >= rect.minY() && point.y < rect.maxY();
}

Rect HUDFlight::centredPlace(const Rect& visible, Size size)
{
    return Rect(round(visible.midX() - size.width / 2), round(visible.midY() - size.height / 2), size.width,
                size.height);
}

// With a visible bottom of 1080 and a height of 88, y is 1080 - 26 + 22 - 88 = 988. The window
// then ends at 1076, and the bar drawn 22 inside it ends at 1054, which is 26 above the visible
// bottom.
Rect HUDFlight::barPlace(const Rect& visible, Size size)
{
    // The window's bottom is the margin below the drawn bar's lower edge.
    return Rect(round(visible.midX() - size.width / 2), round(visible.maxY() - lift + margin - size.height),
                size.width, size.height);
}

Rect HUDFlight::stayingPlace(const Rect& current, Size size, bool centred)
{
    double x = round(current.midX() - size.width / 2);
    double y = centred ? round(current.midY() - size.height / 2) : current.maxY() - size.height;
    return Rect(x, y, size.width, size.height);
}

HUDFlight::Plan HUDFlight::plan(std::optional<Rect> current, bool wasCentred, const HUDScreen& screen, Size size,
                                bool centred)
{
    // A flight needs a centred panel, or none yet, in which case it sets off from the middle of
    // the visible frame. A visible bar has no start point and falls through to the staying case
    // below.
    if (!centred) {
        std::optional<Point> start;
        if (current && wasCentred)
            start = Point{current->midX(), current->midY()};
        else if (!current)
            start = Point{screen.visible.midX(), screen.visible.midY()};
        // A start on another screen gives no flight: the panel goes straight to this screen's bar place.
        if (start && contains(screen.frame, *start)) return Plan{start, {}};
    }
    if (current && wasCentred == centred) return Plan{std::nullopt, stayingPlace(*current, size, centred)};
    return Plan{std::nullopt, centred ? centredPlace(screen.visible, size) : barPlace(screen.visible, size)};
}

HUDFlight::Course HUDFlight::course(Point start, const Rect& visible, Size size)
{
    Course flight;
    flight.end = barPlace(visible, size);
    flight.start = Rect(round(start.x - size.width / 2), round(start.y - size.height / 2), size.width, size.height);
    flight.runway = unite(flight.start, flight.end);
    // Inside the runway's own coordinates: with a start y of 400 and an end y of 988, the runway
    // begins at 400 and the rider rests at 588.
    flight.rider = Rect(flight.end.x() - flight.runway.x(), flight.end.y() - flight.runway.y(), size.width,
                        size.height);
    return flight;
}

double HUDFlight::eased(double progress)
{
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(pace[0], pace[1]), QPointF(pace[2], pace[3]), QPointF(1, 1));
        return bezier;
    }();
    // Both ends return exact values, so the last step lands on the end place without a remainder
    // from the curve.
    if (progress <= 0) return 0;
    if (progress >= 1) return 1;
    return curve.valueForProgress(progress);
}

Point HUDFlight::riderAt(const Course& flight, double elapsed)
{
    // The offset from the end place shrinks from start-minus-end to nothing along the curve.
    double left = 1 - eased(elapsed / travel);
    return Point{flight.rider.x() + (flight.start.x() - flight.end.x()) * left,
                 flight.rider.y() + (flight.start.y() - flight.end.y()) * left};
}

double HUDFlight::appearing(double elapsed)
{
    // With a handover of 0.16 s, 0.08 s after set-off gives 0.5.
    return std::clamp(elapsed / handover, 0.0, 1.0);
}

Rect HUDFlight::landing(const Rect& riderOnScreen, Size size)
{
    return Rect(round(riderOnScreen.midX() - size.width / 2), riderOnScreen.maxY() - size.height, size.width,
                size.height);
}

} // namespace CaptureKit
