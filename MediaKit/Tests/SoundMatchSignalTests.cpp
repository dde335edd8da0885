// The sound match on analysis signals: the correlation's offsets, its peaks, the clap fallback and the claps.

#include "SoundMatchFixtures.h"

#include <MediaKit/SoundMatch.h>
#include <MediaKit/SoundMatchSteps.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using MediaKit::SoundMatch;
namespace SoundMatchSteps = MediaKit::SoundMatchSteps;

namespace {

// A correlation made by hand: background 0, RMS 1, so a value is its own sureness. Lags from −40000 to
// 39999 are searched.
struct SignalMatchPeak {
    int64_t lag;
    float value;
};
constexpr int64_t signalMatchReach = 40000;
SoundMatchSteps::Fit signalMatchFit(const std::vector<SignalMatchPeak>& peaks)
{
    constexpr int64_t n = 131072;
    SoundMatchSteps::Fit fit;
    fit.values.assign(std::size_t(n), 0.0f);
    fit.rms = 1;
    fit.lagsAfter = signalMatchReach;
    fit.lagsBefore = signalMatchReach;
    for (const auto& p : peaks) fit.values[std::size_t(p.lag >= 0 ? p.lag : n + p.lag)] = p.value;
    return fit;
}

// `samples` of silence at the analysis rate with a one-sample clap at each moment given.
std::vector<float> signalMatchClaps(std::size_t samples, const std::vector<double>& moments)
{
    std::vector<float> signal(samples, 0.0f);
    for (const double t : moments) signal[std::size_t(std::lround(t * SoundMatch::rate))] = 0.8f;
    return signal;
}

std::vector<float> signalMatchSpeech(double seconds, uint32_t seed)
{
    return SoundMatchFixtures::speechLike(seconds, SoundMatch::rate, seed);
}

std::vector<float> signalMatchPart(const std::vector<float>& signal, double from, double seconds)
{
    const auto begin = signal.begin() + std::ptrdiff_t(from * SoundMatch::rate);
    return {begin, begin + std::ptrdiff_t(seconds * SoundMatch::rate)};
}

} // namespace

TEST(SoundMatchSignals, ALaterPartIsFoundWhereItLiesEitherWayAbout)
{
    const std::vector<float> longer = signalMatchSpeech(40, 1);
    const std::vector<float> later = signalMatchPart(longer, 12.5, 20);

    const auto found = SoundMatch::offset(later, longer);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->offset, 12.5);
    EXPECT_GE(found->sureness, SoundMatch::sure);

    const auto back = SoundMatch::offset(longer, later);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->offset, -12.5);
    EXPECT_GE(back->sureness, SoundMatch::sure);

    // The strongest peak is that offset; unrelated sound has no peak as strong as a trusted match.
    const auto peaks = SoundMatch::peaks(later, longer, 3);
    ASSERT_FALSE(peaks.empty());
    EXPECT_EQ(peaks[0], *found);
    for (const auto& stranger : SoundMatch::peaks(signalMatchSpeech(20, 2), longer, 3))
        EXPECT_LT(stranger.sureness, SoundMatch::sure) << stranger.offset;
}

TEST(SoundMatchSignals, SignalsOf6000SamplesOrFewerMatchNothing)
{
    const std::vector<float> longer = signalMatchSpeech(20, 3);
    const auto head = [&](std::size_t n) { return std::vector<float>(longer.begin(), longer.begin() + std::ptrdiff_t(n)); };
    const struct {
        const char* name;
        std::vector<float> of, in;
        bool some;
    } cases[] = {
        {"first of 6000", head(6000), longer, false},
        {"second of 6000", longer, head(6000), false},
        {"both short", head(100), head(100), false},
        {"empty", {}, longer, false},
        {"first of 6001", head(6001), longer, true},
        {"second of 6001", longer, head(6001), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SoundMatch::offset(c.of, c.in).has_value(), c.some) << c.name;
        EXPECT_EQ(SoundMatch::peaks(c.of, c.in, 2).empty(), !c.some) << c.name;
    }
    // Silence correlates to nothing at all.
    EXPECT_FALSE(SoundMatch::offset(std::vector<float>(20000, 0.0f), longer));
}

