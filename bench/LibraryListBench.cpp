// Maps a library shelf of 5,000 entries (20 projects, 500 entries with two recordings under them, every row
// with a picture and a copy mark, recordings spread over 60 days) into the list's view model and refolds it,
// and prints, all measured in this run, each ÷ one 60 Hz frame:
// (a) mapping by date (off the GUI thread), goal at most 0.3;
// (b) mapping by project (off the GUI thread), goal at most 0.3;
// (c) applying 100 folded group keys and 100 expanded entries (GUI thread), goal at most 0.03;
// (d) comparing two equal lists (GUI thread), goal at most 0.03: a list and its copy, and, for information,
//     two lists mapped apart from the same shelf.
// Times are the thread's CPU time, medians of the rounds.
// Usage: LibraryListBench [rounds, default 31]

#include "BenchExit.h"
#include "BenchGoals.h"

#include <LibraryFeature/UI/List/LibraryViewModelMapper.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace LibraryFeature;
using FoundationKit::Uuid;

namespace {

constexpr double frameSeconds = 1.0 / 60.0;

Uuid numbered(std::uint32_t kind, std::uint32_t n)
{
    Uuid id;
    id.bytes[0] = std::uint8_t(kind);
    for (int i = 0; i < 4; ++i) id.bytes[15 - i] = std::uint8_t(n >> (8 * i));
    return id;
}

Shelf library(std::uint32_t entries, double now)
{
    std::vector<Recording> recordings;
    CloudCopiesSnapshot copies{true, 5'000'000'000, std::nullopt, {}, 3, 0, 1};
    std::unordered_map<std::string, Thumbnail> pictures;
    ProjectCatalog catalog;
    for (std::uint32_t p = 0; p < 20; ++p) catalog.projects.push_back({numbered(2, p), "Project " + std::to_string(p)});
    const auto add = [&](Recording recording) {
        pictures.emplace(recording.video.path,
                         Thumbnail{std::make_shared<const QImage>(8, 8, QImage::Format_ARGB32_Premultiplied)});
        copies.marks.emplace(recording.id, recordings.size() % 3 ? CopyMark::kept() : CopyMark::onItsWay());
        recordings.push_back(std::move(recording));
    };
    std::uint32_t next = 0;
    for (std::uint32_t n = 0; n < entries; ++n) {
        Recording recording;
        recording.id = numbered(1, next++);
        recording.name = "Recording " + std::to_string(n);
        recording.seconds = 30 + n % 600;
        recording.sourceTitle = "Display 1";
        // Newest first, about 83 a day.
        recording.created = FoundationKit::Date{now - n * 1037.0};
        recording.folderPath = "/home/someone/Videos/Vantrel/Recording " + std::to_string(n);
        recording.video = {recording.folderPath + "/screen.mov", 1.0};
        if (n % 10 == 9) {
            for (int u = 0; u < 2; ++u) {
                Recording under = recording;
                under.madeOf.clear();
                under.id = numbered(1, next++);
                under.name += " camera " + std::to_string(u + 1);
                under.folderPath += " camera";
                under.video.path = under.folderPath + std::to_string(u) + "/screen.mov";
                recording.madeOf.push_back(under.id);
                add(std::move(under));
            }
            recording.cameras = 3;
        }
        if (n % 2) catalog.assignments.emplace(recording.id, numbered(2, n % 20));
        add(std::move(recording));
    }
    return Shelf(recordings, {}, copies, pictures, catalog, false);
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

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
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const FoundationKit::Date now{1.7e9};
    const Shelf shelf = library(5000, now.secondsSince1970);
    const LibraryViewModelMapper mapper;

    std::unordered_set<QString> folded;
    std::unordered_set<Uuid> expanded;
    for (std::uint32_t i = 0; i < 100; ++i) {
        folded.insert(QStringLiteral("project.") + QString::fromStdString(numbered(3, i).toString()));
        expanded.insert(shelf.entries[i * 50].main.recording.id);
    }
    folded.insert(QStringLiteral("date.week"));

    std::vector<double> byDate, byProject, applying, comparingCopies, comparingMapped;
    bool equal = true;
    std::size_t listed = 0;
    for (int round = 0; round < rounds; ++round) {
        LibraryViewModel dated, projected, applied, other;
        byDate.push_back(timed([&] { dated = mapper.map(shelf, LibraryScope::all(), LibraryGrouping::byDate, now, {}, {}); }));
        byProject.push_back(timed(
            [&] { projected = mapper.map(shelf, LibraryScope::all(), LibraryGrouping::byProject, now, {}, {}); }));
        applying.push_back(timed([&] { applied = dated.applying(folded, expanded, false); }));
        const LibraryViewModel copy = applied;
        comparingCopies.push_back(timed([&] { equal = equal && copy == applied; }));
        other = mapper.map(shelf, LibraryScope::all(), LibraryGrouping::byDate, now, {}, {});
        comparingMapped.push_back(timed([&] { equal = equal && other == dated; }));
        listed = dated.entries->size();
    }
    if (!equal) {
        std::fprintf(stderr, "two equal lists compared unequal\n");
        return BenchExit::broken;
    }

    const double a = median(byDate) / frameSeconds;
    const double b = median(byProject) / frameSeconds;
    const double c = median(applying) / frameSeconds;
    const double d = median(comparingCopies) / frameSeconds;
    const double e = median(comparingMapped) / frameSeconds;
    std::printf("list of %zu entries: by date %.3f ms, by project %.3f ms, applying %.3f ms, comparing %.4f ms "
                "(copies) %.3f ms (mapped apart)\n",
                listed, median(byDate) * 1e3, median(byProject) * 1e3, median(applying) * 1e3,
                median(comparingCopies) * 1e3, median(comparingMapped) * 1e3);
    BenchGoals goals("LibraryListBench");
    std::printf("(a) mapping by date / frame        %.3f (goal <= 0.3)\n", a);
    goals.atMost("(a) mapping by date / frame", a, 0.3);
    std::printf("(b) mapping by project / frame     %.3f (goal <= 0.3)\n", b);
    goals.atMost("(b) mapping by project / frame", b, 0.3);
    std::printf("(c) applying / frame               %.3f (goal <= 0.03)\n", c);
    goals.atMost("(c) applying / frame", c, 0.03);
    std::printf("(d) comparing equal lists / frame  %.4f (goal <= 0.03)\n", d);
    goals.atMost("(d) comparing equal lists / frame", d, 0.03);
    std::printf("    two lists mapped apart / frame %.3f (for information)\n", e);
    return goals.end();
}
