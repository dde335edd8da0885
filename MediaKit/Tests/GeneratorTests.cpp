/*
 * Checks how a track's size, turns and transfer become an Upright::Plan, and how the resulting
 * generators and players behave on real files. The planning cases use descriptions built by
 * track(), so they need no video. The second test encodes one HLG and one SDR clip with ffmpeg and
 * follows them through generator(), look() and showInTheUsualColours(), together with a path that
 * does not exist.
 */
#include "Probe.h"

#include <MediaKit/MediaWriter.h>
#include <MediaKit/Upright.h>
#include <MediaKit/VideoReader.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

using namespace MediaKit;
using namespace MediaKitTests;
using FoundationKit::Size;

namespace {
// The primaries follow the transfer: bt709 goes with bt709, and HLG and PQ both get bt2020. An
// empty `turns` describes a matrix that is not a pure turn. The field mirroredTurns keeps its
// default here, so a case about a mirror has to set it afterwards.
MediaReader::VideoTrack track(Size natural, std::optional<int> turns, ColorTags::Transfer transfer,
                              double minFrameDuration = 1.0 / 60)
{
    MediaReader::VideoTrack t;
    t.naturalSize = natural;
    t.turns = turns;
    t.tags.transfer = transfer;
    t.tags.primaries = transfer == ColorTags::Transfer::bt709 ? ColorTags::Primaries::bt709 : ColorTags::Primaries::bt2020;
    t.minFrameDuration = minFrameDuration;
    return t;
}
} // namespace

