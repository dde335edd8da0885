/*
 * Drives a real recording bar and the outline's dots through a take and compares window frames and
 * pixels with fixed expectations. checkBar lowers the bar's level and runs checkBarAt, which takes
 * one bar through count, flight, landing and hiding; the count and landing frames it measures
 * early are the yardstick for its later checks. Where the screen may be recorded, checkTravel
 * films another flight and checkDots reads the dots. The judge functions work on plain
 * measurements and return verdicts, so they need no window or screen. The pauses matter, because
 * readings must fall inside or after a flight of 0.6 s.
 */
#include "VantrelApp/SelfTest/BarChecks.h"

#include "VantrelApp/SelfTest/Runner.h"
#include "VantrelApp/SelfTest/Shell.h"

#include <CaptureKit/CaptureSource.h>
#include <CaptureKit/DisplayScreen.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/OverlayWindow.h>
#include <CaptureKit/RecordingHUD.h>
#include <CaptureKit/RecordingOutline.h>
#include <CaptureKit/X11Backend.h>
#include <CaptureKit/X11CaptureStream.h>
#include <FoundationKit/Date.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace VantrelApp::SelfTest {

using CaptureKit::OverlayWindow;
using CaptureKit::RecordingHUD;
using CaptureKit::RecordingPhase;
using Frame = CaptureKit::SelfTest::Watch::Frame;

namespace {

// The format must hold exactly one conversion for a double; text beyond 63 characters is cut off.
std::string barFixed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string whole(double value)
{
    // Infinity and NaN are answered here because converting them to an integer is undefined; an
    // empty film can bring an infinite error into the details.
    if (!std::isfinite(value)) return value > 0 ? "inf" : value < 0 ? "-inf" : "nan";
    return std::to_string((long long)std::trunc(value));
}

const char* barFlag(bool value)
{
    return value ? "true" : "false";
}

// The limit itself still counts as near, and a NaN on either side never does.
bool near(double a, double b, double within)
{
    return std::abs(a - b) <= within;
}

double firstScreenHeight()
{
    const auto screens = QGuiApplication::screens();
    return screens.isEmpty() ? 0 : screens.front()->geometry().height();
}

// Answers in bottom-left coordinates like the judges expect; no window gives no frame, which
// callers turn into an empty rectangle or a failed comparison.
std::optional<Rect> frameOf(QWidget* window)
{
    if (!window) return std::nullopt;
    return flipped(window->geometry(), firstScreenHeight());
}

bool shown(QWidget* window)
{
    return window && window->isVisible();
}

// How far the flying bar still is above its landing place, in points; -1 when nothing flies.
double raised(const RecordingHUD& bar)
{
    // y() is the bar's place inside its parent, while mapTo adds the offsets of the parents up to
    // the window, so the difference is how far the parents are shifted up. A bar at y 300 in a
    // parent at y -120 maps to 180, which gives 120 points still to go.
    const auto travelling = bar.travelling();
    if (!travelling || !travelling->bar || !travelling->window) return -1;
    return travelling->bar->y() - travelling->bar->mapTo(travelling->window, QPoint(0, 0)).y();
}

std::optional<Light> lightOf(QWidget* window, int threshold)
{
    auto picture = shot(window);
    if (!picture) return std::nullopt;
    return light(*picture, threshold);
}

// The x control values of the bar's curve, in the single precision the bar is given them.
constexpr float curveFirst = 0.45f;
constexpr float curveSecond = 0.15f;

} // namespace

// The same sum turns a rectangle either way, so flipping twice gives back the start. On a first
// screen 1080 high, a rectangle at y 100 with height 40 lands at 1080 - 100 - 40 = 940, which is
// its lower edge counted from the bottom.
Rect flipped(const Rect& rect, double firstScreenHeight)
{
    return Rect(rect.x(), firstScreenHeight - rect.y() - rect.height(), rect.width(), rect.height());
}

Rect flipped(const QRect& rect, double firstScreenHeight)
{
    return flipped(Rect(rect.x(), rect.y(), rect.width(), rect.height()), firstScreenHeight);
}

