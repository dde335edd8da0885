/*
 * Runs the capture code against a real X display and, for sound, a real sound server, using other
 * programs as the outside world: xlogo windows to capture, xdotool for keys and window moves,
 * paplay for tones. A test usually refreshes the SourceCatalog, turns a source into a filter and
 * crop, hands these to a Recorder, and then reads the movie back with ffmpeg or ffprobe. The
 * catalog must be refreshed before it is asked for displays or windows. The tests share one
 * display, so windows are placed apart and the global key is released after use.
 */
#include "MovieProbe.h"

#include <CaptureKit/DisplayScreen.h>
#include <CaptureKit/Recorder.h>
#include <CaptureKit/SourceCatalog.h>
#include <CaptureKit/StopHotKey.h>
#include <CaptureKit/WindowBoundsTracker.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QPainter>
#include <QTimer>
#include <cmath>
#include <iostream>
#include <QProcess>
#include <QWidget>
#include <QWindow>

using namespace CaptureKit;

namespace {

// Another program's window on the test display, closed when the test ends.
class ForeignWindow {
public:
    ForeignWindow(const QString& geometry, const QString& colour = "green")
    {
        // Background and foreground get the same colour, so the logo vanishes and the window is
        // one flat colour that can be checked at a single pixel.
        process_.start("xlogo", {"-geometry", geometry, "-bg", colour, "-fg", colour});
        // This waits for the process, not for its window, which may appear later; listedWindowOf()
        // refreshes repeatedly for that reason.
        process_.waitForStarted(10000);
    }
    ~ForeignWindow()
    {
        // Ending the process closes its X connection, and the server then removes its windows.
        // Waiting for the end keeps it from lingering into the next test.
        process_.kill();
        process_.waitForFinished(10000);
    }
    qint64 pid() const { return process_.processId(); }

private:
    QProcess process_;
};

// Refreshes until the window of the given process is listed.
std::optional<Window> listedWindowOf(SourceCatalog& catalog, qint64 pid)
{
    std::optional<Window> found;
    // Two waits are nested: the inner one lets a single refresh complete, and the outer one starts
    // another refresh until the window turns up or 20 seconds are over. On a timeout the result is
    // empty, which callers check with ASSERT_TRUE.
    TestSupport::waitUntil([&] {
        bool done = false;
        catalog.refresh([&] { done = true; });
        TestSupport::waitUntil([&] { return done; }, 20000);
        // A window without an owning application is passed over, since there is no process to
        // compare.
        for (const auto& window : catalog.windows())
            if (window.owningApplication && window.owningApplication->processID == pid) found = window;
        return found.has_value();
    }, 20000);
    return found;
}

// Returns void because ASSERT_TRUE can only be used in a function that returns nothing.
void refreshAndWait(SourceCatalog& catalog)
{
    bool done = false;
    catalog.refresh([&] { done = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }, 20000));
}

Recorder::Summary recordFor(Recorder& recorder, int milliseconds)
{
    // The deadline is what ends the wait; the extra second given to waitUntil() is only a limit
    // that should not be reached. Waiting this way instead of sleeping lets callbacks on this
    // thread run during the take.
    QDeadlineTimer deadline(milliseconds);
    TestSupport::waitUntil([&] { return deadline.hasExpired(); }, milliseconds + 1000);
    return recorder.stop();
}

// Compares the file with what the recorder said about it: the pixel size from start() and the
// length from stop(). The stream count covers sound too, so a take with both sounds expects 3, and
// the picture must be the first stream.
void expectMovie(const std::filesystem::path& file, const Recorder::Shape& shape, const Recorder::Summary& summary,
                 int fps, std::size_t streams = 1)
{
    auto probe = MovieProbe::read(file);
    ASSERT_TRUE(probe.ok) << file;
    ASSERT_EQ(probe.streams.size(), streams);
    const auto& video = probe.streams[0];
    EXPECT_EQ(video.codecType, "video");
    EXPECT_EQ(video.width, shape.pixelWidth);
    EXPECT_EQ(video.height, shape.pixelHeight);
    EXPECT_EQ(video.primaries, "bt709");
    EXPECT_EQ(video.transfer, "bt709");
    EXPECT_EQ(video.matrix, "bt709");
    // Allows one frame plus 30 ms: about 0.047 s at 60 frames a second and 0.063 s at 30.
    EXPECT_NEAR(probe.duration, summary.duration, 1.0 / fps + 0.03);
}

