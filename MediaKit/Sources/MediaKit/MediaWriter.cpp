#include <MediaKit/MediaWriter.h>

#include <MediaKit/EncoderPictures.h>
#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/FrameConversion.h>

#include <FoundationKit/Log.h>

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

namespace MediaKit {

using namespace detail;

namespace {

std::string kindSentence(WriterError::Kind kind)
{
    switch (kind) {
    case WriterError::Kind::cannotCreate: return "The file could not be made";
    case WriterError::Kind::videoSetUp: return "The video could not be set up";
    case WriterError::Kind::soundSetUp: return "The sound could not be set up";
    case WriterError::Kind::cannotStart: return "The file could not be started";
    case WriterError::Kind::cannotWrite: return "The file could not be written";
    case WriterError::Kind::cannotFinish: return "The file could not be finished";
    case WriterError::Kind::noFrames: return "No video frame was written";
    }
    return "The file could not be written";
}

// Frames a real-time writer holds before it refuses more; an export waits at this depth instead.
constexpr std::size_t videoQueueDepth = 3;
// How far behind the clock a repeated picture is laid, so a frame captured before a cut but handed over after
// it still comes later than the repeat.
constexpr double repeatLag = 0.25;

using SteadyClock = std::chrono::steady_clock;

struct VideoJob {
    Frame frame;
    std::shared_ptr<AVFrame> converted;  // the frame already converted, instead of `frame`
    int64_t pts;  // in the encoder's time base
    SteadyClock::time_point arrived;
    bool live = false;  // stamped by the writer's clock as it came: it may give way to a newer picture
    bool opens = false;  // the movie's first picture, at its time 0: it never gives way
};
struct SoundJob {
    int track;
    std::vector<uint8_t> bytes;
    int frames;
    MediaWriter::SampleFormat format;
    double seconds;
};
struct PacketJob {
    PacketPtr packet;
    int track = -1;  // a sound track's encoded sample; -1: the copied video's
};
using Job = std::variant<VideoJob, SoundJob, PacketJob>;

struct SoundLane {
    CodecPtr codec;
    AVStream* stream = nullptr;
    SwrContext* resampler = nullptr;
    MediaWriter::SampleFormat resamplerInput = MediaWriter::SampleFormat::s16;
    AVAudioFifo* fifo = nullptr;
    int64_t queued = 0;   // timeline position (in samples) of the next sample entering the fifo
    int64_t encoded = 0;  // pts of the next frame handed to the encoder
    int64_t floor = 0;    // the earliest timeline position written
    int64_t stamped = INT64_MIN;  // where the newest buffer's times put its end
    bool started = false;
    double lag = 0;       // samples the sound lies behind its times, smoothed over the last buffers
    bool stretching = false;
    bool cutting = false;  // leaving out sound that lies on sound already laid
    bool encodedElsewhere = false;  // takes AAC packets, not samples
};

} // namespace

WriterError::WriterError(Kind kind, std::string detail)
    : kind_(kind), detail_(std::move(detail)),
      message_(detail_.empty() ? kindSentence(kind) + "." : kindSentence(kind) + ": " + detail_)
{
}

int evenSide(int side)
{
    return std::max(2, side & ~1);
}

struct MediaWriter::Impl {
    std::filesystem::path path;
    Settings settings;
    AVFormatContext* format = nullptr;

    CodecPtr video;
    AVStream* videoStream = nullptr;
    AVStream* copiedStream = nullptr;  // a copied video track's stream (no encoder)
    SwsContext* scaler = nullptr;
    int scalerWidth = 0, scalerHeight = 0;
    Frame::Format scalerFormat = Frame::Format::bgra8;
    ColorTags scalerTags;
    FramePtr held;           // the last converted frame, waiting to learn its duration
    // Callers' converted pictures, used again once the encoder is done with them. Enough for those on their
    // way from a few drawing threads through the queue to the encoder.
    mutable detail::PicturePool pictures{16};
    SteadyClock::time_point heldArrived;  // when the picture held was handed over
    bool headerWritten = false;
    std::map<int64_t, int64_t> durations;
    int64_t lastPts = INT64_MIN;  // of the last frame accepted (caller side)
    std::vector<SoundLane> lanes;

    MediaTime start{0, 600};
    double startSeconds = 0;  // the start as given, unrounded, for the ticks of a video on them
    bool sessionStarted = false;
    std::optional<MediaTime> end;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    std::size_t queuedVideo = 0;
    bool stopping = false;
    bool cutterHasVideo = false;  // the cutter is showing the held picture again: no picture is encoded meanwhile
    bool cutOwed = false;  // a beat found a picture on its way to the muxer: cut once more when it is there
    std::thread worker;
    std::thread cutter;  // live files only
    std::condition_variable beatWake;  // wakes the cutter when the writer stops
    std::mutex muxing;   // the muxer, shared by the worker's packets and the cutter's cuts
    std::optional<WriterError> failure;
    bool finished = false;
    bool closed = false;
    bool leftAsWritten = false;  // a fragmented file that failed to finish, not yet kept or removed
    int64_t written = 0;
    int64_t refused = 0;
    int64_t replaced = 0;

    ~Impl() { release(); }

