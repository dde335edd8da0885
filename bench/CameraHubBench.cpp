// The camera hub feeding 1920×1080 YUYV frames of the synthetic camera at 30 fps to three readers: CPU time
// per frame against one conversion alone measured in the same run (goal: at most 1.2), and resident memory
// from the start of the run to its end (goal: flat).
//
//   CameraHubBench [seconds]   (60 unless given)

#include "BenchGoals.h"
#include "BenchSupport.h"

#include <CaptureKit/CameraHub.h>
#include <CaptureKit/CameraPicture.h>
#include <CaptureKit/SyntheticCamera.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/TaskHandle.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

using namespace BenchSupport;
using namespace CaptureKit;

namespace {

const CameraMode mode{CameraPixelFormat::yuyv, 1920, 1080, 30};

double cpuOfOneConversion()
{
    const auto raw = SyntheticCamera::draw(mode, 1.0);
    CameraPicture picture;
    CameraPicture::Layout layout{mode.format, mode.width, mode.height, 0, {}};
    layout.colours.matrix = MediaKit::ColorTags::Matrix::bt601;
    for (int i = 0; i < 5; ++i) picture.convert(raw.data(), raw.size(), layout);  // warm the scaler
    const int rounds = 90;
    const double start = processCpu();
    for (int i = 0; i < rounds; ++i) picture.convert(raw.data(), raw.size(), layout);
    return (processCpu() - start) / rounds;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const double conversion = cpuOfOneConversion();

    SyntheticCameraHub camera(mode);

    std::atomic<long> frames[3] = {0, 0, 0};
    std::vector<AsyncKit::TaskHandle<>> readers;
    for (int i = 0; i < 3; ++i) {
        auto stream = camera.hub.open(camera.source->id(), CameraPreset::high, 30.0);
        std::atomic<long>* count = &frames[i];
        readers.push_back(AsyncKit::spawn(AsyncKit::poolExecutor(),
                                          [stream = std::move(stream), count]() mutable -> AsyncKit::Task<> {
                                              while (auto frame = co_await stream.next()) ++*count;
                                          }));
    }

    // Two seconds for the readers to settle (a run under two: as long as the run).
    const double settling = std::min(2.0, seconds);
    sleepFor(settling);
    const double residentBefore = residentMegabytes();
    const long framesBefore = frames[0];
    const double cpuBefore = processCpu();
    sleepFor(seconds);
    const double cpu = processCpu() - cpuBefore;
    const long delivered = frames[0] - framesBefore;
    const double residentAfter = residentMegabytes();

    for (auto& reader : readers) reader.cancel();
    for (auto& reader : readers)
        while (!reader.isFinished()) sleepFor(0.005);

    const double perFrame = delivered > 0 ? cpu / double(delivered) : 0;
    std::printf("one conversion alone:      %.2f ms CPU\n", conversion * 1000);
    std::printf("hub, three readers:        %.2f ms CPU per frame (%ld frames in %.0f s; readers got %ld, %ld, %ld)\n",
                perFrame * 1000, delivered, seconds, long(frames[0]), long(frames[1]), long(frames[2]));
    std::printf("ratio:                     %.2f (goal: at most 1.2)\n", conversion > 0 ? perFrame / conversion : 0);
    std::printf("resident memory:           %.1f MB after %g s, %.1f MB at the end (goal: flat)\n", residentBefore,
                settling, residentAfter);
    BenchGoals goals("CameraHubBench");
    goals.atMost("CPU per frame of the hub with three readers / one conversion",
                 conversion > 0 ? perFrame / conversion : -1, 1.2);
    return goals.end();
}
