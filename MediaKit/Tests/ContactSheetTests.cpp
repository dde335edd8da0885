// Writes contact-sheet.png (into the test's working folder, or VANTREL_CONTACT_SHEET when set): frames drawn
// for every transition kind, pointer shape and backdrop ground, for a person to open and judge.

#include "DrawingFixtures.h"

#include <MediaKit/CursorImages.h>
#include <MediaKit/CursorRenderer.h>
#include <MediaKit/ExportDrawing.h>
#include <MediaKit/FaceOverlay.h>
#include <MediaKit/FaceSource.h>
#include <MediaKit/FrameComposer.h>

#include <RodeDid/Backdrop.h>
#include <RodeDid/Reel.h>
#include <RodeDid/TransitionLook.h>
#include <RodeDid/WebcamLook.h>

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace MediaKit;
using namespace DrawingFixtures;

namespace {

// Sizes in pixels: each cell is a 480 × 270 picture under a 22 high caption strip, four to a row.
constexpr int cellW = 480, cellH = 270, label = 22, columns = 4;

// A fixed grid filled left to right, then top to bottom. The image is sized once in the
// constructor, so the number of cells must be known before the first add().
class Sheet {
public:
    // Rows are rounded up: 9 cells give (9 + 3) / 4 = 3 rows, an image of 1920 × 876.
    explicit Sheet(int cells) : image_(columns * cellW, ((cells + columns - 1) / columns) * (cellH + label), QImage::Format_RGB32)
    {
        // A new QImage has undefined contents, so unused cells in the last row would otherwise
        // show garbage.
        image_.fill(QColor(30, 30, 30));
    }
    // Places the next cell from the running count: with 5 already added, column 1 and row 1 give x
    // = 480, y = 292, and the picture starts at y = 314 below its caption. A frame of another size
    // is scaled to the cell, so 1920 × 1080 shrinks to a quarter each way. Cells past the count
    // given to the constructor would fall outside the image.
    void add(const Frame& frame, const QString& caption)
    {
        QPainter p(&image_);
        const int x = (count_ % columns) * cellW, y = (count_ / columns) * (cellH + label);
        p.drawImage(QRect(x, y + label, cellW, cellH), frame.image());
        p.setPen(Qt::white);
        p.drawText(QRect(x + 6, y, cellW - 12, label), Qt::AlignVCenter | Qt::AlignLeft, caption);
        ++count_;
    }
    const QImage& image() const { return image_; }

private:
    QImage image_;
    int count_ = 0;
};

Frame face(int w, int h)
{
    Frame frame(w, h);
    // Only frame is returned, so this relies on image() giving a view of the frame's own pixels
    // rather than a copy.
    QImage image = frame.image();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(96, 140, 120));
    p.setBrush(QColor(236, 196, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(w * 0.5, h * 0.45), h * 0.22, h * 0.28);
    p.setBrush(QColor(60, 50, 60));
    p.drawEllipse(QPointF(w * 0.44, h * 0.4), h * 0.03, h * 0.03);
    p.setBrush(QColor(200, 60, 60));
    p.drawRect(QRectF(0, 0, w * 0.1, h));  // the left edge, to see the mirroring
    return frame;
}

} // namespace