// The first frame of a movie as RGB bytes, read by the ffmpeg command.
QImage firstFrame(const std::filesystem::path& file)
{
    // Written beside the movie under a fixed name, and -y replaces an earlier one, so a second
    // call for the same folder overwrites the first picture.
    auto png = file.parent_path() / "first.png";
    QProcess::execute("ffmpeg", {"-v", "error", "-y", "-i", QString::fromStdString(file.string()), "-frames:v", "1",
                                 QString::fromStdString(png.string())});
    // If ffmpeg wrote nothing, the image that comes back is null.
    return QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(X11_SourceCatalog, ListsTheDisplayAndAnotherProgramsWindowWithThumbnails)
{
    ForeignWindow foreign("400x300+120+80");
    SourceCatalog catalog;
    auto window = listedWindowOf(catalog, foreign.pid());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->owningApplication->applicationName, "XLogo");
    EXPECT_EQ(window->frame.size, (FoundationKit::Size{400, 300}));
    ASSERT_FALSE(catalog.displays().empty());
    // The size is fixed here, so the test display has to be 1920 by 1080.
    EXPECT_EQ(catalog.displays().front().frame.size, (FoundationKit::Size{1920, 1080}));
    ASSERT_TRUE(catalog.own());

    auto displayPicture = catalog.thumbnails().find(CaptureSource::display(catalog.displays().front()).id());
    ASSERT_NE(displayPicture, catalog.thumbnails().end());
    // Scaled to 520 wide: 1080 * 520 / 1920 is 292.5, which comes out as 292. The window below
    // gives 300 * 520 / 400 = 390.
    EXPECT_EQ(displayPicture->second->size(), QSize(520, 292));
    auto windowPicture = catalog.thumbnails().find(CaptureSource::window(*window).id());
    ASSERT_NE(windowPicture, catalog.thumbnails().end());
    EXPECT_EQ(windowPicture->second->size(), QSize(520, 390));
    // The centre of the 520 by 390 picture, well away from borders.
    QColor middle = windowPicture->second->pixelColor(260, 195);
    EXPECT_GT(middle.green(), 100);
    EXPECT_LT(middle.red(), 60);
}

