// Two ratios of the added sounds' lanes, each against a reference from the same run:
// 1. Mapping a 2-hour clip with a peak every 10 ms, divided by mapping a 10 s clip, both filling a 1,920-point
//    view at the same pace (the long one scrolled to its middle): goal at most 2, the cost following the
//    visible width and not the clip's length.
// 2. One lay-out of 20 clips on 4 lanes through the clips' store (section, lanes and the drag's copy), divided
//    by painting those four lanes offscreen once at device scale 1: goal at most 0.25.
// Usage: ClipLanesBench [rounds, default 200]. Runs offscreen.

#include "BenchGoals.h"

#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/UI/Clips/ClipLaneView.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace EditorFeature;
using Clips = ClipsReducer;

namespace {

using BenchClock = std::chrono::steady_clock;

FoundationKit::Uuid benchId(int kind, int i)
{
    FoundationKit::Uuid id;
    id.bytes[0] = std::uint8_t(kind);
    id.bytes[1] = std::uint8_t(i + 1);
    return id;
}

std::vector<float> benchPeaks(std::size_t count)
{
    std::vector<float> peaks(count);
    for (std::size_t i = 0; i < peaks.size(); ++i) peaks[i] = float(std::fabs(std::sin(double(i) * 0.013)));
    return peaks;
}

// The best of a few timed runs of `rounds` calls, per call.
double benchTime(int rounds, const std::function<void()>& work)
{
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = BenchClock::now();
        for (int i = 0; i < rounds; ++i) work();
        best = std::min(best, std::chrono::duration<double>(BenchClock::now() - start).count() / rounds);
    }
    return best;
}

// One clip from 0 lasting `seconds` on a recording as long, viewed 1,920 points wide at the pace that fits 10 s.
ClipsTrackInput benchOneClip(double seconds, std::vector<float> peaks)
{
    EditedRecording recording;
    recording.duration = seconds;
    recording.reel = ReelMap{{ReelPiece{0, seconds, 0}}};
    const FoundationKit::Uuid clip = benchId(1, 0), lane = benchId(2, 0);
    recording.clips = {{clip, "long", 0, seconds, 0, seconds, lane, 0.8, false}};
    recording.lanes = {lane};
    TrackFrame frame;
    frame.duration = seconds;
    frame.width = 1920;
    const double pace = (1920 - 28) / 10.0;
    const double offset = std::max(0.0, seconds / 2 * pace - 960);
    frame.drawn = TimeScale(seconds, 1920, 1, offset, {}, pace);
    return {ClipsPartMapper{}.map(recording), frame, {{clip, std::move(peaks)}}, std::nullopt};
}

// 20 clips of 60 s, five on each of 4 lanes, across a 20-minute recording fitted to 1,920 points.
ClipsPart benchTwentyClips(std::map<FoundationKit::Uuid, std::vector<float>>& waveforms)
{
    EditedRecording recording;
    recording.duration = 1200;
    recording.reel = ReelMap{{ReelPiece{0, 1200, 0}}};
    for (int lane = 0; lane < 4; ++lane) recording.lanes.push_back(benchId(2, lane));
    for (int i = 0; i < 20; ++i) {
        const FoundationKit::Uuid id = benchId(1, i);
        recording.clips.push_back({id, "clip", i * 55.0, 60, 0, 60, benchId(2, i % 4), 0.4 + 0.03 * i, i == 5});
        waveforms[id] = benchPeaks(6000);
    }
    return ClipsPartMapper{}.map(recording);
}

TrackFrame benchFrame(int selected)
{
    TrackFrame frame;
    frame.duration = 1200;
    frame.width = 1920;
    frame.drawn = TimeScale(1200, 1920);
    frame.selection = EditorSelection::clip(benchId(1, selected));
    return frame;
}

} // namespace

int main(int argc, char** argv)
{
    BenchGoals goals("ClipLanesBench");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    const ClipsTrackViewModelMapper mapper;

    const ClipsTrackInput shortClip = benchOneClip(10, benchPeaks(1000));
    const ClipsTrackInput longClip = benchOneClip(7200, benchPeaks(720000));
    std::size_t bars = 0;
    const double shortTime = benchTime(rounds, [&] { bars += mapper.map(shortClip).lanes[0].blocks[0].bars.size(); });
    const double longTime = benchTime(rounds, [&] { bars += mapper.map(longClip).lanes[0].blocks[0].bars.size(); });
    const double mapRatio = longTime / shortTime;
    std::printf("map of a 2-hour clip: %.1f us, of a 10 s clip: %.1f us (%zu and %zu bars): ratio %.2f (goal at most 2) %s\n",
                longTime * 1e6, shortTime * 1e6, mapper.map(longClip).lanes[0].blocks[0].bars.size(),
                mapper.map(shortClip).lanes[0].blocks[0].bars.size(), mapRatio, mapRatio <= 2 ? "met" : "MISSED");

    StoreKit::Store<Clips> store(Clips::State::make(FoundationKit::Uuid{{0x42}}), Clips{},
                                 [](StoreKit::DependencyValues& values) {
        values.set(ChangeRecordingUseCase{[](RecordingChange, FoundationKit::Uuid, EditStep) -> AsyncKit::Task<ChangeOutcome> {
            co_return ChangeOutcome::done();
        }});
    });
    std::map<FoundationKit::Uuid, std::vector<float>> waveforms;
    const ClipsPart part = benchTwentyClips(waveforms);
    store.send(Clips::Internal{Clips::Pictured{waveforms}});
    store.send(Clips::Internal{Clips::Laid{part, benchFrame(0)}});

    QWidget window;
    window.resize(1920, 4 * ClipLaneView::rowHeight);
    auto* stack = new QVBoxLayout(&window);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (int lane = 0; lane < 4; ++lane) stack->addWidget(new ClipLaneView(store.view(), benchId(2, lane)));
    window.show();
    QApplication::processEvents();

    // Each lay-out picks another clip, so the lanes' model really changes.
    int selected = 0;
    const double layTime = benchTime(rounds, [&] {
        selected = (selected + 1) % 20;
        store.send(Clips::Internal{Clips::Laid{part, benchFrame(selected)}});
    });
    QApplication::processEvents();
    QImage canvas(window.size(), QImage::Format_ARGB32_Premultiplied);
    const double paintTime = benchTime(rounds, [&] {
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        window.render(&painter);
    });
    const double layRatio = layTime / paintTime;
    std::printf("lay-out of 20 clips on 4 lanes: %.1f us, painting the lanes once: %.1f us: ratio %.3f (goal at most 0.25) %s\n",
                layTime * 1e6, paintTime * 1e6, layRatio, layRatio <= 0.25 ? "met" : "MISSED");
    goals.atMost("map of a 2-hour clip / of a 10 s clip", bars > 0 ? mapRatio : -1, 2);
    goals.atMost("lay-out of 20 clips / painting the lanes once", layRatio, 0.25);
    return goals.end();
}
