// The drive mode: its readings and rules as tables, and the real program recording, checking and exporting.
#include "TakeRunSupport.h"
#include <TestTools.h>

#include "VantrelApp/SelfTest/Drive.h"

#include <QProcess>
#include <QRegularExpression>

#include <cmath>

namespace SelfTest = VantrelApp::SelfTest;
namespace fs = std::filesystem;
using RecordingFeatureInterface::RecordingStanding;

namespace drive_mode_tests {

// Pins the drive mode's plain functions with tables, without starting the program; the runs
// further down rest on the same limits.
TEST(DriveMode, StandingsStatusesAndRecordSeconds)
{
    FoundationKit::Date since;
    // The three quarters of a second are dropped, not rounded up: the text expected below ends in
    // 05.
    since.secondsSince1970 = 1767323045.75; // 2026-01-02 03:04:05.75 UTC
    const std::vector<std::pair<RecordingStanding, std::string>> standings{
        {RecordingStanding::countingDown(3), "countingDown(3)"},
        {RecordingStanding::recording(since), "recording(since: 2026-01-02 03:04:05 +0000)"},
        {RecordingStanding::idle(), "idle"},
        {RecordingStanding::starting(), "starting"},
        {RecordingStanding::finishing(), "finishing"},
    };
    for (const auto& [standing, text] : standings) EXPECT_EQ(SelfTest::standingText(standing), text);

    // Status 0 needs all three at once: a true first value, a share of at least 0.2 and a false
    // last value. 0.199 fails where 0.2 passes, and showsDots turns true only above 0.05.
    EXPECT_EQ(SelfTest::driveStatus(true, 0.199, false), 1);
    EXPECT_EQ(SelfTest::driveStatus(true, 0.2, false), 0);
    EXPECT_EQ(SelfTest::driveStatus(true, 0.33, SelfTest::showsDots(0.05)), 0);
    EXPECT_EQ(SelfTest::driveStatus(true, 0.33, SelfTest::showsDots(0.051)), 1);
    EXPECT_EQ(SelfTest::driveStatus(false, 0.33, false), 1);

    // The whole text must be a number, so a leading space, a trailing letter or a decimal comma
    // gives none. Hexadecimal is read (0x1p1 is 1 × 2, so 2), inf and nan become 0, and 1e12 is
    // held to 1e9. -0.5 is kept while -0.7 becomes 0.
    const std::vector<std::pair<std::string, std::optional<double>>> seconds{
        {"1", 1},          {"0", 0},          {"-0.5", -0.5},     {" 1", std::nullopt}, {"1x", std::nullopt},
        {"", std::nullopt}, {"0x1p1", 2},      {"inf", 0},          {"nan", 0},           {"-0.7", 0},
        {"1e12", 1e9},     {"abc", std::nullopt}, {"1,5", std::nullopt},
    };
    for (const auto& [text, value] : seconds) EXPECT_EQ(SelfTest::recordSeconds(text), value) << "'" << text << "'";
}

// A status of -1 means that the program crashed or had to be killed, which keeps it apart from the
// 0 and 1 it answers with itself.
struct Run {
    int status = -1;
    std::string out, err;
};

// Runs the built program to its end with the given variables and collects what it printed. After
// three minutes it is killed, and the result then holds only the error text and the status -1.
Run driveRun(const std::vector<std::pair<QString, QString>>& more)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    // Cleared before the caller's values go in, so a mode set in the surrounding shell cannot mix
    // in, while a VANTREL_SNAPSHOT passed by the caller is kept.
    for (const char* name : {"VANTREL_SNAPSHOT", "VANTREL_EXPORT", "VANTREL_SELFTEST", "VANTREL_SHOW"}) environment.remove(name);
    for (const auto& [name, value] : more) environment.insert(name, value);
    QProcess vantrel;
    vantrel.setProcessEnvironment(environment);
    vantrel.start(VANTREL_PROGRAM, {});
    Run run;
    if (!vantrel.waitForFinished(180000)) {
        vantrel.kill();
        vantrel.waitForFinished();
        run.err = vantrel.readAllStandardError().toStdString();
        return run;
    }
    // An exit code means something only after a normal exit, so a crash is given -1.
    run.status = vantrel.exitStatus() == QProcess::NormalExit ? vantrel.exitCode() : -1;
    run.out = vantrel.readAllStandardOutput().toStdString();
    run.err = vantrel.readAllStandardError().toStdString();
    // The report, kept in the test's log for a person to read.
    std::fputs(run.err.c_str(), stdout);
    return run;
}

