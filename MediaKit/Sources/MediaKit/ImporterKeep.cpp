/*
 * Tries to bring a video in without encoding its pictures again. The entry point checks the
 * video's shape and length, then tries a whole-file copy that is read back and compared, and if
 * the file's ending or sound rules that out, copies the stored picture samples beside newly
 * encoded sound. The sample road has a fixed order: write the samples, finish the file, put the
 * source's edit list on it, flush it, then prove it against the stamps collected while copying. A
 * road that fails removes the destination and answers none, while a cancellation removes it and is
 * passed on to the caller.
 */
#include "MediaKit/Importer.h"

#include <MediaKit/AacAhead.h>
#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/MovieBoxes.h>
#include <MediaKit/SoundShape.h>
#include <MediaKit/VideoShape.h>

#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Task.h>

#include <FoundationKit/Log.h>
#include <FoundationKit/NumberText.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <limits>
#include <cmath>
#include <system_error>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MediaKit {

namespace {

// 64 MiB, the piece size handed to the file copy.
constexpr std::size_t copyChunk = std::size_t(64) << 20;

// Owns a file descriptor and closes it on leaving the scope. It may hold the -1 of a failed open,
// which callers check for themselves; copying is barred because two owners would close the same
// descriptor twice.
struct KeepFile {
    int fd = -1;
    explicit KeepFile(int fd) : fd(fd) {}
    ~KeepFile()
    {
        if (fd >= 0) ::close(fd);
    }
    KeepFile(const KeepFile&) = delete;
    KeepFile& operator=(const KeepFile&) = delete;
};

[[noreturn]] void throwErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Uses the steady clock, so setting the system's time during a copy does not distort the logged
// seconds.
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Serves clean-up paths and the clearing of a destination that may not exist, so a missing file or
// a failed removal is passed over instead of hiding the error being handled.
void removeQuietly(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void syncFile(const std::filesystem::path& path)
{
    KeepFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) throwErrno("open " + path.string());
    if (::fsync(file.fd) != 0) throwErrno("fsync " + path.string());
}

// The length of a file and Importer::hash of its bytes, read back from disk.
std::pair<uint64_t, uint64_t> lengthAndHash(const std::filesystem::path& path)
{
    KeepFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) throwErrno("open " + path.string());
    Importer::Hasher hasher;
    uint64_t length = 0;
    // The buffer is 4 MiB, but a read may return less, so only the bytes actually received are
    // hashed and counted.
    std::vector<uint8_t> chunk(std::size_t(4) << 20);
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk.data(), chunk.size());
        if (got < 0) {
            // A read interrupted by a signal has failed at nothing; it is tried again.
            if (errno == EINTR) continue;
            throwErrno("read " + path.string());
        }
        if (got == 0) break;
        hasher.feed(chunk.data(), std::size_t(got));
        length += uint64_t(got);
    }
    return {length, hasher.finish()};
}

} // namespace

// 29.97 becomes 30, 0.4 rounds to 0 and is raised to 1, and 120 is held to 60. Infinity and NaN
// give 1, and are caught before the cast because turning NaN into an int is undefined.
int Importer::keptFps(double frameRate)
{
    const double rounded = std::round(frameRate);
    if (!std::isfinite(rounded)) return 1;
    return int(std::clamp(rounded, 1.0, 60.0));
}

namespace {

std::string lowerExtension(const std::filesystem::path& path)
{
    std::string ending = path.extension().string();
    // The extension comes with its dot, so "Clip.MOV" gives ".MOV" and ends as "mov".
    if (!ending.empty()) ending.erase(0, 1);
    // tolower is undefined for negative values, hence the unsigned char for bytes outside ASCII.
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ending;
}

// Without a check of its own, the caller's task is asked.
bool keepCancelled(const std::function<bool()>& cancelled)
{
    return cancelled ? cancelled() : AsyncKit::isCancelled();
}

void stopWhenCancelled(const std::function<bool()>& cancelled)
{
    if (keepCancelled(cancelled)) throw AsyncKit::CancellationError();
}

} // namespace

uint64_t Importer::copyWhole(const std::filesystem::path& from, const std::filesystem::path& to,
                             const std::function<bool()>& cancelled)
{
    KeepFile in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) throwErrno("open " + from.string());
    // Creation is exclusive: a file already at the destination makes this fail instead of being
    // overwritten, so the caller has to clear the path first, as copy does.
    KeepFile out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.fd < 0) throwErrno("create " + to.string());
    std::optional<FoundationKit::CopiedWhole> copied;
    try {
        copied = FoundationKit::copyWhole(in.fd, out.fd, copyChunk, cancelled);
    } catch (const std::system_error& error) {
        // The error code is kept and the source's path added, since the inner copy only knows
        // descriptors.
        throw std::system_error(error.code(), std::string(error.what()) + " " + from.string());
    }
    // An empty result is how the inner copy reports that it was stopped.
    if (!copied) throw AsyncKit::CancellationError();
    return copied->hash;
}

