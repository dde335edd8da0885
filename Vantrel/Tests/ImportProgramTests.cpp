/*
 * Runs the built program as a separate process on an X11 display and operates it with keystrokes
 * sent by xdotool, as a user would. Two generated videos share one noise track, shifted by 1.5 s,
 * and are brought in through the file dialog and the question that follows. The result is judged
 * from the library folder on disk, polled until the leading take lists the other video as an
 * angle. The steps depend on their order, since keys go to whichever window is active.
 */
#include <TestSupport.h>

#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace import_program_tests {

// A program that fails to start gives an empty string, which the polling callers take as "not
// there yet". Trimming removes the final newline, so window ids can be compared as text.
QString output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A video of `seconds` whose sound is one seeded noise from `soundFrom` on, at a gain.
bool makeVideo(const fs::path& file, double seconds, double soundFrom, double gain, const char* picture)
{
    QProcess ffmpeg;
    // The fixed seed gives every call the same noise. atrim drops its first soundFrom seconds and
    // asetpts restarts the clock at zero, so with 1.5 the sound at second 0 is what the untrimmed
    // video has at second 1.5.
    const QString noise = QString("anoisesrc=seed=7:sample_rate=48000:amplitude=0.6:color=pink,atrim=start=%1,"
                                  "asetpts=PTS-STARTPTS,volume=%2")
                              .arg(soundFrom)
                              .arg(gain);
    // Both generated inputs would run on without end; -t cuts the output to the wanted length.
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", QString(picture) + "=size=320x240:rate=30",
                            "-f", "lavfi", "-i", noise, "-t", QString::number(seconds), "-c:v", "libx264", "-pix_fmt",
                            "yuv420p", "-c:a", "aac", "-ac", "1", QString::fromStdString(file.string())});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

std::vector<RodeDid::Take> takes(const fs::path& library)
{
    std::vector<RodeDid::Take> found;
    // directory_iterator throws on a folder that does not exist.
    if (!fs::exists(library)) return found;
    for (const auto& entry : fs::directory_iterator(library)) {
        // The program may be writing while this reads, so an entry that cannot be read is left out
        // and may turn up at the next poll.
        try {
            if (auto take = RodeDid::TakeLibrary::read(entry.path())) found.push_back(*take);
        } catch (...) {
        }
    }
    return found;
}

} // namespace import_program_tests

using namespace import_program_tests;

