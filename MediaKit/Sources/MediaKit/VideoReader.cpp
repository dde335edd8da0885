#include <MediaKit/VideoReader.h>

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/FrameConversion.h>
#include <MediaKit/MovieBoxes.h>
#include <AsyncKit/WindowTurns.h>

#include <algorithm>
#include <cmath>

namespace MediaKit {

using namespace detail;

namespace {

// One edit of a track's own edit list: presentation [start, end) shows the media from `media` on (seconds).
struct ShownEdit {
    double start = 0;
    double end = 0;
    double media = 0;
};

// Times mapped into an edit carry rounding: a picture this close to an end is on that end.
constexpr double editSlack = 1e-9;

// The edits the reader lays itself: FFmpeg's demuxer drops the picture standing where an edit starts between two
// pictures (and, with several edits, shows the rest early). Empty for a track without an edit list, and for lists
// it cannot take (another rate, a movie in fragments, an unreadable list), which are left to the demuxer.
std::vector<ShownEdit> ownEdits(const std::filesystem::path& path, int trackId)
{
    const auto boxes = MovieBoxes::track(trackId, path);
    if (!boxes || !boxes->edits || boxes->fragmented) return {};
    for (const auto& entry : *boxes->edits)
        if (entry.mediaTime != -1 && entry.rate != 0x10000) return {};
    const auto parts = boxes->segments();
    if (!parts) return {};
    std::vector<ShownEdit> edits;
    for (const auto& part : *parts)
        if (!part.empty && part.targetDuration > 0)
            edits.push_back({part.targetStart, part.targetStart + part.targetDuration, part.sourceStart});
    return edits;
}

} // namespace

struct VideoReader::Probe {
    std::filesystem::path path;
    Options options;
    MediaReader::VideoTrack track;
    int streams = 0;
    struct ParametersFree { void operator()(AVCodecParameters* p) const { avcodec_parameters_free(&p); } };
    std::unique_ptr<AVCodecParameters, ParametersFree> parameters;  // what probing the stream found
    std::vector<ShownEdit> edits;  // laid by the reader, the demuxer's own edit list handling off
};

struct VideoReader::Impl {
    std::shared_ptr<const Probe> probe;
    Options options;
    MediaReader::VideoTrack track;
    Upright::Plan plan;
    AVFormatContext* format = nullptr;
    CodecPtr codec;
    AVStream* stream = nullptr;
    double from = 0;
    double to = std::numeric_limits<double>::infinity();
    FramePtr pending;  // decoded, waiting for the next frame to learn its duration
    double pendingTime = 0;
    bool drained = false;  // the decoder gave its last frame
    bool flushing = false;
    double decodedUpTo = -std::numeric_limits<double>::infinity();  // end of the last frame handed out
    // Frames that end before this are never shown, so those nothing refers to are not decoded.
    double skipBefore = -std::numeric_limits<double>::infinity();
    int64_t latestBefore = AV_NOPTS_VALUE;  // the latest frame read since the seek that starts before skipBefore
    int seeks = 0;
    // With edits of its own the reader works in media time below and maps each picture into the edit it is read
    // for: `edit` is that edit (edits.size(): none left), `shownTo` where the range asked for ends.
    std::vector<ShownEdit> edits;
    std::size_t edit = 0;
    double shownTo = std::numeric_limits<double>::infinity();

    ~Impl() { avformat_close_input(&format); }

