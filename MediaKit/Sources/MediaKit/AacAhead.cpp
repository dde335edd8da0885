#include <MediaKit/AacAhead.h>

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/MediaReader.h>

#include <AsyncKit/Cores.h>

#include <FoundationKit/Log.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace MediaKit {

using detail::CodecPtr;
using detail::FramePtr;
using detail::PacketPtr;

namespace {

constexpr int64_t frameSize = 1024;  // AAC's samples a frame
// Frames mixed at once.
constexpr int64_t mixedFrames = 12;

// The window of a packet's first channel element (its sequence and shape), or -1 where it cannot be told: two
// channels with windows of their own, or an element of another kind. The decoder overlaps a frame with the one
// before by that window, so two encoders may hand over where they chose the same one.
int windowOf(const AVPacket& packet)
{
    if (packet.size < 4) return -1;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | packet.data[i];
    const uint32_t element = bits >> 29;
    int at = 3 + 4;  // past the element's kind and tag
    if (element == 1) {  // a channel pair: one window for both, or none to tell
        if (!((bits >> (31 - at)) & 1)) return -1;
        at += 1;
    } else if (element == 0 || element == 3) {  // a single channel: its global gain first
        at += 8;
    } else {
        return -1;
    }
    at += 1;  // a reserved bit
    return int((bits >> (32 - at - 3)) & 7);
}

struct Piece {
    int64_t first = 0;  // the packet number of packets[0]
    std::vector<PacketPtr> packets;
    bool done = false;
    std::exception_ptr error;
};

} // namespace

struct AacAhead::Impl {
    std::vector<SoundLanes::Track> tracks;
    MediaWriter::Sound sound;
    Pieces settings;
    int64_t samples = 0;   // sample frames of the whole sound
    int64_t inputs = 0;    // AAC frames fed: the last one may be short
    int64_t packets = 0;   // packets out: one more than frames fed (the encoder's priming)
    std::vector<Piece> pieces;

    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> stopping = false;
    std::atomic<std::size_t> nextPiece = 0;
    std::vector<std::thread> workers;

    // The pouring side's own.
    std::size_t piece = 0;     // the piece packets come from
    int64_t cursor = 0;        // the next packet number to hand over
    int64_t handOver = -1;     // where the next piece takes over; -1 not yet known
    int rough = 0;

    int64_t begins(std::size_t s) const { return std::min<int64_t>(packets, int64_t(s) * settings.frames); }
    void work();
    void encode(std::size_t s);
    const Piece& waitFor(std::size_t s);
    int64_t joinOf(std::size_t s);
};

AacAhead::AacAhead(std::vector<SoundLanes::Track> tracks, double end, MediaWriter::Sound sound, Pieces pieces)
    : impl_(std::make_unique<Impl>())
{
    Impl& d = *impl_;
    d.tracks = std::move(tracks);
    d.sound = sound;
    d.settings = pieces;
    d.settings.settling = std::max(0, d.settings.settling);
    d.settings.reach = std::max(1, d.settings.reach);
    d.settings.frames = std::max(d.settings.frames, d.settings.settling + d.settings.reach + 2);
    d.samples = std::max<int64_t>(0, std::llround(end * sound.sampleRate));
    d.inputs = (d.samples + frameSize - 1) / frameSize;
    d.packets = d.inputs > 0 ? d.inputs + 1 : 0;
    const int64_t count = std::max<int64_t>(1, (d.packets + d.settings.frames - 1) / d.settings.frames);
    d.pieces.resize(std::size_t(count));
    const int threads = std::clamp(d.settings.threads > 0 ? d.settings.threads : AsyncKit::usableCores(), 1,
                                   int(count));
    for (int i = 0; i < threads; ++i) d.workers.emplace_back([&d] { d.work(); });
}

AacAhead::AacAhead(std::vector<SoundLanes::Track> tracks, double end)
    : AacAhead(std::move(tracks), end, MediaWriter::Sound{}, Pieces{})
{
}

AacAhead::~AacAhead()
{
    impl_->stopping = true;
    for (auto& worker : impl_->workers) worker.join();
}

int AacAhead::roughJoins() const { return impl_->rough; }

