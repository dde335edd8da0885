/*
 * Pins the plain rules behind an export: which sizes a canvas offers, which kept size still
 * counts, what pixel size comes out, and how codecs and standings compare. The size tests belong
 * together, since a kept height counts while the canvas still offers it and is otherwise treated
 * as the original, and the fitting then turns a limit into sides an exporter can write. No state
 * is shared between the tests.
 */
#include <EditorFeature/Domain/Model/ExportValues.h>

#include <gtest/gtest.h>

using namespace EditorFeature;
using FoundationKit::enumFromString;
using FoundationKit::Uuid;

TEST(ExportValues, OfferedSizes)
{
    using S = ExportSize;
    struct Case {
        double width, height;
        std::vector<S> sizes;
    };
    // A size is offered when the canvas's shorter side is strictly above it. 3840 × 2160 therefore
    // gets no uhd, while 3456 × 2234 does because 2234 exceeds 2160. The portrait 1080 × 1920 is
    // judged by its width.
    const Case cases[] = {{1920, 1080, {S::original, S::hd}},
                          {3840, 2160, {S::original, S::fullHD, S::hd}},
                          {3456, 2234, {S::original, S::uhd, S::fullHD, S::hd}},
                          {1280, 720, {S::original}},
                          {1080, 1920, {S::original, S::hd}}};
    for (const Case& c : cases) EXPECT_EQ(offeredSizes({c.width, c.height}), c.sizes) << c.width << "x" << c.height;
}

TEST(ExportValues, ChosenSizeIsOnlyAnOfferedOne)
{
    EXPECT_EQ(chosenSize(std::nullopt, {1920, 1080}), ExportSize::original);
    // 1080 is the canvas itself there, so it is not offered.
    EXPECT_EQ(chosenSize(1080, {1920, 1080}), ExportSize::original);
    EXPECT_EQ(chosenSize(1080, {2560, 1440}), ExportSize::fullHD);
    EXPECT_EQ(chosenSize(720, {2560, 1440}), ExportSize::hd);
    // 900 matches no size at all, and it falls back instead of snapping to the nearest one.
    EXPECT_EQ(chosenSize(900, {2560, 1440}), ExportSize::original);
}

TEST(ExportValues, FittingGivesWhatTheExporterWrites)
{
    struct Case {
        int width, height;
        std::optional<int> within;
        int outWidth, outHeight;
    };
    // The limit applies to the shorter side and never enlarges. The results fit rounding to a
    // whole pixel, then dropping to an even one: 1512 × 720 / 982 is 1108.6, so 1109 and then
    // 1108, while 1001 × 721 / 1000 is 721.7, so 722.
    const Case cases[] = {
        {1920, 1080, 720, 1280, 720},
        {1080, 1920, 720, 720, 1280},
        {2880, 1800, 1080, 1728, 1080},
        {1366, 768, 720, 1280, 720},
        {1512, 982, 720, 1108, 720},
        {1001, 1000, 721, 722, 720},
        {1920, 1080, 1080, 1920, 1080},
        {1920, 1080, 2160, 1920, 1080},
        {1920, 1080, std::nullopt, 1920, 1080},
        // An odd side would not be written as it stands, nor a side of 0.
        {1366, 767, std::nullopt, 1366, 766},
        {1920, 1080, 1, 2, 2},
    };
    for (const Case& c : cases) {
        const MediaKit::Exporter::OutputSize size = fitSize(c.width, c.height, c.within);
        EXPECT_EQ(size.width, c.outWidth) << c.width << "x" << c.height << " within " << c.within.value_or(-1);
        EXPECT_EQ(size.height, c.outHeight) << c.width << "x" << c.height << " within " << c.within.value_or(-1);
    }
}

TEST(ExportValues, CodecsMeetTheExporterByName)
{
    EXPECT_EQ(enumFromString<ExportCodec>("hevc"), ExportCodec::hevc);
    // Names match by exact case, so a stored codec name must keep its spelling.
    EXPECT_EQ(enumFromString<ExportCodec>("HEVC"), std::nullopt);
    EXPECT_EQ(enumFromString<ExportCodec>("h265"), std::nullopt);
    EXPECT_EQ(exporterCodec(ExportCodec::h264), MediaKit::Exporter::Settings::Codec::h264);
    EXPECT_EQ(exporterCodec(ExportCodec::hevc), MediaKit::Exporter::Settings::Codec::hevc);
    EXPECT_EQ((ExportSettings{}), (ExportSettings{std::nullopt, 60, ExportCodec::h264, true}));
}

TEST(ExportValues, StandingsCompareExactly)
{
    const Uuid id = Uuid::random();
    using St = ExportStanding;
    EXPECT_EQ((St{St::Running{id, "Demo", 0.5}}), (St{St::Running{id, "Demo", 0.5}}));
    // Fractions compare without tolerance, so the smallest progress counts as a new standing.
    EXPECT_NE((St{St::Running{id, "Demo", 0.5}}), (St{St::Running{id, "Demo", 0.5000001}}));
    EXPECT_EQ(St::idle(), St{St::Idle{}});
    // The kind alone tells standings apart, even when the texts are empty and the fraction is 0.
    EXPECT_NE(St::idle(), (St{St::Done{id, ""}}));
    EXPECT_NE(St::idle(), (St{St::Failed{id, ""}}));
    EXPECT_NE(St::idle(), (St{St::Running{id, "", 0}}));
}
