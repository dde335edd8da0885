/*
 * Runs the parts of Splicer that write video, refitting a movie into a rectangle and holding a
 * still, along with its small helpers for track checks, bit rates, tags and failure messages.
 * Sources are made with ffmpeg on first use in one temporary folder that the tests share. Written
 * movies are checked twice: their streams and packet counts through a probe, their picture by
 * decoding pixels at a given time. Failed and cancelled runs must leave nothing at the
 * destination.
 */
#include "Probe.h"

#include <MediaKit/Frame.h>
#include <MediaKit/Importer.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/Splicer.h>

#include <AsyncKit/CancellationError.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using MediaKit::ColorTags;
using MediaKit::Importer;
using MediaKit::MediaTime;
using MediaKit::Splicer;

namespace splicer_tests {

namespace fs = std::filesystem;

// The static makes the folder once per run, on the first call. All tests write into it, so their
// file names have to differ.
fs::path folder()
{
    static const auto made = TestSupport::makeTempFolder("splicer");
    return made;
}

// A white video of 160 × 90 at 24 frames a second, ten frames.
fs::path white()
{
    const auto path = folder() / "white.mov";
    // A failed ffmpeg run is recorded without stopping: the ASSERT macros return void and cannot
    // be used in a function that returns a path.
    if (!fs::exists(path))
        EXPECT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "color=c=white:size=160x90:rate=24", "-frames:v", "10",
                                           "-c:v", "libx264", "-pix_fmt", "yuv420p", QString::fromStdString(path.string())}));
    return path;
}

// Pixels take four bytes each in rows without padding, so (2, 2) in a picture 160 wide starts at
// byte (2 × 160 + 2) × 4 = 1288. One channel is enough to tell white from black, and the threshold
// leaves room for encoding loss. The point must lie inside the picture.
bool whiteAt(const Importer::Pixels& pixels, int x, int y)
{
    return pixels.bytes[std::size_t((y * pixels.width + x) * 4)] > 200;
}


TEST(Splicer, TellsTurnedTracksAndOtherColours)
{
    MediaKit::MediaReader::VideoTrack track;
    // Turns without a value count as turned, since the track then has no plain quarter turn to go
    // by; -1 merely prints that case.
    for (const auto& [turns, turned] : std::vector<std::pair<std::optional<int>, bool>>{
             {0, false}, {1, true}, {2, true}, {3, true}, {std::nullopt, true}}) {
        track.turns = turns;
        EXPECT_EQ(Splicer::isTurned(track), turned) << turns.value_or(-1);
    }
    // A mirror is no pure quarter turn: it counts as turned, whatever turns follow it.
    track.turns = std::nullopt;
    track.mirroredTurns = 0;
    EXPECT_TRUE(Splicer::isTurned(track));

    using P = ColorTags::Primaries;
    using T = ColorTags::Transfer;
    // Only BT.709 primaries with a BT.709 or sRGB transfer pass as plain here. The primaries alone
    // are enough to make a track differ, as BT.2020 with a BT.709 transfer and P3 with sRGB show.
    for (const auto& [primaries, transfer, other] : std::vector<std::tuple<P, T, bool>>{
             {P::bt709, T::bt709, false}, {P::bt709, T::srgb, false}, {P::bt2020, T::hlg, true},
             {P::bt2020, T::pq, true}, {P::bt2020, T::bt709, true}, {P::p3D65, T::srgb, true}}) {
        track.tags.primaries = primaries;
        track.tags.transfer = transfer;
        EXPECT_EQ(Splicer::inOtherColours(track), other);
    }
}

TEST(Splicer, RefitBitRatesAndTags)
{
    // The rate is 4.2 bits per pixel, held between 8 and 80 million. 1920 × 1080 gives 2,073,600 ×
    // 4.2 = 8,709,120; 1280 × 720 would give 3,870,720 and is raised; 5000 × 4000 would give 84
    // million and is lowered.
    for (const auto& [width, height, bits] : std::vector<std::tuple<int, int, int64_t>>{
             {1280, 720, 8'000'000}, {1920, 1080, 8'709'120}, {3840, 2160, 34'836'480}, {5000, 4000, 80'000'000}})
        EXPECT_EQ(Splicer::refitBitRate(width, height), bits) << width << "x" << height;

    const auto a = Splicer::tag(), b = Splicer::tag();
    EXPECT_EQ(a.size(), 8u);
    EXPECT_NE(a, b);
    // The casts matter because the character functions are undefined for negative values, which a
    // plain char can hold.
    for (char c : a) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c)));

    EXPECT_EQ(Splicer::Failure::noVideo("Guest").message(), "Guest has no video to add.");
    EXPECT_EQ(Splicer::Failure::writing("unknown").message(), "The recordings could not be put together: unknown");
}

