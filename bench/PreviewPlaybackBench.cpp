// The stage playing a take: a 1920 × 1080 preview surface shows 20 s of a 1080p60 take with a frame counter in its
// picture, zoom on clicks, a dotted backdrop with margin, rounding and shadow, pointer ripples, a circle camera
// from a 720p30 file, the movie's sound and a cut crossed by a transition, a blur dissolve unless another kind
// is named. Run under an X server with a
// window manager and a sound server (the test command's, or Xvfb, openbox and PulseAudio with a null sink).
// The same take is first played with nothing drawn, as the reference for the process's CPU.
//
//   PreviewPlaybackBench [seconds] [kind] [picture height]   (20, blurDissolve and 1080 unless given; kinds:
//                                            dissolve, blurDissolve, fade, fadeWhite, slide, wipe, zoom; the
//                                            smallest run, to see it work: 2 blurDissolve 180; the surface and
//                                            the camera scale with the picture)
//
// Printed: pictures presented a second ÷ 60 (goal ≥ 0.98); source pictures never presented ÷ played (goal
// ≤ 0.01, none outside the first 0.5 s and the cut); 99th-percentile gap between presented pictures ÷ one
// refresh (goal ≤ 1.5); GUI-thread CPU ÷ wall (goal ≤ 0.35); resident growth ÷ one 1080p picture (goal ≤ 64);
// process CPU ÷ the reference's (goal ≤ 2). While crossing the transition (the second around the join): pictures
// presented ÷ due (goal ≥ 0.98) and the longest paint of the surface ÷ 1/60 s (goal < 0.5). With fewer than 8
// usable cores the figures are printed only.

#include "BenchExit.h"
#include "BenchGoals.h"
#include "PlayerBenchSupport.h"

#include <MediaKit/CursorImages.h>
#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/PreviewSurface.h>
#include <MediaKit/TakePlayer.h>

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Cores.h>
#include <RodeDid/CursorTrack.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace MediaKit;

namespace {

double cpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the ffmpeg commands side by side; true when every one ended well.
bool ffmpeg(const std::vector<QStringList>& commands)
{
    std::vector<std::unique_ptr<QProcess>> running;
    for (const auto& arguments : commands) {
        running.push_back(std::make_unique<QProcess>());
        running.back()->start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + arguments);
    }
    bool done = true;
    for (auto& p : running)
        done = p->waitForFinished(600000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && done;
    return done;
}

// Runs the event loop (sleeping while there is nothing to do) for the time, or until `until` holds when looked
// at every 10 ms.
void runFor(double seconds, const std::function<bool()>& until = {}, const std::function<void()>& every = {})
{
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(int(seconds * 1000));
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (every) every();
        if (until && until()) loop.quit();
    });
    look.start(10);
    loop.exec();
}

// The kind named on the command line, by its stored name.
std::optional<RodeDid::Transition::Kind> kindNamed(const std::string& name)
{
    using Kind = RodeDid::Transition::Kind;
    for (const auto& [text, kind] : std::initializer_list<std::pair<const char*, Kind>>{
             {"dissolve", Kind::dissolve}, {"blurDissolve", Kind::blurDissolve}, {"fade", Kind::fade},
             {"fadeWhite", Kind::fadeWhite}, {"slide", Kind::slide}, {"wipe", Kind::wipe}, {"zoom", Kind::zoom}})
        if (name == text) return kind;
    return std::nullopt;
}

// The surface, its paints timed.
class TimedSurface : public PreviewSurface {
public:
    using PreviewSurface::PreviewSurface;
    std::function<void(double)> painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const auto from = std::chrono::steady_clock::now();
        PreviewSurface::paintEvent(event);
        if (painted) painted(std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
    }
};

