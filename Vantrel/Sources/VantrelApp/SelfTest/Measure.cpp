/*
 * Measures how evenly the main thread runs for a while and prints one line about it. measure
 * starts a timer at the screen's rate, reads the CPU and host clocks before and after a pause, and
 * gives the beats, times and visibility to measureLine, which does the arithmetic. A busy event
 * loop delivers beats late, so stalls show as long gaps; the pulse must therefore live on the
 * thread being measured. Whether the window is covered comes from X server notices, collected by
 * an event filter that stays for the rest of the program.
 */
#include "VantrelApp/SelfTest/Measure.h"

#include "VantrelApp/SelfTest/Runner.h"

#include <CaptureKit/HostClock.h>
#include <CaptureKit/SelfTestWatch.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

#include <sys/resource.h>

namespace VantrelApp::SelfTest {

MeasuringPulse::MeasuringPulse(double hz) : timer_(new QTimer(this))
{
    timer_->setTimerType(Qt::PreciseTimer);
    // Whole milliseconds: 60 Hz gives 17, not 16.67. At least 1, because a timer of 0 would fire
    // whenever the event loop is idle. A rate that isn't positive counts as 60.
    timer_->setInterval(std::max(1, int(std::lround(1000.0 / (hz > 0 ? hz : 60)))));
    connect(timer_, &QTimer::timeout, this, [this] { beat(); });
}

MeasuringPulse::~MeasuringPulse() = default;

void MeasuringPulse::start()
{
    timer_->start();
}

void MeasuringPulse::stop()
{
    timer_->stop();
}

void MeasuringPulse::beat()
{
    beats.push_back(CaptureKit::hostTime());
}

// Counts the calling thread, whichever it is, so it gives the main thread's time only when called
// there.
double mainThreadCPU()
{
    timespec used{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used) != 0) return 0;
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

// User and system time of all threads of the process together, so it can pass 100% of the elapsed
// time.
double appCPU()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string measureLine(const Measured& measured)
{
    const double hz = measured.hz > 0 && std::isfinite(measured.hz) ? measured.hz : 60;
    const double frame = 1 / hz;
    std::vector<double> gaps;
    for (std::size_t i = 1; i < measured.beats.size(); ++i) gaps.push_back(measured.beats[i] - measured.beats[i - 1]);
    int late = 0;
    long long lost = 0;
    // At 60 Hz a frame lasts 16.7 ms. A gap of 50 ms is one late beat and, being three frames
    // long, two lost ones; a gap of 17 ms is neither.
    for (double gap : gaps) {
        if (gap > 1.5 * frame) ++late;
        lost += std::max(0LL, std::llround(gap / frame) - 1);
    }
    std::sort(gaps.begin(), gaps.end());
    const std::size_t g = gaps.size();
    // Needs the sorted gaps: of 200, the one at index 198 is taken. Without gaps both figures are
    // 0.
    const double ninetyNinth = g ? gaps[std::min(g - 1, std::size_t(std::floor(double(g) * 0.99)))] * 1000 : 0;
    const double longest = g ? gaps.back() * 1000 : 0;
    const double elapsed = std::isfinite(measured.elapsed) && measured.elapsed > 0 ? measured.elapsed : 0;
    const auto share = [elapsed](double used) { return elapsed > 0 ? used * 100 / elapsed : 0.0; };

    char text[512];
    std::snprintf(text, sizeof text,
                  "measure: %.1f s; main thread %.2f s of CPU (%.1f%%), the whole app %.2f s of CPU (%.1f%%); "
                  "%zu frames of %.0f at %d Hz, %d late, %lld lost, the 99th gap %.1f ms, the longest %.1f ms; "
                  "the window %s",
                  elapsed, measured.mainThread, share(measured.mainThread), measured.app, share(measured.app),
                  measured.beats.size(), elapsed * hz, int(hz), late, lost, ninetyNinth, longest,
                  measured.visible ? "visible" : "covered");
    return text;
}

namespace {

// The last visibility notice of each window, as the X server sent it.
class VisibilityNotices : public QAbstractNativeEventFilter {
public:
    static VisibilityNotices& shared()
    {
        // Made and installed once and never deleted, since Qt keeps a pointer to it. The
        // application must exist by the first call, or the filter is never installed.
        static auto* notices = [] {
            auto* made = new VisibilityNotices;
            if (qGuiApp) qGuiApp->installNativeEventFilter(made);
            return made;
        }();
        return *notices;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit only marks events sent by another client, so it is masked off. A partly
        // covered window still counts as visible.
        if ((event->response_type & 0x7f) == XCB_VISIBILITY_NOTIFY) {
            auto* notice = reinterpret_cast<xcb_visibility_notify_event_t*>(event);
            obscured[notice->window] = notice->state == XCB_VISIBILITY_FULLY_OBSCURED;
        }
        // False lets Qt handle the event as usual.
        return false;
    }

    // Asks the server for the window's visibility notices, keeping what else this client hears of it.
    void follow(xcb_connection_t* connection, xcb_window_t window)
    {
        auto reply = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        if (!reply) return;
        const std::uint32_t mask = reply->your_event_mask;
        std::free(reply);
        if (mask & XCB_EVENT_MASK_VISIBILITY_CHANGE) return;
        // Setting the mask replaces this client's whole mask for the window; without the old bits
        // Qt would stop hearing its own events.
        const std::uint32_t wanted = mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &wanted);
        xcb_flush(connection);
    }

    std::map<xcb_window_t, bool> obscured;
};

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

// Uses the notices the event loop has already delivered. A window with no notice so far counts as
// uncovered.
bool isVisibleOnScreen(QWidget* window)
{
    if (!window || !window->isVisible()) return false;
    xcb_connection_t* connection = x11Connection();
    // Without an X server there is no one to cover it.
    if (!connection) return true;
    const auto id = xcb_window_t(window->winId());
    auto& notices = VisibilityNotices::shared();
    notices.follow(connection, id);
    auto reply = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    if (!reply) return false;
    const bool viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    const auto last = notices.obscured.find(id);
    return viewable && (last == notices.obscured.end() || !last->second);
}

AsyncKit::Task<void> measure(QWidget* window, double seconds)
{
    const double lasting = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    const double hz = CaptureKit::SelfTest::refreshRate(window ? window->screen() : nullptr);
    // Followed from the start, so a window covered meanwhile is heard of.
    isVisibleOnScreen(window);
    MeasuringPulse pulse(hz);
    pulse.start();
    Measured measured;
    measured.hz = hz;
    const double c0 = mainThreadCPU(), a0 = appCPU(), t0 = CaptureKit::hostTime();
    // The event loop runs during the pause, which is what lets the pulse beat.
    co_await pause(lasting);
    const double c1 = mainThreadCPU(), a1 = appCPU(), t1 = CaptureKit::hostTime();
    pulse.stop();
    measured.beats = pulse.beats;
    measured.elapsed = t1 - t0;
    measured.mainThread = c1 - c0;
    measured.app = a1 - a0;
    measured.visible = isVisibleOnScreen(window);
    const std::string line = measureLine(measured) + "\n";
    std::fputs(line.c_str(), stdout);
    // Output to a pipe is buffered, so the line is pushed out at once.
    std::fflush(stdout);
}

} // namespace VantrelApp::SelfTest
