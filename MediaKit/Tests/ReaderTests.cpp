/*
 * Checks the readers on small movies and sound files made while the tests run. One movie comes
 * from MediaWriter with a known grey for each frame, so a decoded picture tells its own frame
 * number; the other files come from the ffmpeg command. A test opens the file with MediaReader for
 * what the tracks say, then with VideoReader or SoundReader for what they hold. Expected values
 * follow from how the file was made, from ffmpeg's own decoding, or from HDRCurve. The grey movie
 * is made once and shared, so no test may write to it.
 */
#include "Probe.h"

#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/SoundReader.h>
#include <MediaKit/UsualLook.h>
#include <MediaKit/VideoReader.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace MediaKit;
using namespace MediaKitTests;
using FoundationKit::Size;

namespace {

// Ten frames at 30 fps, frame n a grey of 20 n, written by our own writer.
std::filesystem::path plainMovie()
{
    // The lambda runs on the first call only; later calls get the same path without encoding
    // again.
    static const std::filesystem::path file = [] {
        const auto path = TestSupport::makeTempFolder() / "plain.mov";
        MediaWriter::Settings s;
        MediaWriter::Video v;
        v.width = 64;
        v.height = 48;
        v.bitRate = 4'000'000;
        v.expectedFrameRate = 30;
        v.timeBase = {1, 30};
        v.constantFrameRate = true;
        s.video = v;
        MediaWriter writer(path, s);
        writer.startSession(MediaTime{0, 30});
        for (int n = 0; n < 10; ++n) {
            Frame frame(64, 48);
            // Frame 0 gets 10 and frame 9 gets 190. Steps of 20 leave room for the small errors of
            // lossy coding, and all values fit a byte.
            const auto grey = uint8_t(20 * n + 10);
            frame.fill(grey, grey, grey);
            writer.appendVideo(frame, MediaTime{n, 30});
        }
        // The movie must be finished before its path is handed out, as the readers open it at
        // once.
        writer.finish();
        return path;
    }();
    return file;
}

int greyOf(const Frame& frame)
{
    return UsualLook::middle(frame)[1];
}

// Undoes the fill of plainMovie and rounds, so a grey up to 9 levels off still names its frame:
// 127 gives 5.85, which is frame 6.
int frameNumber(const Frame& frame)
{
    return static_cast<int>(std::lround((greyOf(frame) - 10) / 20.0));
}

} // namespace

TEST(MediaReader, DescribesTracks)
{
    const MediaReader reader(plainMovie());
    ASSERT_EQ(reader.videoTracks().size(), 1u);
    const auto& video = reader.videoTracks()[0];
    EXPECT_EQ(video.naturalSize, (Size{64, 48}));
    EXPECT_EQ(video.turns, 0);
    EXPECT_NEAR(video.duration, 10.0 / 30, 1e-3);
    EXPECT_NEAR(video.minFrameDuration, 1.0 / 30, 1e-6);
    EXPECT_EQ(video.tags.primaries, ColorTags::Primaries::bt709);
    EXPECT_EQ(video.codec, "h264");
    // An unturned 8-bit BT.709 movie with no size limit needs no work before it is shown.
    EXPECT_EQ(Upright::plan(video).shape, Upright::Plan::Shape::none);
    EXPECT_THROW(MediaReader(TestSupport::makeTempFolder() / "nothing.mov"), ReaderError);
    // Tracks count from 0, so index 1 is past the only video, and the constructor itself throws.
    EXPECT_THROW(VideoReader(plainMovie(), VideoReader::Options{1, true, std::nullopt}), ReaderError);
}