TEST(X11_Recorder, DisplayRegionAndWindowMoviesHaveTheirSizes)
{
    // Both sides are odd. The window movie further down is expected at 300 by 210, one pixel less
    // each way.
    ForeignWindow foreign("301x211+300+200");
    SourceCatalog catalog;
    auto window = listedWindowOf(catalog, foreign.pid());
    ASSERT_TRUE(window);
    const auto& display = catalog.displays().front();

    {
        // Each of these blocks has its own Recorder and folder, and the recorder is destroyed at
        // the closing brace before the next one starts.
        auto capture = catalog.capture(CaptureSource::display(display));
        auto file = TestSupport::makeTempFolder("display") / "screen.mov";
        Recorder recorder;
        auto shape = recorder.start(capture.filter, capture.crop, 60, {}, file);
        // Pixels and the size in the inner braces agree, so on this display one unit of the
        // capture is one pixel.
        EXPECT_EQ(shape, (Recorder::Shape{1920, 1080, {1920, 1080}}));
        auto summary = recordFor(recorder, 3000);
        EXPECT_NEAR(summary.duration, 3, 0.5);
        EXPECT_GT(summary.frames, 0);
        expectMovie(file, shape, summary, 60);
    }

    {
        auto capture = catalog.capture(CaptureSource::region(display, {100, 50, 640, 360}));
        auto file = TestSupport::makeTempFolder("region") / "screen.mov";
        Recorder recorder;
        auto shape = recorder.start(capture.filter, capture.crop, 30, {}, file);
        EXPECT_EQ(shape, (Recorder::Shape{640, 360, {640, 360}}));
        auto summary = recordFor(recorder, 3000);
        EXPECT_NEAR(summary.duration, 3, 0.5);
        expectMovie(file, shape, summary, 30);
    }
    {
        auto capture = catalog.capture(CaptureSource::window(*window));
        auto file = TestSupport::makeTempFolder("window") / "screen.mov";
        Recorder recorder;
        auto shape = recorder.start(capture.filter, capture.crop, 60, {}, file);
        EXPECT_EQ(shape.pixelWidth, 300);
        EXPECT_EQ(shape.pixelHeight, 210);
        auto summary = recordFor(recorder, 3000);
        expectMovie(file, shape, summary, 60);
        // The centre of the 300 by 210 movie; green there shows that the window itself was
        // recorded, not just a picture of the right size.
        QColor middle = firstFrame(file).pixelColor(150, 105);
        EXPECT_GT(middle.green(), 100);
    }
}

TEST(X11_Recorder, OurOwnWindowsAreLeftOutOfADisplayRecording)
{
    // Away from the windows of the other tests that share the display.
    ForeignWindow foreign("400x400+1100+100", "green");
    SourceCatalog catalog;
    ASSERT_TRUE(listedWindowOf(catalog, foreign.pid()));

    // A window of ours, bright magenta, over the middle of the other program's window.
    QWidget ours;
    // The catalog was last refreshed before this window was shown, so leaving it out cannot depend
    // on finding it in the catalog's list.
    ours.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ours.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    ours.setPalette(palette);
    ours.setGeometry(1200, 200, 200, 200);
    ours.show();
    // Visible only means that Qt was told to show it; exposed means the window system has it on
    // the screen. Without this the recording could start before there was anything to leave out.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ours.isVisible() && ours.windowHandle()->isExposed(); }, 10000));
    QDeadlineTimer settle(500);
    TestSupport::waitUntil([&] { return settle.hasExpired(); }, 1000);

    // The region starts at 1000, 0, so our window at 1200, 200 covers 200 to 400 of the frame both
    // ways, and the green window at 1100, 100 covers 100 to 500. Pixel 300, 300 is the middle of
    // both.
    auto capture = catalog.capture(CaptureSource::region(catalog.displays().front(), {1000, 0, 800, 800}));
    auto file = TestSupport::makeTempFolder("own") / "screen.mov";
    Recorder recorder;
    auto shape = recorder.start(capture.filter, capture.crop, 30, {}, file);
    auto summary = recordFor(recorder, 1000);
    expectMovie(file, shape, summary, 30);

    QImage frame = firstFrame(file);
    ASSERT_FALSE(frame.isNull());
    int magenta = 0;
    // Looking at one pixel in four each way is enough: a 200 by 200 window would still be hit
    // about 2500 times.
    for (int y = 0; y < frame.height(); y += 4)
        for (int x = 0; x < frame.width(); x += 4) {
            QColor c = frame.pixelColor(x, y);
            // Wide limits instead of the exact colour, because encoding to video and back shifts
            // the values.
            if (c.red() > 180 && c.green() < 80 && c.blue() > 180) ++magenta;
        }
    EXPECT_EQ(magenta, 0);
    QColor under = frame.pixelColor(300, 300);  // where our window is: the other program's green
    EXPECT_GT(under.green(), 100);
    EXPECT_LT(under.red(), 80);
}

