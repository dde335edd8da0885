// Decoding a 1080p60 H.264 file to BGRA frames with the media kit, against the ffmpeg command decoding the
// same file to raw BGRA in the same run. Prints frames per second and their ratio. The file has 240 frames, or
// as many as MEDIA_DECODE_BENCH_FRAMES says (the smallest run, to see it work: 12).

#include "BenchScratch.h"

#include <MediaKit/VideoReader.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path& fixture()
{
    static const std::filesystem::path file = [] {
        std::string patternText = BenchScratch::pattern("vantrel-bench");
        char* pattern = patternText.data();
        const char* folder = mkdtemp(pattern);
        const std::filesystem::path path = std::filesystem::path(folder ? folder : ".") / "1080p60.mp4";
        const char* frames = std::getenv("MEDIA_DECODE_BENCH_FRAMES");
        const int count = frames ? std::max(1, std::atoi(frames)) : 240;
        const std::string command = "ffmpeg -v error -y -nostdin -f lavfi -i testsrc2=size=1920x1080:rate=60 "
                                    "-frames:v " + std::to_string(count) + " -c:v libx264 -preset veryfast -pix_fmt yuv420p '" +
                                    path.string() + "'";
        if (std::system(command.c_str()) != 0) std::abort();
        return path;
    }();
    return file;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void DecodeToBgra(benchmark::State& state)
{
    const auto& file = fixture();
    double oursFps = 0, theirsFps = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        MediaKit::VideoReader reader(file);
        reader.setRange(0);
        int frames = 0;
        while (auto sample = reader.next()) {
            benchmark::DoNotOptimize(sample->frame.data());
            ++frames;
        }
        oursFps = frames / seconds(std::chrono::steady_clock::now() - start);

        start = std::chrono::steady_clock::now();
        const std::string command =
            "ffmpeg -v error -nostdin -i '" + file.string() + "' -f rawvideo -pix_fmt bgra -y /dev/null";
        if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
        theirsFps = frames / seconds(std::chrono::steady_clock::now() - start);
    }
    state.counters["ours_fps"] = oursFps;
    state.counters["ffmpeg_fps"] = theirsFps;
    state.counters["ratio"] = theirsFps > 0 ? oursFps / theirsFps : 0;
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(DecodeToBgra)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
