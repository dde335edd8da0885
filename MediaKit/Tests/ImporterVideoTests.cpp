/*
 * Runs the importer end to end on small clips made by the ffmpeg command, then reads what it wrote
 * back through a probe and through decoded pixels. The helpers at the top make the source clips in
 * one shared temporary folder and reuse them by file name, so a name must stand for one content
 * only. A white box in one corner of a black picture tells how a result is turned or mirrored.
 * Refused and cancelled imports are checked for the exception they raise and for leaving no
 * destination file.
 */
#include "Probe.h"

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/Importer.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/MovieBoxes.h>
#include <MediaKit/Upright.h>

#include <AsyncKit/CancellationError.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <vector>

using MediaKit::Importer;
using MediaKit::MediaTime;

namespace importer_video_tests {

namespace fs = std::filesystem;

// The folder is made on the first call and kept in a static, so every helper and test of a run
// gets the same path and can find files made earlier.
fs::path folder()
{
    static const auto made = TestSupport::makeTempFolder("written-again");
    return made;
}

QString text(const fs::path& path) { return QString::fromStdString(path.string()); }

// A black picture with a white box in its top left quarter, made once per name by the ffmpeg command.
fs::path boxed(const std::string& name, const char* rate, const char* seconds, QStringList extra = {})
{
    const auto path = folder() / name;
    // Only the name decides whether a clip is reused: asking for the same name with another rate,
    // length or codec gives back the first one.
    if (!fs::exists(path)) {
        // The box covers 60 of 160 columns and 30 of 90 rows, so it stays clear of the other three
        // corners, also once the picture is turned.
        QStringList arguments{"-f", "lavfi", "-i",
                              QString("color=c=black:size=160x90:rate=%1:duration=%2,drawbox=x=0:y=0:w=60:h=30:c=white:t=fill")
                                  .arg(rate, seconds)};
        // The extra options stand between input and output file, where ffmpeg takes them as output
        // options. The check is an EXPECT because an ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(MediaKitTests::ffmpeg(arguments + extra + QStringList{text(path)})) << name;
    }
    return path;
}

// The same pictures with another display matrix (FFmpeg's layout), their samples copied.
fs::path placed(const fs::path& from, const std::string& name, std::array<int32_t, 9> matrix)
{
    const auto path = folder() / name;
    if (fs::exists(path)) return path;
    AVFormatContext* format = nullptr;
    EXPECT_GE(avformat_open_input(&format, from.c_str(), nullptr, nullptr), 0);
    EXPECT_GE(avformat_find_stream_info(format, nullptr), 0);
    const AVStream* video = format->streams[0];
    MediaKit::MediaWriter::CopiedVideo copied;
    // The writer gets its own copy of the stream's parameters, freed by the shared pointer's
    // deleter and so independent of the input context closed below.
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    avcodec_parameters_copy(parameters, video->codecpar);
    copied.parameters.reset(parameters, [](AVCodecParameters* p) { avcodec_parameters_free(&p); });
    // Packets are passed on with their timestamps as read, so the writer has to be told the time
    // base they are counted in.
    copied.timeBaseNum = video->time_base.num;
    copied.timeBaseDen = video->time_base.den;
    copied.displayMatrix = matrix;
    MediaKit::MediaWriter::Settings settings;
    settings.copiedVideo = copied;
    {
        MediaKit::MediaWriter writer(path, settings);
        writer.startSession(MediaTime{0, 600});
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == 0) EXPECT_TRUE(writer.appendPacket(*packet));
            // Each read leaves a new reference in the packet, which must be dropped before the
            // next one, also for packets of other streams.
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        // The container's duration counts microseconds. Dividing by a double keeps the fraction:
        // 500000 gives 0.5 s, where whole numbers would give 0.
        writer.endSession(MediaTime::fromSeconds(format->duration / double(AV_TIME_BASE)));
        writer.finish();
    }
    avformat_close_input(&format);
    return path;
}

constexpr int32_t one = 1 << 16;
// The first two columns are 16.16 fixed point and the last is 2.30, so 1 << 30 is 1 there. The
// negative first entry flips x and leaves y alone.
constexpr std::array<int32_t, 9> mirror{-one, 0, 0, 0, one, 0, 0, 0, 1 << 30};

