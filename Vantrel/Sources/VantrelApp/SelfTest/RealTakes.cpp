/*
 * Records the real screen for about two seconds per source and judges the outcome. realTakes picks
 * a display, an area of it and a window, and oneTake records each in turn while a script feeds a
 * tone as the microphone and posts two presses. The recording, its cursor track, the movie file
 * and an export of it then go to the judge functions, which only compare numbers and word the
 * result. Their bounds follow the script's waits, so a changed wait needs changed bounds. Recorder
 * start and stop run on the pool, widgets and presses on the main thread.
 */
#include "VantrelApp/SelfTest/RealTakes.h"

#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/Runner.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <CaptureKit/CaptureSource.h>
#include <CaptureKit/CursorTracker.h>
#include <CaptureKit/DisplayScreen.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/PostedPress.h>
#include <CaptureKit/SourceCatalog.h>
#include <FoundationKit/Date.h>
#include <MediaKit/Exporter.h>
#include <MediaKit/MediaReader.h>
#include <RodeDid/CursorStyle.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>

#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <variant>

#include <unistd.h>

namespace VantrelApp::SelfTest {

namespace {

std::string realFixed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const char* yes(bool value)
{
    return value ? "true" : "false";
}

// 0.1 s of a 440 Hz tone at a quarter of full level, 48 kHz mono: 44 whole periods, so blocks join smoothly.
std::vector<float> voiceBlock()
{
    std::vector<float> samples(4800);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.25 * std::sin(2 * std::numbers::pi * 440 * double(i) / 48000));
    return samples;
}

// Hands the recorder a block of the voice every 0.1 s, on the block count's clock, until cancelled.
AsyncKit::Task<void> feedVoice(std::shared_ptr<CaptureKit::Recorder> recorder)
{
    const double start = CaptureKit::hostTime();
    const std::vector<float> block = voiceBlock();
    for (std::int64_t n = 0;; ++n) {
        if (AsyncKit::isCancelled()) co_return;
        CaptureKit::SoundBuffer buffer;
        buffer.channels = 1;
        buffer.samples = block;
        // The stamp comes from the count and not from the clock: block 3 is stamped start + 0.3 s
        // even if the pauses ran long. Stamps therefore join without gaps or overlaps.
        buffer.time = start + double(n * 4800) / 48000;
        recorder->feed(std::move(buffer), CaptureKit::StreamOutputType::microphone);
        co_await pause(0.1);
    }
}

// A wait of the press script; one cut short ends the take.
AsyncKit::Task<void> scriptWait(double seconds)
{
    co_await pause(seconds);
    // Turns a cancelled wait into an exception, so that the script stops there and oneTake goes
    // through its own handler.
    if (AsyncKit::isCancelled()) throw std::runtime_error("the take's wait was cut short");
}

// One source to record, with the name used in its result lines and its folder.
struct RealTake {
    std::string name;
    CaptureKit::CaptureSource source;
};

// Makes one take from start to export. Verdicts are printed as they are reached, so a failure
// halfway adds one failed line after those already out. Whatever happens, the end of the function
// waits for the voice and then clears the folder.
AsyncKit::Task<void> oneTake(const CaptureKit::SourceCatalog& catalog, RealTake take, std::filesystem::path folder,
                             double scale)
{
    const std::string name = "real " + take.name;
    const std::filesystem::path here = folder / ("Real " + take.name);
    std::error_code ignored;
    // Leftovers of an earlier run go first; with the error code given, a folder that does not
    // exist is no failure.
    std::filesystem::remove_all(here, ignored);

    std::unique_ptr<CaptureKit::CursorTracker> tracker;
    auto recorder = std::make_shared<CaptureKit::Recorder>();
    std::optional<AsyncKit::TaskHandle<void>> voice;
    std::unique_ptr<QWidget> panel;
    std::exception_ptr failure;
    try {
        std::filesystem::create_directories(here / "cursors");
        // Stays empty for a display or an area, which have no single window for the tracker to
        // follow.
        std::optional<std::uint32_t> windowID;
        if (auto* window = std::get_if<CaptureKit::CaptureSource::WindowSource>(&take.source.value))
            windowID = window->window.windowID;
        tracker = std::make_unique<CaptureKit::CursorTracker>(take.source.area(), windowID, here / "cursors");
        // The tracker runs before the recorder starts, so it covers the recording's first moment.
        // It learns the real start and duration only in finish, after the recorder has stopped.
        tracker->start();
        // Set before start, since feedVoice supplies the microphone's sound.
        recorder->microphoneIsFed = true;
        const CaptureKit::SourceCatalog::Capture capture = catalog.capture(take.source);
        const RodeDid::Sound sound{true, true};

        co_await AsyncKit::onPool();
        // A failure is carried over to the main thread and thrown again there. Thrown from the
        // pool, it would leave the rest of the function, including the end of a widget, on a pool
        // thread, and co_await is not allowed in a handler.
        std::exception_ptr startFailure;
        CaptureKit::Recorder::Shape shape;
        try {
            shape = recorder->start(capture.filter, capture.crop, 60, sound, here / "screen.mov");
        } catch (...) {
            startFailure = std::current_exception();
        }
        co_await AsyncKit::onMain();
        if (startFailure) std::rethrow_exception(startFailure);

        voice = AsyncKit::spawn(AsyncKit::mainExecutor(), feedVoice(recorder));
        // The script's clock: press down at 0.7 s, up at 0.85, the own-window press at 1.2, up at
        // 1.3, and the end at 2.0. judgeClick, judgeOwnPress and judgeRecorded expect these times.
        co_await scriptWait(0.7);
        CaptureKit::PostedPress::post(0, true, 0);
        co_await scriptWait(0.15);
        CaptureKit::PostedPress::post(0, false, 0);
        co_await scriptWait(0.35);
        // Never shown: it only lends the press an id of one of our windows.
        panel = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        panel->setAttribute(Qt::WA_ShowWithoutActivating);
        panel->resize(8, 8);
        // Asking for winId() makes Qt create the native window, although the widget is not shown.
        const auto panelID = std::uint32_t(panel->winId());
        CaptureKit::PostedPress::post(0, true, panelID);
        co_await scriptWait(0.1);
        CaptureKit::PostedPress::post(0, false, panelID);
        co_await scriptWait(0.7);
        // The voice is told to end before the recorder stops; the task itself is awaited at the
        // end of the function.
        voice->cancel();

        co_await AsyncKit::onPool();
        // Same path as at the start: stop on the pool, and a failure thrown again on the main
        // thread.
        std::exception_ptr stopFailure;
        CaptureKit::Recorder::Summary summary;
        try {
            summary = recorder->stop();
        } catch (...) {
            stopFailure = std::current_exception();
        }
        co_await AsyncKit::onMain();
        if (stopFailure) std::rethrow_exception(stopFailure);

        // Needs the recorder's summary, so that the pointer's times can be set against the
        // recording's own start and length.
        const CaptureKit::CursorTracker::Outcome outcome = tracker->finish(summary.start, summary.duration);
        RodeDid::Take record;
        record.name = "Real " + take.name;
        record.created = FoundationKit::Date::now();
        record.duration = summary.duration;
        record.source.kind = take.source.kind();
        record.source.title = take.name;
        record.source.width = shape.pointSize.width;
        record.source.height = shape.pointSize.height;
        record.source.pixelWidth = shape.pixelWidth;
        record.source.pixelHeight = shape.pixelHeight;
        record.fps = 60;
        record.style = RodeDid::CursorStyle();
        record.folder = here;
        outcome.track.write(here / "cursor.json");
        try {
            RodeDid::TakeLibrary::save(record);
        } catch (const std::exception&) {
            // The lines below still say what was recorded.
        }

        const auto area = take.source.area();
        const Verdict recorded = judgeRecorded(summary, shape, expectedPixels({area.width(), area.height()}, scale));
        check(name + ": recorded", recorded.passed, recorded.detail);
        const Verdict pointer = judgePointer(outcome.track, summary.duration, here / "cursors");
        check(name + ": pointer followed", pointer.passed, pointer.detail);
        const Verdict click = judgeClick(outcome.track);
        check(name + ": click timed", click.passed, click.detail);
        const Verdict own = judgeOwnPress(outcome.ownPress, outcome.track);
        check(name + ": a click on the app's own window stays out", own.passed, own.detail);

        Played movie;
        // The lengths are collected here because judgeSound reports them much later, after the
        // export.
        std::vector<double> movieTracks;
        {
            MediaKit::MediaReader reader(here / "screen.mov");
            movie.duration = reader.duration();
            if (!reader.videoTracks().empty()) {
                movie.width = int(reader.videoTracks().front().naturalSize.width);
                movie.height = int(reader.videoTracks().front().naturalSize.height);
            }
            for (const auto& track : reader.soundTracks()) movieTracks.push_back(track.duration);
        }
        const auto first = pictureAt(here / "screen.mov", 0);
        // Without a first picture there is no brightness to judge, so the take ends here and the
        // export is not tried.
        if (!first) throw std::runtime_error("the movie's first picture cannot be read");
        movie.brightness = brightness(*first);
        const Verdict plays = judgeFilePlays(movie, summary.duration, shape.pixelWidth);
        check(name + ": file plays", plays.passed, plays.detail);

        const double began = CaptureKit::hostTime();
        MediaKit::Exporter::Settings settings;
        settings.fps = 60;
        settings.codec = MediaKit::Exporter::Settings::Codec::h264;
        settings.height = 720;
        settings.sound = true;
        const MediaKit::Exporter::Progress nothing = [](double) {};
        auto exporter = std::make_shared<MediaKit::Exporter>();
        co_await MediaKit::Exporter::run(exporter, record, RodeDid::CursorStyle(), settings, here / "export.mp4", nothing);
        // Back to the main thread, whichever thread the export ended on.
        co_await AsyncKit::onMain();
        double exportedLength = 0;
        int exportTracks = 0;
        {
            MediaKit::MediaReader reader(here / "export.mp4");
            exportedLength = reader.duration();
            exportTracks = int(reader.soundTracks().size());
        }
        // The time given runs from before the settings are made until the export has been opened
        // and read again.
        const Verdict exported = judgeExported(exportedLength, summary.duration, CaptureKit::hostTime() - began);
        check(name + ": exported", exported.passed, exported.detail);

        Heard heard;
        heard.arrived = summary.heard;
        heard.movieTracks = movieTracks;
        heard.exportTracks = exportTracks;
        // From 0 to infinity means the whole export, whatever its length.
        heard.exportLevel = loudness(here / "export.mp4", 0, std::numeric_limits<double>::infinity());
        const Verdict sounded = judgeSound(heard);
        check(name + ": sound", sounded.passed, sounded.detail);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // On a failure before the script's own cancel the voice would go on for ever, and the wait
        // for it below would not end.
        if (voice) voice->cancel();
        check(name, false, describe(failure));
    }
    // Outside the handler, because co_await is not allowed in one. The voice is over before the
    // folder goes.
    if (voice) co_await *voice;
    // Setting the variable to anything, even to nothing, keeps the folder.
    if (!std::getenv("VANTREL_KEEP")) std::filesystem::remove_all(here, ignored);
}

} // namespace

