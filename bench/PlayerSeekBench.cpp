// Seeks of the engine player on a 1080p60 H.264 movie with key frames 2 s apart.
// (a) 200 exact seeks to random times: the median and the 95th percentile of the time from the call to its
//     completion, each ÷ the time to decode one 2 s interval (goals: median ≤ 0.6, 95th ≤ 1.0).
// (b) forward seeks 0.1 s apart across one interval ÷ decoding those frames straight (goal ≤ 1.2).
//
//   PlayerSeekBench [seeks] [movie length in seconds] [picture height]   (200, 30 and 1080 unless given; the
//                                                                        smallest run, to see it work: 1 5 180)

#include "BenchExit.h"
#include "BenchGoals.h"
#include "PlayerBenchSupport.h"

#include <MediaKit/DecodingPlayer.h>

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Cores.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

using namespace MediaKit;

namespace {

double seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seeks and runs the event loop until the completion; the time it took.
double timedSeek(DecodingPlayer& player, double t)
{
    bool done = false;
    const double began = seconds();
    player.seek(t, 0, 0, [&](bool) { done = true; });
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return seconds() - began;
}

// Seconds to decode every frame shown in [from, to) (the file opened first, not counted), with as many decoder
// threads as the player's reader uses.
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
    const double began = seconds();
    av_seek_frame(format, 0, int64_t(from / tb), AVSEEK_FLAG_BACKWARD);
    bool done = false;
    while (!done && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == 0) avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
        while (avcodec_receive_frame(codec, frame) == 0)
            if (frame->best_effort_timestamp * tb >= to - 1e-6) done = true;
    }
    const double took = seconds() - began;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return took;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const double length = argc > 2 ? std::max(5.0, std::atof(argv[2])) : 30, interval = 2;
    const int height = PlayerBench::pictureHeight(argc, argv, 3);
    QTemporaryDir folder;
    const std::filesystem::path movie = folder.path().toStdString() + "/movie.mp4";
    if (!PlayerBench::makeMovie(movie, length, height)) {
        std::fprintf(stderr, "ffmpeg could not make the movie\n");
        return BenchExit::broken;
    }

    // The reference: decoding every frame of whole intervals, each from its key frame, with the decoder alone;
    // measured before and after the seeks, so a machine busy with other work weighs on both alike.
    std::vector<double> intervals;
    auto measureIntervals = [&] {
        for (double k = 2; k < length - interval; k += 2 * interval) {
            const double took = decodeInterval(movie, k, k + interval);
            if (took < 0) return false;
            intervals.push_back(took);
        }
        return true;
    };
    if (!measureIntervals()) {
        std::fprintf(stderr, "the reference could not decode the movie\n");
        return BenchExit::broken;
    }

    AsyncKit::ContinuousClock clock;
    DecodingPlayer player(clock);
    auto item = std::make_shared<EngineItem>(movie);
    player.replaceItem(item);
    while (item->status() == EngineItem::Status::unknown) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (item->status() != EngineItem::Status::ready) {
        std::fprintf(stderr, "the player could not open the movie\n");
        return BenchExit::broken;
    }
    timedSeek(player, 0);

    std::mt19937 random(54);
    std::uniform_real_distribution<double> anywhere(0, length - 0.01);
    std::vector<double> times;
    for (int i = 0; i < count; ++i) times.push_back(timedSeek(player, anywhere(random)));
    std::sort(times.begin(), times.end());
    const double p50 = times[times.size() / 2];
    const double p95 = times[std::min(times.size() - 1, times.size() * 95 / 100)];

    // Forward seeks through one interval, against reading the same frames straight.
    const double from = std::min(10.0, length / 2), step = 0.1;
    timedSeek(player, from - 1);
    double forward = 0;
    for (double t = from; t < from + interval - 1e-9; t += step) forward += timedSeek(player, t);
    const double straight = decodeInterval(movie, from, from + interval);
    measureIntervals();
    const double oneInterval = median(intervals);

    std::printf("one %.0f s interval decoded in %.1f ms; %d exact seeks: median %.1f ms, 95th %.1f ms\n", interval,
                oneInterval * 1000, count, p50 * 1000, p95 * 1000);
    std::printf("(a) median / interval: %.3f (goal ≤ 0.6); 95th / interval: %.3f (goal ≤ 1.0)\n", p50 / oneInterval,
                p95 / oneInterval);
    std::printf("(b) forward seeks %.1f ms / decoding those frames straight %.1f ms: %.3f (goal ≤ 1.2)\n", forward * 1000,
                straight * 1000, forward / straight);
    std::printf("reader seeks of the player: %d\n", player.readerSeeks());
    BenchGoals goals("PlayerSeekBench");
    goals.atMost("(a) median seek / interval", p50 / oneInterval, 0.6);
    goals.atMost("(a) 95th percentile seek / interval", p95 / oneInterval, 1.0);
    goals.atMost("(b) forward seeks / decoding those frames straight", forward / straight, 1.2);
    return goals.end();
}
