#pragma once

#include "EditorFeature/Domain/Model/Looks.h"
#include "EditorFeature/Domain/Model/ReelMap.h"

#include <FoundationKit/EnumText.h>
#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <RodeDid/CaseList.h>
#include <RodeDid/ClosedRange.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The recording as every editor screen sees it, made afresh from the take after each change. Times are source
// seconds, before trim and cuts.
namespace EditorFeature {

enum class RecordingSourceKind { display, window, region, camera };
enum class RecordingOrigin { video, picture };
enum class OwnSoundKind { system, microphone };

} // namespace EditorFeature

namespace RodeDid {

template <>
struct CaseList<EditorFeature::RecordingSourceKind> {
    static constexpr std::array values{EditorFeature::RecordingSourceKind::display,
                                       EditorFeature::RecordingSourceKind::window,
                                       EditorFeature::RecordingSourceKind::region,
                                       EditorFeature::RecordingSourceKind::camera};
};
template <>
struct CaseList<EditorFeature::RecordingOrigin> {
    static constexpr std::array values{EditorFeature::RecordingOrigin::video, EditorFeature::RecordingOrigin::picture};
};
template <>
struct CaseList<EditorFeature::OwnSoundKind> {
    static constexpr std::array values{EditorFeature::OwnSoundKind::system, EditorFeature::OwnSoundKind::microphone};
};

} // namespace RodeDid

namespace EditorFeature {

std::string_view toString(RecordingSourceKind value);
std::string_view toString(RecordingOrigin value);
std::string_view toString(OwnSoundKind value);
std::optional<RecordingSourceKind> fromString(FoundationKit::EnumTag<RecordingSourceKind>, std::string_view text);
std::optional<RecordingOrigin> fromString(FoundationKit::EnumTag<RecordingOrigin>, std::string_view text);
std::optional<OwnSoundKind> fromString(FoundationKit::EnumTag<OwnSoundKind>, std::string_view text);

struct RecordingSource {
    RecordingSourceKind kind = RecordingSourceKind::display;
    // Present for a take made from a file brought in.
    std::optional<RecordingOrigin> origin;
    std::string title;
    // Points.
    double width = 0;
    double height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;

    bool operator==(const RecordingSource&) const = default;
};

struct TrimSpan {
    // As the take stores them.
    std::optional<double> start;
    std::optional<double> end;
    // What remains after trimming.
    RodeDid::ClosedRange kept;
    // Shorter than the recording by more than 0.001 s.
    bool isTrimmed = false;

    bool operator==(const TrimSpan&) const = default;
};

// Identified by id.
struct SoundPart {
    FoundationKit::Uuid id;
    double start = 0;
    double end = 0;
    double volume = 1;

    bool operator==(const SoundPart&) const = default;
};

// A recorded sound. An uncut sound has one part over the whole recording, with the all-zero id and the
// sound's volume.
struct OwnSound {
    OwnSoundKind kind = OwnSoundKind::system;
    double volume = 1;
    bool muted = false;
    bool isCut = false;
    std::vector<SoundPart> parts;

    bool operator==(const OwnSound&) const = default;
};

// An added sound clip; identified by id.
struct AddedSound {
    FoundationKit::Uuid id;
    std::string name;
    // Where the clip begins on the recording.
    double start = 0;
    // Length of the clip's file.
    double duration = 0;
    // Left out at the start of the file.
    double skipped = 0;
    // Seconds that play.
    double heard = 0;
    FoundationKit::Uuid lane;
    double volume = 1;
    bool muted = false;

    bool operator==(const AddedSound&) const = default;
};

struct AngleSpan {
    // Recording time.
    double start = 0;
    double end = 0;
    // The angle video's own time at start.
    double from = 0;

    bool operator==(const AngleSpan&) const = default;
};

// Identified by id.
struct AnglePiece {
    FoundationKit::Uuid id;
    double start = 0;
    double end = 0;

    bool operator==(const AnglePiece&) const = default;
};

// One angle; identified in lists by its file.
struct AngleLane {
    // File name in the recording's folder.
    std::string file;
    std::string name;
    // The recording the angle was made of.
    std::optional<FoundationKit::Uuid> recording;
    double duration = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::vector<AngleSpan> spans;
    // Lined up with the recording by its sound.
    bool matched = false;
    bool isHidden = false;
    // The recording time of the angle video's time 0; 0 without spans.
    double offset = 0;
    // Where the angle is shown instead of the recording.
    std::vector<AnglePiece> pieces;
    // Where it can be shown: its spans within the recording, none shorter than 0.1 s.
    std::vector<RodeDid::ClosedRange> reaches;