// The mean brightness from 0 to 1, found by letting Qt shrink the picture smoothly to one pixel.
// 765 is 3 times 255: a pixel of 51, 51, 51 gives 153 / 765 = 0.2. A null picture counts as black.
double brightness(const QImage& picture)
{
    if (picture.isNull()) return 0;
    const QImage one = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                           .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (one.isNull()) return 0;
    const QRgb pixel = one.pixel(0, 0);
    return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 765.0;
}

// Where the recorder gives no size the answer is 0 by 0, which no real recording has, so
// judgeRecorded fails.
std::pair<int, int> expectedPixels(FoundationKit::Size points, double scale)
{
    return CaptureKit::Recorder::pixelSize(points, scale).value_or(std::pair<int, int>{0, 0});
}

// Compares areas, so 400 by 300 loses to 1000 by 200. Of two equal windows the earlier stays, and
// an empty list gives nothing.
std::optional<CaptureKit::Window> largestWindow(const std::vector<CaptureKit::Window>& windows)
{
    std::optional<CaptureKit::Window> largest;
    for (const auto& window : windows)
        if (!largest || window.frame.width() * window.frame.height() > largest->frame.width() * largest->frame.height())
            largest = window;
    return largest;
}

// The script's waits add up to 2.0 s; 1.9 to 2.8 allows for late starts and stops. Dropped frames
// are reported but do not fail the take.
Verdict judgeRecorded(const CaptureKit::Recorder::Summary& summary, const CaptureKit::Recorder::Shape& shape,
                      std::pair<int, int> expected)
{
    const bool passed = summary.frames >= 1 && summary.duration >= 1.9 && summary.duration <= 2.8
        && shape.pixelWidth == expected.first && shape.pixelHeight == expected.second;
    return {passed, std::to_string(summary.frames) + " frames (" + std::to_string(summary.dropped) + " dropped) in "
                        + realFixed("%.2f", summary.duration) + " s, " + std::to_string(shape.pixelWidth) + "×"
                        + std::to_string(shape.pixelHeight)};
}

