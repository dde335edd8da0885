// Exports a synthetic 1920×1080 60 fps take twice in one run through the editor's export repository: first
// saved from the export sheet, shown offscreen and following the run to its end, then started with nothing
// reading the standing. Prints, for the followed run:
//   (a) GUI-thread busy time ÷ wall time during the export (goal ≤ 0.05),
//   (b) the longest GUI-thread stall ÷ 1/60 s (goal ≤ 0.5),
//   (c) export time followed ÷ export time alone (goal ≤ 1.05), alone being the mean of one export alone before
//       the followed one and one after it, so neither the first run's cold start nor a drift in the machine's
//       speed during the runs counts as the sheet's.
// The GUI thread's busy time is its own processor time; a probe timer every 2 ms finds its stalls: (b) is the
// most processor time the thread spent between two probes, and the longest wall-clock wait is printed beside
// it (on a loaded machine that one also counts the time the thread waited to be scheduled).
// Usage: ExportSheetBench [seconds, default 20]

#include "BenchExit.h"
#include "BenchGoals.h"

#include <EditorFeature/Data/LocalDataSource/EditorDefaultsLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/ExportsLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/PickedFilesLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/RecordingsLocalDataSource.h>
#include <EditorFeature/Data/Repository/ExportRepository.h>
#include <EditorFeature/Domain/UseCase/CancelExportUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseExportDestinationUseCase.h>
#include <EditorFeature/Domain/UseCase/GetExportSettingsUseCase.h>
#include <EditorFeature/Domain/UseCase/KeepExportSettingsUseCase.h>
#include <EditorFeature/Domain/UseCase/RevealInFinderUseCase.h>
#include <EditorFeature/Domain/UseCase/StartExportUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamEditedRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamExportStandingUseCase.h>
#include <EditorFeature/UI/Export/ExportFormView.h>
#include <EditorFeature/UI/Export/ExportView.h>

#include <AsyncKit/Cores.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

using namespace EditorFeature;
namespace fs = std::filesystem;

