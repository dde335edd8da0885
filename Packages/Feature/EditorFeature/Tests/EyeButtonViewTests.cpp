#include <EditorFeature/UI/Playback/EyeButtonView.h>

#include <DesignKit/AppColor.h>

#include <TestSupport.h>

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace EditorFeature;

namespace eye_button_view_tests {

const EyeViewModel litEye{true, "eye.fill", "The recording's own picture is the one showing here."};
const EyeViewModel unlitEye{false, "eye.slash", "Click, or press 3, to show this angle from the playhead on."};

// The canvas's colour behind the buttons, at `scale` device pixels a point.
QImage eyesPicture(QWidget& row, double scale)
{
    QImage image((QSizeF(row.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(DesignKit::AppColor::canvas());
    row.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The colour at a point of the picture, in points.
QRgb eyesPixel(const QImage& image, QPointF at)
{
    const double scale = image.devicePixelRatio();
    return image.pixel(int(at.x() * scale), int(at.y() * scale));
}

} // namespace eye_button_view_tests

using namespace eye_button_view_tests;

TEST(EyeButtonView, AClickOnTheFaceCallsTheActionAndTheHelpIsTheEyes)
{
    int pressed = 0;
    EyeButtonView button(unlitEye, [&] { ++pressed; });
    button.resize(30, 30);
    button.show();
    QApplication::processEvents();
    EXPECT_EQ(button.toolTip().toStdString(), unlitEye.help);
    EXPECT_EQ(button.sizeHint(), QSize(22, 22));

    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(pressed, 1);
    // The corner is outside the round face.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(pressed, 1);

    button.setEye(litEye);
    EXPECT_EQ(button.toolTip().toStdString(), litEye.help);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(pressed, 2);
}

// Unlit then lit, at scales 1 and 2, for a person to look at; the lit face is an ink disc, the unlit one
// shows the canvas inside its ring.
TEST(EyeButtonView, PicturesOfTheEyesLitAndUnlit)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    auto* unlit = new EyeButtonView(unlitEye, {});
    auto* lit = new EyeButtonView(litEye, {});
    for (auto* button : {unlit, lit}) {
        button->setFixedSize(22, 22);
        layout->addWidget(button);
    }
    row.resize(row.sizeHint());
    row.show();
    QApplication::processEvents();

    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage picture = eyesPicture(row, scale);
        EXPECT_TRUE(picture.save(folder + QString("/eye-buttons@%1x.png").arg(int(scale))));
        // Just inside each face's edge, left of the symbol.
        const QPointF unlitInside = unlit->geometry().center() + QPointF(-8, 0);
        const QPointF litInside = lit->geometry().center() + QPointF(-8, 0);
        EXPECT_EQ(eyesPixel(picture, unlitInside), DesignKit::AppColor::canvas().rgb());
        EXPECT_EQ(eyesPixel(picture, litInside), DesignKit::AppColor::ink().rgb());
    }
}