// Wants a position within the first 0.02 s and none outside the recording, give or take a
// millisecond at its end. The first look must also have its picture on disk.
Verdict judgePointer(const RodeDid::CursorTrack& track, double duration, const std::filesystem::path& cursors)
{
    bool inside = true;
    for (double t : track.t) inside = inside && t >= 0 && t <= duration + 0.001;
    bool kept = false;
    if (!track.looks.empty() && track.looks.front().image) {
        auto picture = track.images.find(*track.looks.front().image);
        // A picture's name is one plain name inside the folder, never a path.
        if (picture != track.images.end()) {
            const std::filesystem::path file(picture->second.file);
            // An empty name, "." and ".." each equal their own filename(), so the comparison alone
            // would let them pass and they are ruled out one by one. A name such as "a/b.png"
            // fails it, as its filename() is "b.png".
            kept = file == file.filename() && !file.empty() && file != "." && file != ".."
                && std::filesystem::exists(cursors / file);
        }
    }
    const bool passed = !track.t.empty() && track.t.front() < 0.02 && inside && !track.looks.empty() && kept;
    const std::string kind = track.looks.empty() ? "none" : std::string(RodeDid::toString(track.looks.front().kind));
    return {passed, std::to_string(track.t.size()) + " positions, " + std::to_string(track.clicks.size()) + " clicks, "
                        + std::to_string(track.looks.size()) + " looks (" + kind + " first), picture kept: " + yes(kept)};
}

