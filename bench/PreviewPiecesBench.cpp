// The stage preview's costs against one display refresh (1/60 s):
// - drawing the still backdrop (a picture ground, shadow 1) of a 1920 × 1080 point stage at scale 1 and 2, as
//   each step of a window resize does (goal at scale 1: at most 1; scale 2 printed);
// - PreviewComposer::frame on a 120 s take with 20 transitions, two angles and zoom on clicks, which runs for
//   every shown picture (goal: at most 0.01).
//
//   PreviewPiecesBench [backdrops] [frames]   (30 and 200000 unless given)

#include "BenchExit.h"
#include "BenchGoals.h"

#include <MediaKit/BackdropRenderer.h>
#include <MediaKit/BackdropSurfaceCache.h>
#include <MediaKit/CursorImages.h>
#include <MediaKit/PreviewComposer.h>
#include <MediaKit/Shadow.h>

#include <RodeDid/Backdrop.h>
#include <RodeDid/CaseList.h>
#include <RodeDid/Transition.h>

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace MediaKit;

namespace {

// Measures two costs as fractions of a 60 Hz refresh. Main first writes a picture to a temporary
// folder, then times backdrops at both scales through one shared CursorImages, and each total is
// followed by separate timings of the ground and the shadow. After that it builds one composer for
// a 120 s take and asks it for frames spread evenly over that time. Ratios with a goal go to
// BenchGoals, which also supplies the exit code at the end; a backdrop that fails to draw ends the
// run early.
constexpr double refresh = 1.0 / 60;

// Uses the steady clock, so a change of the system's time during a run can't distort a figure.
double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// CPU seconds of the whole process (every thread): beside the wall time, it shows what a busy machine hides.
double cpu()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A negative wall marks a failed measurement: backdropTime returns a default Cost on failure, and
// main tests for wall below 0 before using either number.
struct Cost {
    double wall = -1;
    double cpu = 0;
};

// A photo-sized picture for the ground: a gradient with shapes over it.
void writeGround(const std::filesystem::path& path)
{
    QImage image(4032, 3024, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, QColor(40, 90, 160));
    gradient.setColorAt(1, QColor(220, 140, 70));
    p.fillRect(image.rect(), gradient);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        // Stepping by 37 degrees and wrapping at 360 gives neighbouring ellipses clearly different
        // hues; alpha 120 lets the gradient and earlier shapes show through.
        p.setBrush(QColor::fromHsv((i * 37) % 360, 120, 230, 120));
        p.setPen(Qt::NoPen);
        // The remainders keep each centre inside the picture: for i = 7, x is 4291 % 4032 = 259
        // and y is 2723. Radii grow from 180 by 140 to 453 by 335.
        p.drawEllipse(QPointF((i * 613) % image.width(), (i * 389) % image.height()), 180 + i * 7, 140 + i * 5);
    }
    // Painting has to finish before the image is saved.
    p.end();
    image.save(QString::fromStdString(path.string()), "JPG", 90);
}

// Seconds per backdrop drawn: every call misses the cache, as a resize's steps do.
Cost backdropTime(double scale, int count, CursorImages& images, const std::filesystem::path& ground)
{
    RodeDid::Backdrop backdrop;
    backdrop.isOn = true;
    backdrop.ground = RodeDid::Backdrop::Ground::image;
    backdrop.imagePath = ground.string();
    backdrop.shadow = 1;
    const FoundationKit::Size size{1920, 1080};
    const auto place = backdrop.place(size, {2880, 1800});
    // A new cache for each call starts renders() afresh, which the check at the end relies on.
    BackdropSurfaceCache cache;
    // Warm up: the picture is read once per picture cache.
    if (!cache.image(backdrop, size, place.frame, place.radius + 1, images, scale)) return {};
    const auto start = std::chrono::steady_clock::now();
    const double cpu0 = cpu();
    // The radius alternates between +0 and +1, so each request differs from the one before. The
    // warm-up used +1 and the loop begins with +0, so the first timed call differs too.
    for (int i = 0; i < count; ++i)
        if (!cache.image(backdrop, size, place.frame, place.radius + (i % 2), images, scale)) return {};
    const Cost each{seconds(start) / count, (cpu() - cpu0) / count};
    // Expects one render for the warm-up and one for each timed call, 31 for a count of 30. If the
    // cache answered any call without drawing, the average would be too low, so the result is
    // reported as a failure instead.
    return cache.renders() == count + 1 ? each : Cost{};
}

