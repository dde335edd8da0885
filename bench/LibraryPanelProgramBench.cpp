// The whole program on an X display (run it under Xvfb) over a library of 5,000 take folders whose screen.mov
// are hard links to one 1 s video made by the ffmpeg command, with the picture cache warmed by a first run of
// this program in a child process. Prints, measured in this run, the GUI thread's processor time ÷ one 60 Hz
// frame and the latency on the clock ÷ one frame:
// (a) a library panel placed (a second panel, in a window of its own, over the running program's library)
//     until its first list is painted: goals 0.25 and 2;
// (b) a keystroke in the search field until the narrowed list is painted: goals 0.25 and 1 (median);
// (c) Return in a rename until the new name is painted: goals 0.25 and 1 (median); beside it the floor, the list
//     painted once as it stands;
// (d) the GUI thread's processor time ÷ wall time from the start until 10 s after the rows on screen have their
//     pictures (only rows in sight get pictures): goal 0.3;
// (e) pictures made on the GUI thread: goal 0.
// Usage: LibraryPanelProgramBench [rounds, default 7] [take folders, default 5000] [seconds of (d) after the
// pictures, default 10]; the smallest run, to see it work: 1 40 0.2
// With LIBRARY_PANEL_BENCH_FOLDER naming a folder, the library and the warm cache are made there once and
// reused by later runs.

#include "BenchExit.h"
#include "BenchGoals.h"
#include "VantrelApp/Launcher.h"
#include "VantrelApp/AppCoordinator.h"
#include "VantrelApp/MainWindowCoordinator.h"

#include <LibraryFeature/LibraryModule.h>
#include <LibraryFeature/UI/LibraryView.h>
#include <LibraryFeature/UI/List/LibraryHeaderView.h>
#include <LibraryFeature/UI/List/LibraryListView.h>
#include <LibraryFeature/UI/List/LibraryRecordingsView.h>
#include <LibraryFeature/UI/List/RenameFieldView.h>
#include <LibraryFeature/UI/List/SearchFieldView.h>

#include <AsyncKit/AsyncStream.h>
#include <CoordinatorsKit/PlaceView.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <DesignKit/RoundSymbol.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <LibraryFeatureInterface/LibraryFeatureProtocol.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>
#include <FoundationKit/AtomicFile.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using namespace LibraryFeature;

namespace {

constexpr double frameSeconds = 1.0 / 60.0;
int takeCount = 5000;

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
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// For profiling: with LIBRARY_PANEL_BENCH_TRACE set, each measured interval of (a) and (c) is printed to stderr
// as "interval <figure> <start> <end>" in seconds of CLOCK_MONOTONIC (cut a `perf record -k CLOCK_MONOTONIC`
// to them); with LIBRARY_PANEL_BENCH_PERF_CONTROL naming perf's control fifo (`perf record -D -1 --control
// fifo:<path>`), recording starts after the start-up, at (a).
void trace(const char* figure, double start, double end)
{
    if (qEnvironmentVariableIsSet("LIBRARY_PANEL_BENCH_TRACE"))
        std::fprintf(stderr, "interval %s %.6f %.6f\n", figure, start, end);
}

void startProfiling()
{
    const QByteArray control = qgetenv("LIBRARY_PANEL_BENCH_PERF_CONTROL");
    if (control.isEmpty()) return;
    if (FILE* fifo = std::fopen(control.constData(), "w")) {
        std::fputs("enable\n", fifo);
        std::fclose(fifo);
    }
}

std::atomic<int> picturesOnGui{0};
QtMessageHandler previousHandler = nullptr;

void countingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains("Making a row picture ran on the main thread")) ++picturesOnGui;
    if (type >= QtWarningMsg && previousHandler) previousHandler(type, context, message);
}

// Runs the event loop until the condition holds, looking every few milliseconds: the looking costs the GUI
// thread next to nothing, so its processor time stays the program's.
bool waitFor(const std::function<bool()>& condition, int timeoutMs, int everyMs = 5)
{
    if (condition()) return true;
    QEventLoop loop;
    bool held = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            held = true;
            loop.quit();
        }
    });
    look.start(everyMs);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return held;
}

void makeLibrary(const fs::path& library, const fs::path& scratch)
{
    const fs::path video = scratch / "screen.mov";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=640x360:rate=30", "-t", "1", "-c:v",
                            "libx264", "-pix_fmt", "yuv420p", QString::fromStdString(video.string())});
    ffmpeg.waitForFinished(120000);
    fs::create_directories(library);
    for (int n = 0; n < takeCount; ++n) {
        RodeDid::Take take;
        take.name = "Take " + std::to_string(n);
        take.created = FoundationKit::Date{1.7e9 + n};
        take.duration = 1;
        take.folder = library / take.name;
        fs::create_directories(take.folder);
        fs::create_hard_link(video, take.videoURL());
        RodeDid::TakeLibrary::save(take);
    }
}

