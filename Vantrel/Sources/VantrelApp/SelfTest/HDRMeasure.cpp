/*
 * Reduces pictures to a few numbers at fixed places so that decodes of a file can be compared. The
 * functions that take a path decode one picture by different routes, then share rampOf, image and
 * ramp, so their lists line up index by index for mostApart. A failure travels as an empty list,
 * which mostApart answers with no value and not with a difference of 0. picturesApart compares two
 * whole pictures directly, and drawingTime separately times the usual-look drawing.
 */
#include "VantrelApp/SelfTest/HDRMeasure.h"

#include <MediaKit/Upright.h>
#include <MediaKit/UsualLook.h>
#include <MediaKit/VideoReader.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace VantrelApp::SelfTest {

namespace {

struct Point {
    int red = -1, green = -1, blue = -1;
};

// The mean of the 3 × 3 pixels whose top-left corner is at (fx · width − 1, y − 1), clipped to the picture.
Point point(const QImage& picture, double fx, double y)
{
    if (picture.isNull()) return {};
    // At a width of 1920 and fx 0.25 this covers columns 479 to 481. At a border the square loses
    // the part outside the picture.
    const QRect square =
        QRect(int(std::floor(fx * picture.width() - 1)), int(std::floor(y - 1)), 3, 3).intersected(picture.rect());
    if (square.isEmpty()) return {};
    long red = 0, green = 0, blue = 0;
    for (int row = square.top(); row <= square.bottom(); ++row)
        for (int x = square.left(); x <= square.right(); ++x) {
            const QRgb pixel = picture.pixel(x, row);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    // The size after clipping, so a square cut to 2 × 2 at a corner is divided by 4 and not by 9.
    const double count = double(square.width() * square.height());
    return {int(std::lround(red / count)), int(std::lround(green / count)), int(std::lround(blue / count))};
}

std::vector<int> rampOf(const std::optional<MediaKit::Frame>& frame)
{
    if (!frame || frame->isNull()) return {};
    return ramp(image(*frame));
}

} // namespace

std::vector<int> ramp(const QImage& picture)
{
    if (picture.isNull()) return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<int> values;
    // For an untouched 1920 × 1080 ramp picture the first value is 63, since columns 479 to 481
    // all have that level. The grey values come first and the red ones after; comparisons rely on
    // this order.
    for (double fx : {0.25, 0.5, 0.75, 0.97}) values.push_back(point(rgb, fx, rgb.height() / 4).green);
    for (double fx : {0.25, 0.5, 0.75, 0.97}) values.push_back(point(rgb, fx, 0.75 * rgb.height()).red);
    return values;
}

std::vector<int> ramp(const std::filesystem::path& ofPictureIn, double at)
{
    try {
        MediaKit::VideoReader::Options options;
        options.upright = false;
        MediaKit::VideoReader reader(ofPictureIn, options);
        const auto sample = reader.frame(at);
        if (!sample) return {};
        return rampOf(sample->frame);
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<int> relabelled(const std::filesystem::path& ofPictureIn, double at)
{
    try {
        MediaKit::VideoReader::Options options;
        options.upright = false;
        // The one difference from ramp of a file, so what sets the two lists apart comes from this
        // option.
        options.relabelled = true;
        MediaKit::VideoReader reader(ofPictureIn, options);
        const auto sample = reader.frame(at);
        if (!sample) return {};
        return rampOf(sample->frame);
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<int> uprightRamp(const std::filesystem::path& ofPictureIn, double at)
{
    try {
        const auto generator = MediaKit::Upright::generator(ofPictureIn, std::nullopt);
        if (!generator) return {};
        return rampOf(generator->picture(at));
    } catch (const std::exception&) {
        return {};
    }
}

QImage image(const MediaKit::Frame& frame)
{
    if (frame.isNull()) return {};
    // copy() gives the picture pixels of its own, so it doesn't depend on the frame's memory
    // afterwards.
    if (frame.format() == MediaKit::Frame::Format::bgra8) return frame.image().copy();
    QImage out(frame.width(), frame.height(), QImage::Format_ARGB32);
    for (int y = 0; y < frame.height(); ++y) {
        // Any format other than bgra8 is read as four 16-bit channels in the order red, green,
        // blue, alpha. Dropping the low byte turns 65535 into 255 and 32768 into 128.
        const auto* in = reinterpret_cast<const uint16_t*>(frame.row(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            line[x] = qRgba(in[x * 4] >> 8, in[x * 4 + 1] >> 8, in[x * 4 + 2] >> 8, in[x * 4 + 3] >> 8);
    }
    return out;
}

int picturesApart(const QImage& first, const QImage& second)
{
    // A null picture stays null and reads as −1 everywhere: two of them are 0 apart, while one
    // against a channel of 255 gives 256.
    const QImage a = first.isNull() ? QImage() : first.convertToFormat(QImage::Format_ARGB32);
    const QImage b = second.isNull() ? QImage() : second.convertToFormat(QImage::Format_ARGB32);
    int most = 0;
    for (double fx : {0.2, 0.35, 0.65, 0.8})
        for (double fy : {0.2, 0.35, 0.65, 0.8}) {
            const Point p = point(a, fx, fy * a.height()), q = point(b, fx, fy * b.height());
            most = std::max({most, std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue)});
        }
    return most;
}

std::optional<int> mostApart(const std::vector<int>& first, const std::vector<int>& second)
{
    if (first.empty() || second.empty()) return std::nullopt;
    int most = 0;
    // For 10, 20, 30 against 12, 17 the answer is 3; the third value has no partner and is left
    // out.
    for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i)
        most = std::max(most, std::abs(first[i] - second[i]));
    return most;
}

double drawingTime(int width, int height, int turns)
{
    // The picture as the decoder gives it (10-bit 4:2:0), drawn into one destination made beforehand, so the
    // timed draws allocate nothing.
    const MediaKit::UsualLook::Planes picture = MediaKit::UsualLook::handMadePlanes(
        {0.5, 0.4, 0.3}, MediaKit::ColorTags::Transfer::hlg, MediaKit::ColorTags::Primaries::bt2020, width, height);
    // An odd number of quarter turns swaps the sides: a 1920 × 1080 picture needs a destination of
    // 1080 × 1920.
    const bool across = turns % 2 != 0;
    MediaKit::Frame out = MediaKit::Frame::unfilled(across ? picture.height : picture.width,
                                                    across ? picture.width : picture.height);
    // This draw shows that the picture can be drawn at all, and keeps any first-time cost out of
    // the mean.
    if (!MediaKit::UsualLook::draw(picture, turns, out)) return 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) (void)MediaKit::UsualLook::draw(picture, turns, out);
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / 10;
}

} // namespace VantrelApp::SelfTest
