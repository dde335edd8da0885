// The add menu of a recording in a library of 5,000 others: the candidates stream gives 5,000 candidates at the
// editor's open, each asks for its still, and every still that comes back lays the menu again. Stills are made
// as the editor makes them (the upright generator on the pool, over a short 1280 × 720 video). It prints:
// 1. the first candidate list, reduced and laid, as a share of a 60 Hz frame: goal below 0.5;
// 2. one still arriving, reduced and laid (the median), as a share of a 60 Hz frame: goal below 0.05;
// 3. the GUI thread's busy time over the wall time while the stills arrive: goal below 0.25.
// Usage: AddMenuBench [candidates, default 5000]. Runs offscreen.

#include "BenchExit.h"
#include "BenchGoals.h"

#include <EditorFeature/Data/LocalDataSource/PicturesLocalDataSource.h>
#include <EditorFeature/Domain/UseCase/AddAngleUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseFileUseCase.h>
#include <EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamAngleCandidatesUseCase.h>
#include <EditorFeature/UI/AddMenu/AddMenuReducer.h>

#include <AsyncKit/AsyncStream.h>
#include <MediaKit/Frame.h>
#include <MediaKit/MediaWriter.h>
#include <StoreKit/Store.h>

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

using namespace EditorFeature;

namespace {

using AddMenuBenchClock = std::chrono::steady_clock;

double addMenuBenchThreadCpu()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The menu's reducer, timing each list and each still it reduces (the relaid included).
struct TimedMenu {
    using State = AddMenuReducer::State;
    using Action = AddMenuReducer::Action;

    AddMenuReducer menu;
    std::shared_ptr<std::vector<double>> lists = std::make_shared<std::vector<double>>();
    std::shared_ptr<std::vector<double>> stills = std::make_shared<std::vector<double>>();

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const
    {
        const auto start = AddMenuBenchClock::now();
        auto effect = menu.reduce(state, action);
        const double took = std::chrono::duration<double>(AddMenuBenchClock::now() - start).count();
        if (StoreKit::match<AddMenuReducer::Internal, AddMenuReducer::CandidatesUpdated>(action)) lists->push_back(took);
        if (StoreKit::match<AddMenuReducer::Internal, AddMenuReducer::CandidatePicture>(action)) stills->push_back(took);
        return effect;
    }
};

AsyncKit::Task<AsyncKit::AsyncStream<std::vector<AngleCandidate>>>
handedOver(AsyncKit::AsyncStream<std::vector<AngleCandidate>> stream)
{
    co_return std::move(stream);
}

// 2 s of a changing picture, as a short recording leaves it; the first 31 pictures of it (up to the second the
// stills are taken at) when `pictures` says so.
void writeVideo(const std::filesystem::path& file, int pictures = 60)
{
    MediaKit::MediaWriter::Settings settings;
    MediaKit::MediaWriter::Video video;
    video.width = 1280;
    video.height = 720;
    video.bitRate = 4'000'000;
    video.expectedFrameRate = 30;
    settings.video = video;
    MediaKit::MediaWriter writer(file, settings);
    writer.startSession(0.0);
    for (int n = 0; n < pictures; ++n) {
        QImage picture(1280, 720, QImage::Format_ARGB32);
        picture.fill(QColor::fromHsv((n * 6) % 360, 200, 220));
        QPainter(&picture).fillRect(n * 20, 100, 200, 300, Qt::white);
        writer.appendVideo(MediaKit::Frame::fromImage(picture), n / 30.0);
    }
    writer.endSession(pictures / 30.0);
    writer.finish();
}

std::vector<AngleCandidate> library(int count)
{
    std::vector<AngleCandidate> list;
    list.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        FoundationKit::Uuid id = FoundationKit::Uuid::random();
        const bool picture = i % 50 == 7;
        const bool silent = i % 9 == 3;
        std::optional<int> key;
        if (i < 3) key = i + 2;
        list.push_back(AngleCandidate{id, "Recording " + std::to_string(i + 1), 10.0 + i % 600,
                                      RecordingSourceKind(i % 4), picture ? std::optional(RecordingOrigin::picture)
                                                                          : std::nullopt,
                                      !silent, Carried::Recording{picture, !silent, false, key}});
    }
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/AddMenuBench-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        std::perror("mkdtemp");
        return BenchExit::broken;
    }
    const std::filesystem::path folder(buffer.data());
    const auto video = folder / "screen.mov";
    // A menu of under 100, the run that only shows the bench works, makes only the pictures its stills need.
    writeVideo(video, count < 100 ? 31 : 60);

    auto feed = std::make_shared<std::optional<AsyncKit::AsyncStream<std::vector<AngleCandidate>>::Continuation>>();
    auto stills = std::make_shared<PicturesLocalDataSource>();
    TimedMenu timed;
    StoreKit::Store<TimedMenu> store(AddMenuReducer::State::make(FoundationKit::Uuid::random()), timed,
                                     [&](StoreKit::DependencyValues& values) {
        values.set(StreamAngleCandidatesUseCase{[feed](FoundationKit::Uuid) {
            auto [stream, continuation] = AsyncKit::AsyncStream<std::vector<AngleCandidate>>::makeStream(
                AsyncKit::BufferingPolicy::newest(1));
            *feed = continuation;
            return handedOver(std::move(stream));
        }});
        values.set(GetRecordingPictureUseCase{[stills, video](FoundationKit::Uuid) {
            return stills->picture(video, 1.0);
        }});
        values.set(AddAngleUseCase{});
        values.set(ChooseFileUseCase{});
    });
    store.send(AddMenuReducer::Internal{AddMenuReducer::Laid{AddMenuPart{1}, AddMenuInput{Receiving{1, 5, false, false}, false}}});
    store.send(AddMenuReducer::View{AddMenuReducer::OnAppear{}});
    while (!*feed) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    const double cpuBefore = addMenuBenchThreadCpu();
    const auto wallBefore = AddMenuBenchClock::now();
    (*feed)->yield(library(count));
    // Sleeps between events: the wait itself must not keep the GUI thread busy.
    while (timed.stills->size() < std::size_t(count)) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double wall = std::chrono::duration<double>(AddMenuBenchClock::now() - wallBefore).count();
    const double busy = addMenuBenchThreadCpu() - cpuBefore;

    std::size_t pictured = 0;
    for (const auto& row : store.state().view.picker.rows) pictured += row.picture ? 1 : 0;
    auto perStill = *timed.stills;
    std::sort(perStill.begin(), perStill.end());
    const double frame = 1.0 / 60;
    const double first = timed.lists->empty() ? 0 : timed.lists->front();
    const double median = perStill[perStill.size() / 2];
    std::printf("%d candidates, %zu rows with their still, stills arriving over %.2f s\n", count, pictured, wall);
    std::printf("1. first candidate list: %.3f ms = %.3f of a 60 Hz frame (goal below 0.5)\n", first * 1000,
                first / frame);
    std::printf("2. one still (median of %zu): %.4f ms = %.4f of a 60 Hz frame (goal below 0.05)\n", perStill.size(),
                median * 1000, median / frame);
    std::printf("3. GUI thread busy %.3f s over %.3f s wall = %.3f (goal below 0.25)\n", busy, wall, busy / wall);
    BenchGoals goals("AddMenuBench");
    goals.atMost("1. first candidate list, of a 60 Hz frame", first / frame, 0.5);
    goals.atMost("2. one still (median), of a 60 Hz frame", median / frame, 0.05);
    goals.atMost("3. GUI thread busy / wall while the stills arrive", busy / wall, 0.25);
    std::filesystem::remove_all(folder);
    return goals.end();
}