// Where a backdrop's time goes: the picture ground alone and the frame's shadow alone, seconds each.
std::pair<double, double> backdropParts(double scale, int count, CursorImages& images,
                                        const std::filesystem::path& ground)
{
    const FoundationKit::Size size{1920, 1080};
    // One image serves both loops. It is sized in pixels while the painters are scaled to draw in
    // points: scale 2 gives 3840 by 2160.
    QImage picture(int(size.width * scale), int(size.height * scale), QImage::Format_ARGB32_Premultiplied);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        QPainter p(&picture);
        p.scale(scale, scale);
        p.setRenderHint(QPainter::Antialiasing);
        BackdropRenderer::ground(RodeDid::Backdrop::Ground::image, ground.string(), size, images, p);
    }
    const double groundTime = seconds(start) / count;
    RodeDid::Backdrop backdrop;
    backdrop.isOn = true;
    const auto place = backdrop.place(size, {2880, 1800});
    // The inset i0 is 11.88 points. The shape loses that much on the left and right and twice as
    // much, 23.76, at the top, while its bottom edge stays level with the frame's.
    const double m = 1080, i0 = m * 0.011;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(place.frame.x() + i0, place.frame.y() + 2 * i0, place.frame.width() - 2 * i0,
                                place.frame.height() - 2 * i0),
                         place.radius, place.radius);
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        QPainter p(&picture);
        p.scale(scale, scale);
        // The blur length is multiplied by scale here even though the painter is already scaled:
        // 54 at scale 1 and 108 at scale 2.
        Shadow{QColor(0, 0, 0, 166), QPointF(), scale * m * 0.05}.cast(p, shape);
    }
    return {groundTime, seconds(start) / count};
}

