// Writes preview-pieces-sheet.png (into the test's working folder, or VANTREL_PREVIEW_SHEET when set) and
// prints where: the stage's still backdrop for every ground, each camera spot shape plain and mirrored, and a
// wipe in each direction, drawn by the preview's own pieces for a person to open and judge.

#include "DrawingFixtures.h"

#include <MediaKit/BackdropSurfaceCache.h>
#include <MediaKit/CursorImages.h>
#include <MediaKit/PlayerView.h>
#include <MediaKit/PreviewBackdropView.h>
#include <MediaKit/PreviewWebcamSpot.h>
#include <MediaKit/WipeMask.h>

#include <RodeDid/Backdrop.h>
#include <RodeDid/WebcamLook.h>

#include "TestSupport.h"

#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace MediaKit;

namespace {

// Sizes in points. The label strip lies above the cell's picture, so a row is 292 points high.
constexpr int cellW = 480, cellH = 270, label = 22, columns = 4;
constexpr double device = 2;

// A face before a green wall, with a red band on its left to show the mirroring.
MediaKit::Frame face(int w, int h)
{
    // The painter works on the image while the frame is what is returned, so the drawing reaches
    // the caller through pixels that the two share.
    MediaKit::Frame frame(w, h);
    QImage image = frame.image();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(96, 140, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 196, 160));
    p.drawEllipse(QPointF(w * 0.5, h * 0.5), h * 0.22, h * 0.28);
    p.setBrush(QColor(60, 50, 60));
    p.drawEllipse(QPointF(w * 0.44, h * 0.44), h * 0.03, h * 0.03);
    // Painted last and on one side only, so a mirrored cell shows it at the right.
    p.fillRect(QRectF(0, 0, w * 0.12, h), QColor(200, 60, 60));
    return frame;
}

// A grid of captioned cells, filled from left to right and then downwards. The number of cells
// must be known beforehand, because the picture is allocated once and does not grow.
class Sheet {
public:
    // Rounds the rows up: 13 cells in 4 columns give (13 + 3) / 4 = 4 rows.
    explicit Sheet(int cells)
        : image_(int(columns * cellW * device), int(((cells + columns - 1) / columns) * (cellH + label) * device),
                 QImage::Format_ARGB32_Premultiplied)
    {
        // With the ratio set, painters on the image count in points, so the cell arithmetic needs
        // no scaling.
        image_.setDevicePixelRatio(device);
        image_.fill(QColor(30, 30, 30));
    }
    // Draws one cell with its painter in cell points.
    void add(const QString& caption, const std::function<void(QPainter&)>& draw)
    {
        // A painter for each cell, so the clip, pen and translation that a drawing leaves behind
        // end with it.
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing);
        // The fifth cell, with a count of 4, lands at x 0, y 292.
        const int x = (count_ % columns) * cellW, y = (count_ / columns) * (cellH + label);
        p.setPen(Qt::white);
        p.drawText(QRect(x + 6, y, cellW - 12, label), Qt::AlignVCenter | Qt::AlignLeft, caption);
        p.translate(x, y + label);
        // Set after the translation, since the clip is read in the painter's moved coordinates. It
        // keeps a drawing from spilling into its neighbours or over its caption.
        p.setClipRect(QRect(0, 0, cellW, cellH));
        // Called at once and not stored, so callers may capture loop variables by reference.
        draw(p);
        ++count_;
    }
    const QImage& image() const { return image_; }

private:
    QImage image_;
    int count_ = 0;
};

} // namespace

