/*
 * Runs the whole program on a real X11 screen and records two takes, then reads the files they
 * left with ffmpeg and ffprobe-style stream data. Input goes through the windows and xdotool,
 * while progress is followed through the recording standings, the log and the library's folders.
 * The second run depends on the first: it reuses the choices made there and is compared with the
 * first take's folder, id and picture size. Tones play from before the first start, so silence at
 * the head of a sound track means that sound was lost.
 */
#include "TakeRunSupport.h"

#include <CaptureKit/StopButton.h>
#include <FoundationKit/Date.h>
#include <RecordingFeature/UI/Sources/SourceCardView.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace TakeRun;

namespace {

const std::string firstTakePictures = "first-take";

// The loudest sample in the first `seconds` of a movie's sound track, read by ffmpeg.
float loudestAtTheStart(const fs::path& movie, int track, double seconds)
{
    QProcess decode;
    // The track counts over the movie's streams of all kinds, so 1 becomes "0:1", the second
    // stream. The samples come out as raw 32-bit floats on standard output.
    decode.start("ffmpeg", {"-v", "error", "-nostdin", "-i", QString::fromStdString(movie.string()), "-map",
                            QString("0:%1").arg(track), "-t", QString::number(seconds), "-f", "f32le", "-"});
    // A decoder that does not start or finish gives -1 and one that writes nothing gives 0, so
    // both fail a check for a loudness above 0.05.
    if (!decode.waitForFinished(60000)) return -1;
    const QByteArray bytes = decode.readAllStandardOutput();
    const auto* samples = reinterpret_cast<const float*>(bytes.constData());
    float loudest = 0;
    // The division drops an incomplete sample at the end: 10 bytes count as two floats. Channels
    // lie interleaved and are searched together.
    for (qsizetype i = 0; i < bytes.size() / qsizetype(sizeof(float)); ++i) loudest = std::max(loudest, std::abs(samples[i]));
    return loudest;
}

// A tone in the computer's sound and in the microphone, from now until it is dropped.
struct Tones {
    std::vector<std::unique_ptr<QProcess>> players;

    explicit Tones(const fs::path& folder)
    {
        const auto tone = folder / "tone.wav";
        // A failure is noted with EXPECT because gtest's ASSERT macros return from the function
        // and cannot be used in a constructor.
        EXPECT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=60",
                                               "-ar", "48000", "-ac", "1", QString::fromStdString(tone.string())}), 0);
        // The first player gets no device and so plays to the default output; the second plays
        // into the one named micfeed.
        for (const QStringList& device : {QStringList{}, QStringList{"--device=micfeed"}}) {
            players.push_back(std::make_unique<QProcess>());
            players.back()->start("paplay", device + QStringList{QString::fromStdString(tone.string())});
            EXPECT_TRUE(players.back()->waitForStarted(10000)) << "paplay";
        }
    }
    ~Tones()
    {
        for (auto& player : players) {
            player->kill();
            // Waits for the killed player to be gone before its QProcess is destroyed.
            player->waitForFinished(10000);
        }
    }
};

} // namespace