TEST(X11_ImportProgram, TwoVideosOfOneMomentChosenWithCtrlIAndAnsweredWithReturnBecomeOneRecording)
{
    // Both xdotool and the screen grabs need a real X11 display, so another Qt platform fails at
    // once.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    const auto sources = TestSupport::makeTempFolder("sources");
    const auto library = TestSupport::makeTempFolder("library");
    const auto data = TestSupport::makeTempFolder("data");
    const auto config = TestSupport::makeTempFolder("config");
    // The camera started 1.5 s after the screen and heard the same room, more quietly.
    ASSERT_TRUE(makeVideo(sources / "Talk.mov", 12, 0, 1.0, "testsrc"));
    ASSERT_TRUE(makeVideo(sources / "Camera.mov", 10, 1.5, 0.5, "testsrc2"));

    // The program inherits the test's environment apart from these changes. A platform forced on
    // the test must not reach it, and the folders set here keep it off the user's own library,
    // data and settings.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("VANTREL_ANSWER");
    environment.insert("VANTREL_LIBRARY", QString::fromStdString(library.string()));
    environment.insert("XDG_DATA_HOME", QString::fromStdString(data.string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
    // The user's home holds the two videos: a first file dialog opens there.
    environment.insert("HOME", QString::fromStdString(sources.string()));
    // If an assertion leaves the test early, QProcess's destructor kills the program.
    QProcess vantrel;
    vantrel.setProcessEnvironment(environment);
    vantrel.setWorkingDirectory(QString::fromStdString(sources.string()));
    vantrel.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(vantrel.waitForStarted(20000));
    const QString pid = QString::number(vantrel.processId());
    QString window;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // --all demands that process id and title both match; by default xdotool accepts either.
        // Only the first id is kept if several windows match.
        window = output(xdotool, {"search", "--all", "--onlyvisible", "--pid", pid, "--name", "^Vantrel$"}).section('\n', 0, 0);
        return !window.isEmpty();
    }, 60000)) << vantrel.readAllStandardError().toStdString();
    const auto snapshot = [](const QString& name) {
        const QString folder = QString(VANTREL_SNAPSHOTS) + "/import-program";
        QDir().mkpath(folder);
        // Window 0 stands for the whole screen, so dialogs and sheets are in the picture too.
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name + ".png");
    };
    const auto key = [&](const QString& keys) { output(xdotool, {"key", "--clearmodifiers", keys}); };
    const auto type = [&](const QString& text) { output(xdotool, {"type", "--delay", "30", text}); };

    const auto active = [&] { return output(xdotool, {"getactivewindow"}); };
    // "Add Videos…": the dialog opens in the home folder, where both files are named in its line.
    output(xdotool, {"windowactivate", "--sync", window});
    key("ctrl+i");
    const auto findDialog = [&] {
        return output(xdotool, {"search", "--all", "--onlyvisible", "--pid", pid, "--name", "Choose videos or pictures"}).section('\n', 0, 0);
    };
    QString dialog;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !(dialog = findDialog()).isEmpty(); }, 20000));
    // --sync waits until the dialog is really active; otherwise the typed names could land in the
    // main window.
    output(xdotool, {"windowactivate", "--sync", dialog});
    // The quotes keep the two names apart in the single line.
    type("\"Talk.mov\" \"Camera.mov\"");
    snapshot("1-chosen");
    key("Return");

    // The question comes as a sheet over the window, taking the focus; Return brings them in together, with the
    // longer video's sound, and takes the sheet away, giving the focus back.
    QString sheet;
    // The sheet is searched by elimination: some window is active, it is neither the main window
    // nor the dialog, and the dialog has gone. An empty answer means that focus is still moving
    // between windows.
    const bool asked = TestSupport::waitUntil([&] {
        sheet = active();
        return !sheet.isEmpty() && sheet != window && sheet != dialog && findDialog().isEmpty();
    }, 60000);
    // Taken before the assertion, so there is a picture of the screen on failure as well.
    snapshot("2-question");
    ASSERT_TRUE(asked) << active().toStdString() << " " << window.toStdString() << " " << dialog.toStdString();
    key("Return");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return active() == window; }, 20000)) << active().toStdString();
    snapshot("3-answered");
    {
        // Each video first becomes a take of its own, so two are expected here. They count as one
        // recording once Talk's take lists the camera among its angles.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return takes(library).size() == 2; }, 120000)) << takes(library).size();
        const auto made = takes(library);
        // The order of directory entries is unspecified, so the leading take is found by name.
        const auto lead = std::find_if(made.begin(), made.end(), [](const auto& take) { return take.name == "Talk"; });
        ASSERT_NE(lead, made.end());
        EXPECT_TRUE(std::any_of(made.begin(), made.end(), [](const auto& take) { return take.name == "Camera"; }));
        const auto again = [&] { return RodeDid::TakeLibrary::read(lead->folder); };
        // The editor lines the camera up by its sound, then writes the leading take again.
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            // Reads the take from disk at each poll, because the program writes it again once the
            // match is done.
            const auto take = again();
            return take && take->angles && !take->angles->empty();
        }, 180000)) << vantrel.readAllStandardError().toStdString();
        snapshot("4-brought-in");
        const auto take = again();
        ASSERT_EQ(take->angles->size(), 1u);
        const auto& angle = take->angles->front();
        EXPECT_TRUE(angle.matched);
        // The angle's file is resolved against the leading take's folder, so it must be found from
        // there.
        EXPECT_TRUE(fs::exists(lead->folder / angle.file));
        ASSERT_FALSE(angle.spans.empty());
        // The difference is the camera's delay: a span that takes the camera from its second 0 has
        // to start at second 1.5 of the lead. The tolerance of 1 ms is far below the 33 ms of a
        // frame at 30 fps, so lining up by whole frames would not pass.
        EXPECT_NEAR(angle.spans.front().start - angle.spans.front().from, 1.5, 0.001);
    }

    output(xdotool, {"windowactivate", "--sync", window});
    key("ctrl+q");
    // A program still running after 10 s is killed, so it does not outlive the test.
    if (!vantrel.waitForFinished(10000)) vantrel.kill();
}