TEST(SoundMatchSignals, PeaksAreTheStrongestThinnedOrWithinARangeTheEarliestUnthinned)
{
    // 0.05 s is 200 lags apart; lag 40000 is not searched, nor are values at or below 4 × RMS.
    const auto fit = signalMatchFit({{100, 20}, {101, 25}, {400, 50}, {-300, 30}, {40000, 90}, {5000, 4}});
    const struct {
        const char* name;
        int most;
        double apart;
        std::optional<RodeDid::ClosedRange> around;
        std::vector<SoundMatch::Found> expected;
    } cases[] = {
        {"strongest, thinned", 5, 0.05, std::nullopt, {{0.1, 50}, {-0.075, 30}, {101 / 4000.0, 25}}},
        {"strongest, not thinned", 5, 0, std::nullopt, {{0.1, 50}, {-0.075, 30}, {101 / 4000.0, 25}, {0.025, 20}}},
        {"most 2", 2, 0.05, std::nullopt, {{0.1, 50}, {-0.075, 30}}},
        {"earliest in range", 5, 0, RodeDid::ClosedRange{0.025, 1}, {{0.025, 20}, {101 / 4000.0, 25}, {0.1, 50}}},
        {"range ends included", 5, 0, RodeDid::ClosedRange{-0.075, 0.025}, {{-0.075, 30}, {0.025, 20}}},
        {"most 0", 0, 0, std::nullopt, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundMatchSteps::peaks(fit, c.most, c.apart, c.around), c.expected) << c.name;

    // The public form thins by 0.05 s, and not at all within a range.
    const std::vector<float> longer = signalMatchSpeech(30, 4);
    const std::vector<float> later = signalMatchPart(longer, 3, 20);
    const auto real = SoundMatchSteps::fit(later, longer);
    ASSERT_TRUE(real);
    const RodeDid::ClosedRange near{2.99, 3.01};
    EXPECT_EQ(SoundMatch::peaks(later, longer, 3), SoundMatchSteps::peaks(*real, 3, 0.05, std::nullopt));
    EXPECT_EQ(SoundMatch::peaks(later, longer, 3, near), SoundMatchSteps::peaks(*real, 3, 0, near));
    EXPECT_FALSE(SoundMatch::peaks(later, longer, 3, near).empty());
}

TEST(SoundMatchSignals, AnUnclearPeakFallsBackOnPairedClaps)
{
    // Claps at 1 s and 5 s in the first recording, 3 s and 9 s in the second: the pairs, earliest first, are
    // 3 − 1 = 2 s (lag 8000), then 3 − 5 = −2 s (−8000) and 9 − 1 = 8 s (32000), then 9 − 5 = 4 s (16000).
    const std::vector<float> a = signalMatchClaps(40000, {1, 5}), b = signalMatchClaps(48000, {3, 9});
    const std::vector<float> quiet(40000, 0.0f);
    using By = SoundMatchSteps::Settling::By;
    const struct {
        const char* name;
        std::vector<SignalMatchPeak> peaks;
        bool claps;
        std::optional<SoundMatch::Found> expected;
        By by = By::guess;  // how it was come to; only a clear peak or claps settle a match between files
    } cases[] = {
        {"a clear peak settles it", {{-4000, 30}, {4000, 15}, {8000, 9}}, true, {{-1, 30}}, By::clearPeak},
        {"30 and 16 are not clear; without claps the first peak stands", {{-4000, 30}, {4000, 16}}, false, {{-1, 30}}},
        {"30 and 16 with a clap pair", {{-4000, 30}, {4000, 16}, {8000, 9}}, true, {{2, 10}}, By::claps},
        {"a clap pair at 7.5 is raised to 10", {{-4000, 8}, {8000, 7.5f}}, true, {{2, 10}}, By::claps},
        {"a clap pair at 6.9 does not count", {{-4000, 8}, {8000, 6.9f}}, true, {{-1, 8}}},
        {"the first pair wins at once", {{-4000, 50}, {4000, 30}, {8000, 8}, {32000, 40}}, true, {{2, 10}}, By::claps},
        {"else the strongest pair", {{-4000, 40}, {4000, 25}, {8000, 6}, {32000, 12}, {-8000, 20}}, true, {{-2, 20}}, By::claps},
        {"the earliest pair on a tie", {{-4000, 8}, {-8000, 12}, {32000, 12}, {16000, 12}}, true, {{-2, 12}}, By::claps},
        {"a pair takes the loudest lag within 60 ms", {{-4000, 8}, {8000 + 240, 9}, {8000 - 240, 8}}, true,
         {{(8000 + 240) / 4000.0, 10}}, By::claps},
        {"nothing beyond 60 ms", {{-4000, 9}, {8000 + 241, 8}}, true, {{-1, 9}}},
        {"no peak and no pair", {{8000, 3}}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto fit = signalMatchFit(c.peaks);
        EXPECT_EQ(SoundMatchSteps::settle(fit, c.claps ? a : quiet, c.claps ? b : quiet), c.expected) << c.name;
        const auto settled = SoundMatchSteps::settling(fit, c.claps ? a : quiet, c.claps ? b : quiet);
        if (!c.expected) {
            EXPECT_FALSE(settled) << c.name;
            continue;
        }
        ASSERT_TRUE(settled) << c.name;
        EXPECT_EQ(settled->found, *c.expected) << c.name;
        EXPECT_EQ(settled->by, c.by) << c.name;
    }
}

TEST(SoundMatchSignals, LoudestLooksOnlyAtSearchedLagsAndRoundsHalvesAway)
{
    const auto edges = signalMatchFit({{-40001, 50}, {-40000, 9}, {39999, 7}, {40000, 80}});
    EXPECT_EQ(SoundMatchSteps::loudest(edges, 39999 / 4000.0), (SoundMatch::Found{39999 / 4000.0, 7}));
    EXPECT_EQ(SoundMatchSteps::loudest(edges, -10.0), (SoundMatch::Found{-10, 9}));
    EXPECT_FALSE(SoundMatchSteps::loudest(edges, 1.0));
    // 1/64 s is 62.5 lags: rounded away from zero to 63, so lags −177 to 303 are looked at.
    EXPECT_EQ(SoundMatchSteps::loudest(signalMatchFit({{303, 5}, {-178, 6}}), 1 / 64.0),
              (SoundMatch::Found{303 / 4000.0, 5}));
    EXPECT_EQ(SoundMatchSteps::loudest(signalMatchFit({{-303, 6}, {178, 5}}), -1 / 64.0),
              (SoundMatch::Found{-303 / 4000.0, 6}));
}

TEST(SoundMatchSignals, ClapsAreSharpOnsetsInTheFirst30Seconds)
{
    const struct {
        const char* name;
        std::vector<float> signal;
        int most;
        std::vector<double> expected;
    } cases[] = {
        {"three claps", signalMatchClaps(40000, {1, 2.5, 7}), 3, {1, 2.5, 7}},
        {"at most two", signalMatchClaps(40000, {1, 2.5, 7}), 2, {1, 2.5}},
        {"only the first 30 s", signalMatchClaps(160000, {10, 35}), 3, {10}},
        {"200 ms after a clap's end is quiet time", signalMatchClaps(40000, {1, 1.2, 1.31}), 3, {1, 1.31}},
        {"80 samples have none", signalMatchClaps(80, {0.01}), 3, {}},
        {"81 samples can", signalMatchClaps(81, {0.01}), 3, {0.01}},
        {"silence has none", std::vector<float>(40000, 0.0f), 3, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SoundMatch::claps(c.signal, c.most), c.expected) << c.name;

    // Against a steady background a clap needs 12 times the middle block's jump; its moment is its first step
    // of a fifth of its loudest.
    std::vector<float> hum(40000);
    for (std::size_t i = 0; i < hum.size(); ++i) hum[i] = 0.01f * float(std::sin(0.3 * double(i)));
    std::vector<float> clapped = hum;
    clapped[8000] += 0.02f;  // a small step first: below a fifth of the clap
    clapped[8001] += 0.5f;
    EXPECT_EQ(SoundMatch::claps(clapped, 3), std::vector<double>{8001 / 4000.0});
    clapped = hum;
    clapped[8000] += 0.02f;  // under 12 × the background's jumps
    EXPECT_TRUE(SoundMatch::claps(clapped, 3).empty());
}

TEST(SoundMatchSignals, TheLowPassBeforeDecimationFollowsTheRate)
{
    const struct {
        double rate;
        int factor;
        std::size_t taps;
    } cases[] = {{48000, 6, 193}, {44100, 5, 161}, {96000, 12, 385}, {16000, 2, 65},
                 {15999, 1, 33}, {8000, 1, 33}, {4000, 1, 33}};
    for (const auto& c : cases) {
        const auto filter = SoundMatchSteps::lowPass(c.rate);
        EXPECT_EQ(filter.factor, c.factor) << c.rate;
        ASSERT_EQ(filter.taps.size(), c.taps) << c.rate;
        // A symmetric window around the ideal centre tap 2 × 1800 / rate, ends at 0, passing level sound whole.
        EXPECT_FLOAT_EQ(filter.taps[c.taps / 2], float(2 * 1800 / c.rate)) << c.rate;
        EXPECT_EQ(filter.taps.front(), 0.0f) << c.rate;
        double sum = 0;
        for (std::size_t i = 0; i < c.taps; ++i) {
            EXPECT_FLOAT_EQ(filter.taps[i], filter.taps[c.taps - 1 - i]) << c.rate << " tap " << i;
            sum += filter.taps[i];
        }
        EXPECT_NEAR(sum, 1, 0.02) << c.rate;
    }
}
