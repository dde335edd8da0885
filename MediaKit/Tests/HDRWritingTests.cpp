/*
 * Checks the road from an ordinary 8-bit picture to an HDR file. The first tests compare the HLG
 * and PQ signals, both as computed and as stored in 10-bit YCbCr, with what the usual look reads
 * back from them. The others write short files with MediaWriter and read their colour tags and
 * rotation with ffprobe, check that HDR in H.264 is refused, and compare the colour matrix with
 * BT.2087.
 */
#include "Probe.h"

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/FrameConversion.h>
#include <MediaKit/HDRCurve.h>
#include <MediaKit/MediaWriter.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace MediaKit;
using namespace MediaKitTests;

namespace {

// The 10-bit code values of a flat picture of one BGRA colour, back as the R'G'B' signal a reader decodes.
HDRCurve::Triple writtenSignal(uint8_t r, uint8_t g, uint8_t b, bool hlg)
{
    // The picture is flat, so the first sample of each plane stands for the whole picture.
    Frame picture(4, 2);
    // fill() takes blue first, so red and blue change places here.
    picture.fill(b, g, r, 255);
    detail::FramePtr out(av_frame_alloc());
    out->format = AV_PIX_FMT_YUV420P10LE;
    out->width = 4;
    out->height = 2;
    // The buffer is laid out from the format and size set above, so those have to come first.
    EXPECT_GE(av_frame_get_buffer(out.get(), 0), 0);
    EXPECT_TRUE(detail::toHdr420(picture, hlg, out.get()));
    // 10-bit video range: luma runs from 64 to 940, a span of 876, and chroma lies around 512 with
    // a span of 896. The results are 0 to 1 for luma and -0.5 to 0.5 for chroma.
    const double y = (reinterpret_cast<const uint16_t*>(out->data[0])[0] - 64) / 876.0;
    const double cb = (reinterpret_cast<const uint16_t*>(out->data[1])[0] - 512) / 896.0;
    const double cr = (reinterpret_cast<const uint16_t*>(out->data[2])[0] - 512) / 896.0;
    constexpr double kr = 0.2627, kg = 0.678, kb = 0.0593;
    // Undoes Cr = (R - Y) / (2 * (1 - kr)) and the same for blue. Green is what remains of Y = kr
    // * R + kg * G + kb * B. For a grey, cb and cr are 0 and green is (y - 0.322 * y) / 0.678 = y.
    const double red = y + 2 * (1 - kr) * cr, blue = y + 2 * (1 - kb) * cb;
    return {red, (y - kr * red - kb * blue) / kg, blue};
}

} // namespace

// Below the knee the HDR signal of a usual colour is the exact inverse of what the usual look reads back from it;
// written as 10-bit YCbCr it comes back within a level for greys (a saturated colour's near-black channel is
// where 10-bit rounding shows, after the 1/2.4 power).
TEST(HDRWriting, TheSignalOfAUsualColourReadsBackAsThatColourBelowTheKnee)
{
    struct Case {
        uint8_t r, g, b;
        bool grey;
    };
    // All levels stay under the knee at 0.8 of light. The brightest, 225, gives (225 / 255)^2.4,
    // about 0.74; from about 233 on the shoulder would press the colour and it could not read back
    // unchanged.
    const Case cases[] = {{0, 0, 0, true},       {16, 16, 16, true},   {46, 46, 46, true},   {64, 64, 64, true},
                          {118, 118, 118, true}, {127, 127, 127, true}, {191, 191, 191, true}, {225, 225, 225, true},
                          {127, 0, 0, false},    {200, 0, 0, false},   {128, 64, 191, false}, {30, 160, 90, false}};
    for (bool hlg : {true, false})
        for (const Case& c : cases) {
            const HDRCurve::Transfer transfer = hlg ? HDRCurve::Transfer::hlg : HDRCurve::Transfer::pq;
            const HDRCurve::Triple code{c.r / 255.0, c.g / 255.0, c.b / 255.0};
            HDRCurve::Triple light, wide;
            // The power of 2.4 undoes the 1/2.4 that display() encodes with, so the colour starts
            // as light in BT.709 before the matrix takes it to BT.2020.
            for (int i = 0; i < 3; ++i) light[std::size_t(i)] = std::pow(code[std::size_t(i)], 2.4);
            const HDRCurve::Matrix& m = HDRCurve::bt709ToBT2020();
            for (int r = 0; r < 3; ++r) wide[std::size_t(r)] = m[r][0] * light[0] + m[r][1] * light[1] + m[r][2] * light[2];
            // The same colour takes two ways: `mapped` goes through the signal in doubles and
            // tests the formulas alone, `written` goes through toHdr420 and its 10-bit rounding.
            const HDRCurve::Triple mapped = HDRCurve::display(HDRCurve::signal(wide, transfer), transfer,
                                                              HDRCurve::Gamut::bt2020);
            const HDRCurve::Triple written = HDRCurve::display(writtenSignal(c.r, c.g, c.b, hlg), transfer,
                                                               HDRCurve::Gamut::bt2020);
            const int want[3] = {c.r, c.g, c.b};
            for (int i = 0; i < 3; ++i) {
                const std::string name = std::string(hlg ? "HLG " : "PQ ") + std::to_string(c.r) + "/" +
                                         std::to_string(c.g) + "/" + std::to_string(c.b) + " channel " +
                                         std::to_string(i);
                EXPECT_NEAR(mapped[std::size_t(i)] * 255, want[i], 1.0) << name;
                if (c.grey) EXPECT_NEAR(written[std::size_t(i)] * 255, want[i], 1.0) << "written " << name;
            }
        }
}

