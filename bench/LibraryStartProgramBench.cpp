// The whole program started on an X display (run it under Xvfb) over a library of 5,000 take folders whose
// screen.mov are hard links to one 1 s video made by the ffmpeg command, beside a start over an empty library,
// each start a process of its own with its own settings and cache folders. Prints, measured in this run:
// (a) warm start (the pictures on screen already in the cache): the process's processor time from its launch
//     until 10 s after the list shows ÷ the same for the empty library: goal <= 2;
// (b) the longest stretch the GUI thread could not answer after the list shows (a probe posted to it from
//     another thread every few milliseconds, one at a time): goal <= 50 ms, for each start;
// (c) cold start (no picture in the cache): from the list showing until every row on screen has its picture:
//     goal <= 5 s; then 20 Page Down one every 30 ms (a held key): from the last until the list is painted
//     at its last place, goal <= 1 s, with the longest stretch of (b) during the scroll, and until the rows
//     on screen there have their pictures, goal <= 5 s.
// Usage: LibraryStartProgramBench [take folders, default 5000] [seconds watched after the list shows, default 10];
// the smallest run, to see it work: 40 0.2 (watched under a second: no warm start, and so no (a))
// With LIBRARY_START_BENCH_FOLDER naming a folder, the library is made there once and reused by later runs.
// `LibraryStartProgramBench --make-library <folder>` only makes the library (for profiling the real program).

#include "BenchExit.h"
#include "BenchGoals.h"
#include "VantrelApp/AppCoordinator.h"
#include "VantrelApp/Launcher.h"
#include "VantrelApp/MainWindowCoordinator.h"

#include <LibraryFeature/UI/LibraryView.h>
#include <LibraryFeature/UI/List/LibraryListView.h>
#include <LibraryFeature/UI/List/LibraryRecordingsView.h>

#include <CoordinatorsKit/ScenePlace.h>
#include <FoundationKit/AtomicFile.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace LibraryFeature;

namespace {

int takeCount = 5000;
double afterList = 10;

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const double launchedAt = now();

// User and system time of the whole process since it was started.
double processCpu()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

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

// Posts a probe to the GUI thread whenever the last one was answered, a few milliseconds apart, and keeps the
// longest wait for an answer: the longest the window could not have answered a click or a key.
class GuiProbe {
public:
    GuiProbe()
    {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            while (!stopping_) {
                answered_ = false;
                const double sent = now();
                QMetaObject::invokeMethod(qApp, [this] {
                    std::lock_guard lock(mutex_);
                    answered_ = true;
                    answer_.notify_all();
                }, Qt::QueuedConnection);
                answer_.wait(lock, [this] { return answered_ || stopping_; });
                const double waited = now() - sent;
                if (counting_) longest_ = std::max(longest_, waited);
                answer_.wait_for(lock, std::chrono::milliseconds(3), [this] { return stopping_; });
            }
        });
    }
    ~GuiProbe()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        answer_.notify_all();
        thread_.join();
    }
    // Starts counting afresh.
    void restart()
    {
        std::lock_guard lock(mutex_);
        counting_ = true;
        longest_ = 0;
    }
    double longest()
    {
        std::lock_guard lock(mutex_);
        return longest_;
    }

private:
    std::mutex mutex_;
    std::condition_variable answer_;
    bool answered_ = false;
    bool stopping_ = false;
    bool counting_ = false;
    double longest_ = 0;
    std::thread thread_;
};

LibraryView* mainPanel(const VantrelApp::Launcher::Running& running)
{
    const auto& side = running.app->mainWindow()->sidePlace();
    if (side->isEmpty()) return nullptr;
    return qobject_cast<LibraryView*>(side->scene()->content());
}

bool rowsInViewPictured(LibraryRecordingsView* recordings)
{
    const auto ids = recordings->rowIdsInView();
    if (ids.empty()) return false;
    std::size_t pictured = 0;
    for (const auto& entry : *recordings->list().entries) {
        if (std::find(ids.begin(), ids.end(), entry.main().id) == ids.end()) continue;
        if (!entry.main().picture) return false;
        ++pictured;
    }
    return pictured == ids.size();
}

