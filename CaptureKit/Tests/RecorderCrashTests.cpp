/*
 * Kills real recording programs in mid-take and reads with ffprobe what they left on disk. SIGKILL
 * cannot be caught, so the child gets no chance to close its files: what can be read was already
 * written in a usable form. The helper starts the child, waits for its word that frames are
 * coming, and kills it twelve seconds later; each test then asks for at least eleven seconds in
 * the files. The screen test also keeps something changing on the display, at a fast and a slow
 * pace.
 */
#include "MovieProbe.h"

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QLabel>
#include <QProcess>
#include <QTime>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Something on the display for the recording to see: a window moved every 10 ms, or a clock that changes once
// a second.
class Screen {
public:
    // The timer fires only while this process runs its event loop, so the window changes during
    // the waits of the test and not between them.
    explicit Screen(bool busy)
    {
        label_.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        label_.setAlignment(Qt::AlignCenter);
        label_.setStyleSheet("background: #204080; color: white; font-size: 40px;");
        label_.setGeometry(200, 200, 300, 120);
        label_.show();
        QObject::connect(&timer_, &QTimer::timeout, [this, busy] {
            if (busy) {
                ++step_;
                // Swings the window between x = 200 and x = 800, one full swing in about 126 steps
                // or 1.3 s. On step 1 the sine is about 0.05, which gives 200 + int(314.99) = 514.
                label_.move(200 + int(600 * (0.5 + 0.5 * std::sin(step_ * 0.05))), 200);
            } else {
                label_.setText(QTime::currentTime().toString("hh:mm:ss"));
            }
        });
        timer_.start(busy ? 10 : 1000);
    }

private:
    QLabel label_;
    QTimer timer_;
    int step_ = 0;
};

// Starts a recording child, waits for its first frame, and kills it (SIGKILL) twelve seconds later.
void killTwelveSecondsIn(QProcess& child, const QString& program, const QStringList& arguments)
{
    // The assertions below leave only this function, not the test that called it, which is why the
    // callers look at HasFatalFailure() before they read the files.
    child.start(program, arguments);
    ASSERT_TRUE(child.waitForStarted(60000));
    // Timed from the first frame, not from the child's own start.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return child.canReadLine() || child.state() != QProcess::Running; },
                                       60000));
    // The wait above also ends when the child dies early; the line is then missing and the child's
    // own error output explains why.
    ASSERT_EQ(child.readLine().trimmed().toStdString(), "recording") << child.readAllStandardError().toStdString();
    QDeadlineTimer twelve(12000);
    TestSupport::waitUntil([&] { return twelve.hasExpired(); }, 13000);
    // A child that had ended by itself would have closed its files in the normal way, and the kill
    // would prove nothing.
    ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished(60000));
}

} // namespace

TEST(Sound_Recorder, AKilledRecordingKeepsAllButItsLastSecond)
{
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "a busy screen" : "an idle screen");
        Screen screen(busy);
        const auto folder = TestSupport::makeTempFolder("killed");
        QProcess child;
        killTwelveSecondsIn(child, SCREEN_TAKE_CHILD, {QString::fromStdString(folder.string())});
        if (HasFatalFailure()) return;

        const auto movie = MovieProbe::read(folder / "screen.mov");
        // Checked before the errors: a read that fails returns early with errors still empty,
        // which would look like a movie without faults.
        ASSERT_TRUE(movie.ok);
        EXPECT_EQ(movie.errors, "");
        ASSERT_EQ(movie.streams.size(), 2u) << "the picture and the computer's sound";
        EXPECT_EQ(movie.streams[0].codecType, "video");
        EXPECT_EQ(movie.streams[1].codecType, "audio");
        EXPECT_GE(movie.duration, 11.0);
        // The duration of the whole file could hide one short track, so the picture and the sound
        // are each held to the eleven seconds.
        for (const auto& stream : movie.streams) EXPECT_GE(stream.duration, 11.0) << stream.codecType;

        const auto camera = MovieProbe::read(folder / "camera.mov");
        ASSERT_TRUE(camera.ok);
        EXPECT_EQ(camera.errors, "");
        ASSERT_EQ(camera.streams.size(), 1u);
        EXPECT_GE(camera.duration, 11.0) << "the camera beside the take";
        std::printf("kept after a kill at 12 s (%s): screen %.3f s, camera %.3f s\n", busy ? "busy" : "idle",
                    movie.duration, camera.duration);
    }
}

// The child gets two paths and writes the picture and the microphone to separate files, so each
// must be readable by itself, with one stream of its own kind.
TEST(Sound_CameraTakeRecorder, AKilledTakeWithTheMicrophoneKeepsBothFilesButTheirLastSecond)
{
    const auto folder = TestSupport::makeTempFolder("killedcam");
    const auto movieFile = folder / "clip.mov";
    const auto soundFile = folder / "voice.m4a";
    QProcess child;
    killTwelveSecondsIn(child, CAMERA_TAKE_CHILD,
                        {QString::fromStdString(movieFile.string()), QString::fromStdString(soundFile.string())});
    if (HasFatalFailure()) return;

    const auto movie = MovieProbe::read(movieFile);
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movie.errors, "");
    ASSERT_EQ(movie.streams.size(), 1u) << "the sound went beside the movie";
    EXPECT_EQ(movie.streams[0].codecType, "video");
    EXPECT_GE(movie.duration, 11.0) << "the camera's movie";

    const auto sound = MovieProbe::read(soundFile);
    ASSERT_TRUE(sound.ok) << "the sound file reads after a crash";
    EXPECT_EQ(sound.errors, "");
    ASSERT_EQ(sound.streams.size(), 1u);
    EXPECT_EQ(sound.streams[0].codecType, "audio");
    EXPECT_GE(sound.duration, 11.0) << "the microphone's sound file";
    EXPECT_GE(sound.streams[0].duration, 11.0);
    std::printf("kept after a kill at 12 s: movie %.3f s, sound %.3f s\n", movie.duration, sound.duration);
}