TEST(Splicer, RefitFillsTheRectangleOverBlackKeepingEachPictureTime)
{
    struct Case {
        const char* name;
        FoundationKit::Rect in;
        // The narrow case's points also catch a flipped y axis: measured from the bottom, the
        // picture would span rows 36 to 80, turning (80, 30) black and (80, 75) white.
        std::vector<std::tuple<int, int, bool>> whiteAt;  // x, y, white
    };
    // y is measured from the top: the narrow rectangle's picture spans rows 9 to 53 and columns 40 to 119.
    for (const auto& c : std::vector<Case>{
             {"whole", {0, 0, 1, 1}, {{2, 2, true}, {157, 87, true}, {80, 45, true}}},
             {"narrow", {0.25, 0.1, 0.5, 0.5}, {{20, 30, false}, {140, 30, false}, {80, 4, false}, {80, 30, true}, {80, 75, false}}}}) {
        SCOPED_TRACE(c.name);
        const auto destination = folder() / (std::string(c.name) + "-fitted.mov");
        std::vector<double> told;
        Splicer::refit(white(), 0, {160, 90}, c.in, destination, [&](double f) { told.push_back(f); });
        const auto probed = MediaKitTests::probe(destination, {"-count_packets"});
        const auto* video = MediaKitTests::streamOf(probed, "video");
        ASSERT_TRUE(video);
        EXPECT_EQ((*video)["codec_name"], "hevc");
        EXPECT_EQ((*video)["codec_tag_string"], "hvc1");
        EXPECT_EQ((*video)["color_primaries"], "bt709");
        // Ten pictures in, ten packets out: none is dropped or repeated, and the length stays at
        // 10/24 s.
        EXPECT_EQ((*video)["nb_read_packets"], "10");
        EXPECT_NEAR(MediaKitTests::number(probed["format"]["duration"]), 10 / 24.0, 0.002);
        EXPECT_EQ(MediaKitTests::streamOf(probed, "audio"), nullptr);
        // Progress is told once per picture, as the fraction of the source's length at which that
        // picture starts.
        ASSERT_EQ(told.size(), 10u);
        EXPECT_NEAR(told[1], 1 / 10.0, 1e-3);  // the second picture, 1/24 s into 10/24 s
        EXPECT_LE(told.back(), 1.0);
        const auto pixels = Importer::pixels(destination, 0.1);
        ASSERT_TRUE(pixels);
        for (const auto& [x, y, isWhite] : c.whiteAt) EXPECT_EQ(whiteAt(*pixels, x, y), isWhite) << x << "," << y;
    }
}

TEST(Splicer, AFailedOrCancelledRefitLeavesNoFile)
{
    const auto notVideo = folder() / "notes.mov";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // refit opens the file.
    std::ofstream(notVideo) << "not a movie";
    const auto destination = folder() / "failed-fitted.mov";
    // Caught by hand rather than with EXPECT_THROW, so that the failure's value can be compared
    // and not just its type.
    try {
        Splicer::refit(notVideo, 0, {160, 90}, {0, 0, 1, 1}, destination, {});
        ADD_FAILURE() << "a file that is no video was refitted";
    } catch (const Splicer::Failure& failure) {
        EXPECT_EQ(failure, Splicer::Failure::writing("the video could not be read"));
    }
    EXPECT_FALSE(fs::exists(destination));

    int asked = 0;
    // The first three questions are answered no and the fourth yes, so the cancellation comes
    // after refit has begun asking, not at its first check.
    EXPECT_THROW(Splicer::refit(white(), 0, {160, 90}, {0, 0, 1, 1}, destination, {}, [&] { return ++asked > 3; }),
                 AsyncKit::CancellationError);
    EXPECT_FALSE(fs::exists(destination));
}

