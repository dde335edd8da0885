// A new user's first screen: the empty editor's two buttons, and a video chosen through the second followed on
// its stage, its name and a percentage that rises, until it opens.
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

// The stage's bringing-in face as shown: the whole line naming the file, and its percentage.
QString bringingName()
{
    auto* name = qobject_cast<QLabel*>(shownNamed("emptyEditorBringingName"));
    return name ? name->accessibleName() : QString();
}

// The percentage the stage shows for the file, or -1 while it shows none.
int shownPercent(const QString& name)
{
    static const QRegularExpression percent("^(\\d+)%$");
    if (!bringingName().startsWith(name)) return -1;
    auto* shown = qobject_cast<QLabel*>(shownNamed("emptyEditorPercent"));
    const auto match = percent.match(shown ? shown->text() : QString());
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A new user's first screen: its two buttons clicked, one to the new recording and back, one to the chooser.
TEST(X11_EmptyEditorRun, ItsButtonsOpenTheNewRecordingAndTheChooserAndTheChosenVideoIsFollowedToTheEditor)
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

    // No recording yet: the empty editor, its stage inviting to start.
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("emptyEditorAddVideos") != nullptr; }, 30000)) << log();
    EXPECT_NE(shownNamed("emptyEditorStartFace"), nullptr);
    EXPECT_EQ(shownNamed("emptyEditorBringingFace"), nullptr);
    EXPECT_NE(shownNamed("emptyEditorTracks"), nullptr);
    grabScreen(emptyEditorPictures, "1-empty");

    // "Record the screen": the new recording's form; Escape gives it up and the empty editor comes back, then
    // again by "Back to the editor".
    click(shownNamed("emptyEditorRecord"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("startRecording") != nullptr; }, 20000)) << log();
    EXPECT_EQ(shownNamed("emptyEditorStage"), nullptr);
    grabScreen(emptyEditorPictures, "2-new-recording");
    press("Escape");
    EXPECT_TRUE(TestSupport::waitUntil([] { return shownNamed("emptyEditorAddVideos") != nullptr; }, 10000))
        << "Escape after the click left the new recording open";
    if (!shownNamed("emptyEditorAddVideos")) {
        ASSERT_TRUE(TestSupport::waitUntil([] { return buttonTitled("Back to the editor") != nullptr; }, 20000));
        click(buttonTitled("Back to the editor"));
    } else {
        click(shownNamed("emptyEditorRecord"));
        ASSERT_TRUE(TestSupport::waitUntil([] { return buttonTitled("Back to the editor") != nullptr; }, 20000));
        click(buttonTitled("Back to the editor"));
    }
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("emptyEditorAddVideos") != nullptr; }, 20000)) << log();

    // "Add videos": the chooser, the file's path typed into it.
    click(shownNamed("emptyEditorAddVideos"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeWindow()); }, 20000))
        << log();
    runAlong("xdotool", {"type", "--delay", "20", QString::fromStdString(movie.string())});
    grabScreen(emptyEditorPictures, "3-chosen");
    press("Return");

    // The stage names the file with its percentage, and the percentage rises.
    int first = -1;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (first = shownPercent("Lecture")) >= 0; }, 60000))
        << bringingName().toStdString() << "\n" << log();
    grabScreen(emptyEditorPictures, "4-bringing-in");
    int later = first;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const int now = shownPercent("Lecture");
        if (now >= 0) later = now;
        return later > first;
    }, 60000)) << first << " " << bringingName().toStdString();
    grabScreen(emptyEditorPictures, "5-further");
    EXPECT_GT(later, first);
    EXPECT_LE(later, 100);

    // Brought in: the recording opens in the editor in the empty editor's place and lies in the library.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownNamed("stage") != nullptr; }, 120000)) << log();
    grabScreen(emptyEditorPictures, "6-opened");
    EXPECT_EQ(shownNamed("emptyEditorStage"), nullptr);
    EXPECT_EQ(recordingNames(library), std::vector<std::string>{"Lecture"});
    stopKeepingLog();
}

} // namespace empty_editor_run_tests
