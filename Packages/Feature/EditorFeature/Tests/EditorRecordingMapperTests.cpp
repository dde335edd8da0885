/*
 * Checks the translation of a stored take into the recording the editor shows, and of single names
 * and transitions in both directions. Each test builds a take from the shared samples, changes the
 * few fields it is about, maps it and compares the result. Some expected values are worked out by
 * hand, while others come from the RodeDid library itself, so that editor and player cannot drift
 * apart. The pointer summary is a separate, optional input: leaving it out and passing an empty
 * one mean different things.
 */
#include "EditsComputingSamples.h"

#include <EditorFeature/Data/Mapper/EditorRecordingMapper.h>
#include <EditorFeature/Data/Mapper/NameMapper.h>
#include <EditorFeature/Data/Mapper/TransitionMapper.h>

#include <RodeDid/Camera.h>
#include <RodeDid/ZoomStyleEditing.h>

#include <gtest/gtest.h>

using namespace EditsComputingSamples;
using FoundationKit::Uuid;
using Kind = RodeDid::Take::Source::Kind;
using Origin = RodeDid::Take::Source::Origin;

namespace {

// Leaves both undo flags false; the test about those flags calls the mapper directly.
EditedRecording mapped(const Take& take, const std::optional<PointerTrackDataModel>& pointer = std::nullopt)
{
    return EditorRecordingMapper::map(take, pointer, false, false);
}

} // namespace

TEST(EditorRecordingMapper, HasPointerFromTheSummaryOrWhatKindOfTakeItIs)
{
    struct Case {
        const char* name;
        Kind kind;
        std::optional<Origin> origin;
        std::optional<std::string> trackFile;
        std::optional<PointerTrackDataModel> pointer;
        bool hasPointer;
    };
    // An empty summary is still a summary: it says that nothing was recorded, whereas nullopt says
    // that nobody has looked.
    const PointerTrackDataModel empty{};
    const PointerTrackDataModel some = pointerWith({clickAt(1)});
    // A summary decides alone when there is one, so a display recording with an empty one has no
    // pointer. Without it, a named pointer file is enough for any kind of take shown here. Failing
    // that, display and window recordings count as having one unless they were brought in.
    const Case cases[] = {
        {"brought in, no pointer file, no summary", Kind::display, Origin::video, std::nullopt, std::nullopt, false},
        {"brought in, a pointer file, no summary", Kind::display, Origin::video, "cursor.json", std::nullopt, true},
        {"display recording without summary", Kind::display, std::nullopt, std::nullopt, std::nullopt, true},
        {"window recording without summary", Kind::window, std::nullopt, std::nullopt, std::nullopt, true},
        {"display recording, empty summary", Kind::display, std::nullopt, std::nullopt, empty, false},
        {"brought in, summary with samples", Kind::display, Origin::picture, std::nullopt, some, true},
        {"camera take naming a pointer file", Kind::camera, std::nullopt, "cursor.json", std::nullopt, true},
        {"camera take naming none", Kind::camera, std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        Take take = screenTake(10);
        take.source.kind = c.kind;
        take.source.origin = c.origin;
        take.trackFile = c.trackFile;
        EXPECT_EQ(mapped(take, c.pointer).hasPointer, c.hasPointer) << c.name;
    }
}

TEST(EditorRecordingMapper, CopiesTheTakesOwnFieldsAndTheUndoFlags)
{
    Take take = screenTake(12.5);
    take.fps = 30;
    take.media = "screen-2.mov";
    take.source.origin = Origin::picture;
    take.webcam = RodeDid::Webcam{};
    // One of the two sound flags is enough for hasSound.
    take.sound = RodeDid::Sound{true, false};
    const EditedRecording recording = EditorRecordingMapper::map(take, std::nullopt, true, false);
    EXPECT_EQ(recording.id, take.id);
    EXPECT_EQ(recording.name, "Sample");
    EXPECT_EQ(recording.fps, 30);
    EXPECT_EQ(recording.duration, 12.5);
    EXPECT_EQ(recording.videoID, "screen-2.mov");
    EXPECT_EQ(recording.source.origin, RecordingOrigin::picture);
    EXPECT_EQ(recording.source.pixelWidth, 1280);
    EXPECT_TRUE(recording.hasCamera);
    EXPECT_TRUE(recording.hasSound);
    EXPECT_EQ(recording.canvas, take.canvasSize());
    EXPECT_TRUE(recording.canUndo);
    EXPECT_FALSE(recording.canRedo);
    // Defaults for the parts a take lacks.
    EXPECT_EQ(recording.camera, (CameraLook{true, CameraShape::circle, 0.18, 1, 1, true}));
    EXPECT_EQ(recording.backdrop, (BackdropLook{false, BackdropGround::dots, 0.07, 0.022, 0.6, BackdropShape::source,
                                                std::nullopt}));
    EXPECT_TRUE(recording.cuts.empty());
    EXPECT_TRUE(recording.clips.empty());
    EXPECT_TRUE(recording.angles.empty());
    // Without the media name set above, the id is an empty string and not an absent value.
    EXPECT_EQ(mapped(screenTake(1)).videoID, "");
}

TEST(EditorRecordingMapper, TrimmedOnlyBeyondAMillisecond)
{
    struct Case {
        std::optional<double> start;
        std::optional<double> end;
        bool trimmed;
    };
    // The take is 10 s long, so an end of 9.9991 removes 0.9 ms and does not count, while a start
    // of 0.002 removes 2 ms and does. With 0.4 ms gone at each end it is still untrimmed.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false}, {0.0009, std::nullopt, false}, {std::nullopt, 9.9991, false},
        {0.0004, 9.9996, false},             {0.002, std::nullopt, true},   {std::nullopt, 9.5, true},
    };
    for (const Case& c : cases) {
        Take take = screenTake(10);
        take.trimStart = c.start;
        take.trimEnd = c.end;
        const TrimSpan trim = mapped(take).trim;
        EXPECT_EQ(trim.isTrimmed, c.trimmed) << c.start.value_or(-1) << " " << c.end.value_or(-1);
        // Start and end are passed on as stored even when the difference is too small to count as
        // trimmed.
        EXPECT_EQ(trim.start, c.start);
        EXPECT_EQ(trim.end, c.end);
        EXPECT_EQ(trim.kept, take.kept());
    }
}

