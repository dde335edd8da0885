#include <MediaKit/SoundMatchSteps.h>

#include <MediaKit/MediaReader.h>
#include <MediaKit/RealFft.h>
#include <MediaKit/SoundReader.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <exception>

// The coarse match answers whole lags at 4 kHz, averaged over the whole overlap: clocks tens of ppm apart
// move that average well away from where the recordings begin to overlap, which is where the answer is used.
// So a trusted answer is measured again, at full rate, on a short stretch of sound at the overlap's start.

namespace MediaKit::SoundMatchSteps {

namespace {

constexpr int fineRate = 48000;
constexpr double stretch = 2;               // seconds of sound compared
constexpr double leeway = 0.005;            // seconds each side of the coarse answer, plus the drift below
constexpr double drift = 200e-6;            // of the overlap's length
constexpr double silence = 1e-3;            // RMS below which a stretch is taken as silent (−60 dBFS)
constexpr double lowHz = 70, highHz = 4000;  // the band compared
constexpr double floorShare = 0.02;         // of the mean strength, added to every bin's before whitening

// The file's sound over [from, from + count / fineRate), mono at 48 kHz, its tracks summed; silence where it
// has none. None when the file cannot be read.
std::optional<std::vector<float>> stretchOf(const std::filesystem::path& file, double from, std::size_t count)
{
    try {
        const std::size_t tracks = MediaReader(file).soundTracks().size();
        std::vector<float> sum(count, 0.0f);
        std::vector<float> samples;
        const double to = from + double(count) / fineRate;
        for (std::size_t track = 0; track < tracks; ++track) {
            SoundReader reader(file, {int(track), fineRate, 1, SoundReader::SampleFormat::f32});
            reader.setRange(std::max(0.0, from), to);
            while (auto chunk = reader.next()) {
                samples.resize(std::size_t(chunk->frames));
                std::memcpy(samples.data(), chunk->bytes.data(), samples.size() * sizeof(float));
                const auto first = int64_t(std::llround((chunk->time - from) * fineRate));
                for (std::size_t i = 0; i < samples.size(); ++i) {
                    const int64_t at = first + int64_t(i);
                    if (at >= 0 && at < int64_t(count)) sum[std::size_t(at)] += samples[i];
                }
            }
        }
        return sum;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

double rmsOf(const float* values, std::size_t count)
{
    double squares = 0;
    for (std::size_t i = 0; i < count; ++i) squares += double(values[i]) * values[i];
    return count ? std::sqrt(squares / double(count)) : 0;
}

// The lag (in samples, with its fraction) at which `a` best lines up in `b`, a[n] with b[n + lag], searched
// from 0 to b.size() − a.size(), with its peak's clarity; none when nothing correlates. Phase only: every
// frequency both share counts alike, so the peak is as sharp as they allow.
std::optional<Exact> phaseLag(const std::vector<float>& a, const std::vector<float>& b)
{
    std::size_t n = 2;
    while (n < a.size() + b.size()) n *= 2;
    const auto fft = RealFft::make(n);
    if (!fft) return std::nullopt;
    const RealFft::Buffer first = fft->buffer(), second = fft->buffer();
    if (!first || !second) return std::nullopt;
    std::memcpy(first.get(), a.data(), a.size() * sizeof(float));
    std::memcpy(second.get(), b.data(), b.size() * sizeof(float));
    fft->forward(first.get());
    fft->forward(second.get());
    float* c = second.get();
    const float* s = first.get();
    // Only the band where both devices hear the same thing counts: above it lie codec and resampler artefacts
    // that whitening would raise to full weight, and their frames can line up by chance.
    const auto lowest = std::size_t(std::ceil(lowHz * double(n) / fineRate));
    const auto highest = std::min(n / 2 - 1, std::size_t(std::floor(highHz * double(n) / fineRate)));
    std::vector<float> magnitudes(highest + 1, 0.0f);
    double total = 0;
    for (std::size_t i = lowest; i <= highest; ++i) {
        const float ar = s[2 * i], ai = s[2 * i + 1], br = c[2 * i], bi = c[2 * i + 1];
        const float re = ar * br + ai * bi, im = ar * bi - ai * br;
        c[2 * i] = re;
        c[2 * i + 1] = im;
        magnitudes[i] = float(std::sqrt(double(re) * re + double(im) * im));
        total += magnitudes[i];
    }
    // Every frequency counts alike, except those nearly empty on either side.
    const float floor = std::max(float(floorShare * total / double(highest + 1 - lowest)), FLT_MIN);
    for (std::size_t i = lowest; i <= highest; ++i) {
        c[2 * i] /= magnitudes[i] + floor;
        c[2 * i + 1] /= magnitudes[i] + floor;
    }
    std::fill(c, c + 2 * lowest, 0.0f);
    std::fill(c + 2 * (highest + 1), c + n + 2, 0.0f);
    fft->inverse(c);

    const double background = rmsOf(c, n);
    const std::size_t last = b.size() - a.size();
    std::size_t peak = 0;
    for (std::size_t k = 1; k <= last; ++k)
        if (std::fabs(c[k]) > std::fabs(c[peak])) peak = k;
    const double top = std::fabs(c[peak]);
    if (!(background > 0) || !std::isfinite(background)) return std::nullopt;
    // Between lags: the vertex of the parabola through the peak and its neighbours.
    double fraction = 0;
    if (peak > 0 && peak < last) {
        const double before = std::fabs(c[peak - 1]), after = std::fabs(c[peak + 1]);
        const double bend = before - 2 * top + after;
        if (bend < 0) fraction = std::clamp(0.5 * (before - after) / bend, -0.5, 0.5);
    }
    return Exact{double(peak) + fraction, top / background};
}

} // namespace

std::optional<Exact> refine(const std::filesystem::path& of, const std::filesystem::path& in, double coarse,
                            double lengthOf, double lengthIn)
{
    // The overlap on the first recording's timeline.
    const double begins = std::max(0.0, -coarse), ends = std::min(lengthOf, lengthIn - coarse);
    if (!(ends > begins)) return std::nullopt;
    const auto reach = int64_t(std::ceil((leeway + drift * (ends - begins)) * fineRate));
    for (double at = begins; at < ends && at < begins + 2 * stretch; at += stretch) {
        const auto count = std::size_t(std::floor(std::min(stretch, ends - at) * fineRate));
        if (count < 2) break;
        // b's stretch begins `reach` samples early, so the coarse answer is lag `reach`.
        const double from = at + coarse - double(reach) / fineRate;
        const auto a = stretchOf(of, at, count);
        const auto b = stretchOf(in, from, count + 2 * std::size_t(reach));
        if (!a || !b) return std::nullopt;
        if (rmsOf(a->data(), a->size()) < silence || rmsOf(b->data(), b->size()) < silence) continue;
        const auto lag = phaseLag(*a, *b);
        if (!lag) return std::nullopt;
        return Exact{from + lag->offset / fineRate - at, lag->clarity};
    }
    return std::nullopt;
}

} // namespace MediaKit::SoundMatchSteps
