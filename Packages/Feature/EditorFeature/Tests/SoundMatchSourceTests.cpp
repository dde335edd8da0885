// The live media source lines up files by their sound, through MediaKit's sound match on the pool.

#include <EditorFeature/Data/LocalDataSource/MediaLocalDataSource.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>

#include <TestSupport.h>

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

using EditorFeature::MediaLocalDataSource;
using EditorFeature::SoundMatchDataModel;
namespace fs = std::filesystem;

namespace {

// Runs ffmpeg from the search path and waits up to two minutes. -y overwrites earlier output and
// -nostdin keeps it from waiting for input. A program that cannot start counts as failure too.
bool soundSourceFfmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + arguments);
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Runs one match to its end and returns where the first file starts within the second, or nothing
// without a match.
std::optional<SoundMatchDataModel> soundSourceMatch(const fs::path& of, const fs::path& in)
{
    auto media = std::make_shared<MediaLocalDataSource>();
    // The task holds the source and both paths by value, so they live as long as it does.
    const auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(), [media, of, in]() {
        return media->matchSound(of, in);
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }, 120000));
    return handle.result();
}

} // namespace

TEST(LiveSoundMatch, AVideoCutFromAnotherLinesUpWhereItWasCut)
{
    const fs::path folder = TestSupport::makeTempFolder("soundmatch");
    const auto path = [&](const char* name) { return QString::fromStdString((folder / name).string()); };
    // Noise in the band the match listens to, in bursts, under a test picture.
    ASSERT_TRUE(soundSourceFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=30:duration=20", "-f", "lavfi", "-i",
                                   "anoisesrc=r=48000:a=0.4:d=20:seed=7,lowpass=f=1500,volume=eval=frame:volume='gt(sin(9*t),-0.3)'",
                                   "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-shortest", path("screen.mov")}));
    // Encoding again, not copying, lets the cut fall at 3.5 s and not at a nearby key frame.
    ASSERT_TRUE(soundSourceFfmpeg({"-ss", "3.5", "-i", path("screen.mov"), "-c:v", "libx264", "-preset", "ultrafast",
                                   "-c:a", "aac", path("angle.mov")}));
    // Another seed gives different noise in the same band, so only the content can tell the files
    // apart.
    ASSERT_TRUE(soundSourceFfmpeg({"-f", "lavfi", "-i", "anoisesrc=r=48000:a=0.4:d=20:seed=8,lowpass=f=1500", "-c:a", "aac",
                                   path("other.mov")}));

    const auto found = soundSourceMatch(folder / "angle.mov", folder / "screen.mov");
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->offset, 3.5, 0.001);
    EXPECT_GE(found->sureness, 10);
    const auto back = soundSourceMatch(folder / "screen.mov", folder / "angle.mov");
    ASSERT_TRUE(back);
    // Swapping the files flips the sign: the longer one starts 3.5 s before the cut one.
    EXPECT_NEAR(back->offset, -3.5, 0.001);

    EXPECT_FALSE(soundSourceMatch(folder / "other.mov", folder / "screen.mov"));
    // A file that does not exist gives no match, the same answer as an unrelated sound.
    EXPECT_FALSE(soundSourceMatch(folder / "missing.mov", folder / "screen.mov"));
}