    void release()
    {
        if (format) {
            if (format->pb && !(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
            avformat_free_context(format);
            format = nullptr;
        }
        sws_freeContext(scaler);
        scaler = nullptr;
        for (auto& lane : lanes) {
            swr_free(&lane.resampler);
            if (lane.fifo) av_audio_fifo_free(lane.fifo);
            lane.fifo = nullptr;
        }
    }

    void open();
    void openVideo(const Video& v);
    void openSound(const Sound& s);
    void openCopied(const CopiedVideo& v);
    void writePacket(PacketJob& job);
    void run();
    void cutOnTheBeat();
    // After `stopping` is set.
    void stopThreads()
    {
        beatWake.notify_all();
        if (worker.joinable()) worker.join();
        if (cutter.joinable()) cutter.join();
    }
    void encodeVideo(VideoJob& job);
    void encodeHdr(VideoJob& job);
    void sendHeld(int64_t nextPts);
    void encodeSound(SoundJob& job);
    void followTimes(SoundLane& lane, int64_t lag);
    void pumpSound(SoundLane& lane, int64_t upTo);
    void closeSound(SoundLane& lane, std::optional<double> lasting);
    void drain(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, bool isVideo);
    void cut();
    void repeatHeld();
    void closeFile();
    bool live() const { return settings.fragmentInterval > 0; }
    bool onTicks() const { return settings.video && settings.video->onTicks; }
    // The time of a tick of the video's rate in the encoder's time base.
    int64_t ptsOfTick(int64_t tick) const
    {
        const AVRational base = video->time_base;
        return av_rescale_rnd(tick, base.den, int64_t(std::max(1, settings.video->expectedFrameRate)) * base.num,
                              AV_ROUND_NEAR_INF);
    }
    // A picture taken at most a second ago by the writer's clock, not one fed faster than real time.
    bool cameJustNow(double seconds) const
    {
        if (!live() || !settings.clock) return false;
        const double now = settings.clock();
        return seconds <= now && now - seconds < 1.0;
    }
    // The oldest picture waiting but the movie's first, when it came at real time (under the lock).
    VideoJob* oldestLiveWaiting()
    {
        for (auto& job : jobs) {
            auto* v = std::get_if<VideoJob>(&job);
            if (!v || v->opens) continue;
            return v->live ? v : nullptr;
        }
        return nullptr;
    }

    void fail(WriterError error)
    {
        qCWarning(FoundationKit::logCategory("media"), "Writing %s failed: %s", path.filename().c_str(),
                  error.message().c_str());
        bool first = false;
        {
            std::lock_guard lock(mutex);
            if (!failure) {
                failure = error;
                first = true;
            }
            changed.notify_all();
        }
        if (first && settings.failed) settings.failed(error);
    }
};

void MediaWriter::Impl::open()
{
    quietLibraries();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);

    const char* name = settings.container == Container::mov ? "mov"
                       : settings.container == Container::mp4 ? "mp4"
                                                              : "ipod";
    int status = avformat_alloc_output_context2(&format, nullptr, name, path.c_str());
    if (status < 0 || !format) throw WriterError(WriterError::Kind::cannotCreate, errorText(status));

    if (settings.video) openVideo(*settings.video);
    else if (settings.copiedVideo) openCopied(*settings.copiedVideo);
    for (const auto& sound : settings.sounds) openSound(sound);

    status = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (status < 0) throw WriterError(WriterError::Kind::cannotCreate, errorText(status));

    AVDictionary* options = nullptr;
    // A copied track says of its colours just what its source said: no 'colr' box the source did not have.
    const bool unsaid = settings.video && settings.video->colours == Video::Colours::unsaid;
    std::string flags = copiedStream || unsaid ? "" : "+write_colr";
    if (settings.fragmentInterval > 0) {
        // Left to itself the muxer drops the edit list of fragmented movies and moves the first sample to 0, so
        // a first frame after the session start would lose its time. With the index held back until the first
        // fragment is cut, it writes an empty edit that keeps that gap.
        flags += "+delay_moov+frag_custom";
        // No track starts before 0: sound starts after the encoder's priming, and its first few milliseconds
        // are not written.
        for (auto& lane : lanes) lane.queued = lane.encoded = lane.floor = lane.codec->initial_padding;
        // Hand every finished fragment to the system at once rather than when the write buffer fills. Fragments
        // are cut by the writer's own beat (cutOnTheBeat()), not by the samples' times, so an idle screen still cuts.
        format->flush_packets = 1;
    } else if (settings.indexAtFront) {
        flags += "+faststart";
    }
    if (!flags.empty()) av_dict_set(&options, "movflags", flags.c_str(), 0);
    // A copied track keeps its time scale; left alone the muxer would double a small one.
    if (copiedStream) {
        av_dict_set_int(&options, "video_track_timescale", copiedStream->time_base.den, 0);
        // Joined stretches are laid by an edit list, whose times count in the movie's scale: in whole milliseconds
        // an edit begun a fraction early showed, at its end, the first picture stored after it. In sound samples
        // every edit starts and ends where it was laid.
        av_dict_set_int(&options, "movie_timescale", 48000, 0);
    }
    status = avformat_write_header(format, &options);
    av_dict_free(&options);
    if (status < 0) throw WriterError(WriterError::Kind::cannotStart, errorText(status));
}

namespace {

// A picture of the encoder's own form, BT.709 limited range, its buffers made; false when they could not be.
bool encoderPicture(const AVCodecContext& c, AVFrame& picture)
{
    picture.format = c.pix_fmt;
    picture.width = c.width;
    picture.height = c.height;
    picture.color_primaries = AVCOL_PRI_BT709;
    picture.color_trc = AVCOL_TRC_BT709;
    picture.colorspace = AVCOL_SPC_BT709;
    picture.color_range = AVCOL_RANGE_MPEG;
    return av_frame_get_buffer(&picture, 0) >= 0;
}

// An encoder opened with the settings of `v`; `globalHeader` keeps the parameter sets out of the samples.
CodecPtr openEncoder(const MediaWriter::Video& v, int threads, bool globalHeader)
{
    using Video = MediaWriter::Video;
    using Codec = MediaWriter::Codec;
    const bool hevc = v.codec == Codec::hevc;
    const AVCodec* codec = avcodec_find_encoder_by_name(hevc ? "libx265" : "libx264");
    if (!codec) throw WriterError(WriterError::Kind::videoSetUp, hevc ? "no HEVC encoder" : "no H.264 encoder");
    const int width = evenSide(v.width), height = evenSide(v.height);
    if (hevc && (width < 16 || height < 16))
        throw WriterError(WriterError::Kind::videoSetUp, "HEVC needs at least 16 by 16 pixels");
    if (v.timeBase.value <= 0 || v.timeBase.timescale <= 0)
        throw WriterError(WriterError::Kind::videoSetUp, "invalid time base");

    CodecPtr made(avcodec_alloc_context3(codec));
    AVCodecContext* c = made.get();
    const int fps = std::max(1, v.expectedFrameRate);
    c->width = width;
    c->height = height;
    const bool hdr = v.colours == Video::Colours::hlg || v.colours == Video::Colours::pq;
    if (hdr && !hevc) throw WriterError(WriterError::Kind::videoSetUp, "HLG and PQ are written as HEVC only");
    c->pix_fmt = hdr ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P;
    c->time_base = {static_cast<int>(v.timeBase.value), v.timeBase.timescale};
    c->framerate = {fps, 1};
    c->bit_rate = v.bitRate;
    c->gop_size = std::max(1, static_cast<int>(std::lround(v.maxKeyFrameInterval * fps)));
    switch (v.colours) {
    case Video::Colours::bt709:
        c->color_primaries = AVCOL_PRI_BT709;
        c->color_trc = AVCOL_TRC_BT709;
        c->colorspace = AVCOL_SPC_BT709;
        break;
    case Video::Colours::hlg:
    case Video::Colours::pq:
        c->color_primaries = AVCOL_PRI_BT2020;
        c->color_trc = v.colours == Video::Colours::hlg ? AVCOL_TRC_ARIB_STD_B67 : AVCOL_TRC_SMPTE2084;
        c->colorspace = AVCOL_SPC_BT2020_NCL;
        break;
    case Video::Colours::unsaid:
        c->color_primaries = AVCOL_PRI_UNSPECIFIED;
        c->color_trc = AVCOL_TRC_UNSPECIFIED;
        c->colorspace = AVCOL_SPC_UNSPECIFIED;
        break;
    }
    c->color_range = v.colours == Video::Colours::unsaid ? AVCOL_RANGE_UNSPECIFIED : AVCOL_RANGE_MPEG;
    c->sample_aspect_ratio = {1, 1};
    if (threads > 0) c->thread_count = threads;
    if (!v.allowFrameReordering) c->max_b_frames = 0;
    if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", v.realTime || v.fastest || v.liveTuning ? "ultrafast" : "veryfast", 0);
    if (hdr) av_dict_set(&options, "profile", "main10", 0);
    // A live recording's encoder hands each picture back at once: one that held a few frames back would keep
    // seconds of a screen that changes rarely out of the file a crash leaves.
    if (v.realTime || v.liveTuning) av_dict_set(&options, "tune", "zerolatency", 0);
    if (hevc) {
        // Closed groups of pictures: every key frame is an IDR, so a stretch copied from one decodes on its own,
        // and a reader that decodes a key frame twice (where an edit list joins two stretches) takes it well.
        std::string params = "log-level=error:open-gop=0:keyint=" + std::to_string(c->gop_size);
        if (!v.allowFrameReordering) params += ":bframes=0";
        if (threads > 0) params += ":pools=" + std::to_string(threads);
        av_dict_set(&options, "x265-params", params.c_str(), 0);
    } else {
        av_dict_set(&options, "profile", "high", 0);
        if (!v.allowFrameReordering) av_dict_set(&options, "bf", "0", 0);
    }
    const int status = avcodec_open2(c, codec, &options);
    av_dict_free(&options);
    if (status < 0) throw WriterError(WriterError::Kind::videoSetUp, errorText(status));

    return made;
}

} // namespace

MediaWriter::Video MediaWriter::recordedVideo(int width, int height, double frameRate, int64_t bitRate,
                                              int64_t pixelRateBeside)
{
    Video video;
    const auto own = int64_t(double(int64_t(width) * height) * frameRate);
    video.codec = own + pixelRateBeside <= hevcPixelRateLimit ? Codec::hevc : Codec::h264;
    video.width = width;
    video.height = height;
    video.bitRate = bitRate;
    video.expectedFrameRate = std::max(1, int(std::lround(frameRate)));
    video.maxKeyFrameInterval = 2;
    video.allowFrameReordering = false;
    video.timeBase = {1, 600};
    video.constantFrameRate = false;
    video.liveTuning = true;
    return video;
}

std::vector<uint8_t> MediaWriter::headersOf(const Video& video)
{
    quietLibraries();
    try {
        const CodecPtr encoder = openEncoder(video, 0, true);
        if (!encoder->extradata || encoder->extradata_size <= 0) return {};
        return {encoder->extradata, encoder->extradata + encoder->extradata_size};
    } catch (const WriterError&) {
        return {};
    }
}

CodecPtr detail::openedAacEncoder(int sampleRate, int channels, int64_t bitRate)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return nullptr;
    CodecPtr c(avcodec_alloc_context3(codec));
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = sampleRate;
    av_channel_layout_default(&c->ch_layout, channels);
    c->bit_rate = bitRate;
    c->time_base = {1, sampleRate};
    c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c.get(), codec, nullptr) < 0) return nullptr;
    return c;
}

