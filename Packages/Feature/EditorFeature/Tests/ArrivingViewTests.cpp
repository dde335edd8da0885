#include <EditorFeature/UI/Carrying/ArrivingView.h>

#include <DesignKit/AppColor.h>

#include <TestSupport.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace EditorFeature;

namespace arriving_view_tests {

ArrivingViewModel arrivingModel(double width, std::string words, std::optional<Picture> picture = std::nullopt)
{
    return ArrivingViewModel{1, 0, width, std::move(words), "plus", std::move(picture)};
}

// One colour all over, so what shows through the veil can be told exactly.
Picture filledPicture(QColor color, QSize size = QSize(64, 36))
{
    auto image = std::make_shared<QImage>(size, QImage::Format_ARGB32_Premultiplied);
    image->fill(color);
    return Picture{std::move(image)};
}

// A still that looks like a recording: a window on a desktop.
Picture screenPicture()
{
    auto image = std::make_shared<QImage>(QSize(320, 180), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(image.get());
    QLinearGradient ground(0, 0, 320, 180);
    ground.setColorAt(0, QColor(38, 92, 160));
    ground.setColorAt(1, QColor(190, 90, 120));
    painter.fillRect(image->rect(), ground);
    painter.fillRect(QRect(60, 30, 200, 120), QColor(240, 240, 236));
    painter.fillRect(QRect(60, 30, 200, 16), QColor(60, 60, 66));
    painter.fillRect(QRect(80, 64, 120, 8), QColor(120, 120, 130));
    painter.fillRect(QRect(80, 84, 150, 8), QColor(120, 120, 130));
    painter.end();
    return Picture{std::move(image)};
}

// The chip alone on the tracks' ground, at `scale` device pixels a point.
QImage arrivingPicture(const ArrivingViewModel& model, double scale = 1)
{
    ArrivingView view;
    view.setArriving(model);
    view.resize(int(model.width), int(ArrivingView::height));
    QImage image((QSizeF(view.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(DesignKit::AppColor::canvas());
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// One channel of `over` laid on `under` at an opacity.
double over(double under, double over, double opacity)
{
    return under * (1 - opacity) + over * opacity;
}

void expectColour(QRgb pixel, double red, double green, double blue)
{
    EXPECT_NEAR(qRed(pixel), red, 2.5);
    EXPECT_NEAR(qGreen(pixel), green, 2.5);
    EXPECT_NEAR(qBlue(pixel), blue, 2.5);
}

bool isInk(QRgb pixel)
{
    return qGray(pixel) > 90;
}

TEST(ArrivingView, APictureShowsAtHalfOpacityUnderTheVeilAndWithoutOneTheRaisedFill)
{
    const double raised = DesignKit::AppColor::raised().red();
    const double canvas = DesignKit::AppColor::canvas().red();
    // A corner of the chip, clear of the frame and of the words.
    const QPoint sample(8, 8);

    const QImage plain = arrivingPicture(arrivingModel(90, "00:12"));
    const double veiled = over(raised, canvas, ArrivingView::veilOpacity);
    expectColour(plain.pixel(sample), veiled, veiled, veiled);

    // A picture of another shape still fills the whole chip.
    const QImage pictured = arrivingPicture(arrivingModel(90, "00:12", filledPicture(QColor(255, 0, 0), QSize(10, 40))));
    expectColour(pictured.pixel(sample), over(over(raised, 255, 0.5), canvas, 0.3), over(over(raised, 0, 0.5), canvas, 0.3),
                 over(over(raised, 0, 0.5), canvas, 0.3));
    expectColour(pictured.pixel(QPoint(82, 30)), over(over(raised, 255, 0.5), canvas, 0.3),
                 over(over(raised, 0, 0.5), canvas, 0.3), over(over(raised, 0, 0.5), canvas, 0.3));

    // Outside the rounded corner the ground shows; on the edge the dashed frame is ink.
    expectColour(pictured.pixel(QPoint(0, 0)), canvas, canvas, canvas);
    int inkOnTopEdge = 0;
    for (int x = 8; x < 82; ++x) inkOnTopEdge += isInk(pictured.pixel(x, 0)) ? 1 : 0;
    EXPECT_GT(inkOnTopEdge, 30);
    EXPECT_LT(inkOnTopEdge, 60);
}

TEST(ArrivingView, WordsWiderThanTheChipAreCutAtItsEdgeNotWrappedOrSqueezed)
{
    const QImage wide = arrivingPicture(arrivingModel(160, "Adding 40%"));
    const QImage narrow = arrivingPicture(arrivingModel(40, "Adding 40%"));
    // The middle of the words is the same pixels in both, where a squeezed or wrapped line would differ.
    int inkInMiddle = 0;
    for (int y = 4; y < 34; ++y) {
        for (int dx = -12; dx < 12; ++dx) {
            ASSERT_EQ(narrow.pixel(20 + dx, y), wide.pixel(80 + dx, y)) << "at " << dx << ", " << y;
            inkInMiddle += isInk(wide.pixel(80 + dx, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(inkInMiddle, 20);
    // The wide chip shows the words beyond where the narrow one ends: the narrow one cut them.
    int inkBeyond = 0;
    for (int y = 22; y < 34; ++y) {
        for (int x = 80 - 30; x < 80 - 22; ++x) inkBeyond += isInk(wide.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_GT(inkBeyond, 0);
    // And nothing of them reaches a second line.
    for (int x = 3; x < 37; ++x) EXPECT_FALSE(isInk(narrow.pixel(x, 35))) << "at " << x;
}

TEST(ArrivingView, TakesNoPresses)
{
    ArrivingView view;
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(ArrivingView, SnapshotOfChipsForAPersonToJudge)
{
    const std::vector<ArrivingViewModel> chips = {
        {0, 0, 40, "Here", "plus", std::nullopt},
        {1, 0, 90, "00:12", "plus", std::nullopt},
        {2, 0, 160, "Adding 40%", "arrow.down.to.line", std::nullopt},
    };
    const Picture still = screenPicture();
    const int scale = 2;
    const int gap = 16;
    QImage sheet(QSize((gap * 4 + 40 + 90 + 160) * scale, (gap * 3 + 2 * 38) * scale),
                 QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(scale);
    sheet.fill(DesignKit::AppColor::canvas());
    QPainter painter(&sheet);
    for (int row = 0; row < 2; ++row) {
        double x = gap;
        for (ArrivingViewModel chip : chips) {
            if (row == 1) chip.picture = still;
            const QImage picture = arrivingPicture(chip, scale);
            painter.drawImage(QPointF(x, gap + row * (38 + gap)), picture);
            x += chip.width + gap;
        }
    }
    painter.end();
    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(sheet.save(folder + "/carry-arriving.png"));
}

} // namespace arriving_view_tests
