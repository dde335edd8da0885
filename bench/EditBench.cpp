// The edit engine on a heavy take: a two-hour 60 fps take of 500 pieces (half the cuts crossed), 300 placed
// zooms, 60 clips and 5 angles with 300 shown pieces, in a library of 100 such takes with two readers of the
// keeper's list, as an open editor has. For a split, a zoom level, a clip move and a transition length it prints
// (a) apply, undo and redo, each over one copy of that take (goal below 8), and (b) apply or undo plus one
// mapping of the take to the editor's value, as a fraction of a 60 fps frame (goal below 0.25).
// Given several piece counts (100,1000,10000) it edits an open take of each, and (c) judges how an edit's time
// grows with the pieces: from the fewest to each count, at most as n log n.
// Usage: EditBench [rounds, default 20] [list readers, default 2] [piece counts, default 500]: the median round of
// each counts.
#include "BenchExit.h"
#include "BenchGoals.h"

#include <EditorFeature/Data/LocalDataSource/MediaLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/PicturesLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/PointerTracksLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/RecordingsLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/SoundFilesLocalDataSource.h>
#include <EditorFeature/Data/Mapper/EditorRecordingMapper.h>
#include <EditorFeature/Data/Repository/EditsRepository.h>

#include <AsyncKit/AsyncKit.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using RodeDid::Take;
using C = RecordingChange;
namespace fs = std::filesystem;