std::vector<uint8_t> MediaWriter::soundHeadersOf(const Sound& s)
{
    quietLibraries();
    if (s.channels < 1 || s.channels > 8 || s.sampleRate < 8000) return {};
    const CodecPtr c = detail::openedAacEncoder(s.sampleRate, s.channels, s.bitRate);
    if (!c || !c->extradata || c->extradata_size <= 0) return {};
    return {c->extradata, c->extradata + c->extradata_size};
}

void MediaWriter::Impl::openVideo(const Video& v)
{
    const bool hevc = v.codec == Codec::hevc;
    video = openEncoder(v, settings.threads, format->oformat->flags & AVFMT_GLOBALHEADER);
    AVCodecContext* c = video.get();
    const int fps = std::max(1, v.expectedFrameRate);
    videoStream = avformat_new_stream(format, nullptr);
    if (!videoStream) throw WriterError(WriterError::Kind::videoSetUp, "no stream");
    avcodec_parameters_from_context(videoStream->codecpar, c);
    videoStream->time_base = c->time_base;
    if (hevc) videoStream->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
    if (v.displayMatrix) {
        uint8_t* matrix = av_stream_new_side_data(videoStream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t));
        if (!matrix) throw WriterError(WriterError::Kind::videoSetUp, "no room for the display matrix");
        std::memcpy(matrix, v.displayMatrix->data(), 9 * sizeof(int32_t));
    }
    if (v.constantFrameRate) {
        videoStream->avg_frame_rate = {fps, 1};
        videoStream->r_frame_rate = {fps, 1};
    }
}

void MediaWriter::Impl::openCopied(const CopiedVideo& v)
{
    if (!v.parameters || v.timeBaseNum <= 0 || v.timeBaseDen <= 0)
        throw WriterError(WriterError::Kind::videoSetUp, "invalid copied video");
    copiedStream = avformat_new_stream(format, nullptr);
    if (!copiedStream) throw WriterError(WriterError::Kind::videoSetUp, "no stream");
    const int status = avcodec_parameters_copy(copiedStream->codecpar, v.parameters.get());
    if (status < 0) throw WriterError(WriterError::Kind::videoSetUp, errorText(status));
    copiedStream->time_base = {v.timeBaseNum, v.timeBaseDen};
    if (v.displayMatrix) {
        uint8_t* matrix = av_stream_new_side_data(copiedStream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t));
        if (!matrix) throw WriterError(WriterError::Kind::videoSetUp, "no room for the display matrix");
        std::memcpy(matrix, v.displayMatrix->data(), 9 * sizeof(int32_t));
    }
}

void MediaWriter::Impl::writePacket(PacketJob& job)
{
    AVPacket* packet = job.packet.get();
    if (job.track >= 0) {
        SoundLane& lane = lanes[std::size_t(job.track)];
        lane.encodedElsewhere = true;
        packet->stream_index = lane.stream->index;
        av_packet_rescale_ts(packet, lane.codec->time_base, lane.stream->time_base);
        std::unique_lock muxer(muxing);
        const int status = av_interleaved_write_frame(format, packet);
        muxer.unlock();
        if (status < 0) throw WriterError(WriterError::Kind::cannotWrite, errorText(status));
        return;
    }
    packet->stream_index = copiedStream->index;
    av_packet_rescale_ts(packet, {settings.copiedVideo->timeBaseNum, settings.copiedVideo->timeBaseDen},
                         copiedStream->time_base);
    std::unique_lock muxer(muxing);
    const int status = av_interleaved_write_frame(format, packet);
    muxer.unlock();
    if (status < 0) throw WriterError(WriterError::Kind::cannotWrite, errorText(status));
    std::lock_guard lock(mutex);
    ++written;
}