TEST(MediaReader, ReadsFramesOfARangeFromTheOneOnScreenAtItsStart)
{
    VideoReader reader(plainMovie());
    struct Case {
        double from, to;
        int first, count;
    };
    // The last case starts inside frame 9 (0.3 to 0.333) and ends past the movie: reading simply
    // stops after the last frame.
    const Case cases[] = {
        {0, 1, 0, 10},
        {0.2, 0.3, 6, 3},       // 0.2 is frame 6 exactly; frame 9 starts at 0.3 and is left out
        {0.21, 0.25, 6, 2},     // frame 6 is still on screen at 0.21
        {0.31, 5, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // One reader serves all the cases, so this must also move back: the first case reads to
        // the end, the second starts again at 0.2.
        reader.setRange(c.from, c.to);
        std::vector<int> numbers;
        std::vector<double> times;
        while (auto sample = reader.next()) {
            numbers.push_back(frameNumber(sample->frame));
            times.push_back(sample->time);
            EXPECT_NEAR(sample->duration, 1.0 / 30, 1e-3);
            EXPECT_EQ(sample->frame.format(), Frame::Format::bgra8);
        }
        // Stops the test on a wrong count, because the loop below indexes both lists up to the
        // expected one.
        ASSERT_EQ(static_cast<int>(numbers.size()), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(numbers[i], c.first + i);
            // A sample carries its frame's own start, not the range's: the range from 0.21 begins
            // with a time of 0.2.
            EXPECT_NEAR(times[i], (c.first + i) / 30.0, 1e-3);
        }
    }
    // 0.25 s is 7.5 frames in, so frame 7 is on screen, from 0.233 to 0.267.
    const auto still = reader.frame(0.25);
    ASSERT_TRUE(still);
    EXPECT_EQ(frameNumber(still->frame), 7);
    // Frame 3 starts at 0.1, but with 0.2 s allowed either way the key frame at 0 is near enough.
    const auto tolerant = reader.frame(0.1, 0.2, 0.2);
    ASSERT_TRUE(tolerant);
    EXPECT_EQ(frameNumber(tolerant->frame), 0) << "a tolerant seek takes the key frame";
}

TEST(MediaReader, StandsRotatedVideoUpright)
{
    const auto folder = TestSupport::makeTempFolder();
    const auto flat = folder / "flat.mov", file = folder / "side.mov", raw = folder / "upright.bgra";
    // A picture whose top-left quarter is white, then tagged as stored on its side.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "color=c=black:size=64x48:rate=30", "-vf",
                        "drawbox=x=0:y=0:w=32:h=24:color=white:t=fill", "-frames:v", "3", "-c:v", "libx264",
                        "-pix_fmt", "yuv420p", QString::fromStdString(flat.string())}));
    // Copying the stream leaves the coded picture at 64x48 and changes only the orientation noted
    // beside it.
    ASSERT_TRUE(ffmpeg({"-i", QString::fromStdString(flat.string()), "-c", "copy", "-metadata:s:v:0", "rotate=90",
                        QString::fromStdString(file.string())}));
    // The ffmpeg command's own turning is the reference.
    ASSERT_TRUE(ffmpeg({"-i", QString::fromStdString(file.string()), "-frames:v", "1", "-f", "rawvideo", "-pix_fmt",
                        "bgra", QString::fromStdString(raw.string())}));
    const MediaReader info(file);
    ASSERT_EQ(info.videoTracks().size(), 1u);
    const auto& track = info.videoTracks()[0];
    ASSERT_TRUE(track.turns);
    // Either quarter turn passes here; which way it goes is settled by comparing pixels with
    // ffmpeg's picture below.
    EXPECT_EQ(*track.turns % 2, 1);
    const auto plan = Upright::plan(track);
    EXPECT_EQ(plan.shape, Upright::Plan::Shape::plain);
    EXPECT_EQ(plan.renderSize, (Size{48, 64}));
    VideoReader reader(file);
    const auto sample = reader.frame(0);
    ASSERT_TRUE(sample);
    ASSERT_EQ(sample->frame.width(), 48);
    ASSERT_EQ(sample->frame.height(), 64);
    const std::string reference = [&] {
        std::ifstream in(raw, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // One unpadded bgra picture is 48 * 64 * 4 = 12288 bytes; the index arithmetic below relies on
    // that.
    ASSERT_EQ(reference.size(), std::size_t(48 * 64 * 4));
    // The points lie 4 pixels in from the corners, one in each quarter. Only one quarter is white,
    // so a turn the wrong way shows.
    for (auto [x, y] : {std::pair{4, 4}, {43, 4}, {4, 59}, {43, 59}}) {
        const int ours = sample->frame.row(y)[x * 4 + 1];
        // Without the cast a bright byte could read as negative where char is signed. Point (43,
        // 59) is byte (59 * 48 + 43) * 4 + 1 = 11501, its green.
        const int theirs = static_cast<uint8_t>(reference[(y * 48 + x) * 4 + 1]);
        EXPECT_NEAR(ours, theirs, 12) << x << "," << y;
    }
    // As stored, it is still on its side.
    VideoReader stored(file, VideoReader::Options{0, false, std::nullopt});
    EXPECT_EQ(stored.frame(0)->frame.width(), 64);
}

TEST(MediaReader, ToneMapsHlgTenBitHevc)
{
    const auto file = TestSupport::makeTempFolder() / "hlg.mov";
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "color=c=0xC0A080:size=64x48:rate=30", "-frames:v", "3", "-pix_fmt",
                        "yuv420p10le", "-color_primaries", "bt2020", "-color_trc", "arib-std-b67", "-colorspace",
                        "bt2020nc", "-c:v", "libx265", "-x265-params", "log-level=error", "-tag:v", "hvc1",
                        QString::fromStdString(file.string())}));
    const MediaReader info(file);
    const auto& track = info.videoTracks().at(0);
    EXPECT_EQ(track.tags.transfer, ColorTags::Transfer::hlg);
    EXPECT_EQ(track.tags.primaries, ColorTags::Primaries::bt2020);
    EXPECT_EQ(track.bitDepth, 10);
    // Fitting 64x48 into 32x32 halves both sides, which keeps the proportions and gives 32x24.
    const auto plan = Upright::plan(track, Size{32, 32});
    EXPECT_EQ(plan.shape, Upright::Plan::Shape::usualLook);
    EXPECT_EQ(plan.renderSize, (Size{32, 24}));
    EXPECT_EQ(Upright::look(file), Upright::plan(track));

    VideoReader stored(file, VideoReader::Options{0, false, std::nullopt});
    const Frame signal = stored.frame(0)->frame;
    ASSERT_EQ(signal.format(), Frame::Format::rgba16);
    // The middle pixel is (32, 24), with four 16-bit values to a pixel. The pointer leads into
    // `signal`, which has to outlive it.
    const auto* s = reinterpret_cast<const uint16_t*>(signal.row(24)) + 32 * 4;
    // The expected colour is worked out from the stored signal, so what is tested is the tone
    // mapping and not the encoder's accuracy.
    const auto expected = HDRCurve::display({s[0] / 65535.0, s[1] / 65535.0, s[2] / 65535.0}, HDRCurve::Transfer::hlg,
                                            HDRCurve::Gamut::bt2020);
    VideoReader usual(file);
    const Frame shown = usual.frame(0)->frame;
    EXPECT_EQ(shown.tags, ColorTags::bt709Rgb());
    const auto got = UsualLook::middle(shown);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i] * 255, 3) << i;
}

