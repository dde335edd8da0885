// Runs the library panel's store over a mapped list of 5,000 entries (20 projects, 500 entries with two
// recordings under them, every row with a picture and a copy mark), with a dozen observers of its state as the
// panel's views keep them, and prints, measured in this run, the GUI thread's CPU time of each step ÷ one 60 Hz
// frame:
// (a) searchChanged and the listUpdated that follows (the restart, the shelf's arrival, folding the new list
//     and the change notifications; the mapping itself runs on the pool), goal at most 0.05;
// (b) groupToggled (refolding the kept list and the notifications), goal at most 0.03;
// (c) renameSubmitted (the row lookup, trimming and comparing the name, starting the rename and the
//     notifications), goal at most 0.01.
// Times are the GUI thread's CPU time, medians of the rounds.
// Usage: LibraryPanelBench [rounds, default 31]

#include "BenchExit.h"
#include "BenchGoals.h"

#include <LibraryFeature/Domain/UseCase/GetLibraryGroupingUseCase.h>
#include <LibraryFeature/Domain/UseCase/RenameRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/SetLibraryGroupingUseCase.h>
#include <LibraryFeature/Domain/UseCase/StreamCarriedRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/StreamMarkedRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/StreamShelfUseCase.h>
#include <LibraryFeature/UI/LibraryReducer.h>

