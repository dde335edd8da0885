// Reads a sound track's edit and both shapes of a movie whose index follows a sparse 4 GiB media box, and
// of the same movie with a 1 MiB media box in its place, and prints the time for the large one ÷ the time for
// the small one; goal at most 1.5 (the media is skipped, never read). The movie is made here by the ffmpeg
// command; the large media box is made sparse with a resize, so it takes no room on disk.
// Usage: MovieBoxesBench [rounds, default 20]

#include "BenchExit.h"
#include "BenchGoals.h"
#include "BenchScratch.h"

#include <MediaKit/MediaReader.h>
#include <MediaKit/MovieBoxes.h>
#include <MediaKit/SoundShape.h>
#include <MediaKit/VideoShape.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>


namespace fs = std::filesystem;

namespace {

std::vector<char> bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The made movie (its index last) with a second media box of `length` bytes put before the index.
void withMedia(const std::vector<char>& movie, std::size_t moovAt, uint64_t length, const fs::path& into)
{
    {
        std::ofstream out(into, std::ios::binary | std::ios::trunc);
        out.write(movie.data(), std::streamsize(moovAt));
        const uint64_t size = length + 16;
        char header[16] = {0, 0, 0, 1, 'm', 'd', 'a', 't'};
        for (int i = 0; i < 8; ++i) header[8 + i] = char(size >> (56 - 8 * i));
        out.write(header, 16);
    }
    fs::resize_file(into, moovAt + 16 + length);
    std::ofstream out(into, std::ios::binary | std::ios::app);
    out.write(movie.data() + moovAt, std::streamsize(movie.size() - moovAt));
}

double secondsFor(const fs::path& file, int rounds)
{
    const MediaKit::MediaReader reader(file);
    const int sound = reader.soundTracks().front().id;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        if (!MediaKit::MovieBoxes::edit(sound, file) || !MediaKit::VideoShape::of(file) || !MediaKit::SoundShape::of(file)) {
            std::fprintf(stderr, "%s could not be read\n", file.c_str());
            std::exit(BenchExit::broken);
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::string patternText = BenchScratch::pattern("movie-boxes-bench");
    char* pattern = patternText.data();
    if (!mkdtemp(pattern)) return BenchExit::broken;
    const fs::path folder = pattern;
    const fs::path made = folder / "made.mov";
    const std::string command = "ffmpeg -v error -y -nostdin -f lavfi -i testsrc=size=320x180:rate=30:duration=2 -f lavfi "
                                "-i sine=r=48000:d=2 -ac 2 -c:v libx264 -pix_fmt yuv420p -c:a aac '" + made.string() + "'";
    if (std::system(command.c_str()) != 0) return BenchExit::broken;
    const auto movie = bytesOf(made);
    const auto moov = MediaKit::MovieBoxes::movie(made);
    if (!moov || !moov->last) return BenchExit::broken;
    const auto moovAt = std::size_t(moov->boxAt);
    withMedia(movie, moovAt, uint64_t(1) << 20, folder / "small.mov");
    withMedia(movie, moovAt, uint64_t(4) << 30, folder / "large.mov");

    secondsFor(folder / "small.mov", 2);  // warm the caches
    const double small = secondsFor(folder / "small.mov", rounds);
    const double large = secondsFor(folder / "large.mov", rounds);
    std::printf("edit and shapes behind 1 MiB of media: %.3f ms\n", small * 1000);
    std::printf("edit and shapes behind 4 GiB of media: %.3f ms\n", large * 1000);
    std::printf("ratio %.2f (goal at most 1.5): %s\n", large / small, large / small <= 1.5 ? "met" : "NOT MET");
    fs::remove_all(folder);
    BenchGoals goals("MovieBoxesBench");
    goals.atMost("edit and shapes behind 4 GiB / behind 1 MiB", large / small, 1.5);
    return goals.end();
}
