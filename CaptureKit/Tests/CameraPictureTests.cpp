/*
 * Checks that CameraPicture turns raw camera bytes into BGRA frames with the right colours. The
 * ffmpeg command draws the same colour bars once as BGRA and once in each camera format, and
 * meanDifference() compares the converted frame with the BGRA version. The comparison uses an
 * average and a limit, because the formats store colour at reduced resolution and values are
 * rounded on the way. The fixture makes the BGRA original anew for each test, so ffmpeg must be on
 * the path.
 */
#include <CaptureKit/CameraPicture.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QProcess>

#include <cmath>
#include <fstream>
#include <iterator>

using namespace CaptureKit;
using MediaKit::ColorTags;
namespace fs = std::filesystem;

namespace {

// Both are even, since YUYV shares colour between two neighbouring pixels and NV12 between blocks
// of two by two.
constexpr int width = 64, height = 48;

std::vector<uint8_t> readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which callers treat as a failure.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Colour bars made by the ffmpeg command: the BGRA original and its camera encoding through the given filter.
std::vector<uint8_t> ffmpeg(const fs::path& folder, const QString& filter, const QStringList& output, const char* name)
{
    const fs::path file = folder / name;
    QStringList arguments = {"-v", "error", "-y", "-f", "lavfi", "-i", QString("smptebars=size=%1x%2").arg(width).arg(height),
                             "-frames:v", "1", "-vf", filter};
    // ffmpeg applies output options to the file name that follows them, so the name must come
    // last.
    arguments << output << QString::fromStdString(file.string());
    QProcess process;
    process.start("ffmpeg", arguments);
    // Also false when the program cannot be started. Each failure ends as an empty vector, so
    // callers check the size before they use the bytes.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return readFile(file);
}

// Mean difference per channel between a converted frame and the BGRA original.
double meanDifference(const MediaKit::Frame& frame, const std::vector<uint8_t>& original)
{
    // The frame is read through row(), so its lines may be padded, while the original is tightly
    // packed at four bytes a pixel. Only blue, green and red are counted; alpha is left out.
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(frame.row(y)[x * 4 + c]) - int(original[(y * width + x) * 4 + c]));
    return sum / (width * height * 3);
}

class CameraPictureFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestSupport::makeTempFolder("camera-fixtures");
        original = ffmpeg(folder, "format=bgra", {"-f", "rawvideo"}, "original.bgra");
        // A fatal failure in SetUp() keeps the test body from running, so the tests can index into
        // the original without checking it. The size is 64 × 48 × 4 = 12288 bytes.
        ASSERT_EQ(original.size(), std::size_t(width * height * 4)) << "the ffmpeg command made no original";
    }
    fs::path folder;
    std::vector<uint8_t> original;
};

ColorTags colours(ColorTags::Matrix matrix, ColorTags::Range range)
{
    ColorTags tags;
    tags.matrix = matrix;
    tags.range = range;
    return tags;
}

} // namespace