#include <AsyncKit/AsyncKit.h>
#include <StoreKit/Store.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace LibraryFeature;
using AsyncKit::AsyncStream;
using AsyncKit::Task;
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
        recording.created = FoundationKit::Date{now - n * 1037.0};
        recording.folderPath = "/home/someone/Videos/Vantrel/Recording " + std::to_string(n);
        recording.video = {recording.folderPath + "/screen.mov", 1.0};
        if (n % 10 == 9) {
            for (int u = 0; u < 2; ++u) {
                Recording under = recording;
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The library's side: every subscription gets the whole shelf, copied and handed over on the pool, as the
// repository hands it over from its own queue.
struct Library {
    std::shared_ptr<const Shelf> shelf;
    std::vector<AsyncStream<std::optional<Uuid>>::Continuation> kept; // marked and carried never end

    StreamShelfUseCase streamShelf() const
    {
        return {[shelf = shelf](std::string search) -> Task<AsyncStream<std::shared_ptr<const Shelf>>> {
            auto [stream, feed] = AsyncStream<std::shared_ptr<const Shelf>>::makeStream(AsyncKit::BufferingPolicy::newest(1));
            // Every entry matches; the shelf says what it was narrowed by.
            AsyncKit::poolExecutor().post([shelf, feed = feed, search = QString::fromStdString(search).trimmed().toStdString()] {
                auto narrowed = std::make_shared<Shelf>(*shelf);
                narrowed->search = search;
                feed.yield(std::move(narrowed));
            });
            co_return std::move(stream);
        }};
    }
    std::function<AsyncStream<std::optional<Uuid>>()> endless()
    {
        return [this] {
            auto [stream, feed] = AsyncStream<std::optional<Uuid>>::makeStream(AsyncKit::BufferingPolicy::newest(1));
            kept.push_back(feed);
            return std::move(stream);
        };
    }
};

// Runs the event loop until the panel shows a newly arrived list.
bool waitForList(const StoreKit::Store<LibraryReducer>& store)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    timeout.start(20000);
    // By identity: a list mapped anew may equal the one before.
    auto arrived = store.observe(
        [](const LibraryReducer::State& state) -> const void* { return state.list ? &*state.list->entries : nullptr; },
        [&](const void*) { loop.exit(0); });
    return loop.exec() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const FoundationKit::Date now{1.7e9};

    Library library{std::make_shared<const Shelf>(::library(5000, now.secondsSince1970)), {}};
    StoreKit::Store<LibraryReducer> store(LibraryReducer::State{}, LibraryReducer{}, [&](StoreKit::DependencyValues& values) {
        values.set(StoreKit::DateGenerator::constant(now));
        values.set(library.streamShelf());
        values.set(StreamMarkedRecordingUseCase{library.endless()});
        values.set(StreamCarriedRecordingUseCase{library.endless()});
        values.set(RenameRecordingUseCase{[](Uuid, std::string) -> Task<void> { co_return; }});
        values.set(GetLibraryGroupingUseCase{[] { return LibraryGrouping::byDate; }});
        values.set(SetLibraryGroupingUseCase{[](LibraryGrouping) {}});
    });

    // What the panel's views watch.
    int notified = 0;
    std::vector<StoreKit::Observation> observers;
    const auto watch = [&](auto select) { observers.push_back(store.observe(select, [&](const auto&) { ++notified; })); };
    using State = LibraryReducer::State;
    watch([](const State& s) { return s.list; });
    watch([](const State& s) { return s.list ? s.list->groups : Shared<std::vector<RecordingGroupViewModel>>(); });
    watch([](const State& s) { return s.list ? s.list->projects : Shared<ProjectsViewModel>(); });
    watch([](const State& s) { return s.search; });
    watch([](const State& s) { return s.isSearchOpen; });
    watch([](const State& s) { return s.isScopePopoverOpen; });
    watch([](const State& s) { return s.grouping; });
    watch([](const State& s) { return s.marked; });
    watch([](const State& s) { return s.carried; });
    watch([](const State& s) { return s.renaming; });
    watch([](const State& s) { return s.typedName; });
    watch([](const State& s) { return s.trashNotice.notice; });
    watch([](const State& s) { return s.projects; });

    store.send(LibraryReducer::View{LibraryReducer::OnAppear{}});
    if (!waitForList(store)) {
        std::fprintf(stderr, "no first list\n");
        return BenchExit::broken;
    }
    const QString group = store.state().list->groups->front().id;
    const Uuid renamed = store.state().list->entries->at(2500).id();

    std::vector<double> searching, sending, folding, renaming;
    for (int round = 0; round < rounds; ++round) {
        // (a) A search typed or cleared, up to its list on show: all 5,000 entries either way, every one
        // forced open while the search holds text.
        const QString text = round % 2 ? QString() : QStringLiteral("Recording");
        double start = threadSeconds();
        store.send(LibraryReducer::View{LibraryReducer::SearchChanged{text}});
        sending.push_back(threadSeconds() - start);
        if (!waitForList(store)) {
            std::fprintf(stderr, "no list after a search\n");
            return BenchExit::broken;
        }
        searching.push_back(threadSeconds() - start);

        // (b) A group folded or opened.
        start = threadSeconds();
        store.send(LibraryReducer::View{LibraryReducer::GroupToggled{group}});
        folding.push_back(threadSeconds() - start);

        // (c) A rename submitted, and the start of its effect.
        store.send(LibraryReducer::View{LibraryReducer::RenameStarted{renamed}});
        store.send(LibraryReducer::View{LibraryReducer::TypedNameChanged{QStringLiteral("  Renamed %1 \n").arg(round)}});
        start = threadSeconds();
        store.send(LibraryReducer::View{LibraryReducer::RenameSubmitted{}});
        QCoreApplication::processEvents();
        renaming.push_back(threadSeconds() - start);
    }

    std::printf("    of which the send of searchChanged %.3f ms\n", median(sending) * 1e3);
    const double a = median(searching) / frameSeconds;
    const double b = median(folding) / frameSeconds;
    const double c = median(renaming) / frameSeconds;
    std::printf("list of %zu entries, %d notifications: search and list %.3f ms, fold %.3f ms, rename %.3f ms\n",
                store.state().list->entries->size(), notified, median(searching) * 1e3, median(folding) * 1e3,
                median(renaming) * 1e3);
    BenchGoals goals("LibraryPanelBench");
    std::printf("(a) searchChanged + listUpdated / frame %.3f (goal <= 0.05)\n", a);
    goals.atMost("(a) searchChanged + listUpdated / frame", a, 0.05);
    std::printf("(b) groupToggled / frame                %.3f (goal <= 0.03)\n", b);
    goals.atMost("(b) groupToggled / frame", b, 0.03);
    std::printf("(c) renameSubmitted / frame             %.4f (goal <= 0.01)\n", c);
    goals.atMost("(c) renameSubmitted / frame", c, 0.01);
    store.send(LibraryReducer::Internal{LibraryReducer::SceneFinished{}});
    return goals.end();
}
