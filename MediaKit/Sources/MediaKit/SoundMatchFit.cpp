/*
 * Cross-correlates two 4 kHz signals through the FFT and picks the lag at which the first lies in
 * the second. The correlation is computed once by fit; the other steps only read its values, their
 * RMS and the two lag limits. settling first asks peaks for a clear winner, then has loudest
 * search near the offsets that pairs of claps suggest, and falls back on the strongest peak.
 * Strengths are compared as multiples of the RMS, so the scale of the transform cancels out.
 */
#include <MediaKit/SoundMatchSteps.h>

#include <MediaKit/RealFft.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace MediaKit::SoundMatchSteps {

using Found = SoundMatch::Found;

namespace {

// The least of either signal, and the least left of the second after a lag: 1.5 s.
constexpr int64_t margin = 6000;
// Frequencies below this are cut from the correlation: hum and rumble line nothing up.
constexpr double lowCut = 70;
constexpr int64_t loudestReach = 240;  // 60 ms at 4 kHz
constexpr int clapsTried = 3;
constexpr double clapsCount = 7;  // the least sureness of a clap pairing that counts

// The value is the absolute correlation, so a recording with inverted polarity ranks like any
// other.
struct Candidate {
    int64_t lag;
    float value;
};

// Negative lags sit at the end of the circular result: with 16384 values, lag -1 reads index
// 16383. The lag is not checked here, so it has to lie in the searched range.
float valueAt(const Fit& fit, int64_t lag)
{
    return fit.values[std::size_t(lag >= 0 ? lag : int64_t(fit.values.size()) + lag)];
}

bool searched(const Fit& fit, int64_t lag) { return lag < fit.lagsAfter && lag >= -fit.lagsBefore; }

} // namespace

std::optional<Fit> fit(const std::vector<float>& a, const std::vector<float>& b)
{
    // Past this test both lag limits come out at least 1, so lag 0 is always among those searched.
    if (int64_t(a.size()) <= margin || int64_t(b.size()) <= margin) return std::nullopt;
    // A length that holds both signals keeps positive and negative lags from wrapping onto each
    // other: two signals of 10000 samples take 32768, and lags -4000 to 3999 each have an index of
    // their own.
    std::size_t n = 2;
    while (n < a.size() + b.size()) n *= 2;
    const auto fft = RealFft::make(n);
    if (!fft) return std::nullopt;
    // Bins are interleaved pairs: bin i is (s[2i], s[2i + 1]), i from 0 to n / 2.
    const RealFft::Buffer second = fft->buffer(), first = fft->buffer();
    if (!second || !first) return std::nullopt;
    std::memcpy(second.get(), b.data(), b.size() * sizeof(float));
    std::memcpy(first.get(), a.data(), a.size() * sizeof(float));
    fft->forward(second.get());
    fft->forward(first.get());
    float* c = second.get();
    const float* s = first.get();
    const std::size_t half = n / 2;
    // DC and Nyquist carry nothing of the match.
    for (float* bins : {second.get(), first.get()}) bins[0] = bins[1] = bins[2 * half] = bins[2 * half + 1] = 0;
    // The cross spectrum conj(A) × B, with its strength partly whitened to |C| ^ 0.25, so that the loudest
    // frequencies do not drown the rest.
    std::vector<float> strength(half);
    double total = 0;
    for (std::size_t i = 0; i < half; ++i) {
        // The product replaces the second spectrum in place, so all four parts of a bin are read
        // before either is overwritten.
        const float ar = s[2 * i], ai = s[2 * i + 1], br = c[2 * i], bi = c[2 * i + 1];
        const float re = ar * br + ai * bi, im = ar * bi - ai * br;
        c[2 * i] = re;
        c[2 * i + 1] = im;
        // For |C| = 16 the root is 4 and the strength 4 × 2 = 8; dividing by it below leaves about
        // 2, which is 16 ^ 0.25.
        const double root = std::sqrt(std::sqrt(double(re) * re + double(im) * im));
        strength[i] = float(root * std::sqrt(root));  // |C| ^ 0.75
        total += strength[i];
    }
    // Two percent of the mean strength keeps nearly empty bins from being raised to full weight,
    // and FLT_MIN keeps the division defined when every bin is 0.
    const float floor = std::max(float(0.02 * total / double(half)), FLT_MIN);
    for (std::size_t i = 0; i < half; ++i) {
        const float divisor = strength[i] + floor;
        c[2 * i] /= divisor;
        c[2 * i + 1] /= divisor;
    }
    // Bins are 4000 / n Hz apart: with n = 16384, 70 Hz falls at bin 286.7, so bins 0 to 285 are
    // cleared.
    const auto cut = std::min(std::size_t(std::floor(lowCut / (double(SoundMatch::rate) / double(n)))), half);
    std::fill(c, c + 2 * cut, 0.0f);
    fft->inverse(c);

    Fit made;
    made.values.assign(c, c + n);
    double squares = 0;
    for (const float v : made.values) squares += double(v) * double(v);
    const double rms = std::sqrt(squares / double(n));
    // Written so that NaN fails too. The RMS is tested again as a float because that is what later
    // divisions use, and a tiny double can round to 0 there.
    if (!(rms > 0) || !std::isfinite(rms) || !(float(rms) > 0)) return std::nullopt;
    made.rms = float(rms);
    made.lagsAfter = int64_t(b.size()) - margin;
    made.lagsBefore = int64_t(a.size()) - margin;
    return made;
}

