// Plays the bed of a 30 s 1080p60 take with six cuts (two of them cross-fading the sound) and two added clips
// through the engine player on the host clock, then the same movie uncut for as long. Prints
//   (a) frames late at a joint / joints (goal 0), (b) frames ready in time / due (goal ≥ 0.999),
//   (c) process CPU of the bed / CPU of the uncut movie (goal ≤ 1.3),
//   (d) largest gap between the sound and the clock / one frame (goal ≤ 1; needs a sound server).
//
//   BedPlayBench [seconds] [picture height]   (30 and 1080 unless given; the smallest run, to see it work: 4 180)

#include "BenchExit.h"
#include "BenchGoals.h"
#include "PlayerBenchSupport.h"

#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/SoundOutput.h>
#include <MediaKit/TakeBed.h>

#include <AsyncKit/ContinuousClock.h>
#include <RodeDid/Take.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <thread>

using namespace MediaKit;

namespace {

bool run(QStringList args)
{
    QProcess p;
    p.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Played {
    int due = 0, onTime = 0, lateAtJoints = 0;
    double cpu = 0, largestGap = 0;
};

Played play(AsyncKit::ContinuousClock& clock, std::shared_ptr<EngineItem> item, double length,
            const std::vector<double>& joints)
{
    Played result;
    DecodingPlayer player(clock);
    player.setWaitsForMedia(false);
    player.replaceItem(item);
    // The item's status is settled on this thread, by an event the decoder posts before its first picture; a busy
    // machine can show that picture before the event is handled, so both are waited for.
    while (item->status() == EngineItem::Status::unknown ||
           (item->status() == EngineItem::Status::ready && !player.frameAt(clock.now())))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double cpuBefore = cpuSeconds();
    const double start = clock.now() + 0.1;
    player.start(1, 0, start);
    result.due = int(length * 60);
    for (int i = 0; i < result.due; ++i) {
        const double at = start + (i + 0.25) / 60;
        while (clock.now() < at) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            const double left = at - clock.now();
            if (left > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.001));
        }
        const double t = (i + 0.25) / 60;
        const auto shown = player.frameAt(at);
        if (shown && shown->time <= t + 1e-6 && t < shown->time + shown->duration) {
            ++result.onTime;
        } else {
            for (double joint : joints)
                if (t >= joint && t < joint + 2.0 / 60) ++result.lateAtJoints;
        }
        if (i > 60) result.largestGap = std::max(result.largestGap, std::abs(SoundOutput::shared()->lastGap()));
    }
    result.cpu = cpuSeconds() - cpuBefore;
    player.pause();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const double length = argc > 1 ? std::max(4.0, std::atof(argv[1])) : 30;
    const int height = PlayerBench::pictureHeight(argc, argv, 2);
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::printf("making a %.0f s %dp60 take with sound and two clips...\n", length, height);
    std::fflush(stdout);
    if (!run({"-f", "lavfi", "-i", QString("testsrc2=size=%1:rate=60:duration=%2").arg(PlayerBench::pictureSize(height)).arg(length), "-f", "lavfi",
              "-i", QString("sine=frequency=1000:sample_rate=48000:duration=%1").arg(length), "-ac", "2", "-c:v",
              "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "120", "-keyint_min", "120",
              "-sc_threshold", "0", "-c:a", "aac", QString::fromStdString((folder / "screen.mov").string())})) {
        std::fprintf(stderr, "ffmpeg could not make the take\n");
        return BenchExit::broken;
    }
    std::filesystem::create_directories(folder / "audio");
    for (const char* name : {"one.m4a", "two.m4a"})
        run({"-f", "lavfi", "-i", "sine=frequency=660:sample_rate=48000:duration=2", "-c:a", "aac",
             QString::fromStdString((folder / "audio" / name).string())});

    RodeDid::Take take;
    take.folder = folder;
    take.duration = length;
    take.fps = 60;
    take.sound = RodeDid::Sound{true, false};
    std::vector<RodeDid::Cut> cuts;
    const double step = length / 7;
    for (int k = 1; k <= 6; ++k) {
        RodeDid::Cut cut;
        cut.start = k * step - 0.4;
        cut.end = k * step + 0.4;
        if (k == 2 || k == 5) {
            RodeDid::Transition dissolve;
            dissolve.duration = 0.3;
            dissolve.crossfadesAudio = true;
            cut.transition = dissolve;
        }
        cuts.push_back(cut);
    }
    take.cuts = cuts;
    RodeDid::Mix mix;
    for (auto [name, start] : {std::pair{"one.m4a", 3.0}, std::pair{"two.m4a", length / 2}}) {
        RodeDid::Mix::Clip clip;
        clip.file = name;
        clip.start = start;
        clip.duration = 2;
        mix.clips.push_back(clip);
    }
    take.mix = mix;

    const TakeBed bed = TakeBed::make(take, true);
    auto bedItem = EngineItem::bed(bed);
    std::vector<SoundLanes::Gain> gains;
    for (const auto& e : bed.mix(take.levels(), take.soundKinds(), length))
        gains.push_back([e](double t) { return e.gain(t); });
    bedItem->setGains(gains);
    std::vector<double> joints;
    for (std::size_t k = 1; k < bed.reel.pieces().size(); ++k) joints.push_back(bed.reel.pieces()[k].at);
    const double reelLength = bed.reel.length();

    AsyncKit::ContinuousClock clock;
    const Played cut = play(clock, bedItem, reelLength - 0.2, joints);
    const Played whole = play(clock, std::make_shared<EngineItem>(folder / "screen.mov"), reelLength - 0.2, {});

    std::printf("bed: %d frames due, %d on time, %d late at joints; uncut: %d due, %d on time\n", cut.due, cut.onTime,
                cut.lateAtJoints, whole.due, whole.onTime);
    std::printf("(a) frames late at a joint / joints: %.3f (goal 0)\n", double(cut.lateAtJoints) / joints.size());
    std::printf("(b) ready in time / due: %.4f (goal ≥ 0.999)\n", double(cut.onTime) / cut.due);
    std::printf("(c) CPU of the bed %.2f s / CPU uncut %.2f s: %.2f (goal ≤ 1.3)\n", cut.cpu, whole.cpu,
                cut.cpu / std::max(whole.cpu, 1e-9));
    std::printf("(d) largest sound-to-clock gap / one frame: %.2f (goal ≤ 1; 0 without a sound server)\n",
                cut.largestGap * 60);
    BenchGoals goals("BedPlayBench");
    goals.atMost("(a) frames late at a joint / joints", double(cut.lateAtJoints) / joints.size(), 0);
    goals.atLeast("(b) ready in time / due", double(cut.onTime) / cut.due, 0.999);
    goals.atMost("(c) CPU of the bed / CPU uncut", cut.cpu / std::max(whole.cpu, 1e-9), 1.3);
    goals.atMost("(d) largest sound-to-clock gap / one frame", cut.largestGap * 60, 1);
    return goals.end();
}
