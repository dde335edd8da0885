/*
 * Checks how the self-test judges real recordings, first with made-up measures and then on takes
 * it has recorded itself. The first three tests hand small summaries, windows and pointer tracks
 * to the judges and pin down both the limits and the wording of the details. The last starts the
 * self-check program as a process of its own on the X display, with a home folder of its own. When
 * that has ended, it reads the kept takes from disk and probes their exports with ffprobe and
 * ffmpeg.
 */
#include "TakeRunSupport.h"

#include "VantrelApp/SelfTest/RealTakes.h"

#include <RodeDid/TakeLibrary.h>
#include <TestTools.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <fstream>

using namespace VantrelApp::SelfTest;
using CaptureKit::Recorder;
using RodeDid::CursorTrack;

namespace {

// All windows lie at the origin, so they differ in number and size alone.
CaptureKit::Window listedWindow(std::uint32_t id, double width, double height)
{
    CaptureKit::Window window;
    window.windowID = id;
    window.frame = FoundationKit::Rect(0, 0, width, height);
    return window;
}

// Dropped frames keep their default; the test that needs one sets it afterwards.
Recorder::Summary summaryOf(double duration, int frames = 3)
{
    Recorder::Summary summary;
    summary.duration = duration;
    summary.frames = frames;
    return summary;
}

// Two positions in the middle of the picture, at 0 and 1 s, and no looks or images: a test that
// judges those adds them itself.
CursorTrack trackWith(std::vector<CursorTrack::Click> clicks)
{
    CursorTrack track;
    track.t = {0, 1};
    track.x = {0.5, 0.5};
    track.y = {0.5, 0.5};
    track.clicks = std::move(clicks);
    return track;
}

} // namespace

TEST(SelfTestRealTakes, SizesWindowsAndLengthsAreJudgedAsRecordingsMustBe)
{
    EXPECT_EQ(expectedPixels({400, 300}, 2), (std::pair<int, int>{800, 600}));
    // Odd or broken sizes go down to an even number of pixels: 301 and 300.5 both give 300.
    EXPECT_EQ(expectedPixels({301, 300}, 1), (std::pair<int, int>{300, 300}));
    EXPECT_EQ(expectedPixels({300.5, 300}, 1), (std::pair<int, int>{300, 300}));

    // The area decides, not the longer side. Windows 4 and 5 both cover 22,500 (150 × 150 and 225
    // × 100), and the first in the list wins.
    const auto largest = largestWindow({listedWindow(1, 100, 100), listedWindow(2, 200, 50), listedWindow(3, 50, 200),
                                        listedWindow(4, 150, 150), listedWindow(5, 225, 100)});
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->windowID, 4u);
    EXPECT_EQ(largestWindow({listedWindow(7, 200, 50), listedWindow(8, 50, 200)})->windowID, 7u);
    EXPECT_FALSE(largestWindow({}));

    const Recorder::Shape shape{400, 300, {400, 300}};
    // A recording may last from 1.9 to 2.8 s, both ends included.
    for (auto [duration, passes] : std::vector<std::pair<double, bool>>{{1.9, true}, {2.8, true}, {2.81, false}, {1.89, false}})
        EXPECT_EQ(judgeRecorded(summaryOf(duration), shape, {400, 300}).passed, passes) << duration;
    EXPECT_FALSE(judgeRecorded(summaryOf(2, 0), shape, {400, 300}).passed);
    // The shape must match the expected pixels; 400×300 is refused where 800×600 is due.
    EXPECT_FALSE(judgeRecorded(summaryOf(2), shape, {800, 600}).passed);
    Recorder::Summary dropped = summaryOf(2.04, 5);
    dropped.dropped = 1;
    EXPECT_EQ(judgeRecorded(dropped, shape, {400, 300}).detail, "5 frames (1 dropped) in 2.04 s, 400×300");

    // The measures are seconds, width, height and brightness, held against the recorded 2.05 s and
    // a width of 400.
    EXPECT_EQ(judgeFilePlays({2.04, 400, 300, 0.75}, 2.05, 400).detail, "2.04 s, 400×300, brightness 0.75");
    EXPECT_TRUE(judgeFilePlays({2.04, 400, 300, 0.75}, 2.05, 400).passed);
    EXPECT_FALSE(judgeFilePlays({2.04, 400, 300, 0.01}, 2.05, 400).passed);
    // 2.04 s is 0.01 s off and passes, while 1.99 s is 0.06 s off and fails.
    EXPECT_FALSE(judgeFilePlays({1.99, 400, 300, 0.75}, 2.05, 400).passed);
    EXPECT_FALSE(judgeFilePlays({0, 0, 0, 0.75}, 2.05, 400).passed);
    EXPECT_EQ(judgeExported(2.04, 2.05, 1.43).detail, "2.04 s in 1.4 s");
    EXPECT_FALSE(judgeExported(1.99, 2.05, 1).passed);

    // A picture scaled down to one pixel.
    QImage half(4, 2, QImage::Format_RGB32);
    half.fill(Qt::black);
    // Two of the four columns turn white, so the mean lies halfway between black and white.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) half.setPixel(x, y, qRgb(255, 255, 255));
    EXPECT_NEAR(brightness(half), 0.5, 0.01);
    EXPECT_EQ(brightness(QImage()), 0);
}

