// Lining two devices' recordings of one moment up by their sound. The run makes seeded pairs of a speech-like
// signal (voiced syllables of random pitch and formants, noise bursts, pauses) and a music-like one (notes of
// several partials, chords, drum hits): device A hears the source at 48 kHz with room echo; device B at 44.1 kHz,
// 12 dB quieter, low-passed at 3.5 kHz (zero phase), with noise 30 dB under its sound, a clock 40 ppm fast or
// slow and a start that differs by seconds and a fraction of a millisecond. Each pair lasts 30 s, 2 min and
// 10 min and is written as AAC in .mov files by the ffmpeg command.
//
// Printed per pair: the error of SoundMatch where the overlap begins, that of whole-frame alignment (loudness per
// frame at 30 fps, correlated, whole frames), the matching time and that of the ffmpeg command decoding both
// files' sound to raw PCM. Goals, checked at the end:
//   - every error at most 1 ms, and at most a tenth of the whole-frame method's worst;
//   - matching time ÷ the longer clip's length at most 0.01;
//   - matching time ÷ the ffmpeg command's decoding time at most 2.
//
// Usage: SoundMatchBench [rounds, default 3] [longest pair in seconds, default 600]   (each time is the median of
// the rounds; only the pairs up to the longest are made, and a pair of that length when under 30 s; the smallest
// run, to see it work: 1 6)

#include "BenchExit.h"
#include "BenchGoals.h"
#include "BenchScratch.h"

#include <MediaKit/SoundMatch.h>
#include <MediaKit/SoundMatchSteps.h>
#include <MediaKit/SoundReader.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int rateA = 48000, rateB = 44100;
constexpr double pi = std::numbers::pi;

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs a program with its arguments, no shell. True when it ended well.
bool run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ffmpeg(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"ffmpeg", "-v", "error", "-y", "-nostdin"});
    return run(arguments);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A sine table read with linear interpolation: the generators need hundreds of millions of sines.
