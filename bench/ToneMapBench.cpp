// Tone-mapping a 10-bit HLG 1080p frame to BT.709 BGRA on all cores, in milliseconds a frame (goal: under 4):
// through the 16-bit signal picture, in one pass as the reader does, and the colour chain alone. The one-pass
// chain on a single core, on every path the processor has, shows the work a frame costs whatever else the
// machine is doing: the all-core figure can be no better than it divided by the cores.

#include <AsyncKit/Cores.h>
#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/FrameConversion.h>
#include <MediaKit/ToneMapper.h>
#include <MediaKit/UsualLook.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

MediaKit::detail::FramePtr hlgFrame()
{
    MediaKit::detail::FramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P10LE;
    frame->width = 1920;
    frame->height = 1080;
    av_frame_get_buffer(frame.get(), 0);
    // Gradients across the whole code range, so the cube is read all over.
    for (int y = 0; y < 1080; ++y) {
        auto* luma = reinterpret_cast<uint16_t*>(frame->data[0] + y * frame->linesize[0]);
        for (int x = 0; x < 1920; ++x) luma[x] = uint16_t(64 + (x * 876) / 1920);
    }
    for (int y = 0; y < 540; ++y) {
        auto* u = reinterpret_cast<uint16_t*>(frame->data[1] + y * frame->linesize[1]);
        auto* v = reinterpret_cast<uint16_t*>(frame->data[2] + y * frame->linesize[2]);
        for (int x = 0; x < 960; ++x) {
            u[x] = uint16_t(64 + (y * 896) / 540);
            v[x] = uint16_t(64 + (x * 896) / 960);
        }
    }
    frame->color_primaries = AVCOL_PRI_BT2020;
    frame->color_trc = AVCOL_TRC_ARIB_STD_B67;
    frame->colorspace = AVCOL_SPC_BT2020_NCL;
    frame->color_range = AVCOL_RANGE_MPEG;
    return frame;
}

void ToneMapHlgFrame(benchmark::State& state)
{
    const auto frame = hlgFrame();
    const MediaKit::UsualLook::Kind kind{MediaKit::HDRCurve::Transfer::hlg, MediaKit::HDRCurve::Gamut::bt2020};
    MediaKit::UsualLook::cube(kind);  // made once per process, not per frame
    for (auto _ : state) {
        const MediaKit::Frame signal = MediaKit::detail::signalPicture(frame.get());
        const MediaKit::Frame shown = MediaKit::UsualLook::shown(signal, kind);
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(ToneMapHlgFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reader's path: straight from the decoder's 10-bit YCbCr to BGRA in one pass.
void ToneMapHlgFrameFused(benchmark::State& state)
{
    const auto frame = hlgFrame();
    MediaKit::UsualLook::cube({MediaKit::HDRCurve::Transfer::hlg, MediaKit::HDRCurve::Gamut::bt2020});
    for (auto _ : state) {
        const MediaKit::Frame shown = MediaKit::detail::usualPicture(frame.get());
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(ToneMapHlgFrameFused)->Unit(benchmark::kMillisecond)->UseRealTime();

void ToneMapOnly(benchmark::State& state)
{
    const auto frame = hlgFrame();
    const MediaKit::UsualLook::Kind kind{MediaKit::HDRCurve::Transfer::hlg, MediaKit::HDRCurve::Gamut::bt2020};
    const MediaKit::Frame signal = MediaKit::detail::signalPicture(frame.get());
    MediaKit::UsualLook::cube(kind);
    for (auto _ : state) {
        const MediaKit::Frame shown = MediaKit::UsualLook::shown(signal, kind);
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(ToneMapOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reader's one pass on the calling thread only; the argument picks the path (0 the best, 1 the generic).
void ToneMapOneCore(benchmark::State& state)
{
    const auto frame = hlgFrame();
    using MediaKit::detail::ToneMapper;
    const ToneMapper mapper({MediaKit::HDRCurve::Transfer::hlg, MediaKit::HDRCurve::Gamut::bt2020}, {0.2627, 0.0593},
                            state.range(0) == 0 ? ToneMapper::Path::best : ToneMapper::Path::generic);
    std::vector<uint8_t> out(std::size_t(frame->width) * frame->height * 4);
    for (auto _ : state) {
        for (int y = 0; y < frame->height; ++y) {
            const auto* luma = reinterpret_cast<const uint16_t*>(frame->data[0] + y * frame->linesize[0]);
            const auto* cb = reinterpret_cast<const uint16_t*>(frame->data[1] + (y / 2) * frame->linesize[1]);
            const auto* cr = reinterpret_cast<const uint16_t*>(frame->data[2] + (y / 2) * frame->linesize[2]);
            mapper.mapYCbCrRow(luma, cb, cr, frame->width, out.data() + std::size_t(y) * frame->width * 4);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(mapper.isWide() ? "AVX2" : "generic");
    // The frame's time with its rows shared perfectly among all the cores.
    state.counters["shared"] = benchmark::Counter(AsyncKit::usableCores(),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(ToneMapOneCore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 4K HLG picture as the decoder gives it, held upright (one quarter turn), drawn in the usual look straight
// into a destination made beforehand (goal: under 8 ms on 4 cores; run pinned, `taskset -c 0-3`). "copy" is
// the ms of copying the destination's bytes once in the same run, "ratio" the draw against it.
void ToneMap4KTurned(benchmark::State& state)
{
    auto planes = MediaKit::UsualLook::handMadePlanes({0.5, 0.4, 0.3}, MediaKit::ColorTags::Transfer::hlg,
                                                      MediaKit::ColorTags::Primaries::bt2020, 3840, 2160);
    // Gradients across the whole code range, as in the 1080p frame.
    for (int y = 0; y < 2160; ++y)
        for (int x = 0; x < 3840; ++x) planes.luma[std::size_t(y) * 3840 + x] = uint16_t(64 + (x * 876) / 3840);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x) {
            planes.cb[std::size_t(y) * 1920 + x] = uint16_t(64 + (y * 896) / 1080);
            planes.cr[std::size_t(y) * 1920 + x] = uint16_t(64 + (x * 896) / 1920);
        }
    MediaKit::Frame out = MediaKit::Frame::unfilled(2160, 3840);
    if (!MediaKit::UsualLook::draw(planes, 1, out)) {
        state.SkipWithError("the picture could not be drawn");
        return;
    }
    const std::size_t bytes = std::size_t(out.row(1) - out.row(0)) * out.height();
    std::vector<uint8_t> copied(bytes);
    double copy = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(copied.data(), out.row(0), bytes);
        benchmark::DoNotOptimize(copied.data());
        copy = std::min(copy, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    double drawn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        MediaKit::UsualLook::draw(planes, 1, out);
        benchmark::DoNotOptimize(out.row(0));
        drawn += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double perDraw = drawn / double(state.iterations());
    state.counters["copy_ms"] = copy;
    state.counters["ratio"] = perDraw / copy;
    state.counters["cores"] = AsyncKit::usableCores();
    state.SetLabel(perDraw < 8 ? "under 8 ms" : "NOT under 8 ms");
}
BENCHMARK(ToneMap4KTurned)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