std::string rectText(const std::optional<Rect>& rect)
{
    if (!rect) return "none";
    return whole(rect->minX()) + "," + whole(rect->minY()) + " " + whole(rect->width()) + "×" + whole(rect->height());
}

// Both middles may be off by one point, which leaves room for rounding when an odd size is
// centred. The size limits keep an empty frame, as from a missing window, from passing.
Verdict judgeCount(bool visible, const Rect& count, const Rect& visibleFrame)
{
    const bool passed = visible && near(count.midX(), visibleFrame.midX(), 1) && near(count.midY(), visibleFrame.midY(), 1)
        && count.width() > 200 && count.height() > 150;
    return {passed, rectText(count)};
}

Verdict judgeSetOff(const SetOff& seen)
{
    // With y growing upward, a positive value means the landing place lies below the count.
    const double down = seen.count.midY() - seen.landing.midY();
    // The landing frame starts 26 - 22 = 4 points above the visible frame's lower edge. The runway
    // must reach from there up to where a bar of landing height sits centred on the count: with
    // the count's middle at 500 and a bar 80 high, its top is 540. The two lower edges must match
    // exactly, as the landing place is the runway's own bottom.
    const bool passed = seen.runwayVisible && near(seen.landing.midX(), seen.visibleFrame.midX(), 1)
        && near(seen.landing.minY(), seen.visibleFrame.minY() + 26 - 22, 1) && down > 100
        && near(seen.runway.maxY(), seen.count.midY() + seen.landing.height() / 2, 1)
        && seen.runway.minY() == seen.landing.minY();
    return {passed, "to " + rectText(seen.landing) + ", " + whole(down) + " points down, inside " + rectText(seen.runway)};
}

Verdict judgeDrawn(const std::optional<Light>& lit, double scale, const Rect& landing)
{
    if (!lit) return {false, "nothing drawn"};
    // The lit box is in pixels and the landing frame in points, hence the division by scale before
    // the middles are compared. The sideways limit is wider, 30 against 4, since the lit parts
    // need not be spread evenly along the bar.
    const double midX = (lit->box.x() + lit->box.width() / 2.0) / scale;
    const double midY = (lit->box.y() + lit->box.height() / 2.0) / scale;
    const bool passed = std::abs(midY - landing.height() / 2) < 4 && std::abs(midX - landing.width() / 2) < 30
        && lit->count > 500;
    return {passed, std::to_string(lit->count) + " lit pixels around " + whole(midX) + "," + whole(midY) + " of "
                        + whole(landing.width()) + "×" + whole(landing.height())};
}

Verdict judgeWhiteDots(const std::optional<Light>& white, int look, double scale)
{
    std::optional<Rect> box;
    if (white)
        box = Rect(white->box.x() / scale, white->box.y() / scale, white->box.width() / scale,
                   white->box.height() / scale);
    // The expected box is the region grown by 4.5 points on each side: 120 - 4.5 = 115.5 and 90 -
    // 4.5 = 85.5 for the corner, 420 + 9 = 429 and 260 + 9 = 269 for the size. Red and blue must
    // both be high, which tells white from the red of the running take.
    const bool passed = box && near(box->x(), 115.5, 2) && near(box->y(), 85.5, 2) && near(box->width(), 429, 3)
        && near(box->height(), 269, 3) && white->red > 0.8 && white->blue > 0.8;
    std::string detail = rectText(box) + ", " + std::to_string(white ? white->count : 0) + " lit pixels, red "
        + barFixed("%.2f", white ? white->red : 0) + " blue " + barFixed("%.2f", white ? white->blue : 0);
    // Without any light all three looks were used up, whatever number came in.
    if (!white) look = 3;
    if (look >= 2) detail += ", seen on look " + std::to_string(look);
    return {passed, detail};
}