TEST(X11_Drive, OneDisplayRecordingShowsItsDotsOnTheScreenAndNoneInTheExport)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = TakeRun::freshUser();
    const fs::path bar = TakeRun::snapshots("drive") / "bar.png";
    // A picture left by an earlier run would satisfy the check below even if this run drew none.
    fs::remove(bar);
    const auto run = driveRun({{"VANTREL_RECORD", "1"}, {"VANTREL_KIND", "display"},
                               {"VANTREL_SNAPSHOT", QString::fromStdString(bar.string())}});
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole report goes to the error stream, so standard output has to stay empty.
    EXPECT_EQ(run.out, "");
    const QString err = QString::fromStdString(run.err);
    for (const char* line : {R"(while recording: recording\(since: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d \+0000\), hot key held: true\n)",
                             R"(dots on the screen: 3\d% of the line they are on \(a third when they are\)\n)",
                             // 1 s asked, then the dots are read off the screen before the stop: longer when busy.
                             "take: .+ \u00b7 display \u00b7 1920 \u00d7 1080 \u00b7 [12]\\.\\d\\d s\n",
                             R"(dots in the video: 0% of the same line\n)", R"(export: saved exported\.mp4\n)"})
        EXPECT_TRUE(err.contains(QRegularExpression(QString::fromUtf8(line)))) << line << "\n" << run.err;
    EXPECT_FALSE(QImage(QString::fromStdString(bar.string())).isNull());
    const auto probed = TakeRun::probe(library / "exported.mp4", "drive", "export.json");
    EXPECT_EQ(TakeRun::streamsOf(probed, "video").size(), 1u);
    // The frame at half a second is kept as a picture to look at; the test itself asks only that
    // ffmpeg could read it.
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-ss", "0.5", "-i",
                            QString::fromStdString((library / "exported.mp4").string()), "-frames:v", "1",
                            QString::fromStdString((TakeRun::snapshots("drive") / "export-0.5s.png").string())});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
}

TEST(X11_Drive, ACameraRecordingHasNoDotsAndANumberlessValueDrivesNothing)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    TakeRun::freshUser();
    const auto camera = driveRun({{"VANTREL_RECORD", "1"}, {"VANTREL_KIND", "camera"}});
    // Fits the table above: a share of 0% is below 0.2, so the status is 1 although the recording
    // was made.
    EXPECT_EQ(camera.status, 1) << camera.err;
    const QString err = QString::fromStdString(camera.err);
    EXPECT_TRUE(err.contains("dots on the screen: 0% of the line")) << camera.err;
    EXPECT_TRUE(err.contains(QString::fromUtf8(" \u00b7 camera \u00b7 "))) << camera.err;
    EXPECT_FALSE(err.contains("dots in the video")) << camera.err;

    // Not a number: the window shows and nothing is driven, so the program runs on until it is ended.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.insert("VANTREL_RECORD", "abc");
    QProcess vantrel;
    vantrel.setProcessEnvironment(environment);
    vantrel.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(vantrel.waitForStarted(20000));
    const QString pid = QString::number(vantrel.processId());
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        // With --all a window must match both the process and the name.
        return !TakeRun::run("xdotool", {"search", "--all", "--onlyvisible", "--pid", pid, "--name", "^Vantrel$"}).isEmpty();
    }, 30000));
    EXPECT_EQ(vantrel.state(), QProcess::Running);
    vantrel.terminate();
    // The program is asked to end first and killed only after 20 s. It must have ended before its
    // error text is read, so that the text is complete.
    if (!vantrel.waitForFinished(20000)) vantrel.kill();
    vantrel.waitForFinished();
    EXPECT_FALSE(QString::fromUtf8(vantrel.readAllStandardError()).contains("while recording"));
}

} // namespace drive_mode_tests
