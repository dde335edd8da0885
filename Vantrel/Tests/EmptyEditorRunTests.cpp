// A new user's first screen: a video chosen with Ctrl+I is followed on the empty editor's stage, its name and a
// percentage that rises, until it opens.
#include "TakeRunSupport.h"
#include <TestTools.h>

#include <RodeDid/TakeLibrary.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>

#include <string>

using namespace TakeRun;

// The test too: several test files share a unit.
namespace empty_editor_run_tests {

const std::string emptyEditorPictures = "empty-editor-run";

// 10 s of 1280 × 720 at 30 fps in MPEG-4 Part 2, which the import must turn into the editor's own form.
bool madeLecture(const fs::path& movie)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30",
                            "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "10", "-c:v", "mpeg4",
                            "-q:v", "4", "-c:a", "aac", QString::fromStdString(movie.string())});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// The names of the recordings the library holds.
std::vector<std::string> recordingNames(const fs::path& library)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(library)) {
        if (!entry.is_directory()) continue;
        if (auto take = RodeDid::TakeLibrary::read(entry.path())) names.push_back(take->name);
    }
    return names;
}

QString stageLine()
{
    auto* line = qobject_cast<QLabel*>(shownNamed("emptyEditorStage"));
    return line ? line->text() : QString();
}

// The percentage the stage shows for the file, or -1 while it shows none.
int shownPercent(const QString& name)
{
    static const QRegularExpression percent("(\\d+)%$");
    const QString line = stageLine();
    if (!line.startsWith(name)) return -1;
    const auto match = percent.match(line);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}


TEST(X11_EmptyEditorRun, AVideoChosenWithCtrlIIsFollowedOnTheStageWithARisingPercentage)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");

    const auto library = freshUser();
    const auto sources = TestSupport::makeTempFolder("sources");
    const fs::path movie = sources / "Lecture.mp4";
    ASSERT_TRUE(madeLecture(movie));
    const auto source = probe(movie, emptyEditorPictures, "source.json");
    ASSERT_EQ(streamsOf(source, "video").size(), 1u);
    EXPECT_EQ(streamsOf(source, "video").front()["codec_name"].toString(), "mpeg4");
    EXPECT_EQ(videoSize(source), QSize(1280, 720));
    EXPECT_NEAR(durationOf(source), 10, 0.1);
    keepLog();
    auto running = launchShown();

    // No recording yet: the empty editor, its stage showing nothing under way.
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("emptyEditorStage") != nullptr; }, 30000)) << log();
    EXPECT_EQ(stageLine(), "");
    grabScreen(emptyEditorPictures, "1-empty");

    press("ctrl+i");
    ASSERT_TRUE(TestSupport::waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeWindow()); }, 20000))
        << log();
    runAlong("xdotool", {"type", "--delay", "20", QString::fromStdString(movie.string())});
    grabScreen(emptyEditorPictures, "2-chosen");
    press("Return");

    // The stage names the file with its percentage, and the percentage rises.
    int first = -1;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (first = shownPercent("Lecture")) >= 0; }, 60000))
        << stageLine().toStdString() << "\n" << log();
    grabScreen(emptyEditorPictures, "3-bringing-in");
    int later = first;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const int now = shownPercent("Lecture");
        if (now >= 0) later = now;
        return later > first;
    }, 60000)) << first << " " << stageLine().toStdString();
    grabScreen(emptyEditorPictures, "4-further");
    EXPECT_GT(later, first);
    EXPECT_LE(later, 100);

    // Brought in: the recording opens in the editor in the empty editor's place; once on the way, the stage
    // is pictured again past half.
    bool pastHalf = false;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        if (!pastHalf && shownPercent("Lecture") >= 50) {
            pastHalf = true;
            grabScreen(emptyEditorPictures, "5-past-half");
        }
        return shownNamed("stage") != nullptr;
    }, 120000)) << log();
    grabScreen(emptyEditorPictures, "6-opened");
    EXPECT_EQ(recordingNames(library), std::vector<std::string>{"Lecture"});
    stopKeepingLog();
}

} // namespace empty_editor_run_tests
