#include <MediaKit/SoundMatch.h>

#include <MediaKit/MediaReader.h>
#include <MediaKit/SoundMatchSteps.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace MediaKit {

namespace {

constexpr std::size_t clapSamples = 120000;  // the first 30 s
constexpr std::size_t clapBlock = 20;        // 5 ms
constexpr std::size_t clapLeast = 81;
constexpr std::size_t clapRun = 20;          // blocks a clap lasts at least
constexpr std::size_t clapRest = 40;         // blocks skipped after a clap's end
// The strongest peaks of the correlation that are checked against the answer.
constexpr int rivalsTried = 4;

float jump(const std::vector<float>& x, std::size_t n) { return std::fabs(x[n] - x[n - 1]); }

} // namespace

std::optional<SoundMatch::Found> SoundMatch::offset(const std::filesystem::path& of, const std::filesystem::path& in)
{
    const auto b = samples(in);
    if (!b) return std::nullopt;
    const auto a = samples(of);
    if (!a) return std::nullopt;
    const auto fit = SoundMatchSteps::fit(*a, *b);
    if (!fit) return std::nullopt;
    const auto settled = SoundMatchSteps::settling(*fit, *a, *b);
    // The strongest peak taken when neither a clear peak nor a pairing of claps settles the match is no match:
    // any two sounds have a strongest peak, and that of a steady tone against a lone beep rates about 50 without
    // meaning anything.
    if (!settled || settled->by == SoundMatchSteps::Settling::By::guess || settled->found.sureness < sure)
        return std::nullopt;
    const Found* found = &settled->found;
    const double lengthOf = double(a->size()) / rate, lengthIn = double(b->size()) / rate;
    // Made exact where the recordings begin to overlap, when the peak there is clear.
    const auto exact = SoundMatchSteps::refine(of, in, found->offset, lengthOf, lengthIn);
    Found answer = exact && exact->clarity >= sure ? Found{exact->offset, found->sureness} : *found;
    double clarity = exact ? exact->clarity : 0;
    // Clocks drifting apart over a long recording blur the true peak, so that a rival can make it look unclear
    // and a chance pairing of claps is taken instead; repetitive music can even confirm a wrong beat weakly. A
    // trusted rival peak that is confirmed at least twice as clearly wins.
    for (const Found& rival : SoundMatchSteps::peaks(*fit, rivalsTried, 0.1, std::nullopt)) {
        if (rival.sureness < sure) break;
        if (std::fabs(rival.offset - found->offset) < 0.1) continue;
        const auto confirmed = SoundMatchSteps::refine(of, in, rival.offset, lengthOf, lengthIn);
        if (!confirmed || confirmed->clarity < sure || confirmed->clarity < 2 * clarity) continue;
        answer = Found{confirmed->offset, rival.sureness};
        clarity = confirmed->clarity;
    }
    return answer;
}

std::optional<std::vector<float>> SoundMatch::samples(const std::filesystem::path& of)
{
    std::size_t tracks = 0;
    try {
        tracks = MediaReader(of).soundTracks().size();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Several tracks are summed, each counting as silence past its end.
    std::vector<float> sum;
    for (std::size_t track = 0; track < tracks; ++track) {
        const auto signal = SoundMatchSteps::read(of, int(track));
        if (!signal) continue;
        if (signal->size() > sum.size()) sum.resize(signal->size(), 0.0f);
        for (std::size_t i = 0; i < signal->size(); ++i) sum[i] += (*signal)[i];
    }
    if (sum.size() < 3) return std::nullopt;
    return sum;
}

std::optional<SoundMatch::Found> SoundMatch::offset(const std::vector<float>& of, const std::vector<float>& in)
{
    const auto fit = SoundMatchSteps::fit(of, in);
    if (!fit) return std::nullopt;
    return SoundMatchSteps::settle(*fit, of, in);
}

std::vector<SoundMatch::Found> SoundMatch::peaks(const std::vector<float>& of, const std::vector<float>& in, int most,
                                                 std::optional<RodeDid::ClosedRange> around)
{
    const auto fit = SoundMatchSteps::fit(of, in);
    if (!fit) return {};
    return SoundMatchSteps::peaks(*fit, most, around ? 0.0 : 0.05, around);
}

std::vector<double> SoundMatch::claps(const std::vector<float>& in, int most)
{
    if (in.size() < clapLeast || most < 1) return {};
    const std::size_t looked = std::min(in.size(), clapSamples);
    const std::size_t count = looked / clapBlock;
    // A block's value is its largest step from one sample to the next.
    std::vector<float> blocks(count, 0.0f);
    for (std::size_t j = 0; j < count; ++j)
        for (std::size_t n = std::max<std::size_t>(1, j * clapBlock); n < (j + 1) * clapBlock; ++n)
            blocks[j] = std::max(blocks[j], jump(in, n));
    const float greatest = *std::max_element(blocks.begin(), blocks.end());
    if (!(greatest > 0)) return {};
    std::vector<float> sorted = blocks;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(count / 2), sorted.end());
    const float threshold = std::max(0.3f * greatest, 12 * sorted[count / 2]);

    std::vector<double> found;
    std::size_t j = 0;
    while (int(found.size()) < most) {
        while (j < count && !(blocks[j] > threshold)) ++j;
        if (j >= count) break;
        const std::size_t start = j;
        std::size_t end = start + clapRun;
        while (end < count && blocks[end] > threshold) ++end;
        end = std::min(end, count - 1);
        const float loudest = *std::max_element(blocks.begin() + std::ptrdiff_t(start),
                                                blocks.begin() + std::ptrdiff_t(end) + 1);
        // The clap begins at its first step of a fifth of its loudest, from the block before it on.
        std::size_t n = start >= 1 ? std::max<std::size_t>(1, (start - 1) * clapBlock) : 1;
        while (n < looked - 1 && jump(in, n) < 0.2f * loudest) ++n;
        found.push_back(double(n) / rate);
        j = end + clapRest;
    }
    return found;
}

} // namespace MediaKit
