#include <MediaKit/ExportSound.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace MediaKit {

// One track being read: the reader of its current segment and the decoded samples not yet mixed.
struct ExportSound::Lane {
    Track track;
    std::size_t next = 0;  // next segment to open
    std::unique_ptr<SoundReader> reader;
    const Segment* segment = nullptr;
    std::vector<float> pending;  // stereo
    int64_t pendingStart = 0;    // output sample frame of pending's first frame

    int64_t pendingEnd() const { return pendingStart + int64_t(pending.size() / 2); }

    // Reads the next chunk; false when the track has nothing more.
    bool fill()
    {
        while (true) {
            if (!reader) {
                if (next >= track.segments.size()) return false;
                segment = &track.segments[next++];
                reader = std::make_unique<SoundReader>(
                    track.file, SoundReader::Options{track.fileTrack, rate, 2, SoundReader::SampleFormat::f32});
                reader->setRange(segment->from, segment->to);
            }
            auto chunk = reader->next();
            if (!chunk) {
                reader.reset();
                continue;
            }
            pending.resize(std::size_t(chunk->frames) * 2);
            std::memcpy(pending.data(), chunk->bytes.data(), pending.size() * sizeof(float));
            pendingStart = std::llround((segment->at + chunk->time - segment->from) * rate);
            return true;
        }
    }
};

ExportSound::ExportSound(std::vector<Track> tracks, double start, double end)
    : position_(std::llround(start * rate)), end_(std::llround(end * rate))
{
    for (auto& track : tracks) {
        auto lane = std::make_unique<Lane>();
        lane->track = std::move(track);
        lanes_.push_back(std::move(lane));
    }
}

ExportSound::~ExportSound() = default;

bool ExportSound::readable() const
{
    try {
        for (const auto& lane : lanes_)
            SoundReader(lane->track.file, SoundReader::Options{lane->track.fileTrack, rate, 2, SoundReader::SampleFormat::f32});
    } catch (const ReaderError&) {
        return false;
    }
    return true;
}

bool ExportSound::pour(MediaWriter& writer, int writerTrack, double until)
{
    const int64_t stop = std::min<int64_t>(end_, std::llround(until * rate));
    constexpr int64_t block = rate / 4;
    constexpr int gainStep = 48;  // the envelope is looked up once a millisecond
    std::vector<float> mixed;
    std::vector<int16_t> out;
    while (position_ < stop) {
        const int64_t from = position_, to = std::min(stop, position_ + block);
        const int64_t frames = to - from;
        mixed.assign(std::size_t(frames) * 2, 0.f);
        for (auto& lane : lanes_) {
            while (true) {
                if (lane->pending.empty() || lane->pendingEnd() <= from) {
                    if (!lane->fill()) break;
                    continue;
                }
                const int64_t a = std::max(from, lane->pendingStart), b = std::min(to, lane->pendingEnd());
                float g = 1;
                for (int64_t i = a; i < b; ++i) {
                    if ((i - a) % gainStep == 0) g = lane->track.gain ? lane->track.gain(double(i) / rate) : 1.f;
                    const std::size_t src = std::size_t(i - lane->pendingStart) * 2, dst = std::size_t(i - from) * 2;
                    mixed[dst] += lane->pending[src] * g;
                    mixed[dst + 1] += lane->pending[src + 1] * g;
                }
                if (lane->pendingEnd() > to) break;  // the rest belongs to the next block
                lane->pending.clear();
            }
        }
        out.resize(mixed.size());
        for (std::size_t i = 0; i < mixed.size(); ++i)
            out[i] = int16_t(std::clamp(std::lround(mixed[i] * 32767.f), -32768L, 32767L));
        if (!writer.appendSound(writerTrack, out.data(), int(frames), MediaWriter::SampleFormat::s16,
                                double(from) / rate))
            return false;
        position_ = to;
    }
    return true;
}

} // namespace MediaKit
