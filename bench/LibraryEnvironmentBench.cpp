// The library over the application's real environment and a keeper of 5,000 in-memory takes: a rename in
// the keeper until the shelf reaches a reader of the shelf use case. Prints, all measured in this run:
// (a) the GUI thread's processor time ÷ one 60 Hz frame, goal at most 0.1;
// (b) the whole latency on the clock ÷ one frame, goal at most 1.
// The GUI thread sleeps in its event loop while it waits, so its processor time is the work done there.
// Medians of the rounds.
// Usage: LibraryEnvironmentBench [rounds, default 21]

#include "BenchExit.h"
#include "BenchGoals.h"
#include "VantrelApp/ModulesConfigurator.h"

#include <LibraryFeature/LibraryModule.h>

#include <AsyncKit/AsyncKit.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <LibraryFeatureInterface/LibraryFeatureProtocol.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

constexpr double frameSeconds = 1.0 / 60.0;
constexpr int takeCount = 5000;

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double threadCpu()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    QTemporaryDir scratch;
    if (!scratch.isValid()) return BenchExit::broken;
    const std::filesystem::path library = scratch.path().toStdString();

    auto keeper = std::make_shared<TakeKeeperKit::TakeKeeper>(
        TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}}, &FoundationKit::Date::now, false);
    std::vector<FoundationKit::Uuid> ids;
    for (int n = 0; n < takeCount; ++n) {
        RodeDid::Take take;
        take.name = "Take " + std::to_string(n);
        take.created = FoundationKit::Date{1.7e9 + n};
        take.duration = 30;
        take.folder = library / ("Take " + std::to_string(n));
        keeper->add(take, false);
        ids.push_back(take.id);
    }
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    VantrelApp::ModulesConfigurator::bootstrap(keeper, notices);
    auto module = std::dynamic_pointer_cast<LibraryFeature::LibraryModule>(
        IntegrationKit::ModuleRegistry::resolve<LibraryFeatureInterface::LibraryFeatureProtocol>());
    if (!module) return BenchExit::broken;

    QEventLoop loop;
    std::atomic<int> shelves{0};
    std::atomic<double> arrived{0};
    std::atomic<bool> waiting{false};
    auto reading = AsyncKit::spawn(AsyncKit::poolExecutor(), [&, streamShelf = module->useCases().streamShelf]() -> AsyncKit::Task<void> {
        auto stream = co_await streamShelf.execute("");
        while (auto shelf = co_await stream.next()) {
            if ((*shelf)->entries.size() != std::size_t(takeCount)) continue;
            arrived = now();
            ++shelves;
            if (waiting.exchange(false)) QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        }
    });
    // The first full shelf, and the pictures' work (none can be made) done: two seconds, less for a run of a
    // few rounds (the one that only shows the bench works).
    waiting = true;
    loop.exec();
    QEventLoop settle;
    QTimer::singleShot(int(std::min(2.0, 0.1 * rounds) * 1000), &settle, &QEventLoop::quit);
    settle.exec();

    std::vector<double> gui, latency;
    for (int round = 0; round < rounds; ++round) {
        const int before = shelves;
        waiting = true;
        const double start = now();
        const double startCpu = threadCpu();
        keeper->rename(ids[std::size_t(round * 97 % takeCount)], "Renamed " + std::to_string(round));
        if (shelves == before) loop.exec();
        gui.push_back(threadCpu() - startCpu);
        latency.push_back(arrived - start);
    }
    reading.cancel();

    const double a = median(gui) / frameSeconds;
    const double b = median(latency) / frameSeconds;
    std::printf("5000 takes, a rename until the shelf is read: GUI thread %.3f ms, on the clock %.3f ms\n",
                median(gui) * 1e3, median(latency) * 1e3);
    std::printf("(a) GUI thread / frame  %.3f (goal <= 0.1)\n", a);
    std::printf("(b) latency / frame     %.3f (goal <= 1)\n", b);
    BenchGoals goals("LibraryEnvironmentBench");
    goals.atMost("(a) GUI thread / frame", a, 0.1);
    goals.atMost("(b) latency / frame", b, 1);
    IntegrationKit::ModuleRegistry::reset();
    return goals.end();
}