class Sine {
public:
    Sine() : table_(size + 1)
    {
        for (int i = 0; i <= size; ++i) table_[std::size_t(i)] = float(std::sin(2 * pi * i / size));
    }
    // sin(2π × phase), phase in [0, 1).
    float operator()(double phase) const
    {
        const double p = phase * size;
        const auto i = std::size_t(p);
        const float f = float(p - double(i));
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    static constexpr int size = 4096;
    std::vector<float> table_;
};

// A two-pole resonance.
struct Resonance {
    double a1 = 0, a2 = 0, gain = 1, y1 = 0, y2 = 0;
    Resonance(double hz, double bandwidth, int rate)
    {
        const double r = std::exp(-pi * bandwidth / rate);
        a1 = 2 * r * std::cos(2 * pi * hz / rate);
        a2 = -r * r;
        gain = 1 - r;
    }
    double operator()(double x)
    {
        const double y = gain * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Voiced syllables (a pulse train at a gliding pitch through three formants), noise bursts (fricatives) and
// pauses, at 48 kHz.
std::vector<float> speechLike(double seconds, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> noise(0, 1);
    std::vector<float> out(std::size_t(seconds * rateA), 0.0f);
    std::size_t at = 0;
    while (at < out.size()) {
        const double kind = unit(random);
        const auto length = std::size_t((kind < 0.75 ? 0.12 + 0.25 * unit(random) : 0.05 + 0.12 * unit(random)) * rateA);
        const double level = 0.15 + 0.25 * unit(random);
        if (kind < 0.75) {
            const double pitch = 85 + 180 * unit(random), glide = (unit(random) - 0.5) * 0.6;
            Resonance f1(250 + 600 * unit(random), 80, rateA), f2(900 + 1500 * unit(random), 120, rateA),
                f3(2300 + 900 * unit(random), 180, rateA);
            double phase = 0;
            for (std::size_t i = 0; i < length && at + i < out.size(); ++i) {
                const double t = double(i) / double(length);
                phase += pitch * (1 + glide * t) / rateA;
                double drive = 0;
                if (phase >= 1) {
                    phase -= 1;
                    drive = 1;
                }
                const double voice = 6 * f1(drive) + 4 * f2(drive) + 2 * f3(drive);
                out[at + i] = float(level * std::sin(pi * t) * voice);
            }
        } else {
            Resonance hiss(3000 + 4000 * unit(random), 2500, rateA);
            for (std::size_t i = 0; i < length && at + i < out.size(); ++i) {
                const double t = double(i) / double(length);
                out[at + i] = float(0.5 * level * std::sin(pi * t) * hiss(noise(random)) * 3);
            }
        }
        at += length;
        // Pauses between syllables, now and then a long one.
        const double pause = unit(random) < 0.1 ? 0.4 + 0.8 * unit(random) : 0.02 + 0.15 * unit(random);
        at += std::size_t(pause * rateA);
    }
    return out;
}

// Notes of a few decaying partials on a beat, a chord under them now and then, and drum hits, at 48 kHz.
std::vector<float> musicLike(double seconds, uint32_t seed)
{
    static const Sine sine;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> noise(0, 1);
    std::vector<float> out(std::size_t(seconds * rateA), 0.0f);
    const double beat = 0.35 + 0.2 * unit(random);
    const auto addNote = [&](std::size_t at, double hz, double length, double level) {
        const int partials = 5;
        double phases[partials] = {};
        const auto count = std::size_t(length * rateA);
        for (std::size_t i = 0; i < count && at + i < out.size(); ++i) {
            const double t = double(i) / rateA;
            const double envelope = std::min(1.0, t * 200) * std::exp(-3 * t / length);
            double v = 0;
            for (int k = 0; k < partials; ++k) {
                phases[k] += hz * (k + 1) / rateA;
                phases[k] -= std::floor(phases[k]);
                v += sine(phases[k]) / (k + 1);
            }
            out[at + i] += float(level * envelope * v);
        }
    };
    for (double t = 0; t < seconds; t += beat) {
        const auto at = std::size_t(t * rateA);
        const double root = 110 * std::pow(2.0, std::floor(unit(random) * 24) / 12);
        addNote(at, root * 2, beat * (1 + unit(random)), 0.12);
        if (unit(random) < 0.3)
            for (const double step : {0.0, 4.0, 7.0}) addNote(at, root * std::pow(2.0, step / 12), beat * 4, 0.05);
        if (unit(random) < 0.5) {
            // A drum: a noise burst through a low resonance, falling fast.
            Resonance body(60 + 140 * unit(random), 60, rateA);
            for (std::size_t i = 0; i < std::size_t(0.15 * rateA) && at + i < out.size(); ++i)
                out[at + i] += float(0.6 * std::exp(-double(i) / (0.03 * rateA)) * body(noise(random)) * 8);
        }
    }
    return out;
}

// Room echo: the direct sound and reflections within 45 ms.
std::vector<float> inARoom(const std::vector<float>& dry, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<float> wet = dry;
    for (int r = 0; r < 10; ++r) {
        const auto delay = std::size_t((0.002 + 0.043 * unit(random)) * rateA);
        const float gain = float((unit(random) < 0.5 ? -1 : 1) * (0.1 + 0.35 * unit(random)) * (1 - r / 14.0));
        for (std::size_t i = delay; i < wet.size(); ++i) wet[i] += gain * dry[i - delay];
    }
    return wet;
}

// A low pass of no delay at all: a second-order Butterworth run forwards and backwards, twice.
void lowPassBothWays(std::vector<float>& x, double hz, int rate)
{
    const double k = std::tan(pi * hz / rate), q = std::numbers::sqrt2 / 2;
    const double norm = 1 / (1 + k / q + k * k);
    const double b0 = k * k * norm, b1 = 2 * b0, b2 = b0, a1 = 2 * (k * k - 1) * norm, a2 = (1 - k / q + k * k) * norm;
    const auto pass = [&](auto begin, auto end) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (auto it = begin; it != end; ++it) {
            const double in = *it, y = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = in;
            y2 = y1;
            y1 = y;
            *it = float(y);
        }
    };
    for (int round = 0; round < 2; ++round) {
        pass(x.begin(), x.end());
        pass(x.rbegin(), x.rend());
    }
}

double rmsOf(const std::vector<float>& x)
{
    double sum = 0;
    for (const float v : x) sum += double(v) * v;
    return x.empty() ? 0 : std::sqrt(sum / double(x.size()));
}

// Device B: `seconds` at 44.1 kHz in which the source's moment `lead` + t (A's moment t) falls at `offset` +
// t × `ratio`.
std::vector<float> deviceB(const std::vector<float>& source, double lead, double offset, double ratio, double seconds,
                           uint32_t seed)
{
    std::vector<float> heard = source;
    lowPassBothWays(heard, 3500, rateA);
    std::vector<float> out(std::size_t(seconds * rateB), 0.0f);
    const float level = float(std::pow(10, -12 / 20.0));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double p = ((double(i) / rateB - offset) / ratio + lead) * rateA;
        if (p < 0) continue;
        const auto j = std::size_t(p);
        if (j + 1 >= heard.size()) continue;
        out[i] = level * float(heard[j] + (heard[j + 1] - heard[j]) * (p - double(j)));
    }
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, rmsOf(out) * std::pow(10, -30 / 20.0));
    for (float& v : out) v += float(noise(random));
    return out;
}

