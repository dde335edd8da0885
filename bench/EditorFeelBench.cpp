// The editor as a hand feels it: the whole program on a display of its own (Xvfb with openbox, and a sound server
// unless one is given) opens a made take of 30 minutes at 1080p60 with 200 pieces, 60 zooms, two angles and three
// sound lanes, and xdotool drives it: playing, zooming the tracks in, dragging a piece's end for 5 s, scrolling the
// tracks to their start and then from end to end, zooming them out, and dragging the pointer size slider's knob to
// either end of its track. The program logs its input events and painted frames (VANTREL_FRAME_LOG); for each
// gesture this prints the time from each input event (the X server's stamp) to the next frame painted: the 50th and
// 99th percentile, the worst, and the inputs answered later than a frame at 60 Hz. Playing, it prints the 60 Hz
// frames the window and the stage missed. Goals, each gesture: 99th percentile <= 16.7 ms, none over 50 ms; playing:
// <= 1 % of frames late. Run it pinned (taskset -c 2,3): the display and the sound server it starts share the
// program's processors. Ends 0 when every goal is met, 1 when one is missed, 2 when its set-up failed. With
// EDITOR_FEEL_BENCH_PICTURES naming a folder, a picture of the screen after each gesture and the frame log are kept
// there. With EDITOR_FEEL_BENCH_ON_DISPLAY=1 it runs on the display it was given (DISPLAY), which must then be a
// display of its own with a window manager, as scripts/bench-once gives each benchmark.
//
//   EditorFeelBench [seconds played] [take minutes] [seconds of a drag] [picture height]   (20, 30, 5 and 1080
//                                            unless given; the smallest run, to see it work: 0.4 0.5 0.05 180)

#include "BenchExit.h"
#include "BenchGoals.h"
#include "PlayerBenchSupport.h"

#include "VantrelApp/Launcher.h"

#include <AsyncKit/Cores.h>

#include <DesignKit/DotSlider.h>
#include <EditorFeature/UI/Pieces/PiecesTrackView.h>
#include <EditorFeature/UI/Stage/StageView.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <MediaKit/PreviewSurface.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <cstdint>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

long long nowMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

std::string loadText()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five;
    file >> one >> five;
    return one + " " + five;
}

// The helper programs this run starts before the application exists, ended when it ends.
class Helpers {
public:
    ~Helpers()
    {
        for (auto it = pids_.rbegin(); it != pids_.rend(); ++it) kill(*it, SIGTERM);
        for (auto it = pids_.rbegin(); it != pids_.rend(); ++it) waitpid(*it, nullptr, 0);
    }

    // Starts a program with its output to `log` (or to the pipe `outTo`, when given); false when it cannot.
    bool start(const std::vector<std::string>& words, const fs::path& log, int outTo = -1,
               const std::vector<std::string>& extraEnvironment = {})
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (outTo >= 0)
            posix_spawn_file_actions_adddup2(&actions, outTo, 1);
        else
            posix_spawn_file_actions_adddup2(&actions, 2, 1);
        std::vector<char*> argv;
        for (const auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> environment(extraEnvironment);
        for (char** e = environ; *e; ++e) environment.push_back(*e);
        std::vector<char*> envp;
        for (auto& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed) return false;
        pids_.push_back(pid);
        return true;
    }

private:
    std::vector<pid_t> pids_;
};

bool commandSays(const std::string& command, const std::string& words)
{
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    std::string said;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
    pclose(pipe);
    return said.find(words) != std::string::npos;
}

bool waitSimply(const std::function<bool()>& done, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (done()) return true;
        usleep(50000);
    }
    return done();
}

bool startSound(Helpers& helpers, const fs::path& work);

