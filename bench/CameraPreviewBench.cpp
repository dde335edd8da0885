// Live camera pictures into the display widget: 1920×1080 pictures at 30 fps for 10 s, presented from a
// thread of their own, into a 420×236 view and into a 960×960 one (the bubble's largest), square and round.
// Prints the GUI thread's CPU time per shown picture as a fraction of 1/30 s (goal: below 5%), the scaling
// work off the GUI thread per picture, and resident memory before and after each run (goal: flat).
//
//   CameraPreviewBench [seconds]   (10 unless given)

#include "BenchGoals.h"
#include "BenchSupport.h"

#include <CaptureKit/CameraPreviewSurface.h>
#include <CaptureKit/SyntheticCamera.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace BenchSupport;
using namespace CaptureKit;
using MediaKit::Frame;

namespace {

// Counts the view's repaints.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Two camera pictures of the synthetic camera, converted as a real camera's would be.
std::vector<Frame> cameraPictures()
{
    const CameraMode mode{CameraPixelFormat::yuyv, 1920, 1080, 30};
    std::vector<Frame> pictures;
    for (double time : {1.0, 1.5}) {
        const auto raw = SyntheticCamera::draw(mode, time);
        Frame frame(1920, 1080);
        // YUYV to BGRA by hand is beside the point here: the picture's content does not change the cost.
        for (int y = 0; y < 1080; ++y) {
            const uint8_t* in = raw.data() + std::size_t(y) * 1920 * 2;
            uint8_t* out = frame.row(y);
            for (int x = 0; x < 1920; ++x) {
                const uint8_t luma = in[x * 2];
                out[x * 4] = out[x * 4 + 1] = out[x * 4 + 2] = luma;
                out[x * 4 + 3] = 255;
            }
        }
        pictures.push_back(frame);
    }
    return pictures;
}

BenchGoals goals("CameraPreviewBench");

void run(QSize size, qreal radius, double seconds, const std::vector<Frame>& pictures)
{
    CameraPictureView view;
    view.resize(size);
    view.setCornerRadius(radius);
    view.show();
    PaintCounter counter;
    view.installEventFilter(&counter);
    // A second of pictures first (a run under a second: as long as the run), so the pool's threads and the
    // scaler are set up before memory is read.
    const int warming = std::clamp(int(seconds * 30), 1, 30);
    for (int i = 0; i < warming; ++i) {
        view.present(pictures[i % pictures.size()]);
        QEventLoop settle;
        QTimer::singleShot(33, &settle, &QEventLoop::quit);
        settle.exec();
    }

    const double residentBefore = residentMegabytes();
    const int setupsBefore = view.setupCount();
    std::atomic<bool> running = true;
    std::atomic<int> presented = 0;
    std::thread feeder([&] {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; running; ++i) {
            view.present(pictures[i % pictures.size()]);
            ++presented;
            next += std::chrono::microseconds(33333);
            std::this_thread::sleep_until(next);
        }
    });

    const int paintsBefore = counter.paints;
    const double guiBefore = threadCpu();
    const double processBefore = processCpu();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, [&] {
        running = false;
        loop.quit();
    });
    loop.exec();
    const double gui = threadCpu() - guiBefore;
    feeder.join();
    const double process = processCpu() - processBefore;
    const int shown = counter.paints - paintsBefore;

    const double perShown = shown > 0 ? gui / shown : 0;
    std::printf("%4d×%-4d %s: %d presented, %d shown, GUI thread %.3f ms per shown picture = %.2f%% of 1/30 s "
                "(goal < 5%%); all threads %.2f ms per picture; %d scaler set-ups; resident %.1f → %.1f MB\n",
                size.width(), size.height(), radius > 0 ? "round " : "square", presented.load(), shown,
                perShown * 1000, perShown * 30 * 100, presented > 0 ? process / presented * 1000 : 0,
                view.setupCount() - setupsBefore, residentBefore, residentMegabytes());
    goals.atMost(std::to_string(size.width()) + "x" + std::to_string(size.height()) + (radius > 0 ? " round" : " square") +
                     ": GUI thread per shown picture, % of 1/30 s",
                 shown > 0 ? perShown * 30 * 100 : -1, 5);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    const auto pictures = cameraPictures();
    run({420, 236}, 0, seconds, pictures);
    run({960, 960}, 0, seconds, pictures);
    run({960, 960}, 480, seconds, pictures);
    return goals.end();
}
