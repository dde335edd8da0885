#include "TakeRunSupport.h"

#include <FoundationKit/DefaultsSuite.h>
#include <RodeDid/CursorTrack.h>

#include <TestSupport.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

#include <fstream>
#include <sys/statvfs.h>

using namespace TakeRun;

namespace full_disk_run_tests {

const std::string fullDiskRun = "full-disk";

// A file system of its own for the library, small enough to fill; gone again with this.
struct SmallDisk {
    explicit SmallDisk(const fs::path& at) : folder(at)
    {
        QProcess mount;
        mount.start("mount", {"-t", "tmpfs", "-o", "size=24m", "tmpfs", QString::fromStdString(at.string())});
        mount.waitForFinished(20000);
        mounted = mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
        refusal = QString::fromUtf8(mount.readAllStandardError()).trimmed().toStdString();
    }
    ~SmallDisk()
    {
        if (mounted) run("umount", {"-l", QString::fromStdString(folder.string())});
    }
    std::uintmax_t free() const
    {
        struct statvfs disk {};
        if (::statvfs(folder.c_str(), &disk) != 0) return 0;
        return std::uintmax_t(disk.f_bavail) * disk.f_frsize;
    }
    fs::path folder;
    bool mounted = false;
    std::string refusal;
};

// A picture that changes all the time, so the movie grows by a megabyte or so a second.
class Noise : public QWidget {
public:
    Noise()
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
        connect(&timer_, &QTimer::timeout, this, [this] { update(); });
        timer_.start(30);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage image(320, 180, QImage::Format_RGB32);
        auto* random = QRandomGenerator::global();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) line[x] = random->generate();
        }
        QPainter(this).drawImage(rect(), image);
    }

private:
    QTimer timer_;
};

std::vector<fs::path> cameraFilesIn(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().rfind("vantrel-camera-", 0) == 0) found.push_back(it->path());
    }
    return found;
}

// What FFmpeg says reading the whole movie; empty when every packet reads.
QString readingComplaints(const fs::path& movie)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-i", QString::fromStdString(movie.string()), "-f", "null", "-"});
    ffmpeg.waitForFinished(60000);
    return QString::fromUtf8(ffmpeg.readAllStandardError()).trimmed() + (ffmpeg.exitCode() ? " (failed)" : "");
}

} // namespace full_disk_run_tests

using namespace full_disk_run_tests;

