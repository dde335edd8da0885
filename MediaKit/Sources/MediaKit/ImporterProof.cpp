/*
 * Decides whether a copied video may stand in for its source, and lets a source's comparison
 * pictures be decoded ahead of time. proves runs three checks in order and stops at the first that
 * fails: the track's boxes, the stamps and content hashes of the video packets, then five decoded
 * pictures. Each file is opened afresh by the helper that needs it. SourcePicturesAhead decodes
 * the source's five pictures on its own thread and puts itself in a mutex-guarded list, where
 * picturesDiffer finds it by path. Cancellation leaves as an exception, so it is not mistaken for
 * a failed proof.
 */
#include "MediaKit/Importer.h"

#include <FoundationKit/FileCopy.h>

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/MovieBoxes.h>
#include <MediaKit/Upright.h>

#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Cores.h>
#include <AsyncKit/Task.h>

#include <FoundationKit/Log.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <future>
#include <optional>
#include <memory>
#include <mutex>
#include <vector>

namespace MediaKit {

namespace {

using FormatPtr = std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)>;

// The file opened with its samples at their stored times (no edit list applied); null when it cannot be read.
FormatPtr openStored(const std::filesystem::path& file)
{
    detail::quietLibraries();
    AVFormatContext* format = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "ignore_editlist", "1", 0);
    const int opened = avformat_open_input(&format, file.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether or not
    // the open succeeded.
    av_dict_free(&options);
    // On failure avformat_open_input has already freed the context, so there is nothing to own.
    // The deleter does not run for a null pointer.
    FormatPtr owned(opened < 0 ? nullptr : format, [](AVFormatContext* f) { avformat_close_input(&f); });
    if (owned && avformat_find_stream_info(owned.get(), nullptr) < 0) owned.reset();
    return owned;
}

// Cover art is stored as a video stream too and is passed over by its disposition. The returned
// stream belongs to the format and is valid only as long as it is open.
const AVStream* firstVideo(const AVFormatContext& format)
{
    for (unsigned i = 0; i < format.nb_streams; ++i)
        if (format.streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(format.streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return format.streams[i];
    return nullptr;
}

// Keeps the stamp exact by moving the time base into the timescale: 1001 ticks of 1/30000 become
// {1001, 30000}. A missing stamp becomes {0, 0}, whose zero timescale sameTime reads as "not
// known".
MediaTime timeOf(int64_t ticks, int num, int den)
{
    if (ticks == AV_NOPTS_VALUE || den <= 0) return {0, 0};
    return {ticks * num, den};
}

bool sameTime(const MediaTime& a, const MediaTime& b)
{
    // Two unknown times are equal; an unknown one never equals a known one.
    if (a.timescale == 0 || b.timescale == 0) return a.timescale == b.timescale;
    // Cross-multiplied in 128 bits, so times on different scales compare without rounding or
    // overflow: 1/30 and 20/600 both give 600.
    return static_cast<__int128>(a.value) * b.timescale == static_cast<__int128>(b.value) * a.timescale;
}

void notProven(const std::string& why)
{
    qCInfo(Importer::log(), "not proven: %s", why.c_str());
}

// Without a check of its own, the caller's task is asked.
bool proofCancelled(const std::function<bool()>& cancelled)
{
    return cancelled ? cancelled() : AsyncKit::isCancelled();
}

// Throws instead of returning, because a false result would read as "not proven" and not as
// "stopped".
void importerProofStopWhenCancelled(const std::function<bool()>& cancelled)
{
    if (proofCancelled(cancelled)) throw AsyncKit::CancellationError();
}

} // namespace

Importer::Stamp::Stamp(MediaTime shown, MediaTime decoded, MediaTime lasts, uint64_t bytes)
    : shown(shown), decoded(decoded), lasts(lasts), bytes(bytes)
{
}

// A packet without data gives no stamp. The hash is taken at once and covers the payload, so the
// stamp does not depend on the packet staying alive.
std::optional<Importer::Stamp> Importer::Stamp::of(const AVPacket& packet, int num, int den)
{
    if (!packet.data || packet.size <= 0) return std::nullopt;
    return Stamp(timeOf(packet.pts, num, den), timeOf(packet.dts, num, den), timeOf(packet.duration, num, den),
                 hash(packet.data, static_cast<std::size_t>(packet.size)));
}

// Full equality, duration included. The list comparison in same is looser about the last sample's
// duration.
bool Importer::Stamp::operator==(const Stamp& other) const
{
    return sameTime(shown, other.shown) && sameTime(decoded, other.decoded) && sameTime(lasts, other.lasts) &&
           bytes == other.bytes;
}

// Compares by position, so both lists must be in the same order. An empty written list proves
// nothing and gives false, even against an empty read list.
bool Importer::Stamp::same(const std::vector<Stamp>& written, const std::vector<Stamp>& read)
{
    if (written.empty() || written.size() != read.size()) return false;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const Stamp& a = written[i];
        const Stamp& b = read[i];
        if (!sameTime(a.shown, b.shown) || !sameTime(a.decoded, b.decoded) || a.bytes != b.bytes) return false;
        // A copy may end its last sample elsewhere: the movie's end decides it.
        if (i + 1 < written.size() && !sameTime(a.lasts, b.lasts)) return false;
    }
    return true;
}

uint64_t Importer::hash(const uint8_t* bytes, std::size_t count)
{
    return FoundationKit::contentHash(bytes, count);
}

// Stamps come in the order the file is read. A file that cannot be opened or has no video gives an
// empty list, which Stamp::same refuses.
std::vector<Importer::Stamp> Importer::storedStamps(const std::filesystem::path& file,
                                                    const std::function<bool()>& cancelled)
{
    std::vector<Stamp> stamps;
    const FormatPtr format = openStored(file);
    if (!format) return stamps;
    const AVStream* video = firstVideo(*format);
    if (!video) return stamps;
    // Tells the demuxer to skip the other streams. The loop still checks the stream index, so a
    // packet that comes through anyway is not counted.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (format->streams[i] != video) format->streams[i]->discard = AVDISCARD_ALL;
    detail::PacketPtr packet(av_packet_alloc());
    // A read error ends the loop just as the end of the file does; stamps lost that way show up as
    // a difference in count in Stamp::same.
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == video->index)
            if (auto stamp = Stamp::of(*packet, video->time_base.num, video->time_base.den)) stamps.push_back(*stamp);
        av_packet_unref(packet.get());
        importerProofStopWhenCancelled(cancelled);
    }
    return stamps;
}

