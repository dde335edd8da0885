// The angle tracks of four angles with 300 filmstrip stills each, on tracks 1,920 points wide: one relayout (the
// track, name and options models, as the angles reducer makes them on every lay-out) against painting the four
// rows offscreen once, in the same run. Goal: the relayout at most 0.25 of the paint.
// Usage: AngleTracksBench [rounds, default 5]: the best round of each counts. Runs offscreen.

#include "BenchGoals.h"

#include <EditorFeature/UI/Angles/AngleNameViewModel.h>
#include <EditorFeature/UI/Angles/AngleTrackView.h>
#include <EditorFeature/UI/Angles/AngleTrackViewModel.h>
#include <EditorFeature/UI/Angles/AnglesPart.h>

#include <DesignKit/AppColor.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace EditorFeature;

namespace {

constexpr double length = 600;
constexpr int angles = 4;
constexpr int stills = 300;

// Each angle plays its own 0...580 s from 10 s on and shows in three pieces.
EditedRecording fourAngles()
{
    EditedRecording recording;
    recording.fps = 30;
    recording.duration = length;
    for (int i = 0; i < angles; ++i) {
        AngleLane lane;
        lane.file = "angle-" + std::to_string(i) + ".mov";
        lane.name = "Camera " + std::to_string(i + 2);
        lane.matched = true;
        lane.spans = {{10, 590, 0}};
        lane.offset = 10;
        lane.reaches = {{10, 590}};
        for (int p = 0; p < 3; ++p) {
            const double start = 40 + p * 180 + i * 10;
            lane.pieces.push_back({FoundationKit::Uuid::random(), start, start + 60});
        }
        recording.angles.push_back(std::move(lane));
    }
    return recording;
}

// 300 stills of 160 × 90 pixels over each angle's own time, each its own picture as the player hands them over.
std::map<std::string, std::vector<StillViewModel>> fourStrips(const AnglesPart& part)
{
    std::map<std::string, std::vector<StillViewModel>> strips;
    for (const AngleLanePart& lane : part.lanes) {
        auto& strip = strips[lane.file];
        for (int s = 0; s < stills; ++s) {
            auto image = std::make_shared<QImage>(160, 90, QImage::Format_ARGB32_Premultiplied);
            image->fill(QColor::fromHsv((s * 7) % 360, 120, 200));
            const double step = 580.0 / stills;
            strip.push_back({s * step, (s + 1) * step, Picture{std::move(image)}});
        }
    }
    return strips;
}

template <class Work>
double best(int rounds, int calls, Work work)
{
    double fastest = 1e9;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) work();
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return fastest / calls;
}

volatile std::size_t sink;

} // namespace

int main(int argc, char** argv)
{
    BenchGoals goals("AngleTracksBench");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const AnglesPart part = AnglesPartMapper().map(fourAngles());
    const auto strips = fourStrips(part);
    TrackFrame frame;
    frame.duration = length;
    frame.width = 1920;
    frame.drawn = TimeScale(length, 1920);
    frame.plain = frame.drawn;
    const std::optional<std::string> open = part.files[1];

    const AngleTrackViewModelMapper trackMapper;
    const AngleNameViewModelMapper nameMapper;
    const AngleOptionsViewModelMapper optionsMapper;
    const double relayout = best(rounds, 50, [&] {
        const auto names = nameMapper.map({part, open});
        const auto options = optionsMapper.map({part, open, std::nullopt});
        const auto tracks = trackMapper.map({part, frame, strips, std::nullopt});
        sink = names.size() + (options ? 1 : 0) + tracks.tracks.size();
    });

    const AngleTracksViewModel model = trackMapper.map({part, frame, strips, std::nullopt});
    std::size_t drawnStills = 0;
    for (const auto& track : model.tracks) drawnStills += track.reaches.at(0).stills.size();
    QImage row(1920, AngleTrackView::rowHeight, QImage::Format_ARGB32_Premultiplied);
    const QRectF whole(0, 0, 1920, AngleTrackView::rowHeight);
    const double paint = best(rounds, 5, [&] {
        for (const AngleTrackViewModel& track : model.tracks) {
            row.fill(DesignKit::AppColor::canvas());
            QPainter painter(&row);
            AngleTrackView::paintTrack(painter, track, {}, whole);
        }
        sink = std::size_t(row.pixel(500, 20));
    });

    const double ratio = relayout / paint;
    const bool met = goals.atMost("relayout / paint", ratio, 0.25);
    std::printf("four angles, %d stills each (%zu laid), 1920 points\n", stills, drawnStills);
    std::printf("relayout (track, name and options models): %.1f us\n", relayout * 1e6);
    std::printf("painting the four rows offscreen once: %.1f us\n", paint * 1e6);
    std::printf("relayout / paint: %.3f (goal at most 0.25) %s\n", ratio, met ? "met" : "MISSED");
    return goals.end();
}
