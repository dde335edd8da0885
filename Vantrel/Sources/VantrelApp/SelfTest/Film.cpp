/*
 * Captures the window while its side list is toggled, and reports how the list's edge moved and
 * how steadily the main thread beat meanwhile. filmSidebar starts a stream whose frames pass
 * through listEdge inside a Watch, runs a pulse beside it, toggles the list between two pauses,
 * and hands frames and beats to filmLines, which only computes. Frame times, beats and the toggle
 * are subtracted from one another, so all three have to be on one clock. The frames are copied out
 * once the stream has been told to stop and the watch has settled.
 */
#include "VantrelApp/SelfTest/Film.h"

#include "VantrelApp/MainWindowCoordinator.h"
#include "VantrelApp/SelfTest/Measure.h"
#include "VantrelApp/SelfTest/Runner.h"

#include <CaptureKit/CaptureError.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/X11Backend.h>
#include <CaptureKit/X11CaptureStream.h>

#include <QMainWindow>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace VantrelApp::SelfTest {

using CaptureKit::SelfTest::Watch;

std::optional<FoundationKit::Rect> listEdge(const std::uint8_t* pixels, int width, int height,
                                            std::ptrdiff_t bytesPerRow, int scale)
{
    const int s = std::max(1, scale);
    // Too small for the band or for a neighbour on both sides: no reversed ranges.
    if (!pixels || width < 6 || height < 62 * s) return std::nullopt;
    std::vector<int> rows;
    // Every fourth row is enough. At scale 1 a tall frame gives the 13 rows 62, 66 up to 110; at
    // scale 2 it gives 25 rows from 124 to 220.
    for (int y = 62 * s; y < std::min(height, 112 * s); y += 4) rows.push_back(y);
    if (rows.empty()) return std::nullopt;
    // Four bytes a pixel in the order blue, green, red, alpha, so green is at offset 1.
    const auto green = [&](int x, int y) { return pixels[y * bytesPerRow + x * 4 + 1]; };
    const int n = int(rows.size());
    // Starting at 3 and stopping 3 short of the width keeps both neighbours inside the row.
    for (int c = 3; c < std::min(width - 3, 320 * s); ++c) {
        int k = 0, j = 0;
        for (int y : rows) {
            const int g = green(c, y);
            // k counts rows where the column itself has the line's green, j rows where both
            // neighbours are darker. They are counted apart, so a row may add to one and not the
            // other.
            if (g >= 44 && g <= 62) ++k;
            if (green(c - 3, y) <= 43 && green(c + 3, y) <= 43) ++j;
        }
        // Shares of nine and seven tenths in whole numbers: of 13 rows, 12 must show the line and
        // 10 the dark ground. The column is in pixels of the frame; filmLines divides it by the
        // scale.
        if (10 * k >= 9 * n && 10 * j >= 7 * n) return FoundationKit::Rect(c, 0, 1, 1);
    }
    return std::nullopt;
}

namespace {

long long milliseconds(double seconds)
{
    // Cuts toward zero, so 16.9 ms prints as 16. Frames from shortly before the toggle can print
    // as negative.
    return (long long)std::trunc(seconds * 1000);
}

double longestGap(const std::vector<double>& times)
{
    double longest = 0;
    // Fewer than two times have no gap, and the answer stays 0.
    for (std::size_t i = 1; i < times.size(); ++i) longest = std::max(longest, times[i] - times[i - 1]);
    return longest;
}

} // namespace

std::vector<std::string> filmLines(bool listShown, const std::vector<Watch::Frame>& frames, double toggledAt,
                                   const std::vector<double>& beats, int scale)
{
    struct Mark {
        double time;
        std::optional<double> x;
    };
    std::vector<Mark> marks;
    for (const auto& frame : frames) {
        // The 20 ms before the toggle are kept so that the first move has a resting place to be
        // compared with.
        if (frame.time < toggledAt - 0.02 || frame.time > toggledAt + 0.8) continue;
        std::optional<double> x;
        if (frame.box) x = frame.box->minX() / double(std::max(1, scale));
        marks.push_back({frame.time - toggledAt, x});
    }
    std::vector<double> changes;
    // A change is any difference from the mark before, also when the edge appears or is lost.
    // Exact comparison holds because equal columns are divided by the same scale.
    for (std::size_t i = 1; i < marks.size(); ++i)
        if (marks[i].x != marks[i - 1].x) changes.push_back(marks[i].time);
    // Changes at 50.5, 67.2 and 300.9 ms give a span of 250 ms, but only the first two fall in the
    // burst, with a longest gap of 16 ms. front() is reached only when there is a change.
    std::vector<double> burst;
    for (double change : changes)
        if (change <= changes.front() + 0.2) burst.push_back(change);
    std::vector<double> counted;
    for (double beat : beats)
        if (beat >= toggledAt && beat <= toggledAt + 0.6) counted.push_back(beat);

    const double first = changes.empty() ? 0 : changes.front();
    const double span = changes.empty() ? 0 : changes.back() - changes.front();
    std::string moved = std::string("film sidebar ") + (listShown ? "shown" : "hidden") + ": moved in " +
        std::to_string(changes.size()) + " frames over " + std::to_string(milliseconds(span)) + " ms from " +
        std::to_string(milliseconds(first)) + " ms after it was asked; in its first 200 ms, " +
        std::to_string(burst.size()) + " frames never more than " + std::to_string(milliseconds(longestGap(burst))) +
        " ms apart";
    std::string thread = "film main thread: " + std::to_string(counted.size()) + " beats in 600 ms, the longest wait " +
        std::to_string(milliseconds(longestGap(counted))) + " ms";
    std::string places = "film places:";
    for (const auto& mark : marks) {
        char x[32] = "-";
        if (mark.x) std::snprintf(x, sizeof x, "%.1f", *mark.x);
        places += " " + std::to_string(milliseconds(mark.time)) + ":" + x;
    }
    return {moved, thread, places};
}

