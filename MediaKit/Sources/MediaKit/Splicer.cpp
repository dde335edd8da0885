/*
 * Writes single videos and stills again as HEVC movies for the splice, and turns reader and writer
 * errors into Splicer::Failure. Pictures flow from a VideoReader through SplicerWriting::placed,
 * which sets them in a black frame, into a MediaWriter; a still goes to the writer directly. Both
 * writing paths need the same order of calls: start the session, append, end the session, finish.
 * Nothing is kept between calls, so each run owns its own reader and writer. Cancellation passes
 * through as AsyncKit::CancellationError and is not turned into a Failure.
 */
#include "MediaKit/Splicer.h"

#include <MediaKit/SplicerWriting.h>

#include <MediaKit/ImageKernels.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/UsualLook.h>
#include <MediaKit/VideoReader.h>

#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Cores.h>
#include <AsyncKit/Task.h>

#include <FoundationKit/Uuid.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>

namespace MediaKit {

namespace {

std::string splicerFailureText(Splicer::Failure::Kind kind, const std::string& detail)
{
    switch (kind) {
    case Splicer::Failure::Kind::noVideo: return detail + " has no video to add.";
    case Splicer::Failure::Kind::writing: return "The recordings could not be put together: " + detail;
    }
    // Reached only by a value outside the enum, which then has an empty message.
    return {};
}

// A set-up error gets a fixed sentence and loses its detail; any other keeps its detail, or says
// "unknown" when that is empty.
Splicer::Failure splicerWriterFailure(const WriterError& error)
{
    if (error.kind() == WriterError::Kind::videoSetUp) return Splicer::Failure::writing("the video could not be set up");
    return Splicer::Failure::writing(error.detail().empty() ? "unknown" : error.detail());
}

// The reason a writer gives for a refused append: its own failure when it has one.
Splicer::Failure refused(const MediaWriter& writer, const std::string& otherwise)
{
    if (const auto failure = writer.failure()) return splicerWriterFailure(*failure);
    return Splicer::Failure::writing(otherwise);
}

} // namespace

// The message is built from the members, not the parameter, which has been moved from by then.
// This relies on kind_ and detail_ being declared before message_. Storing the text lets what()
// hand out a pointer that lives as long as the failure.
Splicer::Failure::Failure(Kind kind, std::string detail)
    : kind_(kind), detail_(std::move(detail)), message_(splicerFailureText(kind_, detail_))
{
}

std::string Splicer::tag()
{
    std::string text = FoundationKit::Uuid::random().toString().substr(0, 8);
    // std::tolower is undefined for negative values, so each character goes in as unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// An empty `turns` counts as turned, so a matrix that has no plain number of turns is handled like
// a rotation.
bool Splicer::isTurned(const MediaReader::VideoTrack& track) { return !track.turns || *track.turns != 0; }

bool Splicer::inOtherColours(const MediaReader::VideoTrack& track) { return UsualLook::isNeeded({track.tags}); }

int64_t Splicer::refitBitRate(int width, int height)
{
    // 1920 × 1080 gives 8,709,120 bit/s; 1280 × 720 gives 3,870,720 and is raised to 8,000,000;
    // 7680 × 4320 gives about 139 million and is cut to 80,000,000. Widening before the
    // multiplication keeps large sizes from overflowing int.
    const double rate = double(int64_t(width) * height) * 60 * 0.07;
    return int64_t(std::clamp(rate, 8'000'000.0, 80'000'000.0));
}

void Splicer::refit(const std::filesystem::path& source, int track, FoundationKit::Size size, FoundationKit::Rect in,
                    const std::filesystem::path& destination, const std::function<void(double)>& progress,
                    const std::function<bool()>& cancelled, const std::optional<MediaWriter::Video>& form)
{
    const int width = int(size.width), height = int(size.height);
    std::optional<VideoReader> reader;
    double duration = 0;
    try {
        duration = MediaReader(source).duration();
        VideoReader::Options options;
        options.track = track;
        reader.emplace(source, options);
    } catch (const ReaderError&) {
        throw Failure::writing("the video could not be read");
    }
    // A source of no length still gets 0.02 s, so the progress division below has no zero divisor
    // and the session does not end where it starts.
    const double lasts = std::max(duration, 0.02);

    MediaWriter::Video video;
    video.codec = MediaWriter::Codec::hevc;
    video.width = width;
    video.height = height;
    video.bitRate = refitBitRate(width, height);
    video.maxKeyFrameInterval = 2;
    video.allowFrameReordering = false;
    const MediaTime tick = reader->track().timeBase;
    // The source's own ticks, so every picture keeps its time exactly.
    if (tick.value > 0 && tick.timescale > 0) video.timeBase = tick;
    // 29.97 becomes 30, and a rate that would round to 0 becomes 1. An unknown rate leaves the
    // writer's default.
    if (reader->track().frameRate > 0) video.expectedFrameRate = std::max(1, int(std::lround(reader->track().frameRate)));
    // A given form replaces every setting above, time base and size included. Later steps
    // therefore ask the writer for the frame size and `video` for the timescale. `place` still
    // comes from `size`, so the two sizes must agree for the picture to land where it is meant to.
    if (form) video = *form;
    MediaWriter::Settings settings;
    settings.video = video;
    settings.threads = std::max(1, AsyncKit::usableCores());
    std::optional<MediaWriter> writer;
    try {
        writer.emplace(destination, settings);
    } catch (const WriterError& error) {
        throw splicerWriterFailure(error);
    }
    writer->startSession(MediaTime{0, video.timeBase.timescale});

    // Where the picture goes, in output pixels from the top left.
    const QRect place(int(std::lround(in.minX() * size.width)), int(std::lround(in.minY() * size.height)),
                      int(std::lround(in.width() * size.width)), int(std::lround(in.height() * size.height)));
    try {
        while (auto sample = reader->next()) {
            if (SplicerWriting::stopAsked(cancelled)) throw AsyncKit::CancellationError();
            // Pictures before the start (a source's lead-in) are not shown.
            if (sample->time < 0) continue;
            const Frame out = SplicerWriting::placed(sample->frame, writer->videoWidth(), writer->videoHeight(), place);
            // A refused picture is passed over as long as the writer reports no failure of its
            // own; only such a failure ends the run.
            if (!writer->appendVideo(out, MediaTime::fromSeconds(sample->time, video.timeBase.timescale)) &&
                writer->failure())
                throw refused(*writer, "a picture was refused");
            // A picture may be timed past the length the file states, so the fraction is held to
            // 1.
            if (progress) progress(std::min(sample->time / lasts, 1.0));
        }
    } catch (const ReaderError& error) {
        throw Failure::writing(error.message());
    }
    // The end is the source's length, not the time of its last picture. In 600ths of a second, 2.5
    // s is 1500 and the 0.02 s minimum is 12.
    writer->endSession(MediaTime::fromSeconds(lasts, 600));
    try {
        writer->finish();
    } catch (const WriterError& error) {
        throw splicerWriterFailure(error);
    }
}

// The picture is handed over at its own size; any scaling to `size` is left to the writer.
void Splicer::write(const Frame& picture, MediaTime lasting, FoundationKit::Size size,
                    const std::filesystem::path& destination)
{
    MediaWriter::Video video;
    video.codec = MediaWriter::Codec::hevc;
    video.width = int(size.width);
    video.height = int(size.height);
    video.bitRate = 20'000'000;
    video.allowFrameReordering = false;
    MediaWriter::Settings settings;
    settings.video = video;
    settings.threads = std::max(1, AsyncKit::usableCores());
    std::optional<MediaWriter> writer;
    try {
        writer.emplace(destination, settings);
    } catch (const WriterError& error) {
        throw splicerWriterFailure(error);
    }
    // Written as BT.709 whatever the picture said of its colours: its values pass unchanged.
    Frame retagged = picture;
    retagged.tags = ColorTags::bt709Rgb();
    writer->startSession(MediaTime{0, 600});
    // A null picture never reaches the writer. Unlike in refit, every refusal is fatal here,
    // because this is the movie's only picture.
    if (retagged.isNull() || !writer->appendVideo(retagged, MediaTime{0, 600}))
        throw refused(*writer, "the picture was refused");
    writer->endSession(lasting);
    try {
        writer->finish();
    } catch (const WriterError& error) {
        throw splicerWriterFailure(error);
    }
}

// The picture drawn into `place` (whole pixels, y from the top) of a black frame of width × height.
Frame SplicerWriting::placed(const Frame& picture, int width, int height, const QRect& place)
{
    // A BGRA picture that already fills the whole frame needs no drawing, only new colour tags.
    if (place == QRect(0, 0, width, height) && picture.width() == width && picture.height() == height &&
        picture.format() == Frame::Format::bgra8) {
        Frame same = picture;
        same.tags = ColorTags::bt709Rgb();
        return same;
    }
    Frame out(width, height);
    out.fill(0, 0, 0, 255);
    out.tags = ColorTags::bt709Rgb();
    // A rectangle that rounds to less than one pixel leaves the frame black.
    if (place.width() < 1 || place.height() < 1) return out;
    const Frame scaled = picture.width() == place.width() && picture.height() == place.height()
                             ? picture
                             : ImageKernels::scaled(picture, place.width(), place.height());
    // Columns are clipped to the frame. A place at x −10 and 100 wide in a frame 80 wide gives x0
    // = 0 and x1 = 80, and copying starts at column 10 of the scaled picture.
    const int x0 = std::max(0, place.x()), x1 = std::min(width, place.x() + place.width());
    // Without this a place wholly outside would give a negative width, which turns huge as a
    // size_t in the copy below.
    if (x1 <= x0) return out;
    for (int y = std::max(0, place.y()); y < std::min(height, place.y() + place.height()); ++y)
        std::memcpy(out.row(y) + x0 * 4, scaled.row(y - place.y()) + (x0 - place.x()) * 4, std::size_t(x1 - x0) * 4);
    return out;
}

// A given function replaces the calling task's own state; the two are not combined.
bool SplicerWriting::stopAsked(const std::function<bool()>& cancelled)
{
    return cancelled ? cancelled() : AsyncKit::isCancelled();
}


} // namespace MediaKit