// Judges the first click only: down at 0.7 s give or take 0.25, held 0.15 s give or take 0.08.
// Without a click, down is reported as -1.
Verdict judgeClick(const RodeDid::CursorTrack& track)
{
    const bool any = !track.clicks.empty();
    const double down = any ? track.clicks.front().down : -1;
    const double held = any ? track.clicks.front().up - track.clicks.front().down : 0;
    const bool passed = any && std::abs(held - 0.15) < 0.08 && std::abs(down - 0.7) < 0.25;
    return {passed, std::to_string(track.clicks.size()) + " click, down at " + realFixed("%.2f", down) + " s, held "
                        + realFixed("%.0f", held * 1000) + " ms"};
}

// The press must be noticed near 1.2 s, and no click of the track may start within 0.15 s of it.
// If it was not noticed, -1 stands in, which is 2.2 s away and fails. The script's first press at
// 0.7 s is far enough off to stay in the track.
Verdict judgeOwnPress(std::optional<double> ownPress, const RodeDid::CursorTrack& track)
{
    const double own = ownPress.value_or(-1);
    bool apart = true;
    for (const auto& click : track.clicks) apart = apart && !(std::abs(click.down - own) < 0.15);
    const bool passed = std::abs(own - 1.2) < 0.3 && apart;
    return {passed, "own press at " + realFixed("%.2f", own) + " s, " + std::to_string(track.clicks.size())
                        + " click in the take"};
}

// Brightness above 0.01 rules out a movie that is all black. Only the width is compared; the
// height is just reported.
Verdict judgeFilePlays(const Played& movie, double recorded, int shapeWidth)
{
    const bool passed = std::abs(movie.duration - recorded) < 0.05 && movie.width == shapeWidth && movie.brightness > 0.01;
    return {passed, realFixed("%.2f", movie.duration) + " s, " + std::to_string(movie.width) + "×"
                        + std::to_string(movie.height) + ", brightness " + realFixed("%.2f", movie.brightness)};
}

// Only the length decides, to within 0.05 s; the time the export took is for the reader.
Verdict judgeExported(double exported, double recorded, double seconds)
{
    return {std::abs(exported - recorded) < 0.05,
            realFixed("%.2f", exported) + " s in " + realFixed("%.1f", seconds) + " s"};
}

// With a voice wanted, it must have reached the recorder, be audible in the export and lie there
// in exactly one track. With none wanted, the microphone must have stayed silent. The computer's
// sound is reported only, since nothing in the script plays any.
Verdict judgeSound(const Heard& heard)
{
    const bool passed = heard.voiceWanted
        ? heard.arrived.microphone && heard.exportLevel > 0.01 && heard.exportTracks == 1
        : !heard.arrived.microphone;
    std::string tracks;
    for (double length : heard.movieTracks) tracks += (tracks.empty() ? "" : " and ") + realFixed("%.2f", length);
    return {passed, std::string("voice written: ") + yes(heard.arrived.microphone) + ", the computer's sound arrived: "
                        + yes(heard.arrived.system) + ", tracks in the take: " + tracks + " s, export level "
                        + realFixed("%.3f", heard.exportLevel)};
}

