/*
 * Checks the pure decisions behind an export, without writing a movie: picture size, codec, bit
 * rate and the settings handed to the writer. Sizes are brought to even sides first, and the codec
 * then follows from the size, so a request for H.264 can still come out as HEVC. The last test
 * covers equality, text forms, failure messages and the cancel flag.
 */
#include <MediaKit/Exporter.h>

#include <gtest/gtest.h>

using namespace MediaKit;
using Codec = Exporter::Settings::Codec;
using OutputSize = Exporter::OutputSize;

TEST(ExportSettings, FitsTheShorterSideToTheLimitWithEvenSides)
{
    struct Case {
        int w, h;
        std::optional<int> limit;
        OutputSize expected;
    };
    // The scale follows from the shorter side and does not enlarge. 1366x768 held to 720 gives a
    // width of 1366 * 720 / 768 = 1280.6, which becomes 1280. In the last row the shorter side is
    // 0, already under 720, so the height stays 1080 and the width alone is raised to 2.
    const Case cases[] = {
        {1920, 1080, 720, {1280, 720}},
        {1366, 768, 720, {1280, 720}},
        {2880, 1800, 1080, {1728, 1080}},
        {1280, 720, 1080, {1280, 720}},
        {1080, 1920, 720, {720, 1280}},
        {1920, 1080, 2160, {1920, 1080}},
        {1234, 4321, std::nullopt, {1234, 4320}},  // no limit: unchanged, but made even
        {1920, 1080, std::nullopt, {1920, 1080}},
        // Sizes no encoder takes become the nearest valid one (an even side of at least 2).
        {1920, 1080, 1, {2, 2}},
        {1920, 1080, 0, {2, 2}},
        {1920, 1080, -5, {2, 2}},
        {1365, 767, 2000, {1364, 766}},
        {0, 1080, 720, {2, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(Exporter::fit(c.w, c.h, c.limit), c.expected);
    }
}

TEST(ExportSettings, CodecBitRateAndKeyFrames)
{
    Exporter::Settings h264;
    // H.264 is kept up to 4096 by 2304. One even step past either side, 4098 or 2306, switches to
    // HEVC, while HEVC that was asked for stays even at 640x360.
    EXPECT_EQ(Exporter::codecFor(h264, {4098, 2160}), Codec::hevc);
    EXPECT_EQ(Exporter::codecFor(h264, {4096, 2304}), Codec::h264);
    EXPECT_EQ(Exporter::codecFor(h264, {4096, 2306}), Codec::hevc);
    EXPECT_EQ(Exporter::codecFor({60, Codec::hevc, std::nullopt, true}, {640, 360}), Codec::hevc);

    // The rate is pixels per second times 0.1 bit for H.264 and 0.065 for HEVC: 1920 * 1080 * 60 *
    // 0.1 = 12441600. The result is held between 2 and 60 Mbit/s, so 640x360 at 30 fps, which
    // works out at 691200, is raised to 2000000.
    EXPECT_EQ(Exporter::bitRate(Codec::h264, 60, {1920, 1080}), 12'441'600);
    EXPECT_EQ(Exporter::bitRate(Codec::hevc, 60, {1920, 1080}), 8'087'040);
    EXPECT_EQ(Exporter::bitRate(Codec::h264, 30, {1280, 720}), 2'764'800);
    EXPECT_EQ(Exporter::bitRate(Codec::h264, 30, {640, 360}), 2'000'000);
    EXPECT_EQ(Exporter::bitRate(Codec::hevc, 60, {7680, 4320}), 60'000'000);
    EXPECT_EQ(Exporter::bitRate(Codec::h264, 30, {320, 240}), 2'000'000);
    EXPECT_EQ(Exporter::bitRate(Codec::h264, 0, {3000, 3000}), Exporter::bitRate(Codec::h264, 1, {3000, 3000}));

    // A frame rate of zero or less counts as 1, which keeps the time base from having a zero or
    // negative denominator.
    for (int fps : {0, -3}) {
        const Exporter::Settings settings{fps, Codec::h264, std::nullopt, true};
        EXPECT_EQ(settings.writtenFps(), 1);
        EXPECT_EQ(Exporter::keyFrameInterval(fps), 2);
        const auto writer = Exporter::writerSettings(settings, {640, 360}, false);
        EXPECT_EQ(writer.video->timeBase, (MediaTime{1, 1}));
        // The last argument decides about the sound track here, although the settings themselves
        // ask for sound.
        EXPECT_TRUE(writer.sounds.empty());
    }
    // The size passed in wins over the height of 720 in the settings: 4098 is too wide for H.264,
    // so the writer gets HEVC.
    const auto writer = Exporter::writerSettings({30, Codec::h264, 720, true}, {4098, 2160}, true);
    EXPECT_EQ(writer.container, MediaWriter::Container::mp4);
    EXPECT_EQ(writer.video->codec, MediaWriter::Codec::hevc);
    EXPECT_EQ(writer.video->maxKeyFrameInterval, 2);
    EXPECT_TRUE(writer.indexAtFront);
    EXPECT_EQ(writer.sounds, (std::vector<MediaWriter::Sound>{{48000, 2, 192000}}));
}

TEST(ExportSettings, ValuesTextsAndFailures)
{
    EXPECT_EQ(Exporter::Settings{}, (Exporter::Settings{60, Codec::h264, std::nullopt, true}));
    EXPECT_NE((Exporter::Settings{60, Codec::h264, 1080, true}), Exporter::Settings{});
    EXPECT_EQ(fromString(FoundationKit::EnumTag<Codec>{}, "hevc"), Codec::hevc);
    EXPECT_EQ(fromString(FoundationKit::EnumTag<Codec>{}, "HEVC"), std::nullopt);
    EXPECT_EQ(toString(Codec::h264), "h264");
    EXPECT_EQ(Exporter::Failure::reading("no track").message(), "The recording could not be read: no track");
    EXPECT_EQ(Exporter::Failure::writing("full").message(), "The video could not be written: full");
    EXPECT_EQ(Exporter::Failure::noVideo().message(), "The recording has no video to export.");
    EXPECT_EQ(Exporter::Failure::cancelled().message(), "The export was cancelled.");
    Exporter exporter;
    EXPECT_FALSE(exporter.isCancelled());
    exporter.cancel();
    EXPECT_TRUE(exporter.isCancelled());
}