RodeDid::Take makeTake(const std::filesystem::path& folder, double length, RodeDid::Transition::Kind kind, int height)
{
    const int cameraHeight = height * 2 / 3 / 2 * 2;
    std::printf("making a %.0f s %dp60 take with a %dp30 camera...\n", length, height, cameraHeight);
    std::fflush(stdout);
    const QString seconds = QString::number(length + 1);
    if (!ffmpeg({{"-f", "lavfi", "-i", "testsrc2=size=" + PlayerBench::pictureSize(height) + ":rate=60:duration=" + seconds, "-f", "lavfi", "-i",
                  "sine=frequency=440:sample_rate=48000:duration=" + seconds, "-ac", "2", "-c:v", "libx264",
                  "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "120", "-c:a", "aac", "-shortest",
                  QString::fromStdString((folder / "screen.mov").string())},
                 {"-f", "lavfi", "-i", "testsrc=size=" + PlayerBench::pictureSize(cameraHeight) + ":rate=30:duration=" + seconds, "-c:v", "libx264",
                  "-preset", "veryfast", "-pix_fmt", "yuv420p", QString::fromStdString((folder / "camera.mov").string())}}))
        return {};
    RodeDid::CursorTrack track;
    for (int i = 0; i <= int(length * 30); ++i) {
        const double t = i / 30.0;
        track.t.push_back(t);
        track.x.push_back(0.5 + 0.3 * std::sin(t * 0.7));
        track.y.push_back(0.5 + 0.3 * std::cos(t * 0.5));
    }
    for (double at = 1; at < length - 1; at += 3)
        track.clicks.push_back({at, at + 0.1, 0, 0.5 + 0.3 * std::sin(at * 0.7), 0.5 + 0.3 * std::cos(at * 0.5)});
    track.write(folder / "cursor.json");

    RodeDid::Take take;
    take.folder = folder;
    take.duration = length;
    take.fps = 60;
    take.source.width = take.source.pixelWidth = PlayerBench::pictureWidth(height);
    take.source.height = take.source.pixelHeight = height;
    take.sound = RodeDid::Sound{true, false};
    RodeDid::Backdrop backdrop;
    backdrop.isOn = true;
    backdrop.ground = RodeDid::Backdrop::Ground::dots;
    take.backdrop = backdrop;
    take.zoom = RodeDid::ZoomStyle{};
    take.webcam = RodeDid::Webcam{"camera.mov", 0};
    take.webcamLook = RodeDid::WebcamLook{};
    RodeDid::Cut cut;
    cut.start = length / 2;
    cut.end = length / 2 + 0.5;
    RodeDid::Transition blur;
    blur.kind = kind;
    blur.duration = 0.5;
    cut.transition = blur;
    take.cuts = std::vector<RodeDid::Cut>{cut};
    return take;
}

