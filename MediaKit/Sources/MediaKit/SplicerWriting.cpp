#include <MediaKit/SplicerWriting.h>

#include <MediaKit/ExportSound.h>
#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/MovieBoxes.h>
#include <MediaKit/VideoReader.h>

#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Cores.h>

#include <FoundationKit/Log.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

extern "C" {
#include <libavutil/mathematics.h>
}

namespace MediaKit::SplicerWriting {

namespace {

using namespace MediaKit::detail;

const QLoggingCategory& splicerWritingLog() { return FoundationKit::logCategory("import"); }

constexpr AVRational spliceTicks{1, Splicer::ticks};

// One source opened for its stored samples.
struct Demuxed {
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    std::optional<std::array<int32_t, 9>> matrix;
    Demuxed() = default;
    Demuxed(const Demuxed&) = delete;
    Demuxed& operator=(const Demuxed&) = delete;
    ~Demuxed() { avformat_close_input(&format); }
};

// The stored samples in their media times: the track's edit list is not applied (mediaPieces() maps through
// it), so a track put together before hands out each sample once.
std::unique_ptr<Demuxed> demux(const Source& source)
{
    quietLibraries();
    auto opened = std::make_unique<Demuxed>();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "ignore_editlist", "1", 0);
    int status = avformat_open_input(&opened->format, source.file.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (status < 0) throw ReaderError(ReaderError::Kind::cannotOpen, errorText(status));
    status = avformat_find_stream_info(opened->format, nullptr);
    if (status < 0) throw ReaderError(ReaderError::Kind::cannotOpen, errorText(status));
    int videos = 0;
    for (unsigned i = 0; i < opened->format->nb_streams; ++i) {
        AVStream* stream = opened->format->streams[i];
        const bool video = stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                           !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
        if (video && videos++ == source.track) opened->stream = stream;
        else stream->discard = AVDISCARD_ALL;
    }
    if (!opened->stream) throw ReaderError(ReaderError::Kind::noSuchTrack, "no video track");
    if (const uint8_t* matrix = av_stream_get_side_data(opened->stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
        std::array<int32_t, 9> values{};
        std::memcpy(values.data(), matrix, sizeof values);
        opened->matrix = values;
    }
    return opened;
}

// Seeks to the key frame at or before a time of the stream.
void seekBefore(Demuxed& source, int64_t at)
{
    if (av_seek_frame(source.format, source.stream->index, at, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(source.format, source.stream->index, 0, AVSEEK_FLAG_BACKWARD);
}

// The parameter sets of a sample description (avcC, hvcC) or of an encoder's headers (start codes), each as its
// bytes, sorted: what a decoder needs of the description. SEI and anything else is left out.
std::vector<std::string> parameterSets(AVCodecID codec, const uint8_t* data, int size)
{
    std::vector<std::string> sets;
    if (!data || size <= 0) return sets;
    const auto n = std::size_t(size);
    const auto keep = [&](const uint8_t* unit, std::size_t length) {
        if (length == 0) return;
        const int type = codec == AV_CODEC_ID_HEVC ? (unit[0] >> 1) & 0x3f : unit[0] & 0x1f;
        const bool set = codec == AV_CODEC_ID_HEVC ? type >= 32 && type <= 34 : type == 7 || type == 8;
        if (set) sets.emplace_back(reinterpret_cast<const char*>(unit), length);
    };
    const auto be16 = [&](std::size_t at) { return std::size_t(data[at]) << 8 | data[at + 1]; };
    if (data[0] == 1 && codec == AV_CODEC_ID_H264 && n >= 7) {
        std::size_t at = 5;
        for (int list = 0; list < 2 && at < n; ++list) {
            const int count = list == 0 ? data[at] & 0x1f : data[at];
            ++at;
            for (int i = 0; i < count && at + 2 <= n; ++i) {
                const std::size_t length = be16(at);
                at += 2;
                if (at + length > n) return {};
                keep(data + at, length);
                at += length;
            }
        }
    } else if (data[0] == 1 && codec == AV_CODEC_ID_HEVC && n >= 23) {
        std::size_t at = 23;
        for (int array = 0; array < data[22] && at + 3 <= n; ++array) {
            const std::size_t count = be16(at + 1);
            at += 3;
            for (std::size_t i = 0; i < count && at + 2 <= n; ++i) {
                const std::size_t length = be16(at);
                at += 2;
                if (at + length > n) return {};
                keep(data + at, length);
                at += length;
            }
        }
    } else {
        // Start codes: 0 0 1 before each unit (a leading 0 belongs to the code, trailing ones to no unit).
        std::size_t at = 0, start = std::string::npos;
        const auto end = [&](std::size_t stop) {
            while (stop > start && data[stop - 1] == 0) --stop;
            keep(data + start, stop - start);
        };
        while (at + 3 <= n) {
            if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1) {
                if (start != std::string::npos) end(at);
                at += 3;
                start = at;
            } else {
                ++at;
            }
        }
        if (start != std::string::npos) end(n);
    }
    std::sort(sets.begin(), sets.end());
    return sets;
}

std::vector<std::string> parameterSets(const AVCodecParameters& codec)
{
    return parameterSets(codec.codec_id, codec.extradata, codec.extradata_size);
}

bool upright(const Demuxed& source)
{
    return !source.matrix || *source.matrix == std::array<int32_t, 9>{0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
}

// Whether samples of the two can sit in one track under one sample description: what differs between two
// descriptions whose parameter sets agree (an encoder's note of its settings) tells a decoder nothing.
bool describedAlike(const Demuxed& a, const Demuxed& b)
{
    const AVCodecParameters& x = *a.stream->codecpar;
    const AVCodecParameters& y = *b.stream->codecpar;
    if (x.codec_id != y.codec_id || x.codec_tag != y.codec_tag || x.width != y.width || x.height != y.height ||
        upright(a) != upright(b) || (!upright(a) && a.matrix != b.matrix))
        return false;
    if (x.codec_id == AV_CODEC_ID_H264 || x.codec_id == AV_CODEC_ID_HEVC) {
        const auto sets = parameterSets(x);
        return !sets.empty() && sets == parameterSets(y);
    }
    if (x.extradata_size != y.extradata_size) return false;
    return x.extradata_size == 0 || std::memcmp(x.extradata, y.extradata, std::size_t(x.extradata_size)) == 0;
}

// The laid pieces of one side in the media times of its stored samples, through the source's edit list: a
// piece across two of its stretches becomes two, and what an empty edit shows is left out. None when the list
// plays any stretch at another rate than its own.
std::optional<std::vector<Splicer::Laid>> mediaPieces(const std::vector<Splicer::Laid>& laid, Splicer::Side side,
                                                      const Source& source, const Demuxed& opened)
{
    const auto boxes = MovieBoxes::track(opened.stream->id, source.file);
    if (!boxes || !boxes->edits) return laid;
    const auto segments = boxes->segments();
    if (!segments) return std::nullopt;
    struct Stretch {
        int64_t start, end, media;
    };
    std::vector<Stretch> stretches;
    for (std::size_t i = 0; i < segments->size(); ++i) {
        const auto& segment = (*segments)[i];
        if (segment.empty) continue;
        if (std::abs(segment.sourceDuration - segment.targetDuration) > 1e-3) return std::nullopt;
        const int64_t start = Splicer::ticksOf(segment.targetStart);
        // A last edit of no length (a movie in fragments, whose length was not known) shows the rest.
        const bool rest = segment.targetDuration <= 0 && i + 1 == segments->size();
        const int64_t end = rest ? std::numeric_limits<int64_t>::max() / 4 : start + Splicer::ticksOf(segment.targetDuration);
        stretches.push_back({start, end, Splicer::ticksOf(segment.sourceStart)});
    }
    std::vector<Splicer::Laid> mapped;
    for (const auto& piece : laid) {
        if (piece.of != side) {
            mapped.push_back(piece);
            continue;
        }
        if (piece.from == piece.to) {
            // The last picture: of the stretch the piece's end lies in, else of the last one before it.
            const Stretch* in = nullptr;
            for (const auto& stretch : stretches)
                if (stretch.start < piece.to) in = &stretch;
            if (!in) continue;
            const int64_t at = in->media + (std::min(piece.to, in->end) - in->start);
            Splicer::Laid held = piece;
            held.from = held.to = at;
            mapped.push_back(held);
            continue;
        }
        for (const auto& stretch : stretches) {
            const int64_t from = std::max(piece.from, stretch.start), to = std::min(piece.to, stretch.end);
            if (to <= from) continue;
            Splicer::Laid part = piece;
            part.from = stretch.media + (from - stretch.start);
            part.to = stretch.media + (to - stretch.start);
            part.at = piece.at + (from - piece.from);
            part.until = to == piece.to ? piece.until : part.at + (to - from);
            mapped.push_back(part);
        }
    }
    return mapped;
}

// Whether an HEVC sample starts a coded sequence of its own (an IDR or BLA picture). A reader joining two
// stretches of an edit list decodes the key frame at the join twice; a CRA picture's order count then repeats
// and the decoder refuses it as damaged.
bool startsSequence(const AVCodecParameters& codec, const AVPacket& packet)
{
    if (codec.codec_id != AV_CODEC_ID_HEVC) return true;
    // Samples stored with length prefixes, whose size the configuration record gives; anything else is not copied.
    if (codec.extradata_size < 23 || codec.extradata[0] != 1) return false;
    const int prefix = (codec.extradata[21] & 3) + 1;
    std::size_t at = 0;
    const auto size = std::size_t(std::max(packet.size, 0));
    while (at + std::size_t(prefix) < size) {
        std::size_t length = 0;
        for (int i = 0; i < prefix; ++i) length = (length << 8) | packet.data[at + std::size_t(i)];
        at += std::size_t(prefix);
        if (length < 2 || length > size - at) return false;
        const int type = (packet.data[at] >> 1) & 0x3f;
        if (type < 32) return type >= 16 && type <= 20;  // the first picture unit: BLA 16-18, IDR 19-20
        at += length;
    }
    return false;
}

// Thrown where copying would store a stretch that cannot be read back whole: the track is written again.
struct NotCopied {};

// One time base for the joined track: a common multiple of the sources' and of the splice's ticks, so every
// sample and every piece's start keeps its exact time.
AVRational commonBase(const std::vector<const Demuxed*>& used)
{
    int64_t den = Splicer::ticks;
    for (const Demuxed* source : used) {
        const AVRational base = source->stream->time_base;
        if (base.num != 1 || base.den <= 0) return spliceTicks;
        den = den / av_gcd(den, base.den) * base.den;
        if (den > 1'000'000) return spliceTicks;
    }
    return {1, int(den)};
}

// An edit of the joined track: `lasting` splice ticks showing media from `media` (the track's time base), or
// nothing.
struct JoinedEdit {
    int64_t lasting = 0;
    std::optional<int64_t> media;
};

// One joined sound track of the takes' own AAC packets: each stretch laid after the last from the packet that
// keeps it nearest its time (within half a packet, 1024 samples each), so no sound is decoded or encoded. Made
// only where the stretches lay the joined time end to end (a gap of a frame at most) from tracks whose packets
// this writer's encoder would set up alike.
class CopiedSound {
public:
    static std::unique_ptr<CopiedSound> of(const std::vector<SoundLanes::Track>& lanes, double lasting)
    {
        auto made = std::unique_ptr<CopiedSound>(new CopiedSound);
        std::vector<uint8_t> setUp;
        for (const auto& lane : lanes) {
            auto source = std::make_shared<Opened>();
            if (!source->open(lane.file, lane.fileTrack)) return nullptr;
            const AVCodecParameters& codec = *source->stream->codecpar;
            const std::vector<uint8_t> bytes(codec.extradata, codec.extradata + std::max(codec.extradata_size, 0));
            if (codec.codec_id != AV_CODEC_ID_AAC || codec.frame_size > 1024 || bytes.empty()) return nullptr;
            const MediaWriter::Sound sound{codec.sample_rate, codec.ch_layout.nb_channels,
                                           int(codec.bit_rate > 0 ? codec.bit_rate : 192000)};
            if (made->sound.sampleRate != 0 &&
                (sound.sampleRate != made->sound.sampleRate || sound.channels != made->sound.channels || bytes != setUp))
                return nullptr;
            made->sound = sound;
            setUp = bytes;
            for (const auto& segment : lane.segments) made->stretches.push_back({source, segment.from, segment.to, segment.at});
        }
        if (made->stretches.empty() || lane(setUp) != lane(MediaWriter::soundHeadersOf(made->sound))) return nullptr;
        std::sort(made->stretches.begin(), made->stretches.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
        // Where no take has sound (a take that recorded none of this kind), packets of silence.
        std::vector<Stretch> laid;
        double end = 0;
        constexpr double gap = 1.0 / 50;
        const auto silence = [&](double until) {
            if (until - end > gap) laid.push_back({nullptr, 0, until - end, end});
        };
        for (auto& stretch : made->stretches) {
            if (stretch.at < end - gap || stretch.to <= stretch.from) return nullptr;
            silence(stretch.at);
            end = stretch.at + (stretch.to - stretch.from);
            laid.push_back(std::move(stretch));
        }
        if (end > lasting + gap) return nullptr;
        silence(lasting);
        made->stretches = std::move(laid);
        if (std::any_of(made->stretches.begin(), made->stretches.end(), [](const Stretch& s) { return !s.source; })) {
            made->silent = silentPacket(made->sound);
            if (!made->silent) return nullptr;
        }
        made->lasting = lasting;
        return made;
    }

    const MediaWriter::Sound& settings() const { return sound; }

    // Every packet that starts before output time `until`.
    bool pour(MediaWriter& writer, int track, double until)
    {
        const double rate = sound.sampleRate;
        const int64_t limit = std::llround(std::min(until, lasting) * rate);
        while (current < stretches.size()) {
            Stretch& stretch = stretches[current];
            // Output samples are counted from the priming packet, shown from 1024 on.
            if (!stretch.reading && stretch.source) {
                const int64_t offset = std::llround((stretch.at - stretch.from) * rate);
                const auto first =
                    int64_t(std::floor(double(written - 1024 + stretch.source->priming - offset) / 1024.0 + 0.5));
                // Before the track's first packet (a recording's, which keeps no priming): that packet stands in.
                stretch.fill = int(std::clamp<int64_t>(-first, 0, 8));
                stretch.source->seekTo(std::max<int64_t>(0, first) * 1024);
                stretch.reading = true;
            }
            const bool last = current + 1 == stretches.size();
            const int64_t end = std::llround((last ? lasting : stretch.at + (stretch.to - stretch.from)) * rate);
            if (written - 1024 + 512 >= end) {
                ++current;
                continue;
            }
            if (written - 1024 >= limit) return true;
            PacketPtr packet;
            if (!stretch.source) {
                packet.reset(av_packet_clone(silent.get()));
            } else if (stretch.fill > 0 && stretch.held) {
                // The first packet again, after its stand-ins; then the track runs on.
                packet.reset(av_packet_clone(stretch.held.get()));
                if (--stretch.fill == 0) stretch.held.reset();
            } else {
                packet = stretch.source->next();
                if (packet && stretch.fill > 0) stretch.held.reset(av_packet_clone(packet.get()));
            }
            if (!packet) {
                ++current;
                continue;
            }
            packet->pts = packet->dts = written - 1024;
            packet->duration = 1024;
            packet->stream_index = 0;
            av_packet_free_side_data(packet.get());
            if (!writer.appendSoundPacket(track, *packet)) return false;
            written += 1024;
        }
        return true;
    }

private:
    // The set-up bytes that say how to decode: the first two (object type, rate, channels); what follows
    // (an encoder's note of extensions it did not use) tells the decoder nothing more.
    static std::vector<uint8_t> lane(const std::vector<uint8_t>& bytes)
    {
        return {bytes.begin(), bytes.begin() + std::min<std::ptrdiff_t>(2, std::ptrdiff_t(bytes.size()))};
    }

    struct Opened {
        AVFormatContext* format = nullptr;
        AVStream* stream = nullptr;
        int64_t priming = 0;  // samples before what the track shows
        Opened() = default;
        Opened(const Opened&) = delete;
        ~Opened() { avformat_close_input(&format); }
        bool open(const std::filesystem::path& file, int track)
        {
            quietLibraries();
            AVDictionary* options = nullptr;
            av_dict_set(&options, "ignore_editlist", "1", 0);
            const int status = avformat_open_input(&format, file.c_str(), nullptr, &options);
            av_dict_free(&options);
            if (status < 0 || avformat_find_stream_info(format, nullptr) < 0) return false;
            int sounds = 0;
            for (unsigned i = 0; i < format->nb_streams; ++i) {
                AVStream* s = format->streams[i];
                if (s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && sounds++ == track) stream = s;
                else s->discard = AVDISCARD_ALL;
            }
            if (!stream || stream->time_base.num != 1 || stream->time_base.den != stream->codecpar->sample_rate) return false;
            const auto boxes = MovieBoxes::track(stream->id, file);
            if (boxes && boxes->edits) {
                const auto segments = boxes->segments();
                if (!segments) return false;
                for (const auto& segment : *segments) {
                    if (segment.empty) continue;
                    priming = std::llround(segment.sourceStart * stream->codecpar->sample_rate);
                    break;
                }
            }
            return true;
        }
        void seekTo(int64_t at)
        {
            avformat_seek_file(format, stream->index, INT64_MIN, at, at, 0);
            wanted = at;
        }
        PacketPtr next()
        {
            PacketPtr packet(av_packet_alloc());
            while (av_read_frame(format, packet.get()) >= 0) {
                if (packet->stream_index == stream->index && packet->pts != AV_NOPTS_VALUE && packet->pts >= wanted - 512)
                    return packet;
                av_packet_unref(packet.get());
            }
            return nullptr;
        }
        int64_t wanted = 0;
    };
    struct Stretch {
        std::shared_ptr<Opened> source;
        double from = 0, to = 0, at = 0;  // seconds
        bool reading = false;
        int fill = 0;  // times the first packet is laid before itself
        PacketPtr held;
    };
    // A packet of digital silence from this writer's encoder, once it has settled.
    static PacketPtr silentPacket(const MediaWriter::Sound& sound)
    {
        const CodecPtr c = detail::openedAacEncoder(sound.sampleRate, sound.channels, sound.bitRate);
        if (!c) return nullptr;
        PacketPtr last;
        PacketPtr packet(av_packet_alloc());
        for (int n = 0; n < 6; ++n) {
            FramePtr frame(av_frame_alloc());
            frame->format = AV_SAMPLE_FMT_FLTP;
            av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
            frame->nb_samples = c->frame_size;
            frame->sample_rate = c->sample_rate;
            frame->pts = int64_t(n) * c->frame_size;
            if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
            for (int ch = 0; ch < sound.channels; ++ch)
                std::memset(frame->data[ch], 0, std::size_t(c->frame_size) * sizeof(float));
            if (avcodec_send_frame(c.get(), frame.get()) < 0) return nullptr;
            while (avcodec_receive_packet(c.get(), packet.get()) >= 0) {
                last.reset(av_packet_clone(packet.get()));
                av_packet_unref(packet.get());
            }
        }
        return last;
    }

    std::vector<Stretch> stretches;
    PacketPtr silent;
    MediaWriter::Sound sound{0, 0, 0};
    double lasting = 0;
    std::size_t current = 0;
    int64_t written = 0;  // output samples laid, the priming packet's included
};

// The sounds beside the pictures, poured a second behind them so neither waits long for the other: copied
// where the takes' packets can be, else mixed and encoded.
class JoinedSounds {
public:
    JoinedSounds(const std::vector<std::vector<SoundLanes::Track>>& sounds, double lasting)
    {
        for (const auto& lanes : sounds) {
            Mix mix;
            mix.copied = CopiedSound::of(lanes, lasting);
            if (!mix.copied) mix.mixed = std::make_unique<ExportSound>(lanes, 0, lasting);
            mixes_.push_back(std::move(mix));
        }
        if (!mixes_.empty())
            qCInfo(splicerWritingLog(), "the sound: %zu of %zu tracks copied, the others mixed and encoded", copied(),
                   mixes_.size());
    }
    void pour(MediaWriter& writer, double until)
    {
        for (std::size_t i = 0; i < mixes_.size(); ++i) {
            const bool poured = mixes_[i].copied ? mixes_[i].copied->pour(writer, int(i), until)
                                                 : mixes_[i].mixed->pour(writer, int(i), until);
            if (!poured)
                throw Splicer::Failure::writing(writer.failure() ? writer.failure()->detail() : "the sound was refused");
        }
    }
    std::size_t size() const { return mixes_.size(); }
    // The writer's sound tracks: a copied one keeps its source's rate and channels.
    std::vector<MediaWriter::Sound> settings() const
    {
        std::vector<MediaWriter::Sound> made;
        for (const auto& mix : mixes_) made.push_back(mix.copied ? mix.copied->settings() : MediaWriter::Sound{});
        return made;
    }
    std::size_t copied() const
    {
        return std::size_t(std::count_if(mixes_.begin(), mixes_.end(), [](const Mix& mix) { return bool(mix.copied); }));
    }

private:
    struct Mix {
        std::unique_ptr<CopiedSound> copied;
        std::unique_ptr<ExportSound> mixed;
    };
    std::vector<Mix> mixes_;
};

Splicer::Failure writerFailure(const WriterError& error)
{
    if (error.kind() == WriterError::Kind::videoSetUp || error.kind() == WriterError::Kind::soundSetUp)
        return Splicer::Failure::writing("the video could not be set up");
    return Splicer::Failure::writing(error.detail().empty() ? "unknown" : error.detail());
}

void removeQuietly(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

// Gives the finished movie's first track the joined edit list.
void putEdits(const std::filesystem::path& destination, const std::vector<JoinedEdit>& edits, AVRational base)
{
    const auto boxes = MovieBoxes::track(1, destination);
    if (!boxes || boxes->movieTimescale == 0 || boxes->timescale <= 0) {
        removeQuietly(destination);
        throw Splicer::Failure::writing("the video could not be written");
    }
    // An edit whose media goes on where the last one's ended is the same stretch: one entry. The demuxer decodes
    // each entry from the key frame before it and lists those pictures again, which a seek may land on.
    std::vector<JoinedEdit> joined;
    for (const auto& edit : edits) {
        if (!joined.empty() && edit.media && joined.back().media &&
            *joined.back().media + av_rescale_q(joined.back().lasting, spliceTicks, base) == *edit.media) {
            joined.back().lasting += edit.lasting;
            continue;
        }
        joined.push_back(edit);
    }
    std::vector<MovieBoxes::EditEntry> entries;
    // Each edit ends where the joined time says, rounded once: roundings do not add up along the list.
    int64_t at = 0;
    for (const auto& edit : joined) {
        MovieBoxes::EditEntry entry;
        const int64_t start = av_rescale(at, boxes->movieTimescale, Splicer::ticks);
        at += edit.lasting;
        entry.duration = uint64_t(av_rescale(at, boxes->movieTimescale, Splicer::ticks) - start);
        entry.mediaTime = edit.media ? av_rescale_q(*edit.media, base, {1, boxes->timescale}) : -1;
        if (entry.duration > 0) entries.push_back(entry);
    }
    if (const auto why = MovieBoxes::replaceEdits(destination, 1, entries)) {
        removeQuietly(destination);
        throw Splicer::Failure::writing(*why);
    }
}

double seconds(int64_t ticks) { return double(ticks) / Splicer::ticks; }

// The recorder's bit rate for a picture of this size and rate.
int64_t recordedBitRate(int width, int height, int fps)
{
    return int64_t(std::clamp(double(int64_t(width) * height) * fps * 0.07, 8'000'000.0, 80'000'000.0));
}

// The share of the joined time written up to `at` (splice ticks); the end is the caller's to tell.
void tellWritten(const std::function<void(double)>& progress, const Track& track, int64_t at)
{
    if (progress && at < track.lasting) progress(std::max(0.0, double(at) / double(track.lasting)));
}

// The stored samples of every piece copied back to back, each piece's media after the last's and after the
// stretch the last one's edit shows, so a held last picture lasts to its piece's end.
std::size_t copySamples(const Track& track, const std::vector<std::vector<SoundLanes::Track>>& sounds,
                 Demuxed* own, Demuxed* other, const std::filesystem::path& destination,
                 const std::function<void(double)>& progress, const std::function<bool()>& cancelled)
{
    std::vector<const Demuxed*> used;
    for (const auto& laid : track.laid) {
        const Demuxed* source = laid.of == Splicer::Side::own ? own : other;
        if (std::find(used.begin(), used.end(), source) == used.end()) used.push_back(source);
    }
    const AVRational base = commonBase(used);
    const Demuxed& first = *used.front();

    MediaWriter::CopiedVideo copied;
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    if (!parameters || avcodec_parameters_copy(parameters, first.stream->codecpar) < 0) {
        avcodec_parameters_free(&parameters);
        throw Splicer::Failure::writing("the video could not be set up");
    }
    copied.parameters.reset(parameters, [](AVCodecParameters* p) { avcodec_parameters_free(&p); });
    copied.timeBaseNum = base.num;
    copied.timeBaseDen = base.den;
    copied.displayMatrix = first.matrix;
    MediaWriter::Settings settings;
    settings.container = MediaWriter::Container::mov;
    settings.copiedVideo = copied;
    JoinedSounds mixes(sounds, seconds(track.lasting));
    settings.sounds = mixes.settings();
    std::optional<MediaWriter> writer;
    try {
        writer.emplace(destination, settings);
    } catch (const WriterError& error) {
        throw writerFailure(error);
    }
    writer->startSession(MediaTime{0, base.den});

    PacketPtr packet(av_packet_alloc());
    PacketPtr pending;  // the last packet read, written once the next one is known (the very last gets its hold)
    std::size_t samples = 0;
    auto flush = [&] {
        if (!pending) return;
        ++samples;
        if (!writer->appendPacket(*pending))
            throw Splicer::Failure::writing(writer->failure() ? writer->failure()->detail() : "a picture was refused");
        pending.reset();
    };

    std::vector<JoinedEdit> edits;
    int64_t shown = 0;              // where the edits so far end, in splice ticks
    int64_t cursor = 0;             // where the next piece's media may start, in `base`
    int64_t lastDts = -1;           // of the last packet written, in `base`
    for (std::size_t index = 0; index < track.laid.size(); ++index) {
        const Splicer::Laid& laid = track.laid[index];
        Demuxed& source = laid.of == Splicer::Side::own ? *own : *other;
        AVStream* stream = source.stream;
        const AVRational sourceBase = stream->time_base;
        if (laid.at > shown) edits.push_back({laid.at - shown, std::nullopt});

        int64_t from = av_rescale_q(laid.from, spliceTicks, sourceBase);
        int64_t to = av_rescale_q(laid.to, spliceTicks, sourceBase);
        if (from == to) {
            // Only the last picture: found among the track's last 1/20 s.
            const int64_t look = std::max<int64_t>(0, to - av_rescale_q(1, {1, 20}, sourceBase));
            seekBefore(source, look);
            int64_t last = AV_NOPTS_VALUE;
            while (av_read_frame(source.format, packet.get()) >= 0) {
                if (packet->stream_index == stream->index && packet->pts != AV_NOPTS_VALUE)
                    last = std::max(last == AV_NOPTS_VALUE ? packet->pts : last, packet->pts);
                av_packet_unref(packet.get());
            }
            if (last == AV_NOPTS_VALUE) throw Splicer::Failure::writing("the video has no last picture");
            from = last;
            to = last + 1;
        }
        const bool reorders = stream->codecpar->video_delay > 0;
        // The key frame at or before the start: a piece starting between key frames decodes from it.
        int64_t seekTo = from;
        bool started = false;
        int64_t shift = 0;
        for (int attempt = 0; attempt < 8 && !started; ++attempt) {
            seekBefore(source, seekTo);
            bool retry = false;
            int64_t pieceEnd = cursor;
            while (av_read_frame(source.format, packet.get()) >= 0) {
                if (packet->stream_index != stream->index) {
                    av_packet_unref(packet.get());
                    continue;
                }
                if (stopAsked(cancelled)) throw AsyncKit::CancellationError();
                const bool key = packet->flags & AV_PKT_FLAG_KEY;
                if (packet->pts == AV_NOPTS_VALUE) packet->pts = packet->dts;
                if (!started) {
                    if (!key) {
                        av_packet_unref(packet.get());
                        continue;
                    }
                    if (packet->pts > from && seekTo > 0 && attempt < 7) {
                        // The seek landed past the start (decoding times run ahead): look a second earlier.
                        seekTo = std::max<int64_t>(0, seekTo - av_rescale_q(1, {1, 1}, sourceBase));
                        retry = true;
                        av_packet_unref(packet.get());
                        break;
                    }
                    if (index > 0 && !startsSequence(*stream->codecpar, *packet)) throw NotCopied{};
                    started = true;
                    const int64_t keyPts = av_rescale_q(packet->pts, sourceBase, base);
                    const int64_t keyDts =
                        av_rescale_q(packet->dts == AV_NOPTS_VALUE ? packet->pts : packet->dts, sourceBase, base);
                    shift = std::max(cursor - keyPts, lastDts + 1 - keyDts);
                }
                if (packet->pts >= to && (!reorders || key)) {
                    av_packet_unref(packet.get());
                    break;
                }
                flush();
                const double outputAt = seconds(laid.at) + (packet->pts - from) * av_q2d(sourceBase);
                av_packet_rescale_ts(packet.get(), sourceBase, base);
                packet->pts += shift;
                packet->dts = packet->dts == AV_NOPTS_VALUE ? packet->pts : packet->dts + shift;
                if (packet->dts <= lastDts) packet->dts = lastDts + 1;
                if (packet->pts < packet->dts) packet->pts = packet->dts;
                lastDts = packet->dts;
                pieceEnd = std::max(pieceEnd, packet->pts + std::max<int64_t>(packet->duration, 1));
                packet->flags &= ~AV_PKT_FLAG_DISCARD;
                pending.reset(av_packet_clone(packet.get()));
                av_packet_unref(packet.get());
                if (!pending) throw Splicer::Failure::writing("a picture was refused");
                mixes.pour(*writer, outputAt - 1);
            }
            if (retry) continue;
            if (!started) throw Splicer::Failure::writing("the video could not be read");
            const int64_t media = av_rescale_q(from, sourceBase, base) + shift;
            edits.push_back({laid.until - laid.at, media});
            cursor = std::max(pieceEnd, media + av_rescale_q(laid.until - laid.at, spliceTicks, base));
        }
        shown = laid.until;
        tellWritten(progress, track, shown);
    }
    if (pending) {
        // The last sample lasts to the end of what its edit shows.
        pending->duration = std::max<int64_t>(pending->duration, cursor - pending->pts);
        flush();
    }
    mixes.pour(*writer, seconds(track.lasting));
    writer->endSession(MediaTime{track.lasting, Splicer::ticks});
    try {
        writer->finish();
    } catch (const WriterError& error) {
        throw writerFailure(error);
    }
    putEdits(destination, edits, base);
    return samples;
}

// The pictures of every piece decoded and written again at the track's size, each at its joined time.
void writeAgain(const Track& track, const std::vector<std::vector<SoundLanes::Track>>& sounds,
                const std::filesystem::path& destination, const std::function<void(double)>& progress,
                const std::function<bool()>& cancelled)
{
    const int threads = std::max(1, AsyncKit::usableCores());
    auto open = [&](const std::optional<Source>& source) -> std::unique_ptr<VideoReader> {
        if (!source) return nullptr;
        VideoReader::Options options;
        options.track = source->track;
        options.threads = threads;
        return std::make_unique<VideoReader>(source->file, options);
    };
    const auto own = open(track.own);
    const auto other = open(track.other);

    // Written in the recorder's own form, so the recordings put in later join this one by copying.
    const VideoReader* paced = own ? own.get() : other.get();
    const int fps = paced && paced->track().frameRate > 0 ? std::max(1, int(std::lround(paced->track().frameRate))) : 30;
    const int width = std::max(1, int(track.size.width)), height = std::max(1, int(track.size.height));
    const MediaWriter::Video video = MediaWriter::recordedVideo(width, height, fps, recordedBitRate(width, height, fps));
    MediaWriter::Settings settings;
    settings.video = video;
    settings.threads = threads;
    JoinedSounds mixes(sounds, seconds(track.lasting));
    settings.sounds = mixes.settings();
    std::optional<MediaWriter> writer;
    try {
        writer.emplace(destination, settings);
    } catch (const WriterError& error) {
        throw writerFailure(error);
    }
    writer->startSession(MediaTime{0, Splicer::ticks});
    const int W = writer->videoWidth(), H = writer->videoHeight();
    auto append = [&](const Frame& picture, int64_t at) {
        if (!writer->appendVideo(picture, MediaTime{at, Splicer::ticks}) && writer->failure())
            throw Splicer::Failure::writing(writer->failure()->detail());
        mixes.pour(*writer, seconds(at) - 1);
        tellWritten(progress, track, at);
    };
    auto place = [&](const Frame& picture) {
        const FoundationKit::Rect in = fitted({double(picture.width()), double(picture.height())},
                                              {double(W), double(H)});
        const QRect pixels(int(std::lround(in.minX() * W)), int(std::lround(in.minY() * H)),
                           int(std::lround(in.width() * W)), int(std::lround(in.height() * H)));
        return placed(picture, W, H, pixels);
    };
    // The movie's media starts at 0, so the edits' media times are the joined times.
    if (track.laid.empty() || track.laid.front().at > 0) {
        Frame black(W, H);
        black.fill(0, 0, 0, 255);
        black.tags = ColorTags::bt709Rgb();
        append(black, 0);
    }

    std::vector<JoinedEdit> edits;
    int64_t shown = 0;
    for (const auto& laid : track.laid) {
        VideoReader& reader = laid.of == Splicer::Side::own ? *own : *other;
        if (laid.at > shown) edits.push_back({laid.at - shown, std::nullopt});
        edits.push_back({laid.until - laid.at, laid.at});
        shown = laid.until;
        if (laid.from == laid.to) {
            const auto last = reader.frame(std::max(0.0, seconds(laid.to) - 1e-4));
            if (!last) throw Splicer::Failure::writing("the video has no last picture");
            append(place(last->frame), laid.at);
            continue;
        }
        reader.setRange(seconds(laid.from), seconds(laid.to));
        while (auto sample = reader.next()) {
            if (stopAsked(cancelled)) throw AsyncKit::CancellationError();
            const int64_t at = laid.at + std::max<int64_t>(0, Splicer::ticksOf(sample->time) - laid.from);
            if (at >= laid.at + (laid.to - laid.from)) break;
            append(place(sample->frame), at);
        }
    }
    mixes.pour(*writer, seconds(track.lasting));
    writer->endSession(MediaTime{std::max<int64_t>(track.lasting, shown), Splicer::ticks});
    try {
        writer->finish();
    } catch (const WriterError& error) {
        throw writerFailure(error);
    }
    putEdits(destination, edits, {1, Splicer::ticks});
}

void writeTrack(const Track& track, const std::vector<std::vector<SoundLanes::Track>>& sounds,
                const std::filesystem::path& destination, const std::string& what,
                const std::function<void(double)>& progress, const std::function<bool()>& cancelled)
{
    removeQuietly(destination);
    std::unique_ptr<Demuxed> own, other;
    bool ownUsed = false, otherUsed = false;
    for (const auto& laid : track.laid) (laid.of == Splicer::Side::own ? ownUsed : otherUsed) = true;
    if (ownUsed && track.own) own = demux(*track.own);
    if (otherUsed && track.other) other = demux(*track.other);
    if ((ownUsed && !own) || (otherUsed && !other) || track.laid.empty()) {
        if (track.laid.empty()) {
            // Nothing to show: the track is written again as a black stretch.
            writeAgain(track, sounds, destination, progress, cancelled);
            return;
        }
        throw Splicer::Failure::writing("the video could not be read");
    }
    // A copy given up for writing again starts its share over: what the user was told never goes back.
    double told = 0;
    const std::function<void(double)> rising = [&](double share) {
        if (share <= told) return;
        told = share;
        if (progress) progress(share);
    };
    const auto againBecause = [&](const char* why) {
        qCInfo(splicerWritingLog(), "the %s video written again: %s", what.c_str(), why);
        own.reset();
        other.reset();
        writeAgain(track, sounds, destination, rising, cancelled);
    };
    try {
        std::optional<std::vector<Splicer::Laid>> pieces = track.laid;
        if (own) pieces = mediaPieces(*pieces, Splicer::Side::own, *track.own, *own);
        if (pieces && other) pieces = mediaPieces(*pieces, Splicer::Side::other, *track.other, *other);
        if (own && other && !describedAlike(*own, *other)) {
            againBecause("the two takes store it differently");
        } else if (!pieces || pieces->empty()) {
            againBecause("its edit list plays a stretch at another speed");
        } else {
            Track copied = track;
            copied.laid = std::move(*pieces);
            try {
                const std::size_t samples = copySamples(copied, sounds, own.get(), other.get(), destination, rising, cancelled);
                qCInfo(splicerWritingLog(), "the %s video copied: %zu stored samples, none decoded or encoded",
                       what.c_str(), samples);
            } catch (const NotCopied&) {
                removeQuietly(destination);
                againBecause("a stretch starts at a key frame that does not begin its own sequence");
            }
        }
    } catch (...) {
        removeQuietly(destination);
        throw;
    }
}

// A failure of another track than the screen's says whose video it is; a bare reason from the libraries
// ("Invalid argument") also names the files the pictures came from, so the person knows which one to look at.
Splicer::Failure toldOf(const Splicer::Failure& failure, const std::string& what, const Track& track)
{
    if (what == "screen" || failure.kind() != Splicer::Failure::Kind::writing) return failure;
    const std::string whose = "the " + what + "'s video";
    const std::string ours = "the video ";
    const std::string& detail = failure.detail();
    if (detail.rfind(ours, 0) == 0) return Splicer::Failure::writing(whose + " " + detail.substr(ours.size()));
    std::string files;
    for (const auto& source : {track.own, track.other}) {
        if (!source) continue;
        files += (files.empty() ? "" : " and ") + source->file.string();
    }
    return Splicer::Failure::writing(whose + " could not be written from " + files + ": " + detail);
}

} // namespace

std::optional<MediaWriter::Video> formOf(const Source& source)
{
    std::unique_ptr<Demuxed> opened;
    try {
        opened = demux(source);
    } catch (const ReaderError&) {
        return std::nullopt;
    }
    const AVCodecParameters& codec = *opened->stream->codecpar;
    if ((codec.codec_id != AV_CODEC_ID_H264 && codec.codec_id != AV_CODEC_ID_HEVC) || !upright(*opened))
        return std::nullopt;
    const auto sets = parameterSets(codec);
    if (sets.empty()) return std::nullopt;
    // The rate the recorder was asked for is in the parameter sets; the track's own rate comes first.
    std::vector<int> rates;
    for (const AVRational rate : {opened->stream->avg_frame_rate, opened->stream->r_frame_rate})
        if (rate.num > 0 && rate.den > 0) rates.push_back(std::max(1, int(std::lround(av_q2d(rate)))));
    for (const int rate : {30, 60, 25, 24, 50, 15, 20, 10, 120}) rates.push_back(rate);
    std::vector<int> tried;
    for (const int fps : rates) {
        if (std::find(tried.begin(), tried.end(), fps) != tried.end()) continue;
        tried.push_back(fps);
        MediaWriter::Video video =
            MediaWriter::recordedVideo(codec.width, codec.height, fps, recordedBitRate(codec.width, codec.height, fps));
        video.codec = codec.codec_id == AV_CODEC_ID_HEVC ? MediaWriter::Codec::hevc : MediaWriter::Codec::h264;
        const auto headers = MediaWriter::headersOf(video);
        if (parameterSets(codec.codec_id, headers.data(), int(headers.size())) == sets) return video;
    }
    return std::nullopt;
}

bool alike(const Source& a, const Source& b)
{
    try {
        return describedAlike(*demux(a), *demux(b));
    } catch (const ReaderError&) {
        return false;
    }
}

void write(const Track& track, const std::vector<std::vector<SoundLanes::Track>>& sounds,
           const std::filesystem::path& destination, const std::string& what,
           const std::function<void(double)>& progress, const std::function<bool()>& cancelled)
{
    try {
        writeTrack(track, sounds, destination, what, progress, cancelled);
    } catch (const Splicer::Failure& failure) {
        throw toldOf(failure, what, track);
    }
}

FoundationKit::Rect fitted(FoundationKit::Size picture, FoundationKit::Size into)
{
    const double w = std::max(1.0, picture.width), h = std::max(1.0, picture.height);
    const double W = std::max(1.0, into.width), H = std::max(1.0, into.height);
    const double s = std::min(H / h, W / w);
    const double fw = w * s / W, fh = h * s / H;
    return {(1 - fw) / 2, (1 - fh) / 2, fw, fh};
}

} // namespace MediaKit::SplicerWriting
