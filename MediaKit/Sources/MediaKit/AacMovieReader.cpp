/*
 * Pulls AAC packets from MovieSampleTables, decodes them with FFmpeg and resamples the result to
 * mono float at the rate the caller asked for. open() builds the whole state or answers null. Each
 * next() then turns the decoder until it yields a chunk, sending another packet when the decoder
 * runs dry, and convert() trims the priming and resamples. At the end the decoder is drained first
 * and the resampler after it, since both may still hold sound.
 */
#include <MediaKit/AacMovieReader.h>

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MovieSampleTables.h>

extern "C" {
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace MediaKit {

using namespace detail;

struct AacMovieReader::Impl {
    std::unique_ptr<MovieSampleTables> tables;
    CodecPtr codec;
    FramePtr frame{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    SwrContext* resampler = nullptr;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    int sampleRate = 0;
    int64_t toDrop = 0;    // decoded samples the edit list leaves out, still to come
    int64_t position = 0;  // output sample index of the next sample made
    bool flushing = false;
    bool done = false;

    // The resampler is a raw pointer, so it is freed here; swr_free accepts one that was never
    // made.
    ~Impl() { swr_free(&resampler); }

    void makeResampler(const AVFrame* f) { resampler = detail::makeResampler(*f, mono, AV_SAMPLE_FMT_FLT, sampleRate); }

    // Converts one decoded frame (or flushes with null) into output samples, leaving out the priming first.
    std::optional<SoundReader::Chunk> convert(const AVFrame* f)
    {
        // The resampler waits for the first decoded frame, because only that tells the real sample
        // format, channel layout and rate.
        if (f && !resampler) {
            // The priming is counted in the track's time scale; a decoder that doubles the rate (SBR found in
            // the stream) would need it doubled too, which the demuxer knows better.
            if (tables->priming() > 0 && f->sample_rate != int(tables->timescale()))
                throw ReaderError(ReaderError::Kind::cannotDecode, "the sound's rate differs from its track's");
            makeResampler(f);
        }
        // A flush before any frame was decoded has nothing to drain.
        if (!resampler) return std::nullopt;
        int skipped = 0, inSamples = f ? f->nb_samples : 0;
        // Priming is cut before resampling because it counts source samples, not output ones. With
        // 2112 to drop and frames of 1024, two frames vanish whole and the third loses 64, leaving
        // 960.
        if (f && toDrop > 0) {
            skipped = int(std::min<int64_t>(toDrop, inSamples));
            toDrop -= skipped;
            inSamples -= skipped;
            if (inSamples == 0) return std::nullopt;
        }
        std::vector<const uint8_t*> in;
        if (f) {
            const int channels = f->ch_layout.nb_channels;
            const auto format = static_cast<AVSampleFormat>(f->format);
            const int planes = av_sample_fmt_is_planar(format) ? channels : 1;
            // Bytes from one sample to the next within a plane: 4 for planar float, but also 4 for
            // interleaved 16-bit stereo, where both channels share the single plane.
            const int step = av_get_bytes_per_sample(format) * (planes == 1 ? channels : 1);
            for (int p = 0; p < planes; ++p) in.push_back(f->extended_data[p] + std::size_t(skipped) * std::size_t(step));
        }
        // swr_get_out_samples gives an upper bound that counts samples the resampler still holds;
        // the buffer is cut to what was really made afterwards.
        const int room = static_cast<int>(swr_get_out_samples(resampler, inSamples)) + 32;
        SoundReader::Chunk chunk;
        chunk.bytes.resize(std::size_t(room) * 4);
        uint8_t* out[1] = {chunk.bytes.data()};
        const int made = swr_convert(resampler, out, room, f ? in.data() : nullptr, inSamples);
        if (made < 0) throw ReaderError(ReaderError::Kind::cannotDecode, errorText(made));
        chunk.frames = made;
        chunk.bytes.resize(std::size_t(made) * 4);
        // Time comes from the count of output samples made so far, so chunks follow each other
        // without gaps: at 48000 Hz, position 24000 starts at 0.5 s.
        chunk.time = double(position) / sampleRate;
        position += made;
        return chunk;
    }
};

AacMovieReader::AacMovieReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, as unique_ptr needs that to delete it.
AacMovieReader::~AacMovieReader() = default;

std::unique_ptr<AacMovieReader> AacMovieReader::open(const std::filesystem::path& file, int track, int sampleRate)
{
    if (sampleRate < 1000) return nullptr;
    auto d = std::make_unique<Impl>();
    d->tables = MovieSampleTables::open(file, track);
    if (!d->tables || !d->frame || !d->packet) return nullptr;
    d->sampleRate = sampleRate;
    d->toDrop = d->tables->priming();
    quietLibraries();
    const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_AAC);
    if (!decoder) return nullptr;
    d->codec.reset(avcodec_alloc_context3(decoder));
    if (!d->codec) return nullptr;
    const auto& config = d->tables->audioSpecificConfig();
    // FFmpeg wants zeroed padding behind the extradata, and its own allocator, because the codec
    // context frees this buffer itself.
    d->codec->extradata = static_cast<uint8_t*>(av_mallocz(config.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!d->codec->extradata) return nullptr;
    std::memcpy(d->codec->extradata, config.data(), config.size());
    d->codec->extradata_size = int(config.size());
    if (avcodec_open2(d->codec.get(), decoder, nullptr) < 0) return nullptr;
    return std::unique_ptr<AacMovieReader>(new AacMovieReader(std::move(d)));
}

std::optional<SoundReader::Chunk> AacMovieReader::next()
{
    Impl& d = *impl_;
    while (!d.done) {
        // Frames are taken out before a packet goes in, so the decoder has room when one is sent.
        int status = avcodec_receive_frame(d.codec.get(), d.frame.get());
        if (status == 0) {
            auto chunk = d.convert(d.frame.get());
            av_frame_unref(d.frame.get());
            // No chunk, or one of zero frames, does not mean the end: the frame may have been all
            // priming, or the resampler kept its samples back.
            if (chunk && chunk->frames > 0) return chunk;
            continue;
        }
        if (status == AVERROR_EOF) {
            // Set before the resampler's tail is handed out, so the call after that one answers
            // none.
            d.done = true;
            auto rest = d.convert(nullptr);
            if (rest && rest->frames > 0) return rest;
            return std::nullopt;
        }
        if (status != AVERROR(EAGAIN)) throw ReaderError(ReaderError::Kind::cannotDecode, errorText(status));
        if (d.flushing) return std::nullopt;
        const auto bytes = d.tables->next();
        if (!bytes) {
            d.flushing = true;
            // A null packet starts draining: the decoder gives up its remaining frames, then
            // reports AVERROR_EOF.
            avcodec_send_packet(d.codec.get(), nullptr);
            continue;
        }
        // An empty packet would tell the decoder the sound has ended.
        if (bytes->empty()) continue;
        // The bytes are copied into a packet of FFmpeg's own because decoders may read past the
        // end, and av_new_packet adds the padding for that.
        if (av_new_packet(d.packet.get(), int(bytes->size())) < 0)
            throw ReaderError(ReaderError::Kind::cannotDecode, "out of memory");
        std::memcpy(d.packet->data, bytes->data(), bytes->size());
        // A packet the decoder refuses is passed over, as SoundReader does.
        avcodec_send_packet(d.codec.get(), d.packet.get());
        av_packet_unref(d.packet.get());
    }
    return std::nullopt;
}

} // namespace MediaKit
