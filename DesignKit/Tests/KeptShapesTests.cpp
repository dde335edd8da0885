#include <DesignKit/AppColor.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/KeptShapes.h>
#include <DesignKit/Painting.h>
#include <DesignKit/RowBands.h>

#include "TestSupport.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <vector>

// Kept rounded shapes (a list row's fill, a picture's badge and line, a pill's border, one too large to be
// kept, borders kept from a smaller one, and a long band kept at any size): at each place within a pixel, at two pixel ratios and faded, over a picture's colours, each looks as
// filled or stroked straight, again when drawn from what was kept.
TEST(KeptShapes, LookAsDrawnStraightAtEveryPlaceWithinAPixel)
{
    using namespace DesignKit;
    using namespace DesignKit::AppColor;
    const auto ground = [](double ratio) {
        QImage image(QSize(420, 320) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        QLinearGradient colours(0, 0, 420, 320);
        colours.setColorAt(0, Qt::darkCyan);
        colours.setColorAt(1, QColor(250, 200, 40));
        painter.fillRect(QRectF(0, 0, 420, 320), colours);
        return image;
    };
    using Draw = void (*)(QPainter&, const QRectF&, double, const QColor&);
    const auto fillStraight = [](QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
        fillRounded(painter, rect, radius, color);
    };
    const auto lineStraight = [](QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
        strokeRoundedInside(painter, rect, radius, color);
    };
    const auto fillKept = [](QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
        fillRoundedKept(painter, rect, radius, color);
    };
    const auto lineKept = [](QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
        strokeRoundedInsideKept(painter, rect, radius, color);
    };
    struct Case {
        const char* name;
        Draw kept, straight;
        QSizeF size;
        double radius;
        QColor color;
    };
    const std::vector<Case> cases{
        {"row fill", fillKept, fillStraight, {232, 50}, 7, withOpacity(ink(), 0.11)},
        {"badge", fillKept, fillStraight, {27.5, 16}, 4, withOpacity(shade(), 0.78)},
        {"picture line", lineKept, lineStraight, {56, 36}, 4, line()},
        {"pill border", lineKept, lineStraight, {232, 26}, rawValue(AppRadius::field), line()},
        {"large box", fillKept, fillStraight, {400, 300}, rawValue(AppRadius::box), raised()},
        // Too large to keep whole: drawn from a smaller one kept, its straight sides repeated.
        {"large border", lineKept, lineStraight, {400, 300}, rawValue(AppRadius::box), line()},
        {"large border, sharp corners", lineKept, lineStraight, {333.3, 250.6}, 0, record()},
        {"large capsule", lineKept, lineStraight, {400, 180}, 90, line()},
        // A long band kept though larger than the default bound at twice the pixels, as the screen row keeps it.
        {"band fill",
         [](QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
             fillRoundedKept(painter, rect, radius, color, 1e7);
         },
         fillStraight, {405, 60}, 7, raised()},
        {"band line",
         [](QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
             strokeRoundedInsideKept(painter, rect, radius, color, 1e7);
         },
         lineStraight, {405, 60}, 7, line()},
    };
    for (const auto& shape : cases) {
        for (const double ratio : {1.0, 2.0}) {
            for (const double opacity : {1.0, 0.45}) {
                for (const QPointF at : {QPointF(10, 10), QPointF(10.5, 10), QPointF(10, 10.5), QPointF(10.25, 11.75),
                                         QPointF(9.3, 10.6), QPointF(10, 10)}) {
                    const QRectF rect(at, shape.size);
                    QImage kept = ground(ratio), straight = ground(ratio);
                    QPainter keptPainter(&kept), straightPainter(&straight);
                    for (QPainter* painter : {&keptPainter, &straightPainter}) {
                        painter->setRenderHint(QPainter::Antialiasing);
                        painter->setOpacity(opacity);
                        // As a row is painted: the list's scroll moves the painter.
                        painter->translate(3, -2);
                    }
                    shape.kept(keptPainter, rect, shape.radius, shape.color);
                    shape.straight(straightPainter, rect, shape.radius, shape.color);
                    keptPainter.end();
                    straightPainter.end();
                    EXPECT_LE(TestSupport::largestChannelDifference(kept, straight), 2)
                        << shape.name << ", ratio " << ratio << ", opacity " << opacity << " at " << at.x() << ", "
                        << at.y();
                }
            }
        }
    }
}

// Painted in bands of rows, tall fills and lines come out as painted at once: at places off whole pixels, under
// a painter moved by whole pixels (banded) or by half of one (painted at once), at two pixel ratios.
TEST(RowBands, PaintWhatOnePaintWouldToTheLastRow)
{
    using namespace DesignKit;
    struct Case {
        const char* name;
        QRectF rect;
        QPointF moved;
        int rows;
        bool line;
    };
    const std::vector<Case> cases{
        {"tall thin line", {100.25, 0, 3, 480.5}, {0, 0}, 24, false},
        {"shape off whole pixels", {30.3, 10.7, 78.4, 300.2}, {0, 0}, 24, false},
        {"outline", {30.3, 10.7, 78.4, 300.2}, {0, 0}, 12, true},
        {"moved by whole pixels", {12.5, 3.25, 40, 290}, {7, 13}, 12, true},
        {"moved by half a pixel", {12.5, 3.25, 40, 290}, {0.5, 0.5}, 24, false},
        {"shorter than a band", {5, 5, 200, 11}, {0, 0}, 24, true},
    };
    const QColor color(200, 100, 50, 180);
    for (const auto& shape : cases) {
        for (const double ratio : {1.0, 2.0}) {
            const auto painted = [&](bool banded) {
                QImage image(QSize(260, 340) * ratio, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(QColor(90, 120, 50));
                QPainter painter(&image);
                painter.translate(shape.moved);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(shape.line ? QPen(color, 1) : QPen(Qt::NoPen));
                painter.setBrush(shape.line ? QBrush(Qt::NoBrush) : QBrush(color));
                // Qt's own drawing, not the kit's (which bands its shapes itself).
                const auto paint = [&] { painter.drawPath(roundedPath(shape.rect, shape.line ? 6 : 0)); };
                if (banded) paintInRowBands(painter, shape.rect, shape.rows, paint);
                else paint();
                return image;
            };
            EXPECT_TRUE(painted(true) == painted(false)) << shape.name << " at pixel ratio " << ratio;
        }
    }
}
