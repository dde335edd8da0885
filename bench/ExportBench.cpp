// Exports a synthetic 1920×1080 60 fps take (two cuts, one with a dissolve, zooms on clicks, a dotted backdrop
// with shadow, the pointer, a camera overlay and two sounds) to H.264 1080p60, then encodes the export's own
// pictures, read back from it, bare with the same encoder settings. Prints (a) export time ÷ the take's length
// (real-time factor) and (b) export time ÷ bare encoding time, and the process's largest resident size (what `time -v` reports).
// Goals: (a) <= 0.5 on 8 cores (judged only with 8 or more), (b) <= 1.2, the resident size <= 700 MiB.
// Usage: ExportBench [seconds, default 30] [rounds, default 3]

#include "BenchExit.h"
#include "BenchGoals.h"

#include <AsyncKit/Cores.h>
#include <MediaKit/Exporter.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/VideoReader.h>

#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <sys/resource.h>

using namespace MediaKit;

namespace {

bool ffmpeg(const QStringList& args)
{
    QProcess p;
    p.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + args);
    return p.waitForFinished(-1) && p.exitCode() == 0;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Processor seconds of every thread of this process so far, and its largest resident size in MiB.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The export's pictures read back in order by a thread of their own, a few ahead of the encoder that takes them.
// Decoding beside the encoder changed a bare encode's time by less than the machine's noise on two cores and on
// four (three runs each, with and without the reader beside it); decoded in batches with the clock stopped
// instead, every batch let the encoder's threads run dry and start again, and with batches that fit in memory
// that cost it about a sixth more time.
class BareFeed {
public:
    BareFeed(const std::filesystem::path& file, Exporter::OutputSize size)
        : thread_([this, file, size] { run(file, size); })
    {
    }
    ~BareFeed()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    // Waits until the first pictures are in; false when the file cannot be read as the export's.
    bool fill()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ended_ || pictures_.size() >= depth; });
        return !broken_ && !pictures_.empty();
    }
    // The next picture, or a null one at the end.
    Frame next()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ended_ || !pictures_.empty(); });
        if (pictures_.empty()) return {};
        Frame picture = std::move(pictures_.front());
        pictures_.pop_front();
        changed_.notify_all();
        return picture;
    }