    // Opens the file. A probe that already knows how to decode the track spares probing the file again (which
    // decodes some of its pictures), as long as the file holds the same streams.
    void open(std::shared_ptr<const Probe> given)
    {
        options = given->options;
        track = given->track;
        plan = Upright::plan(track, options.fitting);
        edits = given->edits;
        const auto& path = given->path;
        AVDictionary* demuxing = nullptr;
        if (!edits.empty()) av_dict_set(&demuxing, "ignore_editlist", "1", 0);
        int status = avformat_open_input(&format, path.c_str(), nullptr, &demuxing);
        av_dict_free(&demuxing);
        if (status < 0) throw ReaderError(ReaderError::Kind::cannotOpen, errorText(status));
        const bool known = given->parameters && int(format->nb_streams) == given->streams
                        && format->streams[track.index]->codecpar->codec_id == given->parameters->codec_id;
        if (known) {
            status = avcodec_parameters_copy(format->streams[track.index]->codecpar, given->parameters.get());
            if (status < 0) throw ReaderError(ReaderError::Kind::cannotOpen, errorText(status));
            probe = std::move(given);
        } else {
            status = avformat_find_stream_info(format, nullptr);
            if (status < 0) throw ReaderError(ReaderError::Kind::cannotOpen, errorText(status));
            if (track.index < 0 || track.index >= int(format->nb_streams)
                || format->streams[track.index]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
                throw ReaderError(ReaderError::Kind::noSuchTrack, "no video track");
            auto found = std::make_shared<Probe>();
            found->path = path;
            found->options = options;
            found->track = track;
            found->edits = edits;
            found->streams = int(format->nb_streams);
            found->parameters.reset(avcodec_parameters_alloc());
            if (!found->parameters
                || avcodec_parameters_copy(found->parameters.get(), format->streams[track.index]->codecpar) < 0)
                found->parameters.reset();
            probe = std::move(found);
        }
        stream = format->streams[track.index];
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (static_cast<int>(i) != track.index) format->streams[i]->discard = AVDISCARD_ALL;
        const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!decoder) throw ReaderError(ReaderError::Kind::cannotDecode, "no decoder for " + track.codec);
        codec.reset(avcodec_alloc_context3(decoder));
        avcodec_parameters_to_context(codec.get(), stream->codecpar);
        codec->pkt_timebase = stream->time_base;
        codec->thread_count = std::max(0, options.threads);
        const bool large = int64_t(codec->width) * codec->height > int64_t(1920) * 1080;
        if (large && options.largePictureThreads > 0)
            codec->thread_count = codec->thread_count == 0 ? options.largePictureThreads
                                                           : std::min(codec->thread_count, options.largePictureThreads);
        codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        status = avcodec_open2(codec.get(), decoder, nullptr);
        if (status < 0) throw ReaderError(ReaderError::Kind::cannotDecode, errorText(status));
    }

    double timeOf(const AVFrame* frame) const
    {
        int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = frame->pts;
        if (pts == AV_NOPTS_VALUE) return 0;
        return pts * av_q2d(stream->time_base);
    }

    // The next decoded frame in decoding-output order, or null at the end.
    FramePtr decode()
    {
        FramePtr frame(av_frame_alloc());
        PacketPtr packet(av_packet_alloc());
        for (;;) {
            int status = avcodec_receive_frame(codec.get(), frame.get());
            if (status == 0) return frame;
            if (status == AVERROR_EOF) return nullptr;
            if (status != AVERROR(EAGAIN)) throw ReaderError(ReaderError::Kind::cannotDecode, errorText(status));
            if (flushing) return nullptr;
            // Work that the window must not wait behind waits here, between packets, while it answers an input.
            AsyncKit::WindowTurns::stepAside();
            status = av_read_frame(format, packet.get());
            if (status < 0) {
                flushing = true;
                avcodec_send_packet(codec.get(), nullptr);
                continue;
            }
            if (packet->stream_index == stream->index) {
                // A frame followed by one already read that is still before the range is never shown: when
                // nothing refers to it, it need not be decoded at all, which makes an exact seek far cheaper
                // than decoding its whole interval. (Read order is decoding order, so the frame after a
                // B-frame is read before it.)
                const int64_t pts = packet->pts;
                const bool passed = pts != AV_NOPTS_VALUE && latestBefore != AV_NOPTS_VALUE && pts < latestBefore;
                codec->skip_frame = passed ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
                if (pts != AV_NOPTS_VALUE && pts * av_q2d(stream->time_base) <= skipBefore
                    && (latestBefore == AV_NOPTS_VALUE || pts > latestBefore))
                    latestBefore = pts;
                status = avcodec_send_packet(codec.get(), packet.get());
                if (status < 0 && status != AVERROR(EAGAIN) && status != AVERROR_INVALIDDATA)
                    throw ReaderError(ReaderError::Kind::cannotDecode, errorText(status));
            }
            av_packet_unref(packet.get());
        }
    }

