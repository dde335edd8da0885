// Assembles, narrows and compares library shelves of 5,000 recordings (500 of them made of others, 20 projects,
// every row with a picture, copies on) and prints, all measured in this run:
// (a) assembly ÷ one 60 Hz frame, goal at most 0.15;
// (b) narrowing to "rec 4" ÷ one frame, goal at most 0.1;
// (c) assembly of 5,000 ÷ (10 × assembly of 500), goal at most 1.3 (the work grows linearly);
// (d) comparing two equal shelves ÷ one frame, goal at most 0.05.
// Times are the thread's CPU time, medians of the rounds.
// Usage: LibraryShelfBench [rounds, default 51]

#include "BenchExit.h"
#include "BenchGoals.h"

#include <LibraryFeature/Domain/Shelf.h>

#include <QImage>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace LibraryFeature;
using FoundationKit::Uuid;

namespace {

constexpr double frameSeconds = 1.0 / 60.0;

struct Inputs {
    std::vector<Recording> recordings;
    std::optional<CloudCopiesSnapshot> copies;
    std::unordered_map<std::string, Thumbnail> pictures;
    ProjectCatalog catalog;

    Shelf assemble() const { return Shelf(recordings, {}, copies, pictures, catalog, false); }
};

Uuid numbered(std::uint32_t kind, std::uint32_t n)
{
    Uuid id;
    id.bytes[0] = std::uint8_t(kind);
    for (int i = 0; i < 4; ++i) id.bytes[15 - i] = std::uint8_t(n >> (8 * i));
    return id;
}

// Every tenth recording is made of the two before it, as a recording with added angles would be.
Inputs library(std::uint32_t count)
{
    Inputs inputs;
    inputs.copies = CloudCopiesSnapshot{true, 5'000'000'000, std::nullopt, {}, 3, 0, 1};
    for (std::uint32_t p = 0; p < 20; ++p) {
        inputs.catalog.projects.push_back({numbered(2, p), "Project " + std::to_string(p)});
    }
    const auto image = [] { return std::make_shared<const QImage>(8, 8, QImage::Format_ARGB32_Premultiplied); };
    for (std::uint32_t n = 0; n < count; ++n) {
        Recording recording;
        recording.id = numbered(1, n);
        recording.name = "rec " + std::to_string(n);
        recording.seconds = 30;
        recording.sourceTitle = "Display 1";
        recording.created = FoundationKit::Date{1.7e9 + n};
        recording.folderPath = "/home/someone/Videos/Vantrel/" + std::to_string(n) + ".vantrel";
        recording.video = {recording.folderPath + "/screen.mov", 1.0};
        if (n % 10 == 9) {
            recording.madeOf = {numbered(1, n - 1), numbered(1, n - 2)};
            recording.cameras = 3;
        }
        inputs.pictures.emplace(recording.video.path, Thumbnail{image()});
        inputs.copies->marks.emplace(recording.id, n % 3 ? CopyMark::kept() : CopyMark::onItsWay());
        if (n % 2) inputs.catalog.assignments.emplace(recording.id, numbered(2, n % 20));
        inputs.recordings.push_back(std::move(recording));
    }
    return inputs;
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The thread's CPU time, so other work on a shared machine does not count; with the machine to itself the
// work takes as long on the clock.
template <class Work>
double timed(Work&& work)
{
    const double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 51;
    const Inputs large = library(5000);
    const Inputs small = library(500);

    std::vector<double> assembly, assemblySmall, narrowing, comparing;
    std::size_t kept = 0;
    bool equal = true;
    for (int round = 0; round < rounds; ++round) {
        Shelf shelf, other, narrowed, smallShelf;
        assembly.push_back(timed([&] { shelf = large.assemble(); }));
        assemblySmall.push_back(timed([&] { smallShelf = small.assemble(); }));
        other = large.assemble();
        narrowing.push_back(timed([&] { narrowed = shelf.narrowed("rec 4"); }));
        comparing.push_back(timed([&] { equal = equal && shelf == other; }));
        kept = narrowed.entries.size();
    }
    if (!equal) {
        std::fprintf(stderr, "two shelves of the same inputs were not equal\n");
        return BenchExit::broken;
    }

    const double a = median(assembly) / frameSeconds;
    const double b = median(narrowing) / frameSeconds;
    const double c = median(assembly) / (10 * median(assemblySmall));
    const double d = median(comparing) / frameSeconds;
    std::printf("shelf of 5000: assembly %.3f ms, narrowing to \"rec 4\" %.3f ms (%zu entries kept), equality %.3f ms\n",
                median(assembly) * 1e3, median(narrowing) * 1e3, kept, median(comparing) * 1e3);
    std::printf("shelf of 500: assembly %.3f ms\n", median(assemblySmall) * 1e3);
    BenchGoals goals("LibraryShelfBench");
    std::printf("(a) assembly / frame            %.3f (goal <= 0.15)\n", a);
    goals.atMost("(a) assembly / frame", a, 0.15);
    std::printf("(b) narrowing / frame           %.3f (goal <= 0.1)\n", b);
    goals.atMost("(b) narrowing / frame", b, 0.1);
    std::printf("(c) 5000 / (10 x 500) assembly  %.3f (goal <= 1.3)\n", c);
    goals.atMost("(c) 5000 / (10 x 500) assembly", c, 1.3);
    std::printf("(d) equality / frame            %.3f (goal <= 0.05)\n", d);
    goals.atMost("(d) equality / frame", d, 0.05);
    return goals.end();
}