TEST(SelfTestRealTakes, TheClickIsTimedAndTheOwnPressStaysOut)
{
    // Without a click the detail falls back to -1.00 s and 0 ms, so an empty track can be judged
    // without reading a first click.
    const Verdict none = judgeClick(trackWith({}));
    EXPECT_FALSE(none.passed);
    EXPECT_EQ(none.detail, "0 click, down at -1.00 s, held 0 ms");
    // Down at 0.71 and up at 0.86 is held for 150 ms.
    const Verdict timed = judgeClick(trackWith({{0.71, 0.86, 0, 0.5, 0.5}}));
    EXPECT_TRUE(timed.passed);
    EXPECT_EQ(timed.detail, "1 click, down at 0.71 s, held 150 ms");
    // Each of these spoils one thing: the first is held too long, 240 ms, and the second is held
    // for the right 150 ms but goes down too late, at 1.0 s.
    EXPECT_FALSE(judgeClick(trackWith({{0.71, 0.95, 0, 0.5, 0.5}})).passed);
    EXPECT_FALSE(judgeClick(trackWith({{1.0, 1.15, 0, 0.5, 0.5}})).passed);

    const CursorTrack clicked = trackWith({{0.7, 0.85, 0, 0.5, 0.5}});
    const Verdict missing = judgeOwnPress(std::nullopt, clicked);
    EXPECT_FALSE(missing.passed);
    EXPECT_EQ(missing.detail, "own press at -1.00 s, 1 click in the take");
    EXPECT_TRUE(judgeOwnPress(1.22, clicked).passed);
    // Also kept as a click, it fails.
    EXPECT_FALSE(judgeOwnPress(1.2, trackWith({{0.7, 0.85, 0, 0.5, 0.5}, {1.21, 1.3, 0, 0.5, 0.5}})).passed);
    EXPECT_EQ(judgeOwnPress(1.2, trackWith({{0.7, 0.85, 0, 0.5, 0.5}, {1.21, 1.3, 0, 0.5, 0.5}})).detail,
              "own press at 1.20 s, 2 click in the take");
    // The press is there and stayed out of the clicks, but 1.55 s is too late for it.
    EXPECT_FALSE(judgeOwnPress(1.55, clicked).passed);
}

TEST(SelfTestRealTakes, ThePointerKeepsItsFirstPictureAndTheExportItsOneVoice)
{
    const auto cursors = TestSupport::makeTempFolder("cursors");
    CursorTrack track = trackWith({});
    // The look names its picture by the key "a", which leads through the images to a file in the
    // cursor folder.
    track.looks = {{0, RodeDid::CursorKind::arrow, std::string("a")}};
    track.images["a"] = {"a.png", 16, 16, 1, 1};
    // The file a.png is not there yet, so the same track fails now and passes once it is written.
    const Verdict gone = judgePointer(track, 2, cursors);
    EXPECT_FALSE(gone.passed);
    EXPECT_EQ(gone.detail, "2 positions, 0 clicks, 1 looks (arrow first), picture kept: false");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the judge looks. Its text is no picture: being there is enough.
    std::ofstream(cursors / "a.png") << "png";
    EXPECT_TRUE(judgePointer(track, 2, cursors).passed);
    // A picture named by a path is never looked for outside the folder.
    track.images["a"].file = "../a.png";
    EXPECT_FALSE(judgePointer(track, 2, cursors / "cursors").passed);
    track.images["a"].file = "a.png";
    // The track must start with the recording; a first position 0.02 s in is too late.
    track.t = {0.02, 1};
    EXPECT_FALSE(judgePointer(track, 2, cursors).passed);
    // The last position may not lie past the take's 2 s, not even by 0.002 s.
    track.t = {0, 2.002};
    EXPECT_FALSE(judgePointer(track, 2, cursors).passed);
    track.looks.clear();
    EXPECT_EQ(judgePointer(track, 2, cursors).detail, "2 positions, 0 clicks, 0 looks (none first), picture kept: false");

    // The passing case; each copy below changes one value, apart from the last, which builds on
    // the quiet one.
    Heard heard;
    heard.arrived = {true, true};
    heard.movieTracks = {2.07, 2.06};
    heard.exportTracks = 1;
    heard.exportLevel = 0.173;
    const Verdict sound = judgeSound(heard);
    EXPECT_TRUE(sound.passed);
    EXPECT_EQ(sound.detail, "voice written: true, the computer's sound arrived: true, tracks in the take: 2.07 and 2.06 s, "
                            "export level 0.173");
    Heard quiet = heard;
    quiet.exportLevel = 0.01;
    EXPECT_FALSE(judgeSound(quiet).passed);
    Heard two = heard;
    two.exportTracks = 2;
    EXPECT_FALSE(judgeSound(two).passed);
    Heard unheard = heard;
    unheard.arrived.microphone = false;
    EXPECT_FALSE(judgeSound(unheard).passed);
    // Without a voice to feed, only the recorder's word counts.
    Heard noVoice = quiet;
    noVoice.voiceWanted = false;
    noVoice.arrived.microphone = false;
    EXPECT_TRUE(judgeSound(noVoice).passed);
}