// Marks the first paint of the list's rows from the moment it is armed. While `place` is set, every paint is
// kept in `paints`: when it was done and the place it painted.
class PaintStamp : public QObject {
public:
    QWidget* viewport = nullptr;
    std::function<bool()> ready = [] { return true; };
    double at = 0;
    std::function<int()> place;
    std::vector<std::pair<double, int>> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (place && watched == viewport && event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this, painted = place()] { paints.emplace_back(now(), painted); });
        if (at == 0 && watched == viewport && event->type() == QEvent::Paint && ready()) {
            QTimer::singleShot(0, this, [this] {
                if (at == 0) at = now();
            });
        }
        return false;
    }
};

// One start in this process; prints its figures as "name=value" lines on stdout.
int child(const std::string& mode)
{
    VantrelApp::Launcher::prepareApplication();
    GuiProbe probe;
    auto running = VantrelApp::Launcher::launch();
    const bool empty = mode == "empty";
    LibraryView* panel = nullptr;
    LibraryRecordingsView* recordings = nullptr;
    PaintStamp stamp;
    qApp->installEventFilter(&stamp);
    // The list shows: its rows (or the note of an empty library) painted.
    const bool shown = waitFor([&] {
        panel = mainPanel(*running);
        if (!panel || !panel->listView()) return false;
        recordings = panel->listView()->recordings();
        if (!stamp.viewport) {
            stamp.viewport = recordings->viewport();
            stamp.ready = [recordings, empty] { return empty || !recordings->list().entries->empty(); };
        }
        return stamp.at != 0;
    }, 120000, 2);
    if (!shown) {
        std::fprintf(stderr, "the list did not show\n");
        return BenchExit::broken;
    }
    const double listAt = stamp.at;
    probe.restart();
    std::printf("listShown=%.3f\n", listAt - launchedAt);
    if (mode == "cold") {
        const bool pictured = waitFor([&] { return rowsInViewPictured(recordings); }, 60000, 5);
        std::printf("picturesOnScreen=%.3f\n", pictured ? now() - listAt : -1.0);
        std::printf("longestAfterList=%.4f\n", probe.longest());
        probe.restart();
        auto* bar = recordings->verticalScrollBar();
        // Each paint while the keys come, with the place painted: the list is painted at a key's place within
        // the 30 ms to the next key, and with few takes it reaches its end before the last key.
        stamp.place = [bar] { return bar->value(); };
        double lastKey = 0;
        for (int page = 0; page < 20; ++page) {
            QTest::keyClick(recordings, Qt::Key_PageDown);
            lastKey = now();
            waitFor([] { return false; }, 30, 30);
        }
        stamp.place = nullptr;
        QCoreApplication::processEvents();
        const int target = bar->value();
        std::optional<double> paintedThere;
        bool thereBefore = false;
        for (const auto& [at, place] : stamp.paints) {
            if (place != target) continue;
            if (at < lastKey) thereBefore = true;
            else if (!paintedThere) paintedThere = at - lastKey;
        }
        // At its last place before that key: the last key moved nothing, and nothing is left to wait for.
        if (thereBefore) paintedThere = 0;
        if (!paintedThere) {
            stamp.at = 0;
            stamp.ready = [bar, target] { return bar->value() == target; };
            if (waitFor([&] { return stamp.at != 0; }, 10000, 1)) paintedThere = stamp.at - lastKey;
        }
        std::printf("scrollSettled=%.4f\n", paintedThere ? *paintedThere : -1.0);
        std::printf("settledBeforeLastKey=%d\n", thereBefore ? 1 : 0);
        std::printf("scrolledPages=%.1f\n", double(target) / std::max(1, recordings->viewport()->height()));
        const bool again = waitFor([&] { return rowsInViewPictured(recordings); }, 60000, 5);
        std::printf("picturesAfterScroll=%.3f\n", again ? now() - lastKey : -1.0);
        std::printf("longestInScroll=%.4f\n", probe.longest());
        // The rows at the top are kept for the warm start; the cache is written as each picture is made: a
        // second for the last. A run watched under a second has no warm start.
        if (afterList >= 1) waitFor([] { return false; }, 1000);
    } else {
        waitFor([] { return false; }, int(afterList * 1000), 100);
        std::printf("cpu=%.3f\n", processCpu());
        std::printf("longestAfterList=%.4f\n", probe.longest());
        std::printf("rows=%zu\n", recordings->list().entries->size());
    }
    std::fflush(stdout);
    qApp->removeEventFilter(&stamp);
    IntegrationKit::ModuleRegistry::reset();
    std::_Exit(0);
}

