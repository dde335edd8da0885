// A 1080p60 take with two 1080p30 angles played for 20 s through the take player on the host clock, the angle
// shown switching ten times; then a take with 20 transitions opened, its held pictures made. Prints
//   (a) largest angle drift after the first second / one angle frame (goal ≤ 1); catch-up seeks of the angle
//       players after the first second (goal 0);
//   (b) switches to an angle whose first refresh lacks the angle's picture at its time (goal 0);
//   (c) time to hold 20 transitions' pictures / one reader decoding those 20 frames in turn (goal ≤ 1.3), and the
//       GUI thread's CPU meanwhile.
//
//   AnglesBench [seconds] [picture height]   (20 and 1080 unless given; the smallest run, to see it work: 2 180)

#include "BenchExit.h"
#include "BenchGoals.h"
#include "PlayerBenchSupport.h"

#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/TakePlayer.h>
#include <MediaKit/VideoReader.h>

#include <AsyncKit/ContinuousClock.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

using namespace MediaKit;

namespace {

double threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Starts the ffmpeg command making `file` of the source; `made` waits for it.
std::unique_ptr<QProcess> making(const QString& source, const std::filesystem::path& file)
{
    auto p = std::make_unique<QProcess>();
    p->start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset",
                        "veryfast", "-pix_fmt", "yuv420p", "-g", "60", QString::fromStdString(file.string())});
    return p;
}

bool made(QProcess& p) { return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0; }

// An engine player that counts the seeks asked of it.
class CountingPlayer final : public EnginePlayer {
public:
    CountingPlayer(AsyncKit::Clock& clock, int& seeks) : inner_(clock, std::shared_ptr<SoundOutput>()), seeks_(seeks) {}
    void setHandlers(Handlers handlers) override { inner_.setHandlers(std::move(handlers)); }
    void replaceItem(std::shared_ptr<EngineItem> item) override { inner_.replaceItem(std::move(item)); }
    std::shared_ptr<EngineItem> item() const override { return inner_.item(); }
    void setRate(double rate) override { inner_.setRate(rate); }
    double rate() const override { return inner_.rate(); }
    Status status() const override { return inner_.status(); }
    void setWaitsForMedia(bool waits) override { inner_.setWaitsForMedia(waits); }
    bool waitsForMedia() const override { return inner_.waitsForMedia(); }
    void setPausesAtItemEnd(bool pauses) override { inner_.setPausesAtItemEnd(pauses); }
    bool pausesAtItemEnd() const override { return inner_.pausesAtItemEnd(); }
    void setMuted(bool muted) override { inner_.setMuted(muted); }
    bool isMuted() const override { return inner_.isMuted(); }
    double currentTime() const override { return inner_.currentTime(); }
    void seek(double seconds, double before, double after, std::function<void(bool)> completion) override
    {
        ++seeks_;
        inner_.seek(seconds, before, after, std::move(completion));
    }
    void start(double rate, double itemTime, double hostTime) override { inner_.start(rate, itemTime, hostTime); }
    std::optional<Shown> frameAt(double hostTime) const override { return inner_.frameAt(hostTime); }

private:
    DecodingPlayer inner_;
    int& seeks_;
};

