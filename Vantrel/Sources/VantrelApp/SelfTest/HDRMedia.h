#pragma once

#include <AsyncKit/Task.h>
#include <MediaKit/Frame.h>
#include <MediaKit/MediaWriter.h>
#include <RodeDid/Take.h>

#include <QSize>

#include <filesystem>

// The HDR checks' own media: the ramp picture, videos of it in the usual colours or in HLG or PQ, and an
// export of a take at fixed settings.
namespace VantrelApp::SelfTest {

// A grey ramp over a red ramp: column x has level x · 255 / (width − 1), the grey rows are the first height / 2.
// BGRA, tagged BT.709. Throws Importer::Failure::writing("no room for the picture") below 2 × 1.
MediaKit::Frame rampPicture(QSize size);

struct Ramp {
    MediaKit::MediaWriter::Video::Colours colours = MediaKit::MediaWriter::Video::Colours::bt709;
    QSize size{1920, 1080};
    bool sound = false;   // a 440 Hz tone, AAC 44.1 kHz stereo
    bool turned = false;  // shown a quarter turn clockwise
    int rate = 30;        // pictures a second, also the track's time scale
    double seconds = 2;   // Int(seconds × rate) pictures
};

// Writes the ramp movie (HEVC, every picture the ramp) at `at`, replacing what is there, and answers `at`. Throws
// Importer::Failure::writing for a rate below 1 or a length that is not finite (before anything is written) and
// for a write that does not complete (no file is left then). Blocks; the task form runs it on the pool.
std::filesystem::path writeRampVideo(const std::filesystem::path& at, const Ramp& ramp);
AsyncKit::Task<std::filesystem::path> rampVideo(std::filesystem::path at, MediaKit::MediaWriter::Video::Colours colours,
                                                QSize size, bool sound, bool turned, int rate, double seconds);

// The take exported by our exporter to `as` (replacing it): 30 pictures a second, H.264, its own size, with its
// sound, the default pointer style. Throws what the exporter throws.
std::filesystem::path writeExport(const RodeDid::Take& take, const std::filesystem::path& as);
AsyncKit::Task<std::filesystem::path> exportTake(RodeDid::Take take, std::filesystem::path as);

} // namespace VantrelApp::SelfTest