// Runs one start in a process of its own over `library`, with `cache` as its cache folder.
std::map<std::string, double> start(const char* program, const std::string& mode, const fs::path& root,
                                    const fs::path& library, const fs::path& cache)
{
    const fs::path config = root / ("config-" + mode);
    const fs::path data = root / ("data-" + mode);
    fs::remove_all(config);
    fs::remove_all(data);
    for (const auto& folder : {config, data, cache}) fs::create_directories(folder);
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
    environment.insert("XDG_DATA_HOME", QString::fromStdString(data.string()));
    environment.insert("XDG_CACHE_HOME", QString::fromStdString(cache.string()));
    environment.insert("VANTREL_LIBRARY", QString::fromStdString(library.string()));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardOutput);
    process.start(QString::fromLocal8Bit(program),
                  {"--child", QString::fromStdString(mode), QString::number(afterList), QString::number(takeCount)});
    std::map<std::string, double> figures;
    if (!process.waitForFinished(300000) || process.exitCode() != 0) {
        std::fprintf(stderr, "the %s start failed: %s\n", mode.c_str(), process.readAllStandardError().constData());
        return figures;
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0) figures[line.left(equals).toStdString()] = line.mid(equals + 1).toDouble();
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("DISPLAY").isEmpty()) {
        std::fprintf(stderr, "LibraryStartProgramBench needs an X display (run it under Xvfb)\n");
        return BenchExit::broken;
    }
    if (argc > 4 && std::string(argv[1]) == "--child") {
        afterList = std::atof(argv[3]);
        takeCount = std::atoi(argv[4]);
        qputenv("QT_QPA_PLATFORM", "xcb");
        QApplication application(argc, argv);
        return child(argv[2]);
    }
    QCoreApplication application(argc, argv);
    if (argc > 2 && std::string(argv[1]) == "--make-library") {
        if (argc > 3) takeCount = std::max(1, std::atoi(argv[3]));
        const fs::path library = argv[2];
        makeLibrary(library, library.parent_path());
        std::printf("%d take folders in %s\n", takeCount, library.c_str());
        return 0;
    }

    if (argc > 1) takeCount = std::max(1, std::atoi(argv[1]));
    if (argc > 2) afterList = std::max(0.2, std::atof(argv[2]));
    std::unique_ptr<QTemporaryDir> scratch;
    fs::path root;
    const QByteArray kept = qgetenv("LIBRARY_START_BENCH_FOLDER");
    if (!kept.isEmpty()) {
        root = kept.toStdString();
    } else {
        scratch = std::make_unique<QTemporaryDir>();
        root = scratch->path().toStdString();
    }
    fs::create_directories(root);
    // The marker names the count, so a kept folder of another count is made anew.
    const fs::path made = root / ("made-" + std::to_string(takeCount));
    if (!fs::exists(made)) {
        std::printf("making %d take folders...\n", takeCount);
        std::fflush(stdout);
        for (const auto& entry : fs::directory_iterator(root))
            if (entry.path().filename().string().starts_with("made")) fs::remove(entry.path());
        fs::remove_all(root / "library");
        makeLibrary(root / "library", root);
        FoundationKit::writeFileAtomically(made, "");
    }
    fs::remove_all(root / "empty-library");
    fs::create_directories(root / "empty-library");
    fs::remove_all(root / "cache");
    fs::remove_all(root / "cache-empty");

    // Watched under a second, the run only shows the bench works: the program starts twice, cold and over the
    // empty library, and the warm start (and with it (a)) is left out.
    const bool warmToo = afterList >= 1;
    std::printf("cold start over %d takes...\n", takeCount);
    std::fflush(stdout);
    auto cold = start(argv[0], "cold", root, root / "library", root / "cache");
    std::map<std::string, double> warm;
    if (warmToo) {
        std::printf("warm start over %d takes...\n", takeCount);
        std::fflush(stdout);
        warm = start(argv[0], "warm", root, root / "library", root / "cache");
    }
    std::printf("start over an empty library...\n");
    std::fflush(stdout);
    auto empty = start(argv[0], "empty", root, root / "empty-library", root / "cache-empty");
    if (cold.empty() || (warmToo && warm.empty()) || empty.empty()) return BenchExit::broken;

    std::printf("%d takes beside an empty library, %u cores\n", takeCount, std::thread::hardware_concurrency());
    BenchGoals goals("LibraryStartProgramBench");
    std::printf("(0) the list on screen after the start: cold %.2f s, warm %.2f s, empty %.2f s (goal <= 1)\n",
                cold["listShown"], warmToo ? warm["listShown"] : -1.0, empty["listShown"]);
    goals.atMost("(0) cold start, list on screen after launch, s", cold["listShown"], 1);
    if (warmToo) goals.atMost("(0) warm start, list on screen after launch, s", warm["listShown"], 1);
    if (warmToo) {
        const double ratio = warm["cpu"] / empty["cpu"];
        std::printf("(a) warm start, process CPU to %.0f s after the list: %.2f s ÷ %.2f s empty = %.2f (goal <= 2)\n",
                    afterList, warm["cpu"], empty["cpu"], ratio);
        goals.atMost("(a) warm start CPU / empty library's", ratio, 2);
        std::printf("(b) longest GUI stretch after the list: warm %.1f ms, cold %.1f ms, empty %.1f ms (goal <= 50)\n",
                    warm["longestAfterList"] * 1000, cold["longestAfterList"] * 1000, empty["longestAfterList"] * 1000);
        goals.atMost("(b) longest GUI stretch after the list, ms",
                     std::max({warm["longestAfterList"], cold["longestAfterList"], empty["longestAfterList"]}) * 1000,
                     50);
    } else {
        std::printf("(a) warm start: not measured (no warm start in a run watched under a second); empty library, "
                    "process CPU to %.1f s after the list %.2f s\n",
                    afterList, empty["cpu"]);
        goals.unmeasured("(a) warm start CPU / empty library's", "<=", 2, "watched under a second");
        std::printf("(b) longest GUI stretch after the list: cold %.1f ms, empty %.1f ms (goal <= 50)\n",
                    cold["longestAfterList"] * 1000, empty["longestAfterList"] * 1000);
        goals.atMost("(b) longest GUI stretch after the list, ms",
                     std::max(cold["longestAfterList"], empty["longestAfterList"]) * 1000, 50);
    }
    std::printf("(c) cold start, pictures on screen after the list: %.2f s (goal <= 5)\n", cold["picturesOnScreen"]);
    std::printf("    %.0f pages scrolled, settled %.3f s after the last key%s (goal <= 1), longest GUI stretch in "
                "it %.1f ms; its pictures on screen after %.2f s (goal <= 5)\n",
                cold["scrolledPages"], cold["scrollSettled"],
                cold["settledBeforeLastKey"] ? " (painted at its end before that key)" : "",
                cold["longestInScroll"] * 1000, cold["picturesAfterScroll"]);
    goals.atMost("(c) cold start, pictures on screen after the list, s", cold["picturesOnScreen"], 5);
    goals.atMost("(c) scroll settled after the last key, s", cold["scrollSettled"], 1);
    goals.atMost("(c) pictures on screen after the scroll, s", cold["picturesAfterScroll"], 5);
    return goals.end();
}
