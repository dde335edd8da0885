#pragma once

#include "BenchExit.h"
#include "BenchScratch.h"

#include <CaptureKit/CameraHub.h>
#include <CaptureKit/SyntheticCamera.h>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

// What the camera and screen benchmarks measure with and run beside.
namespace BenchSupport {

// CPU time of one clock (the process's, a thread's), in seconds.
inline double cpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

inline double processCpu() { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

inline double threadCpu() { return cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// CPU time of the child processes that have ended (the ffmpeg runs), in seconds.
inline double childrenCpu()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

inline void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A fresh folder for the run's movies. Without one the run stops: the folder is removed at the end, so it must
// never be one that was there before.
inline std::filesystem::path scratch()
{
    std::string pattern = BenchScratch::pattern("vantrel-bench");
    const char* folder = mkdtemp(pattern.data());
    if (!folder) {
        std::perror("no folder for the run's movies");
        std::exit(BenchExit::broken);
    }
    return folder;
}

// The synthetic camera offering one mode only, on a hub of its own.
struct SyntheticCameraHub {
    std::shared_ptr<CaptureKit::SyntheticCamera> source;
    CaptureKit::CameraHub hub;

    explicit SyntheticCameraHub(const CaptureKit::CameraMode& mode)
        : source(std::make_shared<CaptureKit::SyntheticCamera>(options(mode))),
          hub([source = source] { return std::vector<std::shared_ptr<CaptureKit::CameraSource>>{source}; })
    {
    }
    static CaptureKit::SyntheticCamera::Options options(const CaptureKit::CameraMode& mode)
    {
        CaptureKit::SyntheticCamera::Options options;
        options.offers = {{mode.format, mode.width, mode.height, {{mode.rate, mode.rate}}}};
        return options;
    }
};

// What the ffmpeg command of a reference run cost.
struct ReferenceRun {
    bool started = false;
    int status = -1; // as pclose gives it: 0 when ffmpeg ended well
    double cpu = 0;  // seconds
};

// Runs an ffmpeg command, `feed` (when given) writing its standard input.
inline ReferenceRun runReference(const std::string& command, const std::function<void(FILE*)>& feed = {})
{
    ReferenceRun run;
    const double before = childrenCpu();
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe) return run;
    run.started = true;
    if (feed) feed(pipe);
    run.status = pclose(pipe);
    run.cpu = childrenCpu() - before;
    return run;
}

// A plain window of its own connection, moved 60 times a second so every screen frame changes.
class MovingWindow {
public:
    MovingWindow()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        std::uint32_t values[] = {0x3366cc, 1};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
        thread_ = std::thread([this] {
            int step = 0;
            auto next = std::chrono::steady_clock::now();
            while (!stop_) {
                std::uint32_t place[] = {std::uint32_t(100 + (step * 7) % 1400), std::uint32_t(100 + (step * 3) % 700)};
                xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
                xcb_flush(connection_);
                ++step;
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
            }
        });
    }
    ~MovingWindow()
    {
        stop_ = true;
        thread_.join();
        xcb_destroy_window(connection_, window_);
        xcb_disconnect(connection_);
    }
    MovingWindow(const MovingWindow&) = delete;
    MovingWindow& operator=(const MovingWindow&) = delete;

private:
    xcb_connection_t* connection_;
    xcb_window_t window_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace BenchSupport