TEST(X11_RealTakes, KeptTakesReadBackAndTheirExportsPlay)
{
    VANTREL_NEEDS_TOOLS("xlogo", "xdotool", "ffprobe", "ffmpeg");
    const fs::path folder = TestSupport::makeTempFolder("real-takes");
    QProcess xlogo;
    xlogo.start("xlogo", {"-geometry", "640x480+60+60"});
    ASSERT_TRUE(xlogo.waitForStarted(10000));
    // Waits until the window is really on the screen, since a started process need not have one
    // yet; timeout ends the wait after 10 s.
    QProcess::execute("timeout", {"10", "xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                  QString::number(xlogo.processId())});

    QProcess selfcheck;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTREL_SELFTEST", QString::fromStdString((folder / "run").string()));
    environment.insert("VANTREL_KEEP", "");
    // Home and the XDG folders point into the temporary folder, so the run neither reads nor
    // changes the settings and takes of the user who runs the tests.
    environment.insert("HOME", QString::fromStdString(folder.string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()));
    environment.insert("XDG_DATA_HOME", QString::fromStdString((folder / "data").string()));
    environment.insert("XDG_CACHE_HOME", QString::fromStdString((folder / "cache").string()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    selfcheck.setProcessEnvironment(environment);
    selfcheck.start(VANTREL_SELFCHECK, {"real-takes"});
    ASSERT_TRUE(selfcheck.waitForFinished(200000));
    // Ended before the report is judged, so a failing expectation does not leave the window
    // standing.
    xlogo.kill();
    xlogo.waitForFinished();
    const QString report = QString::fromUtf8(selfcheck.readAllStandardOutput());
    EXPECT_EQ(selfcheck.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.endsWith("ALL OK\n")) << report.toStdString();
    // A skipped check fails the test too, even with exit code 0 and ALL OK at the end.
    EXPECT_FALSE(report.contains("skip  ")) << report.toStdString();

    for (const std::string name : {"display", "area", "window"}) {
        const fs::path kept = folder / "run" / ("Real " + name);
        const auto take = RodeDid::TakeLibrary::read(kept);
        ASSERT_TRUE(take) << name;
        EXPECT_EQ(take->name, "Real " + name);
        EXPECT_EQ(take->source.title, name);
        EXPECT_TRUE(fs::exists(kept / "cursor.json")) << name;

        const auto probed = TakeRun::probe(kept / "export.mp4", "real-takes", name + ".json");
        const auto video = TakeRun::streamsOf(probed, "video");
        const auto sound = TakeRun::streamsOf(probed, "audio");
        ASSERT_EQ(video.size(), 1u) << name;
        ASSERT_EQ(sound.size(), 1u) << name;
        EXPECT_EQ(video[0]["codec_name"].toString(), "h264") << name;
        // 720 high, unless the recording is lower than that.
        EXPECT_EQ(TakeRun::videoSize(probed).height(), std::min<std::int64_t>(720, take->source.pixelHeight)) << name;
        EXPECT_EQ(sound[0]["codec_name"].toString(), "aac") << name;
        EXPECT_NEAR(TakeRun::durationOf(probed), take->duration, 0.05) << name;

        const fs::path still = TakeRun::snapshots("real-takes") / (name + ".png");
        // A picture from an earlier run would hide that ffmpeg wrote none this time.
        fs::remove(still);
        // Takes the single frame one second in, which lies inside recordings of about two seconds.
        QProcess::execute("ffmpeg", {"-v", "error", "-y", "-ss", "1", "-i", QString::fromStdString((kept / "export.mp4").string()),
                                     "-frames:v", "1", QString::fromStdString(still.string())});
        EXPECT_FALSE(QImage(QString::fromStdString(still.string())).isNull()) << name;
    }
}