void AacAhead::Impl::work()
{
    for (;;) {
        const std::size_t s = nextPiece++;
        if (s >= pieces.size() || stopping) return;
        std::exception_ptr error;
        try {
            encode(s);
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(mutex);
        pieces[s].error = error;
        pieces[s].done = true;
        changed.notify_all();
    }
}

// Encodes piece s with its settling frames before it and its reach after it; the last piece to the end.
void AacAhead::Impl::encode(std::size_t s)
{
    const bool last = s + 1 == pieces.size();
    // Packet n overlaps frames n - 1 and n: an encoder fed from frame m makes packets m + 1 on as one fed from
    // the start would (its first one overlaps silence).
    const int64_t from = s == 0 ? 0 : std::max<int64_t>(0, begins(s) - 1 - settings.settling);
    const int64_t keepFrom = s == 0 ? 0 : from + 1;
    const int64_t keepTo = last ? packets : std::min(packets, begins(s + 1) + settings.reach);
    Piece piece;
    piece.first = keepFrom;
    if (keepTo <= keepFrom) {
        std::lock_guard lock(mutex);
        pieces[s].first = piece.first;
        return;
    }

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) throw WriterError(WriterError::Kind::soundSetUp, "no AAC encoder");
    CodecPtr context(avcodec_alloc_context3(codec));
    AVCodecContext* c = context.get();
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = sound.sampleRate;
    av_channel_layout_default(&c->ch_layout, sound.channels);
    c->bit_rate = sound.bitRate;
    c->time_base = {1, sound.sampleRate};
    // As the writer's own encoder for a movie: the configuration in the sample description.
    c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int status = avcodec_open2(c, codec, nullptr); status < 0)
        throw WriterError(WriterError::Kind::soundSetUp, detail::errorText(status));
    const int channels = c->ch_layout.nb_channels;

    SoundLanes lanes(tracks, SoundLanes::OnError::raise);
    std::vector<float> mixed;
    int64_t mixedFrom = 0, mixedTo = 0;  // the sample frames in `mixed`
    PacketPtr packet(av_packet_alloc());
    int64_t made = from;  // the number of the next packet out
    const auto collect = [&] {
        for (;;) {
            const int status = avcodec_receive_packet(c, packet.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return;
            if (status < 0) throw WriterError(WriterError::Kind::cannotWrite, detail::errorText(status));
            if (made >= keepFrom && made < keepTo) piece.packets.emplace_back(av_packet_clone(packet.get()));
            av_packet_unref(packet.get());
            ++made;
        }
    };
    for (int64_t frame = from; frame < inputs && made < keepTo; ++frame) {
        if (stopping) return;
        const int64_t start = frame * frameSize, count = std::min(frameSize, samples - start);
        if (start + count > mixedTo) {
            mixedFrom = start;
            mixedTo = std::min(samples, start + mixedFrames * frameSize);
            mixed.assign(std::size_t(mixedTo - mixedFrom) * 2, 0.f);
            lanes.mixInto(mixed.data(), mixedFrom, mixedTo - mixedFrom);
        }
        FramePtr input(av_frame_alloc());
        input->format = AV_SAMPLE_FMT_FLTP;
        av_channel_layout_copy(&input->ch_layout, &c->ch_layout);
        input->nb_samples = int(count);
        input->sample_rate = c->sample_rate;
        if (av_frame_get_buffer(input.get(), 0) < 0) throw WriterError(WriterError::Kind::cannotWrite, "out of memory");
        // The samples as ExportSound hands them to the writer: 16-bit, then floats as its converter makes them.
        const float* mix = mixed.data() + std::size_t(start - mixedFrom) * 2;
        for (int ch = 0; ch < channels; ++ch) {
            auto* plane = reinterpret_cast<float*>(input->data[ch]);
            const int side = std::min(ch, 1);
            for (int64_t i = 0; i < count; ++i) {
                const long value = std::clamp(std::lround(mix[i * 2 + side] * 32767.f), -32768L, 32767L);
                plane[i] = float(value) * (1.f / 32768.f);
            }
        }
        input->pts = start;
        if (const int status = avcodec_send_frame(c, input.get()); status < 0)
            throw WriterError(WriterError::Kind::cannotWrite, detail::errorText(status));
        collect();
    }
    if (made < keepTo) {
        avcodec_send_frame(c, nullptr);
        collect();
    }
    std::lock_guard lock(mutex);
    pieces[s].first = piece.first;
    pieces[s].packets = std::move(piece.packets);
}

const Piece& AacAhead::Impl::waitFor(std::size_t s)
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return pieces[s].done; });
    if (pieces[s].error) std::rethrow_exception(pieces[s].error);
    return pieces[s];
}

// The first packet piece s gives: the first past its start, within the earlier piece's reach, whose earlier
// packet has the same window in both.
int64_t AacAhead::Impl::joinOf(std::size_t s)
{
    const Piece& before = waitFor(s - 1);
    const Piece& after = waitFor(s);
    const auto has = [](const Piece& p, int64_t n) { return n >= p.first && n < p.first + int64_t(p.packets.size()); };
    const auto at = [](const Piece& p, int64_t n) { return windowOf(*p.packets[std::size_t(n - p.first)]); };
    const int64_t start = begins(s);
    for (int64_t n = start; n <= start + settings.reach; ++n) {
        if (!has(before, n - 1) || !has(after, n - 1) || !has(after, n)) break;
        const int window = at(before, n - 1);
        if (window >= 0 && window == at(after, n - 1)) return n;
    }
    ++rough;
    qCWarning(FoundationKit::logCategory("media"), "AAC pieces joined at frame %lld without a window alike",
              static_cast<long long>(start));
    return start;
}

bool AacAhead::pour(MediaWriter& writer, int writerTrack, double until)
{
    Impl& d = *impl_;
    const double limit = std::min(double(d.packets), until * d.sound.sampleRate / double(frameSize) + 1);
    while (double(d.cursor) < limit && d.cursor < d.packets) {
        // The next piece takes over once the packets reach it, at the join found there.
        if (d.piece + 1 < d.pieces.size() && d.cursor >= d.begins(d.piece + 1)) {
            if (d.handOver < 0) d.handOver = d.joinOf(d.piece + 1);
            if (d.cursor >= d.handOver) {
                ++d.piece;
                d.handOver = -1;
                continue;
            }
        }
        const Piece& piece = d.waitFor(d.piece);
        const int64_t index = d.cursor - piece.first;
        if (index < 0 || index >= int64_t(piece.packets.size()))
            throw WriterError(WriterError::Kind::cannotWrite, "a sound piece came out short");
        if (!writer.appendSoundPacket(writerTrack, *piece.packets[std::size_t(index)])) return false;
        ++d.cursor;
    }
    return true;
}

} // namespace MediaKit
