/*
 * Checks that CursorImages looks up pictures by bare file name in a folder's "cursors" subfolder
 * and keeps each outcome, found or not. The reads() counter shows which calls reached the disk.
 */
#include <MediaKit/CursorImages.h>

#include "TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace MediaKit;

TEST(CursorImages, ReadsOnceAndRemembersFailures)
{
    const auto folder = TestSupport::makeTempFolder();
    std::filesystem::create_directories(folder / "cursors");
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "cursors" / "a.png").string())));

    CursorImages images(folder);
    EXPECT_FALSE(images.picture("a.png").isNull());
    EXPECT_FALSE(images.picture("a.png").isNull());
    EXPECT_EQ(images.reads(), 1);
    EXPECT_TRUE(images.picture("gone.png").isNull());
    EXPECT_TRUE(images.picture("gone.png").isNull());
    EXPECT_EQ(images.reads(), 2) << "a missing file costs one attempt";
    // Written after its failed read: stays missing for this reader.
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "cursors" / "gone.png").string())));
    EXPECT_TRUE(images.picture("gone.png").isNull());
    // The first name would lead back to the existing a.png, so its null result comes from the name
    // being refused. The count stays at 2 because no refused name costs a read.
    for (const char* name : {"../cursors/a.png", "", "..", "sub/a.png"}) EXPECT_TRUE(images.picture(name).isNull()) << name;
    EXPECT_EQ(images.reads(), 2);

    // Without a folder names find nothing and cost no read, while image() still loads from a full
    // path.
    CursorImages without;
    EXPECT_TRUE(without.picture("a.png").isNull());
    EXPECT_EQ(without.reads(), 0);
    EXPECT_FALSE(without.image(folder / "cursors" / "a.png").isNull());
}