void MediaWriter::Impl::openSound(const Sound& s)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) throw WriterError(WriterError::Kind::soundSetUp, "no AAC encoder");
    if (s.channels < 1 || s.channels > 8 || s.sampleRate < 8000)
        throw WriterError(WriterError::Kind::soundSetUp, "unsupported channel count or sample rate");
    SoundLane lane;
    lane.codec.reset(avcodec_alloc_context3(codec));
    AVCodecContext* c = lane.codec.get();
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = s.sampleRate;
    av_channel_layout_default(&c->ch_layout, s.channels);
    c->bit_rate = s.bitRate;
    c->time_base = {1, s.sampleRate};
    if (format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int status = avcodec_open2(c, codec, nullptr);
    if (status < 0) throw WriterError(WriterError::Kind::soundSetUp, errorText(status));
    lane.stream = avformat_new_stream(format, nullptr);
    if (!lane.stream) throw WriterError(WriterError::Kind::soundSetUp, "no stream");
    avcodec_parameters_from_context(lane.stream->codecpar, c);
    lane.stream->time_base = c->time_base;
    lane.fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, s.channels, c->frame_size * 4);
    lanes.push_back(std::move(lane));
}

void MediaWriter::Impl::run()
{
    for (;;) {
        std::optional<Job> job;
        bool failed;
        {
            std::unique_lock lock(mutex);
            // A picture waits while the cutter has the video encoder; sound goes on.
            const auto ready = [&] {
                if (jobs.empty()) return stopping;
                return !cutterHasVideo || !std::holds_alternative<VideoJob>(jobs.front());
            };
            changed.wait(lock, ready);
            if (jobs.empty()) return;
            job = std::move(jobs.front());
            jobs.pop_front();
            failed = failure.has_value();
        }
        if (!failed) {
            try {
                if (auto* v = std::get_if<VideoJob>(&*job)) encodeVideo(*v);
                else if (auto* p = std::get_if<PacketJob>(&*job)) writePacket(*p);
                else encodeSound(std::get<SoundJob>(*job));
            } catch (const WriterError& error) {
                fail(error);
            }
        }
        std::lock_guard lock(mutex);
        const auto* packet = std::get_if<PacketJob>(&*job);
        const bool isVideo = packet ? packet->track < 0 : std::holds_alternative<VideoJob>(*job);
        if (isVideo && queuedVideo > 0) --queuedVideo;
        changed.notify_all();
    }
}

// Cuts on a fixed beat of the wall clock, whether or not samples arrive and however long the encoder takes
// over a picture: what was encoded by the beat goes to disk then. A picture being encoded is not waited for,
// or a busy machine would leave the last fragment on disk a second or more behind.
void MediaWriter::Impl::cutOnTheBeat()
{
    const auto interval = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(std::max(settings.fragmentInterval, 0.01)));
    auto beat = SteadyClock::now() + interval;
    for (;;) {
        bool repeat = false;
        {
            std::unique_lock lock(mutex);
            if (beatWake.wait_until(lock, beat, [&] { return stopping; })) return;
            if (failure) {
                beat += interval;
                continue;
            }
            // With no picture queued or being encoded, the picture on screen may be shown again: the encoder is
            // the cutter's until then.
            repeat = video && settings.clock && queuedVideo == 0;
            cutterHasVideo = repeat;
            cutOwed = video && queuedVideo > 0;
        }
        try {
            if (repeat && held) repeatHeld();
            cut();
        } catch (const WriterError& error) {
            fail(error);
        }
        {
            std::lock_guard lock(mutex);
            cutterHasVideo = false;
            changed.notify_all();
        }
        const auto now = SteadyClock::now();
        do beat += interval;
        while (beat <= now);
    }
}

// Ends the fragment under way: every sample encoded so far goes to disk, the movie's index first.
void MediaWriter::Impl::cut()
{
    {
        std::lock_guard lock(mutex);
        if (!sessionStarted) return;
        // The index is written with the first fragment and keeps where the picture starts: not before it has one.
        if (video && written == 0) return;
    }
    std::lock_guard muxer(muxing);
    // The first flush of a movie whose index waits writes only the index.
    for (int flushes = headerWritten ? 1 : 2; flushes > 0; --flushes) {
        const int status = av_write_frame(format, nullptr);
        if (status < 0) throw WriterError(WriterError::Kind::cannotWrite, errorText(status));
    }
    headerWritten = true;
}

// The picture still on screen is written up to shortly before now and shown again from there, so the frames
// on disk reach the present; the copy lasts until the next frame, as the picture would have.
void MediaWriter::Impl::repeatHeld()
{
    const double base = av_q2d(video->time_base);
    int64_t at = 0;
    {
        std::lock_guard lock(mutex);
        // The time is read under the lock: an end told after this check came later than the copy's time.
        const double startSeconds = start.seconds();
        const double now = settings.clock();
        const double heldTime = startSeconds + double(held->pts) * base;
        const double waited = std::chrono::duration<double>(SteadyClock::now() - heldArrived).count();
        // Only for samples stamped by this clock: a picture can have been taken only so long before it came.
        if (!(now - heldTime <= waited + 1.0)) return;
        at = onTicks()
            ? ptsOfTick(static_cast<int64_t>(std::floor((now - repeatLag - this->startSeconds) *
                                                         std::max(1, settings.video->expectedFrameRate))))
            : static_cast<int64_t>(std::floor((now - repeatLag - startSeconds) / base));
        if (queuedVideo > 0 || lastPts != held->pts || at <= held->pts) return;
        // Nothing is shown again past an end already known (a stop under way, a stream that broke off).
        if (end && double(at) * base >= end->seconds() - startSeconds) return;
        // A frame stamped before the copy is refused from now on, as any frame out of order is.
        lastPts = at;
    }
    FramePtr again(av_frame_clone(held.get()));
    if (!again) throw WriterError(WriterError::Kind::cannotWrite, "out of memory");
    again->pts = at;
    sendHeld(at);
    held = std::move(again);
}