// One test holds the key at a time: the key is the whole display's.
TEST(X11_Recorder, TheHotKeyStopsARecording)
{
    SourceCatalog catalog;
    refreshAndWait(catalog);
    ASSERT_FALSE(catalog.displays().empty());
    auto capture = catalog.capture(CaptureSource::region(catalog.displays().front(), {0, 0, 320, 240}));
    auto file = TestSupport::makeTempFolder("hotkey") / "screen.mov";
    Recorder recorder;
    auto shape = recorder.start(capture.filter, capture.crop, 30, {}, file);
    StopHotKey key;
    int presses = 0;
    std::optional<Recorder::Summary> summary;
    // The first two presses are only counted, so that the plain press and the Caps Lock press
    // leave the recording running. The third releases the key and stops the recorder from inside
    // the key's own action.
    key.action = [&] {
        if (++presses < 3) return;
        key.disable();
        summary = recorder.stop();
    };
    key.enable();
    ASSERT_TRUE(key.isEnabled());

    // A second holder of the same combination is refused.
    StopHotKey rival;
    rival.enable();
    // The refusal shows only in isEnabled(), so a caller has to ask after enable().
    EXPECT_FALSE(rival.isEnabled());

    QProcess::execute("xdotool", {"key", "ctrl+alt+super+r"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presses == 1; }, 10000));
    // With Caps Lock or Num Lock on, the key still works.
    QProcess::execute("xdotool", {"key", "Caps_Lock", "ctrl+alt+super+r", "Caps_Lock"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presses == 2; }, 10000));
    // An X key grab matches the exact state of the modifiers, so a lock that is on makes a
    // different combination for the server. The closing Num_Lock turns the lock off again for the
    // tests that follow on this display.
    QProcess::execute("xdotool", {"key", "Num_Lock", "ctrl+alt+super+r", "Num_Lock"});
    // Waits for the summary and not for a third press, because the summary is set last, once
    // stop() has returned.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return summary.has_value(); }, 20000));
    EXPECT_FALSE(key.isEnabled());
    expectMovie(file, shape, *summary, 30);

    // The refused holder can take the combination now that the first has let go; disabling it
    // afterwards leaves the key free.
    rival.enable();
    EXPECT_TRUE(rival.isEnabled());
    rival.disable();
}

TEST(Sound_Recorder, ComputerSoundAndMicrophoneBecomeTracksInOrder)
{
    // Something to hear on the computer: a tone played into the default sink for the whole take.
    auto folder = TestSupport::makeTempFolder("sound");
    auto tone = folder / "tone.wav";
    // execute() returns when ffmpeg has ended, so the tone file is complete before it is played.
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=8",
                                           "-ar", "48000", "-ac", "2", QString::fromStdString(tone.string())}), 0);
    QProcess player;
    player.start("paplay", {QString::fromStdString(tone.string())});
    ASSERT_TRUE(player.waitForStarted(10000));

    SourceCatalog catalog;
    refreshAndWait(catalog);
    auto capture = catalog.capture(CaptureSource::region(catalog.displays().front(), {0, 0, 320, 240}));
    auto file = folder / "screen.mov";
    Recorder recorder;
    // The two flags ask for the computer's sound and the microphone, which is why three streams
    // are expected below.
    auto shape = recorder.start(capture.filter, capture.crop, 30, {true, true}, file);
    // The null sink's monitor starts late: record long enough to hear it.
    auto summary = recordFor(recorder, 4000);
    player.kill();
    player.waitForFinished(10000);

    EXPECT_EQ(summary.sound, (RodeDid::Sound{true, true}));
    EXPECT_TRUE(summary.heard.system);
    expectMovie(file, shape, summary, 30, 3);
    auto probe = MovieProbe::read(file);
    ASSERT_EQ(probe.streams.size(), 3u);
    EXPECT_EQ(probe.streams[1].codecName, "aac");
    // The computer's sound comes first with two channels and the microphone second with one, so
    // the channel counts also prove the order.
    EXPECT_EQ(probe.streams[1].channels, 2);
    EXPECT_EQ(probe.streams[2].codecName, "aac");
    EXPECT_EQ(probe.streams[2].channels, 1);

    // The computer's track holds the tone, not only the silence that fills its late start.
    QProcess volume;
    // Stream 0:1 is the computer's track, after the picture. volumedetect reports through ffmpeg's
    // log at the info level, so the log must not be quieter here, and it is read from standard
    // error.
    volume.start("ffmpeg", {"-v", "info", "-nostdin", "-i", QString::fromStdString(file.string()), "-map", "0:1",
                            "-af", "volumedetect", "-f", "null", "-"});
    ASSERT_TRUE(volume.waitForFinished(60000));
    QString report = QString::fromUtf8(volume.readAllStandardError());
    auto at = report.indexOf("max_volume:");
    // indexOf() gives -1 when the label is missing, and the cut below would then start at an
    // unrelated place.
    ASSERT_GE(at, 0) << report.toStdString();
    // The label is 11 characters long. From "max_volume: -18.1 dB" the cut leaves " -18.1 dB",
    // trimming drops the leading space, and the first word is -18.1.
    double loudest = report.mid(at + 11).trimmed().section(' ', 0, 0).toDouble();
    EXPECT_GT(loudest, -30.0);
}