namespace {

constexpr double hours2 = 7200;

Take heavyTake(const fs::path& folder, int n, int pieces)
{
    Take take;
    take.name = "Heavy " + std::to_string(n);
    take.created = FoundationKit::Date{1'700'000'000.0 + n};
    take.duration = hours2;
    take.fps = 60;
    take.source = {Take::Source::Kind::display, "Display", 1920, 1080, 3840, 2160, std::nullopt};
    take.sound = RodeDid::Sound{true, true};
    take.folder = folder;
    // Gaps of a second (less between many pieces), every other one crossed.
    std::vector<RodeDid::Cut> cuts;
    const double step = hours2 / pieces;
    const double gap = std::min(1.0, step / 4);
    for (int i = 1; i < pieces; ++i) {
        RodeDid::Cut cut{Uuid::random(), i * step, i * step + gap, std::nullopt};
        if (i % 2 == 0) cut.transition = RodeDid::Transition{};
        cuts.push_back(cut);
    }
    take.cuts = cuts;
    RodeDid::ZoomStyle zoom;
    zoom.isOn = true;
    for (int i = 0; i < 300; ++i) zoom.placed.push_back({Uuid::random(), i * 24.0 + 2, i * 24.0 + 4, 2.0, std::nullopt, std::nullopt});
    take.zoom = zoom;
    RodeDid::Mix mix;
    for (int i = 0; i < 60; ++i) {
        RodeDid::Mix::Clip clip;
        clip.file = "clip-" + std::to_string(i) + ".m4a";
        clip.name = "Clip " + std::to_string(i);
        clip.start = i * 120.0;
        clip.duration = 60;
        mix.clips.push_back(clip);
    }
    take.mix = mix;
    std::vector<RodeDid::Angle> angles;
    for (int a = 0; a < 5; ++a) {
        RodeDid::Angle angle("angle-" + std::to_string(a) + ".mov", "Angle " + std::to_string(a), hours2, 1920, 1080, 0,
                             true, false, std::nullopt);
        angles.push_back(angle);
    }
    // 300 pieces, each slot of 24 s shown by one angle in turn.
    for (int i = 0; i < 300; ++i) angles[std::size_t(i % 5)].pieces.push_back({Uuid::random(), i * 24.0, i * 24.0 + 12});
    take.angles = angles;
    return take;
}

template <class Work>
double seconds(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

volatile std::size_t sink;

// The writer settles its writes on a task of its own; here it only takes the look.
struct KeptLooks : RememberedLooksLocalDataSourcing {
    void rememberCursor(const RodeDid::CursorStyle&) override {}
    void rememberZoom(const RodeDid::ZoomStyle&) override {}
    void rememberBackdrop(const RodeDid::Backdrop&) override {}
    void rememberWebcamLook(const RodeDid::WebcamLook&) override {}
};

// "100,1000,10000" as counts; none below two pieces.
std::vector<int> pieceCounts(const char* text)
{
    std::vector<int> counts;
    for (const char* at = text; *at;) {
        char* end = nullptr;
        const long count = std::strtol(at, &end, 10);
        if (end == at) break;
        counts.push_back(int(std::max(2L, count)));
        at = *end == ',' ? end + 1 : end;
    }
    if (counts.empty()) counts.push_back(500);
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int listReaders = argc > 2 ? std::max(0, std::atoi(argv[2])) : 2;
    const std::vector<int> counts = pieceCounts(argc > 3 ? argv[3] : "500");
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::printf("no scratch folder: %s\n", scratch.errorString().toUtf8().constData());
        return BenchExit::broken;
    }
    const fs::path library = fs::path(scratch.path().toStdString()) / "Vantrel";
    fs::create_directories(library);

    TakeKeeperKit::TakeKeeper keeper({{"VANTREL_LIBRARY", library.string()}}, {}, false);
    // The open takes, one of each count, among others of 500 pieces to make the library of 100.
    std::vector<Uuid> opens;
    const int others = std::max(0, 100 - int(counts.size()));
    for (int n = 0; n < others + int(counts.size()); ++n) {
        const fs::path folder = library / ("Heavy " + std::to_string(n));
        fs::create_directories(folder);
        const int pieces = n < others ? 500 : counts[std::size_t(n - others)];
        Take take = heavyTake(folder, n, pieces);
        if (n >= others) opens.push_back(take.id);
        keeper.add(std::move(take), false);
    }
    // Readers of the whole list, as the open editor's candidates and the library have.
    std::vector<AsyncKit::TaskHandle<void>> readers;
    for (int r = 0; r < listReaders; ++r) {
        readers.push_back(AsyncKit::spawn(AsyncKit::mainExecutor(),
                                          [stream = keeper.takesStream()]() mutable -> AsyncKit::Task<void> {
                                              while (auto list = co_await stream.next()) sink = (*list)->size();
                                          }));
    }
    auto drain = [] { AsyncKit::MainExecutor::shared().drain(); };
    drain();

    auto recordings = std::make_shared<RecordingsLocalDataSource>(keeper);
    auto edits = EditsRepository::make(recordings, std::make_shared<MediaLocalDataSource>(), std::make_shared<KeptLooks>(),
                                       std::make_shared<PointerTracksLocalDataSource>(),
                                       std::make_shared<PicturesLocalDataSource>(),
                                       std::make_shared<SoundFilesLocalDataSource>(),
                                       std::make_shared<AsyncKit::ContinuousClock>());
    const double frame = 1.0 / 60;
    BenchGoals goals("EditBench");
    // Per count, the slowest of the four edits' median apply and undo, in seconds.
    std::vector<double> perEdit;
    for (std::size_t c = 0; c < counts.size(); ++c) {
        const Uuid open = opens[c];
        const Take take = *keeper.take(open);
        std::vector<double> copies;
        for (int r = 0; r < rounds; ++r) {
            copies.push_back(seconds([&] {
                Take copy = take;
                // Keeps the copy from being optimised away.
                asm volatile("" : : "g"(&copy) : "memory");
            }));
        }
        const double copy = median(copies);
        std::printf("%d pieces: one copy of the take %.3f ms\n", counts[c], copy * 1e3);

        const Uuid crossed = (*take.cuts)[1].id;
        const Uuid clip = take.levels().clips[10].id;
        struct Row {
            const char* name;
            RecordingChange change;
        };
        const std::vector<Row> rows = {
            {"split", C{C::Split{100}}},
            {"zoom level", C{C::ZoomStyle{ZoomStyleChange{ZoomStyleChange::Level{2.5}}}}},
            {"clip move", C{C::Clip{clip, ClipChange{ClipChange::Move{1300}}}}},
            {"transition length", C{C::TransitionLength{1.0, crossed}}},
        };
        double slowest = 0;
        for (const Row& row : rows) {
            std::vector<double> applies, undos, redos, appliesMapped, undosMapped;
            for (int r = 0; r < rounds; ++r) {
                applies.push_back(seconds([&] { edits->apply(row.change, open, EditStep::single()); }));
                drain();
                undos.push_back(seconds([&] { edits->undo(open); }));
                drain();
                redos.push_back(seconds([&] { edits->redo(open); }));
                drain();
                edits->undo(open);
                drain();
                appliesMapped.push_back(seconds([&] {
                    edits->apply(row.change, open, EditStep::single());
                    sink = EditorRecordingMapper::map(*keeper.take(open), std::nullopt, true, false).cuts.size();
                }));
                drain();
                undosMapped.push_back(seconds([&] {
                    edits->undo(open);
                    sink = EditorRecordingMapper::map(*keeper.take(open), std::nullopt, false, true).cuts.size();
                }));
                drain();
            }
            slowest = std::max({slowest, median(applies), median(undos)});
            const double apply = median(applies) / copy, undo = median(undos) / copy, redo = median(redos) / copy;
            const double mapped = std::max(median(appliesMapped), median(undosMapped)) / frame;
            const std::string what = std::to_string(counts[c]) + " pieces, " + row.name;
            bool rowMet = goals.atMost(what + ": apply, in copies of the take", apply, 8);
            rowMet = goals.atMost(what + ": undo, in copies of the take", undo, 8) && rowMet;
            rowMet = goals.atMost(what + ": redo, in copies of the take", redo, 8) && rowMet;
            rowMet = goals.atMost(what + ": with a mapping, of a frame", mapped, 0.25) && rowMet;
            std::printf("  %-18s apply %.2f, undo %.2f, redo %.2f copies (goal below 8); with a mapping %.3f of a "
                        "frame (goal below 0.25) %s\n",
                        row.name, apply, undo, redo, mapped, rowMet ? "met" : "MISSED");
        }
        perEdit.push_back(slowest);
    }
    for (std::size_t c = 1; c < counts.size(); ++c) {
        const auto nLogN = [](double n) { return n * std::log(n); };
        const double grown = perEdit[c] / perEdit[0];
        const double allowed = nLogN(counts[c]) / nLogN(counts[0]);
        const bool held = goals.atMost("(c) " + std::to_string(counts[0]) + " to " + std::to_string(counts[c]) +
                                           " pieces: an edit's growth / n log n's",
                                       grown / allowed, 1);
        std::printf("(c) %d to %d pieces: an edit's time grew %.1f times (%.3f to %.3f ms; at most n log n: %.1f) %s\n",
                    counts[0], counts[c], grown, perEdit[0] * 1e3, perEdit[c] * 1e3, allowed, held ? "met" : "MISSED");
    }
    for (auto& reader : readers) reader.cancel();
    drain();
    return goals.end();
}
