// Copies a 512 MiB file into a folder of copies and prints, as medians of three, the copy with its proof ÷
// `cp` then `sync` of a copy into the same folder (goal at most 1.3), and finding an equal file already there
// ÷ `cmp` of the two (goal at most 1.2). The last copy is left beside its source for `cmp`.
// Usage: CloudCopyBench [folder to work in, default a new one under TMPDIR] [MiB, default 512]

#include "BenchExit.h"
#include "BenchGoals.h"

#include <CloudDriveKit/CloudDrive.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using CloudDriveKit::CloudDrive;

namespace {

// Measured on the steady clock, so a change of the system's time during the work can't bend the
// result.
double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes its own copy of the times, so sorting leaves the caller's in the order of the rounds.
// Needs at least one time; three give index 3 / 2 = 1, the middle one.
double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Ends the whole process on a non-zero status, even from inside a timed lambda, so a failed
// command never adds a time. The shell that std::system starts is part of what is timed.
void run(const std::string& command)
{
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(BenchExit::broken);
    }
}

} // namespace

int main(int argc, char** argv)
{
    fs::path folder;
    if (argc > 1) {
        folder = argv[1];
        fs::create_directories(folder);
    } else {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/cloud-copy-bench.XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so the pattern holds the real
        // folder afterwards.
        if (!mkdtemp(pattern.data())) return BenchExit::broken;
        folder = pattern;
    }
    // Text that isn't a number reads as 0 and is raised to 1 MiB, so the source is never empty.
    const std::size_t mebibytes = argc > 2 ? std::size_t(std::max(1, std::atoi(argv[2]))) : 512;
    const fs::path source = folder / "source.mov";
    const fs::path copies = folder / "copies";
    fs::create_directories(copies);
    {
        std::ofstream out(source, std::ios::binary);
        // 131,072 words of 8 bytes, which is 1 MiB a block.
        std::vector<std::uint64_t> block((1 << 20) / 8);
        // The state must not be zero, since shifts and xors would keep it there. It runs on from
        // block to block, so the blocks differ, while the fixed start gives the same file each
        // run.
        std::uint64_t x = 88172645463325252ull;
        for (std::size_t m = 0; m < mebibytes; ++m) {
            for (auto& word : block) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                word = x;
            }
            out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * 8));
        }
    }
    // The stream is closed by now. Writing the source out here keeps its pending data from being
    // flushed during the first timed copy.
    run("sync");

    const fs::path plain = copies / "plain.mov";
    const fs::path copy = copies / "source.mov";
    std::vector<double> cpTimes, copyTimes, cmpTimes, findTimes;
    for (int round = 0; round < 3; ++round) {
        // Both are absent in the first round, which fs::remove accepts without an error.
        fs::remove(plain);
        fs::remove(copy);
        run("sync");
        cpTimes.push_back(secondsOf([&] { run("cp '" + source.string() + "' '" + plain.string() + "' && sync '" + plain.string() + "'"); }));
        // Neither file is left when the copy is timed, so it has to be made anew, as the check on
        // `made` demands.
        fs::remove(plain);
        run("sync");
        copyTimes.push_back(secondsOf([&] {
            const auto outcome = CloudDrive::copy(source, "source.mov", copies, std::nullopt);
            const auto* kept = std::get_if<CloudDriveKit::CopyOutcome::Kept>(&outcome.value);
            if (!kept || !kept->made) std::exit(BenchExit::broken);
        }));
    }
    // Relies on the copy left by the last round above and removes nothing. `cmp -s` exits with 0
    // for equal files, so its run also proves that copy byte for byte.
    for (int round = 0; round < 3; ++round) {
        cmpTimes.push_back(secondsOf([&] { run("cmp -s '" + source.string() + "' '" + copy.string() + "'"); }));
        findTimes.push_back(secondsOf([&] {
            const auto outcome = CloudDrive::copy(source, "source.mov", copies, std::nullopt);
            const auto* kept = std::get_if<CloudDriveKit::CopyOutcome::Kept>(&outcome.value);
            // The same call as before must now report the existing file under its unchanged name,
            // with nothing made; otherwise the time would be that of a copy.
            if (!kept || kept->made || kept->name != "source.mov") std::exit(BenchExit::broken);
        }));
    }
    // The ratios are taken between medians, not round by round: with cp at 0.50 s, the copy meets
    // its goal up to 0.65 s.
    const double cp = median(cpTimes), made = median(copyTimes), cmp = median(cmpTimes), found = median(findTimes);
    std::printf("%zu MiB\n", mebibytes);
    std::printf("cp + sync: %.3f s; copy with its proof: %.3f s; ratio %.2f (goal at most 1.3)\n", cp, made, made / cp);
    std::printf("cmp: %.3f s; finding the equal copy: %.3f s; ratio %.2f (goal at most 1.2)\n", cmp, found, found / cmp);
    std::printf("left for cmp: %s %s\n", source.c_str(), copy.c_str());
    BenchGoals goals("CloudCopyBench");
    goals.atMost("copy with its proof / cp + sync", made / cp, 1.3);
    goals.atMost("finding the equal copy / cmp", found / cmp, 1.2);
    return goals.end();
}