TEST(HDRWriting, OnlyAnEightBitPictureOfTheFramesSizeIsConverted)
{
    detail::FramePtr out(av_frame_alloc());
    out->format = AV_PIX_FMT_YUV420P10LE;
    out->width = 4;
    out->height = 2;
    ASSERT_GE(av_frame_get_buffer(out.get(), 0), 0);
    // One refusal for each condition: a wrong width, the right size with 16-bit pixels, and a null
    // frame.
    EXPECT_FALSE(detail::toHdr420(Frame(6, 2), true, out.get()));
    EXPECT_FALSE(detail::toHdr420(Frame(4, 2, Frame::Format::rgba16), true, out.get()));
    EXPECT_FALSE(detail::toHdr420(Frame(), true, out.get()));
}

// Each colour kind as ffprobe reads it, and the display matrix.
TEST(HDRWriting, TheWriterTagsItsColoursAndTurn)
{
    const auto folder = TestSupport::makeTempFolder();
    struct Case {
        MediaWriter::Video::Colours colours;
        const char* profile;
        const char* transfer;  // empty: no colour tags
        const char* primaries;
        const char* matrix;
        const char* pixels;
        bool turned;
    };
    using C = MediaWriter::Video::Colours;
    // arib-std-b67 is HLG and smpte2084 is PQ. Only the PQ case carries a matrix, so the other
    // three also show that no rotation is written unasked.
    const Case cases[] = {
        {C::hlg, "Main 10", "arib-std-b67", "bt2020", "bt2020nc", "yuv420p10le", false},
        {C::pq, "Main 10", "smpte2084", "bt2020", "bt2020nc", "yuv420p10le", true},
        {C::bt709, "Main", "bt709", "bt709", "bt709", "yuv420p", false},
        {C::unsaid, "Main", "", "", "", "yuv420p", false},
    };
    for (const Case& c : cases) {
        // Every case writes to the same name, so the writer must replace the file of the case
        // before.
        const auto file = folder / "colours.mov";
        MediaWriter::Settings settings;
        MediaWriter::Video video;
        video.codec = MediaWriter::Codec::hevc;
        video.width = 64;
        video.height = 32;
        video.colours = c.colours;
        video.fastest = true;
        // A quarter turn in 16.16 fixed point, with the last entry 1.0 in 2.30. ffprobe reports it
        // as a rotation of -90.
        if (c.turned) video.displayMatrix = std::array<int32_t, 9>{0, 65536, 0, -65536, 0, 0, 0, 0, 1 << 30};
        settings.video = video;
        {
            MediaWriter writer(file, settings);
            writer.startSession(0.0);
            Frame picture(64, 32);
            picture.fill(40, 120, 200);
            // Pictures at 0, 1/30 and 2/30 s; the session ends at 0.1 s, which gives the last one
            // the same length as the others.
            for (int i = 0; i < 3; ++i) writer.appendVideo(picture, i / 30.0);
            writer.endSession(0.1);
            writer.finish();
        }
        const auto probed = probe(file);
        const auto* stream = streamOf(probed, "video");
        ASSERT_TRUE(stream) << c.transfer;
        EXPECT_EQ((*stream).value("profile", ""), c.profile) << c.transfer;
        EXPECT_EQ((*stream).value("pix_fmt", ""), c.pixels) << c.transfer;
        auto tag = [&](const char* key) {
            const std::string value = (*stream).value(key, "");
            // ffprobe may leave a missing tag out or report it as "unknown". Both count as empty,
            // which is what the untagged case expects.
            return value == "unknown" ? std::string() : value;
        };
        EXPECT_EQ(tag("color_transfer"), c.transfer);
        EXPECT_EQ(tag("color_primaries"), c.primaries) << c.transfer;
        EXPECT_EQ(tag("color_space"), c.matrix) << c.transfer;
        double rotation = 0;
        for (const auto& side : (*stream).value("side_data_list", nlohmann::json::array()))
            if (side.contains("rotation")) rotation = number(side["rotation"]);
        EXPECT_EQ(rotation, c.turned ? -90 : 0) << c.transfer;
    }
}

TEST(HDRWriting, HdrIsWrittenAsHevcOnly)
{
    const auto folder = TestSupport::makeTempFolder();
    MediaWriter::Settings settings;
    MediaWriter::Video video;
    video.codec = MediaWriter::Codec::h264;
    video.width = 64;
    video.height = 32;
    video.colours = MediaWriter::Video::Colours::hlg;
    settings.video = video;
    // The constructor itself must refuse, before it creates the file, so that no empty file is
    // left behind.
    EXPECT_THROW(MediaWriter(folder / "h264.mov", settings), WriterError);
    EXPECT_FALSE(std::filesystem::exists(folder / "h264.mov"));
}

TEST(HDRWriting, TheWideMatrixIsBT2087s)
{
    const HDRCurve::Matrix& m = HDRCurve::bt709ToBT2020();
    // Each row adds up to 1, for example 0.6274 + 0.3293 + 0.0433, so white stays white. The
    // published values have four decimals, hence the tolerance.
    const HDRCurve::Matrix bt2087{{{0.6274, 0.3293, 0.0433}, {0.0691, 0.9195, 0.0114}, {0.0164, 0.0880, 0.8956}}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[r][c], bt2087[r][c], 2e-4) << r << c;
}
