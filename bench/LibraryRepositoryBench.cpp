// The library repository with 5,000 recordings of distinct videos. Prints, all measured in this run:
// (a) publishing after one rename (the list in, the shelf at a reader) ÷ one 60 Hz frame, goal at most 0.2;
// (b) 100 row pictures from a warm cache ÷ the same 100 made from their videos, goal at most 0.2;
// (c) resident growth while the repository holds 5,000 pictures ÷ 5,000 × one 112×72 BGRA picture, goal at
//     most 1.5.
// (a) is the processor time of the whole process from the list sent to the shelf read (nothing else runs
// then; the clock time is printed too, and on a busy machine waits for the scheduler), median of the rounds; (b) wall-clock time of one pass each, on one pool thread.
// Needs the ffmpeg command for (b)'s video.
// Usage: LibraryRepositoryBench [rounds, default 31] [a: only (a); all: all three] [recordings, default 5000]
//        [height of (b)'s video, default 1080]; the smallest run, to see it work: 1 all 100 180

#include "BenchExit.h"
#include "BenchGoals.h"

#include <LibraryFeature/Data/LocalDataSource/ThumbnailsLocalDataSource.h>
#include <LibraryFeature/Data/Repository/LibraryRepository.h>

#include <AsyncKit/AsyncKit.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace LibraryFeature;
using AsyncKit::AsyncStream;
using AsyncKit::Task;
namespace fs = std::filesystem;

namespace {

constexpr double frameSeconds = 1.0 / 60.0;
int recordingCount = 5000;

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double processCpu()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void waitFor(const std::function<bool()>& done)
{
    while (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

std::vector<Recording> library()
{
    std::vector<Recording> list;
    for (int n = 0; n < recordingCount; ++n) {
        Recording recording;
        recording.id = FoundationKit::Uuid::random();
        recording.name = "rec " + std::to_string(n);
        recording.seconds = 30;
        recording.sourceTitle = "Display 1";
        recording.created = FoundationKit::Date{1.7e9 + n};
        recording.folderPath = "/home/someone/Videos/Vantrel/" + std::to_string(n) + ".vantrel";
        recording.video = {recording.folderPath + "/screen.mov", 1.0};
        list.push_back(std::move(recording));
    }
    return list;
}

struct Recordings final : RecordingsLocalDataSourcing {
    mutable std::mutex mutex;
    mutable AsyncStream<std::vector<Recording>> stream;
    AsyncStream<std::vector<Recording>>::Continuation feed;
    Recordings()
    {
        auto [made, continuation] = AsyncStream<std::vector<Recording>>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        stream = std::move(made);
        feed = continuation;
    }
    AsyncStream<std::vector<Recording>> recordings() const override
    {
        std::lock_guard lock(mutex);
        return std::move(stream);
    }
    Task<void> rename(FoundationKit::Uuid, std::string) const override { co_return; }
    Task<void> trash(FoundationKit::Uuid) const override { co_return; }
    Task<void> putBack(FoundationKit::Uuid) const override { co_return; }
    AsyncStream<LibraryFeatureInterface::LibraryTrashed> trashed() const override { return {}; }
};

struct NoIncoming final : IncomingFilesLocalDataSourcing {
    Task<void> bringIn(std::vector<fs::path>) const override { co_return; }
    Task<void> choose() const override { co_return; }
    Task<AsyncStream<std::vector<IncomingFile>>> incoming() const override { co_return AsyncStream<std::vector<IncomingFile>>(); }
    Task<void> giveUp(FoundationKit::Uuid) const override { co_return; }
};

struct NoCopies final : CloudCopiesLocalDataSourcing {
    Task<AsyncStream<CloudCopiesSnapshot>> cloudCopies() const override { co_return AsyncStream<CloudCopiesSnapshot>(); }
};

struct EmptyProjects final : ProjectsLocalDataSourcing {
    ProjectCatalog read() const override { return {}; }
    void write(const ProjectCatalog&) const override {}
};

// As a cache would answer: a fresh 240-pixel picture per video, at once.
struct Pictures final : ThumbnailsLocalDataSourcing {
    bool withPictures = true;
    mutable std::atomic<int> asked{0};
    Task<std::shared_ptr<const QImage>> picture(std::string, double) const override
    {
        ++asked;
        if (!withPictures) co_return nullptr;
        QImage image(240, 135, QImage::Format_ARGB32_Premultiplied);
        image.fill(0xff336699);
        co_return std::make_shared<const QImage>(std::move(image));
    }
};

// The newest shelf a pool task has read, with a count.
struct Reader {
    std::mutex mutex;
    std::condition_variable changed;
    std::shared_ptr<const Shelf> last;
    std::atomic<int> count{0};
    std::atomic<double> arrived{0};
    std::atomic<double> arrivedCpu{0};
    AsyncKit::TaskHandle<void> task;

    explicit Reader(std::shared_ptr<LibraryRepository> repository)
    {
        task = AsyncKit::spawn(AsyncKit::poolExecutor(), [this, repository]() -> Task<void> {
            auto shelves = co_await repository->shelves();
            while (auto shelf = co_await shelves.next()) {
                arrived = now();
                arrivedCpu = processCpu();
                {
                    std::lock_guard lock(mutex);
                    last = std::move(*shelf);
                    ++count;
                }
                changed.notify_all();
            }
        });
    }
    // Sleeps (using no processor) until more than `seen` shelves came.
    void waitBeyond(int seen)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return count > seen; });
    }
    ~Reader()
    {
        task.cancel();
        waitFor([&] { return task.isFinished(); });
    }
};