namespace {

// FFmpeg chooses the track and MovieBoxes reads its boxes. The two meet through the stream's id,
// which for MOV and MP4 files is the track's id.
std::optional<MovieBoxes::Track> videoTrackBoxes(const std::filesystem::path& file)
{
    const FormatPtr format = openStored(file);
    if (!format) return std::nullopt;
    const AVStream* video = firstVideo(*format);
    if (!video) return std::nullopt;
    return MovieBoxes::track(video->id, file);
}

// Colours, fields, pixel shape and aperture, in the order they are compared.
constexpr std::array<const char*, 4> proofExtensions{"colr", "fiel", "pasp", "clap"};

// An absent box is nullopt and not an empty vector, so a box missing on both sides is equal, while
// one missing on a single side is a difference.
std::optional<std::vector<uint8_t>> childBox(const MovieBoxes::SampleEntry& entry, std::string_view type)
{
    if (const auto* box = entry.box(type)) return *box;
    return std::nullopt;
}

// Whether two colr boxes say the same colours. A .mov says them as nclc, an .mp4 as nclx: the same three
// numbers, and nclx also a range, which nclc leaves at the usual limited one.
bool coloursAlike(const std::optional<std::vector<uint8_t>>& a, const std::optional<std::vector<uint8_t>>& b)
{
    if (a == b) return true;
    if (!a || !b) return false;
    struct Said {
        std::vector<uint8_t> numbers;
        bool full = false;
    };
    // Splits a box into its six bytes of colour numbers and its range flag: nclc is 4 + 6 bytes,
    // nclx 4 + 6 + 1 with the range in the top bit of the last. An nclc of 1, 1, 1 thus matches an
    // nclx of 1, 1, 1 ending in 0x00, but not one ending in 0x80. Other kinds, such as an ICC
    // profile, give nullopt and can match only byte for byte, by the first test above.
    const auto said = [](const std::vector<uint8_t>& box) -> std::optional<Said> {
        const std::string kind(box.begin(), box.begin() + std::min<std::size_t>(4, box.size()));
        if (kind == "nclc" && box.size() == 10) return Said{{box.begin() + 4, box.end()}, false};
        if (kind == "nclx" && box.size() == 11) return Said{{box.begin() + 4, box.begin() + 10}, (box[10] & 0x80) != 0};
        return std::nullopt;
    };
    const auto x = said(*a), y = said(*b);
    return x && y && x->numbers == y->numbers && x->full == y->full;
}

} // namespace

