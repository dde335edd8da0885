#pragma once

#include <MediaKit/Frame.h>
#include <MediaKit/MediaReader.h>

#include <FoundationKit/Geometry.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace MediaKit {

class EngineItem;
class VideoReader;

// Decides, per video track, what it takes to show its pictures upright and in the usual look, and applies it:
// nothing for a track that is upright and in the usual colours; the plain turn for one that only lies on its
// side; the usual-look transform (colours, turning, fitting into an even render size) for HDR or wide-gamut
// tracks. A mirrored track is mirrored left to right first, then turned; a track whose display matrix is neither
// a quarter turn nor a mirrored one is left as it is stored.
namespace Upright {

struct Plan {
    enum class Shape { none, plain, usualLook };
    Shape shape = Shape::none;
    int turns = 0;
    FoundationKit::Size renderSize;  // the size of every picture the plan gives
    double frameDuration = 1.0 / 30;
    bool mirrored = false;  // mirrored left to right before the turns
    bool operator==(const Plan&) const = default;
};

// The plan for a track; `fitting` limits the usual look's render size (the plain turn ignores it).
Plan plan(const MediaReader::VideoTrack& track, std::optional<FoundationKit::Size> fitting = std::nullopt);

// A decoded picture (8-bit, or the 16-bit signal of an HDR source) as the plan shows it: 8-bit BGRA.
Frame apply(const Plan& plan, const Frame& decoded);

// The usual-look plan of a file's first video track, or none when it needs no colour change (turning alone
// does not count), has no video or cannot be read.
std::optional<Plan> look(const std::filesystem::path& path);

// Switches a player's reader to the usual look when its file needs one; nothing for no reader.
void showInTheUsualColours(VideoReader* reader);
// The same for a player's item: the decode thread of its player makes the switch, never the caller on a reader
// in use, and only when the file needs it. Nothing for no item.
void showInTheUsualColours(const std::shared_ptr<EngineItem>& item);

// Still pictures of a file, upright and in the usual look. A file that cannot be read still gives a
// generator, whose pictures are missing. Stills are mostly single key frames, which one decoding thread
// decodes at once (more threads only decode frames ahead), and many generators may work side by side: they
// take few threads.
class Generator {
public:
    Generator(std::filesystem::path path, std::optional<FoundationKit::Size> fitting, int threads = 1);
    virtual ~Generator();
    // Whether the pictures go through the usual-look transform (else the plain turn and a size limit).
    bool usesUsualLook() const { return usualLook_; }
    // The largest size of a picture: the render size of the usual look, else the fitting size (none = no limit).
    std::optional<FoundationKit::Size> maximumSize() const { return maximumSize_; }
    // The picture on screen at the time (within the tolerances, which allow a nearby key frame); none on failure.
    virtual std::optional<Frame> picture(double seconds, double toleranceBefore = 0, double toleranceAfter = 0);

protected:
    // For stand-ins that make their pictures otherwise.
    Generator();

private:
    std::unique_ptr<VideoReader> reader_;
    bool usualLook_ = false;
    std::optional<FoundationKit::Size> maximumSize_;
};

std::unique_ptr<Generator> generator(const std::filesystem::path& path, std::optional<FoundationKit::Size> fitting,
                                     int threads = 1);

} // namespace Upright
} // namespace MediaKit
