// The camera hub feeding 1920×1080 YUYV frames of the synthetic camera at 30 fps to three readers: CPU time
// per frame against one conversion alone measured in the same run (goal: at most 1.2), and resident memory
// from the start of the run to its end (goal: flat).
//
//   CameraHubBench [seconds]   (60 unless given)

#include <CaptureKit/CameraHub.h>
#include <CaptureKit/CameraPicture.h>
#include <CaptureKit/SyntheticCamera.h>

#include <AsyncKit/Executor.h>
#include <AsyncKit/Task.h>
#include <AsyncKit/TaskHandle.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace CaptureKit;

namespace {

double processCpu()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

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

    SyntheticCamera::Options options;
    options.offers = {{mode.format, mode.width, mode.height, {{30, 30}}}};
    auto camera = std::make_shared<SyntheticCamera>(options);
    CameraHub hub([camera] { return std::vector<std::shared_ptr<CameraSource>>{camera}; });

    std::atomic<long> frames[3] = {0, 0, 0};
    std::vector<AsyncKit::TaskHandle<>> readers;
    for (int i = 0; i < 3; ++i) {
        auto stream = hub.open("synthetic-camera", CameraPreset::high, 30.0);
        std::atomic<long>* count = &frames[i];
        readers.push_back(AsyncKit::spawn(AsyncKit::poolExecutor(),
                                          [stream = std::move(stream), count]() mutable -> AsyncKit::Task<> {
                                              while (auto frame = co_await stream.next()) ++*count;
                                          }));
    }

    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double residentBefore = residentMegabytes();
    const long framesBefore = frames[0];
    const double cpuBefore = processCpu();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu = processCpu() - cpuBefore;
    const long delivered = frames[0] - framesBefore;
    const double residentAfter = residentMegabytes();

    for (auto& reader : readers) reader.cancel();
    for (auto& reader : readers)
        while (!reader.isFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    const double perFrame = delivered > 0 ? cpu / double(delivered) : 0;
    std::printf("one conversion alone:      %.2f ms CPU\n", conversion * 1000);
    std::printf("hub, three readers:        %.2f ms CPU per frame (%ld frames in %.0f s; readers got %ld, %ld, %ld)\n",
                perFrame * 1000, delivered, seconds, long(frames[0]), long(frames[1]), long(frames[2]));
    std::printf("ratio:                     %.2f (goal: at most 1.2)\n", conversion > 0 ? perFrame / conversion : 0);
    std::printf("resident memory:           %.1f MB after 2 s, %.1f MB at the end (goal: flat)\n", residentBefore,
                residentAfter);
    return 0;
}
