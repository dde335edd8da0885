#include "ListViewFixtures.h"

#include <LibraryFeature/UI/List/KeptShapes.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/Painting.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;

namespace {

const auto now = LibraryViewModelMapper::previewReferenceDate();

int greyAt(LibraryRecordingsView& view, QPoint point)
{
    const QImage image = view.viewport()->grab().toImage();
    return qGray(image.pixel(point));
}

// The canvas (white 0.047) under ink (white 0.96) at an opacity, as an 8-bit grey.
int inkOver(double opacity)
{
    return int(std::lround((0.047 + (0.96 - 0.047) * opacity) * 255));
}

} // namespace

TEST(LibraryListLooks, MarkingWinsOverHoverAndACarriedRowIsFaded)
{
    const auto list = mapList(shelfOf({entry(madeAt(1, now)), entry(madeAt(2, now))}));
    struct Case {
        const char* name;
        LibraryRowStates states;
        bool hovered;
        double fill; // the background's ink opacity, all opacities applied
    };
    const std::vector<Case> cases{
        {"plain", {}, false, 0},
        {"hovered", {}, true, 0.05},
        {"marked", {id(1), std::nullopt, std::nullopt, {}}, false, 0.11},
        {"marked and hovered", {id(1), std::nullopt, std::nullopt, {}}, true, 0.11},
        {"carried", {std::nullopt, id(1), std::nullopt, {}}, false, 0},
        {"marked and carried", {id(1), id(1), std::nullopt, {}}, false, 0.11 * 0.45},
        {"hovered and carried", {std::nullopt, id(1), std::nullopt, {}}, true, 0.05 * 0.45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListHarness harness(list);
        harness.view.setRowStates(c.states);
        const auto parts = harness.view.rowParts(id(1));
        if (c.hovered) harness.move(parts.row.center().toPoint());
        // Left of the picture, inside the row's rounded background.
        const QPoint ground(int(parts.row.left()) + 3, int(parts.row.center().y()));
        EXPECT_NEAR(greyAt(harness.view, ground), inkOver(c.fill), 1);
    }
}

TEST(LibraryListLooks, TheIncomingBarShowsTheFractionDoneAndNothingWhileLiningUp)
{
    using Stage = IncomingFile::Stage;
    struct Case {
        const char* name;
        Stage stage;
        std::vector<std::pair<double, bool>> inked; // (x in the picture, bar there)
    };
    const std::vector<Case> cases{
        {"lining up: no bar", Stage::liningUp(), {{10, false}, {50, false}}},
        {"nothing done: a bar of no width", Stage::waiting(), {{3, false}, {10, false}}},
        {"half", Stage::bringingIn(0.5), {{3, true}, {27, true}, {29, false}, {50, false}}},
        {"all", Stage::bringingIn(1), {{3, true}, {50, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shelf = shelfOf({});
        shelf.incoming = {IncomingFile{id(200), "a.mov", 1, c.stage, {}, true}};
        ListHarness harness(mapList(shelf));
        const QRect row = harness.view.incomingRect(id(200));
        const QPoint picture(row.left() + 8, row.top() + 6); // 56 × 36, centred in the 48-point row
        for (const auto& [x, inked] : c.inked) {
            const int grey = greyAt(harness.view, picture + QPoint(int(x), 34));
            EXPECT_EQ(grey > 200, inked) << "at " << x << ": " << grey;
        }
    }
}

// The rounded shapes of rows come from kept pictures: at each place within a pixel, at two pixel ratios and
// faded, over a picture's colours, each looks as filled or stroked straight, again when drawn from what was kept.
TEST(LibraryListLooks, KeptRowShapesLookAsDrawnStraightAtEveryPlaceWithinAPixel)
{
    using namespace DesignKit::AppColor;
    const auto ground = [](double ratio) {
        QImage image(QSize(260, 70) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        QLinearGradient colours(0, 0, 260, 70);
        colours.setColorAt(0, Qt::darkCyan);
        colours.setColorAt(1, QColor(250, 200, 40));
        painter.fillRect(QRectF(0, 0, 260, 70), colours);
        return image;
    };
    using Draw = void (*)(QPainter&, const QRectF&, double, const QColor&);
    const auto fillStraight = [](QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
        DesignKit::fillRounded(painter, rect, radius, color);
    };
    const auto lineStraight = [](QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
        DesignKit::strokeRoundedInside(painter, rect, radius, color);
    };
    struct Case {
        const char* name;
        Draw kept, straight;
        QSizeF size;
        double radius;
        QColor color;
    };
    const std::vector<Case> cases{
        {"row fill", fillRoundedKept, fillStraight, {232, 50}, 7, withOpacity(ink(), 0.11)},
        {"badge", fillRoundedKept, fillStraight, {27.5, 16}, 4, withOpacity(shade(), 0.78)},
        {"picture line", strokeRoundedInsideKept, lineStraight, {ListSize::pictureWidth, ListSize::pictureHeight}, 4,
         line()},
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