// The library's disk fills while a take records with the camera and both sounds: the bar says so at once and
// the take stops there. What was written is a take, listed as ended early, with its camera and its pointer
// moved in beside it, and nothing of it is left in the cache.
TEST(X11_FullDisk, ATakeThatFillsItsDiskStopsAtOnceAndKeepsWhatWasWritten)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "ffmpeg", "ffprobe");
    const auto library = freshUser();
    SmallDisk disk(library);
    if (!disk.mounted) GTEST_SKIP() << "skip  mounting a small file system for the library was refused: " << disk.refusal;
    auto& suite = FoundationKit::DefaultsSuite::named("app.vantrel.Vantrel.tests",
                                                      fs::path(std::getenv("XDG_CONFIG_HOME")) / "vantrel");
    ASSERT_TRUE(suite.set("recordsSystemSound", true));
    ASSERT_TRUE(suite.set("recordsMicrophone", true));
    ASSERT_TRUE(suite.set("webcam", std::string("synthetic-camera")));
    ASSERT_TRUE(suite.set("countdown", std::int64_t(0)));
    keepLog();
    {
        auto running = launchShown();
        Standings standings;
        press("ctrl+n");
        ASSERT_TRUE(TestSupport::waitUntil([] {
            auto* start = shownNamed("startRecording");
            return start && start->isEnabled();
        }, 20000)) << log();
        click(shownNamed("startRecording"));
        ASSERT_TRUE(standings.waitFor<RecordingStanding::Recording>(20000)) << log();
        Noise noise;
        noise.show();
        fs::path folder;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            const auto takes = takesIn(library);
            std::error_code error;
            if (takes.empty() || fs::file_size(takes.front() / "screen.mov", error) == 0 || error) return false;
            folder = takes.front();
            return true;
        }, 20000)) << log();
        pause(1500);
        grabScreen(fullDiskRun, "1-recording");

        // The disk is filled but for some 200 kB, which the movie takes in a moment.
        const auto free = disk.free();
        ASSERT_GT(free, 1u << 20);
        {
            std::ofstream filler(library / "filler", std::ios::binary);
            const std::string block(1 << 16, 'x');
            for (std::uintmax_t written = 0; written + block.size() + 200'000 < free; written += block.size())
                filler.write(block.data(), std::streamsize(block.size()));
        }
        // From the first failed write on, the first words that say why, on the bar or in the window's corner.
        const QString failed = "Writing screen.mov failed";
        const QString said = "The disk is full: the recording was stopped at 0:";
        QElapsedTimer clock;
        clock.start();
        std::optional<qint64> failedAt, saidAt;
        QString saidBy;
        TestSupport::waitUntil([&] {
            if (!failedAt && loggedFrom(0).join('\n').contains(failed)) failedAt = clock.elapsed();
            auto* label = findShown<QLabel>([&](QLabel* label) { return label->text().contains(said); });
            if (!label) return false;
            saidAt = clock.elapsed();
            saidBy = label->objectName();
            grabScreen(fullDiskRun, "2-said-why");
            return true;
        }, 60000);
        noise.hide();
        ASSERT_TRUE(failedAt) << "the movie never failed to be written\n" << log();
        ASSERT_TRUE(saidAt) << log();
        EXPECT_LE(*saidAt - *failedAt, 1000) << "said " << (*saidAt - *failedAt) << " ms after the first failed write, by "
                                             << saidBy.toStdString();

        ASSERT_TRUE(standings.waitFor<RecordingStanding::Idle>(30000)) << log();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return logged().join('\n').contains("main: editor"); }, 20000)) << log();
        EXPECT_TRUE(backOnScreen(running->window));
        pause(1000);
        grabScreen(fullDiskRun, "3-the-take-open");
        auto* corner = findShown<QLabel>([](QLabel* label) { return label->objectName() == "problemText"; });
        ASSERT_NE(corner, nullptr) << log();
        EXPECT_TRUE(corner->text().startsWith(said)) << corner->text().toStdString();
        EXPECT_TRUE(corner->text().contains("What was recorded up to then is kept.")) << corner->text().toStdString();
        // The take opens as recorded: nothing of it is said to be damaged or missing.
        const QString all = logged().join('\n');
        EXPECT_FALSE(all.contains("damaged", Qt::CaseInsensitive)) << log();
        EXPECT_FALSE(all.contains("could not be put into the take")) << log();

        const auto take = readTake(folder);
        const std::string name = folder.filename().string();
        EXPECT_EQ(take["name"].toString().toStdString(), name + " (ended early)");
        EXPECT_TRUE(all.contains("opens " + take["id"].toString().left(8), Qt::CaseInsensitive)) << log();
        EXPECT_EQ(take["webcam"].toObject()["file"].toString(), "camera.mov");
        const QString complaints = readingComplaints(folder / "screen.mov");
        EXPECT_EQ(complaints.toStdString(), "");
        // The movie that did not read clean is kept beside the pictures, to be looked into.
        if (!complaints.isEmpty()) fs::copy_file(folder / "screen.mov", snapshots(fullDiskRun) / "screen.mov",
                                                 fs::copy_options::overwrite_existing);
        const auto screen = probe(folder / "screen.mov", fullDiskRun, "screen.json");
        ASSERT_EQ(streamsOf(screen, "video").size(), 1u);
        EXPECT_EQ(streamsOf(screen, "audio").size(), 2u);
        EXPECT_GT(take["duration"].toDouble(), 1.0);
        const auto camera = probe(folder / "camera.mov", fullDiskRun, "camera.json");
        ASSERT_EQ(streamsOf(camera, "video").size(), 1u);
        EXPECT_GE(streamsOf(camera, "video")[0]["duration"].toString().toDouble(), take["duration"].toDouble() - 0.6);
        const auto pointer = RodeDid::CursorTrack::read(folder / "cursor.json");
        ASSERT_TRUE(pointer);
        EXPECT_FALSE(pointer->t.empty());
        EXPECT_TRUE(cameraFilesIn(std::getenv("XDG_CACHE_HOME")).empty());
        EXPECT_FALSE(fs::exists(folder / "unfinished.json"));
        EXPECT_FALSE(fs::exists(folder / ".room"));
        running.reset();
    }
    stopKeepingLog();
}