TEST(X11_Recorder, AStillScreenSendsFewFramesAndStillLastsUntilTheStop)
{
    SourceCatalog catalog;
    refreshAndWait(catalog);
    // A corner no other test draws in.
    auto capture = catalog.capture(CaptureSource::region(catalog.displays().front(), {1600, 900, 320, 180}));
    auto file = TestSupport::makeTempFolder("still") / "screen.mov";
    Recorder recorder;
    auto shape = recorder.start(capture.filter, capture.crop, 30, {}, file);
    auto summary = recordFor(recorder, 2000);
    // Two seconds at 30 frames a second would be 60 pictures if an unchanged screen were sent
    // again and again. The next check shows that the movie still keeps its full length.
    EXPECT_LT(summary.frames, 15);
    EXPECT_NEAR(summary.duration, 2, 0.4);
    expectMovie(file, shape, summary, 30);
}

TEST(X11_Recorder, AClosedWindowInterruptsItsRecordingWhichEndsThere)
{
    // Held by pointer so that the window can be closed in the middle of the take.
    auto foreign = std::make_unique<ForeignWindow>("320x240+600+650");
    SourceCatalog catalog;
    auto window = listedWindowOf(catalog, foreign->pid());
    ASSERT_TRUE(window);
    EXPECT_NE(screenOf(catalog.displays().front()), nullptr);
    // A display that matches no screen must give null, not the nearest one.
    EXPECT_EQ(screenOf(CaptureKit::Display{99, {5000, 5000, 10, 10}, "gone"}), nullptr);

    auto capture = catalog.capture(CaptureSource::window(*window));
    auto file = TestSupport::makeTempFolder("closed") / "screen.mov";
    Recorder recorder;
    std::optional<std::string> interruption;
    // Set before start(), so an interruption at any moment of the take is caught.
    recorder.onInterrupted = [&](std::string reason) { interruption = reason; };
    auto shape = recorder.start(capture.filter, capture.crop, 30, {}, file);
    QDeadlineTimer wait(1000);
    TestSupport::waitUntil([&] { return wait.hasExpired(); }, 2000);
    foreign.reset();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return interruption.has_value(); }, 10000));
    EXPECT_EQ(*interruption, "The window is no longer there.");
    // Lets another second go by after the break, so that a movie lasting until stop() would be
    // clearly longer than one ending at the break.
    QDeadlineTimer later(1000);
    TestSupport::waitUntil([&] { return later.hasExpired(); }, 2000);
    auto summary = recorder.stop();
    // The window is closed after about 1 s and stop() comes at 2 s or later, so 1.8 s separates
    // the two outcomes while leaving room for a late notice.
    EXPECT_LT(summary.duration, 1.8);  // ends at the break, not at the stop a second later
    expectMovie(file, shape, summary, 30);
}