// Every row on screen at once, as a list scrolled over all of them would ask: the repository makes pictures
// only for the rows in sight.
void allInSight(const std::shared_ptr<LibraryRepository>& repository, const std::vector<Recording>& list)
{
    std::vector<FoundationKit::Uuid> ids;
    ids.reserve(list.size());
    for (const Recording& recording : list) ids.push_back(recording.id);
    auto task = AsyncKit::spawn(AsyncKit::poolExecutor(), [repository, ids = std::move(ids)]() mutable -> Task<void> {
        co_await repository->picturesInSight(std::move(ids));
    });
    waitFor([&] { return task.isFinished(); });
}

std::size_t picturesHeld(Reader& reader)
{
    std::lock_guard lock(reader.mutex);
    if (!reader.last) return 0;
    return std::size_t(std::count_if(reader.last->entries.begin(), reader.last->entries.end(),
                                     [](const ShelfEntry& entry) { return entry.main.picture.has_value(); }));
}

// The processor time of all threads (nothing else runs then), and the wall-clock time, medians.
std::pair<double, double> publishing(int rounds)
{
    auto recordings = std::make_shared<Recordings>();
    auto pictures = std::make_shared<Pictures>();
    pictures->withPictures = false;
    auto repository = LibraryRepository::make(recordings, std::make_shared<NoIncoming>(), std::make_shared<NoCopies>(),
                                              pictures, std::make_shared<EmptyProjects>());
    Reader reader(repository);
    auto list = library();
    recordings->feed.yield(list);
    waitFor([&] { return reader.count >= 1; });
    allInSight(repository, list);
    // The pictures were asked for and answered none; nothing more comes on its own.
    waitFor([&] { return pictures->asked == recordingCount; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<double> latencies, work;
    for (int round = 0; round < rounds; ++round) {
        list[std::size_t(round * 97 % recordingCount)].name = "renamed " + std::to_string(round);
        auto sent = list;
        const int before = reader.count;
        const double start = now();
        const double startCpu = processCpu();
        recordings->feed.yield(std::move(sent));
        reader.waitBeyond(before);
        latencies.push_back(reader.arrived - start);
        work.push_back(reader.arrivedCpu - startCpu);
    }
    return {median(work), median(latencies)};
}

std::pair<double, double> cachedAgainstMade(const fs::path& folder, int height)
{
    const fs::path first = folder / "video-0.mp4";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", QString("testsrc2=size=%1x%2:rate=30").arg((height * 16 / 9 + 1) / 2 * 2).arg(height),
                            "-t", "2", "-c:v", "libx264", "-pix_fmt", "yuv420p", QString::fromStdString(first.string())});
    if (!ffmpeg.waitForFinished(300000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg could not make the video\n");
        std::exit(BenchExit::broken);
    }
    std::vector<std::string> videos{first.string()};
    for (int n = 1; n < 100; ++n) {
        const fs::path copy = folder / ("video-" + std::to_string(n) + ".mp4");
        fs::copy_file(first, copy);
        videos.push_back(copy.string());
    }
    auto source = std::make_shared<ThumbnailsLocalDataSource>(folder / "cache");
    auto pass = [&] {
        auto handle = AsyncKit::spawn(AsyncKit::poolExecutor(), [source, videos]() -> Task<double> {
            const double start = now();
            for (const auto& video : videos) {
                if (!co_await source->picture(video, 1.0)) std::fprintf(stderr, "no picture of %s\n", video.c_str());
            }
            co_return now() - start;
        });
        waitFor([&] { return handle.isFinished(); });
        return handle.result();
    };
    const double made = pass();
    const double cached = pass();
    return {cached, made};
}

double residentGrowth()
{
    auto recordings = std::make_shared<Recordings>();
    auto repository = LibraryRepository::make(recordings, std::make_shared<NoIncoming>(), std::make_shared<NoCopies>(),
                                              std::make_shared<Pictures>(), std::make_shared<EmptyProjects>());
    Reader reader(repository);
    auto list = library();
    recordings->feed.yield(list);
    waitFor([&] { return reader.count >= 1; });
    const double before = residentMegabytes();
    allInSight(repository, list);
    waitFor([&] { return picturesHeld(reader) == std::size_t(recordingCount); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return residentMegabytes() - before;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    QTemporaryDir scratch;
    if (!scratch.isValid()) return BenchExit::broken;

    // "a" alone measures only the publishing.
    const bool onlyPublishing = argc > 2 && std::string(argv[2]) == "a";
    if (argc > 3) recordingCount = std::max(100, std::atoi(argv[3]));
    const int height = argc > 4 ? std::max(16, std::atoi(argv[4])) / 2 * 2 : 1080;
    const double growth = onlyPublishing ? 0 : residentGrowth();
    const auto [publish, publishWall] = publishing(rounds);
    const auto [cached, made] =
        onlyPublishing ? std::pair{0.0, 1.0} : cachedAgainstMade(fs::path(scratch.path().toStdString()), height);

    const double pictureMegabytes = double(recordingCount) * 112 * 72 * 4 / (1024.0 * 1024.0);
    const double a = publish / frameSeconds;
    const double b = cached / made;
    const double c = growth / pictureMegabytes;
    std::printf("%d recordings: publishing after a rename %.3f ms of processor time (%.3f ms on the clock); 100 pictures "
                "made %.1f ms, cached %.1f ms; resident growth %.1f MB for %.1f MB of pictures\n",
                recordingCount, publish * 1e3, publishWall * 1e3, made * 1e3, cached * 1e3, growth, pictureMegabytes);
    BenchGoals goals("LibraryRepositoryBench");
    std::printf("(a) publishing / frame          %.3f (goal <= 0.2)\n", a);
    goals.atMost("(a) publishing / frame", a, 0.2);
    std::printf("(b) cached / made pictures      %.3f (goal <= 0.2)\n", b);
    goals.atMost("(b) cached / made pictures", b, 0.2);
    std::printf("(c) resident growth / pictures  %.3f (goal <= 1.5)\n", c);
    goals.atMost("(c) resident growth / pictures", c, 1.5);
    return goals.end();
}
