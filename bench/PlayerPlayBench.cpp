// 20 s of play of the engine player on a 1080p60 H.264 movie, on the host clock. At every frame's due time the
// picture on screen is looked at: the share of frames that were ready when due (goal ≥ 0.999), and the growth
// of resident memory during play ÷ the size of one picture (goal ≤ 32).
//
//   PlayerPlayBench [seconds] [picture height]   (20 and 1080 unless given; the smallest run, to see it work: 1 180)

#include "BenchExit.h"
#include "BenchGoals.h"
#include "PlayerBenchSupport.h"

#include <MediaKit/DecodingPlayer.h>

#include <AsyncKit/ContinuousClock.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace MediaKit;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const double length = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 20;
    const int height = PlayerBench::pictureHeight(argc, argv, 2);
    QTemporaryDir folder;
    const std::filesystem::path movie = folder.path().toStdString() + "/movie.mp4";
    if (!PlayerBench::makeMovie(movie, length + 1, height)) {
        std::fprintf(stderr, "ffmpeg could not make the movie\n");
        return BenchExit::broken;
    }

    AsyncKit::ContinuousClock clock;
    DecodingPlayer player(clock);
    player.setWaitsForMedia(false);
    auto item = std::make_shared<EngineItem>(movie);
    player.replaceItem(item);
    // The item's status is settled on this thread, by an event the decoder posts before its first picture; a busy
    // machine can show that picture before the event is handled, so both are waited for.
    while (item->status() == EngineItem::Status::unknown ||
           (item->status() == EngineItem::Status::ready && !player.frameAt(clock.now())))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (item->status() != EngineItem::Status::ready) {
        std::fprintf(stderr, "the player could not open the movie\n");
        return BenchExit::broken;
    }
    const double before = PlayerBench::residentMegabytes();
    double peak = before;

    // Started a little ahead, as a caller starting several players at one host time does.
    const double start = clock.now() + 0.1;
    player.start(1, 0, start);
    const int due = int(length * 60);
    int onTime = 0, late = 0, lateInFirstSecond = 0;
    for (int i = 0; i < due; ++i) {
        // Looked at a quarter into the frame's time on screen, as a display's refresh would.
        const double at = start + (i + 0.25) / 60;
        while (clock.now() < at) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            const double left = at - clock.now();
            if (left > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.001));
        }
        const double t = (i + 0.25) / 60;
        const auto shown = player.frameAt(at);
        if (shown && shown->time <= t + 1e-6 && t < shown->time + shown->duration) ++onTime;
        else {
            ++late;
            if (i < 60) ++lateInFirstSecond;
        }
        if (i % 15 == 0) peak = std::max(peak, PlayerBench::residentMegabytes());
    }
    peak = std::max(peak, PlayerBench::residentMegabytes());
    const double picture = height * 16.0 / 9 * height * 4 / (1024.0 * 1024.0);
    std::printf("%d frames due, %d on time, %d late or missing (%d of them in the first second)\n", due, onTime, late,
                lateInFirstSecond);
    std::printf("load average when done: %s", [] {
        static char text[64] = "";
        if (FILE* f = std::fopen("/proc/loadavg", "r")) {
            if (!std::fgets(text, sizeof text, f)) text[0] = 0;
            std::fclose(f);
        }
        return text;
    }());
    std::printf("(a) ready on time / due: %.4f (goal ≥ 0.999)\n", double(onTime) / due);
    std::printf("(b) resident growth %.1f MiB / one picture %.1f MiB: %.2f (goal ≤ 32)\n", peak - before, picture,
                (peak - before) / picture);
    BenchGoals goals("PlayerPlayBench");
    goals.atLeast("(a) ready on time / due", double(onTime) / due, 0.999);
    goals.atMost("(b) resident growth / one picture", (peak - before) / picture, 32);
    return goals.end();
}
