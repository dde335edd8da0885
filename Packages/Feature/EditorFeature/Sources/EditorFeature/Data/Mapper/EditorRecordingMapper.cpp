/*
 * Builds the one value the editor screens read from a take and, once it has been read, the pointer
 * summary. map gathers everything: local helpers turn source, trim, cuts, camera, sounds, clips
 * and angles into editor values, and sibling mappers translate the looks. Nothing is kept between
 * calls, so a later call with the summary replaces the earlier answer whole. Without the summary
 * the zoom track holds only placed zooms, and the presence of a pointer is judged from the take.
 * Stored pixel counts and the frame rate pass through narrowed before they reach int.
 */
#include "EditorFeature/Data/Mapper/EditorRecordingMapper.h"

#include "EditorFeature/Data/Mapper/BackdropMapper.h"
#include "EditorFeature/Data/Mapper/CursorStyleMapper.h"
#include "EditorFeature/Data/Mapper/NameMapper.h"
#include "EditorFeature/Data/Mapper/TransitionMapper.h"

#include <RodeDid/ZoomStyleEditing.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

namespace EditorFeature {

namespace {

// The editor counts frames a second and pixels in int; a stored value beyond it is clamped, never wrapped.
int narrowed(std::int64_t value)
{
    // The lower bound is zero, so -5 gives 0, and 3000000000 gives 2147483647 where int has 32
    // bits.
    return int(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

bool hasPointer(const RodeDid::Take& take, const std::optional<PointerTrackDataModel>& pointer)
{
    // Once there is a summary it alone decides: an empty one means no pointer, even if the take
    // names a track file.
    if (pointer) return !pointer->isEmpty;
    // Only the application's own screen recordings always come with a pointer file.
    if (!take.source.origin && take.source.kind != RodeDid::Take::Source::Kind::camera) return true;
    return take.trackFile.has_value();
}

RecordingSource source(const RodeDid::Take::Source& source)
{
    return RecordingSource{.kind = NameMapper::map<RecordingSourceKind>(source.kind),
                           .origin = NameMapper::origin(source.origin),
                           .title = source.title,
                           .width = source.width,
                           .height = source.height,
                           .pixelWidth = narrowed(source.pixelWidth),
                           .pixelHeight = narrowed(source.pixelHeight)};
}

// Start and end cross as stored, while kept is the span the take works out from them. The slack of
// 0.001 stops rounding from counting as a trim: with a duration of 10, keeping 9.9995 is untrimmed
// and keeping 9.99 is trimmed.
TrimSpan trim(const RodeDid::Take& take)
{
    const RodeDid::ClosedRange kept = take.kept();
    return TrimSpan{.start = take.trimStart,
                    .end = take.trimEnd,
                    .kept = kept,
                    .isTrimmed = kept.upper - kept.lower < take.duration - 0.001};
}

std::vector<CutMark> cuts(const RodeDid::Take& take)
{
    std::vector<CutMark> marks;
    // The cut list is optional in the take; an absent list reads the same as an empty one.
    if (!take.cuts) return marks;
    for (const RodeDid::Cut& cut : *take.cuts) {
        std::optional<TransitionLook> transition;
        if (cut.transition) transition = TransitionMapper::map(*cut.transition);
        marks.push_back(CutMark{.id = cut.id, .start = cut.start, .end = cut.end, .transition = transition});
    }
    return marks;
}

CameraLook camera(const RodeDid::Take& take)
{
    const RodeDid::WebcamLook look = take.facing();
    return CameraLook{.isOn = look.isOn,
                      .shape = NameMapper::map<CameraShape>(look.shape),
                      .size = look.size,
                      .x = look.x,
                      .y = look.y,
                      .mirrored = look.mirrored};
}

// Gives one entry for each kind the take reports, in the take's order. isCut is told by whether
// the level stores parts, not by how many parts are filled in here.
std::vector<OwnSound> sounds(const RodeDid::Take& take)
{
    // The mix is held for the whole loop because level may refer into it.
    const RodeDid::Mix mix = take.levels();
    std::vector<OwnSound> sounds;
    for (RodeDid::SoundKind kind : take.soundKinds()) {
        const RodeDid::Mix::Level& level = mix[kind];
        OwnSound sound{.kind = NameMapper::map<OwnSoundKind>(kind),
                       .volume = level.volume,
                       .muted = level.muted,
                       .isCut = level.parts.has_value(),
                       .parts = {}};
        // The pieces are laid out over the take's full duration, untrimmed. Each part's volume is
        // asked of the level by the part's id, so the level decides what a part without a volume
        // of its own gets.
        for (const RodeDid::Mix::Part& part : level.pieces(take.duration)) {
            sound.parts.push_back(
                SoundPart{.id = part.id, .start = part.start, .end = part.end, .volume = level.volumeOf(part.id)});
        }
        sounds.push_back(std::move(sound));
    }
    return sounds;
}

std::string lowered(std::string text)
{
    // tolower is undefined for negative values other than EOF, so every byte goes in as unsigned
    // char. Text is lowered byte by byte, so in the default C locale only A to Z change.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The ending of a clip's stored file ("wav" for "….wav"), which the copy keeps from the file brought in.
std::string endingOf(const std::string& file)
{
    // The last dot counts: "a.b.wav" gives "wav". A name without a dot, or ending in one, gives an
    // empty text.
    const auto dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

// A clip's name, with its file's ending when another clip of a different ending has the same name, so that
// "melody.wav" and "melody.mp3" do not both read "melody".
std::string shownName(const RodeDid::Mix::Clip& clip, const std::vector<RodeDid::Mix::Clip>& all)
{
    const std::string ending = endingOf(clip.file);
    if (ending.empty()) return clip.name;
    // Names and endings are compared without regard to case. Clips "Melody" from a wav and
    // "melody" from an MP3 therefore both show their ending, while two wav clips of the same name
    // both stay bare. The id test keeps a clip from being compared with itself.
    const bool shared = std::any_of(all.begin(), all.end(), [&](const RodeDid::Mix::Clip& other) {
        return other.id != clip.id && lowered(other.name) == lowered(clip.name) &&
               lowered(endingOf(other.file)) != lowered(ending);
    });
    // The ending is added with the case it has in the file, not in the lowered form used for
    // comparing.
    return shared ? clip.name + "." + ending : clip.name;
}

// Each shown name depends on the whole list, so adding, removing or renaming one clip can change
// how another reads. Map all clips together, never one alone.
std::vector<AddedSound> clips(const RodeDid::Mix& mix)
{
    std::vector<AddedSound> clips;
    for (const RodeDid::Mix::Clip& clip : mix.clips) {
        clips.push_back(AddedSound{.id = clip.id,
                                   .name = shownName(clip, mix.clips),
                                   .start = clip.start,
                                   .duration = clip.duration,
                                   .skipped = clip.skipped(),
                                   .heard = clip.heard(),
                                   .lane = clip.lane(),
                                   .volume = clip.level.volume,
                                   .muted = clip.level.muted});
    }
    return clips;
}

// Lanes keep the order of angleList. CarriedMapper counts angle keys in that same order, starting
// at 2, so sorting or filtering here would part the lanes from their keys.
std::vector<AngleLane> angles(const RodeDid::Take& take)
{
    std::vector<AngleLane> lanes;
    for (const RodeDid::Angle& angle : take.angleList()) {
        AngleLane lane{.file = angle.file,
                       .name = angle.name,
                       .recording = angle.recording,
                       .duration = angle.duration,
                       .pixelWidth = narrowed(angle.pixelWidth),
                       .pixelHeight = narrowed(angle.pixelHeight),
                       .spans = {},
                       .matched = angle.matched,
                       .isHidden = angle.isHidden,
                       .offset = angle.offset(),
                       .pieces = {},
                       .reaches = angle.reaches(take.duration)};
        for (const RodeDid::Angle::Span& span : angle.spans) {
            lane.spans.push_back(AngleSpan{.start = span.start, .end = span.end, .from = span.from});
        }
        for (const RodeDid::Angle::Piece& piece : angle.pieces) {
            lane.pieces.push_back(AnglePiece{.id = piece.id, .start = piece.start, .end = piece.end});
        }
        lanes.push_back(std::move(lane));
    }
    return lanes;
}

} // namespace

std::vector<RodeDid::Camera::Stretch> EditorRecordingMapper::automaticStretches(
    const RodeDid::Take& take, const std::optional<PointerTrackDataModel>& pointer)
{
    if (!pointer) return {};
    // The summary's breaks and the reel's cut breaks are joined first, because the stretches are
    // laid out against the joined list.
    const std::vector<double> breaks = RodeDid::playedBreaks(pointer->breaks, take.reel().cutBreaks(), take.duration);
    return RodeDid::Camera::stretches(pointer->clicks, take.duration, breaks);
}

// Lists the played pieces in the reel's order, each with its span in the recording and its place
// in the played result.
ReelMap EditorRecordingMapper::reel(const RodeDid::Take& take)
{
    ReelMap map;
    for (const RodeDid::Reel::Piece& piece : take.reel().pieces()) {
        ReelPiece mapped{.from = piece.from,
                         .to = piece.to,
                         .at = piece.at,
                         .cutBefore = std::nullopt,
                         .transition = std::nullopt,
                         .transitionLength = std::nullopt};
        // after is the cut that this piece follows. When there is none, the cut and both
        // transition fields stay unset; a plain cut sets only the id.
        if (piece.after) {
            mapped.cutBefore = piece.after->id;
            if (const auto& transition = piece.after->transition) {
                mapped.transition = TransitionMapper::map(*transition);
                // The length is worked out against the piece that follows the cut. The duration
                // stored in the transition crosses separately, inside the look.
                mapped.transitionLength = transition->length(piece.length());
            }
        }
        map.pieces.push_back(std::move(mapped));
    }
    return map;
}

// Fills two lists: stretches mixes automatic and placed zooms in order of start, and placed holds
// the details of each placed zoom in the style's order.
ZoomTrack EditorRecordingMapper::zoom(const RodeDid::Take& take, const std::optional<PointerTrackDataModel>& pointer)
{
    const RodeDid::ZoomStyle style = take.zooming();
    ZoomTrack track{.isOn = style.isOn, .level = style.scale, .stretches = {}, .placed = {}};
    // Automatic stretches that are off stay in the list, only marked. Switching the zoom off marks
    // all of them; otherwise just those the style skips are marked. Their ids come from their
    // start times, so a stretch that starts elsewhere gets another id.
    for (const RodeDid::Camera::Stretch& stretch : automaticStretches(take, pointer)) {
        track.stretches.push_back(ZoomStretch{.id = ZoomStretchID::clicks(stretch.start),
                                              .start = stretch.start,
                                              .back = stretch.back,
                                              .isOff = !style.isOn || RodeDid::skips(style, stretch),
                                              .placed = std::nullopt});
    }
    for (const RodeDid::ZoomStyle::Placed& placed : style.placed) {
        // A placed zoom without length gets no stretch but still enters the placed list: one with
        // start 4 and end 4 appears there only. The style's switch does not mark placed stretches
        // as off.
        if (placed.start < placed.end) {
            track.stretches.push_back(ZoomStretch{.id = ZoomStretchID::placed(placed.id),
                                                  .start = placed.start,
                                                  .back = placed.end,
                                                  .isOff = false,
                                                  .placed = placed.id});
        }
        track.placed.push_back(PlacedZoom{.id = placed.id,
                                          .start = placed.start,
                                          .end = placed.end,
                                          .level = placed.scale,
                                          .focus = RodeDid::focus(placed),
                                          .room = RodeDid::room(style, placed.id, take.duration)});
    }
    // Stable: on equal starts the automatic stretches stay first.
    std::stable_sort(track.stretches.begin(), track.stretches.end(),
                     [](const ZoomStretch& a, const ZoomStretch& b) { return a.start < b.start; });
    return track;
}

EditedRecording EditorRecordingMapper::map(const RodeDid::Take& take,
                                           const std::optional<PointerTrackDataModel>& pointer, bool canUndo,
                                           bool canRedo)
{
    // One copy serves both the clips and the lane count, so the two agree; sounds reads the levels
    // for itself.
    const RodeDid::Mix mix = take.levels();
    return EditedRecording{.id = take.id,
                           .name = take.name,
                           .source = source(take.source),
                           .fps = narrowed(take.fps),
                           .duration = take.duration,
                           .videoID = take.media.value_or(std::string{}),
                           .hasPointer = hasPointer(take, pointer),
                           .hasCamera = take.webcam.has_value(),
                           .hasSound = take.hasSound(),
                           .canvas = take.canvasSize(),
                           .trim = trim(take),
                           .reel = reel(take),
                           .cuts = cuts(take),
                           .cursor = CursorStyleMapper::map(take.style),
                           .zoom = zoom(take, pointer),
                           .backdrop = BackdropMapper::map(take.framing()),
                           .camera = camera(take),
                           .sounds = sounds(take),
                           .clips = clips(mix),
                           .lanes = mix.lanes(),
                           .angles = angles(take),
                           .canUndo = canUndo,
                           .canRedo = canRedo};
}

} // namespace EditorFeature
