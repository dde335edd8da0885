/*
 * Checks that a Frame starts zeroed with rows padded to 64 bytes, that plain copies share pixels
 * while copy() does not, and that painting on its image writes BGRA bytes into the same memory.
 */
#include <MediaKit/Frame.h>

#include <QPainter>
#include <gtest/gtest.h>

using MediaKit::Frame;

TEST(Frame, NewFramesAreClearAlignedAndShareTheirPixels)
{
    Frame frame(3, 2);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.stride() % 64, 0);
    EXPECT_EQ(frame.row(1)[0], 0);
    Frame shared = frame;
    shared.fill(1, 2, 3, 255);
    // Byte 8 is the blue of the third pixel (2 * 4), the last in a row of three.
    EXPECT_EQ(frame.row(1)[8], 1) << "copies share pixels";
    Frame own = frame.copy();
    own.fill(9, 9, 9, 255);
    EXPECT_EQ(frame.row(0)[0], 1) << "copy() is private";
    EXPECT_TRUE(Frame(0, 5).isNull());
}

TEST(Frame, PaintingOnItsImageDrawsIntoTheFrame)
{
    Frame frame(4, 4);
    {
        QImage image = frame.image();
        QPainter painter(&image);
        painter.fillRect(0, 0, 4, 4, QColor(255, 0, 0));
    }
    const uint8_t* p = frame.row(2) + 2 * 4;
    EXPECT_EQ(p[0], 0);    // blue
    EXPECT_EQ(p[2], 255);  // red
    EXPECT_EQ(p[3], 255);  // alpha

    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    Frame fromPicture = Frame::fromImage(picture);
    EXPECT_EQ(fromPicture.format(), Frame::Format::bgra8);
    EXPECT_EQ(fromPicture.row(1)[4], 255);
}
