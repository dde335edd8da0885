// The playhead's report while playing: the playback reducer's `moved` with both view models rebuilt, on a
// recording of an hour with 8 angles of 250 pieces each and a reel of 2,001 pieces, the tracks magnified 4
// times. Reports come every 1/30 s; the mean time per report as a share of that interval has a goal of 0.01
// or below.
// Usage: PlayheadBench [rounds, default 5]: the best round counts.

#include "BenchGoals.h"

#include <EditorFeature/UI/Playback/PlaybackReducer.h>
#include <EditorFeature/UI/Playback/PlayheadPartMapper.h>
#include <EditorFeature/UI/TrackViews/TrackFrame.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace EditorFeature;

namespace {

constexpr double hour = 3600;
constexpr int reelPieces = 2001;
constexpr int angleCount = 8;
constexpr int anglePieces = 250;
constexpr double reportInterval = 1.0 / 30;
constexpr int reports = 3000;

FoundationKit::Uuid benchID(int kind, int i)
{
    FoundationKit::Uuid id;
    id.bytes[0] = static_cast<std::uint8_t>(kind);
    id.bytes[1] = static_cast<std::uint8_t>(i >> 8);
    id.bytes[2] = static_cast<std::uint8_t>(i);
    return id;
}

// Equal pieces, each after the first behind a cut that left 0.5 s out.
EditedRecording benchRecording()
{
    EditedRecording recording;
    recording.duration = hour;
    recording.fps = 60;
    const double step = hour / reelPieces;
    double at = 0;
    for (int i = 0; i < reelPieces; ++i) {
        ReelPiece piece;
        piece.from = i * step + (i == 0 ? 0 : 0.5);
        piece.to = (i + 1) * step;
        piece.at = at;
        at += piece.to - piece.from;
        recording.reel.pieces.push_back(piece);
    }
    recording.trim.isTrimmed = true;
    for (int a = 0; a < angleCount; ++a) {
        AngleLane angle;
        angle.file = "angle-" + std::to_string(a) + ".mov";
        angle.spans = {AngleSpan{0, hour, 0}};
        const double span = hour / anglePieces;
        for (int p = 0; p < anglePieces; ++p) {
            // Each angle shows over a different third of each stretch, so the eyes change as it plays.
            const double start = p * span + (a % 3) * span / 3;
            angle.pieces.push_back(AnglePiece{benchID(a + 1, p), start, start + span / 3});
        }
        recording.angles.push_back(angle);
    }
    return recording;
}

volatile std::size_t sink;

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const EditedRecording recording = benchRecording();

    TrackFrameInput frameInput;
    frameInput.reel = recording.reel;
    frameInput.duration = recording.duration;
    frameInput.fps = recording.fps;
    frameInput.width = 1200;
    frameInput.magnified = 4;
    for (const auto& angle : recording.angles) frameInput.angleFiles.push_back(angle.file);
    const TrackFrame frame = TrackFrameMapper().map(frameInput);

    const PlaybackReducer reducer;
    PlaybackReducer::State state;
    (void)reducer.reduce(state, PlaybackReducer::Internal{PlaybackReducer::Laid{
                                    PlayheadInputs{frame, PlayheadPartMapper().map(recording),
                                                   AimableZoom{benchID(99, 0), 100, 200}}}});

    double fastest = 1e9;
    std::size_t left = 0;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < reports; ++i) {
            const double t = 90 + i * reportInterval;
            auto effect = reducer.reduce(state, PlaybackReducer::Internal{PlaybackReducer::Moved{{t, true}}});
            sink = state.place.angleEyes.size() + state.view.clock.size();
            (void)effect;
        }
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        left = state.place.cuttableAnglePieces.size();
    }
    const double perReport = fastest / reports;
    const double share = perReport / reportInterval;
    std::printf("moved with both view models: %.1f us a report = %.5f of the report interval (goal 0.01 or "
                "below) %s [%zu angle pieces cuttable at the end]\n",
                perReport * 1e6, share, share <= 0.01 ? "met" : "MISSED", left);
    BenchGoals goals("PlayheadBench");
    goals.atMost("moved with both view models, a report / the report interval", share, 0.01);
    return goals.end();
}