Verdict judgeRedDots(const std::optional<Light>& red, const std::optional<Light>& white)
{
    // The boxes are compared in whole, without tolerance, so the change of colour must not move or
    // resize the dots. A missing white reading fails this check as well.
    const bool passed = red && red->red > 0.9 && red->blue < 0.45 && white && red->box == white->box;
    return {passed, "red " + barFixed("%.2f", red ? red->red : 0) + " green " + barFixed("%.2f", red ? red->green : 0)
                        + " blue " + barFixed("%.2f", red ? red->blue : 0)};
}

// The curve gives time and progress as functions of a parameter w, so w is first searched for by
// halving, then put into the progress formula. This works because x only grows between 0 and 1.
// For u = 0.35 the search ends at w = 0.5, and the progress is 0.375 + 0.125 = 0.5: half the way
// after about a third of the time.
double curveProgress(double u)
{
    u = std::clamp(u, 0.0, 1.0);
    const double a = double(curveFirst), b = double(curveSecond);
    auto x = [&](double w) { return 3 * w * (1 - w) * (1 - w) * a + 3 * w * w * (1 - w) * b + w * w * w; };
    double low = 0, high = 1;
    // Forty halvings narrow w to about 1e-12, far finer than a point on the screen.
    for (int i = 0; i < 40; ++i) {
        const double middle = (low + high) / 2;
        if (x(middle) < u)
            low = middle;
        else
            high = middle;
    }
    const double w = (low + high) / 2;
    return 3 * w * w * (1 - w) + w * w * w;
}

int travelFps(double refreshRate)
{
    // A rate of 59.94 becomes 60, 144 becomes 120, and an unknown rate of 0 becomes 24, so the
    // divisions by fps in judgeTravel never meet a zero.
    return int(std::clamp<long long>(std::llround(refreshRate), 24, 120));
}