std::optional<Importer::Heard> Importer::hearing(const std::filesystem::path& source)
{
    const MediaReader reader(source);
    Heard heard;
    bool first = true;
    for (std::size_t i = 0; i < reader.soundTracks().size(); ++i) {
        const auto& track = reader.soundTracks()[i];
        const auto boxes = MovieBoxes::track(track.id, source);
        // A track whose boxes cannot be read is taken as enabled; only one plainly marked as
        // disabled is left out.
        if (boxes && !boxes->enabled()) continue;
        // The lateness is measured once, on the first enabled track, and then applied to every
        // track that is kept.
        if (first) heard.lateness = lateness(track.id, source);
        first = false;
        // A track that gives no duration of its own is laid for the length of the whole file.
        SoundLanes::Segment whole{0, track.duration > 0 ? track.duration : reader.duration(), heard.lateness};
        // The index counts all of the reader's sound tracks, disabled ones included. If the first
        // of two is disabled, the second is still passed as 1.
        heard.tracks.push_back({source, int(i), {whole}, {}});
    }
    if (heard.tracks.empty()) return std::nullopt;
    return heard;
}

std::optional<std::string> Importer::whyNotCopied(const std::filesystem::path& source,
                                                  const std::optional<SoundShape>& sound)
{
    if (!copiedKinds().contains(lowerExtension(source))) return "a file of another kind";
    // Without sound the ending alone decides.
    if (!sound) return std::nullopt;
    return sound->refusal();
}

// Returns none itself, so a caller can remove the file, log the reason and give up in a single
// return statement.
std::optional<Importer::Kept> Importer::forget(const std::filesystem::path& destination, const std::string& reason)
{
    removeQuietly(destination);
    qCInfo(log(), "a video not kept as it was (%s): written again", reason.c_str());
    return std::nullopt;
}

// Answers none before touching the destination when the file may not be copied whole, which lets
// keep try the sample road. Once the copy is made, a mismatch throws instead, and keep then gives
// up without trying the samples.
std::optional<Importer::Kept> Importer::copy(const std::filesystem::path& source,
                                             const std::filesystem::path& destination, const Kept& making,
                                             const std::function<bool()>& cancelled, const Copier& copier)
{
    const auto sourceVideo = VideoShape::of(source);
    const auto sourceSound = SoundShape::of(source);
    if (const auto reason = whyNotCopied(source, sourceSound)) {
        qCInfo(log(), "not only copied, its sound written again: %s", reason->c_str());
        return std::nullopt;
    }

    stopWhenCancelled(cancelled);
    const auto start = std::chrono::steady_clock::now();
    // Needed by the default copier, which refuses to write over an existing file.
    removeQuietly(destination);
    uint64_t sourceHash = 0;
    try {
        // The check is wrapped so that the copier gets a callable one even when the caller passed
        // none; the calling task is asked then.
        sourceHash = copier(source, destination, [&cancelled] { return keepCancelled(cancelled); });
    } catch (const AsyncKit::CancellationError&) {
        removeQuietly(destination);
        throw;
    }
    stopWhenCancelled(cancelled);

    // Shapes alone would pass media cut short behind an index at the front: the bytes must be the source's.
    syncFile(destination);
    // The file has been flushed and is now read in full. The copier's hash covers the bytes it
    // read from the source, so equal hashes tie the two files together without reading the source
    // again.
    const auto [length, readBack] = lengthAndHash(destination);
    const Failure differs = Failure::writing("what was copied did not read the same");
    if (length != std::filesystem::file_size(source) || readBack != sourceHash) throw differs;
    // A source without a video shape is refused too; otherwise two missing shapes would count as
    // equal.
    if (VideoShape::of(destination) != sourceVideo || !sourceVideo) throw differs;
    if (SoundShape::of(destination) != sourceSound) throw differs;

    qCInfo(log(), "only copied, its sound as it was, in %s s", FoundationKit::fixedText(secondsSince(start), 2).c_str());
    // Size, duration and rate are the source's, worked out by keep; only the sound is settled
    // here.
    Kept kept = making;
    kept.sound = sourceSound.has_value();
    return kept;
}

namespace {

using KeepFormat = std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)>;