TEST(EditorRecordingMapper, ReelPiecesCarryTheCutBeforeAndTheTransitionsLength)
{
    // One length lies below what the reel allows and one above what its pieces can hold, so both
    // limits are exercised.
    RodeDid::Transition brief;
    brief.duration = 0.1;
    RodeDid::Transition slow;
    slow.duration = 2;
    slow.kind = RodeDid::Transition::Kind::wipe;
    Take take = screenTake(12);
    // Pieces 0...4, 4...9 (5 s, after a 0.1 s transition) and 10...11 (1 s, after a 2 s one), then 11...12.
    take.cuts = {cutAt(4, 4, brief), cutAt(9, 10, slow), cutAt(11, 11)};
    const EditedRecording recording = mapped(take);
    const auto& pieces = recording.reel.pieces;
    ASSERT_EQ(pieces.size(), 4u);
    // The first piece follows no cut, so it has neither a cut id nor a transition.
    EXPECT_EQ(pieces[0], (ReelPiece{0, 4, 0, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(pieces[1].cutBefore, (*take.cuts)[0].id);
    // The stored 0.1 s is raised to 0.2 s, the shortest length used here.
    EXPECT_EQ(pieces[1].transitionLength, 0.2);
    EXPECT_EQ(pieces[2].transition, TransitionMapper::map(slow));
    EXPECT_EQ(pieces[2].transition->kind, TransitionKind::wipe);
    // The stored 2 s do not fit: the piece after the cut lasts only 1 s, which brings the length
    // down to 0.9 s.
    EXPECT_DOUBLE_EQ(*pieces[2].transitionLength, 0.9);
    // Place on the reel, not in the take: 4 s and 5 s come before, and the second from 9 to 10 is
    // cut out. Transitions do not shorten this sum.
    EXPECT_EQ(pieces[2].at, 9);
    EXPECT_EQ(pieces[3].cutBefore, (*take.cuts)[2].id);
    EXPECT_EQ(pieces[3].transition, std::nullopt);
    EXPECT_EQ(pieces[3].transitionLength, std::nullopt);
    // The cuts in stored order, converted.
    ASSERT_EQ(recording.cuts.size(), 3u);
    // The cut keeps the transition with its stored 2 s; only the reel piece carries the shortened
    // length.
    EXPECT_EQ(recording.cuts[1], (CutMark{(*take.cuts)[1].id, 9, 10, TransitionMapper::map(slow)}));
    EXPECT_EQ(recording.cuts[2].transition, std::nullopt);
}

TEST(EditorRecordingMapper, ZoomTrackListsAutomaticAndPlacedStretches)
{
    Take take = screenTake(30);
    RodeDid::ZoomStyle style;
    // Switches off the automatic zooms only, as the checks on the placed ones show.
    style.isOn = false;
    style.scale = 2.5;
    const Uuid atTen = Uuid::random();
    const Uuid backwards = Uuid::random();
    const Uuid aimedX = Uuid::random();
    // Where the automatic zoom of a click at 11.2 starts, 0.6 s before it.
    const double autoStart = 11.2 - 0.6;
    // After the id come start, end, level and the two focus coordinates. The first zoom starts
    // exactly where an automatic one does; its start is computed by the same subtraction, because
    // a typed 10.6 could differ in the last bit and spoil the tie. The second runs backwards, and
    // the third has only one coordinate.
    style.placed = {{atTen, autoStart, 13, 3.0, 0.2, 0.7},
                    {backwards, 20, 19, std::nullopt, std::nullopt, std::nullopt},
                    {aimedX, 24, 26, std::nullopt, 0.3, std::nullopt}};
    take.zoom = style;
    // Clicks at 2 and 11.2: automatic stretches from 1.4 and 10.6.
    const auto pointer = pointerWith({clickAt(2), clickAt(11.2)});
    const ZoomTrack zoom = mapped(take, pointer).zoom;
    EXPECT_FALSE(zoom.isOn);
    EXPECT_EQ(zoom.level, 2.5);
    // Two automatic and two placed stretches; the backwards zoom adds none. By start they are 1.4,
    // 10.6 automatic, 10.6 placed and 24.
    ASSERT_EQ(zoom.stretches.size(), 4u);
    EXPECT_EQ(zoom.clicks(), 2);
    // Automatic zooms off: every automatic stretch is off, every placed one on.
    EXPECT_TRUE(zoom.stretches[0].isOff);
    EXPECT_EQ(zoom.stretches[1].start, autoStart);
    EXPECT_EQ(zoom.stretches[1].placed, std::nullopt);
    EXPECT_TRUE(zoom.stretches[1].isOff);
    // On an equal start the automatic stretch comes first.
    EXPECT_EQ(zoom.stretches[2].id, ZoomStretchID::placed(atTen));
    EXPECT_EQ(zoom.stretches[2].back, 13);
    EXPECT_FALSE(zoom.stretches[2].isOff);
    EXPECT_EQ(zoom.stretches[3].placed, aimedX);
    // A zoom that does not start before its end is placed but has no stretch.
    ASSERT_EQ(zoom.placed.size(), 3u);
    // The placed list keeps the stored order and all three entries, so a zoom without a stretch
    // can still be found and edited.
    EXPECT_EQ(zoom.placed[1].id, backwards);
    EXPECT_EQ(zoom.placed[0].level, 3.0);
    EXPECT_EQ(zoom.placed[0].focus, (FoundationKit::Point{0.2, 0.7}));
    // A focus needs both coordinates; with x alone there is none.
    EXPECT_EQ(zoom.placed[2].focus, std::nullopt);
    EXPECT_EQ(zoom.placed[2].level, std::nullopt);
    EXPECT_EQ(zoom.placed[0].room, RodeDid::room(style, atTen, 30));

    // Without a summary there are no automatic stretches; with zooms on, only skipped ones are off.
    EXPECT_EQ(mapped(take).zoom.clicks(), 0);
    style.isOn = true;
    // A skipped zoom is known by its start, so the value is taken from the earlier result to match
    // exactly. The style then has to be assigned again, since the take holds its own copy.
    style.skipped = {zoom.stretches[1].start};
    take.zoom = style;
    const ZoomTrack on = mapped(take, pointer).zoom;
    EXPECT_FALSE(on.stretches[0].isOff);
    EXPECT_TRUE(on.stretches[1].isOff);
}

TEST(EditorRecordingMapper, AutomaticStretchesAreThePlayersNextToACut)
{
    Take take = screenTake(20);
    // A split that removes nothing, yet the zoom of the click at 5.3 may not reach across it: 5.3
    // - 0.6 would be 4.7.
    take.cuts = {cutAt(5, 5)};
    take.zoom = RodeDid::ZoomStyle{};
    const auto pointer = pointerWith({clickAt(5.3), clickAt(12)}, {15});
    const ZoomTrack zoom = mapped(take, pointer).zoom;

    // Builds the player's camera from the same clicks and breaks plus the take's cut breaks. Its
    // stretches are the expected values, so a change in the zoom rules reaches both sides
    // together.
    RodeDid::CursorTrack track;
    track.clicks = pointer.clicks;
    track.breaks = pointer.breaks;
    const RodeDid::Camera player(track, take.duration, take.zooming(), std::nullopt, take.reel().cutBreaks());
    // Has to stop the test on a mismatch, because the loop indexes both lists with one counter.
    ASSERT_EQ(zoom.stretches.size(), player.stretches().size());
    for (std::size_t i = 0; i < zoom.stretches.size(); ++i) {
        EXPECT_EQ(zoom.stretches[i].start, player.stretches()[i].start) << i;
        EXPECT_EQ(zoom.stretches[i].back, player.stretches()[i].back) << i;
    }
    // The zoom starts at the split point, not 0.6 s before the click across it.
    EXPECT_EQ(zoom.stretches[0].start, 5);
}

TEST(EditorRecordingMapper, SoundsClipsAndLanes)
{
    Take take = screenTake(10);
    take.sound = RodeDid::Sound{true, true};
    RodeDid::Mix mix;
    mix.system.volume = 0.4;
    // The part list is present but empty, which differs from having no list: the system sound has
    // none and is heard as one whole part from 0 to 10.
    mix.microphone = {0.8, true, std::vector<RodeDid::Mix::Part>{}};
    const Uuid lane = Uuid::random();
    RodeDid::Mix::Clip past;
    past.name = "Past";
    past.duration = 4;
    // Begins 6 s into a sound that is only 4 s long, so the skipped time is held at 4 and nothing
    // is left to hear.
    past.from = 6;
    past.track = lane;
    RodeDid::Mix::Clip early;
    early.duration = 4;
    // A negative beginning counts as 0, so all 4 s are heard. Name and track stay unset, which
    // gives an empty name and the clip's own id as its lane.
    early.from = -2;
    early.start = 3;
    early.level.volume = 0.5;
    early.level.muted = true;
    // A copy brings the first clip's id along, so it needs a new one; the shared track is kept on
    // purpose.
    RodeDid::Mix::Clip second = past;
    second.id = Uuid::random();
    mix.clips = {past, early, second};
    take.mix = mix;

    const EditedRecording recording = mapped(take);
    ASSERT_EQ(recording.sounds.size(), 2u);
    EXPECT_EQ(recording.sounds[0], (OwnSound{OwnSoundKind::system, 0.4, false, false,
                                             {SoundPart{RodeDid::Mix::Level::whole, 0, 10, 0.4}}}));
    // An empty part list: cut, nothing heard.
    EXPECT_EQ(recording.sounds[1], (OwnSound{OwnSoundKind::microphone, 0.8, true, true, {}}));

    ASSERT_EQ(recording.clips.size(), 3u);
    EXPECT_EQ(recording.clips[0].skipped, 4);
    EXPECT_EQ(recording.clips[0].heard, 0);
    EXPECT_EQ(recording.clips[0].lane, lane);
    EXPECT_EQ(recording.clips[1], (AddedSound{early.id, "", 3, 4, 0, 4, early.id, 0.5, true}));
    // A lane used by two clips is listed once, at the place of its first clip.
    EXPECT_EQ(recording.lanes, (std::vector<Uuid>{lane, early.id}));
}

// Two clips brought in from melody.wav and melody.mp3 read apart by their endings; a name no other clip shares,
// or one shared by copies of one kind of file, stands as it is.
TEST(EditorRecordingMapper, ClipsOfOneNameFromDifferentFilesAreToldApartByTheirEndings)
{
    Take take = screenTake(10);
    const auto clip = [](const char* name, const char* file) {
        RodeDid::Mix::Clip c;
        c.id = Uuid::random();
        c.name = name;
        c.file = file;
        c.duration = 2;
        return c;
    };
    RodeDid::Mix mix;
    // The names are compared without regard to case, so "melody" and "Melody" clash, but each
    // keeps its own spelling when the ending of its file is added. The two drums come from the
    // same kind of file, where an ending would not tell them apart.
    mix.clips = {clip("melody", "1.wav"), clip("Melody", "2.mp3"), clip("voice", "3.m4a"), clip("drum", "4.wav"),
                 clip("drum", "5.wav")};
    take.mix = mix;
    std::vector<std::string> names;
    for (const auto& added : mapped(take).clips) names.push_back(added.name);
    EXPECT_EQ(names, (std::vector<std::string>{"melody.wav", "Melody.mp3", "voice", "drum", "drum"}));
}

TEST(EditorRecordingMapper, AnglesWithTheirOffsetAndReaches)
{
    Take take = screenTake(20);
    RodeDid::Angle angle("angle-1.mov", "Side", 8, 1920, 1080, 3, true, false, std::nullopt);
    angle.pieces = {{Uuid::random(), 4, 6}};
    take.angles = {angle};
    const EditedRecording recording = mapped(take);
    ASSERT_EQ(recording.angles.size(), 1u);
    const AngleLane& lane = recording.angles[0];
    EXPECT_EQ(lane.file, "angle-1.mov");
    EXPECT_EQ(lane.pixelWidth, 1920);
    // Offset and reaches have to equal the library's own answers, the reaches for the take's full
    // 20 s.
    EXPECT_EQ(lane.offset, angle.offset());
    EXPECT_EQ(lane.reaches, angle.reaches(20));
    // Only the number of spans is compared, not their contents.
    ASSERT_EQ(lane.spans.size(), angle.spans.size());
    EXPECT_EQ(lane.pieces, (std::vector<AnglePiece>{{angle.pieces[0].id, 4, 6}}));
}

TEST(NameMapper, EveryCaseCrossesByNameAndUnknownNamesFallBack)
{
    // Goes through the library's own list of cases, so a kind added there without a namesake in
    // the editor fails here: it would fall back to dissolve and come back under another name.
    for (auto kind : RodeDid::allCases<RodeDid::Transition::Kind>) {
        EXPECT_EQ(toString(NameMapper::map<TransitionKind>(kind)), toString(kind));
        EXPECT_EQ(NameMapper::map<RodeDid::Transition::Kind>(NameMapper::map<TransitionKind>(kind)), kind);
    }
    for (auto shape : RodeDid::allCases<RodeDid::CursorStyle::Shape>) {
        EXPECT_EQ(toString(NameMapper::map<CursorShape>(shape)), toString(shape));
    }
    for (auto ground : RodeDid::allCases<RodeDid::Backdrop::Ground>) {
        EXPECT_EQ(toString(NameMapper::map<BackdropGround>(ground)), toString(ground));
    }
    // Starts from the editor's tints, the other way round from the loops above. A tint without a
    // namesake would turn into ink and not survive the round trip.
    for (auto tint : RodeDid::allCases<CursorTint>) {
        EXPECT_EQ(NameMapper::map<CursorTint>(NameMapper::map<RodeDid::CursorStyle::Tint>(tint)), tint);
    }

    // Names the other side lacks, made by hand.
    EXPECT_EQ(NameMapper::map<RecordingSourceKind>("screenshot"), RecordingSourceKind::display);
    // An unknown name gives a fixed value for its type instead of an error, and where both
    // directions are checked the two sides agree on it. An empty name is treated like any other
    // unknown one.
    EXPECT_EQ(NameMapper::map<TransitionKind>("sparkle"), TransitionKind::dissolve);
    EXPECT_EQ(NameMapper::map<RodeDid::Transition::Kind>("sparkle"), RodeDid::Transition::Kind::dissolve);
    EXPECT_EQ(NameMapper::map<TransitionCurve>("bouncy"), TransitionCurve::snappy);
    EXPECT_EQ(NameMapper::map<RodeDid::Transition::Curve>("bouncy"), RodeDid::Transition::Curve::snappy);
    EXPECT_EQ(NameMapper::map<TransitionDirection>("sideways"), TransitionDirection::left);
    EXPECT_EQ(NameMapper::map<RodeDid::Transition::Direction>(""), RodeDid::Transition::Direction::left);
    EXPECT_EQ(NameMapper::map<CameraShape>("hexagon"), CameraShape::circle);
    EXPECT_EQ(NameMapper::map<BackdropGround>("gradient"), BackdropGround::dots);
    EXPECT_EQ(NameMapper::map<BackdropShape>("cinema"), BackdropShape::source);
    EXPECT_EQ(NameMapper::map<CursorShape>("hand"), CursorShape::arrow);
    EXPECT_EQ(NameMapper::map<CursorTint>("violet"), CursorTint::ink);
    EXPECT_EQ(NameMapper::map<RodeDid::CursorStyle::Tint>("violet"), RodeDid::CursorStyle::Tint::ink);
    EXPECT_EQ(NameMapper::map<ClickEffect>("sparkle"), ClickEffect::ripple);
    EXPECT_EQ(NameMapper::map<OwnSoundKind>("line in"), OwnSoundKind::system);
    EXPECT_EQ(NameMapper::map<RodeDid::CursorStyle::Preset>("loud"), RodeDid::CursorStyle::Preset::showcase);
    // Origin has no fallback for a missing value: absent has to stay absent, since it marks a take
    // that was not brought in.
    EXPECT_EQ(NameMapper::origin(std::nullopt), std::nullopt);
    EXPECT_EQ(NameMapper::origin(Origin::video), RecordingOrigin::video);
}

TEST(TransitionMapper, FieldByFieldBothWays)
{
    const TransitionLook look{TransitionKind::slide, 0.75, TransitionCurve::linear, TransitionDirection::up, false};
    const RodeDid::Transition transition = TransitionMapper::map(look);
    EXPECT_EQ(transition, (RodeDid::Transition{RodeDid::Transition::Kind::slide, 0.75,
                                               RodeDid::Transition::Curve::linear,
                                               RodeDid::Transition::Direction::up, false}));
    // The way back has to restore all five fields, so one that is dropped or swapped in either
    // direction shows up.
    EXPECT_EQ(TransitionMapper::map(transition), look);
}