// Which corner of the picture at the time holds the white box: "top left", "top right", "bottom left",
// "bottom right", or "none".
std::string boxCorner(const fs::path& file, double seconds)
{
    const auto pixels = Importer::pixels(file, seconds);
    if (!pixels) return "none";
    const int w = pixels->width, h = pixels->height;
    // Rows are read as tightly packed, four bytes a pixel. One channel is enough to tell white
    // from black, and the limit of 200 leaves room for coding losses.
    auto white = [&](int x, int y) { return pixels->bytes[std::size_t((y * w + x) * 4)] > 200; };
    // Two points of each corner, 3 and 8 pixels in.
    auto corner = [&](bool right, bool bottom) {
        // Counted from the far edge, 3 pixels in is column 156 of a picture 160 wide.
        auto x = [&](int in) { return right ? w - 1 - in : in; };
        auto y = [&](int in) { return bottom ? h - 1 - in : in; };
        return white(x(3), y(3)) && white(x(8), y(8));
    };
    for (const auto& [name, right, bottom] : std::vector<std::tuple<const char*, bool, bool>>{
             {"top left", false, false}, {"top right", true, false}, {"bottom left", false, true}, {"bottom right", true, true}})
        if (corner(right, bottom)) return name;
    return "none";
}

void expectUsualHevc(const fs::path& file, int width, int height, const char* rate)
{
    const auto probed = MediaKitTests::probe(file);
    const auto* video = MediaKitTests::streamOf(probed, "video");
    // This ASSERT leaves only the helper, before the pointer is used; the calling test goes on.
    ASSERT_TRUE(video) << file;
    EXPECT_EQ((*video)["codec_name"], "hevc");
    EXPECT_EQ((*video)["codec_tag_string"], "hvc1");
    EXPECT_EQ((*video)["width"], width);
    EXPECT_EQ((*video)["height"], height);
    // These must hold for an HLG source as well, so its colours have to be converted and not just
    // passed through.
    EXPECT_EQ((*video)["color_primaries"], "bt709");
    EXPECT_EQ((*video)["color_transfer"], "bt709");
    EXPECT_EQ((*video)["color_space"], "bt709");
    EXPECT_EQ((*video)["r_frame_rate"], rate);
    // A rotation left as metadata would turn the picture a second time in a player, since the
    // pixels are already upright.
    EXPECT_FALSE(video->contains("side_data_list")) << "a turn or HDR metadata left in " << file;
}


TEST(ImporterVideo, SizesRatesAndBitRatesFollowTheirRules)
{
    // Sides go down to an even whole number, never up: 1919 becomes 1918, 1920.9 becomes 1920 and
    // 161 becomes 160.
    struct SizeCase {
        FoundationKit::Size render, written;
    };
    // HEVC takes 16 pixels a side at least: smaller renders are raised to that.
    for (const auto& c : std::vector<SizeCase>{{{1919, 1081}, {1918, 1080}}, {{1920.9, 1080.2}, {1920, 1080}},
                                               {{1, 1}, {16, 16}}, {{90, 161}, {90, 160}}})
        EXPECT_EQ(Importer::writtenSize(c.render), c.written) << c.render.width << "x" << c.render.height;

    // The rate is rounded to the nearest whole number and kept within 1 to 60, so 120 gives 60 and
    // an unknown rate of 0 gives 1.
    for (const auto& [rate, fps] : std::vector<std::pair<double, int>>{
             {29.97, 30}, {23.976, 24}, {59.5, 60}, {120, 60}, {0, 1}, {0.4, 1}})
        EXPECT_EQ(Importer::keptFps(rate), fps) << rate;

    struct RateCase {
        int fps, width, height;
        int64_t bits;
    };
    // The middle cases are 0.07 bits per pixel: 60 x 2560 x 1440 x 0.07 = 15,482,880. The first
    // would come to 4,354,560 and is raised to 8 million; the last would come to 139,345,920 and
    // is held at 80 million.
    for (const auto& c : std::vector<RateCase>{{30, 1920, 1080, 8'000'000}, {60, 2560, 1440, 15'482'880},
                                               {60, 3840, 2160, 34'836'480}, {60, 7680, 4320, 80'000'000}})
        EXPECT_EQ(Importer::bitRate(c.fps, c.width, c.height), c.bits) << c.width << "x" << c.height;
}