// No pixel is compared here. The test passes when the drawing calls that can fail give a result
// and the files are written; judging the look is left to whoever opens the sheet. Each group loops
// over a case list, so a new kind, shape or ground gets a cell by itself.
TEST(ContactSheet, FramesOfEveryTransitionPointerAndGround)
{
    const auto folder = TestSupport::makeTempFolder();
    const auto pointerPicture = folder / "pointer.png";
    {
        QImage star(64, 64, QImage::Format_ARGB32_Premultiplied);
        // Clears the undefined pixels, so that only the star is opaque and the desktop shows
        // around it.
        star.fill(Qt::transparent);
        QPainter p(&star);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(255, 200, 40));
        p.setPen(QPen(Qt::black, 3));
        p.drawPolygon(QPolygonF{QVector<QPointF>{{32, 2}, {40, 24}, {62, 24}, {44, 38}, {52, 62}, {32, 48},
                                                 {12, 62}, {20, 38}, {2, 24}, {24, 24}}});
        ASSERT_TRUE(star.save(QString::fromStdString(pointerPicture.string())));
    }
    const auto groundPicture = folder / "ground.png";
    ASSERT_TRUE(screen(800, 600, QColor(40, 160, 90)).image().save(QString::fromStdString(groundPicture.string())));

    // The total must match the add() calls below: one per transition, three pointer kinds for
    // every shape, and one per ground. Adding a pointer kind to the inner loop means changing the
    // 3 as well.
    const int shapes = int(RodeDid::CaseList<RodeDid::CursorStyle::Shape>::values.size());
    Sheet sheet(int(RodeDid::CaseList<RodeDid::Transition::Kind>::values.size()) + shapes * 3 +
                int(RodeDid::CaseList<RodeDid::Backdrop::Ground>::values.size()));

    const Frame outgoing = screen(cellW, cellH, QColor(70, 130, 220));
    const Frame incoming = screen(cellW, cellH, QColor(200, 70, 160));
    for (const auto kind : RodeDid::CaseList<RodeDid::Transition::Kind>::values) {
        RodeDid::Transition transition;
        transition.kind = kind;
        // With a linear curve the 0.4 in the caption is the actual progress, so all kinds are
        // compared at the same point.
        transition.curve = RodeDid::Transition::Curve::linear;
        Frame out(cellW, cellH);
        ExportDrawing::cross(outgoing, incoming, out, {0, 0, double(cellW), double(cellH)}, transition.look(0.4));
        sheet.add(out, QString("transition %1 at 0.4").arg(QString::fromUtf8(toString(kind).data())));
    }

    // Pointers, large, over the desktop: at rest, and 0.2 s after a click with its ripple.
    const auto track = restingTrack(0.5, 0.5, 3, {{1.0, 1.1, 0, 0.5, 0.5}});
    const auto pointerPath = path(track, 3);
    CursorImages images;
    for (const auto shape : RodeDid::CaseList<RodeDid::CursorStyle::Shape>::values)
        for (const auto kind : {RodeDid::CursorKind::arrow, RodeDid::CursorKind::text, RodeDid::CursorKind::link}) {
            auto lookTrack = track;
            // One look from time 0 on, so the whole track has this kind. The path is built again
            // from the changed copy because the one made above belongs to the original track.
            lookTrack.looks = {{0, kind, std::nullopt}};
            const auto looked = path(lookTrack, 3);
            RodeDid::CursorStyle style;
            style.shape = shape;
            style.size = 3;
            style.tint = kind == RodeDid::CursorKind::link ? RodeDid::CursorStyle::Tint::blue
                                                           : RodeDid::CursorStyle::Tint::ink;
            // Set for every shape, so the loop needs no special case for the one that draws a
            // picture.
            style.imagePath = pointerPicture.string();
            Frame cell = screen(cellW, cellH);
            // Only the arrow is drawn after the click, at 1.2. The others are drawn at 0.5, before
            // the press, so no ripple covers them, and the caption's test for t > 1 follows from
            // this choice.
            const double t = kind == RodeDid::CursorKind::arrow ? 1.2 : 0.5;
            ExportDrawing::paint(cell, false, [&](QPainter& p) {
                CursorRenderer::draw(looked, lookTrack.images, style, images, t, p, {{double(cellW), double(cellH)}, 1, 1});
            });
            sheet.add(cell, QString("pointer %1, %2%3")
                                .arg(QString::fromUtf8(toString(shape).data()),
                                     QString::fromUtf8(toString(kind).data()),
                                     t > 1 ? ", ripple" : ""));
        }

    // Whole frames with each ground: zoomed picture, rounded place, shadow, pointer with ripple, camera.
    const Frame shown = screen(1920, 1080);
    const Frame camera = face(1280, 720);
    // A reel of 3 s without cuts, long enough to contain the 1.15 drawn below.
    const RodeDid::Reel reel({0, 3}, {});
    for (const auto ground : RodeDid::CaseList<RodeDid::Backdrop::Ground>::values) {
        RodeDid::Backdrop look;
        look.isOn = true;
        look.ground = ground;
        look.shape = RodeDid::Backdrop::Shape::wide;
        // The other grounds need no file; the image ground without one would fall back to dots and
        // repeat that cell.
        if (ground == RodeDid::Backdrop::Ground::image) look.imagePath = groundPicture.string();
        const int W = 1920, H = 1080;
        const auto place = look.place({double(W), double(H)}, {1920, 1080});
        // The backdrop is painted for this exact place, and the same frame goes into in.place
        // below. If the two differed, the picture would not line up with its surroundings.
        const auto backdrop = FrameComposer::paintBackdrop(look, place.frame, place.radius, images, W, H);
        const auto spot = RodeDid::WebcamLook().place({double(W), double(H)});
        FaceSource source{"camera.mov", 0, {{0, 3}}, spot.frame, spot.radius};
        // Made from the same spot and radius as the source above, so the camera picture and its
        // overlay cover the same area.
        const auto overlay = FaceOverlay::make(spot.frame, spot.radius, W, H);
        ASSERT_TRUE(overlay);
        const RodeDid::CursorStyle style;
        // The inputs mostly hold pointers to locals of this loop and of the test, so all of those
        // must stay alive until draw() has returned.
        FrameComposer::Inputs in;
        in.width = W;
        in.height = H;
        in.shown = &shown;
        // Ignores the time: a steady zoom of 1.4 around a point up and left of the centre, so the
        // cell shows a zoomed picture at any moment.
        in.zoom = [](double) { return RodeDid::Camera::View{1.4, {0.4, 0.4}}; };
        in.backdrop = &backdrop;
        in.place = place.frame;
        // Source and output time agree because the reel starts at 0 and has no cuts. 1.15 is 0.15
        // s after the press, while the ripple is visible.
        in.source = in.output = 1.15;
        // Doubled so the pointer can still be made out after the frame is shrunk to a quarter in
        // its cell.
        in.pointer = {&pointerPath, &track.images, &style, &images, FrameComposer::pointerUnit(place.frame.width(), 1920) * 2};
        in.reel = &reel;
        in.face = {&source, &camera, &*overlay, true};
        const auto drawn = FrameComposer::draw(in);
        ASSERT_TRUE(drawn);
        sheet.add(drawn->frame, QString("ground %1").arg(QString::fromUtf8(toString(ground).data())));
    }

    const char* wanted = std::getenv("VANTREL_CONTACT_SHEET");
    // QImage picks the format from the file's suffix and does not create folders, so a path from
    // the environment needs a known suffix and an existing folder, or the save fails.
    const QString file = wanted ? QString::fromUtf8(wanted) : QDir::current().absoluteFilePath("contact-sheet.png");
    ASSERT_TRUE(sheet.image().save(file)) << file.toStdString();
    // Printed as an absolute path, so the sheet can be found even when the variable held a
    // relative one.
    std::printf("contact sheet: %s\n", QFileInfo(file).absoluteFilePath().toUtf8().constData());
}