// Compares nothing with a reference: it fails when a backdrop is missing or a file can't be
// written, and leaves the look to whoever opens the sheet.
TEST(PreviewPiecesSheet, BackdropsSpotsAndWipes)
{
    const auto folder = TestSupport::makeTempFolder();
    const auto groundPicture = folder / "ground.png";
    // Written before the loop because each backdrop below gets this path, whether its ground uses
    // a picture or not.
    ASSERT_TRUE(DrawingFixtures::screen(800, 600, QColor(40, 160, 90)).image().save(
        QString::fromStdString(groundPicture.string())));

    const auto grounds = RodeDid::CaseList<RodeDid::Backdrop::Ground>::values;
    const auto shapes = RodeDid::CaseList<RodeDid::WebcamLook::Shape>::values;
    // One cell for each ground, two for each shape (plain and mirrored) and four for the wipe
    // directions. A further direction would need a larger count, or its cell could fall outside
    // the sheet.
    Sheet sheet(int(grounds.size() + 2 * shapes.size() + 4));
    const FoundationKit::Size canvas{cellW, cellH};
    const Frame recording = DrawingFixtures::screen(1280, 800);
    const Frame camera = face(640, 480);
    CursorImages images;
    BackdropSurfaceCache cache;

    for (const auto ground : grounds) {
        RodeDid::Backdrop backdrop;
        backdrop.isOn = true;
        backdrop.ground = ground;
        backdrop.imagePath = groundPicture.string();
        // Placed for a source of 1280 × 800, the size of the recording drawn into the frame, so
        // the two have the same proportions.
        const auto place = backdrop.place(canvas, {1280, 800});
        const PreviewBackdropView view{backdrop, canvas, place.frame, place.radius, &images, device};
        const auto picture = view.image(cache);
        ASSERT_TRUE(picture) << toString(ground);
        sheet.add(QString("ground %1, shadow 0.6").arg(toString(ground).data()), [&](QPainter& p) {
            PreviewBackdropView::paint(p, *picture, canvas);
            const QRectF frame(place.frame.x(), place.frame.y(), place.frame.width(), place.frame.height());
            QPainterPath clip;
            clip.addRoundedRect(frame, place.radius, place.radius);
            // Intersecting keeps the cell's own clip in force; replacing it would let the picture
            // leave the cell. The backdrop is painted before this, as the rounded clip would cut
            // it down to the frame.
            p.setClipPath(clip, Qt::IntersectClip);
            PlayerView::draw(p, frame, recording, false);
        });
    }

    for (const auto shape : shapes)
        for (const bool mirrored : {false, true}) {
            RodeDid::WebcamLook look;
            look.shape = shape;
            look.size = 0.3;
            look.x = 0.5;
            look.y = 0.5;
            std::optional<FoundationKit::Point> held;
            PreviewWebcamSpot spot(held);
            spot.spot = look.place(canvas);
            spot.mirrored = mirrored;
            // Runs inside the spot's own painting, which hands over the box to fill, so shape and
            // mirroring stay the spot's work.
            spot.content = [&](QPainter& p, const QRectF& r) { PlayerView::draw(p, r, camera, true); };
            sheet.add(QString("spot %1%2").arg(toString(shape).data(), mirrored ? ", mirrored" : ""),
                      [&](QPainter& p) {
                          p.fillRect(QRectF(0, 0, cellW, cellH), QColor(70, 110, 170));
                          PlayerView::draw(p, QRectF(0, 0, cellW, cellH), recording, true);
                          spot.paint(p);
                      });
        }

    const Frame outgoing = DrawingFixtures::screen(1280, 720, QColor(220, 80, 80));
    const Frame incoming = DrawingFixtures::flat(1280, 720, QColor(50, 90, 160));
    for (const auto direction : RodeDid::CaseList<RodeDid::Transition::Direction>::values) {
        // At 0.35 a wipe to the right hides 168 of the 480 points, and one downwards 94.5 of the
        // 270.
        const WipeMask mask{0.35, direction};
        // The one argument replaces both %1 marks in the caption.
        sheet.add(QString("wipe %1 at 0.35: the outgoing picture keeps its %1 part").arg(toString(direction).data()),
                  [&](QPainter& p) {
                      const QRectF area(0, 0, cellW, cellH);
                      // The incoming picture goes first and unclipped; the mask then limits the
                      // outgoing one laid over it.
                      PlayerView::draw(p, area, incoming, true);
                      p.setClipPath(mask.path(area), Qt::IntersectClip);
                      PlayerView::draw(p, area, outgoing, true);
                  });
    }

    const char* wanted = std::getenv("VANTREL_PREVIEW_SHEET");
    // A relative name ends up in the working folder, which is why the absolute path is printed
    // below.
    const QString file = wanted ? QString::fromLocal8Bit(wanted) : QStringLiteral("preview-pieces-sheet.png");
    ASSERT_TRUE(sheet.image().save(file)) << file.toStdString();
    std::printf("preview pieces sheet: %s\n", QFileInfo(file).absoluteFilePath().toUtf8().constData());
}