TEST(ImporterVideo, AClipOfFiveHundredthsIsTooShortAndOneOfSixIsWritten)
{
    // At 100 pictures a second the two clips differ by a single picture, five against six, which
    // pins the limit between them.
    const auto five = boxed("five.mov", "100", "0.05", {"-c:v", "libx264"});
    const auto six = boxed("six.mov", "100", "0.06", {"-c:v", "libx264"});
    const auto destination = folder() / "short-screen.mov";
    try {
        Importer::video(five, destination, {});
        ADD_FAILURE() << "a clip of 0.05 s was written";
    } catch (const Importer::Failure& failure) {
        EXPECT_EQ(failure, Importer::Failure::reading("five.mov", "it is too short"));
    }
    EXPECT_FALSE(fs::exists(destination));

    const auto written = Importer::video(six, destination, {});
    // The length stays that of the source and is not stretched to whole pictures: 0.06 s at 60 a
    // second is 3.6 pictures.
    EXPECT_NEAR(written.duration, 0.06, 1e-6);
    EXPECT_EQ(written.fps, 60);
    EXPECT_FALSE(written.sound);
    expectUsualHevc(destination, 160, 90, "60/1");
    EXPECT_EQ(MediaKitTests::streamOf(MediaKitTests::probe(destination), "audio"), nullptr);
}

TEST(ImporterVideo, AVideoWithSoundIsWrittenAtAConstantRateOverWhatStoodThere)
{
    const auto source = folder() / "sounding.avi";
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x180:rate=30000/1001:duration=2", "-f",
                                       "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-c:v", "mpeg4",
                                       "-c:a", "mp3", text(source)}));
    const auto destination = folder() / "sounding-screen.mov";
    // The temporary stream closes at the end of this statement, so the importer meets a finished
    // file that is not a movie and has to replace it.
    std::ofstream(destination) << "an older file";
    std::vector<double> told;
    const auto written = Importer::video(source, destination, [&](double f) { told.push_back(f); });
    EXPECT_EQ(written.size, (FoundationKit::Size{320, 180}));
    EXPECT_EQ(written.fps, 30);
    EXPECT_TRUE(written.sound);
    expectUsualHevc(destination, 320, 180, "30/1");
    const auto probed = MediaKitTests::probe(destination, {"-count_packets"});
    // One picture every 1/30 s for as long as the file lasts (its sound a little longer than its pictures).
    EXPECT_EQ((*MediaKitTests::streamOf(probed, "video"))["nb_read_packets"],
              std::to_string(int(std::ceil(written.duration * 30 - 1e-6))));
    const auto* sound = MediaKitTests::streamOf(probed, "audio");
    ASSERT_TRUE(sound);
    EXPECT_EQ((*sound)["codec_name"], "aac");
    EXPECT_EQ((*sound)["sample_rate"], "48000");
    // The sine source has one channel at 44100 Hz, so both the channel count and the sample rate
    // have to be converted.
    EXPECT_EQ((*sound)["channels"], 2);
    // Progress climbs and stops short of the end, which is the importer's to tell.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), 0);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LE(told.back(), 0.98);
    EXPECT_GT(told.back(), 0.9);
}

