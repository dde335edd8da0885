// Finds 1600 waveform peaks of a 10- and a 60-minute AAC track (48 kHz stereo, made here by the ffmpeg command)
// and prints (a) the time for the 10-minute track ÷ the time of the ffmpeg command decoding it to 8 kHz mono
// float, goal at most 1.2; (b) the resident growth for the 60-minute track ÷ that for the 10-minute one, goal at
// most 1.2 (memory stays flat however long the track is).
// Each measurement runs in a fresh process of its own, so one track's memory is not counted for the other.
// Usage: PeaksBench [rounds, default 3] [seconds of the shorter track, default 600; the longer is six times it]

#include "BenchExit.h"
#include "BenchGoals.h"
#include "BenchScratch.h"

#include <MediaKit/MediaReader.h>
#include <MediaKit/Waveform.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int peakCount = 1600;

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs a program with its arguments, no shell; its standard output when `output` is given. True when it ended well.
bool run(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (output && pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    }
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        close(pipeEnds[1]);
        char buffer[4096];
        ssize_t got = 0;
        while (spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) output->append(buffer, std::size_t(got));
        close(pipeEnds[0]);
    }
    if (spawned != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ffmpeg(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"ffmpeg", "-v", "error", "-y", "-nostdin"});
    return run(arguments);
}

long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// The child's part: one peaks run, printing its seconds and how far the resident size rose above where it was.
int measure(const char* file, double duration)
{
    // The peak resident size starts again from here.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKiB("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    const auto peaks = MediaKit::Waveform::peaks(file, 0, duration, peakCount);
    const double seconds = since(start);
    const long highest = statusKiB("VmHWM:");
    if (peaks.size() != std::size_t(peakCount) || *std::max_element(peaks.begin(), peaks.end()) < 0.05f) {
        std::fprintf(stderr, "no peaks found in %s\n", file);
        return BenchExit::broken;
    }
    std::printf("%.6f %ld\n", seconds, highest - before);
    return 0;
}

// The child's part for comparison: only opening the file and reading what it holds, as every reader does first.
int measureOpening(const char* file)
{
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKiB("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    try {
        const MediaKit::MediaReader info(file);
    } catch (const MediaKit::ReaderError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return BenchExit::broken;
    }
    std::printf("%.6f %ld\n", since(start), statusKiB("VmHWM:") - before);
    return 0;
}

struct Measured {
    double seconds = 0;
    double growthKiB = 0;
};

// Measures in a fresh process: the peaks of the file, or (without a duration) only opening it.
bool measureApart(const fs::path& file, std::optional<double> duration, Measured& out)
{
    std::string printed;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const bool ran = duration ? run({self, "--measure", file.string(), std::to_string(*duration)}, &printed)
                              : run({self, "--open", file.string()}, &printed);
    if (!ran) return false;
    return std::sscanf(printed.c_str(), "%lf %lf", &out.seconds, &out.growthKiB) == 2;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0) return measure(argv[2], std::atof(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0) return measureOpening(argv[2]);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int length = argc > 2 ? std::max(10, std::atoi(argv[2])) : 600;

    std::string patternText = BenchScratch::pattern("vantrel-bench");
    char* pattern = patternText.data();
    if (!mkdtemp(pattern)) {
        std::perror("no scratch folder");
        return BenchExit::broken;
    }
    const fs::path scratch = pattern;
    // Nothing here writes the media cache, but a benchmark never touches the user's.
    setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
    const fs::path ten = scratch / "ten.m4a", sixty = scratch / "sixty.m4a";
    std::printf("making a %d s AAC track and one six times as long of it...\n", length);
    std::fflush(stdout);
    const std::string tone = "sine=frequency=440:sample_rate=48000:duration=" + std::to_string(length);
    const bool made = ffmpeg({"-f", "lavfi", "-i", tone, "-ac", "2", "-c:a", "aac", "-b:a", "128k", ten.string()}) &&
                      ffmpeg({"-stream_loop", "5", "-i", ten.string(), "-c", "copy", sixty.string()});
    if (!made) {
        std::fprintf(stderr, "ffmpeg could not make the tracks\n");
        fs::remove_all(scratch);
        return BenchExit::broken;
    }

    std::vector<double> ours, reference;
    Measured tenMinutes, sixtyMinutes;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        if (!ffmpeg({"-i", ten.string(), "-vn", "-ac", "1", "-ar", "8000", "-f", "f32le", "/dev/null"})) {
            std::fprintf(stderr, "ffmpeg could not decode the track\n");
            fs::remove_all(scratch);
            return BenchExit::broken;
        }
        reference.push_back(since(start));
        if (!measureApart(ten, length, tenMinutes)) {
            std::fprintf(stderr, "the peaks of the shorter track could not be found\n");
            fs::remove_all(scratch);
            return BenchExit::broken;
        }
        ours.push_back(tenMinutes.seconds);
        std::printf("round %d: peaks %.3f s, ffmpeg %.3f s, ratio %.3f\n", round + 1, ours.back(), reference.back(),
                    ours.back() / reference.back());
    }
    if (!measureApart(sixty, 6.0 * length, sixtyMinutes)) {
        std::fprintf(stderr, "the peaks of the longer track could not be found\n");
        fs::remove_all(scratch);
        return BenchExit::broken;
    }
    Measured tenOpened, sixtyOpened;
    const bool opened = measureApart(ten, std::nullopt, tenOpened) && measureApart(sixty, std::nullopt, sixtyOpened);
    fs::remove_all(scratch);

    std::printf("%d s: peaks %.3f s (median), ffmpeg %.3f s (median), resident growth %.0f KiB\n", length, median(ours),
                median(reference), tenMinutes.growthKiB);
    std::printf("%d s: peaks %.3f s, resident growth %.0f KiB\n", 6 * length, sixtyMinutes.seconds,
                sixtyMinutes.growthKiB);
    // The demuxer keeps a table of every packet of the file (tens of bytes each): that part grows with the track.
    if (opened)
        std::printf("opening the file alone: resident growth %.0f KiB (%d s), %.0f KiB (%d s)\n", tenOpened.growthKiB,
                    length, sixtyOpened.growthKiB, 6 * length);
    std::printf("(a) peaks time / ffmpeg decoding time, %d s: %.3f (goal at most 1.2)\n", length,
                median(ours) / median(reference));
    std::printf("(b) resident growth, %d s / %d s: %.3f (goal at most 1.2)\n", 6 * length, length,
                sixtyMinutes.growthKiB / std::max(1.0, tenMinutes.growthKiB));
    BenchGoals goals("PeaksBench");
    goals.atMost("(a) peaks time / ffmpeg decoding time", median(ours) / median(reference), 1.2);
    goals.atMost("(b) resident growth, six times as long / once", sixtyMinutes.growthKiB / std::max(1.0, tenMinutes.growthKiB),
                 1.2);
    return goals.end();
}
