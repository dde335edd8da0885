// Keeps a 1080p60 H.264 movie with AAC sound by both roads and prints each time ÷ the time of `cp` of the file
// into the same folder plus `sync` of the copy. Goals: the whole-file road (copy, byte proof, shapes) at most
// 1.3; the sample road with its proof at most 3, the proof's share printed. The movie is made here by the
// ffmpeg command.
// Then where the time goes: the copy with its hash, the hash alone, reading back, the shapes and the proof's
// steps, each timed on its own.
// Usage: KeepBench [seconds of movie, default 120] [a movie made before, used in place of a new one]   (the
// smallest run, to see it work: 0.1)

#include "BenchExit.h"
#include "BenchGoals.h"
#include "BenchScratch.h"

#include <MediaKit/Importer.h>
#include <MediaKit/SoundShape.h>
#include <MediaKit/VideoShape.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    // A fraction of a second may be asked for, the run that only shows the bench works.
    const double seconds = argc > 1 ? std::max(0.1, std::atof(argv[1])) : 120;
    std::string patternText = BenchScratch::pattern("keep-bench");
    char* pattern = patternText.data();
    if (!mkdtemp(pattern)) return BenchExit::broken;
    const fs::path folder = pattern;
    const fs::path made = folder / "made.mov";
    const std::string command = "ffmpeg -v error -y -nostdin -f lavfi -i testsrc2=size=1920x1080:rate=60 -f lavfi "
                                "-i sine=r=48000 -t " + std::to_string(seconds) +
                                " -ac 2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac '" + made.string() + "'";
    if (argc > 2) fs::copy_file(argv[2], made);
    else if (std::system(command.c_str()) != 0) return BenchExit::broken;
    fs::create_symlink(made, folder / "made.qt");

    const fs::path plain = folder / "plain.mov";
    const std::string cp = "cp '" + made.string() + "' '" + plain.string() + "' && sync '" + plain.string() + "'";
    const double reference = secondsOf([&] {
        if (std::system(cp.c_str()) != 0) std::exit(BenchExit::broken);
    });

    const auto shape = MediaKit::VideoShape::of(made);
    if (!shape) return BenchExit::broken;
    MediaKit::Importer::Kept making{shape->upright(), seconds, 60, false};
    std::optional<MediaKit::Importer::Kept> whole;
    const double wholeTime = secondsOf([&] { whole = MediaKit::Importer::copy(made, folder / "whole.mov", making, {}); });

    double proofTime = 0;
    const MediaKit::Importer::Proof timed = [&](const fs::path& k, const auto& w, const fs::path& s) {
        bool proven = false;
        proofTime = secondsOf([&] { proven = MediaKit::Importer::proves(k, w, s); });
        return proven;
    };
    std::optional<MediaKit::Importer::Kept> samples;
    const double sampleTime = secondsOf(
        [&] { samples = MediaKit::Importer::keepSamples(folder / "made.qt", folder / "samples.mov", making, timed, {}); });

    std::printf("cp + sync: %.3f s\n", reference);
    if (whole) std::printf("whole-file road: %.3f s, ratio %.2f (goal at most 1.3)\n", wholeTime, wholeTime / reference);
    else std::printf("whole-file road: the file may not be copied whole\n");
    if (samples)
        std::printf("sample road: %.3f s, ratio %.2f (goal at most 3), the proof %.0f%% of it\n", sampleTime,
                    sampleTime / reference, 100 * proofTime / sampleTime);
    else std::printf("sample road: not kept\n");

    // The parts, one by one.
    const fs::path again = folder / "again.mov";
    uint64_t copiedHash = 0;
    const double copyOnly = secondsOf([&] { copiedHash = MediaKit::Importer::copyWhole(made, again, {}); });
    std::vector<uint8_t> bytes(std::size_t(256) << 20, 1);
    uint64_t sum = 0;
    const double hashing = secondsOf([&] { sum = MediaKit::Importer::hash(bytes.data(), bytes.size()); });
    const double shapes = secondsOf([&] {
        sum += MediaKit::VideoShape::of(again).has_value() + MediaKit::SoundShape::of(again).has_value();
    });
    const double stamps = secondsOf([&] { sum += MediaKit::Importer::storedStamps(folder / "samples.mov").size(); });
    const double formats =
        secondsOf([&] { sum += MediaKit::Importer::frameDiffers(folder / "samples.mov", made).has_value(); });
    const double pictures = secondsOf([&] { sum += MediaKit::Importer::picturesDiffer(folder / "samples.mov", made); });
    // The same pictures without sound: what the sound's decoding, mixing and encoding anew adds.
    const std::string silent = "ffmpeg -v error -y -nostdin -i '" + made.string() + "' -an -c:v copy -f mov '" +
                               (folder / "silent.qt").string() + "'";
    double withoutSound = 0;
    if (std::system(silent.c_str()) == 0) {
        const auto noProof = [](const fs::path&, const auto&, const fs::path&) { return true; };
        withoutSound = secondsOf([&] {
            sum += MediaKit::Importer::keepSamples(folder / "silent.qt", folder / "silent.mov", making, noProof, {})
                       .has_value();
        });
    }
    std::printf("parts: the sample road without sound or proof %.3f s\n", withoutSound);
    std::printf("parts: copy with its hash %.3f s (%.0f MB); hashing %.2f GB/s; shapes of the copy %.3f s;\n"
                "       stored stamps of the sample copy %.3f s, its formats %.3f s, its pictures %.3f s\n",
                copyOnly, double(fs::file_size(made)) / 1e6, double(bytes.size()) / hashing / 1e9, shapes, stamps,
                formats, pictures);
    fs::remove_all(folder);
    BenchGoals goals("KeepBench");
    goals.atMost("whole-file road / cp + sync", whole ? wholeTime / reference : -1, 1.3);
    goals.atMost("sample road / cp + sync", samples ? sampleTime / reference : -1, 3);
    return (copiedHash | sum) ? goals.end() : BenchExit::broken;
}
