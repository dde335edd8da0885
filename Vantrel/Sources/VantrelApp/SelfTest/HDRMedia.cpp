/*
 * Writes test movies by repeating one drawn ramp picture, and exports takes with one fixed group
 * of settings. writeRampVideo and writeExport do their work on the calling thread; rampVideo moves
 * the former to the pool and comes back to the main thread, while exportTake goes through the
 * exporter's own run. Both exports take fixedSettings, so a change there reaches the two alike.
 * Failures leave as exceptions, with the writer's errors turned into Importer::Failure.
 */
#include "VantrelApp/SelfTest/HDRMedia.h"

#include "VantrelApp/SelfTest/DrawnTake.h"

#include <MediaKit/Exporter.h>
#include <MediaKit/Importer.h>

#include <cmath>
#include <memory>
#include <system_error>

namespace VantrelApp::SelfTest {

MediaKit::Frame rampPicture(QSize size)
{
    const int width = size.width(), height = size.height();
    // The level divides by width − 1.
    if (width < 2 || height < 1) throw MediaKit::Importer::Failure::writing("no room for the picture");
    MediaKit::Frame frame = MediaKit::Frame::unfilled(width, height);
    if (frame.isNull()) throw MediaKit::Importer::Failure::writing("no room for the picture");
    for (int y = 0; y < height; ++y) {
        uint8_t* row = frame.row(y);
        // An odd height gives the extra row to the red ramp: of 1081 rows, 540 are grey and 541
        // red.
        const bool grey = y < height / 2;
        for (int x = 0; x < width; ++x) {
            // Whole-number division cuts downward: at a width of 1920, column 0 has level 0,
            // column 960 has 127 and column 1919 has 255.
            const auto v = uint8_t(x * 255 / (width - 1));
            row[x * 4 + 0] = grey ? v : 0;
            row[x * 4 + 1] = grey ? v : 0;
            // Red carries the level in both halves; only blue and green drop to 0 in the lower
            // one.
            row[x * 4 + 2] = v;
            row[x * 4 + 3] = 255;
        }
    }
    frame.tags = MediaKit::ColorTags::bt709Rgb();
    return frame;
}

std::filesystem::path writeRampVideo(const std::filesystem::path& at, const Ramp& ramp)
{
    using MediaKit::MediaWriter;
    // Checked before the old file goes: the rate is the time scale, and the length makes the picture count.
    if (ramp.rate < 1) throw MediaKit::Importer::Failure::writing("a ramp video needs at least one picture a second");
    // An infinite or NaN length has no defined conversion to the whole picture count below.
    if (!std::isfinite(ramp.seconds)) throw MediaKit::Importer::Failure::writing("a ramp video needs a length");
    std::error_code ignored;
    std::filesystem::remove(at, ignored);

    MediaWriter::Settings settings;
    settings.container = MediaWriter::Container::mov;
    MediaWriter::Video video;
    video.codec = MediaWriter::Codec::hevc;
    video.width = ramp.size.width();
    video.height = ramp.size.height();
    // Four bits a pixel with a floor: 1920 × 1080 gets 8,294,400 bits a second, while 640 × 360
    // would get 921,600 and is raised to 2,000,000. Widening to 64 bits comes before the product,
    // so large sizes don't overflow an int.
    video.bitRate = std::max<int64_t>(2'000'000, int64_t(ramp.size.width()) * ramp.size.height() * 4);
    video.expectedFrameRate = ramp.rate;
    // One tick is one picture, so picture i stands exactly at tick i.
    video.timeBase = {1, ramp.rate};
    video.constantFrameRate = true;
    video.colours = ramp.colours;
    video.fastest = true;
    // A quarter turn clockwise, as the readers take it (16.16 fixed point, w in 2.30).
    if (ramp.turned) video.displayMatrix = std::array<int32_t, 9>{0, 65536, 0, -65536, 0, 0, 0, 0, 1 << 30};
    settings.video = video;
    constexpr int soundRate = 44100;
    if (ramp.sound) settings.sounds = {MediaWriter::Sound{soundRate, 2, 128'000}};

    const MediaKit::Frame picture = rampPicture(ramp.size);
    try {
        MediaWriter writer(at, settings);
        writer.startSession(MediaKit::MediaTime{0, ramp.rate});
        // Cuts off a part picture: 0.99 s at 30 a second gives 29.
        const auto pictures = int64_t(ramp.seconds * double(ramp.rate));
        for (int64_t i = 0; i < pictures; ++i) {
            writer.appendVideo(picture, MediaKit::MediaTime{i, ramp.rate});
            if (!ramp.sound) continue;
            // Worked out from i each time, so rounding doesn't add up. At 30 pictures a second the
            // blocks start 1470 samples apart; at 24 they start at 0, 1837 and 3675.
            const int64_t first = i * soundRate / ramp.rate;
            if (auto block = tone(double(first) / soundRate, 1.0 / ramp.rate, soundRate, 2))
                writer.appendSound(0, block->samples.data(), block->frames(), MediaWriter::SampleFormat::f32,
                                   double(first) / soundRate);
        }
        // Ends at the length asked for, not at the last picture's end: 0.99 s is tick 594 of 600,
        // though 29 pictures at 30 a second fill only about 0.967 s.
        writer.endSession(MediaKit::MediaTime::fromSeconds(ramp.seconds, 600));
        writer.finish();
    } catch (const MediaKit::WriterError& error) {
        // The writer has removed its file.
        throw MediaKit::Importer::Failure::writing(error.message().empty() ? "unknown" : error.message());
    }
    return at;
}

AsyncKit::Task<std::filesystem::path> rampVideo(std::filesystem::path at, MediaKit::MediaWriter::Video::Colours colours,
                                                QSize size, bool sound, bool turned, int rate, double seconds)
{
    co_await AsyncKit::onPool();
    // A handler can't contain co_await, so the exception is kept and thrown again after the hop.
    // The caller thus goes on from the main thread on success and on failure.
    std::exception_ptr error;
    try {
        writeRampVideo(at, Ramp{colours, size, sound, turned, rate, seconds});
    } catch (...) {
        error = std::current_exception();
    }
    co_await AsyncKit::onMain();
    if (error) std::rethrow_exception(error);
    co_return at;
}

namespace {

MediaKit::Exporter::Settings fixedSettings()
{
    MediaKit::Exporter::Settings settings;
    settings.fps = 30;
    settings.codec = MediaKit::Exporter::Settings::Codec::h264;
    settings.height = std::nullopt;
    settings.sound = true;
    return settings;
}

} // namespace

std::filesystem::path writeExport(const RodeDid::Take& take, const std::filesystem::path& as)
{
    MediaKit::Exporter exporter;
    exporter.exportTake(take, RodeDid::CursorStyle{}, fixedSettings(), as, [](double) {});
    return as;
}

AsyncKit::Task<std::filesystem::path> exportTake(RodeDid::Take take, std::filesystem::path as)
{
    // The exporter moves its file over an old one only once complete, so a failed export keeps what was there.
    const MediaKit::Exporter::Settings settings = fixedSettings();
    auto exporter = std::make_shared<MediaKit::Exporter>();
    const RodeDid::CursorStyle style;
    const MediaKit::Exporter::Progress ignoring = [](double) {};
    // The take is given away here and must not be used afterwards; the path is still needed for
    // the answer.
    co_await MediaKit::Exporter::run(exporter, std::move(take), style, settings, as, ignoring);
    co_return as;
}

} // namespace VantrelApp::SelfTest