// Builds the whole input once, outside the timed loop. The reel has to be set before the camera,
// which takes its cut breaks from it.
PreviewComposer composer(double duration)
{
    using Kind = RodeDid::Transition::Kind;
    const auto kinds = RodeDid::CaseList<Kind>::values;
    std::vector<RodeDid::Cut> cuts;
    PreviewComposer c;
    // All 20 holds share this one picture, so they don't each need 8 MB of pixels.
    const auto picture = std::make_shared<const QImage>(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // Cuts start at 5, 10 and so on up to 100 s and last 0.5 s each, so they don't overlap and the
    // last ends at 100.5 s, well within the 120 s take.
    for (int i = 0; i < 20; ++i) {
        RodeDid::Transition transition;
        transition.kind = kinds[std::size_t(i) % kinds.size()];
        transition.duration = 0.6;
        RodeDid::Cut cut{FoundationKit::Uuid::random(), 5.0 * (i + 1), 5.0 * (i + 1) + 0.5, transition};
        // Holds are keyed by the cut's id, so the same cut, id included, must go into the reel.
        // Every fifth hold names a.mov; the others carry an empty name.
        c.holds[cut.id] = {cut.start - 0.01, i % 5 == 0 ? "a.mov" : "", picture};
        cuts.push_back(cut);
    }
    c.reel = RodeDid::Reel({0, duration}, cuts);
    for (const char* file : {"a.mov", "b.mov"}) {
        RodeDid::Angle angle;
        angle.file = file;
        angle.duration = duration;
        angle.spans = {{0, duration, 0}};
        // Pieces last 4 s and repeat every 17 s. Those of a.mov start at 3, 20, 37 and those of
        // b.mov at 8, 25, 42, so the two angles don't overlap: 3 to 7, then 8 to 12.
        for (double t = file[0] == 'a' ? 3 : 8; t < duration; t += 17)
            angle.pieces.push_back({FoundationKit::Uuid::random(), t, t + 4});
        c.angles.push_back(angle);
        c.players.insert(file);
    }
    RodeDid::CursorTrack track;
    for (double t = 0; t <= duration; t += 1.0 / 60) {
        track.t.push_back(t);
        track.x.push_back(0.5 + 0.3 * std::sin(t * 0.7));
        track.y.push_back(0.5 + 0.3 * std::cos(t * 0.4));
    }
    // Clicks come at 1, 3.7, 6.4 s and so on, 45 in 120 s, giving the zoom work along the whole
    // take.
    for (double t = 1; t < duration; t += 2.7) track.clicks.push_back({t, t + 0.1, 0, 0.5, 0.5});
    c.camera = RodeDid::Camera(track, duration, RodeDid::ZoomStyle{}, std::nullopt, c.reel.cutBreaks());
    c.introFade = 0.5;
    c.outroFade = 0.5;
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application is constructed, because Qt picks its platform plugin then;
    // offscreen lets the bench run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Text that isn't a number reads as 0 and is raised to 1, so no average divides by zero.
    const int backdrops = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200000;

    QTemporaryDir folder;
    const std::filesystem::path ground = std::filesystem::path(folder.path().toStdString()) / "ground.jpg";
    writeGround(ground);
    CursorImages images;
    BenchGoals goals("PreviewPiecesBench");
    bool met = true;
    for (const double scale : {1.0, 2.0}) {
        const Cost each = backdropTime(scale, backdrops, images, ground);
        if (each.wall < 0) {
            std::printf("backdrop at scale %.0f: FAILED to draw\n", scale);
            return BenchExit::broken;
        }
        const double ratio = each.wall / refresh;
        const bool goal = scale == 1;
        // The goal is judged before met is consulted; the other order would skip recording it once
        // an earlier goal was missed.
        if (goal) met = goals.atMost("backdrop at scale 1, of 1/60 s", ratio, 1) && met;
        // The breakdown uses a third of the rounds, 10 for the usual 30, but at least one.
        const auto [groundTime, shadowTime] = backdropParts(scale, std::max(1, backdrops / 3), images, ground);
        std::printf("backdrop 1920x1080 pt, picture ground, shadow 1, scale %.0f: %.2f ms, %.3f of 1/60 s%s;"
                    " CPU %.2f ms\n",
                    scale, each.wall * 1000, ratio,
                    goal ? (ratio <= 1 ? " (goal at most 1: met)" : " (goal at most 1: MISSED)") : " (reported)",
                    each.cpu * 1000);
        std::printf("  of which about: picture ground %.2f ms, shadow %.2f ms\n", groundTime * 1000, shadowTime * 1000);
    }

    const double duration = 120;
    const auto c = composer(duration);
    RodeDid::WebcamLook look;
    // Summing fields of each frame and printing the total keeps the optimiser from discarding the
    // calls being timed.
    double sink = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        // Samples the middle of equal steps, so 0 and 120 s themselves are not hit: with 200000
        // frames, t runs from 0.0003 to 119.9997 s.
        const double t = duration * (i + 0.5) / frames;
        const auto frame = c.frame(t, look, true, {1920, 1080});
        sink += frame.view.scale + frame.look.dark + (frame.held ? 1 : 0) + (frame.showing ? 1 : 0);
    }
    const double each = seconds(start) / frames;
    const double ratio = each / refresh;
    met = goals.atMost("composer frame, 20 transitions, two angles, zoom, of 1/60 s", ratio, 0.01) && met;
    std::printf("composer frame, 20 transitions, two angles, zoom: %.2f us, %.5f of 1/60 s (goal at most 0.01: %s)"
                " [%.0f]\n",
                each * 1e6, ratio, ratio <= 0.01 ? "met" : "MISSED", sink);
    std::printf("%s\n", met ? "all goals met" : "some goals MISSED");
    return goals.end();
}