// Returns the first difference found as a phrase for the log, or nullopt when everything compared
// agrees. A file without a readable video track counts as a difference.
std::optional<std::string> Importer::frameDiffers(const std::filesystem::path& keptFile,
                                                  const std::filesystem::path& sourceFile)
{
    const auto kept = videoTrackBoxes(keptFile);
    if (!kept) return "no picture";
    const auto source = videoTrackBoxes(sourceFile);
    if (!source) return "no picture";
    if (kept->matrix != source->matrix) return "its turn";
    // The scales must be equal as numbers; a copy on another scale is refused even if its times
    // come out the same.
    if (kept->timescale != source->timescale) return "its time scale";

    // Empty edits show nothing and are dropped; the gap they make is still visible in the
    // targetStart of the edit that follows.
    const auto targets = [](const MovieBoxes::Track& track) {
        std::vector<MovieBoxes::Segment> kept;
        for (const auto& segment : track.segments().value_or(std::vector<MovieBoxes::Segment>{}))
            if (!segment.empty) kept.push_back(segment);
        return kept;
    };
    const auto keptEdits = targets(*kept);
    const auto sourceEdits = targets(*source);
    // No edit list presents the media at its own times; a list whose every edit does the same (the writer's
    // own: an empty edit up to the first picture, then the media from there) says the same.
    const auto plain = [](const MovieBoxes::Track& track, const std::vector<MovieBoxes::Segment>& edits) {
        if (!track.edits) return true;
        // A list with nothing but empty edits shows no media, so it is not plain. With an empty
        // edit up to 0.04 s and then media from 0.04 s shown at 0.04 s, the second edit has equal
        // start and duration on both sides, and the list is plain.
        return !edits.empty() && std::all_of(edits.begin(), edits.end(), [](const MovieBoxes::Segment& s) {
            return std::abs(s.targetStart - s.sourceStart) < 0.001 &&
                   std::abs(s.targetDuration - s.sourceDuration) < 0.001;
        });
    };
    // If either file has no edit list, there is nothing to pair up, so both must present the media
    // at its own times. Otherwise the edits are compared one by one.
    const bool eitherPlain = !kept->edits || !source->edits;
    bool editsAgree = eitherPlain ? plain(*kept, keptEdits) && plain(*source, sourceEdits)
                                  : keptEdits.size() == sourceEdits.size();
    for (std::size_t i = 0; !eitherPlain && editsAgree && i < keptEdits.size(); ++i)
        editsAgree = std::abs(keptEdits[i].targetStart - sourceEdits[i].targetStart) < 0.001 &&
                     std::abs(keptEdits[i].targetDuration - sourceEdits[i].targetDuration) < 0.001;
    if (!editsAgree) return "its edits";

    if (kept->descriptions.size() != 1 || source->descriptions.empty()) return "its kinds of sample";
    const auto& k = kept->descriptions.front();
    const auto& s = source->descriptions.front();
    if (k.type != s.type) return "its codec";
    // The picture's width and height: the first two numbers after the visual entry's 24 bytes of other fields
    // are not kept in SampleEntry, so the size is read from what FFmpeg makes of the stream instead.
    const auto sizeOf = [](const std::filesystem::path& file) -> std::pair<int, int> {
        const FormatPtr format = openStored(file);
        const AVStream* video = format ? firstVideo(*format) : nullptr;
        return video ? std::pair{video->codecpar->width, video->codecpar->height} : std::pair{0, 0};
    };
    if (sizeOf(keptFile) != sizeOf(sourceFile)) return "its size";

    // The decoder's configuration: hvcC for HEVC, else avcC for H.264. A sample entry with neither
    // cannot be proven, since the test below needs the copy to have one.
    const auto own = [](const MovieBoxes::SampleEntry& entry) {
        auto box = childBox(entry, "hvcC");
        return box ? box : childBox(entry, "avcC");
    };
    const auto keptOwn = own(k);
    if (!keptOwn || own(s) != keptOwn) return "its codec's own box";

    // These boxes are compared byte for byte, except colr, which may be worded differently in the
    // two containers.
    for (const char* type : proofExtensions) {
        const auto keptSays = childBox(k, type), sourceSays = childBox(s, type);
        const bool alike = std::string_view(type) == "colr" ? coloursAlike(keptSays, sourceSays) : keptSays == sourceSays;
        if (!alike) return std::string("what it says of ") + type;
    }
    return std::nullopt;
}

