// The whole program on an X display with a sound server (the test command's, or Xvfb, openbox and PulseAudio):
// the editor opens a synthetic 1080p60 take with its sound, and the "Record camera" card records the synthetic
// camera at 30 fps over it for 30 s as an overlay, the card and the stage showing the camera while the player
// plays. Prints, measured in this run:
// (a) camera pictures shown in the card ÷ those the recorder got from the camera meanwhile: goal ≥ 0.95;
// (b) the stage's late frames (take frames due while playing that it never presented) ÷ frames due: goal ≤ 0.01;
// (c) the GUI thread's processor time ÷ wall time while recording: goal ≤ 0.3;
// (d) the clip's first frame against the player's first shown frame, on the host clock, ÷ 1/30 s: goal ≤ 1.
// First, as a reference for (b) and (c), the take plays for up to 10 s with nothing recorded.
// Ends 0 when every goal is met, 1 when one is missed, 2 when its set-up failed.
//
//   EditorCameraBench [seconds] [take's picture height]   (30 and 1080 unless given; the smallest run, to see it
//                                                         work: 0.3 180)

#include "BenchExit.h"
#include "BenchGoals.h"
#include "PlayerBenchSupport.h"

#include "VantrelApp/Launcher.h"

#include <EditorFeature/Slots/CameraPreviewSlot.h>
#include <EditorFeature/UI/CameraCapture/CameraCaptureCardView.h>
#include <EditorFeature/UI/Stage/StageView.h>

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Cores.h>
#include <CaptureKit/CameraPreviewSurface.h>
#include <CaptureKit/SyntheticCamera.h>
#include <DesignKit/Chip.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/PreviewSurface.h>
#include <MediaKit/VideoReader.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>

#include <QApplication>
#include <QEventLoop>
#include <QEvent>
#include <QHashFunctions>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace fs = std::filesystem;
using EditorFeature::CameraCaptureCardView;

namespace {

double hostNow() { return AsyncKit::ContinuousClock::monotonicNow(); }

double threadCpu()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

// Runs the event loop until `done` holds (looked at every `every` ms) or the time is up. The loop itself waits,
// so the program's timers fire on time: sleeping between turns would hold every timer back as late as the sleep.
bool waitFor(const std::function<bool()>& done, int milliseconds, int every = 10)
{
    if (done()) return true;
    QEventLoop loop;
    QTimer end, look;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool met = false;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (!met && done()) {
            met = true;
            loop.quit();
        }
    });
    end.start(milliseconds);
    look.start(every);
    loop.exec();
    return met;
}

bool makeTake(const fs::path& library, double seconds, int height)
{
    std::printf("making a %.0f s %dp60 take with its sound...\n", seconds, height);
    std::fflush(stdout);
    const fs::path folder = library / "Camera bench.vantrel";
    fs::create_directories(folder);
    const QString length = QString::number(seconds);
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i",
                       "testsrc2=size=" + PlayerBench::pictureSize(height) + ":rate=60:duration=" + length, "-f", "lavfi", "-i",
                       "sine=frequency=440:sample_rate=48000:duration=" + length, "-f", "lavfi", "-i",
                       "sine=frequency=660:sample_rate=48000:duration=" + length, "-map", "0:v", "-map", "1:a",
                       "-map", "2:a", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "120",
                       "-c:a", "aac", QString::fromStdString((folder / "screen.mov").string())});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
    RodeDid::Take take;
    take.name = "Camera bench";
    take.folder = folder;
    take.duration = seconds;
    take.fps = 60;
    take.source.width = take.source.pixelWidth = PlayerBench::pictureWidth(height);
    take.source.height = take.source.pixelHeight = height;
    take.sound = RodeDid::Sound{true, true};
    RodeDid::TakeLibrary::save(take);
    return true;
}

template <class T>
T* findIn(QWidget* window, const std::function<bool(T*)>& accept = [](T*) { return true; })
{
    for (auto* found : window->findChildren<T*>())
        if (found->isVisible() && accept(found)) return found;
    return nullptr;
}

// Counts the pictures a camera view paints, each new picture once: the synthetic camera's pictures all differ,
// and a repaint of the same picture (the badge's clock over it) is not a new one.
class PaintCounter : public QObject {
public:
    int pictures = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QImage picture = static_cast<CaptureKit::CameraPictureView*>(watched)->picture();
            if (picture.isNull()) return false;
            const std::size_t content =
                qHashBits(picture.constBits(), std::size_t(picture.sizeInBytes()));
            if (content != last_) {
                last_ = content;
                ++pictures;
            }
        }
        return false;
    }

