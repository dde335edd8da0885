// The export repository over the real exporter, on a small take folder made by the ffmpeg command.
#include "EditsRepositoryFixture.h"

#include <EditorFeature/Data/LocalDataSource/ExportsLocalDataSource.h>
#include <EditorFeature/Data/Repository/ExportRepository.h>

#include <FoundationKit/AtomicFile.h>

#include <QProcess>
#include <QStringList>

using namespace EditorFeature;
using namespace EditsFixture;

namespace {

// A tool that cannot be started, runs longer than 300000 ms (five minutes), crashes or ends with a
// code other than 0 gives false. The output is filled only on success, so a caller checks the
// result before reading it.
bool runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output) *output = process.readAllStandardOutput();
    return true;
}

} // namespace

class ExportRepositoryRun : public EditsTest {};

TEST_F(ExportRepositoryRun, WritesTheVideoAndACancelOrAFailureLaterLeavesItAsItWas)
{
    Take take = add("take", 20);
    take.fps = 30;
    take.source.width = 320;
    take.source.height = 240;
    take.source.pixelWidth = 320;
    take.source.pixelHeight = 240;
    // The take changed above is a local copy. The export is started by id, so the new size and
    // rate count only once the keeper has them.
    recordings->change(take.id, take);
    // 20 seconds at 30 frames a second make 600 frames, which leaves room for several progress
    // reports and for the cancel further down to meet an export still running.
    ASSERT_TRUE(runTool("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=30:duration=20",
                               "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                               QString::fromStdString(take.videoURL().string())}));
    auto repository = ExportRepository::make(recordings, std::make_shared<ExportsLocalDataSource>());
    const fs::path out = TestSupport::makeTempFolder("exports") / "take.mp4";
    auto standings = std::make_shared<std::vector<ExportStanding>>();
    auto reader = readInto(repository->standing(), standings);
    const ExportSettings settings{std::nullopt, 30, ExportCodec::h264, false};

    ASSERT_TRUE(repository->start(take.id, settings, out));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !repository->isExporting(); }, 120000));
    // The export can be over before the reader has had its turn; settling lets it collect the last
    // standings before they are looked through.
    settle();
    ASSERT_EQ(repository->current(), (ExportStanding{ExportStanding::Done{take.id, out.string()}}));
    std::vector<double> fractions;
    for (const ExportStanding& standing : *standings) {
        if (auto* running = std::get_if<ExportStanding::Running>(&standing.value)) fractions.push_back(running->fraction);
    }
    // is_sorted also accepts equal neighbours, so comparing the first fraction with the last is
    // what shows a real rise, and that takes at least two.
    ASSERT_GE(fractions.size(), 2u);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end())) << "the fractions rise";
    EXPECT_LT(fractions.front(), fractions.back());
    QByteArray probed;
    // No stream is selected, so ffprobe prints a line for each one; a bare h264 therefore also
    // shows that the file has no second stream.
    ASSERT_TRUE(runTool("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0",
                                QString::fromStdString(out.string())}, &probed));
    EXPECT_EQ(probed.trimmed().toStdString(), "h264");
    const std::string written = FoundationKit::readFile(out);
    EXPECT_FALSE(keeper->isHeld());

    // Cancelled as soon as it reports progress.
    standings->clear();
    ASSERT_TRUE(repository->start(take.id, settings, out));
    // Leaving Running ends the wait as well, so an export that is over early does not use up the
    // two minutes; if it failed or finished, the check for idle below tells.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const auto& now = repository->current().value;
        auto* running = std::get_if<ExportStanding::Running>(&now);
        return !running || running->fraction > 0;
    }, 120000));
    repository->cancel();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !repository->isExporting(); }, 120000));
    EXPECT_EQ(repository->current(), ExportStanding::idle());
    EXPECT_EQ(FoundationKit::readFile(out), written);

    // A screen video that cannot be read.
    FoundationKit::writeFileAtomically(take.folder / "broken.mov", "not a video");
    take.media = "broken.mov";
    recordings->change(take.id, take);
    // The start is accepted all the same: the unreadable video comes to light only during the
    // export and is told as a Failed standing.
    ASSERT_TRUE(repository->start(take.id, settings, out));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !repository->isExporting(); }, 120000));
    EXPECT_TRUE(std::holds_alternative<ExportStanding::Failed>(repository->current().value));
    EXPECT_EQ(FoundationKit::readFile(out), written);
    EXPECT_FALSE(keeper->isHeld());
    std::error_code error;
    // The folder was made for this test alone, so another entry would be a leftover of one of the
    // three exports.
    for (const auto& entry : fs::directory_iterator(out.parent_path(), error)) {
        EXPECT_EQ(entry.path(), out) << "nothing is left beside the video";
    }
    stop(reader);
}