TEST(X11_WindowBoundsTracker, FollowsAnotherProgramsWindowAsItMoves)
{
    ForeignWindow foreign("300x200+700+700");
    SourceCatalog catalog;
    auto window = listedWindowOf(catalog, foreign.pid());
    ASSERT_TRUE(window);
    QObject context;
    std::vector<WindowBoundsTracker::Snapshot> heard;
    auto token = WindowBoundsTracker::shared()->observe(window->windowID, &context,
                                                        [&](const WindowBoundsTracker::Snapshot& s) { heard.push_back(s); });
    // The first snapshot tells the position before the move and must be in before xdotool runs,
    // since the later check compares it with the last one.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !heard.empty(); }, 10000));
    EXPECT_EQ(heard.back().bounds.size, (FoundationKit::Size{300, 200}));
    EXPECT_TRUE(heard.back().isOnscreen);
    QProcess::execute("xdotool", {"windowmove", QString::number(window->windowID), "750", "720"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.size() >= 2; }, 10000));
    // Only a different origin is asked for, not exactly 750, 720.
    EXPECT_NE(heard.back().bounds.origin, heard.front().bounds.origin);
    EXPECT_TRUE(heard.back().isOnscreen);
    QProcess::execute("xdotool", {"windowminimize", QString::number(window->windowID)});
    // Hiding is delivered as one more snapshot with isOnscreen false, so the newest entry is the
    // one to look at.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !heard.back().isOnscreen; }, 10000));
}

namespace {

// The first moment (seconds from the track's start) where the track is louder than a whisper, read by ffmpeg.
double firstHeard(const std::filesystem::path& file, int track, int channels)
{
    QProcess decode;
    decode.start("ffmpeg", {"-v", "error", "-nostdin", "-i", QString::fromStdString(file.string()), "-map",
                            QString("0:%1").arg(track), "-f", "f32le", "-ar", "48000", "-"});
    if (!decode.waitForFinished(60000)) return -1;
    const QByteArray bytes = decode.readAllStandardOutput();
    // ffmpeg was asked for raw 32-bit little-endian floats, so its output can be read in place as
    // an array of samples.
    const auto* samples = reinterpret_cast<const float*>(bytes.constData());
    const qsizetype count = bytes.size() / qsizetype(sizeof(float));
    // Channels are interleaved, so dividing by their number gives the moment: in stereo, samples
    // 4800 and 4801 both belong to moment 2400, which is 0.05 s at 48000 a second.
    for (qsizetype i = 0; i < count; ++i)
        if (std::abs(samples[i]) > 0.02f) return double(i / channels) / 48000.0;
    return -1;
}

} // namespace

TEST(Sound_Recorder, BothSoundsAreHeardFromTheFirstPicture)
{
    // A tone in both sounds from before the start to after the stop.
    auto folder = TestSupport::makeTempFolder("sound-start");
    auto tone = folder / "tone.wav";
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=10",
                                           "-ar", "48000", "-ac", "1", QString::fromStdString(tone.string())}), 0);
    QProcess computer;
    computer.start("paplay", {QString::fromStdString(tone.string())});
    QProcess microphone;
    // Played into the sink named micfeed; the microphone check below passes only if the recorded
    // microphone hears that sink.
    microphone.start("paplay", {"--device=micfeed", QString::fromStdString(tone.string())});
    ASSERT_TRUE(computer.waitForStarted(10000));
    ASSERT_TRUE(microphone.waitForStarted(10000));
    // Lets both tones get going before the recorder starts, so a silent beginning in a track comes
    // from the recording and not from the players. Of the 10 seconds, this wait and the take use
    // 5, which leaves the rest for the refresh and the start.
    QDeadlineTimer before(2500);
    TestSupport::waitUntil([&] { return before.hasExpired(); }, 4000);

    SourceCatalog catalog;
    refreshAndWait(catalog);
    auto capture = catalog.capture(CaptureSource::region(catalog.displays().front(), {0, 0, 320, 240}));
    auto file = folder / "screen.mov";
    Recorder recorder;
    recorder.start(capture.filter, capture.crop, 30, {true, true}, file);
    auto summary = recordFor(recorder, 2500);
    computer.kill();
    microphone.kill();
    computer.waitForFinished(10000);
    microphone.waitForFinished(10000);
    ASSERT_EQ(summary.sound, (RodeDid::Sound{true, true}));

    const double computerStarts = firstHeard(file, 1, 2);
    const double microphoneStarts = firstHeard(file, 2, 1);
    std::cerr << "first heard: computer " << computerStarts << " s, microphone " << microphoneStarts << " s\n";
    // Catches the -1 for a track with nothing to hear, which would otherwise pass the upper limit.
    EXPECT_GE(computerStarts, 0);
    EXPECT_LT(computerStarts, 0.05);
    EXPECT_GE(microphoneStarts, 0);
    EXPECT_LT(microphoneStarts, 0.05);
}

