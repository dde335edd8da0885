#include <CaptureKit/CameraPreviewSurface.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QColor>

#include <thread>

using namespace CaptureKit;
using MediaKit::Frame;
using TestSupport::waitUntil;

namespace {

Frame plain(int width, int height, QColor colour)
{
    Frame frame(width, height);
    frame.fill(uint8_t(colour.blue()), uint8_t(colour.green()), uint8_t(colour.red()));
    return frame;
}

// Four vertical bands of a 400×100 picture (times `scale`): only the middle two lie in a square's centre crop.
Frame bands(int scale = 1)
{
    Frame frame(400 * scale, 100 * scale);
    QImage image = frame.image();
    image.fill(Qt::green);
    for (int y = 0; y < 100 * scale; ++y) {
        for (int x = 150 * scale; x < 200 * scale; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
        for (int x = 200 * scale; x < 250 * scale; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
    }
    return frame;
}

// Waits until the view shows a picture other than `before`.
bool waitForNew(const CameraPictureView& view, qint64 before = 0)
{
    return waitUntil([&] {
        QImage picture = view.picture();
        return !picture.isNull() && picture.cacheKey() != before;
    });
}

bool near(QRgb pixel, QColor colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 24 && std::abs(qGreen(pixel) - colour.green()) < 24 &&
           std::abs(qBlue(pixel) - colour.blue()) < 24;
}

} // namespace

TEST(CameraPictureView, FillsTheViewWithTheCentreCroppedAndFlipsWhenMirrored)
{
    struct Case {
        QSize view;
        bool mirrored;
        QColor left, right;
        int scale = 1;
    };
    const Case cases[] = {
        {{100, 100}, false, Qt::red, Qt::blue},
        {{100, 100}, true, Qt::blue, Qt::red},
        {{60, 150}, false, Qt::red, Qt::blue},
        // A picture many times the view's size is shrunk in two steps.
        {{100, 100}, false, Qt::red, Qt::blue, 7},
        {{100, 100}, true, Qt::blue, Qt::red, 3},
    };
    for (const Case& c : cases) {
        CameraPictureView view;
        view.resize(c.view);
        view.show();
        view.setMirrored(c.mirrored);
        view.present(bands(c.scale));
        ASSERT_TRUE(waitForNew(view));
        const QImage picture = view.picture();
        ASSERT_EQ(picture.size(), c.view);
        const int y = c.view.height() / 2;
        const int w = c.view.width();
        SCOPED_TRACE(testing::Message() << c.view.width() << "x" << c.view.height() << " mirrored " << c.mirrored
                                        << " scale " << c.scale);
        // The outer bands are cropped away; the edges show the inner ones.
        EXPECT_TRUE(near(picture.pixel(1, y), c.left)) << std::hex << picture.pixel(1, y);
        EXPECT_TRUE(near(picture.pixel(w / 4, y), c.left));
        EXPECT_TRUE(near(picture.pixel(w * 3 / 4, y), c.right));
        EXPECT_TRUE(near(picture.pixel(w - 2, y), c.right)) << std::hex << picture.pixel(w - 2, y);
        EXPECT_TRUE(near(picture.pixel(1, 0), c.left));
        EXPECT_TRUE(near(picture.pixel(w - 2, c.view.height() - 1), c.right));
    }
}

TEST(CameraPictureView, AFinePatternShrinksToItsMeanNotToAliasedStripes)
{
    // One-pixel black and white columns and rows: any pixel skipped on the way down shows as a stripe.
    Frame frame(1200, 1200);
    QImage image = frame.image();
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1200; ++x) image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    CameraPictureView view;
    view.resize(100, 100);
    view.show();
    view.present(frame);
    ASSERT_TRUE(waitForNew(view));
    const QImage picture = view.picture();
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7)
            ASSERT_TRUE(near(picture.pixel(x, y), QColor(128, 128, 128))) << x << "," << y << std::hex << " "
                                                                          << picture.pixel(x, y);
}

TEST(CameraPictureView, SetsTheScalerUpOnlyWhenThePictureOrViewSizeChanges)
{
    CameraPictureView view;
    view.resize(420, 236);
    view.show();
    qint64 last = 0;
    auto show = [&](int width, int height) {
        view.present(plain(width, height, Qt::gray));
        EXPECT_TRUE(waitForNew(view, last));
        last = view.picture().cacheKey();
    };
    show(1280, 720);
    show(1920, 1080);
    show(1280, 720);
    EXPECT_EQ(view.setupCount(), 3);
    show(1280, 720);
    show(1280, 720);
    EXPECT_EQ(view.setupCount(), 3);
    // A new look of the same size reuses the set-up; a new view size does not.
    view.setMirrored(true);
    EXPECT_TRUE(waitForNew(view, last));
    last = view.picture().cacheKey();
    EXPECT_EQ(view.setupCount(), 3);
    view.resize(200, 200);
    EXPECT_TRUE(waitForNew(view, last));
    EXPECT_EQ(view.picture().size(), QSize(200, 200));
    EXPECT_EQ(view.setupCount(), 4);
}

TEST(CameraPictureView, FlushBlanksUntilTheNextPicture)
{
    CameraPictureView view;
    view.resize(64, 64);
    view.show();
    view.present(plain(320, 240, Qt::red));
    ASSERT_TRUE(waitForNew(view));
    view.flush();
    EXPECT_TRUE(view.picture().isNull());
    // Nothing comes back by itself: not the old picture on a resize, not a result scaled before the flush.
    view.resize(80, 80);
    QCoreApplication::processEvents();
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.picture().isNull());

    view.present(plain(320, 240, Qt::blue));
    ASSERT_TRUE(waitForNew(view));
    EXPECT_TRUE(near(view.picture().pixel(40, 40), Qt::blue));
}

TEST(CameraPictureView, ShowsTheNewestOfPicturesFromAnotherThread)
{
    CameraPictureView view;
    view.resize(96, 54);
    view.show();
    std::thread feeder([&] {
        for (int i = 0; i < 60; ++i) view.present(plain(640, 360, QColor(i * 4, 0, 0)));
        view.present(plain(640, 360, Qt::blue));
    });
    feeder.join();
    EXPECT_TRUE(waitUntil([&] {
        QImage picture = view.picture();
        return !picture.isNull() && near(picture.pixel(48, 27), Qt::blue);
    }));
    // Superseded pictures were dropped, not each scaled in turn.
    EXPECT_LT(view.setupCount(), 2);
}

TEST(CameraPictureView, RoundedCornersAreClear)
{
    CameraPictureView view;
    view.resize(100, 100);
    view.show();
    view.setCornerRadius(30);
    view.present(plain(200, 200, Qt::white));
    ASSERT_TRUE(waitForNew(view));
    QImage picture = view.picture();
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(99, 99)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(99, 0)), 0);
    // The arc is smooth, and premultiplied there: white fades with its coverage.
    bool partial = false;
    for (int i = 0; i < 30; ++i) {
        const QRgb pixel = picture.pixel(i, i);
        EXPECT_LE(qRed(pixel), qAlpha(pixel));
        partial = partial || (qAlpha(pixel) > 0 && qAlpha(pixel) < 255);
    }
    EXPECT_TRUE(partial);
    EXPECT_EQ(qAlpha(picture.pixel(50, 0)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(50, 50)), 255);

    view.setCornerRadius(0);
    const qint64 rounded = picture.cacheKey();
    ASSERT_TRUE(waitForNew(view, rounded));
    EXPECT_EQ(qAlpha(view.picture().pixel(0, 0)), 255);
}
