// The pointer style preview's frames: the 420×86 strip at device scale 2, drawn 600 times at 60 a second of
// loop time for each pointer shape with a ripple and a trail (the system shape with a take's recorded
// pictures, the image shape with a user's picture). Prints the mean time per frame as a fraction of 1/60 s
// (goal: below 5%).
//
//   CursorPreviewBench [frames]   (600 unless given)

#include "BenchGoals.h"

#include <MediaKit/CursorImages.h>
#include <MediaKit/CursorPreviewSurface.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace MediaKit;
using RodeDid::CursorKind;
using RodeDid::CursorStyle;

namespace {

QImage pointerPicture(QColor colour)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{QVector<QPointF>{{4, 4}, {40, 20}, {22, 24}, {16, 42}}});
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    BenchGoals goals("CursorPreviewBench");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;

    // A take with recorded pictures for the three kinds the sample shows, and a user's picture.
    QTemporaryDir folder;
    const std::filesystem::path take = folder.path().toStdString();
    std::filesystem::create_directories(take / "cursors");
    CursorPreviewSurface::Pictures pictures;
    CursorPreviewSurface::Looks looks;
    const std::pair<const char*, CursorKind> kinds[] = {
        {"arrow", CursorKind::arrow}, {"beam", CursorKind::text}, {"hand", CursorKind::link}};
    for (const auto& [name, kind] : kinds) {
        pointerPicture(QColor(200, 60, 60)).save(QString::fromStdString((take / "cursors" / name).string() + ".png"));
        pictures[name] = {std::string(name) + ".png", 24, 24, 2, 2};
        looks.push_back({double(looks.size()), kind, name});
    }
    const auto own = take / "own.png";
    pointerPicture(QColor(60, 160, 220)).save(QString::fromStdString(own.string()));

    double clock = 0;
    CursorPreviewSurface surface({}, pictures, looks, CursorImages(take), "Sample", "Cursor hidden", "Auto", "Try",
                                 nullptr, [&] { return FoundationKit::Date{clock}; });
    surface.resize(420, CursorPreviewSurface::stripHeight);
    surface.show();
    surface.activateWindow();
    for (int i = 0; i < 200 && !surface.isActiveWindow(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double device = surface.devicePixelRatioF();
    std::printf("strip 420x%d at device scale %.1f, window %s\n", CursorPreviewSurface::stripHeight, device,
                surface.isRunning() ? "active" : "INACTIVE (frames frozen)");

    QImage canvas(int(420 * device), int(CursorPreviewSurface::stripHeight * device), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(device);
    bool allMet = true;
    for (const auto shape : RodeDid::CaseList<CursorStyle::Shape>::values) {
        CursorStyle style;
        style.shape = shape;
        style.click = CursorStyle::ClickEffect::ripple;
        style.trail = true;
        style.imagePath = own.string();
        surface.setStyle(style);
        const auto frame = [&](int i) {
            clock = i / 60.0;
            // The strip and its chips as the window paints them; the window's own ground is not the strip's.
            surface.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
        };
        for (int i = 0; i < 10; ++i) frame(i); // warm up: sprites and pictures
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) frame(i);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
        const double fraction = seconds * 60;
        allMet = goals.atMost(std::string(toString(shape)) + " ripple and trail, % of 1/60 s", fraction * 100, 5) && allMet;
        std::printf("%-7s ripple, trail: %7.3f ms per frame, %5.2f%% of 1/60 s (goal: below 5%%) %s\n",
                    toString(shape).data(), seconds * 1000, fraction * 100, fraction < 0.05 ? "met" : "MISSED");
    }
    std::printf("%s\n", allMet ? "all goals met" : "some goals MISSED");
    return goals.end();
}