// Every row in view has its picture.
bool pictured(const LibraryView& view)
{
    const auto* listView = view.listView();
    if (!listView) return false;
    const auto* recordings = listView->recordings();
    const auto ids = recordings->rowIdsInView();
    if (ids.empty()) return false;
    std::size_t count = 0;
    for (const auto& entry : *recordings->list().entries) {
        if (std::find(ids.begin(), ids.end(), entry.main().id) == ids.end()) continue;
        if (!entry.main().picture) return false;
        ++count;
    }
    return count == ids.size();
}

LibraryView* mainPanel(const VantrelApp::Launcher::Running& running)
{
    const auto& side = running.app->mainWindow()->sidePlace();
    if (side->isEmpty()) return nullptr;
    return qobject_cast<LibraryView*>(side->scene()->content());
}

// Stamps the end of the first paint of a list view's rows that comes once `ready` holds: the rows of `viewport`,
// or of any list view inside `within` (armed before the view exists, so its first paint is never missed).
class PaintStamp : public QObject {
public:
    std::function<bool()> ready;
    QWidget* viewport = nullptr;
    QWidget* within = nullptr;
    double at = 0;
    double cpu = 0;

    void arm(QWidget* target, std::function<bool()> condition)
    {
        viewport = target;
        within = nullptr;
        ready = std::move(condition);
        at = 0;
    }

    void armWithin(QWidget* window)
    {
        viewport = nullptr;
        within = window;
        ready = [] { return true; };
        at = 0;
    }

protected:
    bool isTarget(QObject* watched) const
    {
        if (viewport) return watched == viewport;
        return within && watched->isWidgetType() && watched->objectName() == "qt_scrollarea_viewport"
               && watched->parent() && watched->parent()->objectName() == "libraryRecordings"
               && within->isAncestorOf(static_cast<QWidget*>(watched))
               && !static_cast<LibraryRecordingsView*>(watched->parent())->list().entries->empty();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (at == 0 && event->type() == QEvent::Paint && isTarget(watched) && ready && ready()) {
            // The paint runs after this filter: stamp once the event is done.
            QTimer::singleShot(0, this, [this] {
                if (at != 0) return;
                at = now();
                cpu = threadCpu();
            });
            ready = {};
        }
        return false;
    }
};

int warm()
{
    VantrelApp::Launcher::prepareApplication();
    auto running = VantrelApp::Launcher::launch();
    LibraryView* panel = nullptr;
    const bool done = waitFor([&] {
        panel = mainPanel(*running);
        return panel && pictured(*panel);
    }, 600000);
    IntegrationKit::ModuleRegistry::reset();
    std::_Exit(done ? 0 : 1);
}

} // namespace

