#pragma once

#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/ImportChecks.h"

#include <AsyncKit/Task.h>
#include <MediaKit/EngineItem.h>
#include <MediaKit/Exporter.h>
#include <MediaKit/TakeBed.h>
#include <RodeDid/Camera.h>
#include <RodeDid/ClosedRange.h>
#include <RodeDid/CursorPath.h>
#include <RodeDid/CursorStyle.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace VantrelApp::SelfTest {

// The drawn take exported in every variant with the real exporter, each file read back: result lines; throws
// the first error of a put-together load, an export, a read-back or a picture.
AsyncKit::Task<void> exports(RodeDid::Take take, std::filesystem::path folder);

// One variant of the table exported into `folder` as "<name>.mp4", without any line. Throws what the exporter
// throws, and std::invalid_argument for a name the table does not hold.
AsyncKit::Task<void> exportVariant(RodeDid::Take take, std::filesystem::path folder, std::string name);

// The export checks' own workings, apart so the decisions can be tested without media.
namespace Variants {

struct Variant {
    std::string name;
    RodeDid::CursorStyle style;
    MediaKit::Exporter::Settings settings;
    RodeDid::ClosedRange kept{0, 6};
    std::optional<RodeDid::ZoomStyle> zoom;
    std::optional<RodeDid::Backdrop> backdrop;
    std::optional<RodeDid::Mix> mix;
    std::vector<RodeDid::Cut> cuts;
};

// The clip laid on the take by the sound variants: "added.wav" at 3 s for 2 s.
RodeDid::Mix::Clip addedClip();
// The system sound muted with the added clip.
RodeDid::Mix addedMix(const RodeDid::Mix::Clip& clip);

// The 27 variants in the order they are exported; the clip's identity is the one the sound variants carry.
std::vector<Variant> table(const RodeDid::Mix::Clip& clip);

// The drawn take as the variant changes it: zoom, backdrop and mix replaced (none included), trims only for a
// kept stretch short of 0–6, and no cut list without cuts.
RodeDid::Take variantTake(const RodeDid::Take& drawn, const Variant& variant);

// Where the recording lies in the picture, as fractions of it.
QRectF frameBox(const RodeDid::Take& take);
// The picture size the exporter should write.
MediaKit::Exporter::OutputSize fittedSize(const RodeDid::Take& take, const MediaKit::Exporter::Settings& settings);

// Put together: the bed's counts and sound sources.
struct BedMeasures {
    int videoTracks = 0;
    int soundTracks = 0;
    std::vector<MediaKit::TakeBed::Source> sources;
    double duration = 0;
};
BedMeasures measureBed(const MediaKit::TakeBed& bed);
Finding judgeBed(const BedMeasures& measures, const FoundationKit::Uuid& clip);

struct PlayMeasures {
    MediaKit::EngineItem::Status status = MediaKit::EngineItem::Status::unknown;
    int waits = 0;
    double duration = 0;
    std::optional<std::string> error;
};
// The bed in a silent player that is never started, looked at every 0.1 s until it settles (at most 40 waits).
AsyncKit::Task<PlayMeasures> play(MediaKit::TakeBed bed, RodeDid::Take take);
Finding judgePlay(const PlayMeasures& measures);

// What a written file reads back as.
struct FileFacts {
    bool hasVideo = false;
    double duration = 0;
    float frameRate = 0;
    double width = 0, height = 0;  // natural size
    int soundTracks = 0;
    double soundLength = 0;
};
// Throws MediaKit::ReaderError when the file cannot be read.
FileFacts readBack(const std::filesystem::path& file);
Finding judgeFile(const FileFacts& facts, const MediaKit::Exporter::Settings& settings,
                  MediaKit::Exporter::OutputSize fitted, double outputLength, double took);

// The moments of the recording the screen check reads, sorted, duplicates kept.
std::vector<double> checkMoments(const RodeDid::Reel& reel);
// A moment the screen check reads and the time of the export it is read at; none when it is skipped.
std::optional<double> screenTime(double moment, const RodeDid::Reel& reel, const RodeDid::Camera& camera);

struct ScreenReading {
    double moment = 0;
    int screen = 0;
};
Finding judgeScreens(const std::vector<ScreenReading>& readings);
// The screen line's finding on a written file; throws when a picture cannot be read.
Finding screensOf(const std::filesystem::path& file, const RodeDid::Reel& reel, const RodeDid::Camera& camera,
                  const QRectF& box);

// The sound checks.
enum class SoundCheck { overall, pieces, added };
SoundCheck soundCheck(const std::optional<RodeDid::Mix>& mix);
double wantedLevel(const std::optional<RodeDid::Mix>& mix, double plain);
Finding judgeOverall(bool soundAsked, const FileFacts& facts, double outputLength, double overall, double plain,
                     double wanted);

// A piece of the drawn take's sound as measured in the export.
struct SoundPiece {
    double from = 0, to = 0;        // seconds of the recording
    double outFrom = 0, outTo = 0;  // of the export
    float gain = 0;
    double loudness = 0;
};
// The five pieces that lie whole in one kept piece, loudness not yet measured.
std::vector<SoundPiece> soundPieces(const RodeDid::Reel& reel, const RodeDid::Mix::Level& level);
Finding judgePieces(const std::vector<SoundPiece>& measured, const FileFacts& facts, double outputLength,
                    double plain);

struct Stretch {
    double from = 0, to = 0;
};
struct AddedPlan {
    double s = 0, e = 0;
    Stretch before, during;
    std::optional<Stretch> after;
};
AddedPlan addedPlan(const RodeDid::Reel& reel, const RodeDid::Mix::Clip& clip, double outputLength);
Finding judgeAdded(const AddedPlan& plan, const FileFacts& facts, double outputLength, double before, double during,
                   double after);

// The added-sound line's finding, measured on a written file.
Finding heardWherePut(const std::filesystem::path& file, const RodeDid::Reel& reel, const RodeDid::Mix::Clip& clip,
                      const FileFacts& facts, double outputLength);

// Loudness of a stretch of a file; a stretch whose end is not after its start reads 0 without opening the file.
double stretchLoudness(const std::filesystem::path& file, double from, double to);

// Grey of a spot: (r + g + b) / 3 truncated, -1 where no colour is read.
int grey(const Colour& colour);

// Square, panel and window greys.
using Reading = std::vector<int>;
std::optional<RodeDid::Transition::Kind> crossedBy(const std::vector<RodeDid::Cut>& cuts);
Finding judgeTransition(RodeDid::Transition::Kind kind, const Reading& before, const Reading& half,
                        const Reading& after);

// The drawn take's pointer as the export draws it in this style.
RodeDid::CursorPath pointerPath(const RodeDid::CursorTrack& track, const RodeDid::CursorStyle& style);
// A probe spot `distance` pixels right of and below a position (fractions) in a picture of that size.
QPointF probe(FoundationKit::Point at, double distance, double width, double height);
Finding judgePointer(double shownMoment, int shown, int former);

// A point of the recording at a moment, in fractions of the exported picture.
QPointF seen(FoundationKit::Point point, double at, const RodeDid::Camera& camera, const QRectF& box);

struct ZoomReading {
    double scale = 1;
    FoundationKit::Point centre{0.5, 0.5};
    int line = -1, now = -1, former = -1;
};
Finding judgeZoom(const ZoomReading& reading);
// Whether a variant gets the zoom line: its camera moves and the plain export's line reading is known.
bool zoomChecked(const RodeDid::Camera& camera, const std::optional<int>& line);

Finding judgeBackdrop(const RodeDid::Backdrop& backdrop, const Colour& ground, const Colour& corner, int inside,
                      int pointer);

// The contact sheet: one row of cut-outs per variant.
QImage contactSheet(const std::vector<std::vector<QImage>>& rows);
// The cut-out round a centre (pixels), clipped to the picture; an empty picture when nothing is left.
QImage cutOut(const QImage& picture, QPointF centre);

} // namespace Variants

} // namespace VantrelApp::SelfTest