TEST(MediaReader, ReadsSoundAtTheAskedRateAndLayoutKeepingMonoLevel)
{
    const auto file = TestSupport::makeTempFolder() / "mono.m4a";
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=1", "-c:a", "aac", "-ac",
                        "1", QString::fromStdString(file.string())}));
    const MediaReader info(file);
    ASSERT_EQ(info.soundTracks().size(), 1u);
    EXPECT_EQ(info.soundTracks()[0].channels, 1);

    // Stride and offset pick one channel out of interleaved samples: 2 and 1 give the right one of
    // a stereo pair. An empty list gives 0, not a division by zero.
    auto rms = [](const std::vector<int16_t>& samples, int stride, int offset) {
        double sum = 0;
        int n = 0;
        for (std::size_t i = offset; i < samples.size(); i += stride, ++n) sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / std::max(1, n));
    };
    SoundReader mono(file, SoundReader::Options{0, 48000, 1, SoundReader::SampleFormat::s16});
    mono.setRange(0);
    const auto m = mono.readAll();
    std::vector<int16_t> monoSamples(m.frames);
    std::memcpy(monoSamples.data(), m.bytes.data(), m.bytes.size());
    // The slack is a little more than one AAC packet of 1024 frames.
    EXPECT_NEAR(m.frames, 48000, 1100);

    SoundReader stereo(file, SoundReader::Options{0, 48000, 2, SoundReader::SampleFormat::s16});
    stereo.setRange(0);
    const auto st = stereo.readAll();
    std::vector<int16_t> stereoSamples(std::size_t(st.frames) * 2);
    std::memcpy(stereoSamples.data(), st.bytes.data(), st.bytes.size());
    const double level = rms(monoSamples, 1, 0);
    // Silence would pass both comparisons below, so the tone has to be really there.
    EXPECT_GT(level, 1000);
    EXPECT_NEAR(rms(stereoSamples, 2, 0), level, level * 0.01) << "left keeps the mono level";
    EXPECT_NEAR(rms(stereoSamples, 2, 1), level, level * 0.01) << "right keeps the mono level";

    SoundReader low(file, SoundReader::Options{0, 8000, 1, SoundReader::SampleFormat::f32});
    low.setRange(0.5, 0.75);
    const auto part = low.readAll();
    // A quarter second at 8000 Hz is 2000 frames, and one mono f32 frame takes 4 bytes.
    EXPECT_NEAR(part.frames, 2000, 40);
    EXPECT_NEAR(part.time, 0.5, 0.01);
    EXPECT_EQ(part.bytes.size(), std::size_t(part.frames) * 4);
}

TEST(MediaReader, SoundTracksAreCountedAmongSoundsOnlyPastAVideo)
{
    // A video first, then a quiet track and a loud one: track 1 is the loud one, and there is no track 2.
    const auto file = TestSupport::makeTempFolder() / "two.mov";
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "color=c=black:s=64x64:d=1", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=48000:duration=1:samples_per_frame=1024,volume=0.01", "-f",
                        "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=1", "-map", "0", "-map", "1",
                        "-map", "2", "-c:v", "libx264", "-c:a", "aac", QString::fromStdString(file.string())}));
    // The loudest sample of one sound track, by which the two tones are told apart.
    auto level = [&](int track) {
        SoundReader reader(file, SoundReader::Options{track, 8000, 1, SoundReader::SampleFormat::f32});
        reader.setRange(0);
        const auto all = reader.readAll();
        const auto* samples = reinterpret_cast<const float*>(all.bytes.data());
        float peak = 0;
        for (int i = 0; i < all.frames; ++i) peak = std::max(peak, std::abs(samples[i]));
        return peak;
    };
    // The tones differ a hundredfold in volume and 0.05 lies between them. Were the video counted
    // too, index 1 would be the quiet one.
    EXPECT_LT(level(0), 0.05f);
    EXPECT_GT(level(1), 0.05f);
    // Caught by hand because the kind of the error matters too, not just its type.
    try {
        SoundReader missing(file, SoundReader::Options{2, 8000, 1, SoundReader::SampleFormat::f32});
        FAIL() << "a third sound track was found";
    } catch (const ReaderError& error) {
        EXPECT_EQ(error.kind(), ReaderError::Kind::noSuchTrack);
    }
}
