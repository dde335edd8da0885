/*
 * Decodes one sound track of a file and turns it into the 4 kHz signal that the correlation works
 * on. read passes the decoded chunks to a SignalMaker, whose add mixes them to mono and queues
 * them, while drain filters and decimates the queue in batches. finish must come last: it pads the
 * queue with silence, drains it once more and interpolates the result onto a grid that starts at
 * the file's moment 0.
 */
#include <MediaKit/SoundMatchSteps.h>

#include <MediaKit/MediaReader.h>
#include <MediaKit/SoundReader.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <numbers>

namespace MediaKit::SoundMatchSteps {

namespace {

// The sound read: the first 1000 s at most.
constexpr double readSeconds = 1000;
// The pending sound is filtered once it holds this many samples.
constexpr std::size_t drainAt = 65537;
// Stays below 2000 Hz, the highest frequency that a signal of 4000 samples a second can hold.
constexpr double cutoff = 1800;

// Sum of a[m] × b[m] for m < n, in eight lanes the compiler can vectorise without reordering licence.
float dot(const float* a, const float* b, std::size_t n)
{
    float lanes[8] = {};
    std::size_t m = 0;
    for (; m + 8 <= n; m += 8)
        for (int i = 0; i < 8; ++i) lanes[i] += a[m + i] * b[m + i];
    float sum = ((lanes[0] + lanes[4]) + (lanes[1] + lanes[5])) + ((lanes[2] + lanes[6]) + (lanes[3] + lanes[7]));
    for (; m < n; ++m) sum += a[m] * b[m];
    return sum;
}

} // namespace

// The factor leaves at least 8000 samples a second whenever the sound has that many: 48000 Hz
// gives factor 6 and 193 taps, 44100 Hz gives factor 5, 161 taps and 8820 samples a second.
LowPass lowPass(double rate)
{
    LowPass made;
    made.factor = std::max(1, int(std::floor(rate / 8000)));
    const int half = 16 * made.factor, last = 32 * made.factor;
    const double fc = cutoff / rate;
    made.taps.resize(std::size_t(last) + 1);
    for (int i = 0; i <= last; ++i) {
        const double x = i - half;
        // At the centre the sinc would be 0 / 0; 2 × fc is its limit there.
        const double ideal = x == 0 ? 2 * fc : std::sin(2 * std::numbers::pi * fc * x) / (std::numbers::pi * x);
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / last);
        made.taps[std::size_t(i)] = float(ideal * window);
    }
    return made;
}

SignalMaker::SignalMaker(double rate, double start) : rate_(rate), start_(start), filter_(lowPass(rate)) {}

std::optional<SignalMaker> SignalMaker::make(double rate, double start)
{
    // The negated comparison turns away a NaN rate as well.
    if (!(rate >= 4000) || !std::isfinite(rate) || !std::isfinite(start)) return std::nullopt;
    return SignalMaker(rate, start);
}

void SignalMaker::add(const float* samples, std::size_t frames, int channels)
{
    if (channels < 1) return;
    // Counts the real frames only, without the silence that finish appends, so that the signal's
    // length can be bounded by them.
    added_ += frames;
    const std::size_t at = pending_.size();
    pending_.resize(at + frames);
    float* out = pending_.data() + at;
    if (channels == 1) {
        std::memcpy(out, samples, frames * sizeof(float));
    } else {
        for (std::size_t f = 0; f < frames; ++f) {
            const float* frame = samples + f * std::size_t(channels);
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += frame[c];
            out[f] = sum / float(channels);
        }
    }
    if (pending_.size() >= drainAt) drain();
}

void SignalMaker::drain()
{
    const std::size_t taps = filter_.taps.size(), factor = std::size_t(filter_.factor);
    // Also keeps the unsigned subtraction below from wrapping around.
    if (pending_.size() < taps) return;
    // One output for each whole filter window: 65537 samples with 193 taps and factor 6 give 65344
    // / 6 + 1 = 10891.
    const std::size_t made = (pending_.size() - taps) / factor + 1;
    const std::size_t at = decimated_.size();
    decimated_.resize(at + made);
    // The taps are symmetric, so a plain dot product equals the convolution without reversing
    // them.
    for (std::size_t j = 0; j < made; ++j)
        decimated_[at + j] = dot(pending_.data() + j * factor, filter_.taps.data(), taps);
    // Dropping a whole multiple of the factor keeps the next window in step across batches. In the
    // example above 65346 samples go, and the 191 left over wait for the next chunk.
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(made * factor));
}

