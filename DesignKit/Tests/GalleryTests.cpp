/*
 * Checks that the drawn app icon is repeatable and has its plate, clear corner and record dot
 * where expected, then renders the component gallery and writes it out as PNG files. One gallery
 * widget is drawn at pixel ratio 1 and again at 2. Both pictures are encoded in memory before
 * being written to DESIGNKIT_GALLERY_PNG and its @2x sibling.
 */
#include "Gallery.h"

#include <DesignKit/AppIconArtwork.h>

#include <FoundationKit/AtomicFile.h>

#include <TestSupport.h>

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace DesignKit;

TEST(AppIconArtwork, IsTheSamePictureEveryTime)
{
    auto first = AppIconArtwork::png();
    auto second = AppIconArtwork::png();
    // Both results are dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);

    QImage picture = QImage::fromData(*first, "PNG");
    EXPECT_EQ(picture.size(), QSize(1024, 1024));
    EXPECT_TRUE(picture.hasAlphaChannel());
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);       // outside the plate and its shadow
    EXPECT_EQ(qAlpha(picture.pixel(512, 512)), 255); // on the plate
    // The record dot at its centre.
    QColor record = picture.pixelColor(775, 780);
    EXPECT_GT(record.red(), 240);
    EXPECT_LT(record.blue(), 150);
    EXPECT_EQ(AppIconArtwork::image().size(), QSize(1024, 1024));
}

TEST(Gallery, RendersEveryComponentIntoOnePicture)
{
    std::unique_ptr<QWidget> gallery = makeGallery();
    QImage picture = renderGallery(*gallery, 1);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 900);
    // Something other than the ground was drawn all over: the picture is not one colour.
    EXPECT_NE(picture.pixel(20, 20), picture.pixel(picture.width() / 2, picture.height() / 2));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    FoundationKit::writeFileAtomically(DESIGNKIT_GALLERY_PNG, std::string_view(bytes.constData(), bytes.size()));

    QImage sharp = renderGallery(*gallery, 2);
    QByteArray sharpBytes;
    QBuffer sharpBuffer(&sharpBytes);
    sharpBuffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(sharp.save(&sharpBuffer, "PNG"));
    std::string path = DESIGNKIT_GALLERY_PNG;
    path.replace(path.size() - 4, 4, "@2x.png");
    FoundationKit::writeFileAtomically(path, std::string_view(sharpBytes.constData(), sharpBytes.size()));
}
