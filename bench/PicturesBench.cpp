// Opens a 10-minute 1080p60 take with both sounds in the take player (made here by the ffmpeg command) and prints
//   (a) cold cache: time until 40 stills and both waveforms are published ÷ the reader decoding those 40 key
//       frames and both whole sounds at 8 kHz, one after another: goal at most 1.5;
//   (b) warm cache: time until the same is published ÷ the cold time: goal at most 0.05;
//   (c) GUI-thread CPU ÷ wall time while the cold work runs: goal at most 0.05.
// The cache lives in a folder of the run's own. Usage: PicturesBench [minutes, default 10] [picture height,
// default 1080]; the smallest run, to see it work: 0.1 180.

#include "BenchExit.h"
#include "BenchGoals.h"
#include "PlayerBenchSupport.h"

#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/MediaCache.h>
#include <MediaKit/SoundOutput.h>
#include <MediaKit/SoundReader.h>
#include <MediaKit/TakePlayer.h>
#include <MediaKit/VideoReader.h>

#include <AsyncKit/ContinuousClock.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace MediaKit;

namespace {

double threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

bool makeTake(const std::filesystem::path& file, double seconds, int height)
{
    std::printf("making a %.0f s %dp60 movie with two sounds...\n", seconds, height);
    std::fflush(stdout);
    const QString length = QString("%1").arg(seconds);
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i",
                       "testsrc2=size=" + PlayerBench::pictureSize(height) + ":rate=60:duration=" + length, "-f", "lavfi", "-i",
                       "sine=frequency=440:sample_rate=48000:duration=" + length, "-f", "lavfi", "-i",
                       "sine=frequency=660:sample_rate=48000:duration=" + length, "-map", "0:v", "-map", "1:a", "-map",
                       "2:a", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "120",
                       "-keyint_min", "120", "-sc_threshold", "0", "-c:a", "aac", QString::fromStdString(file.string())});
    return p.waitForFinished(1800000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// What the reader alone takes: the strip's 40 stills one by one, then each sound read whole at 8 kHz mono.
double reference(const std::filesystem::path& file, double duration)
{
    AsyncKit::ContinuousClock clock;
    const double began = clock.now();
    VideoReader::Options options;
    options.fitting = FoundationKit::Size{200, 120};
    options.threads = 1;
    VideoReader video(file, options);
    const int n = TakePlayer::stripCount(duration);
    for (int i = 0; i < n; ++i) video.frame((i + 0.5) * duration / n, 2, 2);
    for (int track = 0; track < 2; ++track) {
        SoundReader sound(file, SoundReader::Options{track, 8000, 1, SoundReader::SampleFormat::f32});
        while (sound.next()) {
        }
    }
    return clock.now() - began;
}

// Opens the take and runs the event loop until its strip and both waveforms are out; the seconds it took.
double open(const RodeDid::Take& take, AsyncKit::ContinuousClock& clock)
{
    const double began = clock.now();
    auto player = TakePlayer::make(take, std::nullopt, {&clock, [&clock] {
                                       return std::make_shared<DecodingPlayer>(clock, std::shared_ptr<SoundOutput>());
                                   }, {}});
    const int n = TakePlayer::stripCount(take.duration);
    double done = -1;
    QEventLoop loop;
    const auto check = [&] {
        if (done < 0 && int(player->filmstrip().size()) == n && player->waveforms().size() == 2) {
            done = clock.now() - began;
            loop.quit();
        }
    };
    QObject::connect(player.get(), &TakePlayer::filmstripChanged, &loop, check);
    QObject::connect(player.get(), &TakePlayer::waveformsChanged, &loop, check);
    loop.exec();
    player->close();
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    const std::filesystem::path base = folder.path().toStdString();
    // The run's own cache, so the cold open is cold and nothing is left in the user's.
    std::filesystem::create_directories(base / "cache");
    ::setenv("XDG_CACHE_HOME", (base / "cache").c_str(), 1);
    QCoreApplication application(argc, argv);
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10;
    const double duration = minutes * 60;
    const int height = PlayerBench::pictureHeight(argc, argv, 2);
    const auto movie = base / "take" / "screen.mov";
    std::filesystem::create_directories(movie.parent_path());
    if (!makeTake(movie, duration, height)) {
        std::fprintf(stderr, "ffmpeg could not make the movie\n");
        return BenchExit::broken;
    }
    RodeDid::Take take;
    take.duration = duration;
    take.folder = movie.parent_path();
    take.sound = RodeDid::Sound{true, true};

    const double bare = reference(movie, duration);
    AsyncKit::ContinuousClock clock;
    const double cpuBegan = threadCpu();
    const double cold = open(take, clock);
    const double cpu = threadCpu() - cpuBegan;

    // The strip is kept after it is shown: wait for it before opening again.
    const auto key = "screen-" + std::to_string(TakePlayer::stripCount(duration));
    const double waitBegan = clock.now();
    while (!MediaCache::loadFilmstrip(movie, key) && clock.now() - waitBegan < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double warm = open(take, clock);

    std::printf("reference (40 key frames, both sounds at 8 kHz): %.3f s; cold open %.3f s; warm open %.3f s\n", bare,
                cold, warm);
    std::printf("(a) cold / reference: %.3f (goal <= 1.5)\n", cold / bare);
    std::printf("(b) warm / cold: %.3f (goal <= 0.05)\n", warm / cold);
    std::printf("(c) GUI-thread CPU / wall while cold: %.3f (goal <= 0.05)\n", cpu / cold);
    BenchGoals goals("PicturesBench");
    goals.atMost("(a) cold / reference", cold / bare, 1.5);
    goals.atMost("(b) warm / cold", warm / cold, 0.05);
    goals.atMost("(c) GUI-thread CPU / wall while cold", cpu / cold, 0.05);
    return goals.end();
}