// A busy machine wakes the grabber late; here the whole program is held for half a second while another program
// keeps changing the screen. The pictures that could not be taken are counted as lost, not passed over. The
// changer goes before the busy loops and is drawing before the take starts: a screen that stood still while the
// program was held lost nothing, and would prove nothing.
TEST(X11_Recorder, PicturesLostWhileTheGrabberWasHeldAreCounted)
{
    QProcess changer;
    // A negative nice value raises the priority, so the changer keeps drawing on a loaded machine;
    // the system must allow this.
    changer.start("nice", {"-n", "-15", SCREEN_CHANGER});
    ASSERT_TRUE(changer.waitForStarted(10000)) << "the screen changer";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return changer.readAllStandardOutput().contains("shown"); }, 20000))
        << "the screen changer did not show: " << changer.readAllStandardError().toStdString();
    SourceCatalog catalog;
    refreshAndWait(catalog);
    auto capture = catalog.capture(CaptureSource::region(catalog.displays().front(), {0, 0, 320, 240}));
    auto file = TestSupport::makeTempFolder("held") / "screen.mov";
    Recorder recorder;
    // Atomic, so that the callback may set it from another thread than the one waiting here.
    std::atomic<bool> begun{false};
    recorder.onFirst = [&](double) { begun = true; };
    recorder.start(capture.filter, capture.crop, 60, {}, file);
    // The hold has to fall inside the take, so nothing is stopped before the first picture has
    // come.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return begun.load(); }, 10000));
    QDeadlineTimer settle(1000);
    TestSupport::waitUntil([&] { return settle.hasExpired(); }, 2000);
    const QString self = QString::number(QCoreApplication::applicationPid());
    // A stopped process cannot wake itself, so a separate shell sends both signals. The half
    // second is timed there, while this whole program, grabber included, stands still.
    ASSERT_EQ(QProcess::execute("sh", {"-c", "kill -STOP " + self + "; sleep 0.5; kill -CONT " + self}), 0);
    auto summary = recordFor(recorder, 1000);
    changer.kill();
    changer.waitForFinished(10000);

    QProcess count;
    count.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                            "stream=nb_read_packets", "-of", "csv=p=0", QString::fromStdString(file.string())});
    ASSERT_TRUE(count.waitForFinished(60000));
    // The writer shows the picture again at a fragment's cut when none came meanwhile (as while held).
    const int packets = count.readAllStandardOutput().trimmed().toInt();
    EXPECT_GE(packets, summary.frames);
    // Allows two repeated pictures for each second and two more: a take of 2.5 s may hold 7
    // packets beyond the frames counted.
    EXPECT_LE(packets, summary.frames + int(summary.duration * 2) + 2);
    // Half a second at 60 a second, less what a loaded test machine loses besides.
    EXPECT_GE(summary.dropped, 20) << summary.frames << " kept";
    EXPECT_LE(summary.dropped, 60) << summary.frames << " kept";
}
