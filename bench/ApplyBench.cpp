// Edits a 10-minute 60 fps take with 20 cuts and a busy pointer through a take player on the real engine, the
// way an editor hands it every change. Prints
//   (a) beds built / bursts of 50 cut moves 20 ms apart (goal 1);
//   (b) GUI-thread CPU of an apply that moves a cut (new pointer paths and zoom camera) / 1/60 s (goal <= 1),
//       with the event-loop turns until the new paths and bed are in, and the same paths built on this thread;
//   (c) GUI-thread CPU of an apply that changes a volume / 1/60 s (goal <= 0.05).
// Usage: ApplyBench [take length in seconds] [bursts] [moves]   (600, 3 and 20 unless given; the smallest run, to
// see it work: 10 1 2). A shorter take keeps its 20 cuts, closer together; moves are the applies timed in (b)
// and in (c).

#include "BenchExit.h"
#include "BenchGoals.h"

#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/SoundOutput.h>
#include <MediaKit/TakePlayer.h>

#include <AsyncKit/ContinuousClock.h>
#include <RodeDid/Camera.h>
#include <RodeDid/CursorPath.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

using namespace MediaKit;

namespace {

double length = 600;

double threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A small picture keeps making the movie quick; the bed reads only the track lists.
bool makeMovie(const std::filesystem::path& file)
{
    std::printf("making a %.0f s 60 fps movie with two sounds...\n", length);
    std::fflush(stdout);
    QProcess p;
    const QString seconds = QString::number(int(length));
    p.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i",
                       "testsrc2=size=320x180:rate=60:duration=" + seconds, "-f", "lavfi", "-i",
                       "sine=frequency=440:duration=" + seconds, "-f", "lavfi", "-i",
                       "sine=frequency=660:duration=" + seconds, "-map", "0", "-map", "1", "-map", "2", "-c:v",
                       "libx264", "-preset", "ultrafast", "-g", "120", "-c:a", "aac", "-b:a", "64k",
                       QString::fromStdString(file.string())});
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A sample every 1/120 s wandering over the whole picture and a click every 2 s.
RodeDid::CursorTrack busyTrack()
{
    RodeDid::CursorTrack track;
    for (int i = 0; i <= int(length * 120); ++i) {
        const double t = i / 120.0;
        track.t.push_back(t);
        track.x.push_back(960 + 900 * std::sin(t * 0.7) * std::cos(t * 0.13));
        track.y.push_back(540 + 500 * std::sin(t * 0.53 + 1));
    }
    for (double down = 1; down < length; down += 2)
        track.clicks.push_back({down, down + 0.12, 0, 960 + 800 * std::sin(down), 540 + 400 * std::cos(down)});
    track.looks = {{0, RodeDid::CursorKind::arrow, std::nullopt}};
    return track;
}

RodeDid::Take busyTake(const std::filesystem::path& folder)
{
    RodeDid::Take take;
    take.duration = length;
    take.folder = folder;
    take.source.width = 1920;
    take.source.height = 1080;
    take.source.pixelWidth = 1920;
    take.source.pixelHeight = 1080;
    take.sound = RodeDid::Sound{true, true};
    std::vector<RodeDid::Cut> cuts;
    for (int i = 0; i < 20; ++i) {
        RodeDid::Cut cut;
        cut.start = (20 + 28.0 * i) * length / 600;
        cut.end = cut.start + 1.5 * std::min(1.0, length / 60);  // a short take keeps its cuts apart
        if (i % 2) cut.transition = RodeDid::Transition{};
        cuts.push_back(cut);
    }
    take.cuts = cuts;
    RodeDid::ZoomStyle zoom;
    for (double start = 30; start < length; start += 45) {
        RodeDid::ZoomStyle::Placed placed;
        placed.start = start;
        placed.end = start + 4;
        placed.scale = 2.2;
        zoom.placed.push_back(placed);
    }
    take.zoom = zoom;
    return take;
}