void MediaWriter::Impl::encodeVideo(VideoJob& job)
{
    // The picture before this one ends where this one starts: it goes to the encoder, and on to the next cut,
    // before this one's conversion, which on a busy machine can take long.
    sendHeld(job.pts);
    // A beat that came while it was on its way is made up for now, so a busy encoder costs that fragment no
    // more than the picture it works on.
    bool owed = false;
    {
        std::lock_guard lock(mutex);
        owed = std::exchange(cutOwed, false);
    }
    if (owed) cut();
    AVCodecContext* c = video.get();
    if (job.converted) {
        FramePtr taken(av_frame_alloc());
        if (!taken || av_frame_ref(taken.get(), job.converted.get()) < 0)
            throw WriterError(WriterError::Kind::cannotWrite, "out of memory");
        job.converted.reset();
        taken->pts = job.pts;
        held = std::move(taken);
        heldArrived = job.arrived;
        return;
    }
    const Frame& frame = job.frame;
    // 8-bit pictures of the encoder's size take the quicker converter of our own.
    const bool hdr = c->pix_fmt == AV_PIX_FMT_YUV420P10LE;
    if (hdr) {
        encodeHdr(job);
        return;
    }
    const bool direct = frame.format() == Frame::Format::bgra8 && c->pix_fmt == AV_PIX_FMT_YUV420P &&
                        frame.width() == c->width && frame.height() == c->height;
    if (!direct && (!scaler || scalerWidth != frame.width() || scalerHeight != frame.height() ||
        scalerFormat != frame.format() || !(scalerTags == frame.tags))) {
        sws_freeContext(scaler);
        scaler = sws_alloc_context();
        av_opt_set_int(scaler, "srcw", frame.width(), 0);
        av_opt_set_int(scaler, "srch", frame.height(), 0);
        av_opt_set_int(scaler, "src_format",
                       frame.format() == Frame::Format::bgra8 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_RGBA64LE, 0);
        av_opt_set_int(scaler, "dstw", c->width, 0);
        av_opt_set_int(scaler, "dsth", c->height, 0);
        av_opt_set_int(scaler, "dst_format", AV_PIX_FMT_YUV420P, 0);
        av_opt_set_int(scaler, "sws_flags", SWS_BILINEAR, 0);
        av_opt_set_int(scaler, "threads", 0, 0);
        if (sws_init_context(scaler, nullptr, nullptr) < 0) {
            sws_freeContext(scaler);
            scaler = nullptr;
            throw WriterError(WriterError::Kind::cannotWrite, "the frame could not be converted");
        }
        // RGB in, BT.709 limited-range YUV out, whatever swscale would assume.
        const int* table = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(scaler, table, 1, table, 0, 0, 1 << 16, 1 << 16);
        scalerWidth = frame.width();
        scalerHeight = frame.height();
        scalerFormat = frame.format();
        scalerTags = frame.tags;
    }
    FramePtr converted(av_frame_alloc());
    if (!converted || !encoderPicture(*c, *converted))
        throw WriterError(WriterError::Kind::cannotWrite, "out of memory");
    if (direct) {
        if (!detail::toYuv420(frame, converted.get()))
            throw WriterError(WriterError::Kind::cannotWrite, "the frame could not be converted");
    } else {
        FramePtr source = wrap(frame);
        const int status = sws_scale_frame(scaler, converted.get(), source.get());
        if (status < 0) throw WriterError(WriterError::Kind::cannotWrite, errorText(status));
    }
    converted->pts = job.pts;
    held = std::move(converted);
    heldArrived = job.arrived;
}

// HLG or PQ from a BT.709 picture: our own mapping, the picture first brought to 8 bits at the encoder's size.
void MediaWriter::Impl::encodeHdr(VideoJob& job)
{
    AVCodecContext* c = video.get();
    Frame picture = job.frame;
    if (picture.format() != Frame::Format::bgra8 || picture.width() != c->width || picture.height() != c->height) {
        QImage image = picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.width() != c->width || image.height() != c->height)
            image = image.scaled(c->width, c->height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        picture = Frame::fromImage(std::move(image));
    }
    FramePtr converted(av_frame_alloc());
    converted->format = c->pix_fmt;
    converted->width = c->width;
    converted->height = c->height;
    converted->color_primaries = c->color_primaries;
    converted->color_trc = c->color_trc;
    converted->colorspace = c->colorspace;
    converted->color_range = AVCOL_RANGE_MPEG;
    if (av_frame_get_buffer(converted.get(), 0) < 0)
        throw WriterError(WriterError::Kind::cannotWrite, "out of memory");
    if (!detail::toHdr420(picture, c->color_trc == AVCOL_TRC_ARIB_STD_B67, converted.get()))
        throw WriterError(WriterError::Kind::cannotWrite, "the frame could not be converted");
    converted->pts = job.pts;
    held = std::move(converted);
    heldArrived = job.arrived;
}

// Hands the held frame to the encoder now that the next frame's time (its end) is known.
void MediaWriter::Impl::sendHeld(int64_t nextPts)
{
    if (!held) return;
    durations[held->pts] = std::max<int64_t>(1, nextPts - held->pts);
    FramePtr frame = std::move(held);
    drain(video.get(), videoStream, frame.get(), true);
}

