// Small drawings compared with stored pictures, with a tolerance for anti-aliasing and rounding. Run with
// VANTREL_UPDATE_GOLDEN=1 to write the pictures anew after a deliberate change of look, then look at them.

#include "DrawingFixtures.h"

#include <MediaKit/BackdropRenderer.h>
#include <MediaKit/CursorImages.h>
#include <MediaKit/CursorRenderer.h>
#include <MediaKit/ExportDrawing.h>
#include <MediaKit/FaceOverlay.h>

#include <RodeDid/Backdrop.h>
#include <RodeDid/TransitionLook.h>

#include <TestSupport.h>

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace MediaKit;
using namespace DrawingFixtures;

namespace {

// The folder is set by the build through a macro. Comparing and updating use the same place, so an
// update run overwrites the stored pictures directly.
const std::filesystem::path goldenFolder = VANTREL_GOLDEN_DIR;

// Passes when no channel of any pixel is off by more than `channel`, and at most 0.5 % of the pixels are off
// by more than a quarter of that.
void expectLooksLike(const Frame& drawn, const char* name, int channel = 24)
{
    const auto file = goldenFolder / (std::string(name) + ".png");
    const QString path = QString::fromStdString(file.string());
    // An update run returns before comparing, so it passes whatever was drawn, as long as the
    // picture could be saved.
    if (std::getenv("VANTREL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(drawn.image().save(path)) << file;
        return;
    }
    // The bytes are compared directly with the frame's rows, so the stored picture must be in the
    // same premultiplied 32-bit layout, whatever format the PNG loads as. A file that fails to
    // load stays null through the conversion and is caught below.
    const QImage stored = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(stored.isNull()) << "no golden picture " << file;
    // Must hold before the loop: it walks the drawn frame's rows and columns, and a smaller stored
    // picture would be read past its end.
    ASSERT_EQ(stored.size(), QSize(drawn.width(), drawn.height())) << name;
    int worst = 0, off = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const uint8_t* a = drawn.row(y);
        const uint8_t* b = stored.constScanLine(y);
        for (int x = 0; x < drawn.width() * 4; x += 4) {
            int d = 0;
            for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(a[x + c] - b[x + c]));
            worst = std::max(worst, d);
            // With the default of 24, a pixel counts as off from a difference of 7, since 24 / 4
            // is 6. A 200x120 picture may have 24000 / 200 = 120 such pixels.
            if (d > channel / 4) ++off;
        }
    }
    EXPECT_LE(worst, channel) << name;
    EXPECT_LE(off, drawn.width() * drawn.height() / 200) << name;
}

} // namespace

TEST(GoldenImages, PointerShapes)
{
    using Shape = RodeDid::CursorStyle::Shape;
    using Kind = RodeDid::CursorKind;
    // Sprites are shared by nearby sizes; one left by an earlier test in this process would be reused here.
    CursorRenderer::clearSprites();
    Frame sheet = flat(240, 60, QColor(60, 70, 90));
    CursorImages images;
    const std::tuple<Shape, Kind, RodeDid::CursorStyle::Tint> pointers[] = {
        {Shape::arrow, Kind::arrow, RodeDid::CursorStyle::Tint::ink},
        {Shape::arrow, Kind::text, RodeDid::CursorStyle::Tint::black},
        {Shape::dot, Kind::link, RodeDid::CursorStyle::Tint::blue},
        {Shape::ring, Kind::arrow, RodeDid::CursorStyle::Tint::amber},
    };
    int i = 0;
    for (const auto& [shape, kind, tint] : pointers) {
        // Each pointer gets a cell 60 pixels wide. The x positions are 24, 84, 144 and 204,
        // divided by the sheet's width of 240 because the track holds fractions.
        auto track = restingTrack((i * 60 + 24) / 240.0, 0.45, 2, {{0.8, 0.9, 0, 0, 0}});
        track.looks = {{0, kind, std::nullopt}};
        const auto path = DrawingFixtures::path(track, 2);
        RodeDid::CursorStyle style;
        style.shape = shape;
        style.tint = tint;
        style.size = 1.5;
        ExportDrawing::paint(sheet, false, [&](QPainter& p) {
            CursorRenderer::draw(path, {}, style, images, 1.0, p, {{240, 60}, 1, 1});
        });
        ++i;
    }
    // All four pointers are on one sheet and compared once, so a change in any of them fails the
    // same picture.
    expectLooksLike(sheet, "pointers");
}

TEST(GoldenImages, BackdropAroundAFrame)
{
    RodeDid::Backdrop look;
    look.isOn = true;
    look.ground = RodeDid::Backdrop::Ground::paper;
    look.shadow = 1;
    Frame canvas(200, 120);
    CursorImages images;
    ExportDrawing::paint(canvas, true, [&](QPainter& p) {
        BackdropRenderer::draw(look, {200, 120}, {24, 16, 152, 86}, 6, images, 1, true, p);
    });
    expectLooksLike(canvas, "backdrop-paper");

    // The look keeps its shadow, and the canvas already holds the paper picture, so the second
    // drawing must replace the first completely to match.
    look.ground = RodeDid::Backdrop::Ground::blue;
    ExportDrawing::paint(canvas, true, [&](QPainter& p) {
        BackdropRenderer::draw(look, {200, 120}, {24, 16, 152, 86}, 6, images, 1, false, p);
    });
    expectLooksLike(canvas, "backdrop-blue");
}

TEST(GoldenImages, CameraOverlayAndWipe)
{
    const FoundationKit::Rect spot{120, 50, 50, 50};
    // A radius of 25 on a 50x50 spot is half its side, which makes the overlay a circle. The 64x48
    // camera picture laid into it is not square, so the stored picture also pins how it fills the
    // spot.
    const auto overlay = FaceOverlay::make(spot, 25, 200, 120);
    ASSERT_TRUE(overlay);
    Frame frame = screen(200, 120);
    overlay->lay(frame, screen(64, 48, QColor(40, 180, 90)), spot, true);
    expectLooksLike(frame, "camera-circle");

    RodeDid::Transition::Look look;
    look.wipe = 0.4;
    look.wipeDirection = RodeDid::Transition::Direction::up;
    look.dark = 0.2;
    Frame crossed(200, 120);
    // The area leaves 10 pixels free on each side (10 + 180 = 190 of 200, 10 + 100 = 110 of 120),
    // so the picture also fixes what lies outside the crossing.
    ExportDrawing::cross(screen(200, 120), flat(200, 120, QColor(220, 60, 160)), crossed, {10, 10, 180, 100}, look);
    expectLooksLike(crossed, "wipe-up");
}