namespace {

void printLine(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

AsyncKit::Task<void> filmSidebar(QWidget* window, MainWindowCoordinator& shell)
{
    const std::string cannot = "film: the window cannot be recorded";
    if (!window || !CaptureKit::SelfTest::mayRecordScreen()) {
        printLine(cannot);
        co_return;
    }
    std::optional<CaptureKit::Window> found;
    try {
        const auto content = CaptureKit::X11Backend::shared()->shareableContent();
        // If listing throws or no window has this id, found stays empty and the one message below
        // covers both cases.
        for (const auto& listed : content.windows)
            if (listed.windowID == std::uint32_t(window->winId())) found = listed;
    } catch (const std::exception&) {
    }
    if (!found) {
        printLine(cannot);
        co_return;
    }
    const CaptureKit::ContentFilter alone{CaptureKit::ContentFilter::WindowContent{*found}};
    const int scale = std::max(1, int(std::lround(alone.pointPixelScale())));
    CaptureKit::StreamConfiguration configuration;
    // The menu bar sits inside our window: the band is counted from below it, as from a window's own top.
    int menu = 0;
    // A QRect's bottom() is its last row, hence the 1: a menu bar 24 high at the top ends at row
    // 23 and gives 24.
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuWidget() && main->menuWidget()->isVisible())
        menu = std::max(0, main->menuWidget()->geometry().bottom() + 1);
    const int wide = int(std::trunc(alone.contentRect().width()));
    const int high = int(std::trunc(alone.contentRect().height()));
    configuration.width = wide * scale;
    configuration.height = high * scale;
    configuration.fps = 120;
    configuration.minimumFrameInterval = 1.0 / 120;
    const int skipped = menu * scale;
    // The menu's rows are skipped by moving the start and shortening the height by the same
    // amount. With a menu of 24 at scale 2, the band begins at row 48 + 124 = 172 of the frame;
    // columns are not shifted.
    auto watch = std::make_shared<Watch>([scale, skipped](const std::uint8_t* pixels, int width, int height,
                                                          std::ptrdiff_t bytesPerRow) -> std::optional<FoundationKit::Rect> {
        if (!pixels || height <= skipped) return std::nullopt;
        return listEdge(pixels + skipped * bytesPerRow, width, height - skipped, bytesPerRow, scale);
    });
    std::unique_ptr<CaptureKit::CaptureStream> stream;
    std::string failure;
    try {
        stream = CaptureKit::X11CaptureStream::make(alone, configuration);
        stream->startCapture(watch->handlers());
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty() || !stream) {
        printLine("film: " + failure);
        co_return;
    }

    auto pulse = std::make_shared<MeasuringPulse>(CaptureKit::SelfTest::refreshRate(window->screen()));
    pulse->start();
    // Gives the stream time to deliver frames of the list at rest before the toggle.
    co_await pause(0.4);
    // Taken before the call, so the time toggleList itself needs counts toward the first move.
    const double toggledAt = CaptureKit::hostTime();
    shell.toggleList();
    // Longer than the 0.8 s of frames and 0.6 s of beats that filmLines looks at.
    co_await pause(0.9);
    pulse->stop();
    try {
        stream->stopCapture();
    } catch (const std::exception&) {
    }
    watch->settle();
    std::vector<Watch::Frame> frames;
    {
        std::lock_guard guard(watch->lock);
        frames = watch->kept;
    }
    const std::vector<std::string> lines = filmLines(shell.state().isListShown(), frames, toggledAt, pulse->beats, scale);
    for (const auto& line : lines) printLine(line);
}

} // namespace VantrelApp::SelfTest