int main(int argc, char** argv)
{
    const bool warming = argc > 1 && std::string(argv[1]) == "--warm";
    if (qgetenv("DISPLAY").isEmpty()) {
        std::fprintf(stderr, "LibraryPanelProgramBench needs an X display (run it under Xvfb)\n");
        return BenchExit::broken;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    std::unique_ptr<QTemporaryDir> scratch;
    if (!warming) {
        fs::path root;
        const QByteArray kept = qgetenv("LIBRARY_PANEL_BENCH_FOLDER");
        if (!kept.isEmpty()) {
            root = kept.toStdString();
        } else {
            scratch = std::make_unique<QTemporaryDir>();
            root = scratch->path().toStdString();
        }
        if (argc > 2) takeCount = std::max(1, std::atoi(argv[2]));
        // The marker names the count, so a kept folder of another count is made anew.
        const fs::path warmed = root / ("warm-" + std::to_string(takeCount));
        const bool made = fs::exists(warmed);
        for (const char* name : {"config", "data", "cache"}) fs::create_directories(root / name);
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((root / "config").string()));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "data").string()));
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((root / "cache").string()));
        qputenv("VANTREL_LIBRARY", QByteArray::fromStdString((root / "library").string()));
        if (!made) {
            std::printf("making %d take folders...\n", takeCount);
            std::fflush(stdout);
            for (const auto& entry : fs::directory_iterator(root))
                if (entry.path().filename().string().starts_with("warm")) fs::remove(entry.path());
            fs::remove_all(root / "library");
            makeLibrary(root / "library", root);
            std::printf("warming the picture cache in a first run...\n");
            std::fflush(stdout);
            QProcess first;
            first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            first.start(QString::fromLocal8Bit(argv[0]), {"--warm"});
            if (!first.waitForFinished(900000) || first.exitCode() != 0) {
                std::fprintf(stderr, "the warming run failed\n");
                return BenchExit::broken;
            }
            FoundationKit::writeFileAtomically(warmed, "");
        }
    }
    QApplication application(argc, argv);
    if (warming) return warm();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const double watched = argc > 3 ? std::max(0.2, std::atof(argv[3])) : 10;
    previousHandler = qInstallMessageHandler(countingHandler);

    // (d), (e): the start, until every row has its picture.
    VantrelApp::Launcher::prepareApplication();
    const double startWall = now();
    const double startCpu = threadCpu();
    auto running = VantrelApp::Launcher::launch();
    LibraryView* panel = nullptr;
    if (!waitFor([&] {
            panel = mainPanel(*running);
            return panel && pictured(*panel);
        }, 600000, 50)) {
        std::fprintf(stderr, "the pictures did not all come\n");
        return BenchExit::broken;
    }
    // Nothing is asked of the window after that: what it does on its own counts too.
    waitFor([] { return false; }, int(watched * 1000), 100);
    const double inflowWall = now() - startWall;
    const double inflowCpu = threadCpu() - startCpu;

    PaintStamp stamp;
    qApp->installEventFilter(&stamp);
    auto* list = panel->listView();
    auto* recordings = list->recordings();

    // (a): a second panel placed in a window of its own.
    startProfiling();
    std::vector<double> placeGui, placeLatency;
    auto module = std::dynamic_pointer_cast<LibraryModule>(
        IntegrationKit::ModuleRegistry::resolve<LibraryFeatureInterface::LibraryFeatureProtocol>());
    auto [never, neverFeed] = AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>>::makeStream(
        AsyncKit::BufferingPolicy::newest(1));
    (void)never;
    for (int round = 0; round < rounds; ++round) {
        auto place = std::make_shared<CoordinatorsKit::ScenePlace>("bench");
        QWidget window;
        window.resize(248, 900);
        auto* placeView = new CoordinatorsKit::PlaceView(place, &window);
        placeView->resize(248, 900);
        window.show();
        waitFor([] { return false; }, 200);
        LibraryFeatureInterface::LibraryHost host{
            [] {
                auto [stream, feed] = AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>>::makeStream(
                    AsyncKit::BufferingPolicy::newest(1));
                feed.yield(std::nullopt);
                return std::move(stream);
            },
            [](FoundationKit::Uuid) {}, [] {}};
        stamp.armWithin(&window);
        const double wall0 = now();
        const double cpu0 = threadCpu();
        auto coordinator = module->getLibraryCoordinator(place, host);
        coordinator->start();
        bool painted = waitFor([&] { return stamp.at != 0; }, 20000);
        if (painted) {
            trace("a", wall0, stamp.at);
            placeGui.push_back(stamp.cpu - cpu0);
            placeLatency.push_back(stamp.at - wall0);
        }
        stamp.within = nullptr;
        coordinator->finish(false);
        waitFor([] { return false; }, 300);
    }

    // (b): keystrokes in the search field, each narrowing or widening the list.
    std::vector<double> searchGui, searchLatency;
    list->header()->searchButton()->click();
    waitFor([&] { return list->searchField() != nullptr; }, 5000);
    auto* field = list->searchField()->field();
    field->setFocus();
    // Counted over the names the library holds now (a kept library carries earlier runs' renames).
    QStringList names;
    for (const auto& take : running->keeper->takes()) names << QString::fromStdString(take.name).toLower();
    const auto expected = [&names](const QString& text) {
        const QString needle = text.trimmed().toLower();
        std::size_t count = 0;
        for (const QString& name : names) count += name.contains(needle);
        return count;
    };
    const std::vector<std::pair<int, QString>> keys{{Qt::Key_1, "1"}, {Qt::Key_2, "2"}, {Qt::Key_3, "3"}, {Qt::Key_4, "4"},
                                                    {Qt::Key_Backspace, ""}, {Qt::Key_Backspace, ""},
                                                    {Qt::Key_Backspace, ""}, {Qt::Key_Backspace, ""}};
    QTest::keyClicks(field, "Take ");
    waitFor([&] { return recordings->list().entries->size() == expected("Take "); }, 10000);
    for (int round = 0; round < rounds; ++round) {
        for (const auto& [key, text] : keys) {
            const QString next = key == Qt::Key_Backspace ? field->text().chopped(1) : field->text() + text;
            const std::size_t count = expected(next);
            stamp.arm(recordings->viewport(), [recordings, count] { return recordings->list().entries->size() == count; });
            const double wall0 = now();
            const double cpu0 = threadCpu();
            QTest::keyClick(field, Qt::Key(key), Qt::NoModifier);
            if (waitFor([&] { return stamp.at != 0; }, 10000)) {
                searchGui.push_back(stamp.cpu - cpu0);
                searchLatency.push_back(stamp.at - wall0);
            } else {
                std::printf("search \"%s\": no painted list of %zu entries (%zu shown)\n", qPrintable(next), count,
                            recordings->list().entries->size());
            }
        }
    }
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    list->header()->searchButton()->click();
    waitFor([&] { return recordings->list().entries->size() == std::size_t(takeCount); }, 10000);

    // (c): Return in a rename of the first row.
    std::vector<double> renameGui, renameLatency;
    for (int round = 0; round < rounds; ++round) {
        const auto id = recordings->list().entries->front().id();
        panel->store().send(LibraryReducer::View{LibraryReducer::RenameStarted{id}});
        if (!waitFor([&] { return recordings->renameField() && recordings->renameField()->isVisible(); }, 5000)) break;
        auto* rename = recordings->renameField();
        const QString name = QString("Renamed %1").arg(round);
        rename->selectAll();
        QTest::keyClicks(rename, name);
        waitFor([] { return false; }, 100);
        stamp.arm(recordings->viewport(), [recordings, name] {
            return recordings->list().entries->front().main().name == name;
        });
        const double wall0 = now();
        const double cpu0 = threadCpu();
        QTest::keyClick(rename, Qt::Key_Return);
        if (waitFor([&] { return stamp.at != 0; }, 10000)) {
            trace("c", wall0, stamp.at);
            renameGui.push_back(stamp.cpu - cpu0);
            renameLatency.push_back(stamp.at - wall0);
        }
    }
    qApp->removeEventFilter(&stamp);
    // The least a rename's Return can cost the GUI thread: the list painted once as it stands.
    std::vector<double> listPaint;
    for (int round = 0; round < rounds; ++round) {
        const double cpu0 = threadCpu();
        recordings->viewport()->repaint();
        listPaint.push_back(threadCpu() - cpu0);
        waitFor([] { return false; }, 50);
    }

    const auto ratio = [](const std::vector<double>& values) { return median(values) / frameSeconds; };
    std::printf("%d takes, warm picture cache, %d rounds\n", takeCount, rounds);
    const double aGui = ratio(placeGui), aLat = ratio(placeLatency);
    const double bGui = ratio(searchGui), bLat = ratio(searchLatency);
    const double cGui = ratio(renameGui), cLat = ratio(renameLatency);
    const double d = inflowCpu / inflowWall;
    std::printf("(a) panel placed, first paint:   GUI %.3f (goal <= 0.25), latency %.3f (goal <= 2)\n", aGui, aLat);
    std::printf("(b) search keystroke, painted:   GUI %.3f (goal <= 0.25), latency %.3f (goal <= 1)  [%zu keys]\n",
                bGui, bLat, searchGui.size());
    std::printf("(c) rename Return, painted:      GUI %.3f (goal <= 0.25), latency %.3f (goal <= 1)  [%zu renames]\n",
                cGui, cLat, renameGui.size());
    std::printf("    floor, the list painted once as it stands: GUI %.3f\n", ratio(listPaint));
    std::printf("(d) GUI CPU / wall, to %.0f s after the pictures on screen: %.3f (goal <= 0.3)  [%.2f s of GUI "
                "time in %.2f s]\n",
                watched, d, inflowCpu, inflowWall);
    std::printf("(e) pictures made on the GUI thread: %d (goal 0)\n", picturesOnGui.load());
    BenchGoals goals("LibraryPanelProgramBench");
    goals.atMost("(a) panel placed, first paint: GUI time in frames", aGui, 0.25);
    goals.atMost("(a) panel placed, first paint: latency in frames", aLat, 2);
    goals.atMost("(b) search keystroke painted: GUI time in frames", bGui, 0.25);
    goals.atMost("(b) search keystroke painted: latency in frames", bLat, 1);
    goals.atMost("(c) rename Return painted: GUI time in frames", cGui, 0.25);
    goals.atMost("(c) rename Return painted: latency in frames", cLat, 1);
    goals.atMost("(d) GUI CPU / wall while the pictures come", d, 0.3);
    goals.atMost("(e) pictures made on the GUI thread", picturesOnGui.load(), 0);
    const int status = goals.end();
    std::fflush(stdout);
    IntegrationKit::ModuleRegistry::reset();
    std::_Exit(status);
}
