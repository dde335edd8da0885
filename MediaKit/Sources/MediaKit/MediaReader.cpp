/*
 * Describes a media file's tracks through FFmpeg and judges how much of the file is really there.
 * The constructor copies what it needs from each stream and closes the demuxer again, so a
 * MediaReader holds plain values and no FFmpeg handle. The static checks open the file afresh:
 * cutAt() compares the sample index with the file's size, readableLength() limits a track's
 * duration by it, and wasCutOff() adds a walk over the top-level boxes.
 */
#include <MediaKit/MediaReader.h>

#include <MediaKit/FFmpegSupport.h>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <fstream>
#include <cmath>

namespace MediaKit {

using namespace detail;

// The message is built from detail_, since the parameter has been moved from by then; detail_ must
// therefore stay declared before message_. Kind noSuchTrack with detail "3" reads "The file has no
// such track: 3", and without a detail it ends in a full stop.
ReaderError::ReaderError(Kind kind, std::string detail)
    : kind_(kind), detail_(std::move(detail)),
      message_((kind == Kind::cannotOpen     ? std::string("The file could not be opened")
                : kind == Kind::noSuchTrack ? std::string("The file has no such track")
                                            : std::string("The file could not be decoded")) +
               (detail_.empty() ? "." : ": " + detail_))
{
}

std::optional<int> MediaReader::turns(const int32_t m[9])
{
    // Entries a, b, c, d in 16.16 fixed point; FFmpeg's matrix turns counter-clockwise for positive angles.
    auto near = [](int32_t fixed, double value) { return std::abs(fixed / 65536.0 - value) <= 0.0001; };
    // 65536 stands for 1.0, and the tolerance lets 65530 still count as 1. The entries between
    // these, m[2] and m[5], are not looked at.
    const int32_t a = m[0], b = m[1], c = m[3], d = m[4];
    if (near(a, 1) && near(b, 0) && near(c, 0) && near(d, 1)) return 0;
    // Here x' = -y and y' = x: with y pointing down, a point on the right moves to the bottom, one
    // quarter turn clockwise.
    if (near(a, 0) && near(b, 1) && near(c, -1) && near(d, 0)) return 1;
    if (near(a, -1) && near(b, 0) && near(c, 0) && near(d, -1)) return 2;
    if (near(a, 0) && near(b, -1) && near(c, 1) && near(d, 0)) return 3;
    return std::nullopt;
}

// With a, b, c, d of -1, 0, 0, 1, negating the first row leaves the identity, so the answer is 0.
// A top-to-bottom flip (1, 0, 0, -1) becomes a half turn and gives 2.
std::optional<int> MediaReader::mirroredTurns(const int32_t m[9])
{
    // Mirroring first negates the first row (a, b); what is left must be a pure quarter turn.
    if (turns(m)) return std::nullopt;
    int32_t unmirrored[9];
    std::copy(m, m + 9, unmirrored);
    unmirrored[0] = -m[0];
    unmirrored[1] = -m[1];
    return turns(unmirrored);
}

namespace {

std::optional<double> cutAt(const std::filesystem::path& path, AVMediaType type)
{
    quietLibraries();
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return std::nullopt;
    std::optional<double> cut;
    // A format without an I/O context has no size to compare with; -1 then skips the search.
    const int64_t size = format->pb ? avio_size(format->pb) : -1;
    const int index = av_find_best_stream(format, type, -1, -1, nullptr, 0);
    if (size > 0 && index >= 0) {
        AVStream* stream = format->streams[index];
        const int count = avformat_index_get_entries_count(stream);
        // The first sample missing in decoding order: the pictures before it are all that can be shown.
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
            // A sample ending exactly at the file's end is whole. In a file of 10,000 bytes, one
            // at 9,000 with 2,000 bytes would end at 11,000 and is the cut.
            if (!entry || entry->pos + int64_t(entry->size) <= size) continue;
            // A stream that starts below 0 is shifted to begin at 0; a later start is kept as a
            // gap. With a start of -1024 at 48,000 ticks a second, timestamp 46,976 lies at 1 s.
            const int64_t first = stream->start_time != AV_NOPTS_VALUE && stream->start_time < 0 ? stream->start_time : 0;
            cut = std::max(0.0, double(entry->timestamp - first) * av_q2d(stream->time_base));
            break;
        }
    }
    avformat_close_input(&format);
    return cut;
}

} // namespace

std::optional<double> MediaReader::videoCutAt(const std::filesystem::path& path) { return cutAt(path, AVMEDIA_TYPE_VIDEO); }

std::optional<double> MediaReader::readableLength(const std::filesystem::path& path)
{
    std::optional<double> length;
    bool video = false;
    try {
        const MediaReader reader(path);
        video = !reader.videoTracks().empty();
        if (video) length = reader.videoTracks().front().duration;
        else if (!reader.soundTracks().empty()) length = reader.soundTracks().front().duration;
    } catch (const ReaderError&) {
        return std::nullopt;
    }
    if (!length) return std::nullopt;
    // The cut can only shorten: 60 s with a cut at 42.5 s gives 42.5 s.
    if (const auto cut = cutAt(path, video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO)) length = std::min(*length, *cut);
    return length;
}

