#pragma once

#include "VantrelApp/SelfTest/ImportChecks.h"

#include <AsyncKit/Task.h>
#include <FoundationKit/Geometry.h>
#include <MediaKit/Importer.h>
#include <MediaKit/MediaReader.h>
#include <RodeDid/Take.h>

#include <QPointF>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Reading facts back from media files for the keeping and upright checks, and the keeping check itself.
namespace VantrelApp::SelfTest {

// Samples a second of the first sound track; 0 without one. Throws MediaKit::ReaderError for a file that can't be
// read.
double soundRate(const std::filesystem::path& of);

// The mean absolute difference per byte (0 to 255); 255 when the first is empty or the lengths differ.
double meanApart(const std::vector<std::uint8_t>& first, const std::vector<std::uint8_t>& second);

// Writes `to` (replacing it): the first video track of `of`, sample for sample as stored, shown a quarter turn.
// No sound. Throws Importer::Failure::notOne(name) without a video track, Importer::Failure::writing when the
// copy can't be made (no file is left then), and AsyncKit::CancellationError between samples.
void turnedCopy(const std::filesystem::path& of, const std::filesystem::path& to);

// Quarter turns the first video track is shown turned by; none without video or for a matrix that is no plain
// quarter turn. Throws MediaKit::ReaderError for a file that can't be read.
std::optional<int> turns(const std::filesystem::path& of);

// The first video track's size as stored, not turned; 0 × 0 without video. Throws MediaKit::ReaderError.
FoundationKit::Size size(const std::filesystem::path& of);

// Where the second file's picture lies in the first's.
struct Placed {
    bool isFitted = false;
    double pictureWidth = 0, pictureHeight = 0, frameWidth = 0, frameHeight = 0;

    // Both fill the same frame.
    static Placed same() { return {}; }
    // The second's picture (width × height) scaled whole into the first's frame and centred.
    static Placed fitted(double pictureWidth, double pictureHeight, double frameWidth, double frameHeight)
    {
        return {true, pictureWidth, pictureHeight, frameWidth, frameHeight};
    }
    // The point of the first picture that shows point `p` (fractions) of the second.
    QPointF inFirst(QPointF p) const;
};

// The largest brightness difference at (0.5, 0.5), (0.3, 0.3), (0.7, 0.3), (0.3, 0.7) and (0.7, 0.7) of the
// second picture against the first where `placed` has it; both upright, at zero tolerance. 255 when either
// picture can't be made. Never throws.
int apart(const std::filesystem::path& of, double at, const std::filesystem::path& from, double fromAt,
          const Placed& placed);

// The sample points of apart, in order.
const std::vector<QPointF>& apartPoints();

// What the keeping check's HEVC half measures.
struct KeepingMeasures {
    RodeDid::Take drawn;      // "Drawn kept"
    RodeDid::Take kept;       // brought in with the built-in proof
    RodeDid::Take rewritten;  // brought in with a proof made to fail
    double sourceRate = 0;
    double keptSeconds = 0, rewriteSeconds = 0;
    std::vector<MediaKit::Importer::Stamp> sourceStamps, keptStamps, rewrittenStamps;
    std::vector<std::string> newEntries;      // of the library folder during the second import
    std::vector<std::string> rewrittenFiles;  // in the second import's folder
    int soundTracks = 0;
    std::optional<MediaKit::MediaReader::SoundTrack> sound;  // the kept file's first sound track
    double level = 0;
    std::vector<std::string> readings;  // "0.5→1"
    bool allGood = true;
    double worst = 0;
};
Finding judgeKeptPicture(const KeepingMeasures& measures);
Finding judgeKeptSound(const KeepingMeasures& measures);
Finding judgeRewritten(const KeepingMeasures& measures);
Finding judgeExportsAlike(const KeepingMeasures& measures);

// What the H.264 half measures.
struct KeptH264Measures {
    RodeDid::Take drawn;
    RodeDid::Take kept;
    double keptSeconds = 0;
    std::vector<MediaKit::Importer::Stamp> sourceStamps, keptStamps;
    bool described = false;
    bool avc1 = false;
    std::vector<std::string> readings;
    bool allGood = true;
};
Finding judgeKeptH264(const KeptH264Measures& measures);

// A blocking job run on the pool, awaited; its error is thrown on the main executor.
AsyncKit::Task<void> blocking(std::function<void()> job);

// "<time>→<screen>" of one reading.
std::string reading(double seconds, int screen);

// A drawn HEVC take brought in kept and, with a proof made to fail, written again; both exported; then a drawn
// H.264 one, kept. Five result lines; throws what drawing, copying, importing, reading or exporting throws (and
// leaves what was made then).
AsyncKit::Task<void> checkKeeping(std::filesystem::path folder);

} // namespace VantrelApp::SelfTest