bool writeAac(const fs::path& file, const std::vector<float>& samples, int rate)
{
    const fs::path raw = fs::path(file).concat(".f32");
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
    const bool made = ffmpeg({"-f", "f32le", "-ar", std::to_string(rate), "-ac", "1", "-i", raw.string(), "-c:a",
                              "aac", "-b:a", "96k", file.string()});
    fs::remove(raw);
    return made;
}

// Loudness per frame at 30 fps of the file's sound.
std::vector<double> frameLoudness(const fs::path& file)
{
    MediaKit::SoundReader reader(file, {0, 48000, 1, MediaKit::SoundReader::SampleFormat::f32});
    const auto all = reader.readAll();
    std::vector<float> samples(std::size_t(all.frames));
    std::memcpy(samples.data(), all.bytes.data(), samples.size() * sizeof(float));
    const std::size_t perFrame = 1600;
    std::vector<double> loudness(samples.size() / perFrame);
    for (std::size_t f = 0; f < loudness.size(); ++f) {
        double sum = 0;
        for (std::size_t i = 0; i < perFrame; ++i) sum += double(samples[f * perFrame + i]) * samples[f * perFrame + i];
        loudness[f] = std::sqrt(sum / perFrame);
    }
    return loudness;
}

// Whole-frame alignment: the lag (in frames) with the best normalised correlation of the two loudness curves,
// among those overlapping at least a quarter of the shorter, in seconds.
double wholeFrameOffset(const std::vector<double>& a, const std::vector<double>& b)
{
    const auto least = int64_t(std::min(a.size(), b.size()) / 4);
    double best = -2;
    int64_t bestLag = 0;
    for (int64_t lag = -int64_t(a.size()) + least; lag <= int64_t(b.size()) - least; ++lag) {
        double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
        int64_t n = 0;
        for (int64_t i = std::max<int64_t>(0, -lag); i < int64_t(a.size()) && i + lag < int64_t(b.size()); ++i) {
            const double x = a[std::size_t(i)], y = b[std::size_t(i + lag)];
            sa += x;
            sb += y;
            saa += x * x;
            sbb += y * y;
            sab += x * y;
            ++n;
        }
        if (n < least) continue;
        const double cov = sab - sa * sb / double(n), va = saa - sa * sa / double(n), vb = sbb - sb * sb / double(n);
        const double r = va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : -1;
        if (r > best) {
            best = r;
            bestLag = lag;
        }
    }
    return double(bestLag) / 30;
}

// The whole recordings' strongest correlation peak over the next one apart from it: how clearly the match
// stands out, which decides whether it is given at all.
double peakRatio(const fs::path& a, const fs::path& b)
{
    const auto x = MediaKit::SoundMatch::samples(a), y = MediaKit::SoundMatch::samples(b);
    const auto fit = x && y ? MediaKit::SoundMatchSteps::fit(*x, *y) : std::nullopt;
    const auto settled = fit ? MediaKit::SoundMatchSteps::settling(*fit, *x, *y) : std::nullopt;
    return settled ? settled->ratio : 0;
}

struct Pair {
    std::string name;
    fs::path a, b;
    double seconds = 0;
    double truth = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const double longest = argc > 2 ? std::max(5.0, std::atof(argv[2])) : 600;
    // Under 30 s, one pair of each kind as long as asked: the run that only shows the bench works.
    const std::vector<double> lengths = longest < 30 ? std::vector<double>{longest} : std::vector<double>{30, 120, 600};
    std::string patternText = BenchScratch::pattern("vantrel-bench");
    char* pattern = patternText.data();
    if (!mkdtemp(pattern)) {
        std::perror("no scratch folder");
        return BenchExit::broken;
    }
    const fs::path scratch = pattern;