// Judges three things in turn: whether the film is dense enough, whether the bar followed its
// curve, and whether it rested where it should. The order matters, as the landing part starts from
// the set-off time the curve part finds. Positions are points below the top of the filmed area,
// growing downward.
TravelVerdicts judgeTravel(const TravelFilm& film)
{
    const double t0 = film.t0;
    std::vector<Frame> from;
    for (const auto& frame : film.frames)
        if (frame.time >= t0 - 0.1) from.push_back(frame);
    std::vector<double> early;
    int empty = 0;
    for (const auto& frame : from) {
        if (frame.time >= t0 && frame.time <= t0 + 0.48) early.push_back(frame.time);
        if (!frame.box) ++empty;
    }
    // With fewer than two frames there is no gap to measure; a full second stands in for it and
    // fails the limit below.
    double largestGap = early.size() < 2 ? 1.0 : 0.0;
    for (std::size_t i = 1; i < early.size(); ++i) largestGap = std::max(largestGap, early[i] - early[i - 1]);
    const double fps = film.fps;
    // A little over half of the possible frames is enough: at 60 a second, 60 × 0.48 × 0.55 =
    // 15.84 is cut to 15, so 16 frames pass. The gap limit is 0.06 s there, because 2.5 / 60 is
    // smaller; only slow screens get more, about 0.104 s at 24.
    const int neededFrames = int((fps * 0.48) * 0.55);

    TravelVerdicts verdicts;
    verdicts.filmed.passed = int(early.size()) > neededFrames && empty == 0
        && largestGap < std::max(2.5 / fps, 0.06);
    verdicts.filmed.detail = std::to_string(early.size()) + " frames in the first " + barFixed("%.2f", 0.48)
        + " s on a screen drawn " + std::to_string(film.fps) + " times a second, never more than "
        + whole(largestGap * 1000) + " ms apart, " + std::to_string(empty) + " empty";

    auto midY = [&](const Frame& frame) { return (frame.box->y() + frame.box->height() / 2) / film.scale; };
    struct Sample {
        double time, y;
    };
    // Samples start 0.22 s after the order and end at 0.62 s, so the comparison covers the moving
    // part of the flight and not the wait before it.
    std::vector<Sample> samples;
    for (const auto& frame : from)
        if (frame.box && frame.time >= t0 + 0.16 + 0.06 && frame.time <= t0 + 0.6 + 0.02)
            samples.push_back({frame.time, midY(frame)});

    bool neverBack = true;
    double largest = 0;
    for (const auto& sample : samples) {
        // Each sample is held against the lowest place reached so far, not its neighbour, so a
        // slow creep back up is noticed too; 0.6 points are allowed for measuring noise.
        if (sample.y < largest - 0.6) neverBack = false;
        largest = std::max(largest, sample.y);
    }

    const double span = film.endY - film.startY;
    // The largest distance between film and curve if the flight had begun offset seconds after t0.
    // No samples give infinity, so an empty film can't fit any offset.
    auto error = [&](double offset) {
        if (samples.empty()) return std::numeric_limits<double>::infinity();
        double worst = 0;
        for (const auto& sample : samples) {
            const double expected = film.startY + span * curveProgress((sample.time - t0 - offset) / 0.6);
            worst = std::max(worst, std::abs(sample.y - expected));
        }
        return worst;
    };
    double best = std::numeric_limits<double>::infinity(), offset = 0;
    // Tries offsets from -30 ms to 120 ms in steps of 1 ms, since the bar starts moving some time
    // after it is told to. Each offset is computed from i, so rounding does not add up, and a tie
    // keeps the earlier one.
    for (int i = 0;; ++i) {
        const double tried = -0.03 + i * 0.001;
        if (tried > 0.12) break;
        const double off = error(tried);
        if (off < best) {
            best = off;
            offset = tried;
        }
    }
    const double setOff = t0 + offset;
    verdicts.setOff = offset;
    const int neededSamples = int((fps * (0.6 - 0.2)) * 0.5);
    verdicts.curve.passed = int(samples.size()) > neededSamples && neverBack && best < 6;
    verdicts.curve.detail = std::to_string(samples.size()) + " frames, never back up: " + barFlag(neverBack)
        + ", at most " + barFixed("%.1f", best) + " points off the curve, set off " + whole((setOff - t0) * 1000)
        + " ms after it was told";

    std::vector<double> landingYs;
    // Counts from 20 ms before the end of the 0.6 s flight, measured from the set-off found above
    // and not from t0.
    for (const auto& frame : from)
        if (frame.time >= setOff + 0.6 - 0.02 && frame.box) landingYs.push_back(midY(frame));
    double spread = 0;
    if (!landingYs.empty()) {
        const auto [low, high] = std::minmax_element(landingYs.begin(), landingYs.end());
        spread = *high - *low;
    }
    // If the last frame is empty, -1 stands for its place.
    const double lastY = from.empty() || !from.back().box ? -1 : midY(from.back());
    verdicts.landing.passed = film.landed && spread < 0.6 && std::abs(lastY - film.endY) < 1.5;
    verdicts.landing.detail = std::to_string(landingYs.size()) + " frames from there on, " + barFixed("%.1f", spread)
        + " points between the highest and the lowest, " + barFixed("%.1f", lastY - film.endY)
        + " from where it should be";
    return verdicts;
}