    void seek(double seconds)
    {
        pending.reset();
        drained = false;
        flushing = false;
        decodedUpTo = -std::numeric_limits<double>::infinity();
        latestBefore = AV_NOPTS_VALUE;
        ++seeks;
        // Without the demuxer's edits the index holds decoding times, which run ahead of the shown ones by the
        // decoder's reordering delay: a key frame shown after the time would be landed on.
        if (!edits.empty()) {
            const double frameDuration = track.minFrameDuration > 0 ? track.minFrameDuration : 1.0 / 30;
            seconds -= codec->has_b_frames * frameDuration;
        }
        const int64_t ts = timestampOf(std::max(0.0, seconds), stream->time_base);
        if (av_seek_frame(format, stream->index, ts, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(format, stream->index, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec.get());
    }

    Sample make(const AVFrame* frame, double time, double duration) const
    {
        if (options.upright && plan.shape == Upright::Plan::Shape::usualLook && !plan.mirrored) {
            // Turned as it is mapped, when the render size is the picture's own.
            const bool across = (plan.turns & 1) != 0;
            const int width = across ? frame->height : frame->width, height = across ? frame->width : frame->height;
            if (int(plan.renderSize.width) == width && int(plan.renderSize.height) == height)
                return {usualPicture(frame, plan.turns), time, duration};
        }
        if (options.upright && plan.shape != Upright::Plan::Shape::none)
            return {Upright::apply(plan, usualPicture(frame)), time, duration};
        Frame picture = !options.upright && options.relabelled ? relabelledPicture(frame) : decodedPicture(frame);
        if (options.upright) picture = Upright::apply(plan, picture);
        return {std::move(picture), time, duration};
    }

    double lastDuration(double time) const
    {
        // The media's last picture stands to the end of the edit it shows in, as a recording's held last picture
        // does; an edit that starts past the media's end shows nothing.
        if (edit < edits.size()) {
            const ShownEdit& e = edits[edit];
            const double media = stream->duration > 0 ? stream->duration * av_q2d(stream->time_base)
                                                      : std::numeric_limits<double>::infinity();
            const double end = e.media < media ? mediaEndOf(e) : media;
            if (end > time + 1e-6) return end - time;
        }
        const double end = track.duration > 0 ? track.duration : 0;
        if (end > time + 1e-6) return std::min(end - time, std::max(track.minFrameDuration, 1.0 / 30) * 4);
        return track.minFrameDuration > 0 ? track.minFrameDuration : 1.0 / 30;
    }
    // In the media's own time (the whole file's when the demuxer lays the edits).
    void mediaSetRange(double from, double to);
    std::optional<Sample> mediaNext();
    std::optional<Sample> mediaFrame(double seconds, double toleranceBefore, double toleranceAfter, double to);
    bool mediaDecodeOnTo(double seconds, double to);
    bool mediaDecodesOnFrom(double from, double seconds) const;

    // Through the reader's own edits.
    std::size_t editAt(double seconds) const;
    double mediaEndOf(const ShownEdit& e) const { return e.media + (e.end - e.start); }
    void startEdit(std::size_t index, double from);
    std::optional<Sample> shown(std::optional<Sample> sample) const;
    std::optional<Sample> editNext();
    std::optional<Sample> editFrame(double seconds, double toleranceBefore, double toleranceAfter);
    bool editDecodeOnTo(double seconds, double to);
    bool editDecodesOnFrom(double from, double seconds) const;
};

void VideoReader::Impl::mediaSetRange(double from_, double to_)
{
    from = from_;
    to = to_;
    seek(from_);
    skipBefore = from_;
}

std::optional<VideoReader::Sample> VideoReader::Impl::mediaNext()
{
    Impl& d = *this;
    for (;;) {
        if (d.drained) return std::nullopt;
        // The range ends; the frame waits, decoded, for a range after it (decodeOnTo).
        if (d.pending && d.pendingTime >= d.to) return std::nullopt;
        FramePtr frame = d.decode();
        FramePtr candidate;
        double time = 0, duration = 0;
        if (!frame) {
            d.drained = true;
            if (!d.pending) return std::nullopt;
            candidate = std::move(d.pending);
            time = d.pendingTime;
            duration = d.lastDuration(time);
        } else {
            const double t = d.timeOf(frame.get());
            if (!d.pending) {
                d.pending = std::move(frame);
                d.pendingTime = t;
                continue;
            }
            if (t <= d.pendingTime) {  // a repeated or out-of-order time: keep the later picture
                d.pending = std::move(frame);
                continue;
            }
            candidate = std::move(d.pending);
            time = d.pendingTime;
            duration = t - time;
            d.pending = std::move(frame);
            d.pendingTime = t;
        }
        if (time + duration <= d.from + 1e-9) continue;  // ended before the range
        if (time >= d.to) {
            d.drained = true;
            return std::nullopt;
        }
        d.decodedUpTo = time + duration;
        return d.make(candidate.get(), time, duration);
    }
}

std::optional<VideoReader::Sample> VideoReader::Impl::mediaFrame(double seconds, double toleranceBefore,
                                                                  double toleranceAfter, double to_)
{
    Impl& d = *this;
    d.from = seconds;
    d.to = to_;
    d.seek(seconds);
    // Whether the first frame is taken decides which frames are never shown; until then none is skipped.
    d.skipBefore = toleranceBefore > 0 || toleranceAfter > 0 ? -std::numeric_limits<double>::infinity() : seconds;
    if (toleranceBefore > 0 || toleranceAfter > 0) {
        FramePtr first = d.decode();
        if (!first) return std::nullopt;
        const double t = d.timeOf(first.get());
        if (t >= seconds - toleranceBefore && t <= seconds + toleranceAfter) {
            // Its true end is known only once the next frame is decoded; without a frame rate, nothing is known.
            if (d.track.minFrameDuration > 0) d.decodedUpTo = t + d.track.minFrameDuration;
            d.from = t;  // reading on goes from the key frame, not from the time asked
            return d.make(first.get(), t, d.track.minFrameDuration);
        }
        d.pending = std::move(first);
        d.pendingTime = t;
        d.skipBefore = seconds;
    }
    return mediaNext();
}

bool VideoReader::Impl::mediaDecodeOnTo(double seconds, double to_)
{
    Impl& d = *this;
    if (!std::isfinite(seconds) || d.drained) return false;
    const double decoded = d.pending ? d.pendingTime : d.decodedUpTo;
    if (!std::isfinite(decoded) || seconds < decoded || !mediaDecodesOnFrom(decoded, seconds)) return false;
    d.from = seconds;
    d.to = to_;
    d.skipBefore = seconds;
    return true;
}

bool VideoReader::Impl::mediaDecodesOnFrom(double from_, double seconds) const
{
    const Impl& d = *this;
    if (!std::isfinite(from_) || !std::isfinite(seconds) || seconds < from_) return false;
    // A key frame after `from` and at or before the time means a seek would start nearer. The index lists
    // packets by decoding time, which runs ahead of the shown time by the decoder's reordering delay.
    const int entries = avformat_index_get_entries_count(d.stream);
    if (entries == 0) return false;
    const double frameDuration = d.track.minFrameDuration > 0 ? d.track.minFrameDuration : 1.0 / 30;
    const int64_t delay = timestampOf(d.codec->has_b_frames * frameDuration, d.stream->time_base);
    const int64_t fromAt = timestampOf(from_, d.stream->time_base);
    const int64_t target = timestampOf(seconds, d.stream->time_base);
    const int first = av_index_search_timestamp(d.stream, fromAt - delay, AVSEEK_FLAG_ANY);
    for (int i = first < 0 ? entries : first; i < entries; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(d.stream, i);
        if (!entry || !(entry->flags & AVINDEX_KEYFRAME)) continue;
        const int64_t shown = entry->timestamp + delay;
        if (shown <= fromAt) continue;
        return shown > target;
    }
    return true;
}

std::size_t VideoReader::Impl::editAt(double seconds) const
{
    for (std::size_t i = 0; i < edits.size(); ++i)
        if (edits[i].end > seconds + editSlack) return i;
    return edits.size();
}

// Reads the edit from `from` (its start, or later inside it) up to where it or the range ends.
void VideoReader::Impl::startEdit(std::size_t index, double from_)
{
    edit = index;
    if (index >= edits.size()) return;
    const ShownEdit& e = edits[index];
    const double at = std::clamp(from_, e.start, e.end);
    mediaSetRange(e.media + (at - e.start), e.media + (std::min(shownTo, e.end) - e.start) - editSlack);
}

// A picture of the media placed in the current edit, cut to it; none when it shows nowhere in it.
std::optional<VideoReader::Sample> VideoReader::Impl::shown(std::optional<Sample> sample) const
{
    if (!sample || edit >= edits.size()) return std::nullopt;
    const ShownEdit& e = edits[edit];
    const double start = std::max(sample->time, e.media);
    const double end = std::min(sample->time + sample->duration, mediaEndOf(e));
    if (end <= start + editSlack) return std::nullopt;
    sample->time = e.start + (start - e.media);
    sample->duration = end - start;
    return sample;
}

std::optional<VideoReader::Sample> VideoReader::Impl::editNext()
{
    while (edit < edits.size()) {
        if (auto sample = shown(mediaNext())) return sample;
        if (drained || (pending && pendingTime >= to)) {
            // This edit is read to its end or the range's: on to the next one, unless the range ends first.
            if (shownTo <= edits[edit].end + editSlack) return std::nullopt;
            const std::size_t following = edit + 1;
            if (following >= edits.size() || edits[following].start >= shownTo) {
                edit = edits.size();
                return std::nullopt;
            }
            startEdit(following, edits[following].start);
        }
    }
    return std::nullopt;
}

std::optional<VideoReader::Sample> VideoReader::Impl::editFrame(double seconds, double toleranceBefore,
                                                                double toleranceAfter)
{
    shownTo = std::numeric_limits<double>::infinity();
    std::size_t index = editAt(seconds);
    if (index >= edits.size()) {
        // Past the end: the last picture stays on screen.
        index = edits.size() - 1;
        seconds = std::max(edits[index].start, edits[index].end - 0.001);
    }
    const ShownEdit& e = edits[index];
    const double at = std::max(seconds, e.start);
    edit = index;
    // A key frame taken near the time must show within the edit: a lead-in before it never shows. Without a
    // frame rate such a frame's length is unknown, so it is not taken.
    const bool near = track.minFrameDuration > 0;
    const double before = near ? std::clamp(toleranceBefore, 0.0, at - e.start + editSlack) : 0;
    const double after = near ? std::clamp(toleranceAfter, 0.0, std::max(0.0, e.end - at - 1e-6)) : 0;
    auto sample = shown(mediaFrame(e.media + (at - e.start), before, after, mediaEndOf(e) - editSlack));
    if (sample) return sample;
    return editNext();
}

bool VideoReader::Impl::editDecodeOnTo(double seconds, double to_)
{
    if (!std::isfinite(seconds) || edit >= edits.size()) return false;
    const ShownEdit& e = edits[edit];
    if (seconds < e.start || seconds >= e.end) return false;
    if (!mediaDecodeOnTo(e.media + (seconds - e.start), e.media + (std::min(to_, e.end) - e.start) - editSlack))
        return false;
    shownTo = to_;
    return true;
}

bool VideoReader::Impl::editDecodesOnFrom(double from_, double seconds) const
{
    if (!std::isfinite(from_) || !std::isfinite(seconds) || seconds < from_) return false;
    const std::size_t index = editAt(from_);
    if (index >= edits.size() || editAt(seconds) != index || from_ < edits[index].start) return false;
    const ShownEdit& e = edits[index];
    return mediaDecodesOnFrom(e.media + (from_ - e.start), e.media + (seconds - e.start));
}

VideoReader::VideoReader(const std::filesystem::path& path, Options options) : impl_(std::make_unique<Impl>())
{
    const MediaReader info(path);
    if (options.track < 0 || options.track >= static_cast<int>(info.videoTracks().size()))
        throw ReaderError(ReaderError::Kind::noSuchTrack, "no video track");
    auto probe = std::make_shared<Probe>();
    probe->path = path;
    probe->options = options;
    probe->track = info.videoTracks()[options.track];
    probe->edits = ownEdits(path, probe->track.id);
    impl_->open(std::move(probe));
}

VideoReader::VideoReader(std::shared_ptr<const Probe> probe) : impl_(std::make_unique<Impl>())
{
    impl_->open(std::move(probe));
}

VideoReader::VideoReader(const std::filesystem::path& path) : VideoReader(path, Options()) {}

VideoReader::~VideoReader() = default;

const std::filesystem::path& VideoReader::path() const { return impl_->probe->path; }
const std::shared_ptr<const VideoReader::Probe>& VideoReader::probe() const { return impl_->probe; }
const MediaReader::VideoTrack& VideoReader::track() const { return impl_->track; }
const Upright::Plan& VideoReader::plan() const { return impl_->plan; }
void VideoReader::setPlan(const Upright::Plan& plan) { impl_->plan = plan; }

void VideoReader::setRange(double from, double to)
{
    Impl& d = *impl_;
    if (d.edits.empty()) return d.mediaSetRange(from, to);
    d.shownTo = to;
    const std::size_t index = d.editAt(from);
    if (index < d.edits.size() && d.edits[index].start < to) return d.startEdit(index, from);
    d.edit = d.edits.size();
    ++d.seeks;
}

std::optional<VideoReader::Sample> VideoReader::next()
{
    Impl& d = *impl_;
    return d.edits.empty() ? d.mediaNext() : d.editNext();
}

std::optional<VideoReader::Sample> VideoReader::frame(double seconds, double toleranceBefore, double toleranceAfter)
{
    Impl& d = *impl_;
    if (!d.edits.empty()) return d.editFrame(seconds, toleranceBefore, toleranceAfter);
    auto sample = d.mediaFrame(seconds, toleranceBefore, toleranceAfter, std::numeric_limits<double>::infinity());
    if (!sample) {
        // Past the end: the last frame stays on screen.
        if (seconds > 0 && d.track.duration > 0 && seconds >= d.track.duration)
            return frame(std::max(0.0, d.track.duration - std::max(d.track.minFrameDuration, 0.001)), 0, 0);
    }
    return sample;
}

bool VideoReader::decodeOnTo(double seconds, double to)
{
    Impl& d = *impl_;
    return d.edits.empty() ? d.mediaDecodeOnTo(seconds, to) : d.editDecodeOnTo(seconds, to);
}

bool VideoReader::decodesOnFrom(double from, double seconds) const
{
    const Impl& d = *impl_;
    return d.edits.empty() ? d.mediaDecodesOnFrom(from, seconds) : d.editDecodesOnFrom(from, seconds);
}

int VideoReader::seekCount() const { return impl_->seeks; }

} // namespace MediaKit