TEST(Sound_FirstTake, ANewUserRecordsTheDisplayWithBothSoundsAndTheCameraThenASecondTakeStoppedByTheHotKey)
{
    // The clicks and keys sent by xdotool reach the program only through an X server, so another
    // Qt platform cannot run this.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";

    const auto library = freshUser();
    keepLog();
    auto running = launchShown();
    QWidget* window = running->window;
    grabScreen(firstTakePictures, "1-first-window");
    Standings standings;

    click(window->findChild<QWidget*>("recordButton"));
    // Looks the card up afresh at each call, since it may appear or become enabled only after the
    // form has opened.
    const auto enabledCard = [] {
        return findShown<RecordingFeature::SourceCardView>([](auto* card) { return card->isEnabled(); });
    };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return enabledCard() != nullptr; }, 20000)) << log();
    click(enabledCard());
    // Heard from before the start: the take's sound begins with its first picture.
    Tones tones(TestSupport::makeTempFolder("tones"));
    choose("Both");
    choose("Synthetic camera");
    pause(800);
    grabScreen(firstTakePictures, "2-new-recording-choices");

    auto* start = shownNamed("startRecording");
    // A button that was not found stays null here, and the wait then runs out and fails instead of
    // reading through it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return start && start->isEnabled(); }, 10000));
    click(start);
    ASSERT_TRUE(standings.waitFor<RecordingStanding::CountingDown>(20000));
    pause(300);
    grabScreen(firstTakePictures, "3-countdown");
    EXPECT_FALSE(window->isVisible());

    ASSERT_TRUE(standings.waitFor<RecordingStanding::Recording>(20000));
    // The start as the recording itself states it, not the moment the test noticed it. std::get
    // throws if the last standing is no longer Recording.
    const double since = std::get<RecordingStanding::Recording>(standings.last().value).since.secondsSince1970;
    EXPECT_FALSE(window->isVisible());
    pause(1500);
    grabScreen(firstTakePictures, "4-bar-and-camera-bubble");

    // Five seconds after the countdown, with the pointer already on the bar's Stop.
    auto* stop = findShown<CaptureKit::StopButton>([](auto* button) { return button->isEnabled(); });
    // Found and pointed at ahead of time, so that finding the button and moving there do not
    // lengthen the take.
    ASSERT_NE(stop, nullptr);
    movePointer(stop->mapToGlobal(stop->rect().center()));
    // Measured from the recording's start, so the pauses and pictures above use up part of the
    // five seconds and do not add to them. The duration check below then allows 4.5 to 5.5 s.
    TestSupport::waitUntil([&] { return FoundationKit::Date::now().secondsSince1970 >= since + 5.0; }, 10000);
    runAlong("xdotool", {"click", "1"});
    ASSERT_TRUE(standings.waitFor<RecordingStanding::Idle>(30000));
    // The log tells that the editor was reached; the window's return to the screen is checked
    // separately.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return logged().join('\n').contains("main: editor"); }, 20000)) << log();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->isVisible(); }, 10000));
    pause(1000);
    grabScreen(firstTakePictures, "5-the-take-open");

    // One "Recording …" folder with the take's files.
    auto takes = takesIn(library);
    ASSERT_EQ(takes.size(), 1u);
    const auto folder = takes.front();
    const auto take = readTake(folder);
    EXPECT_EQ(take["source"].toObject()["kind"].toString(), "display");
    EXPECT_TRUE(take["sound"].toObject()["system"].toBool());
    EXPECT_TRUE(take["sound"].toObject()["microphone"].toBool());
    EXPECT_EQ(take["webcam"].toObject()["file"].toString(), "camera.mov");
    EXPECT_TRUE(fs::exists(folder / "cursor.json"));
    // The log is searched for the first eight characters of the id, in either case.
    const auto id = take["id"].toString().left(8);
    EXPECT_TRUE(logged().join('\n').contains("opens " + id, Qt::CaseInsensitive)) << log();

    const auto screen = probe(folder / "screen.mov", firstTakePictures, "screen.json");
    const auto video = streamsOf(screen, "video");
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0]["width"].toInt() % 2, 0);
    EXPECT_EQ(video[0]["height"].toInt() % 2, 0);
    EXPECT_EQ(video[0]["color_primaries"].toString(), "bt709");
    EXPECT_EQ(video[0]["color_transfer"].toString(), "bt709");
    EXPECT_EQ(video[0]["color_space"].toString(), "bt709");
    EXPECT_NEAR(durationOf(screen), 5.0, 0.5);
    const auto sounds = streamsOf(screen, "audio");
    // With the one video stream as 0, the two sounds are streams 1 and 2, the numbers given to
    // loudestAtTheStart below.
    ASSERT_EQ(sounds.size(), 2u);
    for (const auto& sound : sounds) {
        EXPECT_EQ(sound["codec_name"].toString(), "aac");
        EXPECT_EQ(sound["sample_rate"].toString(), "48000");
    }
    // The tone is in both sounds from the first picture on: the first 50 ms are not silence.
    EXPECT_GT(loudestAtTheStart(folder / "screen.mov", 1, 0.05), 0.05) << "the computer's sound";
    EXPECT_GT(loudestAtTheStart(folder / "screen.mov", 2, 0.05), 0.05) << "the microphone";

    const auto camera = probe(folder / "camera.mov", firstTakePictures, "camera.json");
    const auto cameraVideo = streamsOf(camera, "video");
    ASSERT_EQ(cameraVideo.size(), 1u);
    EXPECT_TRUE(streamsOf(camera, "audio").empty());
    const auto rate = cameraVideo[0]["avg_frame_rate"].toString().split('/');
    // The rate is a fraction, so the length of a frame is its inverse: "30/1" gives 1/30 s. A rate
    // of "0/0" or one without a slash falls back to 1/30 as well, which avoids dividing by zero.
    const double frame = rate.size() == 2 && rate[0].toDouble() > 0 ? rate[1].toDouble() / rate[0].toDouble() : 1.0 / 30;
    // Against the screen's picture, where the camera is cut: the sound tracks run on to the stop, past the last
    // picture when the machine is slow to grab firstTakePictures (80 ms on two busy cores).
    const double screenPicture = video[0]["duration"].toString().toDouble();
    // One camera frame of difference is allowed, plus a millisecond for rounding: about 34 ms at
    // 30 fps.
    EXPECT_LE(std::abs(durationOf(camera) - screenPicture), frame + 1e-3) << "screen.mov " << durationOf(screen);

    // The same run again, the choices kept, stopped by the stop key from outside the program.
    logged().clear();
    click(window->findChild<QWidget*>("recordButton"));
    // The button is looked up on each turn, as the form opens anew and may not be there at first.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        auto* again = shownNamed("startRecording");
        return again && again->isEnabled();
    }, 20000)) << log();
    // The kept choices reach the form a moment after its start button may already be on.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chip("Both") && chip("Both")->isChosen(); }, 10000)) << log();
    click(shownNamed("startRecording"));
    ASSERT_TRUE(standings.waitFor<RecordingStanding::Recording>(20000));
    EXPECT_FALSE(window->isVisible());
    pause(2000);
    // The program's window is hidden at this point, so the key has to work without it.
    runAlong("xdotool", {"key", "ctrl+alt+super+r"});
    ASSERT_TRUE(standings.waitFor<RecordingStanding::Idle>(30000));
    // The log was emptied before this run; otherwise the first take's line would end the wait at
    // once.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return logged().join('\n').contains("main: editor"); }, 20000)) << log();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->isVisible(); }, 10000));
    pause(1000);
    grabScreen(firstTakePictures, "6-the-second-take-open");

    takes = takesIn(library);
    ASSERT_EQ(takes.size(), 2u);
    // The order of the folders is not relied on: of the two, the one that is not the first take's
    // is the second.
    const auto second = takes.front() == folder ? takes.back() : takes.front();
    const auto secondTake = readTake(second);
    EXPECT_NE(secondTake["id"].toString(), take["id"].toString());
    EXPECT_EQ(secondTake["webcam"].toObject()["file"].toString(), "camera.mov");
    EXPECT_TRUE(logged().join('\n').contains("opens " + secondTake["id"].toString().left(8), Qt::CaseInsensitive)) << log();
    const auto secondScreen = probe(second / "screen.mov", firstTakePictures, "second-screen.json");
    EXPECT_EQ(videoSize(secondScreen), videoSize(screen));
    EXPECT_EQ(streamsOf(secondScreen, "audio").size(), 2u);
    // This take was stopped after a plain pause of two seconds, not at a measured time, so just a
    // lower bound is checked.
    EXPECT_GT(durationOf(secondScreen), 1.0);
    EXPECT_TRUE(fs::exists(second / "camera.mov"));

    stopKeepingLog();
}
