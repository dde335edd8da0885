// Drags the playhead of a 60 s 1080p60 take through the take player on the host clock: 120 scrubs a second,
// 5 s forward, then 5 s back. Prints
//   (a) fresh pictures a second during the drag / 60: forward (goal ≥ 0.5), back (goal ≥ 0.1);
//   (b) last scrub to the exact picture, less the 75 ms wait, / one key-frame interval's decode time (goal ≤ 1);
//   (c) GUI-thread CPU / wall time during the drag (goal ≤ 0.1).
// Usage: ScrubBench [take length in seconds, default 60] [picture height, default 1080]: a shorter take drags a
// twelfth of it each way. The smallest run, to see it work: 4 180.

#include "BenchExit.h"
#include "BenchGoals.h"
#include "PlayerBenchSupport.h"

#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/SoundOutput.h>
#include <MediaKit/TakePlayer.h>

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Cores.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <set>

using namespace MediaKit;

namespace {

double threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Seconds to decode the frames of [from, to) from its key frame, with as many threads as the player's reader.
double decodeInterval(const std::filesystem::path& file, double from, double to)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) return -1;
    avformat_find_stream_info(format, nullptr);
    AVStream* stream = format->streams[0];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, stream->codecpar);
    codec->thread_count = AsyncKit::usableCores();
    codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    avcodec_open2(codec, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const double tb = av_q2d(stream->time_base);
    AsyncKit::ContinuousClock clock;
    const double began = clock.now();
    av_seek_frame(format, 0, int64_t(from / tb), AVSEEK_FLAG_BACKWARD);
    bool done = false;
    while (!done && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == 0) avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
        while (avcodec_receive_frame(codec, frame) == 0)
            if (frame->best_effort_timestamp * tb >= to - 1e-6) done = true;
    }
    const double took = clock.now() - began;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return took;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const double length = argc > 1 ? std::max(4.0, std::atof(argv[1])) : 60;
    const int height = PlayerBench::pictureHeight(argc, argv, 2);
    const double drag = std::min(5.0, length / 12), from = length / 3, rate = 120, interval = std::min(2.0, length / 4);
    QTemporaryDir folder;
    const std::filesystem::path base = folder.path().toStdString();
    if (!PlayerBench::makeMovie(base / "screen.mov", length, height)) {
        std::fprintf(stderr, "ffmpeg could not make the movie\n");
        return BenchExit::broken;
    }
    const double reference = decodeInterval(base / "screen.mov", length / 2, length / 2 + interval);

    AsyncKit::ContinuousClock clock;
    RodeDid::Take take;
    take.duration = length;
    take.folder = base;
    auto player = TakePlayer::make(take, std::nullopt, {&clock, [&clock] {
                                       return std::make_shared<DecodingPlayer>(clock, std::shared_ptr<SoundOutput>());
                                   }});
    const auto main = player->player();
    while (main->item()->status() == EngineItem::Status::unknown)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (main->item()->status() != EngineItem::Status::ready) {
        std::fprintf(stderr, "the player could not open the movie\n");
        return BenchExit::broken;
    }

    // One drag from `from` by `by` seconds; the distinct pictures that showed during it.
    auto dragged = [&](double from, double by) {
        std::set<double> shown;
        const double began = clock.now();
        for (int i = 0; i <= int(drag * rate); ++i) {
            const double due = began + i / rate;
            // The event loop runs as an editor's would; between turns this thread sleeps, not spins.
            while (clock.now() < due) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                if (const auto picture = main->frameAt(clock.now())) shown.insert(picture->time);
                QThread::usleep(1000);
            }
            player->scrub(from + by * i / (drag * rate));
        }
        return shown.size();
    };

    player->scrub(from);
    const double settle = clock.now() + 0.5;
    while (clock.now() < settle) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    const double wallBegan = clock.now(), cpuBegan = threadCpu();
    const auto forward = dragged(from, drag);
    const auto back = dragged(from + drag, -drag);
    const double wall = clock.now() - wallBegan, cpu = threadCpu() - cpuBegan;

    // The last scrub was to `from`: wait for that exact picture.
    const double last = clock.now(), target = from;
    double exactAfter = -1;
    while (clock.now() - last < 10) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (const auto picture = main->frameAt(clock.now());
            picture && std::abs(picture->time - target) < 0.5 / 60 && clock.now() - last > 0.075) {
            exactAfter = clock.now() - last;
            break;
        }
    }
    player->close();

    std::printf("(a) fresh pictures a second / 60: forward %.3f (goal >= 0.5), back %.3f (goal >= 0.1)\n",
                forward / drag / 60, back / drag / 60);
    std::printf("(b) last scrub to exact picture - 75 ms / key-frame interval decode (%.3f s): %.3f (goal <= 1.0)\n",
                reference, exactAfter < 0 ? -1 : (exactAfter - 0.075) / reference);
    std::printf("(c) GUI-thread CPU / wall: %.3f (goal <= 0.1)\n", cpu / wall);
    BenchGoals goals("ScrubBench");
    goals.atLeast("(a) fresh pictures a second / 60, forward", forward / drag / 60, 0.5);
    goals.atLeast("(a) fresh pictures a second / 60, back", back / drag / 60, 0.1);
    goals.atMost("(b) last scrub to exact picture - 75 ms / key-frame interval decode",
                 exactAfter < 0 ? -1 : std::max(0.0, exactAfter - 0.075) / reference, 1.0);
    goals.atMost("(c) GUI-thread CPU / wall", cpu / wall, 0.1);
    return goals.end();
}