    std::printf("making the pairs...\n");
    std::fflush(stdout);
    std::vector<Pair> pairs;
    uint32_t seed = 1;
    for (const double seconds : lengths) {
        if (seconds > longest) continue;
        for (const bool speech : {true, false}) {
            ++seed;
            std::mt19937 random(seed * 7919);
            std::uniform_real_distribution<double> unit(0, 1);
            // B started before A (A begins `offset` into B) or after it; its clock runs fast or slow.
            const double offset = (speech ? 1 : -1) * (0.8 + 3.5 * unit(random));
            const double ratio = 1 + (speech == (seconds != 120.0) ? 40e-6 : -40e-6);
            // The sound goes on before and after A's recording.
            const double lead = 5;
            const std::vector<float> source =
                speech ? speechLike(seconds + 2 * lead, seed) : musicLike(seconds + 2 * lead, seed);
            const std::vector<float> room = inARoom(source, seed);
            const auto from = room.begin() + std::ptrdiff_t(lead * rateA);
            const std::vector<float> a(from, from + std::ptrdiff_t(seconds * rateA));
            const std::vector<float> b = deviceB(source, lead, offset, ratio, seconds, seed + 100);
            Pair pair;
            pair.name = std::string(speech ? "speech" : "music") + " " + std::to_string(int(seconds)) + " s";
            pair.a = scratch / (std::to_string(seed) + "-a.mov");
            pair.b = scratch / (std::to_string(seed) + "-b.mov");
            pair.seconds = seconds;
            pair.truth = offset >= 0 ? offset : offset / ratio;
            if (!writeAac(pair.a, a, rateA) || !writeAac(pair.b, b, rateB)) {
                std::fprintf(stderr, "ffmpeg could not write %s\n", pair.name.c_str());
                fs::remove_all(scratch);
                return BenchExit::broken;
            }
            pairs.push_back(pair);
        }
    }

    double worstOurs = 0, worstFrames = 0, worstPerLength = 0, worstPerDecode = 0;
    bool allFound = true;
    std::printf("%-14s %12s %12s %10s %10s %10s %10s\n", "pair", "error ms", "frames ms", "match s", "ffmpeg s",
                "÷ length", "÷ ffmpeg");
    for (const Pair& pair : pairs) {
        std::vector<double> matching, decoding;
        std::optional<MediaKit::SoundMatch::Found> found;
        for (int round = 0; round < rounds; ++round) {
            auto start = std::chrono::steady_clock::now();
            found = MediaKit::SoundMatch::offset(pair.a, pair.b);
            matching.push_back(since(start));
            start = std::chrono::steady_clock::now();
            const bool decoded = ffmpeg({"-i", pair.a.string(), "-vn", "-f", "f32le", "/dev/null"}) &&
                                 ffmpeg({"-i", pair.b.string(), "-vn", "-f", "f32le", "/dev/null"});
            decoding.push_back(since(start));
            if (!decoded) {
                std::fprintf(stderr, "ffmpeg could not decode %s\n", pair.name.c_str());
                fs::remove_all(scratch);
                return BenchExit::broken;
            }
        }
        const double frames = wholeFrameOffset(frameLoudness(pair.a), frameLoudness(pair.b));
        const double frameError = std::fabs(frames - pair.truth);
        const double match = median(matching), decode = median(decoding);
        worstFrames = std::max(worstFrames, frameError);
        worstPerLength = std::max(worstPerLength, match / pair.seconds);
        worstPerDecode = std::max(worstPerDecode, match / decode);
        if (!found) {
            allFound = false;
            std::printf("%-14s %12s %12.3f %10.3f %10.3f %10.4f %10.3f\n", pair.name.c_str(), "not found",
                        1000 * frameError, match, decode, match / pair.seconds, match / decode);
            continue;
        }
        const double error = std::fabs(found->offset - pair.truth);
        worstOurs = std::max(worstOurs, error);
        std::printf("%-14s %12.3f %12.3f %10.3f %10.3f %10.4f %10.3f   (sureness %.1f, peak ratio %.2f)\n",
                    pair.name.c_str(), 1000 * error, 1000 * frameError, match, decode, match / pair.seconds,
                    match / decode, found->sureness, peakRatio(pair.a, pair.b));
    }
    fs::remove_all(scratch);

    const bool errorsMet = allFound && worstOurs <= 0.001 && worstOurs <= worstFrames / 10;
    std::printf("worst error %.3f ms, whole frames' worst %.3f ms (ratio %.3f): goal at most 1 ms and 0.1 — %s\n",
                1000 * worstOurs, 1000 * worstFrames, worstFrames > 0 ? worstOurs / worstFrames : 0,
                errorsMet ? "met" : "MISSED");
    std::printf("worst matching time ÷ length %.4f: goal at most 0.01 — %s\n", worstPerLength,
                worstPerLength <= 0.01 ? "met" : "MISSED");
    std::printf("worst matching time ÷ ffmpeg decoding %.3f: goal at most 2 — %s\n", worstPerDecode,
                worstPerDecode <= 2 ? "met" : "MISSED");
    BenchGoals goals("SoundMatchBench");
    goals.atLeast("every pair matched", allFound ? 1 : 0, 1);
    goals.atMost("worst error, ms", 1000 * worstOurs, 1);
    goals.atMost("worst error / whole frames' worst", worstFrames > 0 ? worstOurs / worstFrames : -1, 0.1);
    goals.atMost("worst matching time / length", worstPerLength, 0.01);
    goals.atMost("worst matching time / ffmpeg decoding", worstPerDecode, 2);
    return goals.end();
}