    const std::string& id() const { return file; }

    bool operator==(const AngleLane&) const = default;
};

// An automatic zoom by its start (compared exactly), or a placed zoom by its id.
struct ZoomStretchID {
    struct Clicks {
        double start = 0;
        bool operator==(const Clicks&) const = default;
    };
    struct Placed {
        FoundationKit::Uuid id;
        bool operator==(const Placed&) const = default;
    };

    std::variant<Clicks, Placed> value;

    static ZoomStretchID clicks(double start) { return {Clicks{start}}; }
    static ZoomStretchID placed(FoundationKit::Uuid id) { return {Placed{id}}; }

    bool operator==(const ZoomStretchID&) const = default;
};

// Identified by id.
struct ZoomStretch {
    ZoomStretchID id;
    double start = 0;
    // When the zoom is back out: the end of an automatic zoom's zoom-out, a placed zoom's end.
    double back = 0;
    // An automatic zoom that does not play.
    bool isOff = false;
    // Absent for an automatic zoom.
    std::optional<FoundationKit::Uuid> placed;

    bool operator==(const ZoomStretch&) const = default;
};

// A zoom placed by hand; identified by id.
struct PlacedZoom {
    FoundationKit::Uuid id;
    double start = 0;
    double end = 0;
    // Absent: the track's level.
    std::optional<double> level;
    // Fractions 0 ... 1 of the picture; absent: not aimed.
    std::optional<FoundationKit::Point> focus;
    // The free time around the zoom, between its placed neighbours and within the recording.
    RodeDid::ClosedRange room;

    bool operator==(const PlacedZoom&) const = default;
};

struct ZoomTrack {
    // Automatic zooms on clicks are on.
    bool isOn = false;
    // The level of every zoom without one of its own.
    double level = 1;
    // In order of start; a placed zoom that does not start before its end has none.
    std::vector<ZoomStretch> stretches;
    // Every placed zoom, in the take's order.
    std::vector<PlacedZoom> placed;

    // Automatic stretches, switched off or not.
    int clicks() const;

    bool operator==(const ZoomTrack&) const = default;
};

// Identified by id.
struct EditedRecording {
    FoundationKit::Uuid id;
    std::string name;
    RecordingSource source;
    int fps = 0;
    // The video's length, before trim and cuts.
    double duration = 0;
    // The take's video file name, empty when it names none: a different one means the video was replaced.
    std::string videoID;
    bool hasPointer = false;
    bool hasCamera = false;
    // Recorded sound or at least one added clip.
    bool hasSound = false;
    // Pixels of the output picture.
    FoundationKit::Size canvas;
    TrimSpan trim;
    ReelMap reel;
    // In the take's order.
    std::vector<CutMark> cuts;
    CursorLook cursor;
    ZoomTrack zoom;
    BackdropLook backdrop;
    CameraLook camera;
    // Computer sound first, then microphone, each only when recorded.
    std::vector<OwnSound> sounds;
    std::vector<AddedSound> clips;
    // Every lane used by a clip, once, in order of first use.
    std::vector<FoundationKit::Uuid> lanes;
    std::vector<AngleLane> angles;
    bool canUndo = false;
    bool canRedo = false;

    // The looks inspector starts from this sample.
    static const EditedRecording& preview();

    bool operator==(const EditedRecording&) const = default;
};

// Which stretch of the video changed when something was put in.
struct VideoReplacement {
    // Where it was put in.
    double moment = 0;
    // How much the recording grew.
    double length = 0;
    // The recording put in; absent for a file.
    std::optional<FoundationKit::Uuid> guest;

    bool operator==(const VideoReplacement&) const = default;
};

// The remembered layout of the editor window.
struct EditorLayout {
    // Points; absent: the default height.
    std::optional<double> tracks;
    bool folded = false;
    // The picture alone in the window.
    bool alone = false;
    // Written back to the user defaults; false for a layout a self-check script gives.
    bool remembers = true;

    bool operator==(const EditorLayout&) const = default;
};

} // namespace EditorFeature

template <>
struct std::hash<EditorFeature::ZoomStretchID> {
    std::size_t operator()(const EditorFeature::ZoomStretchID& id) const noexcept
    {
        if (const auto* clicks = std::get_if<EditorFeature::ZoomStretchID::Clicks>(&id.value)) {
            // 0 and -0 are equal starts and must hash alike.
            return std::hash<double>{}(clicks->start == 0 ? 0.0 : clicks->start);
        }
        return std::hash<FoundationKit::Uuid>{}(std::get<EditorFeature::ZoomStretchID::Placed>(id.value).id) ^ 0x9e3779b9u;
    }
};
