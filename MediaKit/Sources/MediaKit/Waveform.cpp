#include <MediaKit/Waveform.h>

#include <MediaKit/AacMovieReader.h>
#include <MediaKit/SoundReader.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

namespace MediaKit::Waveform {

namespace {

// Enough for drawing, and it keeps the number of samples small.
constexpr int waveformRate = 8000;

// Lays one piece of sound over the slots it touches.
class Slots {
public:
    Slots(double duration, int count) : values_(std::size_t(count), 0.0f)
    {
        const double span = waveformRate * duration;  // samples the span holds
        perSlot_ = span / count;
        perSample_ = count / span;
    }

    void add(const SoundReader::Chunk& chunk)
    {
        if (chunk.bytes.size() < 4) return;
        // Where its first sample lies on the span: a whole sample, which 8000 × its time in seconds can miss by a
        // hair, enough for ceil() below to move a sample at a slot's edge into the next slot.
        const double p = std::round(waveformRate * chunk.time);
        const auto n = int64_t(chunk.bytes.size() / 4);
        const double last = double(values_.size()) - 1;
        const double a = std::max(0.0, std::floor(perSample_ * p));
        const double b = std::min(last, std::floor(perSample_ * (p + double(n) - 0.000001)));
        if (b < a) return;  // wholly outside the span
        scratch_.resize(std::max(scratch_.size(), std::size_t(n)));
        std::memcpy(scratch_.data(), chunk.bytes.data(), std::size_t(n) * 4);
        for (auto i = int64_t(a); i <= int64_t(b); ++i) {
            // Slot boundaries are rounded up to whole samples.
            const auto lo = int64_t(std::max(0.0, std::ceil(perSlot_ * double(i) - p)));
            const auto hi = int64_t(std::min(double(n), std::ceil(perSlot_ * double(i + 1) - p)));
            if (lo >= hi) continue;
            float m = 0;
            for (int64_t s = lo; s < hi; ++s) m = std::max(m, std::fabs(scratch_[std::size_t(s)]));
            float& slot = values_[std::size_t(i)];
            if (m > slot) slot = std::min(m, 1.0f);
        }
    }

    std::vector<float> take() { return std::move(values_); }

private:
    std::vector<float> values_;
    std::vector<float> scratch_;
    double perSlot_ = 0;
    double perSample_ = 0;
};

// The peaks through AacMovieReader, for the common AAC movie; none when the file is not one, or its tables
// prove damaged on the way, so that the demuxer reads it instead.
std::optional<std::vector<float>> peaksWithoutDemuxer(const std::filesystem::path& file, int track, double duration,
                                                      int count)
{
    try {
        const auto reader = AacMovieReader::open(file, track, waveformRate);
        if (!reader) return std::nullopt;
        Slots peakSlots(duration, count);
        while (auto chunk = reader->next()) peakSlots.add(*chunk);
        return peakSlots.take();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

std::vector<float> peaks(const std::filesystem::path& file, int track, double duration, int count)
{
    if (!(duration > 0) || !std::isfinite(duration) || count < 1) return {};
    // A demuxer indexes every packet on opening, which grows with the track: the usual recording is read
    // from its own tables instead.
    if (auto found = peaksWithoutDemuxer(file, track, duration, count)) return std::move(*found);
    std::unique_ptr<SoundReader> reader;
    std::optional<Slots> peakSlots;
    try {
        reader = std::make_unique<SoundReader>(file, SoundReader::Options{track, waveformRate, 1, SoundReader::SampleFormat::f32});
        peakSlots.emplace(duration, count);
    } catch (const std::exception&) {
        return {};
    }
    try {
        // One piece at a time, each dropped once laid over the slots.
        while (auto chunk = reader->next()) peakSlots->add(*chunk);
    } catch (const std::exception&) {
        // Reading stopped part-way: what was found so far is the answer.
    }
    return peakSlots->take();
}

} // namespace MediaKit::Waveform