AsyncKit::Task<void> checkTravel(RecordingHUD& bar, QScreen* screen, Rect from, Rect to)
{
    const std::int64_t pid = QCoreApplication::applicationPid();
    bar.show(RecordingPhase::countdown(2), screen, true);
    co_await pause(0.3);

    const std::string filmable = "bar: its way down can be filmed";
    std::optional<CaptureKit::ShareableContent> content;
    try {
        // A failure leaves content empty, and the check below then reports it like a missing
        // display.
        content = CaptureKit::X11Backend::shared()->shareableContent();
    } catch (const std::exception&) {
    }
    // Points into content, which therefore has to stay alive until the stream is made.
    const CaptureKit::Display* display = nullptr;
    bool ours = false;
    if (content) {
        for (const auto& application : content->applications) ours = ours || application.processID == pid;
        for (const auto& listed : content->displays)
            if (!display && CaptureKit::screenOf(listed) == screen) display = &listed;
    }
    if (!display || !ours) {
        bar.hide();
        check(filmable, false, "this app is not among the ones that can be recorded");
        co_return;
    }

    const double scale = screen->devicePixelRatio();
    const Rect screenFrame = flipped(screen->geometry(), firstScreenHeight());
    // The stream wants points from the screen's top-left corner, so y is the distance down from
    // the screen's top to the count's. With the screen's top at 1080, the count's at 640 and the
    // landing place's lower edge at 30, the area starts at 440 and is 640 - 30 = 610 high, enough
    // for the whole way.
    const Rect area(from.minX() - screenFrame.minX(), screenFrame.maxY() - from.maxY(), from.width(),
                    from.maxY() - to.minY());
    CaptureKit::StreamConfiguration configuration;
    configuration.sourceRect = area;
    configuration.width = int(area.width() * scale);
    configuration.height = int(area.height() * scale);
    configuration.fps = 120;
    configuration.minimumFrameInterval = 1.0 / 120;

    // Declared before the stream, so on leaving the function the stream that uses its handlers
    // goes first.
    auto watch = std::make_unique<CaptureKit::SelfTest::Watch>();
    std::unique_ptr<CaptureKit::CaptureStream> stream;
    std::string failure;
    try {
        stream = CaptureKit::X11CaptureStream::make(CaptureKit::SelfTest::ownWindowsFilter(*display), configuration);
        stream->startCapture(watch->handlers());
    } catch (const std::exception& error) {
        failure = error.what();
        // An empty failure means success below, so an exception without text needs one of its own.
        if (failure.empty()) failure = "the capture did not start";
    }
    if (!failure.empty()) {
        stream.reset();
        bar.hide();
        check(filmable, false, failure);
        co_return;
    }

    // Lets frames come in before the order is given; judgeTravel looks at those from 0.1 s before
    // t0 on.
    co_await pause(0.4);
    const double t0 = CaptureKit::hostTime();
    bar.show(RecordingPhase::recording(FoundationKit::Date::now()), screen, false);
    // Covers the latest set-off tried, 0.12 s, plus the flight of 0.6 s, and leaves about 0.3 s of
    // film of the bar at rest.
    co_await pause(1.05);
    // Has to be read before hide(), which takes the window away.
    const bool landed = !bar.travelling() && shown(bar.window());
    try {
        stream->stopCapture();
    } catch (const std::exception&) {
    }
    bar.hide();
    watch->settle();

    TravelFilm film;
    {
        // The frames are copied under the watch's lock, which the inner block gives back before
        // the stream is torn down.
        std::lock_guard guard(watch->lock);
        film.frames = watch->kept;
    }
    stream.reset();
    film.t0 = t0;
    film.scale = scale;
    film.fps = travelFps(CaptureKit::SelfTest::refreshRate(screen));
    // The film's top edge is the count's top, so the start is half the count's height down and the
    // end is measured from the same edge.
    film.startY = from.height() * 0.5;
    film.endY = from.maxY() - to.midY();
    film.landed = landed;
    const TravelVerdicts verdicts = judgeTravel(film);
    check("bar: filmed on its way, it is never missing from a frame", verdicts.filmed.passed, verdicts.filmed.detail);
    check("bar: it goes down smoothly, on the curve it was given", verdicts.curve.passed, verdicts.curve.detail);
    check("bar: where it lands, the bar that can be pressed takes over without a jump", verdicts.landing.passed,
          verdicts.landing.detail);
}

