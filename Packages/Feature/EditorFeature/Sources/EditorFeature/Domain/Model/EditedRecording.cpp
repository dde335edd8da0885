/*
 * Gives the recording enums their text names and reads them back, counts automatic zooms, and
 * builds the sample recording that preview hands out. The sample is written out by hand, so values
 * that depend on each other, such as the reel and the cut or the canvas and the margin, must be
 * changed together.
 */
#include "EditorFeature/Domain/Model/EditedRecording.h"

namespace EditorFeature {

using FoundationKit::Uuid;

std::string_view toString(RecordingSourceKind value)
{
    switch (value) {
    case RecordingSourceKind::display: return "display";
    case RecordingSourceKind::window: return "window";
    case RecordingSourceKind::region: return "region";
    case RecordingSourceKind::camera: return "camera";
    }
    // Reached only by a value outside the enumerators; like the other two overloads, it then
    // answers with the first case's name.
    return "display";
}

std::string_view toString(RecordingOrigin value)
{
    switch (value) {
    case RecordingOrigin::video: return "video";
    case RecordingOrigin::picture: return "picture";
    }
    return "video";
}

std::string_view toString(OwnSoundKind value)
{
    switch (value) {
    case OwnSoundKind::system: return "system";
    case OwnSoundKind::microphone: return "microphone";
    }
    return "system";
}

std::optional<RecordingSourceKind> fromString(FoundationKit::EnumTag<RecordingSourceKind>, std::string_view text)
{
    // The unnamed tag only selects the overload, since functions cannot differ by return type
    // alone. The search covers the cases listed in CaseList, so a new enumerator has to be added
    // there too.
    return FoundationKit::findCase(RodeDid::allCases<RecordingSourceKind>, text);
}

std::optional<RecordingOrigin> fromString(FoundationKit::EnumTag<RecordingOrigin>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<RecordingOrigin>, text);
}

std::optional<OwnSoundKind> fromString(FoundationKit::EnumTag<OwnSoundKind>, std::string_view text)
{
    return FoundationKit::findCase(RodeDid::allCases<OwnSoundKind>, text);
}

int ZoomTrack::clicks() const
{
    int count = 0;
    for (const ZoomStretch& s : stretches) {
        // A stretch without a placed id is automatic; isOff plays no part. The sample's stretches
        // at 3 and 14 count as 1.
        if (!s.placed) ++count;
    }
    return count;
}

namespace {

// The sample's identities stay the same from run to run.
Uuid sampleID(std::uint8_t n)
{
    Uuid id;
    // Only the last byte varies, so each n gives a different id. The sample uses 1 to 4; a further
    // item needs a number not yet taken.
    id.bytes = {0x5A, 0x4D, 0x50, 0x4C, 0, 0, 0x40, 0, 0x80, 0, 0, 0, 0, 0, 0, n};
    return id;
}

EditedRecording makePreview()
{
    constexpr double duration = 30;
    const CutMark& cut = CutMark::preview();
    // Ties the stretch on the track to its entry in the placed list, so both must carry this same
    // id.
    const Uuid placedZoom = sampleID(2);
    const Uuid lane = sampleID(4);

    // Both sounds get a part with the same id, so a part is told apart only together with its
    // sound's kind.
    auto uncut = [](OwnSoundKind kind) {
        return OwnSound{.kind = kind,
                        .volume = 1,
                        .muted = false,
                        .isCut = false,
                        .parts = {SoundPart{.id = Uuid{}, .start = 0, .end = duration, .volume = 1}}};
    };

    EditedRecording r;
    r.id = sampleID(1);
    r.name = "Sample recording";
    r.source = RecordingSource{.kind = RecordingSourceKind::display,
                               .origin = std::nullopt,
                               .title = "Built-in display",
                               .width = 1512,
                               .height = 982,
                               .pixelWidth = 3024,
                               .pixelHeight = 1964};
    r.fps = 60;
    r.duration = duration;
    r.videoID = "recording.mov";
    r.hasPointer = true;
    r.hasCamera = false;
    r.hasSound = true;
    // The source pixels plus 157 on every side, which is the margin of 0.08 times the 1964 pixel
    // height, rounded down: 3024 + 314 and 1964 + 314. Nothing recomputes it when the margin below
    // changes.
    r.canvas = {3338, 2278};
    r.trim = TrimSpan{.start = std::nullopt, .end = std::nullopt, .kept = {0, duration}, .isTrimmed = false};
    // The second piece starts on the reel where the first ends, so the cut's span takes no reel
    // time. With a cut from 10 to 12, source second 12 would stand at reel second 10. The cut must
    // lie within the recording and carry a transition, because its duration is read without a
    // check.
    r.reel = ReelMap{{ReelPiece{.from = 0,
                                .to = cut.start,
                                .at = 0,
                                .cutBefore = std::nullopt,
                                .transition = std::nullopt,
                                .transitionLength = std::nullopt},
                      ReelPiece{.from = cut.end,
                                .to = duration,
                                .at = cut.start,
                                .cutBefore = cut.id,
                                .transition = cut.transition,
                                .transitionLength = cut.transition->duration}}};
    r.cuts = {cut};
    r.cursor = CursorLook::preview();
    // The automatic stretch is identified by its start, so the 3 in its id and its start must
    // match. It uses the track's level of 1.6, while the placed zoom brings its own level of 2.
    // With no other placed zoom beside it, its room is the whole recording.
    r.zoom = ZoomTrack{
        .isOn = true,
        .level = 1.6,
        .stretches = {ZoomStretch{.id = ZoomStretchID::clicks(3), .start = 3, .back = 5.5, .isOff = false, .placed = std::nullopt},
                      ZoomStretch{.id = ZoomStretchID::placed(placedZoom),
                                  .start = 14,
                                  .back = 18,
                                  .isOff = false,
                                  .placed = placedZoom}},
        .placed = {PlacedZoom{.id = placedZoom,
                              .start = 14,
                              .end = 18,
                              .level = 2,
                              .focus = FoundationKit::Point{0.5, 0.4},
                              .room = {0, duration}}}};
    r.backdrop = BackdropLook{.isOn = true,
                              .ground = BackdropGround::dots,
                              .margin = 0.08,
                              .rounding = 0.03,
                              .shadow = 0.5,
                              .shape = BackdropShape::source,
                              .imagePath = std::nullopt};
    r.camera = CameraLook{.isOn = true, .shape = CameraShape::circle, .size = 0.2, .x = 0.85, .y = 0.85, .mirrored = true};
    r.sounds = {uncut(OwnSoundKind::system), uncut(OwnSoundKind::microphone)};
    // Plays from 2 to 28, inside the 30 seconds of the recording; the last 14 seconds of the 40
    // second file stay unheard.
    r.clips = {AddedSound{.id = sampleID(3),
                          .name = "Music",
                          .start = 2,
                          .duration = 40,
                          .skipped = 0,
                          .heard = 26,
                          .lane = lane,
                          .volume = 0.6,
                          .muted = false}};
    r.lanes = {lane};
    return r;
}

} // namespace

const EditedRecording& EditedRecording::preview()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The language makes this first build happen once even when threads race to it.
    static const EditedRecording sample = makePreview();
    return sample;
}

} // namespace EditorFeature
