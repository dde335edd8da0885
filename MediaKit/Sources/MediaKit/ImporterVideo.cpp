/*
 * Writes a video again as HEVC at a constant frame rate, with its sound when that can be read. The
 * source is opened and measured first, then size, rate and bit rate are fixed, and the writer is
 * set up from them. One loop then steps through the output frames, picks the decoded picture on
 * screen at each and lets the sound follow. Reader and writer errors caught on the way leave as
 * Importer::Failure, a cancel as CancellationError.
 */
#include "MediaKit/Importer.h"

#include <MediaKit/ExportSound.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/VideoReader.h>

#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Cores.h>
#include <AsyncKit/Task.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace MediaKit {

namespace {

// The smallest side libx265 takes.
constexpr int hevcLeast = 16;

bool videoCancelled(const std::function<bool()>& cancelled)
{
    return cancelled ? cancelled() : AsyncKit::isCancelled();
}

Importer::Failure writerFailure(const WriterError& error, const std::string& otherwise = "unknown")
{
    if (error.kind() == WriterError::Kind::videoSetUp) return Importer::Failure::writing("the video could not be set up");
    return Importer::Failure::writing(error.detail().empty() ? otherwise : error.detail());
}

// appendVideo and pour only answer false, so the cause is asked of the writer; otherwise is the
// text when it has none.
Importer::Failure refusedBy(const MediaWriter& writer, const std::string& otherwise)
{
    if (const auto failure = writer.failure()) return writerFailure(*failure, otherwise);
    return Importer::Failure::writing(otherwise);
}

// Frames a second as the file states them: its average rate, else the rate of its stamps.
double statedRate(const MediaReader::VideoTrack& track)
{
    if (track.frameRate > 0) return track.frameRate;
    return track.minFrameDuration > 0 ? 1 / track.minFrameDuration : 0;
}

} // namespace

FoundationKit::Size Importer::writtenSize(FoundationKit::Size render)
{
    auto side = [](double value) {
        const double whole = std::isfinite(value) ? std::trunc(value) : 0;
        // Clamped before the cast, since casting a double that does not fit is undefined; clearing
        // the lowest bit then makes it even. 1081.6 becomes 1080, while 9 becomes 8 and is then
        // raised to 16, as is a NaN.
        const long long even = std::max(2LL, static_cast<long long>(std::clamp(whole, 0.0, 1e9)) & ~1LL);
        return double(std::max<long long>(hevcLeast, even));
    };
    return {side(render.width), side(render.height)};
}

int64_t Importer::bitRate(int fps, int width, int height)
{
    // 3840 x 2160 at 60 gives about 34.8 million bits a second. 1920 x 1080 at 30 would give 4.35
    // million and is raised to 8 million. The area is multiplied as int64_t so that it cannot
    // overflow an int.
    const double rate = double(fps) * double(int64_t(width) * height) * 0.07;
    return int64_t(std::clamp(rate, 8'000'000.0, 80'000'000.0));
}

Importer::Kept Importer::video(const std::filesystem::path& source, const std::filesystem::path& destination,
                               const std::function<void(double)>& progress, const std::function<bool()>& cancelled)
{
    const std::string name = source.filename().string();
    std::optional<MediaReader> media;
    try {
        media.emplace(source);
    } catch (const ReaderError&) {
        throw Failure::notOne(name);
    }
    if (media->videoTracks().empty()) throw Failure::notOne(name);
    const double duration = media->duration();
    // The duration sets the number of frames and is divided by for the progress, so it must be
    // finite and above zero.
    if (!std::isfinite(duration) || !(duration > 0.05)) throw Failure::reading(name, "it is too short");

    // The reader stands each picture upright (mirrored first where the file says so) in the usual colours.
    std::optional<VideoReader> reader;
    try {
        reader.emplace(source);
    } catch (const ReaderError&) {
        throw Failure::reading(name, "its video cannot be decoded");
    }
    const auto& track = reader->track();
    if (!track.turns && !track.mirroredTurns)
        qCInfo(log(), "its picture is placed other than by quarter turns or a mirror: written as stored");
    const int fps = keptFps(statedRate(track));
    const FoundationKit::Size size = writtenSize(reader->plan().renderSize);
    const int width = int(size.width), height = int(size.height);

    std::optional<Heard> heard;
    try {
        heard = hearing(source);
    } catch (const ReaderError&) {
        // Sound that cannot be read does not stop the import: the video is written silent and the
        // result says it has no sound.
        heard.reset();
    }

    MediaWriter::Video video;
    video.codec = MediaWriter::Codec::hevc;
    video.width = width;
    video.height = height;
    video.bitRate = bitRate(fps, width, height);
    video.expectedFrameRate = fps;
    video.maxKeyFrameInterval = 2;
    video.allowFrameReordering = false;
    // With one tick a frame, the stamp of frame k is simply k.
    video.timeBase = MediaTime{1, fps};
    video.constantFrameRate = true;
    MediaWriter::Settings settings;
    settings.video = video;
    if (heard) settings.sounds.push_back(MediaWriter::Sound{});
    settings.threads = std::max(1, AsyncKit::usableCores());
    std::optional<MediaWriter> writer;
    try {
        writer.emplace(destination, settings);
    } catch (const WriterError& error) {
        throw writerFailure(error);
    }
    writer->startSession(MediaTime{0, fps});
    std::optional<ExportSound> sound;
    if (heard) sound.emplace(heard->tracks, 0, duration);

    // A constant rate: frame k, at k / fps, is the picture on screen then.
    const auto frames = std::max<int64_t>(1, int64_t(std::ceil(duration * fps - 1e-6)));
    std::optional<VideoReader::Sample> current;
    std::optional<VideoReader::Sample> coming;
    bool appended = false;
    try {
        coming = reader->next();
        for (int64_t k = 0; k < frames; ++k) {
            if (videoCancelled(cancelled)) throw AsyncKit::CancellationError();
            const double t = double(k) / fps;
            // Moves on to the last picture that starts at or before t. From 60 to 30 frames a
            // second every other picture is skipped; from 15 to 30 each is written twice. The
            // first picture is taken even if it starts later, so the opening frames are not empty.
            while (coming && (!current || coming->time <= t + 1e-6)) {
                current = std::move(coming);
                coming = reader->next();
            }
            // Reached only if the reader gave no picture at all, as current stays filled after the
            // first. The test on appended below then reports it.
            if (!current) break;
            if (!writer->appendVideo(current->frame, MediaTime{k, fps})) throw refusedBy(*writer, "a picture was refused");
            appended = true;
            const double f = t / duration;
            if (progress) progress(f <= 0 ? 0 : 0.98 * std::min(f, 1.0));
            // The sound follows the pictures a second behind, so neither waits long for the other.
            if (sound && !sound->pour(*writer, 0, t - 1)) throw refusedBy(*writer, "the sound was refused");
        }
        if (!appended) throw Failure::reading(name, "there is no picture in it");
        // Pours the sound still held back by the one-second lag, before the session is ended.
        if (sound && !sound->pour(*writer, 0, duration)) throw refusedBy(*writer, "the sound was refused");
    } catch (const ReaderError& error) {
        throw Failure::reading(name, error.detail().empty() ? "unknown" : error.detail());
    }
    // Ends at the source's duration and not at the last frame's end: the 61 frames of a 2.01 s
    // video would reach 2.033 s.
    writer->endSession(MediaTime::fromSeconds(duration, 600));
    try {
        writer->finish();
    } catch (const WriterError& error) {
        throw writerFailure(error);
    }
    return {size, duration, fps, heard.has_value()};
}

} // namespace MediaKit
