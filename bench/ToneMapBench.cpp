// Tone-mapping a 10-bit HLG 1080p frame to BT.709 BGRA on all cores, in milliseconds a frame (goal: under 4):
// through the 16-bit signal picture, in one pass as the reader does, and the colour chain alone.

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/FrameConversion.h>
#include <MediaKit/UsualLook.h>

#include <benchmark/benchmark.h>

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

} // namespace