// The source's edit list put on the copy's video track, its durations in the copy's movie time scale.
std::optional<std::string> keepEdits(const std::filesystem::path& source, int sourceTrack,
                                     const std::filesystem::path& copy)
{
    // The copy's video is looked up as track 1, while the source's track may have any number.
    const auto from = MovieBoxes::track(sourceTrack, source);
    const auto to = MovieBoxes::track(1, copy);
    if (!from || !to) return "its boxes could not be read";
    // Without a list the source presents its media at the media's own times; so does the writer's list.
    if (!from->edits) return std::nullopt;
    // Both scales are needed below, one of them as a divisor.
    if (from->movieTimescale == 0 || to->movieTimescale == 0) return "its boxes could not be read";
    // Only the durations are converted, because they count in the movie's time scale: 300 at 600
    // is half a second and becomes 500 at 1000. The media times stay as they are, since they count
    // in the media's own scale and the writer is given the source's time base.
    auto edits = *from->edits;
    for (auto& edit : edits)
        edit.duration = uint64_t(std::llround(double(edit.duration) * to->movieTimescale / from->movieTimescale));
    return MovieBoxes::replaceEdits(copy, 1, edits);
}

} // namespace

// Returns none without a log line when the source cannot be opened or has no video stream. Errors
// thrown further down, by the sound, the writer or the edit list, are left to keep, which removes
// the half-made file.
std::optional<Importer::Kept> Importer::keepSamples(const std::filesystem::path& source,
                                                    const std::filesystem::path& destination, const Kept& making,
                                                    const Proof& proving, const std::function<bool()>& cancelled)
{
    detail::quietLibraries();
    AVFormatContext* opened = nullptr;
    AVDictionary* options = nullptr;
    // Samples at their stored times: the source's edit list is put on the copy afterwards.
    av_dict_set(&options, "ignore_editlist", "1", 0);
    const int status = avformat_open_input(&opened, source.c_str(), nullptr, &options);
    // Freed before the status is looked at, so a failed open does not leak the options.
    av_dict_free(&options);
    if (status < 0) return std::nullopt;
    KeepFormat format(opened, [](AVFormatContext* f) { avformat_close_input(&f); });
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return std::nullopt;
    const AVStream* video = nullptr;
    // The first video stream is taken, passing over attached pictures such as cover art, which
    // FFmpeg also lists as video.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (!video && format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(format->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            video = format->streams[i];
    if (!video) return std::nullopt;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (format->streams[i] != video) format->streams[i]->discard = AVDISCARD_ALL;

    MediaWriter::CopiedVideo copied;
    // A plain pointer until it is handed to copied below, so a failure before that has to free it
    // here; the free function accepts null.
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    if (!parameters || avcodec_parameters_copy(parameters, video->codecpar) < 0) {
        avcodec_parameters_free(&parameters);
        return std::nullopt;
    }
    copied.parameters.reset(parameters, [](AVCodecParameters* p) { avcodec_parameters_free(&p); });
    copied.timeBaseNum = video->time_base.num;
    copied.timeBaseDen = video->time_base.den;
    // The matrix holds the rotation and mirroring. The samples are copied as stored, so without it
    // a video filmed upright could appear on its side.
    if (const uint8_t* matrix = av_stream_get_side_data(video, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
        std::array<int32_t, 9> values{};
        std::memcpy(values.data(), matrix, sizeof values);
        copied.displayMatrix = values;
    }

    removeQuietly(destination);
    // The proof's source pictures are decoded while the copy is made.
    const SourcePicturesAhead proofPictures(source);
    const auto heard = hearing(source);
    MediaWriter::Settings settings;
    settings.container = MediaWriter::Container::mov;
    settings.copiedVideo = copied;
    // The writer gets a sound track only when there is something to hear. It is the track numbered
    // 0 in the pour calls below.
    if (heard) settings.sounds.push_back(MediaWriter::Sound{});
    MediaWriter writer(destination, settings);
    writer.startSession(MediaTime{0, 600});
    // The sound is known whole: it is encoded ahead, on a thread of its own, while the samples are copied. One
    // piece, one encoder: pieces joined later sound coarser after each join.
    std::optional<AacAhead> sound;
    AacAhead::Pieces whole;
    whole.frames = std::numeric_limits<int>::max();
    if (heard) sound.emplace(heard->tracks, making.duration, MediaWriter::Sound{}, whole);

    std::vector<Stamp> stamps;
    const auto start = std::chrono::steady_clock::now();
    // Seconds in one unit of the stream's time base. At 1/600 a picture at 1800 stands at 3 s, and
    // after it the sound is poured up to 2 s.
    const double tick = av_q2d(video->time_base);
    detail::PacketPtr packet(av_packet_alloc());
    // Set once a packet has really been written; a file whose packets yield none must not be
    // finished as a video.
    bool appended = false;
    // Each sample is written once the next is known, with the length the source stores.
    detail::StoredLengths lengths(*video);
    auto append = [&](detail::PacketPtr ready) {
        // Nothing is ready while the newest sample still waits for the one after it.
        if (!ready) return;
        if (!writer.appendPacket(*ready))
            throw Failure::writing(writer.failure() ? writer.failure()->message() : "a picture was refused");
        appended = true;
        // The sound follows the pictures a second behind, so neither waits long for the other.
        if (sound && ready->pts != AV_NOPTS_VALUE && !sound->pour(writer, 0, ready->pts * tick - 1))
            throw Failure::writing(writer.failure() ? writer.failure()->message() : "the sound was refused");
    };
    int read = 0;
    while ((read = av_read_frame(format.get(), packet.get())) >= 0) {
        stopWhenCancelled(cancelled);
        if (packet->stream_index == video->index) {
            // Stamped before the packet is moved away, as the move leaves it blank. These stamps
            // are what the proof later compares with the samples read back. A packet without data
            // gets none.
            if (auto stamp = Stamp::of(*packet, video->time_base.num, video->time_base.den)) stamps.push_back(*stamp);
            detail::PacketPtr taken(av_packet_alloc());
            if (!taken) throw std::bad_alloc();
            // The sample has to outlive this turn of the loop, so its contents move to a packet of
            // their own and the reading packet is free for the next read.
            av_packet_move_ref(taken.get(), packet.get());
            append(lengths.take(std::move(taken)));
        }
        // Releases packets of other streams; for one already moved from, it does nothing.
        av_packet_unref(packet.get());
    }
    // The last sample has no successor and is still held back, so it is written here, but only
    // when the file was read to its end.
    if (read == AVERROR_EOF) append(lengths.last());
    // A read error counts the same as having no picture: a video cut short must not pass as kept.
    // The writer is cancelled before its file is removed.
    if (read != AVERROR_EOF || !appended) {
        writer.cancel();
        return forget(destination, "it had no picture to keep");
    }
    // During the loop the sound stays a second behind the pictures; this pours the rest, up to the
    // full duration.
    if (sound && !sound->pour(writer, 0, making.duration))
        throw Failure::writing(writer.failure() ? writer.failure()->message() : "the sound was refused");
    writer.endSession(MediaTime::fromSeconds(making.duration));
    try {
        writer.finish();
    } catch (const WriterError&) {
        // Only the writer's own error is answered here; anything else thrown goes on to keep.
        return forget(destination, "it could not be finished");
    }
    // The edit list is changed in the finished file's boxes, so this has to follow finish. It also
    // has to come before the flush and the proof, so that both cover the file in its final form.
    if (const auto why = keepEdits(source, video->id, destination)) return forget(destination, *why);
    syncFile(destination);
    const double copying = secondsSince(start);
    stopWhenCancelled(cancelled);
    // The source pictures decoded ahead still stand at this point, so the proof can take them from
    // there. They must not go out of scope before this call.
    if (!proving(destination, stamps, source)) return forget(destination, "what was kept did not read back the same");
    qCInfo(log(), "kept as it was: %ld pictures in %s s, proven in %s s", long(stamps.size()),
           FoundationKit::fixedText(copying, 2).c_str(), FoundationKit::fixedText(secondsSince(start) - copying, 2).c_str());
    Kept kept = making;
    kept.sound = heard.has_value();
    return kept;
}

// Anything already at the destination may be removed, so the path must not hold a file worth
// keeping. An early none, before either road starts, leaves it untouched.
std::optional<Importer::Kept> Importer::keep(const std::filesystem::path& source,
                                             const std::filesystem::path& destination, const Proof& proving,
                                             const std::function<bool()>& cancelled, const Copier& copier)
{
    try {
        const auto shape = VideoShape::of(source);
        if (!shape) return std::nullopt;
        // A shape that refuses rules out both roads, as the sample road would store the same
        // picture format.
        if (const auto refusal = shape->refusal()) {
            qCInfo(log(), "a video written again: %s", refusal->c_str());
            return std::nullopt;
        }
        const double duration = MediaReader(source).duration();
        // A length of exactly 0.05 s is refused as well. The duration has to be finite because it
        // later sets how far the sound is poured and where the session ends.
        if (!std::isfinite(duration) || !(duration > 0.05)) return std::nullopt;

        Kept making;
        making.size = shape->upright();
        making.duration = duration;
        making.fps = keptFps(shape->frameRate);
        // None from the whole copy means it was not allowed, and the samples are tried; an
        // exception from it skips them and lands in the handlers below.
        if (auto whole = copy(source, destination, making, cancelled, copier)) return whole;
        return keepSamples(source, destination, making, proving, cancelled);
    } catch (const AsyncKit::CancellationError&) {
        removeQuietly(destination);
        throw;
    } catch (const std::exception& error) {
        return forget(destination, error.what());
    }
}

} // namespace MediaKit
