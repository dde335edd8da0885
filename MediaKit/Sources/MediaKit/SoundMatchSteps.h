#pragma once

// The steps of SoundMatch, apart so that its tests can reach them; not part of the kit's interface.

#include <MediaKit/SoundMatch.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace MediaKit::SoundMatchSteps {

// The low-pass filter applied before a sound at `rate` Hz is decimated by `factor`: a Hann-windowed sinc of
// 32 × factor + 1 taps, cutting at 1800 Hz.
struct LowPass {
    int factor = 1;
    std::vector<float> taps;
};
LowPass lowPass(double rate);

// Turns one sound track, given piece by piece, into an analysis signal: mixed to mono, low-passed and
// decimated as it streams (only the decimated outputs are computed), then resampled to SoundMatch::rate.
class SignalMaker {
public:
    // For a sound at `rate` Hz whose first sample is at `start` seconds; none below 4000 Hz.
    static std::optional<SignalMaker> make(double rate, double start);

    // `frames` frames of `channels` interleaved samples.
    void add(const float* samples, std::size_t frames, int channels);
    // The signal, or none when fewer than 3 samples come of it.
    std::optional<std::vector<float>> finish();

private:
    SignalMaker(double rate, double start);
    void drain();

    double rate_;
    double start_;
    LowPass filter_;
    std::vector<float> pending_;
    std::vector<float> decimated_;
    std::size_t added_ = 0;
};

// One sound track (the `track`-th among the file's sound tracks) of a file as an analysis signal; none when it
// cannot be read whole or is below 4 kHz.
std::optional<std::vector<float>> read(const std::filesystem::path& file, int track);

// The circular cross-correlation of a (the first recording, length A) and b (the second, length B): the value
// for lag k ≥ 0 at index k, for lag k < 0 at index N + k. At lag k, a[n] lines up with b[n + k]. The lags
// searched leave more than 6000 samples of b after a positive lag and at least 6000 of a after a negative one.
struct Fit {
    std::vector<float> values;
    float rms = 0;            // of all values, greater than 0
    int64_t lagsAfter = 0;    // B − 6000: lags 0 ..< lagsAfter are searched
    int64_t lagsBefore = 0;   // A − 6000: lags −lagsBefore ... −1 are searched
};
std::optional<Fit> fit(const std::vector<float>& a, const std::vector<float>& b);

// The fit's peaks above 4 × its RMS: the strongest first, each at least `apart` seconds from those chosen
// before it; within `around` instead the earliest first.
std::vector<SoundMatch::Found> peaks(const Fit& fit, int most, double apart,
                                     std::optional<RodeDid::ClosedRange> around);

// The strongest searched lag within 60 ms of `guess` seconds; none when every value there is 0.
std::optional<SoundMatch::Found> loudest(const Fit& fit, double guess);

// The best offset of a in b from their fit: the strongest peak when it clearly stands out, else the best
// pairing of claps, else the strongest peak however weak.
std::optional<SoundMatch::Found> settle(const Fit& fit, const std::vector<float>& a, const std::vector<float>& b);

// What `settle` answers, with how it came to it: only a clear peak or a pairing of claps settles a match; the
// strongest peak taken when neither does is a guess. `ratio` is the strongest peak's sureness over the second's
// (infinite when there is one peak, 0 when there is none).
struct Settling {
    enum class By { clearPeak, claps, guess };
    SoundMatch::Found found;
    By by = By::guess;
    double ratio = 0;
};
std::optional<Settling> settling(const Fit& fit, const std::vector<float>& a, const std::vector<float>& b);

// The offset `coarse` of `of` in `in` measured again where the two begin to overlap: a phase-only correlation
// at 48 kHz of the first 2 s of that overlap (the next 2 s when either side is silent there), within 5 ms +
// 200 ppm of the overlap of `coarse`. Its clarity is how far its peak stands above the RMS of that correlation.
// None when there is no overlap, nothing there but silence, or a file cannot be read. `lengthOf` and
// `lengthIn` are the recordings' sound lengths in seconds.
struct Exact {
    double offset = 0;
    double clarity = 0;
};
std::optional<Exact> refine(const std::filesystem::path& of, const std::filesystem::path& in, double coarse,
                            double lengthOf, double lengthIn);

} // namespace MediaKit::SoundMatchSteps