void MediaWriter::Impl::drain(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, bool isVideo)
{
    int status = avcodec_send_frame(codec, frame);
    if (status < 0 && status != AVERROR_EOF) throw WriterError(WriterError::Kind::cannotWrite, errorText(status));
    PacketPtr packet(av_packet_alloc());
    for (;;) {
        status = avcodec_receive_packet(codec, packet.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return;
        if (status < 0) throw WriterError(WriterError::Kind::cannotWrite, errorText(status));
        if (isVideo) {
            auto found = durations.find(packet->pts);
            if (found != durations.end()) {
                packet->duration = found->second;
                durations.erase(found);
            }
        }
        av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // In fragments every track is gathered apart until the cut, so a packet goes to the muxer at once; the
        // interleaver would hold the picture back for as long as a sound track stays silent.
        {
            std::lock_guard muxer(muxing);
            status = live() ? av_write_frame(format, packet.get()) : av_interleaved_write_frame(format, packet.get());
        }
        if (status < 0) throw WriterError(WriterError::Kind::cannotWrite, errorText(status));
        if (isVideo) {
            std::lock_guard lock(mutex);
            ++written;
        }
    }
}

void MediaWriter::Impl::encodeSound(SoundJob& job)
{
    SoundLane& lane = lanes[job.track];
    AVCodecContext* c = lane.codec.get();
    const int channels = c->ch_layout.nb_channels;
    if (!lane.resampler || lane.resamplerInput != job.format) {
        swr_free(&lane.resampler);
        const AVSampleFormat in = job.format == SampleFormat::s16 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLT;
        if (swr_alloc_set_opts2(&lane.resampler, &c->ch_layout, AV_SAMPLE_FMT_FLTP, c->sample_rate, &c->ch_layout,
                                in, c->sample_rate, 0, nullptr) < 0 ||
            swr_init(lane.resampler) < 0)
            throw WriterError(WriterError::Kind::cannotWrite, "the sound could not be converted");
        lane.resamplerInput = job.format;
        lane.stretching = false;
    }
    const int bytesPerFrame = (job.format == SampleFormat::s16 ? 2 : 4) * channels;
    const int64_t rate = c->sample_rate;
    const double offset = job.seconds - start.seconds();
    int64_t at = std::llround(offset * rate);
    int skip = 0;
    if (at < lane.floor) {  // sound from before the session start is cut off
        skip = static_cast<int>(std::min<int64_t>(lane.floor - at, job.frames));
        at = lane.floor;
    }
    // Where the buffer's time puts it against where it would be laid, straight after the sound before it.
    // Sound clearly on sound already laid is left out, all of it, however many buffers it spans.
    lane.stamped = std::max<int64_t>(lane.stamped, std::llround(offset * rate) + job.frames);
    const int64_t lag = at - lane.queued;
    lane.cutting = lag < -rate / 20 || (lane.cutting && lag < 0);
    if (lane.cutting) {
        skip += static_cast<int>(std::min<int64_t>(-lag, job.frames - skip));
        at = lane.queued;
        lane.lag = 0;
    }
    const int frames = job.frames - skip;
    if (frames <= 0) return;
    // A buffer that starts clearly after the previous one ended (or after time 0) leaves silence between.
    const int64_t gap = at - lane.queued;
    if (gap > rate / 20) {
        std::vector<float> silence(static_cast<std::size_t>(gap));
        std::vector<void*> planes(channels, silence.data());
        av_audio_fifo_write(lane.fifo, planes.data(), static_cast<int>(gap));
        lane.queued += gap;
        lane.lag = 0;
    } else {
        followTimes(lane, gap);
    }
    AVFrame* converted = av_frame_alloc();
    converted->format = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_copy(&converted->ch_layout, &c->ch_layout);
    converted->nb_samples = lane.stretching ? swr_get_out_samples(lane.resampler, frames) : frames;
    converted->sample_rate = c->sample_rate;
    if (av_frame_get_buffer(converted, 0) < 0) {
        av_frame_free(&converted);
        throw WriterError(WriterError::Kind::cannotWrite, "out of memory");
    }
    const uint8_t* input = job.bytes.data() + static_cast<std::size_t>(skip) * bytesPerFrame;
    const int made = swr_convert(lane.resampler, converted->data, converted->nb_samples, &input, frames);
    if (made > 0) {
        av_audio_fifo_write(lane.fifo, reinterpret_cast<void**>(converted->data), made);
        lane.queued += made;
    }
    av_frame_free(&converted);
    // Sound laid ahead of its own times, or past an end already told, may yet fall past the movie's end: it waits
    // unencoded until the end is sure, so it can still be cut there. Beyond a second of it, it is the caller
    // that went on past its end, and it is encoded as it came.
    int64_t upTo = lane.stamped;
    {
        std::lock_guard lock(mutex);
        if (end) upTo = std::min<int64_t>(upTo, std::llround((end->seconds() - start.seconds()) * rate));
    }
    // A live take's sound can be stamped after the present (a monitor's is stamped when it will be heard): a
    // stop that comes first ends the movie before it, so it too waits for its time.
    if (live() && settings.clock)
        upTo = std::min<int64_t>(upTo, std::llround((settings.clock() - start.seconds()) * rate));
    if (lane.queued - upTo > rate) upTo = lane.queued;
    pumpSound(lane, upTo);
}

// A sound source's clock runs a little apart from the host's, so over a long take its samples and its times
// part. Small steady differences are taken up by stretching or squeezing the sound by at most half a percent
// (no audible change of pitch), so the sound stays where its times put it; the times' own jitter of a few
// milliseconds is smoothed out first. A larger difference (the times settling at the start of a take) is
// made up four times as fast, so the sound is in step again within a second or two. Sound whose times run
// with its samples (an export) is never touched.
void MediaWriter::Impl::followTimes(SoundLane& lane, int64_t lag)
{
    AVCodecContext* c = lane.codec.get();
    const double rate = c->sample_rate;
    lane.lag += (double(lag) - lane.lag) * 0.05;
    const double deadBand = rate / 2000;  // half a millisecond
    if (!lane.stretching && std::abs(lane.lag) <= deadBand) return;
    // Made up over the next second, at most half a percent of it, or two beyond ten milliseconds.
    const double limit = std::abs(lane.lag) > rate / 100 ? rate / 50 : rate / 200;
    const int delta =
        std::abs(lane.lag) <= deadBand ? 0 : static_cast<int>(std::lround(std::clamp(lane.lag, -limit, limit)));
    if (swr_set_compensation(lane.resampler, delta, delta == 0 ? 0 : c->sample_rate) < 0) return;
    lane.stretching = true;
}

// Encodes whole frames of the fifo up to timeline position `upTo`; INT64_MAX flushes it, a last short frame
// included.
void MediaWriter::Impl::pumpSound(SoundLane& lane, int64_t upTo)
{
    AVCodecContext* c = lane.codec.get();
    const int size = c->frame_size > 0 ? c->frame_size : 1024;
    const bool flush = upTo == INT64_MAX;
    while (av_audio_fifo_size(lane.fifo) >= size || (flush && av_audio_fifo_size(lane.fifo) > 0)) {
        if (!flush && lane.encoded + size > upTo) return;
        const int available = av_audio_fifo_size(lane.fifo);
        const bool smallLast = c->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
        const int take = std::min(available, size);
        FramePtr frame(av_frame_alloc());
        frame->format = AV_SAMPLE_FMT_FLTP;
        av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
        frame->nb_samples = take < size && !smallLast ? size : take;
        frame->sample_rate = c->sample_rate;
        if (av_frame_get_buffer(frame.get(), 0) < 0) throw WriterError(WriterError::Kind::cannotWrite, "out of memory");
        av_samples_set_silence(frame->data, 0, frame->nb_samples, c->ch_layout.nb_channels, AV_SAMPLE_FMT_FLTP);
        av_audio_fifo_read(lane.fifo, reinterpret_cast<void**>(frame->data), take);
        frame->pts = lane.encoded;
        lane.encoded += frame->nb_samples;
        drain(c, lane.stream, frame.get(), false);
    }
}

// Ends a lane `lasting` seconds into the movie when its end is known. A buffer's times can lie a little behind
// its samples, which are then laid on after the sound before them, so a lane can hold more sound than time
// passed: what lies past the end is cut, never left to make the movie longer than its picture. A sound file is
// filled with silence up to its end instead, from where the lane really ends.
void MediaWriter::Impl::closeSound(SoundLane& lane, std::optional<double> lasting)
{
    const int64_t target = lasting ? std::llround(*lasting * lane.codec->sample_rate) : INT64_MAX;
    // So is a live take's, whose last sound was still on its way when the capture stopped: its tracks end
    // with its picture.
    if (lasting && ((!video && !copiedStream) || live())) {
        const int64_t missing = target - lane.queued;
        if (missing > 0) {
            std::vector<float> silence(static_cast<std::size_t>(missing));
            std::vector<void*> planes(lane.codec->ch_layout.nb_channels, silence.data());
            av_audio_fifo_write(lane.fifo, planes.data(), static_cast<int>(missing));
            lane.queued += missing;
        }
    }
    const int64_t past = lane.queued - std::max(target, lane.encoded);
    if (past > 0) {
        // Only the unencoded tail can go: it is all in the fifo, and the fifo reads from its front.
        const int keep = av_audio_fifo_size(lane.fifo) - static_cast<int>(past);
        std::vector<std::vector<float>> planes(lane.codec->ch_layout.nb_channels, std::vector<float>(keep));
        std::vector<void*> pointers;
        for (auto& plane : planes) pointers.push_back(plane.data());
        if (keep > 0) av_audio_fifo_read(lane.fifo, pointers.data(), keep);
        av_audio_fifo_reset(lane.fifo);
        if (keep > 0) av_audio_fifo_write(lane.fifo, pointers.data(), keep);
        lane.queued -= past;
        qCInfo(FoundationKit::logCategory("media"), "%.1f ms of sound past the movie's end left out of track %d",
               1000.0 * double(past) / lane.codec->sample_rate, lane.stream->index);
    }
    pumpSound(lane, INT64_MAX);
    drain(lane.codec.get(), lane.stream, nullptr, false);
}

void MediaWriter::Impl::closeFile()
{
    // Where every sound lane ends: with the last picture (which lasts at least one frame), or at the end given.
    std::optional<double> lasting;
    if (end) lasting = end->seconds() - start.seconds();
    if (video) {
        const AVRational base = video->time_base;
        const int64_t startPts = av_rescale_q(start.value, {1, start.timescale}, base);
        const int64_t endPts = end ? av_rescale_q(end->value, {1, end->timescale}, base) - startPts : INT64_MIN;
        if (held) {
            const int64_t oneFrame = std::max<int64_t>(
                1, av_rescale_q(1, {1, std::max(1, settings.video->expectedFrameRate)}, base));
            const int64_t lastEnd = endPts > held->pts ? endPts : held->pts + oneFrame;
            if (lasting) lasting = double(lastEnd) * av_q2d(base);
            sendHeld(lastEnd);
        }
        drain(video.get(), videoStream, nullptr, true);
    }
    for (auto& lane : lanes)
        if (!lane.encodedElsewhere) closeSound(lane, lasting);
    const int status = av_write_trailer(format);
    if (status < 0) throw WriterError(WriterError::Kind::cannotFinish, errorText(status));
    if (format->pb) {
        const int closing = avio_closep(&format->pb);
        if (closing < 0) throw WriterError(WriterError::Kind::cannotFinish, errorText(closing));
    }
}

MediaWriter::MediaWriter(std::filesystem::path path, Settings settings) : impl_(std::make_unique<Impl>())
{
    impl_->path = std::move(path);
    impl_->settings = std::move(settings);
    try {
        impl_->open();
    } catch (...) {
        impl_->release();
        std::error_code ignored;
        std::filesystem::remove(impl_->path, ignored);
        throw;
    }
    impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
    if (impl_->live()) impl_->cutter = std::thread([impl = impl_.get()] { impl->cutOnTheBeat(); });
}

MediaWriter::~MediaWriter()
{
    cancel();
}

const std::filesystem::path& MediaWriter::path() const { return impl_->path; }
const MediaWriter::Settings& MediaWriter::settings() const { return impl_->settings; }
int MediaWriter::videoWidth() const { return impl_->video ? impl_->video->width : 0; }
int MediaWriter::videoHeight() const { return impl_->video ? impl_->video->height : 0; }

void MediaWriter::startSession(MediaTime start)
{
    std::lock_guard lock(impl_->mutex);
    if (impl_->sessionStarted) return;
    impl_->start = start;
    impl_->startSeconds = start.seconds();
    impl_->sessionStarted = true;
}

void MediaWriter::startSession(double seconds)
{
    std::lock_guard lock(impl_->mutex);
    if (impl_->sessionStarted) return;
    impl_->start = MediaTime::fromSeconds(seconds);
    impl_->startSeconds = seconds;
    impl_->sessionStarted = true;
}

bool MediaWriter::isReadyForVideo() const
{
    std::lock_guard lock(impl_->mutex);
    return !impl_->failure && !impl_->stopping &&
           (!impl_->settings.video || !impl_->settings.video->realTime || impl_->queuedVideo < videoQueueDepth ||
            impl_->oldestLiveWaiting());
}

bool MediaWriter::waitForVideoRoom(double seconds) const
{
    std::unique_lock lock(impl_->mutex);
    const auto room = [&] { return impl_->failure || impl_->stopping || impl_->queuedVideo < videoQueueDepth; };
    impl_->changed.wait_for(lock, std::chrono::duration<double>(std::max(seconds, 0.0)), room);
    return !impl_->failure && !impl_->stopping && impl_->queuedVideo < videoQueueDepth;
}

MediaWriter::Converted MediaWriter::convert(const Frame& frame) const
{
    Converted picture;
    const AVCodecContext* c = impl_->video.get();
    if (!c || frame.isNull() || frame.format() != Frame::Format::bgra8 || c->pix_fmt != AV_PIX_FMT_YUV420P ||
        frame.width() != c->width || frame.height() != c->height)
        return picture;
    std::shared_ptr<AVFrame> converted = impl_->pictures.take([c](AVFrame& made) { return encoderPicture(*c, made); });
    if (!converted || !detail::toYuv420(frame, converted.get(), false)) return picture;
    picture.frame_ = std::move(converted);
    return picture;
}

bool MediaWriter::appendVideo(Converted picture, MediaTime time)
{
    if (picture.isNull()) return false;
    return appendVideo(Frame(), std::move(picture.frame_), time);
}

bool MediaWriter::appendVideo(const Frame& frame, MediaTime time)
{
    return appendVideo(frame, nullptr, time);
}

bool MediaWriter::appendVideo(const Frame& frame, std::shared_ptr<AVFrame> converted, MediaTime time)
{
    Impl& d = *impl_;
    if (!d.video || (frame.isNull() && !converted) || time.timescale <= 0) return false;
    std::unique_lock lock(d.mutex);
    if (!d.sessionStarted || d.failure || d.stopping) return false;
    const AVRational base = d.video->time_base;
    const int64_t pts = d.onTicks()
        ? d.ptsOfTick(std::llround((time.seconds() - d.startSeconds) * std::max(1, d.settings.video->expectedFrameRate)))
        : av_rescale_q(time.value, {1, time.timescale}, base) - av_rescale_q(d.start.value, {1, d.start.timescale}, base);
    if (pts < 0 || pts <= d.lastPts) return false;
    bool live = false;
    if (d.settings.video->realTime) {
        live = d.cameJustNow(time.seconds());
        if (d.queuedVideo >= videoQueueDepth) {
            // A picture that comes at real time takes the place of the oldest one waiting, so a busy encoder
            // works on what is on screen now and the movie on disk stays close behind the present. Pictures
            // fed faster than real time are refused instead, never dropped once taken.
            VideoJob* oldest = live ? d.oldestLiveWaiting() : nullptr;
            if (!oldest) {
                ++d.refused;
                return false;
            }
            d.jobs.erase(std::find_if(d.jobs.begin(), d.jobs.end(), [oldest](const Job& job) {
                return std::get_if<VideoJob>(&job) == oldest;
            }));
            --d.queuedVideo;
            ++d.replaced;
        }
    } else {
        d.changed.wait(lock, [&] { return d.queuedVideo < videoQueueDepth || d.failure || d.stopping; });
        if (d.failure || d.stopping) return false;
    }
    const bool opens = d.lastPts == INT64_MIN;
    d.lastPts = pts;
    d.jobs.push_back(VideoJob{frame, std::move(converted), pts, SteadyClock::now(), live, opens});
    ++d.queuedVideo;
    d.changed.notify_all();
    return true;
}

bool MediaWriter::appendPacket(const AVPacket& packet)
{
    Impl& d = *impl_;
    if (!d.copiedStream) return false;
    PacketPtr copy(av_packet_clone(&packet));
    if (!copy) return false;
    std::unique_lock lock(d.mutex);
    d.changed.wait(lock, [&] { return d.queuedVideo < videoQueueDepth || d.failure || d.stopping; });
    if (!d.sessionStarted || d.failure || d.stopping) return false;
    d.jobs.push_back(PacketJob{std::move(copy)});
    ++d.queuedVideo;
    d.changed.notify_all();
    return true;
}

bool MediaWriter::appendSoundPacket(int track, const AVPacket& packet)
{
    Impl& d = *impl_;
    if (track < 0 || track >= static_cast<int>(d.lanes.size())) return false;
    PacketPtr copy(av_packet_clone(&packet));
    if (!copy) return false;
    std::lock_guard lock(d.mutex);
    if (!d.sessionStarted || d.failure || d.stopping) return false;
    d.jobs.push_back(PacketJob{std::move(copy), track});
    d.changed.notify_all();
    return true;
}

bool MediaWriter::appendVideo(const Frame& frame, double seconds)
{
    // A tick is found from the time as given (as a caller counting ticks finds it), not from one rounded first.
    return appendVideo(frame, MediaTime::fromSeconds(seconds, impl_->onTicks() ? 600'000 : 600));
}

bool MediaWriter::appendSound(int track, const void* samples, int frames, SampleFormat format, double seconds)
{
    Impl& d = *impl_;
    if (track < 0 || track >= static_cast<int>(d.lanes.size()) || frames <= 0 || !samples) return false;
    const int channels = d.lanes[track].codec->ch_layout.nb_channels;
    const std::size_t bytes = static_cast<std::size_t>(frames) * channels * (format == SampleFormat::s16 ? 2 : 4);
    std::lock_guard lock(d.mutex);
    if (!d.sessionStarted || d.failure || d.stopping) return false;
    if (seconds + double(frames) / d.settings.sounds[track].sampleRate <= d.start.seconds()) return false;
    SoundJob job{track, std::vector<uint8_t>(static_cast<const uint8_t*>(samples),
                                             static_cast<const uint8_t*>(samples) + bytes),
                 frames, format, seconds};
    d.jobs.push_back(std::move(job));
    d.changed.notify_all();
    return true;
}

void MediaWriter::endSession(MediaTime end)
{
    std::lock_guard lock(impl_->mutex);
    impl_->end = end;
}

void MediaWriter::finish()
{
    Impl& d = *impl_;
    if (d.finished || d.closed) throw WriterError(WriterError::Kind::cannotFinish, "the writer is closed");
    {
        std::unique_lock lock(d.mutex);
        d.stopping = true;
        d.changed.notify_all();
    }
    d.stopThreads();
    std::optional<WriterError> error = d.failure;
    if (!error && (d.video || d.copiedStream) && !d.held && d.written == 0) error = WriterError(WriterError::Kind::noFrames, "");
    if (!error) {
        try {
            d.closeFile();
        } catch (const WriterError& e) {
            error = e;
        }
    }
    d.release();
    d.closed = true;
    if (error) {
        std::error_code ignored;
        // What a fragmented movie already holds is for its owner to keep or drop.
        if (d.settings.fragmentInterval > 0 && MediaWriter::holdsWholeFragment(d.path)) d.leftAsWritten = true;
        else std::filesystem::remove(d.path, ignored);
        std::lock_guard lock(d.mutex);
        if (!d.failure) d.failure = error;
        throw *error;
    }
    d.finished = true;
}

void MediaWriter::cancel()
{
    Impl& d = *impl_;
    {
        std::lock_guard lock(d.mutex);
        d.stopping = true;
        d.jobs.clear();
        d.queuedVideo = 0;
        d.changed.notify_all();
    }
    d.stopThreads();
    std::error_code ignored;
    if (d.closed) {
        if (std::exchange(d.leftAsWritten, false)) std::filesystem::remove(d.path, ignored);
        return;
    }
    d.release();
    d.closed = true;
    std::filesystem::remove(d.path, ignored);
}

// Whether a movie in fragments holds at least one whole fragment: a 'moof' box and after it an 'mdat' that
// reaches its full length. Reads only the top-level box headers.
bool MediaWriter::holdsWholeFragment(const std::filesystem::path& path) { return wholeFragmentsEnd(path) > 0; }

int64_t MediaWriter::wholeFragmentsEnd(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::error_code error;
    const auto length = static_cast<int64_t>(std::filesystem::file_size(path, error));
    int64_t at = 0, end = 0;
    bool sawFragment = false;
    while (!error && at + 8 <= length) {
        unsigned char head[16];
        if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0 || std::fread(head, 1, 8, file) != 8) break;
        int64_t size = (int64_t(head[0]) << 24) | (int64_t(head[1]) << 16) | (int64_t(head[2]) << 8) | head[3];
        const std::string type(reinterpret_cast<const char*>(head + 4), 4);
        if (size == 1) {
            if (std::fread(head + 8, 1, 8, file) != 8) break;
            size = 0;
            for (int i = 8; i < 16; ++i) size = (size << 8) | head[i];
        } else if (size == 0) {
            size = length - at;
        }
        if (size < 8) break;
        if (type == "moof") sawFragment = true;
        if (type == "mdat" && sawFragment && at + size <= length) end = at + size;
        at += size;
    }
    std::fclose(file);
    return end;
}

bool MediaWriter::keepAsWritten()
{
    Impl& d = *impl_;
    {
        std::lock_guard lock(d.mutex);
        d.stopping = true;
        d.jobs.clear();
        d.queuedVideo = 0;
        d.changed.notify_all();
    }
    d.stopThreads();
    if (d.finished) return true;
    if (!d.closed) {
        // No trailer: the fragments on disk are the movie.
        d.release();
        d.closed = true;
        const int64_t whole = d.settings.fragmentInterval > 0 ? MediaWriter::wholeFragmentsEnd(d.path) : 0;
        d.leftAsWritten = whole > 0;
        // What a failed write left of the fragment under way reads as damage: the movie ends where it was whole.
        std::error_code error;
        if (whole > 0 && int64_t(std::filesystem::file_size(d.path, error)) > whole && !error)
            std::filesystem::resize_file(d.path, std::uintmax_t(whole), error);
    }
    if (std::exchange(d.leftAsWritten, false)) return true;
    std::error_code ignored;
    std::filesystem::remove(d.path, ignored);
    return false;
}

int64_t MediaWriter::videoFramesWritten() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->written;
}

int64_t MediaWriter::videoFramesRefused() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->refused;
}

int64_t MediaWriter::videoFramesReplaced() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->replaced;
}

std::optional<WriterError> MediaWriter::failure() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->failure;
}

} // namespace MediaKit