std::optional<std::vector<float>> SignalMaker::finish()
{
    // The filter reaches half its length past a sample: silence after the last lets the signal reach the end.
    if (added_ > 0) pending_.insert(pending_.end(), filter_.taps.size() / 2 + std::size_t(filter_.factor), 0.0f);
    drain();
    pending_.clear();
    const std::vector<float>& y = decimated_;
    const auto count = int64_t(y.size());
    if (count < 3) return std::nullopt;
    const double decimatedRate = rate_ / filter_.factor;
    // The filter delays its output by half its length.
    const double start = start_ + double(filter_.taps.size() - 1) / 2 / rate_;
    // The signal ends at the last filtered output or at the end of the real sound, whichever comes
    // first. The small addition keeps rounding error from flooring a whole length to one sample
    // less.
    const double length = std::min(std::floor((double(count - 1) / decimatedRate + start) * SoundMatch::rate),
                                   std::floor((start_ + double(added_) / rate_) * SoundMatch::rate + 1e-6));
    if (!(length >= 3)) return std::nullopt;
    std::vector<float> signal(std::size_t(length), 0.0f);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        // The output's moment as a fractional index into the decimated sound. At 44100 Hz from
        // start 0, i = 10 gives 22.05 - 16 = 6.05, so 95% of y[6] and 5% of y[7] are taken.
        const double p = decimatedRate * (double(i) / SoundMatch::rate - start);
        if (p < 0) continue;
        const auto j = int64_t(p);
        // The position grows with i, so no later sample has an upper neighbour either; the rest
        // stays silent.
        if (j + 1 >= count) break;
        const float lower = y[std::size_t(j)], upper = y[std::size_t(j) + 1];
        signal[i] = lower + (upper - lower) * float(p - double(j));
    }
    return signal;
}

std::optional<std::vector<float>> read(const std::filesystem::path& file, int track)
{
    try {
        const MediaReader media(file);
        if (track < 0 || std::size_t(track) >= media.soundTracks().size()) return std::nullopt;
        const MediaReader::SoundTrack& described = media.soundTracks()[std::size_t(track)];
        if (described.sampleRate < 4000) return std::nullopt;
        // The track's own rate and channels, so nothing is resampled or mixed before our own filter. The reader
        // takes at most 8 channels; more are read as its own mono mix.
        const int channels = described.channels >= 1 && described.channels <= 8 ? described.channels : 1;
        SoundReader reader(file, {track, described.sampleRate, channels, SoundReader::SampleFormat::f32});
        // This bounds the work of the correlation: 1000 s make about 4 million samples of signal.
        reader.setRange(0, readSeconds);
        std::optional<SignalMaker> maker;
        std::vector<float> samples;
        // The track's own length ends it: the encoder pads its last block with silence beyond that.
        double ends = std::numeric_limits<double>::infinity();
        while (auto chunk = reader.next()) {
            // An empty chunk must not be the one whose time sets the start.
            if (chunk->frames < 1) continue;
            if (!maker) {
                // Only the first chunk's time places the sound; later chunks are appended directly
                // behind it.
                maker = SignalMaker::make(described.sampleRate, chunk->time);
                if (described.duration > 0) ends = chunk->time + described.duration;
            }
            if (!maker) return std::nullopt;
            // With the end at 10 s and a chunk at 9.99 s, 480 frames are left at 48000 Hz. Without
            // a known duration this is infinite and the whole chunk is taken.
            const double left = std::round((ends - chunk->time) * described.sampleRate);
            if (!(left >= 1)) break;
            const auto frames = std::size_t(std::min(double(chunk->frames), left));
            // Sized by bytes because the chunk holds frames × channels floats; add is told how
            // many frames of them to use.
            samples.resize(chunk->bytes.size() / sizeof(float));
            std::memcpy(samples.data(), chunk->bytes.data(), samples.size() * sizeof(float));
            maker->add(samples.data(), frames, channels);
        }
        if (!maker) return std::nullopt;
        return maker->finish();
    } catch (const std::exception&) {
        // A failure midway also discards what was already decoded, so a shortened signal is never
        // passed off as the whole track.
        return std::nullopt;
    }
}

} // namespace MediaKit::SoundMatchSteps