private:
    std::size_t last_ = 0;
};

// Keeps, for every picture the stage presents, when and which frame of the take.
class StageWatch : public QObject {
public:
    struct Shown {
        double host;
        double itemTime;
    };
    std::vector<Shown> shown;

    void watch(MediaKit::PreviewSurface* surface)
    {
        if (watched_.count(surface)) return;
        watched_.insert(surface);
        connect(surface, &MediaKit::PreviewSurface::pictureDrawn, this, [this, surface = QPointer(surface)] {
            if (surface && surface->drawn() && surface->drawn()->live) shown.push_back({hostNow(), surface->drawn()->liveTime});
        });
    }

protected:
    // The stage makes a new surface when the live camera comes: watched from its first picture.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            if (auto* surface = qobject_cast<MediaKit::PreviewSurface*>(static_cast<QChildEvent*>(event)->child()))
                watch(surface);
        }
        return false;
    }

private:
    std::set<const void*> watched_;
};

// Take frames due from the first presented after `startMoment` until `untilHost`, and those never presented.
std::pair<long, long> lateOf(const std::vector<StageWatch::Shown>& shown, double startMoment, double untilHost,
                             std::optional<StageWatch::Shown>* first = nullptr)
{
    std::optional<StageWatch::Shown> firstShown;
    std::set<long> presented;
    double lastItem = startMoment;
    for (const auto& picture : shown) {
        if (!firstShown && picture.itemTime > startMoment + 0.5 / 60) firstShown = picture;
        if (firstShown && picture.host <= untilHost) {
            presented.insert(std::lround(picture.itemTime * 60));
            lastItem = std::max(lastItem, picture.itemTime);
        }
    }
    if (first) *first = firstShown;
    long due = 0, late = 0;
    if (firstShown) {
        for (long i = std::lround(firstShown->itemTime * 60); i <= std::lround(lastItem * 60); ++i) {
            ++due;
            if (!presented.count(i)) ++late;
        }
    }
    return {late, due};
}

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("DISPLAY").isEmpty()) {
        std::fprintf(stderr, "EditorCameraBench needs an X display (run it under Xvfb)\n");
        return 2;
    }
    const double seconds = argc > 1 ? std::max(0.25, std::atof(argv[1])) : 30;
    // The pause before and after the reference: a second, or the recording's length when that is shorter.
    const int pause = int(std::min(1.0, seconds) * 1000);
    const int height = PlayerBench::pictureHeight(argc, argv, 2);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir scratch;
    const fs::path root = scratch.path().toStdString();
    for (const char* name : {"home", "config", "data", "cache", "state", "library"}) fs::create_directories(root / name);
    qputenv("HOME", QByteArray::fromStdString((root / "home").string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((root / "config").string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "data").string()));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((root / "cache").string()));
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString((root / "state").string()));
    qputenv("VANTREL_LIBRARY", QByteArray::fromStdString((root / "library").string()));
    qputenv("VANTREL_SYNTHETIC_CAMERA", "1");
    // The clip ends well before the take, so playback never stops it.
    const double reference = std::min(10.0, seconds);
    const double takeLength = reference + seconds + 4;
    if (!makeTake(root / "library", takeLength, height)) {
        std::fprintf(stderr, "ffmpeg could not make the take\n");
        return BenchExit::broken;
    }

    QApplication application(argc, argv);
    VantrelApp::Launcher::prepareApplication();
    auto running = VantrelApp::Launcher::launch();
    QWidget* window = running->window;
    if (!waitFor([&] { return window->isVisible(); }, 30000)) {
        std::fprintf(stderr, "the window did not show\n");
        return BenchExit::broken;
    }
    window->resize(1500, 1000);

    // The camera tab, and the card showing the synthetic camera chosen and live.
    CameraCaptureCardView* card = nullptr;
    if (!waitFor([&] {
            card = findIn<CameraCaptureCardView>(window);
            return card || findIn<QWidget>(window, [](QWidget* w) { return w->objectName() == "railButton.camera"; });
        }, 60000)) {
        std::fprintf(stderr, "the editor did not open the take\n");
        return BenchExit::broken;
    }
    if (!card) QTest::mouseClick(findIn<QWidget>(window, [](QWidget* w) { return w->objectName() == "railButton.camera"; }),
                                 Qt::LeftButton);
    if (!waitFor([&] {
            card = findIn<CameraCaptureCardView>(window);
            return card && !card->cameraChips().empty() && card->cameraChips()[0]->isChosen() &&
                   card->recordActionButton()->isEnabled() && card->previewBox()->surface()->isShowing() &&
                   !card->previewBox()->surface()->pictureView()->picture().isNull();
        }, 30000)) {
        std::fprintf(stderr, "the card never showed the synthetic camera live\n");
        return BenchExit::broken;
    }
    auto* stage = findIn<EditorFeature::StageView>(window);
    if (!stage) {
        std::fprintf(stderr, "no stage\n");
        return BenchExit::broken;
    }
    StageWatch stageWatch;
    stage->frame()->installEventFilter(&stageWatch);
    if (stage->surface()) stageWatch.watch(stage->surface());
    waitFor([] { return false; }, pause);

    // The reference: the same stage playing with no camera recorded, paused by the same button.
    auto* play = findIn<QWidget>(window, [](QWidget* w) { return w->objectName() == "playButton"; });
    if (!play) {
        std::fprintf(stderr, "no play button\n");
        return BenchExit::broken;
    }
    const std::size_t referenceFrom = stageWatch.shown.size();
    QTest::mouseClick(play, Qt::LeftButton);
    const double referenceCpu = threadCpu(), referenceAt = hostNow();
    waitFor([&] { return hostNow() >= referenceAt + reference; }, int(reference * 1000) + 10000, 20);
    const double referenceBusy = (threadCpu() - referenceCpu) / (hostNow() - referenceAt);
    const double referenceEnd = hostNow();
    QTest::mouseClick(play, Qt::LeftButton);
    const auto [referenceLate, referenceDue] =
        lateOf({stageWatch.shown.begin() + long(referenceFrom), stageWatch.shown.end()}, 0, referenceEnd);
    waitFor([] { return false; }, pause);

    // Record; the card's picture is counted from when the recorder writes the clip.
    const std::size_t shownBefore = stageWatch.shown.size();
    const double recordAt = hostNow();
    QTest::mouseClick(card->recordActionButton(), Qt::LeftButton);
    PaintCounter cardPaints;
    double countedFrom = 0;
    // Frames the recorder got from the camera, written or dropped by a busy encoder.
    std::int64_t capturedBefore = 0, captured = 0;
    QPointer<CaptureKit::CameraPictureView> counted;
    // The host-clock moment the recording's time 0 was given: when the player showed the start moment.
    std::optional<double> datedStart;
    if (!waitFor([&] {
            auto* feed = card->previewBox()->feedView();
            auto* slot = card->cameraSlot();
            if (slot && slot->writingFrom) datedStart = slot->writingFrom;
            // Counted from the clip's first picture: the camera shows before the clip is written.
            if (!counted && feed && feed->hostedView() && slot && slot->recorder && slot->recorder->framesWritten() > 0) {
                counted = feed->hostedView();
                counted->installEventFilter(&cardPaints);
                countedFrom = hostNow();
                capturedBefore = slot->recorder->framesWritten() + slot->recorder->framesDropped();
            }
            return counted && card->recordActionButton()->text().startsWith("Stop recording");
        }, 30000, 1)) {
        std::fprintf(stderr, "the recording did not start\n");
        return BenchExit::broken;
    }
    const double cpuFrom = threadCpu(), wallFrom = hostNow();
    waitFor([&] { return hostNow() >= recordAt + seconds; }, int(seconds * 1000) + 60000, 20);
    const double usedCpu = threadCpu() - cpuFrom, wall = hostNow() - wallFrom;
    const double stopAt = hostNow();
    if (counted) counted->removeEventFilter(&cardPaints);
    std::int64_t written = 0, dropped = 0;
    if (auto* slot = card->cameraSlot(); slot && slot->recorder) {
        written = slot->recorder->framesWritten();
        dropped = slot->recorder->framesDropped();
        captured = written + dropped - capturedBefore;
    }
    QTest::mouseClick(card->recordActionButton(), Qt::LeftButton);
    const fs::path folder = root / "library" / "Camera bench.vantrel";
    std::optional<RodeDid::Take> take;
    if (!waitFor([&] {
            take = RodeDid::TakeLibrary::read(folder);
            return take && take->webcam && card->recordActionButton()->text() == "Record again";
        }, 60000, 20)) {
        std::fprintf(stderr, "the clip was not attached\n");
        return BenchExit::broken;
    }
    const std::vector<StageWatch::Shown> shown(stageWatch.shown.begin() + long(shownBefore), stageWatch.shown.end());
    running.reset();
    // The features' modules go while the application and its threads still exist, as the program ends, never
    // among the static objects after it.
    IntegrationKit::ModuleRegistry::reset();

    // The clip's frames by the times the camera wrote into them.
    MediaKit::VideoReader clip(folder / take->webcam->file);
    std::optional<double> firstCaptured;
    int clipFrames = 0, inWindow = 0, unread = 0;
    while (auto sample = clip.next()) {
        ++clipFrames;
        const auto taken = CaptureKit::SyntheticCamera::readTime(sample->frame);
        if (!taken) {
            ++unread;
            continue;
        }
        if (!firstCaptured) firstCaptured = *taken;
        if (*taken >= countedFrom && *taken <= stopAt) ++inWindow;
    }

    // The stage while playing: from its first presented frame after the start to the stop.
    const double startMoment = take->webcam->offset;
    std::optional<StageWatch::Shown> firstShown;
    const auto [late, due] = lateOf(shown, startMoment, stopAt, &firstShown);
    long presented = due - late;

    std::printf("%d usable cores; clip %d frames (%d unread), %.2f s recorded; card counted from %.3f s after "
                "record, %d of the clip's frames captured in that while; stage presented %ld frames\n",
                AsyncKit::usableCores(), clipFrames, unread, MediaKit::MediaReader(folder / take->webcam->file).duration(), countedFrom - recordAt, inWindow,
                presented);
    std::printf("reference, playing without the camera for %.0f s: stage's late frames / due %ld / %ld = %.4f; "
                "GUI-thread CPU / wall %.3f\n",
                reference, referenceLate, referenceDue, double(referenceLate) / double(std::max(1L, referenceDue)),
                referenceBusy);
    const double shownShare = double(cardPaints.pictures) / double(std::max<std::int64_t>(1, captured));
    const double lateShare = double(late) / double(std::max(1L, due));
    const double busy = usedCpu / wall;
    BenchGoals goals("EditorCameraBench");
    goals.atLeast("(a) shown in the card / captured", shownShare, 0.95);
    goals.atMost("(b) stage's late frames / due", lateShare, 0.01);
    goals.atMost("(c) GUI-thread CPU / wall while recording", busy, 0.3);
    std::printf("(a) shown in the card / captured: %d / %lld = %.3f (goal >= 0.95)\n", cardPaints.pictures,
                (long long)captured, shownShare);
    std::printf("    the recorder wrote %lld pictures and dropped %lld for a busy encoder\n", (long long)written,
                (long long)dropped);
    std::printf("(b) stage's late frames / due: %ld / %ld = %.4f (goal <= 0.01)\n", late, due, lateShare);
    std::printf("(c) GUI-thread CPU / wall while recording: %.2f s / %.2f s = %.3f (goal <= 0.3)\n", usedCpu, wall,
                busy);
    if (firstCaptured && firstShown) {
        // Where the take's start moment was on the host clock, from the first frame the stage presented.
        const double origin = firstShown->host - (firstShown->itemTime - startMoment);
        const double apart = *firstCaptured - firstShown->host;
        std::printf("(d) clip's first frame - player's first shown frame: %+.1f ms / 33.3 ms = %.2f (goal <= 1); "
                    "against the start moment's place on the host clock %+.1f ms\n",
                    apart * 1000, std::abs(apart) * 30, (*firstCaptured - origin) * 1000);
        goals.atMost("(d) clip's first frame - player's first shown frame, in frames", std::abs(apart) * 30, 1);
        if (datedStart)
            std::printf("    the recording's time 0 (the player's clock at the start moment): %+.1f ms after the clip's "
                        "first frame, %+.1f ms before the stage's first shown frame\n",
                        (*datedStart - *firstCaptured) * 1000, (firstShown->host - *datedStart) * 1000);
        // How the stage's pictures followed the start: host time after the clip's first frame, and how far each
        // is into the take from the start moment.
        std::printf("    the stage's first pictures, ms after the clip's first frame / ms into the take:");
        int listed = 0;
        for (const auto& picture : shown) {
            if (picture.itemTime < startMoment - 0.5 / 60) continue;
            std::printf(" %+.0f/%.0f", (picture.host - *firstCaptured) * 1000, (picture.itemTime - startMoment) * 1000);
            if (++listed == 8) break;
        }
        std::printf("\n");
    } else {
        goals.atMost("(d) clip's first frame - player's first shown frame, in frames", -1, 1);
        std::printf("(d) not measured: %s\n", firstCaptured ? "the stage presented no frame while playing"
                                                            : "no time could be read in the clip's frames");
    }
    return goals.end();
}