namespace {

RecordingPhase recordingNow()
{
    return RecordingPhase::recording(FoundationKit::Date::now());
}

std::optional<CaptureKit::RecordingOutline::Screen> outlineScreen(QScreen* screen)
{
    // Left in Qt's top-left coordinates, unlike the frames that are judged here.
    const QRect geometry = screen->geometry();
    return CaptureKit::RecordingOutline::Screen{
        Rect(geometry.x(), geometry.y(), geometry.width(), geometry.height()), screen->devicePixelRatio()};
}

// The dots: white round a region before the take, red once it is on, gone after.
AsyncKit::Task<void> checkDots(QScreen* screen, double scale)
{
    std::optional<CaptureKit::ShareableContent> content;
    try {
        content = CaptureKit::X11Backend::shared()->shareableContent();
    } catch (const std::exception&) {
    }
    // A copy, so unlike the pointer in checkTravel it does not depend on content.
    std::optional<CaptureKit::Display> display;
    if (content)
        for (const auto& listed : content->displays)
            if (!display && CaptureKit::screenOf(listed) == screen) display = listed;
    if (!display) {
        check("dots", false, "no display");
        co_return;
    }

    auto outline = std::make_unique<CaptureKit::RecordingOutline>();
    outline->show(CaptureKit::CaptureSource::region(*display, Rect(120, 90, 420, 260)), outlineScreen(screen));
    co_await pause(0.45);
    // Turns null if the window is deleted, so the last check can still ask about it after hide().
    QPointer<OverlayWindow> stage = outline->stage();
    if (!stage) {
        check("dots: the line is put up", false);
        co_return;
    }

    std::optional<Light> white;
    int look = 1;
    // Looks up to three times, 0.3 s apart, as the dots may be drawn late. Leaving by break on the
    // third look keeps the number at 3 for the verdict.
    for (; look <= 3; ++look) {
        white = lightOf(stage, 150);
        if (white || look == 3) break;
        co_await pause(0.3);
    }
    const Verdict whiteDots = judgeWhiteDots(white, look, scale);
    check("dots: drawn around the part of the screen, white before the take", whiteDots.passed, whiteDots.detail);

    outline->light();
    co_await pause(0.4);
    const std::optional<Light> red = lightOf(stage, 150);
    const Verdict redDots = judgeRedDots(red, white);
    check("dots: the colour of the bar's light once the take is on", redDots.passed, redDots.detail);

    outline->hide();
    co_await pause(0.35);
    check("dots: gone when the take is over", !outline->stage() && !shown(stage));
}

// Lines 1 to 10 and what follows them, with the level already lowered.
AsyncKit::Task<void> checkBarAt(QScreen* screen)
{
    auto bar = std::make_unique<RecordingHUD>();
    const double height = firstScreenHeight();
    const Rect visible = flipped(screen->availableGeometry(), height);

    bar->show(RecordingPhase::countdown(3), screen, true);
    const Rect count = frameOf(bar->window()).value_or(Rect());
    const Verdict counting = judgeCount(shown(bar->window()), count, visible);
    check("bar: the count is in the middle of the screen", counting.passed, counting.detail);

    bar->show(RecordingPhase::countdown(2), screen, true);
    bar->show(RecordingPhase::countdown(1), screen, true);
    const auto kept = frameOf(bar->window());
    check("bar: the count keeps its place as it counts", kept == count, rectText(kept));

    // Follows the last count without a pause, so the bar has to leave from the count's place.
    bar->show(RecordingPhase::starting(), screen, false);
    const double started = CaptureKit::hostTime();
    const auto setOff = bar->travelling();
    if (!setOff) {
        check("bar: it sets off when the count ends", false, "it did not");
        co_return;
    }
    QPointer<OverlayWindow> runway = setOff->window;
    const Rect runwayFrame = flipped(runway->geometry(), height);
    // The bar's geometry is relative to its parent inside the runway; moved by the runway's corner
    // it gives the landing place on the screen, which later checks compare with.
    const Rect landing = flipped(setOff->bar->geometry().translated(runway->geometry().topLeft()), height);
    const double down = count.midY() - landing.midY();
    const Verdict leaving = judgeSetOff({shown(runway), landing, runwayFrame, count, visible});
    check("bar: it sets off from the count for the bottom of the screen", leaving.passed, leaving.detail);

    // Two readings about 0.12 s apart, with the take beginning in between. A restarted flight
    // would put the bar back up and make the second reading no smaller than the first. If nothing
    // flies any more, raised answers -1, and the 2 % lower limit fails it.
    co_await pause(0.18);
    const double raised1 = raised(*bar);
    bar->show(recordingNow(), screen, false);
    co_await pause(0.12);
    const double raised2 = raised(*bar);
    const bool sameRunway = runway && flipped(runway->geometry(), height) == runwayFrame;
    check("bar: it goes down without starting again when the take begins",
          bar->travelling() && sameRunway && raised1 < 0.98 * down && raised2 < raised1 && raised2 > 0.02 * down,
          whole(raised1) + " then " + whole(raised2) + " points from where it lands");

    // Waits until 0.72 s after the start, counting time already spent: after pauses of 0.18 and
    // 0.12 s about 0.42 s remain, or less if they ran long.
    const double left = 0.72 - (CaptureKit::hostTime() - started);
    if (left > 0) co_await pause(left);
    const auto landed = frameOf(bar->window());
    check("bar: it lands on time, where it was going, as the bar that can be pressed",
          !bar->travelling() && shown(bar->window()) && landed == landing && !shown(runway),
          rectText(landed) + " after " + barFixed("%.2f", CaptureKit::hostTime() - started) + " s");

    // No screen is given, so the bar has to keep its place by itself: same middle, same lower
    // edge, but narrower.
    bar->show(RecordingPhase::finishing(), nullptr, false);
    const Rect finishing = frameOf(bar->window()).value_or(Rect());
    check("bar: it stays where it is while the take is finished",
          near(finishing.midX(), landing.midX(), 1) && finishing.minY() == landing.minY()
              && finishing.width() < landing.width(),
          rectText(finishing));

    bar->hide();
    check("bar: it goes when the take is over", bar->window() && !bar->window()->isVisible());

    // The bar is hidden at this point, so the flight starts from the middle of the visible frame.
    // Its own window must stay hidden while the runway shows the flight.
    bar->show(recordingNow(), screen, false);
    const auto fresh = bar->travelling();
    std::optional<Rect> freshRunway;
    if (fresh) freshRunway = flipped(fresh->window->geometry(), height);
    check("bar: with no count it comes out in the middle and goes down",
          fresh && bar->window() && !bar->window()->isVisible()
              && near(freshRunway->maxY(), visible.midY() + landing.height() / 2, 1)
              && freshRunway->minY() == landing.minY(),
          rectText(freshRunway));

    // Hides the bar in mid-flight, then waits out a full flight length, so that a landing still
    // pending would have shown itself by the time of the check.
    co_await pause(0.18);
    bar->hide();
    co_await pause(0.6);
    check("bar: given up on the way, it does not turn up later",
          bar->window() && !bar->window()->isVisible() && !shown(runway) && !bar->travelling());

    // Being unable to record is reported as skipped, not failed; the checks above need only window
    // frames.
    if (!CaptureKit::SelfTest::mayRecordScreen() || !bar->window()) {
        say("skip  bar and dots as drawn: this process may not record the screen");
        co_return;
    }
    const double scale = screen->devicePixelRatio();
    co_await checkTravel(*bar, screen, count, landing);

    // The count comes first so that the flight has a place to start from; 0.8 s then outlasts it.
    bar->show(RecordingPhase::countdown(1), screen, true);
    bar->show(recordingNow(), screen, false);
    co_await pause(0.8);
    const Verdict drawn = judgeDrawn(lightOf(bar->window(), 70), scale, landing);
    check("bar: landed, it is drawn in the window that can be pressed", drawn.passed, drawn.detail);
    bar->hide();

    co_await checkDots(screen, scale);
}

} // namespace

AsyncKit::Task<void> checkBar()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        check("bar", false, "no screen");
        co_return;
    }
    // The level is shared by all bars, so the old value is put back once the group is done. It has
    // to be lowered before checkBarAt makes its bar.
    const int before = RecordingHUD::level;
    RecordingHUD::level = OverlayWindow::desktopLevel - 1;
    co_await checkBarAt(screen);
    RecordingHUD::level = before;
}

} // namespace VantrelApp::SelfTest