void runFor(double seconds, const std::function<bool()>& until, const std::function<void()>& every, int everyMs)
{
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(int(seconds * 1000));
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (every) every();
        if (until && until()) loop.quit();
    });
    look.start(everyMs);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const double length = argc > 1 ? std::max(2.0, std::atof(argv[1])) : 20;
    const int height = PlayerBench::pictureHeight(argc, argv, 2);
    QTemporaryDir scratch;
    const std::filesystem::path folder = scratch.path().toStdString();
    std::printf("making a %.0f s %dp60 movie and two %dp30 angles...\n", length, height, height);
    std::fflush(stdout);
    const QString seconds = QString::number(length + 1), size = PlayerBench::pictureSize(height);
    // The angles made while the movie is.
    const auto wide = making("testsrc2=size=" + size + ":rate=30:duration=" + seconds, folder / "wide.mov");
    const auto side = making("testsrc=size=" + size + ":rate=30:duration=" + seconds, folder / "side.mov");
    const bool screen = PlayerBench::makeMovie(folder / "screen.mov", length + 1, height);
    if (!made(*wide) || !made(*side) || !screen) {
        std::fprintf(stderr, "ffmpeg could not make the files\n");
        return BenchExit::broken;
    }

    // Ten switches: the angles take turns on screen for a second, with a second of the recording between.
    RodeDid::Take take;
    take.folder = folder;
    take.duration = length;
    std::vector<RodeDid::Angle> angles(2);
    const char* files[2] = {"wide.mov", "side.mov"};
    for (int a = 0; a < 2; ++a) {
        angles[a].file = angles[a].name = files[a];
        angles[a].duration = length + 1;
        angles[a].spans = {{0, length, 0.5 * a}};
    }
    const double step = (length - 1) / 10;
    for (int i = 0; i < 10; ++i) {
        const double from = 1 + i * step;
        angles[i % 2].pieces.push_back({FoundationKit::Uuid::random(), from, from + step / 2});
    }
    take.angles = angles;

    AsyncKit::ContinuousClock clock;
    int angleSeeks = 0;
    std::vector<std::shared_ptr<EnginePlayer>> made;
    auto player = TakePlayer::make(take, std::nullopt, {&clock, [&] {
                                                            std::shared_ptr<EnginePlayer> p;
                                                            if (made.empty()) p = std::make_shared<DecodingPlayer>(clock);
                                                            else p = std::make_shared<CountingPlayer>(clock, angleSeeks);
                                                            made.push_back(p);
                                                            return p;
                                                        }});
    const auto ready = [](const std::shared_ptr<EnginePlayer>& p) {
        return p->item() && p->item()->status() == EngineItem::Status::ready;
    };
    runFor(30, [&] { return std::all_of(made.begin(), made.end(), ready); }, {}, 10);

    double largestDrift = 0, driftAt = 0;
    std::string driftOf;
    int seeksAtOneSecond = -1, lacking = 0, switches = 0;
    std::optional<std::string> lastShown;
    const double start = clock.now();
    player->play();
    // The movies run a second past the take's end, which nothing is measured in: a take under 4 s, the run that
    // only shows the bench works, stops at its end.
    const bool stopsAtEnd = length < 4;
    runFor(
        length + 1, [&] { return !player->playing() || (stopsAtEnd && player->now(clock.now()) >= length); },
        [&] {
            const double host = clock.now(), now = player->now(host);
            const auto shown = take.angle(now);
            const std::optional<std::string> file = shown ? std::optional(shown->file) : std::nullopt;
            if (file && file != lastShown) {
                ++switches;
                const auto& p = player->anglePlayers().at(*file);
                const auto picture = p->frameAt(host);
                const auto due = shown->time(now);
                if (!picture || !due || std::abs(picture->time - *due) > 1.0 / 30 + 1e-3) ++lacking;
            }
            lastShown = file;
            // The first second starts the players; the last frame is the take's end, where they pause.
            if (host - start < 1 || now > length - 1.0 / 30) return;
            if (seeksAtOneSecond < 0) seeksAtOneSecond = angleSeeks;
            for (const auto& angle : take.angleList()) {
                const auto due = angle.time(now);
                const auto picture = player->anglePlayers().at(angle.file)->frameAt(host);
                if (due && picture && std::abs(picture->time - *due) - 1.0 / 30 > largestDrift) {
                    largestDrift = std::abs(picture->time - *due) - 1.0 / 30;
                    driftAt = now;
                    driftOf = angle.file;
                }
            }
        },
        1000 / 60);
    player->close();
    std::printf("(a) largest angle drift after the first second / one angle frame: %.2f (goal <= 1); catch-up seeks "
                "after the first second: %d (goal 0); the largest at %.2f s, %s\n",
                std::max(largestDrift, 0.0) * 30, angleSeeks - std::max(seeksAtOneSecond, 0), driftAt, driftOf.c_str());
    std::printf("(b) switches: %d, whose first refresh lacks the angle's picture: %d (goal 0)\n", switches, lacking);

    // Held pictures of 20 transitions against one reader decoding the same frames in turn.
    RodeDid::Take cut;
    cut.folder = folder;
    cut.duration = length;
    std::vector<RodeDid::Cut> cuts;
    for (int i = 0; i < 20; ++i) {
        RodeDid::Cut c;
        c.start = (i + 0.5) * length / 21;
        c.end = c.start + 0.2 * std::min(1.0, length / 6);  // a short take keeps its cuts apart
        c.transition = RodeDid::Transition{};
        cuts.push_back(c);
    }
    cut.cuts = cuts;
    const auto held = cut.reel();
    double readerSeconds = 0;
    {
        const double from = clock.now();
        VideoReader reader(folder / "screen.mov");
        for (std::size_t j = 1; j < held.pieces().size(); ++j) reader.frame(held.held(std::ptrdiff_t(j)));
        readerSeconds = clock.now() - from;
    }
    const double from = clock.now(), gui = threadCpu();
    auto holding = TakePlayer::make(cut, std::nullopt,
                                    {&clock, [&] { return std::make_shared<DecodingPlayer>(clock); }});
    runFor(120, [&] { return holding->holds().size() == 20; }, {}, 1);
    const double holdSeconds = clock.now() - from, guiSeconds = threadCpu() - gui;
    std::printf("(c) %zu held pictures in %.3f s / the reader's 20 frames in %.3f s: %.2f (goal <= 1.3); GUI-thread "
                "CPU meanwhile %.3f s (making the player included)\n",
                holding->holds().size(), holdSeconds, readerSeconds, holdSeconds / readerSeconds, guiSeconds);
    BenchGoals goals("AnglesBench");
    goals.atMost("(a) largest angle drift / one angle frame", std::max(largestDrift, 0.0) * 30, 1);
    goals.atMost("(a) catch-up seeks after the first second", angleSeeks - std::max(seeksAtOneSecond, 0), 0);
    goals.atMost("(b) switches whose first refresh lacks the angle's picture", lacking, 0);
    goals.atMost("(c) held pictures / the reader's frames", holdSeconds / readerSeconds, 1.3);
    holding->close();
    return goals.end();
}