// Runs the event loop as an editor's would (sleeping between turns) until `done` or the time runs out; the
// GUI-thread CPU the turns took.
double turnUntil(const std::function<bool()>& done, double seconds)
{
    AsyncKit::ContinuousClock clock;
    const double until = clock.now() + seconds;
    double cpu = 0;
    while (!done() && clock.now() < until) {
        const double before = threadCpu();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        cpu += threadCpu() - before;
        QThread::usleep(500);
    }
    return cpu;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc > 1) length = std::max(5.0, std::atof(argv[1]));
    const int bursts = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const int samples = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
    QTemporaryDir folder;
    const std::filesystem::path base = folder.path().toStdString();
    if (!makeMovie(base / "screen.mov")) {
        std::fprintf(stderr, "ffmpeg could not make the movie\n");
        return BenchExit::broken;
    }
    const RodeDid::CursorTrack track = busyTrack();
    track.write(base / "cursor.json");
    RodeDid::Take take = busyTake(base);

    AsyncKit::ContinuousClock clock;
    auto builds = std::make_shared<std::atomic<int>>(0);
    // The key of the last bed made, on the pool: a burst's last bed may be in before its last turn ends.
    auto made = std::make_shared<std::pair<std::mutex, std::string>>();
    const auto madeKey = [made] {
        std::lock_guard lock(made->first);
        return made->second;
    };
    TakePlayer::Engine engine{&clock, [&clock] {
                                  return std::make_shared<DecodingPlayer>(clock, std::shared_ptr<SoundOutput>());
                              }};
    engine.makeBed = [builds, made](const RodeDid::Take& t) {
        ++*builds;
        TakeBed bed = TakeBed::make(t, true);
        std::lock_guard lock(made->first);
        made->second = TakePlayer::bedKey(t);
        return bed;
    };
    auto player = TakePlayer::make(take, std::nullopt, engine);
    int paths = 0, cameras = 0;
    QObject::connect(player.get(), &TakePlayer::pathChanged, [&] { ++paths; });
    QObject::connect(player.get(), &TakePlayer::cameraChanged, [&] { ++cameras; });
    const auto reelItem = [&] { return player->reelPlayer() ? player->reelPlayer()->item() : nullptr; };
    turnUntil([&] { return player->player()->item()->status() != EngineItem::Status::unknown && reelItem(); }, 30);
    if (player->player()->item()->status() != EngineItem::Status::ready || !reelItem()) {
        std::fprintf(stderr, "the player could not open the movie or put the take together\n");
        return BenchExit::broken;
    }

    // (a) Bursts of quick cut moves, each burst followed by a rest.
    constexpr int moves = 50;
    const int buildsBefore = *builds;
    // A short take's bursts keep within half the gap to the next cut, so that every move changes the bed (a cut
    // grown over the next changes none, and the moves of (b) then wait for nothing).
    const double gap = take.cuts->at(11).start - take.cuts->at(10).end;
    const double step = std::min(0.01, 0.5 * gap / (moves * bursts));
    for (int burst = 0; burst < bursts; ++burst) {
        for (int i = 0; i < moves; ++i) {
            take.cuts->at(10).end += step;
            player->apply(take);
            const double due = clock.now() + 0.02;
            turnUntil([&] { return clock.now() >= due; }, 1);
        }
        // The bed of the burst's last move made (then the rest puts it in): when the bed came in during the
        // burst already, no reel follows the burst.
        const std::string last = TakePlayer::bedKey(take);
        turnUntil([&] { return madeKey() == last && paths > 0; }, 10);
        turnUntil([] { return false; }, 0.3);
    }
    const int burstBuilds = *builds - buildsBefore;

    // (b) One cut moved at a time, waiting each time for its paths and bed.
    double applyMost = 0, applySum = 0, turnsMost = 0;
    for (int i = 0; i < samples; ++i) {
        take.cuts->at(i % 20).start -= 0.05;
        const auto before = reelItem();
        paths = cameras = 0;
        const double began = threadCpu();
        player->apply(take);
        const double applied = threadCpu() - began;
        const double turns = turnUntil([&] { return reelItem() != before && paths > 0 && cameras > 0; }, 10);
        applyMost = std::max(applyMost, applied);
        applySum += applied;
        turnsMost = std::max(turnsMost, applied + turns);
    }
    // What the same rebuild costs on this thread, a few times over.
    const auto breaks = take.reel().cutBreaks();
    double syncLeast = 1e9, syncMost = 0;
    for (int i = 0; i < 5; ++i) {
        const double began = threadCpu();
        const RodeDid::CursorPath::Base base(track, length, breaks, true, true);
        const RodeDid::CursorPath follow(base, 0.92, false);
        const RodeDid::CursorPath drawn(base, take.style.smoothing, true);
        const RodeDid::Camera camera(track, length, take.zooming(), follow, breaks);
        const double took = threadCpu() - began;
        syncLeast = std::min(syncLeast, took);
        syncMost = std::max(syncMost, took);
    }

    // (c) Volume changes.
    const int volumeBuilds = *builds;
    double volumeMost = 0, volumeSum = 0;
    for (int i = 0; i < samples; ++i) {
        take.mix = take.levels();
        take.mix->microphone.volume = i % 2 ? 0.5 : 0.8;
        const double began = threadCpu();
        player->apply(take);
        const double applied = threadCpu() - began;
        volumeMost = std::max(volumeMost, applied);
        volumeSum += applied;
        turnUntil([] { return false; }, 0.03);
    }
    turnUntil([] { return false; }, 0.5);
    player->close();

    const double frame = 1.0 / 60;
    std::printf("(a) beds built / bursts: %d / %d = %.2f (goal 1)\n", burstBuilds, bursts,
                double(burstBuilds) / bursts);
    std::printf("(b) GUI-thread CPU of an apply moving a cut / 1/60 s: most %.3f, mean %.3f (goal <= 1)\n",
                applyMost / frame, applySum / samples / frame);
    std::printf("    with the event-loop turns until its paths and bed are in: most %.3f\n", turnsMost / frame);
    std::printf("    the paths and zoom camera built on the GUI thread instead: %.3f to %.3f\n", syncLeast / frame,
                syncMost / frame);
    std::printf("(c) GUI-thread CPU of an apply changing a volume / 1/60 s: most %.4f, mean %.4f (goal <= 0.05); "
                "beds built: %d\n",
                volumeMost / frame, volumeSum / samples / frame, *builds - volumeBuilds);
    BenchGoals goals("ApplyBench");
    goals.equals("(a) beds built / bursts", double(burstBuilds) / bursts, 1);
    goals.atMost("(b) GUI-thread CPU of an apply moving a cut / 1/60 s (most)", applyMost / frame, 1);
    goals.atMost("(c) GUI-thread CPU of an apply changing a volume / 1/60 s (most)", volumeMost / frame, 0.05);
    return goals.end();
}
