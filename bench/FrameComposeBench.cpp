// Composes 600 export frames of 1920×1080 from a 1920×1080 source: a zoom that changes every frame, a dotted
// backdrop with margin, rounded corners and shadow, a drawn pointer with a click ripple and a circle camera
// overlay. Prints frames per second on one thread and with one frame per core at a time.
// Goal: the parallel rate at least 4 times a 60 fps output (240 frames per second) on 8 cores.
//
//   FrameComposeBench [frames]   (600 unless given; the smallest run, to see it work: 10)

#include "BenchGoals.h"

#include <AsyncKit/Cores.h>
#include <MediaKit/CursorImages.h>
#include <MediaKit/FaceOverlay.h>
#include <MediaKit/FaceSource.h>
#include <MediaKit/FrameComposer.h>

#include <RodeDid/Backdrop.h>
#include <RodeDid/CursorPath.h>
#include <RodeDid/Reel.h>
#include <RodeDid/WebcamLook.h>

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace MediaKit;

namespace {

constexpr int W = 1920, H = 1080, fps = 60;
int frames = 600;

Frame desktop()
{
    Frame frame(W, H);
    QImage image = frame.image();
    QPainter p(&image);
    QLinearGradient ground(0, 0, W, H);
    ground.setColorAt(0, QColor(40, 48, 66));
    ground.setColorAt(1, QColor(22, 26, 36));
    p.fillRect(image.rect(), ground);
    p.fillRect(QRect(150, 100, 1000, 700), QColor(246, 246, 248));
    for (int i = 0; i < 30; ++i) p.fillRect(QRect(200, 160 + 20 * i, 600 + (i % 5) * 60, 8), QColor(120, 124, 134));
    return frame;
}

struct Scene {
    Frame shown = desktop();
    Frame camera = Frame(1280, 720);
    RodeDid::Backdrop look;
    RodeDid::Placement place;
    FrameComposer::Backdrop backdrop;
    FaceSource face;
    std::optional<FaceOverlay> overlay;
    RodeDid::CursorTrack track;
    RodeDid::CursorPath path;
    RodeDid::CursorStyle style;
    RodeDid::Reel reel{{0, 10}, {}};

    Scene()
    {
        camera.fill(90, 140, 120);
        look.isOn = true;
        look.ground = RodeDid::Backdrop::Ground::dots;
        look.shape = RodeDid::Backdrop::Shape::wide;
        place = look.place({W, H}, {W, H});
        CursorImages images;
        backdrop = FrameComposer::paintBackdrop(look, place.frame, place.radius, images, W, H);
        const auto spot = RodeDid::WebcamLook().place({W, H});
        face = {"camera.mov", 0, {{0, 10}}, spot.frame, spot.radius};
        overlay = FaceOverlay::make(spot.frame, spot.radius, W, H);
        // The pointer circles the picture and clicks every half second, so a ripple is always showing.
        for (int i = 0; i <= 1200; ++i) {
            const double t = i / 120.0;
            track.t.push_back(t);
            track.x.push_back(0.5 + 0.3 * std::cos(t));
            track.y.push_back(0.5 + 0.3 * std::sin(t));
        }
        for (double t = 0; t < 10; t += 0.5) track.clicks.push_back({t, t + 0.08, 0, 0, 0});
        path = RodeDid::CursorPath(track, 10, 0.45, true, {});
    }

    // `pool` stands for the writer's pool: a frame is free again once the previous one has been handed on.
    bool compose(int n, CursorImages& images, std::vector<Frame>& pool) const
    {
        const double s = double(n) / fps;
        std::size_t taken = 0;
        FrameComposer::Inputs in;
        in.buffer = [&] { return pool[taken++ % pool.size()]; };
        in.width = W;
        in.height = H;
        in.shown = &shown;
        in.zoom = [](double at) {
            return RodeDid::Camera::View{1.3 + 0.3 * std::sin(at), {0.45 + 0.1 * std::cos(at), 0.5}};
        };
        in.backdrop = &backdrop;
        in.place = place.frame;
        in.source = in.output = s;
        in.pointer = {&path, &track.images, &style, &images, FrameComposer::pointerUnit(place.frame.width(), W)};
        in.reel = &reel;
        in.face = {&face, &camera, overlay ? &*overlay : nullptr, true};
        const auto drawn = FrameComposer::draw(in);
        return drawn && !drawn->frame.isNull();
    }
};

double rate(const Scene& scene, int threads)
{
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::vector<Frame>> pools(threads);
    for (auto& pool : pools)
        for (int i = 0; i < 3; ++i) {
            pool.emplace_back(W, H);
            pool.back().fill(0, 0, 0);  // touched once, as a warm pool would be
        }
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([&, i] {
            CursorImages images;
            for (int n; (n = next.fetch_add(1)) < frames;)
                if (!scene.compose(n, images, pools[i])) ok = false;
        });
    for (auto& worker : workers) worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) std::printf("some frames could not be drawn\n");
    return frames / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 1) frames = std::max(1, std::atoi(argv[1]));
    const Scene scene;
    {
        // Sprites are made once, as in a real run.
        CursorImages images;
        std::vector<Frame> pool(3, Frame(W, H));
        scene.compose(0, images, pool);
    }
    const int cores = AsyncKit::usableCores();
    const double single = rate(scene, 1);
    const double parallel = rate(scene, cores);
    const double goal = 4.0 * fps;
    std::printf("frame composition, %d frames of %dx%d\n", frames, W, H);
    std::printf("  single-threaded: %.1f frames/s (%.2f ms a frame)\n", single, 1000 / single);
    std::printf("  %d threads, one frame each: %.1f frames/s\n", cores, parallel);
    std::printf("  parallel / goal (%.0f frames/s, 4 × %d fps): %.2f%s\n", goal, fps, parallel / goal,
                cores < 8 ? " (goal is set for 8 cores)" : "");
    BenchGoals goals("FrameComposeBench");
    if (cores >= 8) goals.atLeast("parallel frames/s / 4 x the frame rate", parallel / goal, 1);
    else goals.unmeasured("parallel frames/s / 4 x the frame rate", ">=", 1, "set for 8 cores");
    return goals.end();
}