// A display, a window manager and (when none is given) a sound server of this run's own.
bool startDisplay(Helpers& helpers, const fs::path& work)
{
    const char* given = std::getenv("DISPLAY");
    if (given && *given && std::getenv("EDITOR_FEEL_BENCH_ON_DISPLAY")) return startSound(helpers, work);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    if (!helpers.start({"Xvfb", "-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"},
                       work / "xvfb.log", pipeFds[1])) {
        std::fprintf(stderr, "Xvfb could not be started\n");
        return false;
    }
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (number.empty()) {
        std::fprintf(stderr, "Xvfb did not start (see %s)\n", (work / "xvfb.log").c_str());
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    if (!helpers.start({"openbox"}, work / "openbox.log") ||
        !waitSimply([] { return commandSays("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null", "window id #"); }, 20000)) {
        std::fprintf(stderr, "openbox did not start\n");
        return false;
    }
    return startSound(helpers, work);
}

// A sound server of this run's own, unless one is given (PULSE_SERVER).
bool startSound(Helpers& helpers, const fs::path& work)
{
    if (std::getenv("PULSE_SERVER")) return true;
    const fs::path pulse = work / "pulse";
    fs::create_directories(pulse / "runtime");
    fs::create_directories(pulse / "home");
    fs::permissions(pulse / "runtime", fs::perms::owner_all);
    {
        std::ofstream config(pulse / "default.pa");
        config << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << (pulse / "native").string() << "\n"
               << "load-module module-null-sink sink_name=vsink rate=48000 channels=2\n"
               << "set-default-sink vsink\n";
    }
    if (!helpers.start({"pulseaudio", "-n", "-F", (pulse / "default.pa").string(), "--exit-idle-time=-1",
                        "--daemonize=no"},
                       work / "pulse.log", -1,
                       {"XDG_RUNTIME_DIR=" + (pulse / "runtime").string(), "HOME=" + (pulse / "home").string()}) ||
        !waitSimply([&] { return fs::exists(pulse / "native"); }, 10000)) {
        std::fprintf(stderr, "PulseAudio did not start\n");
        return false;
    }
    setenv("PULSE_SERVER", ("unix:" + (pulse / "native").string()).c_str(), 1);
    return true;
}

// Runs the ffmpeg commands side by side; true when every one ended well.
bool ffmpeg(const std::vector<QStringList>& commands)
{
    std::vector<std::unique_ptr<QProcess>> running;
    for (const auto& arguments : commands) {
        running.push_back(std::make_unique<QProcess>());
        running.back()->start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + arguments);
    }
    bool done = true;
    for (auto& p : running)
        done = p->waitForFinished(600000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && done;
    return done;
}

QString text(const fs::path& path) { return QString::fromStdString(path.string()); }

// The angles' picture rate: the stage shows as many of their pictures a second as they have.
constexpr int angleRate = 30;

// The take: two seconds of pictures and two sounds encoded once and copied end to end to its length, two
// angles made the same way, an added sound, a pointer track, 200 pieces and 60 placed zooms.
bool makeTake(const fs::path& library, double seconds, int height)
{
    std::printf("making a %.0f s %dp60 take: 200 pieces, 60 zooms, two angles, three sound lanes...\n", seconds, height);
    const fs::path folder = library / "Feel bench.vantrel";
    const fs::path work = library.parent_path() / "making";
    fs::create_directories(folder / "audio");
    fs::create_directories(work);
    const QString loops = QString::number(int(std::ceil(seconds / 2)) - 1), length = QString::number(seconds);
    // The added sound: a minute, or a third of a take under three minutes (its encoding is most of a short
    // take's making).
    const double bed = std::min(60.0, seconds / 3);
    // The three encodings side by side, then the two copies end to end.
    if (!ffmpeg({{"-f", "lavfi", "-i", "testsrc2=size=" + PlayerBench::pictureSize(height) + ":rate=60:duration=2", "-f", "lavfi", "-i",
                  "sine=frequency=440:sample_rate=48000:duration=2", "-f", "lavfi", "-i",
                  "sine=frequency=660:sample_rate=48000:duration=2", "-map", "0:v", "-map", "1:a", "-map", "2:a",
                  "-c:v", "libx264", "-preset", "veryfast", "-crf", "32", "-pix_fmt", "yuv420p", "-g", "120", "-c:a",
                  "aac", text(work / "screen.mov")},
                 {"-f", "lavfi", "-i",
                  "testsrc=size=" + PlayerBench::pictureSize(height / 3) + ":rate=" + QString::number(angleRate) +
                      ":duration=2",
                  "-c:v", "libx264", "-preset",
                  "veryfast", "-crf", "32", "-pix_fmt", "yuv420p", "-g", "60", text(work / "angle.mp4")},
                 {"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=48000:duration=" + QString::number(bed), "-c:a", "aac",
                  text(folder / "audio" / "bed.m4a")}}) ||
        !ffmpeg({{"-stream_loop", loops, "-i", text(work / "screen.mov"), "-map", "0", "-c", "copy", "-t", length,
                  text(folder / "screen.mov")},
                 {"-stream_loop", loops, "-i", text(work / "angle.mp4"), "-c", "copy", "-t", length,
                  text(folder / "angle-1.mp4")}}))
        return false;
    fs::copy_file(folder / "angle-1.mp4", folder / "angle-2.mp4");
    fs::remove_all(work);

    RodeDid::CursorTrack track;
    for (int i = 0; i <= int(seconds * 10); ++i) {
        const double t = i / 10.0;
        track.t.push_back(t);
        track.x.push_back(0.5 + 0.3 * std::sin(t / 7));
        track.y.push_back(0.5 + 0.3 * std::cos(t / 5));
    }
    track.looks.push_back({0, RodeDid::CursorKind::arrow, std::nullopt});
    track.write(folder / "cursor.json");

    RodeDid::Take take;
    take.name = "Feel bench";
    take.folder = folder;
    take.duration = seconds;
    take.fps = 60;
    take.source.width = take.source.pixelWidth = PlayerBench::pictureWidth(height);
    take.source.height = take.source.pixelHeight = height;
    take.sound = RodeDid::Sound{true, true};
    // 200 pieces: 199 cuts of a fifth of a second (less in a short take), evenly spread.
    std::vector<RodeDid::Cut> cuts;
    for (int n = 1; n < 200; ++n) {
        RodeDid::Cut cut;
        cut.start = seconds * n / 200;
        cut.end = cut.start + std::min(0.2, seconds / 2000);
        cuts.push_back(cut);
    }
    take.cuts = cuts;
    RodeDid::ZoomStyle zoom;
    for (int n = 0; n < 60; ++n) {
        RodeDid::ZoomStyle::Placed placed;
        placed.start = seconds * (n + 0.2) / 60;
        placed.end = placed.start + seconds / 60 * 0.5;
        placed.scale = 1.5 + (n % 3) * 0.5;
        zoom.placed.push_back(placed);
    }
    take.zoom = zoom;
    // Two angles, each seen in ten stretches of its own.
    std::vector<RodeDid::Angle> angles;
    for (int a = 0; a < 2; ++a) {
        RodeDid::Angle angle("angle-" + std::to_string(a + 1) + ".mp4", "Angle " + std::to_string(a + 1), seconds,
                             PlayerBench::pictureWidth(height / 3), height / 3, 0, false, false, std::nullopt);
        for (int n = 0; n < 10; ++n) {
            RodeDid::Angle::Piece piece;
            piece.start = seconds * (n + 0.1 + 0.4 * a) / 10;
            piece.end = piece.start + seconds / 10 * 0.3;
            angle.pieces.push_back(piece);
        }
        angles.push_back(angle);
    }
    take.angles = angles;
    RodeDid::Mix mix;
    RodeDid::Mix::Clip clip;
    clip.file = "bed.m4a";
    clip.name = "Bed";
    clip.start = seconds * 0.1;
    clip.duration = bed;
    mix.clips.push_back(clip);
    take.mix = mix;
    RodeDid::TakeLibrary::save(take);
    return true;
}

// Turns the event loop, never sleeping on the GUI thread, until `done` holds or the time is up.
bool turnUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer since;
    since.start();
    while (!done()) {
        if (since.elapsed() > milliseconds) return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void turnFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs xdotool with the words given while the event loop keeps turning.
bool xdotool(const QStringList& words)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start("xdotool", words);
    if (!process.waitForStarted(10000)) return false;
    if (process.state() != QProcess::NotRunning) loop.exec();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList moveTo(QPoint at) { return {"mousemove", QString::number(at.x()), QString::number(at.y())}; }

QStringList pauseFor(double seconds) { return {"sleep", QString::number(seconds, 'f', 3)}; }

// The moves of a hand going from one point to another in `seconds`, a step every 1/60 s.
QStringList steps(QPoint from, QPoint to, double seconds)
{
    QStringList words;
    const int count = std::max(1, int(std::lround(seconds * 60)));
    for (int n = 1; n <= count; ++n) {
        words += moveTo(from + (to - from) * n / count);
        words += pauseFor(1.0 / 60);
    }
    return words;
}

template <class T>
T* shown(QWidget* window, const std::function<bool(T*)>& accept = [](T*) { return true; })
{
    for (auto* found : window->findChildren<T*>())
        if (found->isVisible() && !found->visibleRegion().isEmpty() && accept(found)) return found;
    return nullptr;
}

QWidget* named(QWidget* window, const QString& name)
{
    return shown<QWidget>(window, [&](QWidget* w) { return w->objectName() == name; });
}

// The row is no QObject of its own kind to Qt: found by its name.
EditorFeature::PiecesTrackView* piecesRow(QWidget* window)
{
    return dynamic_cast<EditorFeature::PiecesTrackView*>(named(window, "piecesTrack"));
}

QPoint middleOf(QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

// What the program logged: inputs by the X server's time and frames, all in µs of CLOCK_MONOTONIC.
struct Logged {
    struct Input {
        long long at;  // the X server's stamp
        long long delivered;
        std::string kind;
    };
    struct Frame {
        long long began;
        long long painted;
    };
    std::vector<Input> inputs;
    std::vector<Frame> frames;
};

// The X server's 32-bit millisecond stamp as µs of CLOCK_MONOTONIC, near the delivery time.
long long serverMicroseconds(unsigned long long stamp, long long delivered)
{
    const long long deliveredMs = delivered / 1000;
    const unsigned long long behind = (unsigned long long)(std::uint32_t(deliveredMs) - std::uint32_t(stamp));
    return (deliveredMs - (long long)(std::uint32_t)behind) * 1000;
}

Logged readLog(const fs::path& file)
{
    Logged logged;
    std::ifstream in(file);
    std::string word;
    while (in >> word) {
        if (word == "input") {
            unsigned long long stamp = 0;
            long long delivered = 0;
            std::string kind;
            in >> stamp >> delivered >> kind;
            logged.inputs.push_back({serverMicroseconds(stamp, delivered), delivered, kind});
        } else if (word == "frame") {
            Logged::Frame frame{};
            in >> frame.began >> frame.painted;
            logged.frames.push_back(frame);
        } else {
            std::string rest;
            std::getline(in, rest);
        }
    }
    return logged;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::size_t(std::ceil(share * double(values.size() - 1)))];
}

constexpr double frameMs = 1000.0 / 60;

struct Gesture {
    std::string name;
    long long from = 0, to = 0;
};

// The figures of one gesture; true when its goals hold. An input is answered by the first frame begun after it
// was delivered; one that no frame follows before the gesture ends (a notch past the tracks' end) changed
// nothing: it is counted apart, not timed. A frame slower than the inputs answers several; each is timed to it.
BenchGoals feelGoals("EditorFeelBench");

bool report(const Gesture& gesture, const Logged& logged, bool& clockOff)
{
    std::vector<const Logged::Input*> inputs;
    for (const auto& input : logged.inputs) {
        if (input.delivered < gesture.from || input.delivered > gesture.to) continue;
        if (input.kind == "key" || input.kind == "keyup") continue;
        inputs.push_back(&input);
    }
    std::vector<double> waits, skew;
    int nothingNew = 0, late = 0;
    for (std::size_t n = 0; n < inputs.size(); ++n) {
        const Logged::Input& input = *inputs[n];
        skew.push_back(double(input.delivered - input.at) / 1000);
        const auto next = std::find_if(logged.frames.begin(), logged.frames.end(),
                                       [&](const Logged::Frame& frame) { return frame.began >= input.delivered; });
        if (next == logged.frames.end() || next->began > gesture.to) {
            ++nothingNew;
            continue;
        }
        const long long since = clockOff ? input.delivered : input.at;
        const double wait = double(next->painted - since) / 1000;
        waits.push_back(wait);
        if (wait > frameMs) ++late;
    }
    // The stamps are on the X server's clock: were they not near the delivery times, the delivery is used.
    const double skewMedian = percentile(skew, 0.5);
    if (!clockOff && (skewMedian < -2 || skewMedian > 1000)) {
        std::printf("  (the X server's stamps are %.1f ms from the delivery: timed from the delivery instead)\n",
                    skewMedian);
        clockOff = true;
        return report(gesture, logged, clockOff);
    }
    const double p50 = percentile(waits, 0.5), p99 = percentile(waits, 0.99),
                 worst = waits.empty() ? 0 : *std::max_element(waits.begin(), waits.end());
    const bool met = feelGoals.atMost(gesture.name + ": 99th percentile, ms", waits.empty() ? -1 : p99, frameMs) &
                     feelGoals.atMost(gesture.name + ": worst, ms", waits.empty() ? -1 : worst, 50);
    std::printf("%-22s %5zu inputs  p50 %6.1f ms  p99 %6.1f ms  worst %6.1f ms  late at 60 Hz %4d (%.1f %%)%s  "
                "input to delivery p50 %.1f ms%s\n",
                gesture.name.c_str(), waits.size(), p50, p99, worst, late,
                100.0 * late / double(std::max<std::size_t>(1, waits.size())),
                nothingNew ? (", " + std::to_string(nothingNew) + " showed nothing new").c_str() : "", skewMedian,
                met ? "" : "  MISSED (goal p99 <= 16.7 ms, none over 50 ms)");
    return met;
}

// Keeps when the stage presented each picture of the player, and whether it was an angle's; and every picture
// it drew and every time it painted, to count them against a gesture's inputs.
class StageWatch : public QObject {
public:
    struct Shown {
        long long host;
        double item;
        bool angle;
    };
    std::vector<Shown> shown;
    struct Drawn {
        long long host;
        double time;  // the take time drawn
        const void* live;
        double item;
    };
    std::vector<Drawn> drawn;
    std::vector<long long> painted;

    void watch(MediaKit::PreviewSurface* surface)
    {
        if (!surface || watched_.count(surface)) return;
        watched_.insert(surface);
        surface->installEventFilter(this);
        connect(surface, &MediaKit::PreviewSurface::pictureDrawn, this, [this, surface = QPointer(surface)] {
            if (!surface || !surface->drawn()) return;
            const auto& s = *surface->drawn();
            drawn.push_back({nowMicroseconds(), s.time, s.live ? static_cast<const void*>(s.live->data()) : nullptr,
                             s.liveTime});
            if (s.live) shown.push_back({nowMicroseconds(), s.liveTime, s.liveIsAngle});
        });
    }

    // Pictures drawn and paints in a gesture's time, per input it had.
    void tell(const Gesture& gesture, const Logged& logged) const
    {
        long inputs = 0, pictures = 0, paints = 0, samePicture = 0;
        for (const auto& input : logged.inputs)
            if (input.delivered >= gesture.from && input.delivered <= gesture.to && input.kind == "move") ++inputs;
        const void* last = nullptr;
        for (const auto& d : drawn) {
            if (d.host < gesture.from || d.host > gesture.to) continue;
            ++pictures;
            if (d.live && d.live == last) ++samePicture;
            last = d.live;
        }
        for (long long at : painted)
            if (at >= gesture.from && at <= gesture.to) ++paints;
        const double per = double(std::max(1L, inputs));
        std::printf("  the stage: %ld pictures drawn (%.2f an input, %ld of them with the source picture the one "
                    "before had), %ld paints (%.2f an input) for %ld moves\n",
                    pictures, pictures / per, samePicture, paints, paints / per, inputs);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted.push_back(nowMicroseconds());
        return QObject::eventFilter(watched, event);
    }

private:
    std::set<const void*> watched_;
};

} // namespace

int main(int argc, char** argv)
{
    const double played = argc > 1 ? std::max(0.25, std::atof(argv[1])) : 20;
    const double minutes = argc > 2 ? std::max(0.5, std::atof(argv[2])) : 30;
    const double dragging = argc > 3 ? std::max(0.05, std::atof(argv[3])) : 5;
    const int height = PlayerBench::pictureHeight(argc, argv, 4);
    // The pause around each gesture, so that one's frames are not counted in the next: shorter with a drag
    // under half a second, the run that only shows the bench works.
    const int settle = int(std::min(300.0, dragging * 600));
    // Zoomed in 30 notches (17 times), the tracks are some 17 windows wide: a shorter drag zooms less, and so
    // has less to scroll.
    const QString notches = QString::number(std::clamp(int(std::lround(dragging * 6)), 1, 30));
    // A scroll's round of notches, and the wait after it: fewer and shorter with a drag under half a second.
    const QString scrollNotches = QString::number(std::clamp(int(std::lround(dragging * 50)), 5, 25));
    const int scrollRest = std::min(100, settle);
    // xdotool rests 100 ms after a click before it ends; the shortest run's clicks do not.
    const QStringList click = dragging < 0.5 ? QStringList{"click", "--delay", "0", "1"} : QStringList{"click", "1"};
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string loadBefore = loadText();

    QTemporaryDir scratch;  // under TMPDIR
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder\n");
        return BenchExit::broken;
    }
    const fs::path root = scratch.path().toStdString();
    for (const char* name : {"home", "config", "data", "cache", "state", "library", "display"})
        fs::create_directories(root / name);
    Helpers helpers;
    if (!startDisplay(helpers, root / "display")) return BenchExit::broken;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    setenv("VANTREL_LIBRARY", (root / "library").c_str(), 1);
    const fs::path frameLog = root / "frames.log";
    setenv("VANTREL_FRAME_LOG", frameLog.c_str(), 1);
    QElapsedTimer making;
    making.start();
    if (!makeTake(root / "library", minutes * 60, height)) {
        std::fprintf(stderr, "ffmpeg could not make the take\n");
        return BenchExit::broken;
    }
    std::printf("made in %.1f s\n", double(making.elapsed()) / 1000);

    int status = BenchExit::broken;
    {
        QApplication application(argc, argv);
        VantrelApp::Launcher::prepareApplication();
        auto running = VantrelApp::Launcher::launch();
        status = [&]() -> int {
            QWidget* window = running->window;
            if (!turnUntil([&] { return window->isVisible(); }, 30000)) {
                std::fprintf(stderr, "the window did not show\n");
                return BenchExit::broken;
            }
            const QString id = QString::number(window->winId());
            xdotool({"windowsize", "--sync", id, "1500", "1000"});
            xdotool({"windowactivate", "--sync", id});
            if (!turnUntil([&] { return named(window, "piecesTrack") && named(window, "playButton"); }, 60000)) {
                std::fprintf(stderr, "the editor did not open the take\n");
                return BenchExit::broken;
            }
            // xdotool's keys come from the server's XTest keyboard: the first one it sends makes that the keyboard
            // in use, and the window manager and the program's toolkit then read the keymap afresh, some 10 ms of
            // both processors, which a person's keyboard, long in use, never costs. One key before anything is
            // timed does that.
            xdotool({"key", "shift"});
            // A person starts once the editor has settled: no frame painted for a second (for less in the
            // shortest run, as its pauses; or six drags' time gone).
            const auto lastFrame = [&] {
                const auto logged = readLog(frameLog);
                return logged.frames.empty() ? 0LL : logged.frames.back().painted;
            };
            turnUntil([&] { return nowMicroseconds() - lastFrame() > settle * 1000000LL / 300; }, int(dragging * 6000));

            auto* stage = shown<EditorFeature::StageView>(window);
            auto* pieces = piecesRow(window);
            QWidget* play = named(window, "playButton");
            QWidget* lanes = named(window, "trackContent");
            if (!stage || !pieces || !play || !lanes) {
                std::fprintf(stderr, "the editor shows no stage, pieces, lanes or play button\n");
                return BenchExit::broken;
            }
            StageWatch stageWatch;
            stageWatch.watch(stage->surface());

            std::vector<Gesture> gestures;
            const auto begin = [&](const std::string& name) {
                turnFor(settle);
                gestures.push_back({name, nowMicroseconds(), 0});
            };
            // EDITOR_FEEL_BENCH_PICTURES names a folder for a picture of the screen after each gesture.
            const QByteArray picturesTo = qgetenv("EDITOR_FEEL_BENCH_PICTURES");
            const auto end = [&] {
                turnFor(settle);
                gestures.back().to = nowMicroseconds();
                if (picturesTo.isEmpty()) return;
                QString name = QString::fromStdString(gestures.back().name).replace(QRegularExpression("[^a-z]+"), "-");
                QGuiApplication::primaryScreen()->grabWindow(0).save(QString(picturesTo) + "/" + name + ".png");
            };
            bool driven = true;

            // Playing: a click on play, the take plays, a click pauses it.
            xdotool(moveTo(middleOf(play)));
            begin("playing");
            driven &= xdotool(click);
            const long long playFrom = nowMicroseconds();
            turnFor(int(played * 1000));
            const long long playTo = nowMicroseconds();
            driven &= xdotool(click);
            end();

            // Zooming in: Ctrl and the wheel over the lanes.
            const QPoint overLanes = middleOf(lanes);
            xdotool(moveTo(overLanes));
            begin("zooming in");
            driven &= xdotool({"keydown", "ctrl", "click", "--repeat", notches, "--delay", "50", "4", "keyup", "ctrl"});
            end();
            turnFor(settle * 7 / 3);

            // A piece's end grip near the middle of the lanes, dragged later and back for 5 s. The editor may
            // have made its rows anew meanwhile: the row is looked up again.
            pieces = piecesRow(window);
            if (!pieces) {
                std::fprintf(stderr, "no pieces track after zooming\n");
                return BenchExit::broken;
            }
            const int band = pieces->height() - 24;
            std::optional<QPoint> grip;
            const int middle = pieces->mapFromGlobal(overLanes).x();
            for (int dx = 0; dx < pieces->width() / 2 && !grip; ++dx) {
                for (int x : {middle + dx, middle - dx}) {
                    const auto hit = pieces->hit(QPointF(x, band));
                    if (hit && hit->kind == EditorFeature::PiecesTrackView::Hit::Kind::grip) {
                        grip = pieces->mapToGlobal(QPoint(x, band));
                        break;
                    }
                }
            }
            if (!grip) {
                std::fprintf(stderr, "no piece's end grip found on the pieces track\n");
                return BenchExit::broken;
            }
            // Into its own piece (a start grip rightwards, an end grip leftwards), at most half way to the
            // piece's other grip, so that each step changes the piece.
            const QPoint gripInRow = pieces->mapFromGlobal(*grip);
            const auto pressed = pieces->hit(QPointF(gripInRow.x(), band));
            const int way = pressed && pressed->opens ? 1 : -1;
            int room = 240;
            bool overBody = false;
            for (int d = 1; d < 240; ++d) {
                const auto hit = pieces->hit(QPointF(gripInRow.x() + way * d, band));
                const bool isGrip = hit && hit->kind == EditorFeature::PiecesTrackView::Hit::Kind::grip;
                if (!isGrip) overBody = true;
                if (isGrip && overBody) {
                    room = d;
                    break;
                }
            }
            const QPoint reach(way * std::max(4, room / 2), 0);
            std::printf("dragging piece %d's %s grip %d points into it and back, the piece %d points wide\n",
                        pressed ? pressed->index : -1, way > 0 ? "start" : "end", std::abs(reach.x()), room);
            const fs::path folder = root / "library" / "Feel bench.vantrel";
            const auto cutsNow = [&] {
                const auto take = RodeDid::TakeLibrary::read(folder);
                return take && take->cuts ? *take->cuts : std::vector<RodeDid::Cut>{};
            };
            const auto cutsBefore = cutsNow();
            xdotool(moveTo(*grip));
            turnFor(settle);
            begin("dragging a piece's end");
            {
                QStringList words{"mousedown", "1"};
                words += steps(*grip, *grip + reach, dragging / 2);
                words += steps(*grip + reach, *grip + reach / 4, dragging / 2);
                words += QStringList{"mouseup", "1"};
                driven &= xdotool(words);
            }
            end();
            // What the drag left: the one cut whose side moved, as take.json holds it once saved.
            const auto tellCuts = [&] {
                std::vector<RodeDid::Cut> cutsAfter;
                turnUntil([&] { return (cutsAfter = cutsNow()) != cutsBefore; }, 5000);
                for (std::size_t n = 0; n < std::min(cutsBefore.size(), cutsAfter.size()); ++n) {
                    if (cutsBefore[n] == cutsAfter[n]) continue;
                    std::printf("the drag moved a cut from %.3f-%.3f s to %.3f-%.3f s\n", cutsBefore[n].start,
                                cutsBefore[n].end, cutsAfter[n].start, cutsAfter[n].end);
                    break;
                }
                if (cutsAfter == cutsBefore) std::printf("the drag left the cuts as they were\n");
            };
            // The editor saves a while after an edit: the shortest run, which only shows the bench works, looks
            // for the save after its other gestures instead of waiting for it here.
            const bool cutsLater = dragging < 0.5;
            if (!cutsLater) tellCuts();

            // Scrolling the tracks to their start, then to their end, a sideways notch at a time, each until a
            // picture of the pieces stays as it was.
            xdotool(moveTo(overLanes));
            QPointer<QWidget> row = piecesRow(window);
            const auto scrollAll = [&](const char* button) {
                for (int round = 0; round < 400; ++round) {
                    if (!row) row = piecesRow(window);
                    const QImage before = row ? row->grab().toImage() : QImage();
                    driven &= xdotool({"click", "--repeat", scrollNotches, "--delay", "16", button});
                    turnFor(scrollRest);
                    if (!row) row = piecesRow(window);
                    if (row && row->grab().toImage() == before) break;
                }
            };
            begin("scrolling to the start");
            scrollAll("6");
            end();
            begin("scrolling end to end");
            scrollAll("7");
            end();

            // Zooming out.
            begin("zooming out");
            driven &= xdotool({"keydown", "ctrl", "click", "--repeat", notches, "--delay", "50", "5", "keyup", "ctrl"});
            end();

            // The pointer's size slider, on the pointer tab: its knob to the right end, the left end, the middle.
            if (QWidget* tab = named(window, "railButton.cursor")) {
                xdotool(moveTo(middleOf(tab)));
                xdotool(click);
            }
            DesignKit::DotSlider* slider = nullptr;
            turnUntil([&] {
                slider = shown<DesignKit::DotSlider>(window, [](auto* s) { return s->objectName() == "cursorSize"; });
                return slider != nullptr;
            }, 10000);
            if (!slider) {
                std::fprintf(stderr, "no pointer size slider shown\n");
                return BenchExit::broken;
            }
            const double at = DesignKit::DotSlider::fraction(slider->value(), slider->range());
            const QPoint knob = slider->mapToGlobal(QPoint(int(std::lround(at * slider->width())), slider->height() / 2));
            // The knob's ends are the track's, a little inside the slider: a move beyond them changes nothing, and
            // the next frame painted (the pointer's preview runs all the while) would be timed as its answer.
            const auto range = slider->range();
            const auto valueAt = [&](int x) { return DesignKit::DotSlider::valueAt(x, slider->width(), range); };
            int rightX = slider->width() - 1, leftX = 0;
            while (rightX > 0 && valueAt(rightX - 1) == range.upper) --rightX;
            while (leftX < slider->width() - 1 && valueAt(leftX + 1) == range.lower) ++leftX;
            const QPoint right = slider->mapToGlobal(QPoint(rightX, slider->height() / 2));
            const QPoint left = slider->mapToGlobal(QPoint(leftX, slider->height() / 2));
            xdotool(moveTo(knob));
            turnFor(settle);
            begin("pointer size slider");
            {
                QStringList words{"mousedown", "1"};
                words += steps(knob, right, dragging / 5);
                words += steps(right, left, dragging * 2 / 5);
                words += steps(left, knob, dragging / 5);
                words += QStringList{"mouseup", "1"};
                driven &= xdotool(words);
            }
            end();
            turnFor(settle * 5 / 3);
            if (cutsLater) tellCuts();

            if (!driven) {
                std::fprintf(stderr, "xdotool failed\n");
                return BenchExit::broken;
            }

            const Logged logged = readLog(frameLog);
            if (!picturesTo.isEmpty()) {
                fs::copy_file(frameLog, fs::path(picturesTo.toStdString()) / "frames.log", fs::copy_options::overwrite_existing);
                std::ofstream windows(fs::path(picturesTo.toStdString()) / "gestures.txt");
                for (const auto& gesture : gestures) windows << gesture.from << " " << gesture.to << " " << gesture.name << "\n";
                std::ofstream stageLog(fs::path(picturesTo.toStdString()) / "stage.log");
                for (const auto& d : stageWatch.drawn)
                    stageLog << "drawn " << d.host << " " << d.time << " " << d.live << " " << d.item << "\n";
                for (long long at : stageWatch.painted) stageLog << "painted " << at << "\n";
            }
            std::printf("load %s before, %s now; %d usable processors; %zu inputs and %zu frames logged\n",
                        loadBefore.c_str(), loadText().c_str(), AsyncKit::usableCores(),
                        logged.inputs.size(), logged.frames.size());
            bool met = true, clockOff = false;
            for (const auto& gesture : gestures) {
                met = report(gesture, logged, clockOff) && met;
                if (gesture.name == "dragging a piece's end") stageWatch.tell(gesture, logged);
            }

            // Playing: the window's frames at 60 Hz, and the pictures the stage presented.
            long windowFrames = 0, windowMissed = 0;
            long long last = 0;
            double longest = 0;
            for (const auto& frame : logged.frames) {
                if (frame.painted < playFrom + 200000 || frame.painted > playTo) continue;
                if (last) {
                    const double gap = double(frame.painted - last) / 1000;
                    longest = std::max(longest, gap);
                    windowMissed += std::max(0L, std::lround(gap / frameMs) - 1);
                }
                ++windowFrames;
                last = frame.painted;
            }
            // The stage's pictures against the source's own: the take's 60 a second, an angle's 30. Each stretch
            // of one source is counted by its rate, from the last picture before it (or its own first) to its last.
            long shownPictures = 0, due = 0;
            std::set<long> pictures;
            long long firstShown = 0, lastShown = 0, endOfLast = 0;
            bool angle = false;
            const auto closeStretch = [&] {
                if (!firstShown) return;
                const double rate = angle ? angleRate : 60;
                const long long from = endOfLast ? endOfLast : firstShown;
                due += std::lround(double(lastShown - from) / 1e6 * rate) + (endOfLast ? 0 : 1);
                shownPictures += long(pictures.size());
                pictures.clear();
                firstShown = 0;
                endOfLast = lastShown;
            };
            for (const auto& picture : stageWatch.shown) {
                if (picture.host < playFrom + 200000 || picture.host > playTo) continue;
                if (firstShown && picture.angle != angle) closeStretch();
                if (!firstShown) firstShown = picture.host;
                angle = picture.angle;
                lastShown = picture.host;
                pictures.insert(std::lround(picture.item * (angle ? angleRate : 60)));
            }
            closeStretch();
            const long stageMissed = std::max(0L, due - shownPictures);
            const double windowShare = double(windowMissed) / double(std::max(1L, windowFrames + windowMissed));
            const double stageShare = double(stageMissed) / double(std::max(1L, due));
            const bool playMet =
                feelGoals.atMost("playing: window frames missed at 60 Hz, %", windowFrames > 0 ? 100 * windowShare : -1,
                                 1) &
                feelGoals.atMost("playing: stage pictures missed, %", due > 0 ? 100 * stageShare : -1, 1);
            std::printf("playing %.0f s: window frames %ld, missed at 60 Hz %ld (%.2f %%), longest gap %.1f ms; "
                        "stage pictures %ld of %ld due (missed %.2f %%)%s\n",
                        double(playTo - playFrom) / 1e6, windowFrames, windowMissed, 100 * windowShare, longest,
                        shownPictures, due, 100 * stageShare, playMet ? "" : "  MISSED (goal <= 1 % late)");
            const int judged = feelGoals.end();
            return met && playMet ? judged : BenchExit::missed;
        }();
        running.reset();
        IntegrationKit::ModuleRegistry::reset();
    }
    return status;
}