private:
    static constexpr std::size_t depth = 16;

    void run(const std::filesystem::path& file, Exporter::OutputSize size)
    {
        try {
            VideoReader::Options options;
            // One decoding thread: frame threads hand each picture on to another thread, and on a busy machine
            // each wake-up waited its turn: with two the encoder waited for its pictures a sixth of its time.
            options.threads = 1;
            VideoReader reader(file, options);
            while (true) {
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [&] { return stopping_ || pictures_.size() < depth; });
                    if (stopping_) break;
                }
                auto sample = reader.next();
                if (!sample) break;
                if (sample->frame.isNull()) continue;
                std::lock_guard lock(mutex_);
                if (sample->frame.width() != size.width || sample->frame.height() != size.height) {
                    broken_ = true;
                    break;
                }
                pictures_.push_back(sample->frame);
                changed_.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(mutex_);
            broken_ = true;
        }
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Frame> pictures_;
    bool stopping_ = false, ended_ = false, broken_ = false;
    std::thread thread_;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const double length = argc > 1 ? std::atof(argv[1]) : 30;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const QString d = QString::number(length);
    std::printf("making a %.0f s 1080p60 take...\n", length);
    if (!ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=60:duration=" + d, "-f", "lavfi", "-i",
                 "sine=frequency=440:sample_rate=48000:duration=" + d, "-f", "lavfi", "-i",
                 "sine=frequency=550:sample_rate=48000:duration=" + d, "-map", "0", "-map", "1", "-map", "2",
                 "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac",
                 QString::fromStdString((folder / "screen.mov").string())}) ||
        !ffmpeg({"-f", "lavfi", "-i", "testsrc=size=1280x720:rate=30:duration=" + d, "-c:v", "libx264", "-preset",
                 "ultrafast", "-pix_fmt", "yuv420p", QString::fromStdString((folder / "camera.mov").string())})) {
        std::fprintf(stderr, "ffmpeg could not make the take\n");
        return BenchExit::broken;
    }
    RodeDid::CursorTrack track;
    for (int i = 0; i <= int(length * 60); ++i) {
        const double t = i / 60.0;
        track.t.push_back(t);
        track.x.push_back(0.5 + 0.3 * std::sin(t));
        track.y.push_back(0.5 + 0.3 * std::cos(t * 0.7));
    }
    for (double t = 2; t < length - 2; t += 6) track.clicks.push_back({t, t + 0.1, 0, 0.5, 0.5});
    track.write(folder / "cursor.json");

    RodeDid::Take take;
    take.folder = folder;
    take.duration = length;
    take.source = {RodeDid::Take::Source::Kind::display, "bench", 1920, 1080, 1920, 1080, std::nullopt};
    take.sound = RodeDid::Sound{true, true};
    RodeDid::Transition dissolve;
    RodeDid::Cut first, second;
    first.start = length * 0.3;
    first.end = first.start + 1;
    second.start = length * 0.6;
    second.end = second.start + 1;
    second.transition = dissolve;
    take.cuts = std::vector<RodeDid::Cut>{first, second};
    RodeDid::Backdrop backdrop;
    backdrop.isOn = true;
    take.backdrop = backdrop;
    take.webcam = RodeDid::Webcam{};

    Exporter::Settings settings;
    settings.fps = 60;
    settings.height = 1080;
    const auto out = folder / "export.mp4";
    const double reelLength = take.reel().length();
    const int64_t frames = Exporter::frameCount(reelLength, 60);
    const auto size = Exporter::fit(int(take.framing().canvas({1920, 1080}).width),
                                    int(take.framing().canvas({1920, 1080}).height), 1080);

    // Each round exports, then encodes bare; the machine's other work makes single timings wander by several
    // per cent, so the figures are the medians of the rounds.
    struct Round {
        double exportTime, bareTime, exportCpu, bareCpu;
    };
    std::vector<Round> results;
    double exportPeak = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto began = std::chrono::steady_clock::now();
        const double cpuBefore = processorSeconds();
        Exporter().exportTake(take, take.style, settings, out, {});
        Round r{};
        r.exportTime = seconds(began);
        r.exportCpu = processorSeconds() - cpuBefore;
        if (round == 0) exportPeak = peakMiB();

        // Bare encoding of the export's own pictures, read back from its file, at the export's size and
        // settings: the same frames to encode, with nothing to draw. The encoder's work depends on the
        // pictures (a zoom or a dissolve costs it more than a still stretch), so anything else would not be the
        // same encode.
        BareFeed feed(out, size);
        if (!feed.fill()) {
            std::fprintf(stderr, "the export could not be read back\n");
            return BenchExit::broken;
        }
        const auto bareBegan = std::chrono::steady_clock::now();
        const double bareCpuBefore = processorSeconds();
        double waited = 0;
        int64_t encoded = 0;
        {
            MediaWriter writer(folder / "bare.mp4", Exporter::writerSettings(settings, size, false));
            writer.startSession(MediaTime{0, 60});
            for (; encoded < frames; ++encoded) {
                const auto asked = std::chrono::steady_clock::now();
                const Frame picture = feed.next();
                waited += seconds(asked);
                if (picture.isNull()) break;
                writer.appendVideo(picture, MediaTime{encoded, 60});
            }
            writer.endSession(MediaTime{encoded, 60});
            writer.finish();
        }
        r.bareTime = seconds(bareBegan);
        r.bareCpu = processorSeconds() - bareCpuBefore;
        if (encoded != frames) {
            std::fprintf(stderr, "the export holds %lld pictures of %lld\n", static_cast<long long>(encoded),
                         static_cast<long long>(frames));
            return BenchExit::broken;
        }
        std::printf("round %d: export %.2f s, bare encode %.2f s (waited %.2f s for its pictures), ratio %.3f\n",
                    round + 1, r.exportTime, r.bareTime, waited, r.exportTime / r.bareTime);
        // An encoder kept waiting for its pictures was not encoding bare: its time would flatter the export.
        if (waited > 0.02 * r.bareTime) {
            std::fprintf(stderr, "the bare encode waited %.2f s of %.2f s for its pictures\n", waited, r.bareTime);
            return BenchExit::broken;
        }
        results.push_back(r);
    }
    const auto median = [&](auto field) {
        std::vector<double> values;
        for (const Round& r : results) values.push_back(field(r));
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    };
    const double exportTime = median([](const Round& r) { return r.exportTime; });
    const double ratio = median([](const Round& r) { return r.exportTime / r.bareTime; });
    std::printf("frames %lld, median export %.2f s, median bare encode %.2f s, cores %d\n",
                static_cast<long long>(frames), exportTime, median([](const Round& r) { return r.bareTime; }),
                AsyncKit::usableCores());
    std::printf("(a) real-time factor: %.3f (goal <= 0.5 on 8 cores)\n", exportTime / reelLength);
    std::printf("(b) export / bare encode: %.3f (goal <= 1.2)\n", ratio);
    // On a machine shared with other work the wall times above suffer; the processor time does less. The bare
    // encode's includes reading its pictures back.
    std::printf("processor time: export %.1f s, bare encode %.1f s (ratio %.3f)\n",
                median([](const Round& r) { return r.exportCpu; }), median([](const Round& r) { return r.bareCpu; }),
                median([](const Round& r) { return r.exportCpu / r.bareCpu; }));
    const double peak = peakMiB();
    std::printf("largest resident size: by the end of the first export %.0f MiB, of the whole run %.0f MiB "
                "(goal <= 700)\n", exportPeak, peak);
    BenchGoals goals("ExportBench");
    if (AsyncKit::usableCores() >= 8) goals.atMost("(a) real-time factor", exportTime / reelLength, 0.5);
    else goals.unmeasured("(a) real-time factor", "<=", 0.5, "set for 8 cores");
    goals.atMost("(b) export / bare encode", ratio, 1.2);
    goals.atMost("largest resident size, MiB", peak, 700);
    return goals.end();
}