namespace {

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Run {
    double wall = 0;
    double busy = 0;
    double longestStall = 0;
    // Seconds after the start at which the longest stall ended.
    double stallAt = 0;
    // The most processor time the GUI thread spent between two probes: its own longest stall, whatever else
    // the machine was doing.
    double longestBusy = 0;
};

// Runs the event loop until `ended`, timing the wall, the GUI thread's processor time and its stalls.
Run measure(const std::function<void()>& begin, const std::function<bool()>& ended)
{
    Run run;
    QElapsedTimer probeClock;
    qint64 lastProbe = 0;
    double lastProbeCpu = threadSeconds();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = probeClock.nsecsElapsed();
        const double stall = double(now - lastProbe) / 1e9 - 0.002;
        if (stall > run.longestStall) {
            run.longestStall = stall;
            run.stallAt = double(now) / 1e9;
        }
        lastProbe = now;
        const double cpu = threadSeconds();
        run.longestBusy = std::max(run.longestBusy, cpu - lastProbeCpu);
        lastProbeCpu = cpu;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ended()) loop.quit();
    });
    const double cpuBefore = threadSeconds();
    QElapsedTimer wall;
    wall.start();
    probeClock.start();
    probe.start(2);
    poll.start(20);
    begin();
    loop.exec();
    run.wall = double(wall.nsecsElapsed()) / 1e9;
    run.busy = threadSeconds() - cpuBefore;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double length = argc > 1 ? std::atof(argv[1]) : 20;
    QTemporaryDir dir;
    const fs::path library = fs::path(dir.path().toStdString()) / "Vantrel";
    fs::create_directories(library);
    TakeKeeperKit::TakeKeeper keeper(TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}},
                                     TakeKeeperKit::TakeKeeper::Now{}, false, 1.5);
    RodeDid::Take take;
    take.name = "Bench take";
    take.created = FoundationKit::Date{1000};
    take.duration = length;
    take.fps = 60;
    take.source.width = take.source.pixelWidth = 1920;
    take.source.height = take.source.pixelHeight = 1080;
    take.folder = library / take.name;
    fs::create_directories(take.folder);
    std::printf("making a %.0f s 1080p60 take...\n", length);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i",
                            QString("testsrc2=size=1920x1080:rate=60:duration=%1").arg(length), "-c:v", "libx264",
                            "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                            QString::fromStdString(take.videoURL().string())});
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg could not make the take\n");
        return BenchExit::broken;
    }
    keeper.add(take, false);
    auto recordings = std::make_shared<RecordingsLocalDataSource>(keeper);
    auto repository = ExportRepository::make(recordings, std::make_shared<ExportsLocalDataSource>());
    const ExportSettings settings{std::nullopt, 60, ExportCodec::h264, true};
    repository->keep(settings);
    std::printf("cores %d\n", AsyncKit::usableCores());

    // Alone first as well: no sheet, nothing reading the standing.
    const fs::path firstOut = fs::path(dir.path().toStdString()) / "alone-first.mp4";
    const Run first = measure([&] { repository->start(take.id, settings, firstOut); },
                              [&] { return !repository->isExporting(); });

    // Followed by the sheet, saved with its button to a scripted path.
    const fs::path followedOut = fs::path(dir.path().toStdString()) / "followed.mp4";
    auto defaults = std::make_shared<EditorDefaultsLocalDataSource>("app.vantrel.Vantrel.bench.export");
    auto picked = std::make_shared<PickedFilesLocalDataSource>(defaults, nullptr, followedOut);
    EditedRecording recording;
    recording.id = take.id;
    recording.name = take.name;
    recording.canvas = {1920, 1080};
    AsyncKit::AsyncStream<std::optional<EditedRecording>>::Continuation recordingFeed;
    StoreKit::Store<ExportReducer> store(ExportReducer::State(take.id, false), ExportReducer{},
                                         [&](StoreKit::DependencyValues& values) {
        values.set(GetExportSettingsUseCase{[repository]() -> AsyncKit::Task<ExportSettings> {
            co_return repository->kept();
        }});
        values.set(KeepExportSettingsUseCase{[repository](ExportSettings kept) -> AsyncKit::Task<void> {
            repository->keep(kept);
            co_return;
        }});
        values.set(StreamEditedRecordingUseCase{
            [&recordingFeed, recording](FoundationKit::Uuid) -> AsyncKit::Task<AsyncKit::AsyncStream<std::optional<EditedRecording>>> {
                auto [stream, feed] = AsyncKit::AsyncStream<std::optional<EditedRecording>>::makeStream(
                    AsyncKit::BufferingPolicy::newest(1));
                feed.yield(recording);
                recordingFeed = feed;
                co_return std::move(stream);
            }});
        values.set(StreamExportStandingUseCase{[repository]() -> AsyncKit::Task<AsyncKit::AsyncStream<ExportStanding>> {
            co_return repository->standing();
        }});
        values.set(ChooseExportDestinationUseCase{
            [picked](std::string name) { return picked->chooseExportDestination(std::move(name)); }});
        values.set(StartExportUseCase{[repository](FoundationKit::Uuid id, ExportSettings chosen,
                                                   fs::path url) -> AsyncKit::Task<bool> {
            co_return repository->start(id, chosen, url);
        }});
        values.set(CancelExportUseCase{[repository]() -> AsyncKit::Task<void> {
            repository->cancel();
            co_return;
        }});
        values.set(RevealInFinderUseCase{[](std::string) -> AsyncKit::Task<void> { co_return; }});
    });
    auto view = std::make_unique<ExportView>(store.view());
    view->show();
    measure([] {}, [&] { return store.state().recording.has_value(); });

    bool begun = false;
    const Run followed = measure(
        [&] { view->form()->saveButton()->click(); },
        [&] {
            begun = begun || repository->isExporting();
            return begun && !repository->isExporting() &&
                   std::holds_alternative<ExportStandingViewModel::Done>(store.state().view.standing.value);
        });
    view.reset();

    // Alone: no sheet, nothing reading the standing.
    const fs::path aloneOut = fs::path(dir.path().toStdString()) / "alone.mp4";
    const Run alone = measure([&] { repository->start(take.id, settings, aloneOut); },
                              [&] { return !repository->isExporting(); });
    if (!fs::exists(firstOut) || !fs::exists(followedOut) || !fs::exists(aloneOut)) {
        std::fprintf(stderr, "an export did not write its file\n");
        return BenchExit::broken;
    }

    const double aloneWall = (first.wall + alone.wall) / 2;
    std::printf("export alone %.2f s, followed %.2f s, alone %.2f s\n", first.wall, followed.wall, alone.wall);
    std::printf("(a) GUI-thread busy ÷ wall, followed: %.4f (goal ≤ 0.05; alone %.4f)\n", followed.busy / followed.wall,
                alone.busy / alone.wall);
    std::printf("(b) longest GUI-thread stall ÷ 1/60 s, followed: %.3f (goal ≤ 0.5; alone %.3f)\n",
                followed.longestBusy * 60, alone.longestBusy * 60);
    std::printf("    longest wait between probes ÷ 1/60 s, busy or not: followed %.3f at %.2f s, alone %.3f at %.2f s\n",
                followed.longestStall * 60, followed.stallAt, alone.longestStall * 60, alone.stallAt);
    std::printf("(c) export time followed ÷ alone (the mean of the two): %.3f (goal ≤ 1.05)\n", followed.wall / aloneWall);
    BenchGoals goals("ExportSheetBench");
    goals.atMost("(a) GUI-thread busy / wall, followed", followed.busy / followed.wall, 0.05);
    goals.atMost("(b) longest GUI-thread stall / 1/60 s, followed", followed.longestBusy * 60, 0.5);
    goals.atMost("(c) export time followed / alone", followed.wall / aloneWall, 1.05);
    return goals.end();
}