std::vector<Found> peaks(const Fit& fit, int most, double apart, std::optional<RodeDid::ClosedRange> around)
{
    if (most < 1 || fit.values.empty()) return {};
    const float threshold = 4 * fit.rms;
    std::vector<Candidate> candidates;
    const auto consider = [&](int64_t lag) {
        const float value = std::fabs(valueAt(fit, lag));
        if (value > threshold) candidates.push_back({lag, value});
    };
    // Lags from 0 up go in before the negative ones, and the stable sort by value keeps that order
    // among equals.
    for (int64_t k = 0; k < fit.lagsAfter; ++k) consider(k);
    for (int64_t k = -fit.lagsBefore; k < 0; ++k) consider(k);
    if (around) {
        std::erase_if(candidates, [&](const Candidate& c) { return !around->contains(double(c.lag) / SoundMatch::rate); });
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& x, const Candidate& y) { return x.lag < y.lag; });
    } else {
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& x, const Candidate& y) { return x.value > y.value; });
    }
    // At 0.1 s the spacing is 400 lags. With 0 every candidate passes the test below, so nothing
    // is thinned.
    const auto spacing = int64_t(std::floor(apart * SoundMatch::rate));
    std::vector<Candidate> chosen;
    for (const Candidate& candidate : candidates) {
        if (int(chosen.size()) >= most) break;
        // Going from the strongest down, this drops the shoulders of a peak already chosen, which
        // would otherwise fill the list with neighbouring lags.
        const bool clear = std::all_of(chosen.begin(), chosen.end(), [&](const Candidate& c) {
            return std::llabs(c.lag - candidate.lag) >= spacing;
        });
        if (clear) chosen.push_back(candidate);
    }
    std::vector<Found> found;
    for (const Candidate& c : chosen)
        found.push_back({double(c.lag) / SoundMatch::rate, double(c.value) / double(fit.rms)});
    return found;
}

std::optional<Found> loudest(const Fit& fit, double guess)
{
    const double centre = std::round(guess * SoundMatch::rate);
    // Bounding the centre before the cast keeps the conversion and the reach added to either side
    // within int64_t.
    if (!std::isfinite(centre) || std::fabs(centre) > 1e15) return std::nullopt;
    const auto c = int64_t(centre);
    std::optional<Found> best;
    for (int64_t k = c - loudestReach; k <= c + loudestReach; ++k) {
        if (!searched(fit, k)) continue;
        const float value = valueAt(fit, k);
        // Skipping zeros means that an answer always has a sureness above 0; unlike in peaks, no
        // threshold of 4 × the RMS applies.
        if (value == 0) continue;
        const double ratio = double(std::fabs(value)) / double(fit.rms);
        if (!best || ratio > best->sureness) best = Found{double(k) / SoundMatch::rate, ratio};
    }
    return best;
}

std::optional<Settling> settling(const Fit& fit, const std::vector<float>& a, const std::vector<float>& b)
{
    // Two peaks are enough to judge how far the best stands out, and 0.1 s between them keeps a
    // peak from being its own rival.
    const std::vector<Found> strongest = peaks(fit, 2, 0.1, std::nullopt);
    const double ratio = strongest.empty()       ? 0
                         : strongest.size() == 1 ? std::numeric_limits<double>::infinity()
                                                 : strongest[0].sureness / strongest[1].sureness;
    // Peaks of 24 and 11 settle it at a ratio of 2.18; 24 and 13 give 1.85 and go on to the claps.
    if (!strongest.empty() && strongest[0].sureness >= SoundMatch::sure &&
        (strongest.size() == 1 || strongest[0].sureness >= 2 * strongest[1].sureness))
        return Settling{strongest[0], Settling::By::clearPeak, ratio};

    // Not clearly settled: pair the claps of both, the earliest pairs first.
    const std::vector<double> inB = SoundMatch::claps(b, clapsTried), inA = SoundMatch::claps(a, clapsTried);
    std::optional<Found> best;
    const int diagonals = int(inB.size() + inA.size());
    // Each diagonal holds the pairs whose two positions add up to d: first 0 with 0, then 0 with 1
    // and 1 with 0, and so on. If either list is empty, no pair is formed.
    for (int d = 0; d < diagonals; ++d) {
        for (int k = 0; k < int(inB.size()); ++k) {
            const int j = d - k;
            if (j < 0 || j >= int(inA.size())) continue;
            // A clap at 2 s in the first signal and at 5.5 s in the second suggests an offset of
            // 3.5 s, which the correlation then has to bear out.
            std::optional<Found> g = loudest(fit, inB[std::size_t(k)] - inA[std::size_t(j)]);
            if (!g || g->sureness < clapsCount) continue;
            // Raised so that an accepted pairing passes the caller's test against sure. This comes
            // before the comparison below, so pairs rated 8 and 9 both count as 10 and the earlier
            // one stays.
            g->sureness = std::max(g->sureness, SoundMatch::sure);
            // The first clap of each is the usual slate: trusted at once.
            if (d == 0) return Settling{*g, Settling::By::claps, ratio};
            if (!best || g->sureness > best->sureness) best = g;
        }
    }
    if (best) return Settling{*best, Settling::By::claps, ratio};
    if (!strongest.empty()) return Settling{strongest[0], Settling::By::guess, ratio};
    return std::nullopt;
}

// How the match was reached is dropped here, so the result may be a mere guess; callers that must
// tell the difference use settling.
std::optional<Found> settle(const Fit& fit, const std::vector<float>& a, const std::vector<float>& b)
{
    const auto settled = settling(fit, a, b);
    if (!settled) return std::nullopt;
    return settled->found;
}

} // namespace MediaKit::SoundMatchSteps
