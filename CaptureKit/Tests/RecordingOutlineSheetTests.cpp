#include <CaptureKit/RecordingOutline.h>

#include <DesignKit/AppColor.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>

using namespace CaptureKit;
using Kind = CaptureSource::Kind;

// Writes outline-sheet.png beside the test program, for a person to judge: display, window, region and camera,
// waiting above and lit below, on a grey ground.
TEST(RecordingOutlineSheet, DrawsEveryKindWaitingAndLit)
{
    const FoundationKit::Size size{320, 200};
    const Kind kinds[] = {Kind::display, Kind::window, Kind::region, Kind::camera};
    QImage sheet(4 * 340 + 20, 2 * 220 + 20, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(DesignKit::AppColor::canvas());
    QPainter painter(&sheet);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            auto view = RecordingOutline::sample(size, kinds[column], row == 1);
            QImage picture(view->size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(QColor(96, 104, 112));
            view->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
            painter.drawImage(20 + column * 340, 20 + row * 220, picture);
            // Something is drawn for every kind but the camera.
            bool drawn = false;
            for (int y = 0; y < picture.height() && !drawn; ++y)
                for (int x = 0; x < picture.width() && !drawn; ++x) drawn = picture.pixel(x, y) != QColor(96, 104, 112).rgb();
            EXPECT_EQ(drawn, kinds[column] != Kind::camera) << column;
        }
    }
    painter.end();
    QString path = QDir(QCoreApplication::applicationDirPath()).filePath("outline-sheet.png");
    ASSERT_TRUE(sheet.save(path, "PNG")) << path.toStdString();
}