TEST(Upright, PlansByTurnsAndColours)
{
    using Shape = Upright::Plan::Shape;
    using T = ColorTags::Transfer;
    struct Case {
        const char* name;
        MediaReader::VideoTrack track;
        std::optional<Size> fitting;
        Upright::Plan expected;
    };
    // Odd turns swap the sides, and the usual look rounds odd sizes down to even, 1921x1081 to
    // 1920x1080. Fitting 3840x2160 into 640x640 scales by 640 / 3840 = 1/6 and gives 640x360. A
    // frame duration of 0 falls back to 1/30.
    const Case cases[] = {
        {"upright SDR", track({1920, 1080}, 0, T::bt709), std::nullopt, {Shape::none, 0, {1920, 1080}, 1.0 / 60}},
        {"upright HLG", track({1921, 1081}, 0, T::hlg), std::nullopt, {Shape::usualLook, 0, {1920, 1080}, 1.0 / 60}},
        {"phone SDR on its side", track({1920, 1080}, 1, T::bt709), std::nullopt, {Shape::plain, 1, {1080, 1920}, 1.0 / 60}},
        {"phone HLG on its side", track({1920, 1080}, 1, T::hlg), std::nullopt, {Shape::usualLook, 1, {1080, 1920}, 1.0 / 60}},
        {"mirrored HDR", track({1920, 1080}, std::nullopt, T::pq), std::nullopt, {Shape::none, 0, {1920, 1080}, 1.0 / 60}},
        {"no frame duration", track({640, 480}, 2, T::bt709, 0), std::nullopt, {Shape::plain, 2, {640, 480}, 1.0 / 30}},
        {"HDR fitted", track({3840, 2160}, 0, T::hlg), Size{640, 640}, {Shape::usualLook, 0, {640, 360}, 1.0 / 60}},
        {"plain ignores fitting", track({1920, 1080}, 3, T::bt709), Size{640, 640}, {Shape::plain, 3, {1080, 1920}, 1.0 / 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Upright::plan(c.track, c.fitting), c.expected);
    }

    // A mirrored matrix: mirrored first, then turned, in its own colours or the usual look.
    for (const auto& [turns, transfer, expected] : std::vector<std::tuple<int, T, Upright::Plan>>{
             {0, T::bt709, {Shape::plain, 0, {1920, 1080}, 1.0 / 60, true}},
             {1, T::bt709, {Shape::plain, 1, {1080, 1920}, 1.0 / 60, true}},
             {1, T::hlg, {Shape::usualLook, 1, {1080, 1920}, 1.0 / 60, true}}}) {
        // With no pure turn, the plan can go only by mirroredTurns, set on the next line. Left
        // unset, an HDR track gets Shape::none, as the "mirrored HDR" case above shows.
        auto mirrored = track({1920, 1080}, std::nullopt, transfer);
        mirrored.mirroredTurns = turns;
        EXPECT_EQ(Upright::plan(mirrored), expected) << turns;
    }
    // FFmpeg's matrices: a left-to-right mirror, the same turned a quarter, and a vertical flip (half a turn after
    // the mirror); a pure turn is no mirror.
    constexpr int32_t one = 1 << 16, w = 1 << 30;
    // The sign of a*d - b*c, from entries 0, 1, 3 and 4, tells a mirror. The second matrix gives 0
    // - (-1 * -1) = -1, a mirror; the last gives 0 - (1 * -1) = 1, a pure turn.
    for (const auto& [matrix, turns] : std::vector<std::pair<std::array<int32_t, 9>, std::optional<int>>>{
             {{-one, 0, 0, 0, one, 0, 0, 0, w}, 0}, {{0, -one, 0, -one, 0, 0, 0, 0, w}, 1},
             {{one, 0, 0, 0, -one, 0, 0, 0, w}, 2}, {{0, one, 0, -one, 0, 0, 0, 0, w}, std::nullopt}})
        EXPECT_EQ(MediaReader::mirroredTurns(matrix.data()), turns);
}

TEST(Upright, GeneratorsAndPlayerLooks)
{
    const auto folder = TestSupport::makeTempFolder();
    const auto hdr = folder / "hdr.mov", sdr = folder / "sdr.mov";
    // 10-bit HEVC tagged arib-std-b67, the name ffmpeg uses for HLG. The transfer tag is what sets
    // this clip apart as HDR.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "color=c=gray:size=384x216:rate=30", "-frames:v", "2", "-pix_fmt",
                        "yuv420p10le", "-color_primaries", "bt2020", "-color_trc", "arib-std-b67", "-colorspace",
                        "bt2020nc", "-c:v", "libx265", "-x265-params", "log-level=error",
                        QString::fromStdString(hdr.string())}));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "color=c=gray:size=384x216:rate=30", "-frames:v", "2", "-c:v", "libx264",
                        "-pix_fmt", "yuv420p", QString::fromStdString(sdr.string())}));

    auto usual = Upright::generator(hdr, Size{64, 64});
    EXPECT_TRUE(usual->usesUsualLook());
    EXPECT_EQ(usual->maximumSize(), (Size{64, 36}));
    const auto picture = usual->picture(0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 64);
    EXPECT_EQ(picture->height(), 36);

    auto plain = Upright::generator(sdr, Size{64, 64});
    EXPECT_FALSE(plain->usesUsualLook());
    // The plain generator keeps the box it was given, whereas the usual look above already holds
    // the fitted 64x36. The pictures of both come out 64x36, as 384x216 scales by 1/6.
    EXPECT_EQ(plain->maximumSize(), (Size{64, 64}));
    const auto small = plain->picture(0);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width(), 64);
    EXPECT_EQ(small->height(), 36);

    // A file that cannot be opened still yields a generator. The failure shows only as an empty
    // picture, so callers need no null check on the generator itself.
    auto broken = Upright::generator(folder / "missing.mov", std::nullopt);
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->picture(0));

    EXPECT_TRUE(Upright::look(hdr));
    EXPECT_FALSE(Upright::look(sdr));
    EXPECT_FALSE(Upright::look(folder / "missing.mov"));

    Upright::showInTheUsualColours(nullptr);
    VideoReader player(hdr, VideoReader::Options{0, false, std::nullopt});
    // Putting in a default plan first means that the look seen at the end comes from
    // showInTheUsualColours and not from opening the file.
    player.setPlan(Upright::Plan{});
    Upright::showInTheUsualColours(&player);
    EXPECT_EQ(player.plan().shape, Upright::Plan::Shape::usualLook);
}