// The largest difference between two bytes at the same place, from 0 to 255: {10, 200} against
// {12, 199} gives 2. Buffers of different length count as 255, the furthest apart there is.
int Importer::mostApart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size()) return 255;
    if (a == b) return 0;
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

std::optional<Importer::Pixels> Importer::pixels(Upright::Generator& generator, double seconds)
{
    const auto picture = generator.picture(seconds, 0, 0);
    if (!picture || picture->isNull() || picture->format() != Frame::Format::bgra8) return std::nullopt;
    Pixels pixels{picture->width(), picture->height(), {}};
    // Rows are packed without padding, four bytes a pixel, so two pictures of one size can be
    // compared as plain byte arrays. The frame's own rows are reached through row(y), as they may
    // be spaced differently.
    pixels.bytes.resize(std::size_t(pixels.width) * pixels.height * 4);
    for (int y = 0; y < pixels.height; ++y) {
        const uint8_t* from = picture->row(y);
        uint8_t* to = pixels.bytes.data() + std::size_t(y) * pixels.width * 4;
        for (int x = 0; x < pixels.width; ++x, from += 4, to += 4) {
            // Swaps blue and red: the frame holds BGRA, Pixels holds RGBA.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    return pixels;
}

std::optional<Importer::Pixels> Importer::pixels(const std::filesystem::path& file, double seconds)
{
    const auto generator = Upright::generator(file, std::nullopt);
    return pixels(*generator, seconds);
}

namespace {

using FivePictures = std::array<std::optional<Importer::Pixels>, 5>;

// Five pictures from `start` over `duration`; stops early at `stop`.
FivePictures fivePictures(Upright::Generator& generator, double start, double duration,
                          const std::atomic<bool>* stop = nullptr)
{
    // For 10 s these are 0, 2.5, 5, 7.5 and 9.9 s. The last one stays 0.1 s before the end, where
    // a picture is still shown, and max keeps it from going negative in a shorter video.
    const std::array<double, 5> moments{0, 0.25 * duration, 0.5 * duration, 0.75 * duration,
                                        std::max(duration - 0.1, 0.0)};
    FivePictures pictures;
    for (std::size_t i = 0; i < moments.size(); ++i) {
        // Asked between pictures only, so a picture already being decoded is finished first. The
        // slots not reached stay empty.
        if (stop && *stop) break;
        // Times on the 1/600 grid, as the picture comparison has always asked for them.
        pictures[i] = Importer::pixels(generator, MediaTime::fromSeconds(start + moments[i]).seconds());
        if (!pictures[i]) break;
    }
    return pictures;
}

// An empty slot on either side or a different size counts as 255, so pictures that could not be
// read, or were stopped, do not pass as alike.
int fivePicturesApart(const FivePictures& k, const FivePictures& s)
{
    int most = 0;
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (!k[i] || !s[i] || k[i]->width != s[i]->width || k[i]->height != s[i]->height) return 255;
        most = std::max(most, Importer::mostApart(k[i]->bytes, s[i]->bytes));
    }
    return most;
}

// The source's presented length (FFmpeg applies its edit list, so presentation starts at 0); 0 when unreadable.
double presentedLength(const std::filesystem::path& sourceFile)
{
    detail::quietLibraries();
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, sourceFile.c_str(), nullptr, nullptr) < 0) return 0;
    FormatPtr format(opened, [](AVFormatContext* f) { avformat_close_input(&f); });
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return 0;
    const AVStream* video = firstVideo(*format);
    if (!video) return 0;
    // The stream's own duration comes first: 90000 ticks of 1/30000 are 3 s. Otherwise the
    // container's is used, in microseconds; if that is unknown too it is negative and ends as 0
    // below.
    const double duration = video->duration != AV_NOPTS_VALUE ? video->duration * av_q2d(video->time_base)
                                                              : format->duration / double(AV_TIME_BASE);
    return duration > 0 ? duration : 0;
}

struct SourceSide {
    double duration = 0;
    FivePictures pictures;
};

// Guards the list alone. An entry's source and side are set before it is listed, and its stop flag
// is atomic.
std::mutex picturesAheadMutex;
// Shared pointers, so that a comparison which has found an entry can go on using it after its
// SourcePicturesAhead is gone.
std::vector<std::shared_ptr<Importer::SourcePicturesAhead::Impl>> standingPicturesAhead;

} // namespace

struct Importer::SourcePicturesAhead::Impl {
    std::filesystem::path source;
    std::atomic<bool> stop = false;
    // Shared, because more than one comparison may ask for the same result. It holds nullopt when
    // the source's length could not be read.
    std::shared_future<std::optional<SourceSide>> side;
};

