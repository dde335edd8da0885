/*
 * Turns a video track's size, orientation and colour tags into a Plan, and turns decoded frames
 * into 8-bit BGRA by following that Plan. plan() makes the decision once per track; apply() only
 * carries it out, so the two must agree on what each shape means. look() keeps a plan only when
 * colours must change. Generator opens a VideoReader for stills, takes its size limit from the
 * reader's plan or the fitting size, and turns reader errors into missing pictures.
 */
#include <MediaKit/Upright.h>

#include <MediaKit/EngineItem.h>
#include <MediaKit/ImageKernels.h>
#include <MediaKit/UsualLook.h>
#include <MediaKit/VideoReader.h>

#include <algorithm>
#include <cmath>

namespace MediaKit::Upright {

using FoundationKit::Size;

Plan plan(const MediaReader::VideoTrack& track, std::optional<Size> fitting)
{
    Plan result;
    result.renderSize = track.naturalSize;
    // The duration stays positive even when the track reports zero or less.
    result.frameDuration = track.minFrameDuration > 0 ? track.minFrameDuration : 1.0 / 30;
    if (!track.turns && !track.mirroredTurns) return result;  // skewed or scaled: left as stored, whatever its colours
    const bool mirrored = !track.turns;
    const int turns = mirrored ? *track.mirroredTurns : *track.turns;
    const bool needed = UsualLook::isNeeded({track.tags});
    // A mirrored track goes on even with zero turns and usual colours, since it still has to be
    // flipped.
    if (turns == 0 && !mirrored && !needed) return result;
    result.turns = turns;
    result.mirrored = mirrored;
    // An odd number of quarter turns swaps the sides: 1920 × 1080 turned once is 1080 × 1920. The
    // fitting below is measured against this turned size.
    const Size upright = turns & 1 ? Size{track.naturalSize.height, track.naturalSize.width} : track.naturalSize;
    if (needed) {
        result.shape = Plan::Shape::usualLook;
        result.renderSize = UsualLook::size(upright, fitting);
    } else {
        result.shape = Plan::Shape::plain;
        result.renderSize = upright;
    }
    return result;
}

Frame apply(const Plan& plan, const Frame& stored)
{
    // Mirroring must come before the turn, because with an odd number of turns the other order
    // gives a different picture.
    const Frame decoded = plan.mirrored && plan.shape != Plan::Shape::none ? ImageKernels::mirrored(stored) : stored;
    switch (plan.shape) {
    case Plan::Shape::usualLook:
        return UsualLook::draw(&decoded, plan.turns, static_cast<int>(plan.renderSize.width),
                               static_cast<int>(plan.renderSize.height));
    case Plan::Shape::plain: return UsualLook::upright(decoded, plan.turns);
    case Plan::Shape::none: break;
    }
    if (decoded.format() == Frame::Format::bgra8) return decoded;
    // Stored colours, only narrowed to 8 bits.
    Frame narrow(decoded.width(), decoded.height());
    narrow.tags = decoded.tags;
    for (int y = 0; y < decoded.height(); ++y) {
        const auto* in = reinterpret_cast<const uint16_t*>(decoded.row(y));
        uint8_t* out = narrow.row(y);
        for (int x = 0; x < decoded.width(); ++x, in += 4, out += 4) {
            // Red and blue swap places, as the input is RGBA and the output BGRA. Since 65535 =
            // 255 · 257, adding 128 before dividing rounds to the nearest code: 128 gives 0, 129
            // gives 1, 65535 gives 255.
            out[0] = uint8_t((in[2] + 128) / 257);
            out[1] = uint8_t((in[1] + 128) / 257);
            out[2] = uint8_t((in[0] + 128) / 257);
            out[3] = 255;
        }
    }
    return narrow;
}

std::optional<Plan> look(const std::filesystem::path& path)
{
    try {
        const MediaReader reader(path);
        if (reader.videoTracks().empty()) return std::nullopt;
        const Plan result = plan(reader.videoTracks().front());
        if (result.shape == Plan::Shape::usualLook) return result;
    } catch (const ReaderError&) {
    }
    return std::nullopt;
}

void showInTheUsualColours(VideoReader* reader)
{
    if (!reader) return;
    if (const auto usual = look(reader->path())) reader->setPlan(*usual);
}

void showInTheUsualColours(const std::shared_ptr<EngineItem>& item)
{
    if (item) item->wantUsualLook();
}

Generator::Generator(std::filesystem::path path, std::optional<Size> fitting, int threads)
{
    try {
        VideoReader::Options options;
        options.fitting = fitting;
        options.threads = std::max(1, threads);
        reader_ = std::make_unique<VideoReader>(path, options);
        usualLook_ = reader_->plan().shape == Plan::Shape::usualLook;
    } catch (const ReaderError&) {
        // With no reader, picture() returns nothing on every call.
        reader_.reset();
    }
    if (usualLook_) maximumSize_ = reader_->plan().renderSize;
    else if (fitting && fitting->width > 0 && fitting->height > 0) maximumSize_ = fitting;
}

Generator::Generator() = default;
Generator::~Generator() = default;

std::optional<Frame> Generator::picture(double seconds, double toleranceBefore, double toleranceAfter)
{
    if (!reader_) return std::nullopt;
    try {
        auto sample = reader_->frame(seconds, toleranceBefore, toleranceAfter);
        if (!sample) return std::nullopt;
        Frame picture = std::move(sample->frame);
        // Usual-look pictures skip this, as their limit is already the plan's render size.
        if (!usualLook_ && maximumSize_) {
            // The plain kind: keep the aspect, shrink to the maximum size.
            const double s = std::min({maximumSize_->width / picture.width(), maximumSize_->height / picture.height(), 1.0});
            if (s < 1) {
                // At least one pixel stays on each side: 4000 × 2 limited to 100 × 100 would
                // otherwise round to a height of 0.
                const int width = std::max(1, static_cast<int>(std::lround(picture.width() * s)));
                const int height = std::max(1, static_cast<int>(std::lround(picture.height() * s)));
                // Lanczos over a 1080p picture shrunk tenfold costs more than decoding it: halve it first.
                while (picture.width() >= 2 * width && picture.height() >= 2 * height)
                    picture = ImageKernels::halved(picture);
                // Halving stops before either side falls below its target, so this step never
                // enlarges. For 1920 × 1080 limited to 240 × 240, s is 0.125 and the target 240 ×
                // 135, reached after three halvings.
                picture = ImageKernels::scaled(picture, width, height);
            }
        }
        return picture;
    } catch (const ReaderError&) {
        return std::nullopt;
    }
}

std::unique_ptr<Generator> generator(const std::filesystem::path& path, std::optional<Size> fitting, int threads)
{
    return std::make_unique<Generator>(path, fitting, threads);
}

} // namespace MediaKit::Upright