bool MediaReader::wasCutOff(const std::filesystem::path& path)
{
    // The index is asked first; the boxes are walked only when neither track shows a missing
    // sample.
    if (cutAt(path, AVMEDIA_TYPE_VIDEO) || cutAt(path, AVMEDIA_TYPE_AUDIO)) return true;
    std::ifstream in(path, std::ios::binary);
    std::error_code failed;
    const auto size = std::filesystem::file_size(path, failed);
    if (!in || failed) return false;
    // Top-level boxes of an ISO movie: a file that ends inside one was cut.
    std::uint64_t at = 0;
    // Each box begins with its length, big-endian and counting its own header, then a four-byte
    // type. In 1,000 bytes, boxes of 24 and 976 end exactly at the size; had the second claimed
    // 2,000, the walk would stop at 2,024 and report a cut.
    while (at < size) {
        unsigned char head[16];
        in.seekg(std::streamoff(at));
        if (!in.read(reinterpret_cast<char*>(head), 8)) return true;
        std::uint64_t length = (std::uint64_t(head[0]) << 24) | (std::uint64_t(head[1]) << 16) |
                               (std::uint64_t(head[2]) << 8) | std::uint64_t(head[3]);
        if (length == 0) return false;  // runs to the end of the file
        // Length 1 means that the real length follows the type as 64 bits, so the header alone
        // takes 16 bytes.
        if (length == 1) {
            if (!in.read(reinterpret_cast<char*>(head + 8), 8)) return true;
            length = 0;
            for (int i = 8; i < 16; ++i) length = (length << 8) | head[i];
            if (length < 16) return true;
        } else if (length < 8) {
            // A length below its own header is impossible, and refusing it also keeps the walk
            // moving forward.
            return true;
        }
        at += length;
    }
    return at != size;
}

MediaReader::MediaReader(const std::filesystem::path& path) : path_(path)
{
    quietLibraries();
    AVFormatContext* format = nullptr;
    int status = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
    // avformat_open_input() frees the context itself when it fails; after the next call's failure
    // it has to be closed by hand.
    if (status < 0) throw ReaderError(ReaderError::Kind::cannotOpen, errorText(status));
    status = avformat_find_stream_info(format, nullptr);
    if (status < 0) {
        avformat_close_input(&format);
        throw ReaderError(ReaderError::Kind::cannotOpen, errorText(status));
    }
    // Counted in microseconds: 5,000,000 is 5 s. An unknown duration is negative and leaves 0.
    if (format->duration > 0) duration_ = format->duration / double(AV_TIME_BASE);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        const AVCodecParameters* par = stream->codecpar;
        // Where the track ends on the file's clock: a track whose first sample comes after 0 (an empty edit at
        // its start) lasts that much longer than its samples.
        const double start = stream->start_time != AV_NOPTS_VALUE && stream->start_time > 0
                                 ? stream->start_time * av_q2d(stream->time_base)
                                 : 0;
        // A start at 0.5 s and 10 s of samples give 10.5 s. A stream without a duration takes the
        // longest found so far.
        const double streamDuration =
            stream->duration > 0 ? start + stream->duration * av_q2d(stream->time_base) : duration_;
        // Fragmented movies carry no overall duration; it is then the span of the samples, without that gap.
        duration_ = std::max(duration_, streamDuration);
        // Attached pictures, such as cover art, are not listed as video tracks.
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            VideoTrack track;
            track.index = static_cast<int>(i);
            track.id = stream->id;
            track.naturalSize = {double(par->width), double(par->height)};
            const auto* matrix = reinterpret_cast<const int32_t*>(
                av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
            // No matrix means upright, 0 turns; a matrix that is no pure quarter turn gives none.
            track.turns = matrix ? turns(matrix) : std::optional<int>(0);
            if (matrix) track.mirroredTurns = mirroredTurns(matrix);
            track.timeBase = {stream->time_base.num, stream->time_base.den};
            track.duration = streamDuration;
            // The inverse of the rate: 30000/1001 becomes about 0.0334 s.
            if (stream->r_frame_rate.num > 0 && stream->r_frame_rate.den > 0)
                track.minFrameDuration = av_q2d(av_inv_q(stream->r_frame_rate));
            if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
                track.frameRate = av_q2d(stream->avg_frame_rate);
            track.tags = tagsOf(par->color_primaries, par->color_trc, par->color_space, par->color_range, par->height);
            track.codec = avcodec_get_name(par->codec_id);
            // An unknown pixel format has no descriptor, and the default of 8 bits stays.
            if (const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(par->format)))
                track.bitDepth = d->comp[0].depth;
            video_.push_back(track);
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            SoundTrack track;
            track.index = static_cast<int>(i);
            track.id = stream->id;
            track.sampleRate = par->sample_rate;
            track.channels = par->ch_layout.nb_channels;
            track.duration = streamDuration;
            track.codec = avcodec_get_name(par->codec_id);
            sound_.push_back(track);
        }
    }
    avformat_close_input(&format);
}

} // namespace MediaKit