Importer::SourcePicturesAhead::SourcePicturesAhead(const std::filesystem::path& source)
    : impl_(std::make_shared<Impl>())
{
    // Set before the task starts, since the task reads it from its own thread.
    impl_->source = source;
    // Half the cores: the copy is being made beside it.
    impl_->side = std::async(std::launch::async, [impl = impl_.get()]() -> std::optional<SourceSide> {
                      SourceSide side{presentedLength(impl->source), {}};
                      if (!(side.duration > 0)) return std::nullopt;
                      const auto generator = Upright::generator(impl->source, std::nullopt,
                                                                std::max(1, AsyncKit::usableCores() / 2));
                      side.pictures = fivePictures(*generator, 0, side.duration, &impl->stop);
                      return side;
                  }).share();
    // Listed only once side is set, so whoever finds the entry has a future to wait on.
    std::lock_guard lock(picturesAheadMutex);
    standingPicturesAhead.push_back(impl_);
}

// Stops the task after its current picture, takes the entry off the list, then waits. The wait is
// outside the lock so that other lookups are not held up. A comparison that already holds the
// entry gets whatever pictures were finished, and answers 255 if some are missing.
Importer::SourcePicturesAhead::~SourcePicturesAhead()
{
    impl_->stop = true;
    {
        std::lock_guard lock(picturesAheadMutex);
        std::erase(standingPicturesAhead, impl_);
    }
    impl_->side.wait();
}

int Importer::picturesDiffer(Upright::Generator& kept, Upright::Generator& source, double start, double duration)
{
    // Each side seeks and decodes on its own, so the two go side by side.
    auto keptSide = std::async(std::launch::async, [&] { return fivePictures(kept, start, duration); });
    const FivePictures s = fivePictures(source, start, duration);
    return fivePicturesApart(keptSide.get(), s);
}

int Importer::picturesDiffer(const std::filesystem::path& keptFile, const std::filesystem::path& sourceFile)
{
    std::shared_ptr<SourcePicturesAhead::Impl> ahead;
    {
        // The entry is only copied under the lock; waiting for its pictures happens after the lock
        // is released.
        std::lock_guard lock(picturesAheadMutex);
        // Paths are compared as they are spelled, so "a/../b.mov" does not find a task begun for
        // "b.mov". The source is then decoded below instead.
        for (const auto& standing : standingPicturesAhead)
            if (standing->source == sourceFile) ahead = standing;
    }
    if (ahead) {
        const auto side = ahead->side.get();
        if (!side) return 255;
        // The source's pictures are finished by now, so the copy can have all the cores.
        const auto kept = Upright::generator(keptFile, std::nullopt, std::max(1, AsyncKit::usableCores()));
        return fivePicturesApart(fivePictures(*kept, 0, side->duration), side->pictures);
    }
    const double duration = presentedLength(sourceFile);
    if (!(duration > 0)) return 255;
    // The two sides decode at once: each gets half the cores for its own frame threads.
    const int threads = std::max(1, AsyncKit::usableCores() / 2);
    const auto kept = Upright::generator(keptFile, std::nullopt, threads);
    const auto source = Upright::generator(sourceFile, std::nullopt, threads);
    return picturesDiffer(*kept, *source, 0, duration);
}

// The stamps in written are compared with what is read back from the kept file, and the boxes and
// pictures with the source. The reason for a refusal goes to the log, not to the caller.
bool Importer::proves(const std::filesystem::path& kept, const std::vector<Stamp>& written,
                      const std::filesystem::path& source, const std::function<bool()>& cancelled)
{
    if (const auto reason = frameDiffers(kept, source)) {
        notProven(*reason);
        return false;
    }
    importerProofStopWhenCancelled(cancelled);
    const auto read = storedStamps(kept, cancelled);
    if (!Stamp::same(written, read)) {
        notProven("the pictures are not all the same (" + std::to_string(read.size()) + " read back, " +
                  std::to_string(written.size()) + " written)");
        return false;
    }
    // The last point at which a cancel is noticed: the picture comparison below takes no check and
    // runs to its end.
    importerProofStopWhenCancelled(cancelled);
    const int apart = picturesDiffer(kept, source);
    // A difference of 2 in a colour byte still passes and 3 does not. The 255 given for unreadable
    // or missing pictures fails here as well.
    if (apart < 3) return true;
    qCInfo(log(), "not proven: pictures apart by %d in a colour", apart);
    return false;
}

} // namespace MediaKit