namespace {

// A window of the check's own, bright and patterned, for a screen that shows nothing else to record.
class Scenery : public QWidget {
public:
    explicit Scenery(const FoundationKit::Rect& frame)
    {
        setWindowTitle("Vantrel self-check: recorded by real-takes");
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Moved 40 points in from the display's corner.
        setGeometry(int(frame.origin.x) + 40, int(frame.origin.y) + 40, 800, 600);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(235, 235, 228));
        const QColor colours[] = {QColor(214, 86, 52), QColor(60, 140, 200), QColor(90, 170, 80)};
        // Twelve bars in three rows; row and colour both come from i % 3, so each row has one
        // colour. The last bar ends at 740 of 800 across and the lowest row at 480 of 600 down.
        for (int i = 0; i < 12; ++i) painter.fillRect(40 + i * 60, 60 + (i % 3) * 150, 40, 120, colours[i % 3]);
    }
};

// Turns the catalog's callback into a wait of about 10 s at most, and says whether the list came.
// The flag is shared, so a callback that comes after the wait has ended still has something to
// write to.
AsyncKit::Task<bool> listedAfresh(CaptureKit::SourceCatalog& catalog)
{
    auto listed = std::make_shared<bool>(false);
    catalog.refresh([listed] { *listed = true; });
    for (int i = 0; i < 500 && !*listed; ++i) co_await pause(0.02);
    co_return *listed;
}

} // namespace

// The takes run one after the other, as they share one screen and one pointer.
AsyncKit::Task<void> realTakes(std::filesystem::path folder)
{
    CaptureKit::SourceCatalog::Options options;
    options.wantsThumbnails = false;
    auto catalog = std::make_unique<CaptureKit::SourceCatalog>(nullptr, options);
    // The answer is not needed: without a list there are no displays, and the next test reports
    // that.
    co_await listedAfresh(*catalog);

    if (catalog->displays().empty()) {
        check("real takes", false, catalog->error().value_or("no display"));
        co_return;
    }
    CaptureKit::Display display = catalog->displays().front();
    auto window = largestWindow(catalog->windows());
    std::unique_ptr<Scenery> scenery;
    if (!window) {
        // Nothing of another program to record: a window of our own, listed and recorded like another's.
        scenery = std::make_unique<Scenery>(display.frame);
        scenery->show();
        // The options are changed before the second catalog is made, because the first was built
        // with the earlier ones.
        options.ownProcessID = -1;
        catalog = std::make_unique<CaptureKit::SourceCatalog>(nullptr, options);
        // Up to 20 looks, as the window system may take a moment to list a new window. It is known
        // by this process's id, and a look whose list did not come in time is passed over.
        for (int look = 0; look < 20 && !window; ++look) {
            co_await pause(0.1);
            const bool listed = co_await listedAfresh(*catalog);
            if (!listed) continue;
            for (const auto& offered : catalog->windows())
                if (offered.owningApplication && offered.owningApplication->processID == std::int64_t(::getpid()))
                    window = offered;
        }
        // Painted before anything is recorded.
        co_await pause(0.3);
        // Taken again from the new catalog, so display and window come from the same listing.
        if (!catalog->displays().empty()) display = catalog->displays().front();
    }
    std::vector<RealTake> takes{{"display", CaptureKit::CaptureSource::display(display)},
                                {"area", CaptureKit::CaptureSource::region(display, FoundationKit::Rect(100, 100, 400, 300))}};
    if (window)
        takes.push_back({"window", CaptureKit::CaptureSource::window(*window)});
    else
        say("skip  real window: no window of another program is on the screen, and the check's own did not show");
    QScreen* screen = CaptureKit::screenOf(display);
    // Without a matching screen a scale of 2 is assumed; it only affects the pixel size the
    // recording is compared with.
    const double scale = screen ? screen->devicePixelRatio() : 2;
    for (const auto& take : takes) co_await oneTake(*catalog, take, folder, scale);
}

} // namespace VantrelApp::SelfTest
