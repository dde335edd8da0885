// Two sound lanes painted across 1,920 points at device scale 2, bars on every block, while a volume drag lays
// the lane again after every event (the edit engine's answer stood in by laying the new level at once).
// Prints the time per paint of both lanes as a share of a 60 Hz frame: goal at most 0.1 on 8 cores.
// Usage: SoundLanePaintBench [events, default 300]. Runs offscreen.

#include "BenchGoals.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/UI/Sounds/SoundLaneView.h>
#include <EditorFeature/UI/Sounds/SoundLevels.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace EditorFeature;
using Sounds = SoundsReducer;

namespace {

constexpr double frameBudget = 1.0 / 60;
// The sound, the reel piece and the duration share this length, and the microphone's cuts add up
// to it (20 × 30 s), so a change here needs a change to those cuts.
constexpr double tenMinutes = 600;

// The drag names its part by an id made apart from the lanes, so one index has to give the same id
// on each call. The first byte is the index plus one: 1 to 20 for the parts used here.
FoundationKit::Uuid benchPart(int i)
{
    FoundationKit::Uuid id;
    id.bytes[0] = std::uint8_t(i + 1);
    return id;
}

// The computer's sound uncut; the microphone cut into 20 parts of 30 s, about 95 points each.
SoundsPart benchLanes(double heldVolume)
{
    OwnSoundPart system;
    system.kind = OwnSoundKind::system;
    system.parts = {{FoundationKit::Uuid{}, 0, tenMinutes, 0.8}};
    OwnSoundPart mic;
    mic.kind = OwnSoundKind::microphone;
    mic.isCut = true;
    // Part 7, from 210 s to 240 s, is the one being dragged; the rest stay at 0.75.
    for (int i = 0; i < 20; ++i) mic.parts.push_back({benchPart(i), i * 30.0, (i + 1) * 30.0, i == 7 ? heldVolume : 0.75});
    return {{system, mic}, std::nullopt};
}

TrackFrame benchFrame()
{
    TrackFrameInput input;
    input.reel = ReelMap{{ReelPiece{0, tenMinutes, 0}}};
    input.duration = tenMinutes;
    input.fps = 60;
    input.width = 1920;
    return TrackFrameMapper().map(input);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is built, so this has to come before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is no number reads as 0 and becomes 10, which also keeps the division by the count
    // sound.
    const int events = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;

    StoreKit::Store<Sounds> store(Sounds::State::make(FoundationKit::Uuid{{0x42}}), Sounds{},
                                  [](StoreKit::DependencyValues& values) {
        // Answers done without laying anything, so the loop below has to send the new lanes
        // itself.
        values.set(ChangeRecordingUseCase{[](RecordingChange, FoundationKit::Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> {
            co_return ChangeOutcome::done();
        }});
        values.set(SeekUseCase{[](double) -> AsyncKit::Task<void> { co_return; }});
    });
    std::vector<float> peaks(360000);
    for (std::size_t i = 0; i < peaks.size(); ++i) peaks[i] = float(std::fabs(std::sin(double(i) * 0.013)));
    store.send(Sounds::Internal{Sounds::Pictured{{{OwnSoundKind::system, peaks}, {OwnSoundKind::microphone, peaks}}}});
    const TrackFrame frame = benchFrame();
    store.send(Sounds::Internal{Sounds::Laid{benchLanes(0.5), frame}});

    // Declared after the store, so the window and its lane views are destroyed before it.
    QWidget window;
    window.resize(1920, 2 * SoundLaneView::rowHeight);
    auto* stack = new QVBoxLayout(&window);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(new SoundLaneView(store.view(), OwnSoundKind::system));
    stack->addWidget(new SoundLaneView(store.view(), OwnSoundKind::microphone));
    window.show();
    QApplication::processEvents();

    // Twice the pixels each way, with the ratio set to match: the painter still works in points
    // and the window fills the canvas.
    QImage canvas(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    double painting = 0;
    const FoundationKit::Uuid held = benchPart(7);
    for (int i = 0; i < events; ++i) {
        // Swings between 4.9 and 21.1, starting at 13, one full swing in about 63 events, so the
        // level differs from one paint to the next.
        const double y = 4 + 18 * (0.5 + 0.45 * std::sin(i * 0.1));
        store.send(Sounds::View{Sounds::PartVolumeDragged{OwnSoundKind::microphone, held, y, 5}});
        store.send(Sounds::Internal{Sounds::Laid{benchLanes(SoundLevels::volumeAt(y)), frame}});
        // Work queued by the two sends runs here, before the clock starts; only the fill and the
        // render are timed.
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        window.render(&painter);
        // Ended inside the timed stretch, so finishing the drawing counts too.
        painter.end();
        painting += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    store.send(Sounds::View{Sounds::PartVolumeLetGo{}});
    QApplication::processEvents();

    const double perPaint = painting / events;
    // For example, 300 paints in 0.15 s are 500 us each, a share of 0.03; the goal of 0.1 is about
    // 1,667 us.
    const double share = perPaint / frameBudget;
    std::printf("two lanes at scale 2 during a volume drag: %.1f us a paint = %.3f of a 60 Hz frame (goal at most 0.1) %s\n",
                perPaint * 1e6, share, share <= 0.1 ? "met" : "MISSED");
    BenchGoals goals("SoundLanePaintBench");
    // The limit stands here and in the printed line's text and test; change them together.
    goals.atMost("two lanes at scale 2 during a volume drag, a paint of a 60 Hz frame", share, 0.1);
    return goals.end();
}
