/*
 * Opens a media file with FFmpeg, decodes one sound track and hands it out as interleaved PCM. The
 * constructor finds the track and opens its decoder; next() then pulls decoded frames, reading
 * packets when the decoder asks for more, and passes each frame through convert(), which resamples
 * it and cuts it to the range. The Impl keeps the state these calls share, and setRange() resets
 * it so that reading can start again elsewhere.
 */
#include <MediaKit/SoundReader.h>

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/MediaReader.h>

extern "C" {
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace MediaKit {

using namespace detail;

// Everything one reader owns. The range is in seconds, and until setRange() is called it begins at
// 0, so sound stamped before 0 is cut.
struct SoundReader::Impl {
    Options options;
    AVFormatContext* format = nullptr;
    CodecPtr codec;
    AVStream* stream = nullptr;
    SwrContext* resampler = nullptr;
    AVChannelLayout outLayout{};
    double from = 0;
    double to = std::numeric_limits<double>::infinity();
    std::optional<int64_t> position;  // output sample index (at the output rate) of the next sample made
    // Set once the decoder has been sent the null packet that makes it give up its last frames.
    bool flushing = false;
    // Once set, next() answers none until setRange() clears it.
    bool done = false;

    // Also runs when the SoundReader constructor throws part way, as impl_ is built by then; each
    // of these calls accepts what was never opened. The stream pointer belongs to the format and
    // is not freed by itself.
    ~Impl()
    {
        swr_free(&resampler);
        av_channel_layout_uninit(&outLayout);
        avformat_close_input(&format);
    }

    int bytesPerFrame() const { return options.channels * (options.format == SampleFormat::s16 ? 2 : 4); }

    // The input side is taken from a decoded frame, so this waits for the first one after the
    // start or a setRange().
    void makeResampler(const AVFrame* frame)
    {
        swr_free(&resampler);
        resampler = detail::makeResampler(*frame, outLayout,
                                          options.format == SampleFormat::s16 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLT,
                                          options.sampleRate);
    }

    // Converts one decoded frame (or flushes with null) into output samples.
    std::optional<Chunk> convert(const AVFrame* frame)
    {
        if (frame && !resampler) makeResampler(frame);
        // A flush before any frame was decoded has nothing to give.
        if (!resampler) return std::nullopt;
        // Only the first frame's timestamp is used; from then on the position advances by the
        // samples made, so chunks join without rounding gaps. A timestamp of 1024 in units of
        // 1/44100 s becomes sample 1115 at 48000 Hz.
        if (frame && !position) {
            int64_t pts = frame->best_effort_timestamp;
            if (pts == AV_NOPTS_VALUE) pts = frame->pts;
            const double t = pts == AV_NOPTS_VALUE ? 0 : pts * av_q2d(stream->time_base);
            position = std::llround(t * options.sampleRate);
        }
        const int inSamples = frame ? frame->nb_samples : 0;
        // The estimate is an upper bound that includes samples the resampler still holds; the
        // buffer is shrunk to what was really made.
        const int room = static_cast<int>(swr_get_out_samples(resampler, inSamples)) + 32;
        Chunk chunk;
        chunk.bytes.resize(static_cast<std::size_t>(room) * bytesPerFrame());
        uint8_t* out[1] = {chunk.bytes.data()};
        const int made = swr_convert(resampler, out, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                                     inSamples);
        if (made < 0) throw ReaderError(ReaderError::Kind::cannotDecode, errorText(made));
        chunk.frames = made;
        chunk.bytes.resize(static_cast<std::size_t>(made) * bytesPerFrame());
        const int64_t first = position.value_or(0);
        position = first + made;
        chunk.time = double(first) / options.sampleRate;
        // Cut to the range.
        const int64_t start = std::llround(from * options.sampleRate);
        const int64_t end = std::isfinite(to) ? std::llround(to * options.sampleRate) : INT64_MAX;
        // With from at 1 s and 48000 Hz, 1024 samples starting at 47616 keep 48000 to 48640: 640
        // frames, copied from 384 frames into the chunk.
        const int64_t keepFrom = std::max(first, start), keepTo = std::min(first + made, end);
        // Set even though this chunk may still hold sound: it is returned first, and the following
        // next() stops.
        if (first + made >= end) done = true;
        // Wholly outside the range: zero frames, which next() skips rather than taking for the
        // end.
        if (keepTo <= keepFrom) return Chunk{{}, 0, double(keepFrom) / options.sampleRate};
        Chunk kept;
        kept.frames = static_cast<int>(keepTo - keepFrom);
        kept.time = double(keepFrom) / options.sampleRate;
        const auto offset = static_cast<std::size_t>(keepFrom - first) * bytesPerFrame();
        kept.bytes.assign(chunk.bytes.begin() + offset, chunk.bytes.begin() + offset + std::size_t(kept.frames) * bytesPerFrame());
        return kept;
    }
};

SoundReader::SoundReader(const std::filesystem::path& path) : SoundReader(path, Options()) {}

SoundReader::SoundReader(const std::filesystem::path& path, Options options) : impl_(std::make_unique<Impl>())
{
    Impl& d = *impl_;
    if (options.channels < 1 || options.channels > 8 || options.sampleRate < 1000)
        throw ReaderError(ReaderError::Kind::cannotDecode, "unsupported sound format");
    d.options = options;
    av_channel_layout_default(&d.outLayout, options.channels);
    quietLibraries();
    int status = avformat_open_input(&d.format, path.c_str(), nullptr, nullptr);
    if (status < 0) throw ReaderError(ReaderError::Kind::cannotOpen, errorText(status));
    status = avformat_find_stream_info(d.format, nullptr);
    if (status < 0) throw ReaderError(ReaderError::Kind::cannotOpen, errorText(status));
    // Tracks are counted as MediaReader counts its sound tracks. The file is opened once: each opening holds a
    // table of every packet, and a long recording's table is large.
    int index = -1;
    // The count rises only on sound streams, since && stops before it on others. With video,
    // sound, sound and track 1, the index becomes 2.
    for (unsigned i = 0, sounds = 0; i < d.format->nb_streams && index < 0; ++i)
        if (d.format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && int(sounds++) == options.track)
            index = int(i);
    if (index < 0) throw ReaderError(ReaderError::Kind::noSuchTrack, "no sound track");
    d.stream = d.format->streams[index];
    for (unsigned i = 0; i < d.format->nb_streams; ++i)
        if (static_cast<int>(i) != index) d.format->streams[i]->discard = AVDISCARD_ALL;
    const AVCodec* decoder = avcodec_find_decoder(d.stream->codecpar->codec_id);
    if (!decoder) throw ReaderError(ReaderError::Kind::cannotDecode, "no sound decoder");
    d.codec.reset(avcodec_alloc_context3(decoder));
    avcodec_parameters_to_context(d.codec.get(), d.stream->codecpar);
    // The decoder needs the unit of packet timestamps to correct them when it trims samples at the
    // start.
    d.codec->pkt_timebase = d.stream->time_base;
    status = avcodec_open2(d.codec.get(), decoder, nullptr);
    if (status < 0) throw ReaderError(ReaderError::Kind::cannotDecode, errorText(status));
}

SoundReader::~SoundReader() = default;

const SoundReader::Options& SoundReader::options() const { return impl_->options; }
int SoundReader::bytesPerFrame() const { return impl_->bytesPerFrame(); }

void SoundReader::setRange(double from, double to)
{
    Impl& d = *impl_;
    d.from = from;
    d.to = to;
    // The next frame must set the position from its own timestamp, and a fresh resampler must not
    // carry over samples from before the seek.
    d.position.reset();
    d.flushing = false;
    d.done = false;
    swr_free(&d.resampler);
    // Seek a little early: sound decoders need the packets before a time to give it exactly.
    const double early = std::max(0.0, from - 0.1);
    // Lands at or before the early time; convert() cuts off what comes before the range.
    av_seek_frame(d.format, d.stream->index, timestampOf(early, d.stream->time_base), AVSEEK_FLAG_BACKWARD);
    // Drops frames from the old place and also ends draining, so the decoder accepts packets again
    // after an earlier end.
    avcodec_flush_buffers(d.codec.get());
}

std::optional<SoundReader::Chunk> SoundReader::next()
{
    Impl& d = *impl_;
    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    while (!d.done) {
        int status = avcodec_receive_frame(d.codec.get(), frame.get());
        if (status == 0) {
            auto chunk = d.convert(frame.get());
            av_frame_unref(frame.get());
            if (chunk && chunk->frames > 0) return chunk;
            continue;
        }
        if (status == AVERROR_EOF) {
            // Set before the flush so the resampler's tail is asked for only once.
            d.done = true;
            auto rest = d.convert(nullptr);
            if (rest && rest->frames > 0) return rest;
            return std::nullopt;
        }
        if (status != AVERROR(EAGAIN)) throw ReaderError(ReaderError::Kind::cannotDecode, errorText(status));
        // Nothing more can be fed after the null packet, so a decoder asking for input ends the
        // reading.
        if (d.flushing) return std::nullopt;
        status = av_read_frame(d.format, packet.get());
        if (status < 0) {
            d.flushing = true;
            avcodec_send_packet(d.codec.get(), nullptr);
            continue;
        }
        if (packet->stream_index == d.stream->index) avcodec_send_packet(d.codec.get(), packet.get());
        av_packet_unref(packet.get());
    }
    return std::nullopt;
}

// Goes on from wherever next() has got to. With no sound left, the chunk is empty and its time is
// 0.
SoundReader::Chunk SoundReader::readAll()
{
    Chunk all;
    bool first = true;
    while (auto chunk = next()) {
        if (first) all.time = chunk->time;
        first = false;
        all.bytes.insert(all.bytes.end(), chunk->bytes.begin(), chunk->bytes.end());
        all.frames += chunk->frames;
    }
    return all;
}

} // namespace MediaKit