TEST(ImporterVideo, PicturesStandAsTheFileShowsThem)
{
    const auto plain = boxed("plain.mov", "30", "0.5", {"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    const auto turned = folder() / "turned.mov";
    // The samples are copied, so this clip differs from the plain one only in its display matrix.
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-i", text(plain), "-c", "copy", "-metadata:s:v:0", "rotate=90", text(turned)}));
    const auto hlg = boxed("hlg.mov", "30", "0.5",
                           {"-c:v", "libx265", "-x265-params", "log-level=error", "-pix_fmt", "yuv420p10le",
                            "-color_primaries", "bt2020", "-color_trc", "arib-std-b67", "-colorspace", "bt2020nc"});
    const auto hlgTurned = folder() / "hlg-turned.mov";
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-i", text(hlg), "-c", "copy", "-metadata:s:v:0", "rotate=90", text(hlgTurned)}));
    const auto mirrored = placed(plain, "mirrored.mov", mirror);

    struct Case {
        const char* name;
        fs::path source;
        FoundationKit::Size size;
        const char* box;
    };
    // "rotate=90" turns the picture a quarter counter-clockwise, as FFmpeg shows it: the box goes to the bottom
    // left. The HLG one is turned once, through the usual look, not again after it. A mirror takes it right.
    for (const auto& c : std::vector<Case>{{"upright", plain, {160, 90}, "top left"},
                                           {"BT.709 turned", turned, {90, 160}, "bottom left"},
                                           {"HLG turned", hlgTurned, {90, 160}, "bottom left"},
                                           {"mirrored", mirrored, {160, 90}, "top right"}}) {
        // The checks in the shared helpers don't know which case they serve; the trace adds its
        // name to their failures.
        SCOPED_TRACE(c.name);
        const auto destination = folder() / (std::string(c.name) + "-screen.mov");
        const auto written = Importer::video(c.source, destination, {});
        EXPECT_EQ(written.size, c.size);
        expectUsualHevc(destination, int(c.size.width), int(c.size.height), "30/1");
        // The size alone cannot tell a turn to the left from one to the right, as both give
        // 90x160. The corner can.
        EXPECT_EQ(boxCorner(destination, 0.2), c.box);
    }

    // The reader tells the mirror once, and the player's pictures show it.
    const MediaKit::MediaReader reader(mirrored);
    // A mirror without a turn is told as zero mirrored turns with the plain turns empty, so zero
    // and empty mean different things here.
    EXPECT_EQ(reader.videoTracks().front().turns, std::nullopt);
    EXPECT_EQ(reader.videoTracks().front().mirroredTurns, 0);
    EXPECT_EQ(boxCorner(mirrored, 0.2), "top right");
}

TEST(ImporterVideo, WhatCannotBeWrittenLeavesNothing)
{
    const auto sound = folder() / "only-sound.m4a";
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac", text(sound)}));
    const auto destination = folder() / "nothing-screen.mov";
    try {
        Importer::video(sound, destination, {});
        ADD_FAILURE() << "a file without pictures was written";
    } catch (const Importer::Failure& failure) {
        EXPECT_EQ(failure, Importer::Failure::notOne("only-sound.m4a"));
        EXPECT_EQ(failure.message(), "only-sound.m4a is not a video or a picture Vantrel can read.");
    }
    EXPECT_FALSE(fs::exists(destination));

    // A second of video whose one edit starts ten seconds into its media: every sample is left out, so
    // decoding gives no picture.
    const auto unseen = folder() / "unseen.mov";
    // The edits are replaced in the file itself, so this works on a copy and leaves the shared
    // clip as it was.
    fs::copy_file(boxed("seen.mov", "30", "1", {"-c:v", "libx264"}), unseen, fs::copy_options::overwrite_existing);
    const auto track = MediaKit::MovieBoxes::track(1, unseen);
    const auto edit = MediaKit::MovieBoxes::edit(1, unseen);
    ASSERT_TRUE(track && edit);
    // An edit's length counts in the movie's time scale and its start in the track's own. With
    // scales of 1000 and 15360, one second from the tenth on would be {1000, 153600}.
    ASSERT_EQ(MediaKit::MovieBoxes::replaceEdits(unseen, 1, {{track->movieTimescale, 10 * int64_t(edit->timescale)}}),
              std::nullopt);
    try {
        Importer::video(unseen, destination, {});
        ADD_FAILURE() << "a video without a picture was written";
    } catch (const Importer::Failure& failure) {
        EXPECT_EQ(failure.message(), Importer::Failure::reading("unseen.mov", "there is no picture in it").message());
    }
    EXPECT_FALSE(fs::exists(destination));

    const auto clip = boxed("cancelled.mov", "30", "1", {"-c:v", "libx264"});
    int asked = 0;
    // The callback answers false five times and true from the sixth on, so the import is stopped
    // after it has begun. Cancelling raises its own exception type, not a Failure.
    EXPECT_THROW(Importer::video(clip, destination, {}, [&] { return ++asked > 5; }), AsyncKit::CancellationError);
    EXPECT_FALSE(fs::exists(destination));
}

} // namespace importer_video_tests