// One white picture in a movie that says it lasts 0 s: the ffmpeg command's one-frame movie with the durations
// of its movie, track, media and only sample set to 0.
fs::path lastingNothing()
{
    const auto path = folder() / "no-length.mov";
    if (fs::exists(path)) return path;
    const auto one = folder() / "one-frame.mov";
    EXPECT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "color=c=white:size=160x90:rate=24", "-frames:v", "1", "-c:v",
                                       "libx264", "-pix_fmt", "yuv420p", QString::fromStdString(one.string())}));
    std::ifstream in(one, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Version 0 boxes: where each one's duration lies from the start of its type.
    for (const auto& [type, at] : std::vector<std::pair<std::string, std::size_t>>{
             {"mvhd", 20}, {"tkhd", 24}, {"mdhd", 20}, {"stts", 16}}) {
        const auto found = bytes.find(type);
        EXPECT_NE(found, std::string::npos) << type;
        // Overwrites four bytes with four, so the box sizes and the sample offsets in the file
        // stay valid. In mvhd, for example, the type, version and flags, two dates and the time
        // scale take 4 bytes each, which puts the duration at 20.
        if (found != std::string::npos) bytes.replace(found + at, 4, 4, '\0');
    }
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(Splicer, ARefitOfAVideoLastingNothingEndsAtTwoHundredths)
{
    // Proves that the patched movie really reads as 0 s long; otherwise the test would pass
    // without meeting its case.
    ASSERT_EQ(MediaKit::MediaReader(lastingNothing()).duration(), 0);
    const auto destination = folder() / "no-length-fitted.mov";
    std::vector<double> told;
    Splicer::refit(lastingNothing(), 0, {160, 90}, {0, 0, 1, 1}, destination, [&](double f) { told.push_back(f); });
    const auto probed = MediaKitTests::probe(destination, {"-count_packets"});
    const auto* video = MediaKitTests::streamOf(probed, "video");
    ASSERT_TRUE(video);
    EXPECT_EQ((*video)["nb_read_packets"], "1");
    EXPECT_NEAR(MediaKitTests::number(probed["format"]["duration"]), 0.02, 0.002);
    // The only fraction told is 0, although the source's length of 0 gives nothing to divide by.
    EXPECT_EQ(told, std::vector<double>{0});
    const auto pixels = Importer::pixels(destination, 0);
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(whiteAt(*pixels, 80, 45));
}

TEST(Splicer, AStillIsOneSampleForItsLengthInBT709WithItsValuesKept)
{
    // A picture that says it is HDR: written as it stands, tagged BT.709, without tone mapping.
    MediaKit::Frame picture(64, 48);
    picture.fill(30, 200, 10);  // blue, green, red
    picture.tags = {ColorTags::Primaries::bt2020, ColorTags::Transfer::pq, ColorTags::Matrix::bt2020,
                    ColorTags::Range::full};
    const auto destination = folder() / "held.mov";
    // 6000 units at 600 a second make 10 s, carried by a single sample.
    Splicer::write(picture, MediaTime{6000, 600}, {64, 48}, destination);
    const auto probed = MediaKitTests::probe(destination, {"-count_packets"});
    const auto* video = MediaKitTests::streamOf(probed, "video");
    ASSERT_TRUE(video);
    EXPECT_EQ((*video)["codec_name"], "hevc");
    EXPECT_EQ((*video)["nb_read_packets"], "1");
    EXPECT_EQ((*video)["color_primaries"], "bt709");
    EXPECT_EQ((*video)["color_transfer"], "bt709");
    EXPECT_EQ((*video)["color_space"], "bt709");
    // No HDR metadata may follow the picture into a file tagged BT.709, or a player could treat it
    // as HDR.
    EXPECT_FALSE(video->contains("side_data_list"));
    EXPECT_NEAR(MediaKitTests::number(probed["format"]["duration"]), 10, 0.01);
    // The second time is close to the end, to show that the one sample lasts for the whole length.
    for (double at : {0.0, 9.9}) {
        const auto pixels = Importer::pixels(destination, at);
        ASSERT_TRUE(pixels) << at;
        // Row 24, column 32 of a picture 64 wide. The decoded bytes run red, green, blue, the
        // reverse of the order given to fill, hence 10, 200, 30; the tolerance of 6 allows for
        // lossy encoding.
        const std::size_t middle = std::size_t((24 * 64 + 32) * 4);
        EXPECT_NEAR(pixels->bytes[middle], 10, 6);
        EXPECT_NEAR(pixels->bytes[middle + 1], 200, 6);
        EXPECT_NEAR(pixels->bytes[middle + 2], 30, 6);
    }

    try {
        // The destination still holds the good movie from above, so the last check also shows that
        // a failed write leaves no earlier file behind.
        Splicer::write(picture, MediaTime{6000, 600}, {8, 8}, destination);
        ADD_FAILURE() << "HEVC took 8 × 8";
    } catch (const Splicer::Failure& failure) {
        EXPECT_EQ(failure, Splicer::Failure::writing("the video could not be set up"));
    }
    EXPECT_FALSE(fs::exists(destination));
}

} // namespace splicer_tests