TEST_F(CameraPictureFixture, YuyvAndNv12AreConvertedWithTheMatrixAndRangeTheCameraReports)
{
    using M = ColorTags::Matrix;
    using R = ColorTags::Range;
    struct Case {
        const char* name;
        QString filter;
        CameraPixelFormat format;
        ColorTags reported;
    };
    const std::vector<Case> cases = {
        {"yuyv-709-limited", "scale=out_color_matrix=bt709:out_range=tv,format=yuyv422", CameraPixelFormat::yuyv,
         colours(M::bt709, R::limited)},
        {"yuyv-601-limited", "scale=out_color_matrix=bt601:out_range=tv,format=yuyv422", CameraPixelFormat::yuyv,
         colours(M::bt601, R::limited)},
        {"nv12-601-full", "scale=out_color_matrix=bt601:out_range=pc,format=nv12", CameraPixelFormat::nv12,
         colours(M::bt601, R::full)},
        {"nv12-709-limited", "scale=out_color_matrix=bt709:out_range=tv,format=nv12", CameraPixelFormat::nv12,
         colours(M::bt709, R::limited)},
    };
    for (const auto& c : cases) {
        const auto bytes = ffmpeg(folder, c.filter, {"-f", "rawvideo"}, c.name);
        ASSERT_FALSE(bytes.empty()) << c.name;
        CameraPicture picture;
        // The 0 is the line length in bytes and stands for tightly packed rows, as ffmpeg writes
        // them.
        CameraPicture::Layout layout{c.format, width, height, 0, c.reported};
        const auto frame = picture.convert(bytes.data(), bytes.size(), layout);
        ASSERT_FALSE(frame.isNull()) << c.name;
        EXPECT_EQ(frame.width(), width);
        EXPECT_EQ(frame.height(), height);
        EXPECT_EQ(frame.format(), MediaKit::Frame::Format::bgra8);
        EXPECT_LT(meanDifference(frame, original), 2.5) << c.name;

        // The other matrix, or the other range, visibly changes the bars: the camera's report matters.
        ColorTags wrongMatrix = c.reported;
        wrongMatrix.matrix = c.reported.matrix == M::bt709 ? M::bt601 : M::bt709;
        ColorTags wrongRange = c.reported;
        wrongRange.range = c.reported.range == R::full ? R::limited : R::full;
        // The same picture object converts the same bytes again with other tags, so a changed
        // report must take effect at once and not be hidden by state kept from the previous frame.
        for (const ColorTags& wrong : {wrongMatrix, wrongRange}) {
            CameraPicture::Layout misread{c.format, width, height, 0, wrong};
            EXPECT_GT(meanDifference(picture.convert(bytes.data(), bytes.size(), misread), original), 5.0) << c.name;
        }
    }
}

TEST_F(CameraPictureFixture, RowsWiderThanThePictureAreFollowed)
{
    const auto packed = ffmpeg(folder, "scale=out_color_matrix=bt601:out_range=tv,format=yuyv422", {"-f", "rawvideo"}, "yuyv");
    ASSERT_EQ(packed.size(), std::size_t(width * height * 2));
    const int line = width * 2 + 32;
    // The filler is not zero, so reading padding as picture, or starting a row at the wrong
    // offset, shifts the colours and raises the difference.
    std::vector<uint8_t> padded(std::size_t(line) * height, 0x55);
    for (int y = 0; y < height; ++y) std::copy_n(packed.begin() + y * width * 2, width * 2, padded.begin() + y * line);
    CameraPicture picture;
    CameraPicture::Layout layout{CameraPixelFormat::yuyv, width, height, line, colours(ColorTags::Matrix::bt601, ColorTags::Range::limited)};
    EXPECT_LT(meanDifference(picture.convert(padded.data(), padded.size(), layout), original), 2.5);
    // The buffer must hold every line in full, including the padding of the last: 160 × 48 = 7680
    // bytes, so 7679 are too few.
    EXPECT_TRUE(picture.convert(padded.data(), padded.size() - 1, layout).isNull()) << "a short buffer is refused";
}

TEST_F(CameraPictureFixture, MjpegIsDecodedAsBt601FullRangeWhateverTheLayoutSays)
{
    const auto jpeg = ffmpeg(folder, "scale=out_color_matrix=bt601:out_range=pc,format=yuvj422p",
                             {"-c:v", "mjpeg", "-q:v", "2", "-f", "mjpeg"}, "bars.jpg");
    ASSERT_FALSE(jpeg.empty());
    CameraPicture picture;
    // The tags contradict how the JPEG was encoded, so the colours match only if the layout's
    // matrix and range are ignored for this format.
    CameraPicture::Layout layout{CameraPixelFormat::mjpeg, width, height, 0, colours(ColorTags::Matrix::bt709, ColorTags::Range::limited)};
    for (int i = 0; i < 2; ++i) {  // the decoder is kept from frame to frame
        const auto frame = picture.convert(jpeg.data(), jpeg.size(), layout);
        ASSERT_FALSE(frame.isNull());
        EXPECT_EQ(frame.width(), width);
        // The limit is wider than for the raw formats because JPEG compression itself loses some
        // detail.
        EXPECT_LT(meanDifference(frame, original), 4.0);
    }
    const std::vector<uint8_t> garbage(200, 0x42);
    // The decoder that has just worked now gets bytes that are not a JPEG, and the result must be
    // a null frame, not a repeat of the last good one.
    EXPECT_TRUE(picture.convert(garbage.data(), garbage.size(), layout).isNull());
}
