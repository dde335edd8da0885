// Re-laying the recording outline without a compositor: the shape, its dash period and the window's shape cut
// to the halo's dots, for a 1920×1080 display and for a 640×400 window moved by one pixel per step (as a
// followed window is redrawn up to 30 times a second). Prints the time per re-lay as a fraction of 1/30 s
// (goal: below 10%).
//
//   OutlineBench [re-lays]   (600 unless given)

#include "BenchGoals.h"

#include <CaptureKit/OutlineShape.h>

#include <QGuiApplication>
#include <QRegion>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace CaptureKit;
using FoundationKit::Rect;
using FoundationKit::Size;
using Kind = RodeDid::Take::Source::Kind;

namespace {

const Size screen{1920, 1080};

// One re-lay: what the outline does each time its area or screen changes.
long relay(Rect area, Kind kind)
{
    auto shape = OutlineGeometry::path(area, kind, screen);
    if (!shape) return 0;
    volatile double period = OutlineGeometry::gap(shape->rect, shape->radius);
    (void)period;
    return OutlineGeometry::halo(*shape, screen).rectCount();
}

template <typename Step>
double secondsPerRelay(int count, Step step, long& rects)
{
    for (int i = 0; i < 5; ++i) rects = step(i); // warm up
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) rects = step(i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
}

BenchGoals goals("OutlineBench");

void report(const char* what, double seconds, long rects)
{
    double fraction = seconds * 30;
    std::printf("%-34s %7.3f ms per re-lay, %5.1f%% of 1/30 s (goal: below 10%%) %s; %ld rectangles\n", what,
                seconds * 1000, fraction * 100, fraction < 0.1 ? "met" : "MISSED", rects);
    goals.atMost(std::string(what) + " a re-lay, % of 1/30 s", fraction * 100, 10);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;

    long rects = 0;
    double display = secondsPerRelay(count, [](int) { return relay(Rect(0, 0, 1920, 1080), Kind::display); }, rects);
    report("1920x1080 display:", display, rects);
    double window = secondsPerRelay(
        count, [](int i) { return relay(Rect(100 + i % 1000, 200, 640, 400), Kind::window); }, rects);
    report("640x400 window, one pixel a step:", window, rects);
    return goals.end();
}
