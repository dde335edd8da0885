#include <MediaKit/VideoReader.h>

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/FrameConversion.h>

#include <algorithm>
#include <cmath>

namespace MediaKit {

using namespace detail;

struct VideoReader::Probe {
    std::filesystem::path path;
    Options options;
    MediaReader::VideoTrack track;
    int streams = 0;
    struct ParametersFree { void operator()(AVCodecParameters* p) const { avcodec_parameters_free(&p); } };
    std::unique_ptr<AVCodecParameters, ParametersFree> parameters;  // what probing the stream found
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

    ~Impl() { avformat_close_input(&format); }

    // Opens the file. A probe that already knows how to decode the track spares probing the file again (which
    // decodes some of its pictures), as long as the file holds the same streams.
    void open(std::shared_ptr<const Probe> given)
    {
        options = given->options;
        track = given->track;
        plan = Upright::plan(track, options.fitting);
        const auto& path = given->path;
        int status = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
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
        const double end = track.duration > 0 ? track.duration : 0;
        if (end > time + 1e-6) return std::min(end - time, std::max(track.minFrameDuration, 1.0 / 30) * 4);
        return track.minFrameDuration > 0 ? track.minFrameDuration : 1.0 / 30;
    }
};

VideoReader::VideoReader(const std::filesystem::path& path, Options options) : impl_(std::make_unique<Impl>())
{
    const MediaReader info(path);
    if (options.track < 0 || options.track >= static_cast<int>(info.videoTracks().size()))
        throw ReaderError(ReaderError::Kind::noSuchTrack, "no video track");
    auto probe = std::make_shared<Probe>();
    probe->path = path;
    probe->options = options;
    probe->track = info.videoTracks()[options.track];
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
    impl_->from = from;
    impl_->to = to;
    impl_->seek(from);
    impl_->skipBefore = from;
}

std::optional<VideoReader::Sample> VideoReader::next()
{
    Impl& d = *impl_;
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

std::optional<VideoReader::Sample> VideoReader::frame(double seconds, double toleranceBefore, double toleranceAfter)
{
    Impl& d = *impl_;
    d.from = seconds;
    d.to = std::numeric_limits<double>::infinity();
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
    auto sample = next();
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
    if (!std::isfinite(seconds) || d.drained) return false;
    const double decoded = d.pending ? d.pendingTime : d.decodedUpTo;
    if (!std::isfinite(decoded) || seconds < decoded || !decodesOnFrom(decoded, seconds)) return false;
    d.from = seconds;
    d.to = to;
    d.skipBefore = seconds;
    return true;
}

bool VideoReader::decodesOnFrom(double from, double seconds) const
{
    const Impl& d = *impl_;
    if (!std::isfinite(from) || !std::isfinite(seconds) || seconds < from) return false;
    // A key frame after `from` and at or before the time means a seek would start nearer. The index lists
    // packets by decoding time, which runs ahead of the shown time by the decoder's reordering delay.
    const int entries = avformat_index_get_entries_count(d.stream);
    if (entries == 0) return false;
    const double frameDuration = d.track.minFrameDuration > 0 ? d.track.minFrameDuration : 1.0 / 30;
    const int64_t delay = timestampOf(d.codec->has_b_frames * frameDuration, d.stream->time_base);
    const int64_t fromAt = timestampOf(from, d.stream->time_base);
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

int VideoReader::seekCount() const { return impl_->seeks; }

} // namespace MediaKit
