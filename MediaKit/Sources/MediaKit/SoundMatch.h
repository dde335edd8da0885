#pragma once

#include <RodeDid/ClosedRange.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace MediaKit {

// Lines one recording up in another by what both heard. Each file's sound is turned into an analysis signal
// (mono, `rate` samples a second, sample i standing for the file's moment i / rate, silence before its sound
// starts) and the two signals are cross-correlated through the FFT with partial whitening; when the strongest
// peak is not clearly the best, sharp claps in both are paired instead.
//
// Static operations only, with no shared state: they block, so callers run them on the pool. Nothing throws;
// every trouble (unreadable file, no sound, a signal too short, a silent correlation) answers nothing.
class SoundMatch {
public:
    struct Found {
        // Seconds: the first recording's moment 0 is the second recording's moment `offset` (negative when the
        // first began earlier).
        double offset = 0;
        // How far the correlation at that offset stands above its background: its absolute value over the RMS
        // of all correlation values.
        double sureness = 0;

        bool operator==(const Found&) const = default;
    };

    // Samples a second of the analysis signal.
    static constexpr int rate = 4000;
    // The sureness from which a match is trusted.
    static constexpr double sure = 10;

    SoundMatch() = delete;

    // Where the sound of `of` begins in the sound of `in`, when the match is settled (a clear peak or a pairing
    // of claps, never the strongest peak taken for want of either) and at least `sure`. A trusted answer
    // is then made exact where the two recordings begin to overlap, so clocks that drift apart over a long
    // recording do not move it; its sureness is the whole recordings' match. Another trusted correlation peak
    // that is confirmed there at least twice as clearly is the answer instead.
    static std::optional<Found> offset(const std::filesystem::path& of, const std::filesystem::path& in);

    // A file's analysis signal: its sound tracks summed (the channels of one track averaged), at most the first
    // 1000 s; none without a readable sound track of at least 4 kHz or with fewer than 3 samples.
    static std::optional<std::vector<float>> samples(const std::filesystem::path& of);

    // The best offset of one signal in another, however unsure; none when either holds 6000 samples (1.5 s)
    // or fewer or their correlation is silent.
    static std::optional<Found> offset(const std::vector<float>& of, const std::vector<float>& in);

    // The strongest correlation peaks (at most `most`, each above 4 × the background), at least 0.05 s apart;
    // within `around` (offsets in seconds) they are instead the earliest there, not thinned.
    static std::vector<Found> peaks(const std::vector<float>& of, const std::vector<float>& in, int most,
                                    std::optional<RodeDid::ClosedRange> around = std::nullopt);

    // Moments (seconds, ascending) of at most `most` sharp claps in the signal's first 30 s.
    static std::vector<double> claps(const std::vector<float>& in, int most);
};

} // namespace MediaKit
