/*
 * Checks that mapping the player's pictures to the view model carries times, sounds, clicks and
 * images over unchanged, without sorting, merging or dropping anything. Small grey images stand
 * for real frames. Since images are shared by pointer, the tests compare addresses, and equality
 * of two models depends on the same rule.
 */
#include <EditorFeature/UI/Pictures/PicturesViewModelMapper.h>

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

using namespace EditorFeature;

namespace {

// A new QImage has uninitialised pixels; filling it makes two images of one shade equal by value
// while they remain separate objects.
std::shared_ptr<const QImage> picturesGrey(int shade)
{
    auto image = std::make_shared<QImage>(8, 4, QImage::Format_ARGB32_Premultiplied);
    image->fill(QColor(shade, shade, shade));
    return image;
}

PlayerStill picturesStill(double from, double to, std::shared_ptr<const QImage> image)
{
    return {from, to, Picture{std::move(image)}};
}

} // namespace

TEST(PicturesViewModel, NothingFromThePlayerIsTheValueBeforeAnyPictures)
{
    EXPECT_EQ(PicturesViewModelMapper{}.map(PlayerPictures{}), PicturesViewModel::none());
    EXPECT_TRUE(PicturesViewModel::none().filmstrip.empty());
}

TEST(PicturesViewModel, EveryPartIsCarriedOverWithTheVeryImages)
{
    const auto a = picturesGrey(10), b = picturesGrey(20), c = picturesGrey(30);
    PlayerPictures pictures;
    // Overlapping and out of order: kept as given.
    pictures.filmstrip = {picturesStill(4, 8, a), picturesStill(0, 5, b), picturesStill(3, 3, a)};
    // The empty strip must keep its key, so a lane without stills is still found by name.
    pictures.angleStrips = {{"angle-1.mov", {picturesStill(0, 2, c)}}, {"angle-2.mov", {}}};
    pictures.waveforms = {{OwnSoundKind::microphone, {0.5f, 1}}, {OwnSoundKind::system, {}}};
    pictures.clipWaveforms = {{FoundationKit::Uuid{{7}}, {0.25f}}};
    // Unsorted and with 1 twice, so any sorting or removal of duplicates would show.
    pictures.clicks = {2.5, 1, 1};

    const PicturesViewModel model = PicturesViewModelMapper{}.map(pictures);
    ASSERT_EQ(model.filmstrip.size(), 3u);
    const std::vector<std::pair<double, double>> spans = {{4, 8}, {0, 5}, {3, 3}};
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(model.filmstrip[i].from, spans[i].first);
        EXPECT_EQ(model.filmstrip[i].to, spans[i].second);
        EXPECT_EQ(model.filmstrip[i].picture.image.get(), pictures.filmstrip[i].picture.image.get());
    }
    ASSERT_EQ(model.angleStrips.size(), 2u);
    EXPECT_EQ(model.angleStrips.at("angle-1.mov").front().picture.image.get(), c.get());
    EXPECT_TRUE(model.angleStrips.at("angle-2.mov").empty());
    EXPECT_EQ(model.waveforms, pictures.waveforms);
    EXPECT_EQ(model.clipWaveforms, pictures.clipWaveforms);
    EXPECT_EQ(model.clicks, pictures.clicks);
}

// Images are compared by identity: a redrawn image that looks the same is another still.
TEST(PicturesViewModel, StillsAreEqualOnlyWithTheSameImages)
{
    const auto first = picturesGrey(50), lookalike = picturesGrey(50);
    // Proves that the pixels are equal, so that only the identity of the images can make the
    // models differ below.
    ASSERT_EQ(*first, *lookalike);
    PlayerPictures pictures;
    pictures.filmstrip = {picturesStill(0, 1, first)};
    // Copying the pictures copies the pointers, so both still refer to one image and must map to
    // equal models.
    PlayerPictures again = pictures;
    PlayerPictures redrawn;
    redrawn.filmstrip = {picturesStill(0, 1, lookalike)};

    const PicturesViewModelMapper mapper;
    EXPECT_EQ(mapper.map(pictures), mapper.map(again));
    EXPECT_NE(mapper.map(pictures), mapper.map(redrawn));

    // The same rule has to hold inside the angle strips, which are compared separately from the
    // filmstrip.
    PlayerPictures angle, redrawnAngle;
    angle.angleStrips = {{"a.mov", {picturesStill(0, 1, first)}}};
    redrawnAngle.angleStrips = {{"a.mov", {picturesStill(0, 1, lookalike)}}};
    EXPECT_NE(mapper.map(angle), mapper.map(redrawnAngle));
}