std::shared_ptr<TakePlayer> playerOf(const RodeDid::Take& take, AsyncKit::ContinuousClock& clock)
{
    auto player = TakePlayer::make(take, std::nullopt,
                                   {&clock, [&clock] { return std::make_shared<DecodingPlayer>(clock); }});
    runFor(30, [&] {
        return player->player()->item() && player->player()->item()->status() == EngineItem::Status::ready &&
               !player->holds().empty();
    });
    return player;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const double length = argc > 1 ? std::max(2.0, std::atof(argv[1])) : 20;
    const std::string kindName = argc > 2 ? argv[2] : "blurDissolve";
    const int height = PlayerBench::pictureHeight(argc, argv, 3);
    const int width = PlayerBench::pictureWidth(height);
    const auto kind = kindNamed(kindName);
    if (!kind) {
        std::fprintf(stderr, "no transition kind \"%s\": dissolve, blurDissolve, fade, fadeWhite, slide, wipe or zoom\n",
                     kindName.c_str());
        return 2;
    }
    QTemporaryDir folder;
    const RodeDid::Take take = makeTake(folder.path().toStdString(), length, *kind, height);
    if (take.folder.empty()) {
        std::fprintf(stderr, "ffmpeg could not make the take\n");
        return BenchExit::broken;
    }
    AsyncKit::ContinuousClock clock;

    // The reference: the engine plays the take, nothing drawn. A take under 4 s, the run that only shows the bench
    // works, plays a quarter of it, its CPU counted for the whole.
    const double referenceSeconds = length < 4 ? length / 4 : length;
    double referenceCpu = 0;
    {
        auto player = playerOf(take, clock);
        const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        player->play();
        runFor(referenceSeconds);
        referenceCpu = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * length / referenceSeconds;
        player->close();
    }

    auto player = playerOf(take, clock);
    TimedSurface surface(player, take, {}, {}, {}, false, {}, {});
    surface.resize(width, height);
    surface.show();
    // A second to settle; an eighth of a take under 8 s, as the shortest run's, which only shows the bench works.
    runFor(std::min(1.0, length / 8));
    const double refresh = surface.refresh();

    const RodeDid::Reel reel = take.reel();
    std::vector<double> presented;
    std::set<long> shownIndices;
    // The second around the join, in output time: the transition's whole stretch lies in it.
    const double crossFrom = length / 2 - 0.5, crossTo = length / 2 + 0.5;
    int presentedCrossing = 0;
    bool crossing = false;
    double longestCrossingPaint = 0;
    surface.painted = [&](double seconds) {
        if (crossing) longestCrossingPaint = std::max(longestCrossingPaint, seconds);
    };
    QObject::connect(&surface, &PreviewSurface::pictureDrawn, [&] {
        presented.push_back(clock.now());
        // Rolling through the bed, the reel player's pictures carry output times.
        if (surface.drawn() && surface.drawn()->live) {
            const double t = surface.drawn()->liveTime;
            crossing = t >= crossFrom && t < crossTo;
            if (crossing) ++presentedCrossing;
            shownIndices.insert(std::lround((player->showsReel() ? reel.source(t) : t) * 60));
        }
    });
    const double before = PlayerBench::residentMegabytes();
    double peak = before;
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), guiCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double start = clock.now();
    player->play();
    int polls = 0;
    runFor(
        length + 1, [&] { return !player->playing(); },
        [&] {
            if (++polls % 20 == 0) peak = std::max(peak, PlayerBench::residentMegabytes());
        });
    const double wall = clock.now() - start;
    const double usedCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu, usedGui = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - guiCpu;
    peak = std::max(peak, PlayerBench::residentMegabytes());
    const double played = std::min(player->now(), length);
    player->pause();

    std::vector<double> gaps;
    for (std::size_t i = 1; i < presented.size(); ++i) gaps.push_back(presented[i] - presented[i - 1]);
    // Source pictures passed while playing, never presented; outside the first 0.5 s and the cut.
    const long first = std::lround(0.0), last = std::lround(played * 60) - 1;
    int dropped = 0, droppedElsewhere = 0;
    long passed = 0;
    for (long i = first; i <= last; ++i) {
        if (!reel.holds(i / 60.0)) continue;  // cut out: never played
        ++passed;
        if (shownIndices.count(i)) continue;
        ++dropped;
        const double t = i / 60.0;
        if (t >= 0.5 && !(t >= length / 2 - 0.1 && t < length / 2 + 1.1)) ++droppedElsewhere;
    }
    const double picture = double(width) * height * 4 / (1024.0 * 1024.0);
    const int cores = AsyncKit::usableCores();
    std::printf("%d usable cores; played %.2f s in %.2f s; refresh %.4f s; %zu pictures presented, %d redraws skipped\n",
                cores, played, wall, refresh, presented.size(), surface.skipped());
    std::printf("load average when done: %s", [] {
        static char text[64] = "";
        if (FILE* f = std::fopen("/proc/loadavg", "r")) {
            if (!std::fgets(text, sizeof text, f)) text[0] = 0;
            std::fclose(f);
        }
        return text;
    }());
    const char* printedOnly = cores >= 8 ? "" : " (printed only: fewer than 8 cores)";
    std::printf("(a) presented a second / 60: %.3f (goal >= 0.98)%s\n", presented.size() / wall / 60, printedOnly);
    std::printf("(b) dropped / played: %d / %ld = %.4f (goal <= 0.01), %d outside the first 0.5 s and the cut "
                "(goal 0)%s\n",
                dropped, passed, double(dropped) / double(std::max(1L, passed)), droppedElsewhere, printedOnly);
    std::printf("(c) 99th-percentile gap / refresh: %.2f (goal <= 1.5)%s\n", percentile(gaps, 0.99) / refresh, printedOnly);
    std::printf("(d) GUI-thread CPU / wall: %.3f (goal <= 0.35)%s\n", usedGui / wall, printedOnly);
    std::printf("(e) resident growth %.1f MiB / one %dp picture %.1f MiB: %.1f (goal <= 64)%s\n", peak - before, height,
                picture, (peak - before) / picture, printedOnly);
    const std::string counted = referenceSeconds < length
                                    ? " (" + QString::number(referenceSeconds, 'g', 2).toStdString() + " s played, counted for " +
                                          QString::number(length, 'g', 3).toStdString() + " s)"
                                    : "";
    std::printf("(f) process CPU %.2f s / engine alone %.2f s%s: %.2f (goal <= 2)%s\n", usedCpu, referenceCpu,
                counted.c_str(), usedCpu / std::max(referenceCpu, 1e-9), printedOnly);
    const double dueCrossing = (crossTo - crossFrom) * 60;
    std::printf("(g) crossing the %s: presented %d / due %.0f = %.3f (goal >= 0.98)%s\n", kindName.c_str(),
                presentedCrossing, dueCrossing, presentedCrossing / dueCrossing, printedOnly);
    std::printf("(h) crossing the %s: longest paint %.2f ms / one 60 Hz frame: %.3f (goal < 0.5)%s\n", kindName.c_str(),
                longestCrossingPaint * 1000, longestCrossingPaint * 60, printedOnly);
    BenchGoals goals("PreviewPlaybackBench");
    const auto judge = [&](const std::string& what, const char* comparison, double figure, double goal) {
        if (cores < 8) goals.unmeasured(what, comparison, goal, "set for 8 cores");
        else if (comparison[0] == '>') goals.atLeast(what, figure, goal);
        else goals.atMost(what, figure, goal);
    };
    judge("(a) presented a second / 60", ">=", presented.size() / wall / 60, 0.98);
    judge("(b) dropped / played", "<=", double(dropped) / double(std::max(1L, passed)), 0.01);
    judge("(b) dropped outside the first 0.5 s and the cut", "<=", droppedElsewhere, 0);
    judge("(c) 99th-percentile gap / refresh", "<=", percentile(gaps, 0.99) / refresh, 1.5);
    judge("(d) GUI-thread CPU / wall", "<=", usedGui / wall, 0.35);
    judge("(e) resident growth / one picture", "<=", (peak - before) / picture, 64);
    judge("(f) process CPU / engine alone", "<=", usedCpu / std::max(referenceCpu, 1e-9), 2);
    judge("(g) crossing: presented / due", ">=", presentedCrossing / dueCrossing, 0.98);
    judge("(h) crossing: longest paint / one 60 Hz frame", "<=", longestCrossingPaint * 60, 0.5);
    // Where a picture's time goes: the last snapshot drawn again, whole and without some of its layers, with the
    // engine closed so that the process's CPU is the drawing's alone.
    std::optional<PreviewSurface::Snapshot> finalSnapshot = surface.drawn();
    player->close();
    runFor(std::min(0.5, length / 8));
    if (finalSnapshot) {
        CursorImages images(take.folder);
        const auto timed = [&](PreviewSurface::Snapshot snapshot) {
            PreviewSurface::Kept kept;
            PreviewSurface::draw(snapshot, images, &kept);
            const double from = clock.now(), fromCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            constexpr int times = 60;
            for (int i = 0; i < times; ++i) PreviewSurface::draw(snapshot, images, &kept);
            return std::pair{(clock.now() - from) / times * 1000,
                             (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - fromCpu) / times * 1000};
        };
        auto whole = *finalSnapshot;
        auto noCamera = whole;
        noCamera.webcam.reset();
        auto noSpot = whole;
        noSpot.spot.reset();
        auto noBackdrop = noSpot;
        noBackdrop.backdrop.reset();
        noBackdrop.framed = {{0, 0, whole.canvas.width, whole.canvas.height}, 0};
        for (const auto& [name, snapshot] : {std::pair{"whole", whole}, std::pair{"without the camera's picture", noCamera},
                                             std::pair{"without the camera spot", noSpot},
                                             std::pair{"only the picture", noBackdrop}}) {
            const auto [wallMs, cpuMs] = timed(snapshot);
            std::printf("drawing one picture, %s: %.2f ms (process CPU %.2f ms)\n", name, wallMs, cpuMs);
        }
    }
    return goals.end();
}
