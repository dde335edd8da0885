/*
 * Checks the value types behind the editor's screen without a store, a player or files: names
 * turned into enum cases and back, what makes two zoom stretches or angle lanes the same, how
 * clicks are counted, and which differences make two recordings unequal. The tests build small
 * values by hand or copy the shared preview sample and change one field. The last test holds the
 * sample itself to the rules of a real recording, so that pieces, cuts, clips and lanes agree with
 * one another.
 */
#include <EditorFeature/Domain/Model/EditedRecording.h>

#include <gtest/gtest.h>

#include <unordered_set>

using namespace EditorFeature;
using FoundationKit::enumFromString;
using FoundationKit::Uuid;

TEST(EditedRecording, KindsAreMadeOnlyFromTheirExactNames)
{
    EXPECT_EQ(enumFromString<RecordingSourceKind>("region"), RecordingSourceKind::region);
    // Matching is case sensitive, and a near miss gives no value rather than a default case.
    EXPECT_EQ(enumFromString<RecordingSourceKind>("Region"), std::nullopt);
    EXPECT_EQ(enumFromString<RecordingOrigin>("picture"), RecordingOrigin::picture);
    EXPECT_EQ(enumFromString<RecordingOrigin>(""), std::nullopt);
    EXPECT_EQ(enumFromString<OwnSoundKind>("microphone"), OwnSoundKind::microphone);
    EXPECT_EQ(enumFromString<OwnSoundKind>("mic"), std::nullopt);
    // The round trip runs over allCases, so a case added there is checked without touching this
    // test.
    for (auto kind : RodeDid::allCases<RecordingSourceKind>) EXPECT_EQ(enumFromString<RecordingSourceKind>(toString(kind)), kind);
    for (auto origin : RodeDid::allCases<RecordingOrigin>) EXPECT_EQ(enumFromString<RecordingOrigin>(toString(origin)), origin);
    // The order counts as well as the number: system comes first, microphone second.
    ASSERT_EQ(RodeDid::allCases<OwnSoundKind>.size(), 2u);
    EXPECT_EQ(RodeDid::allCases<OwnSoundKind>[0], OwnSoundKind::system);
    EXPECT_EQ(toString(RodeDid::allCases<OwnSoundKind>[1]), "microphone");
}

TEST(EditedRecording, ZoomStretchIdentities)
{
    const Uuid placed = Uuid::random();
    EXPECT_EQ(ZoomStretchID::clicks(3), ZoomStretchID::clicks(3));
    // Start times are compared exactly, with no tolerance, so a stretch whose start moves by the
    // smallest amount has another identity.
    EXPECT_NE(ZoomStretchID::clicks(3), ZoomStretchID::clicks(3.0000000001));
    // The kind takes part in the comparison, not just the value held.
    EXPECT_NE(ZoomStretchID::clicks(0), ZoomStretchID::placed(Uuid{}));
    EXPECT_EQ(ZoomStretchID::placed(placed), ZoomStretchID::placed(placed));

    // The set relies on the hash agreeing with equality. An equal identity made afresh must be
    // turned away by insert, and a different one let in.
    std::unordered_set<ZoomStretchID> seen{ZoomStretchID::clicks(3), ZoomStretchID::placed(placed)};
    EXPECT_FALSE(seen.insert(ZoomStretchID::clicks(3)).second);
    EXPECT_FALSE(seen.insert(ZoomStretchID::placed(placed)).second);
    EXPECT_TRUE(seen.insert(ZoomStretchID::clicks(4)).second);
    EXPECT_TRUE(seen.insert(ZoomStretchID::placed(Uuid::random())).second);
}

TEST(EditedRecording, ClicksCountAutomaticStretchesOnly)
{
    const Uuid placed = Uuid::random();
    // Two stretches come from clicks, at 1 and 5, and one is placed. The track is off and the
    // first stretch is switched off, yet the count is still 2: neither switch matters, only the
    // kind of the identity. Erasing the first then leaves 1.
    ZoomTrack track{.isOn = false,
                    .level = 2,
                    .stretches = {ZoomStretch{.id = ZoomStretchID::clicks(1), .start = 1, .back = 2, .isOff = true},
                                  ZoomStretch{.id = ZoomStretchID::placed(placed), .start = 1, .back = 3, .placed = placed},
                                  ZoomStretch{.id = ZoomStretchID::clicks(5), .start = 5, .back = 7}}};
    EXPECT_EQ(track.clicks(), 2);
    track.stretches.erase(track.stretches.begin());
    EXPECT_EQ(track.clicks(), 1);
    EXPECT_EQ(ZoomTrack{}.clicks(), 0);
}

TEST(EditedRecording, AnglesAreKnownByTheirFile)
{
    AngleLane lane{.file = "angle-1A2B3C4D.mov", .name = "Side", .duration = 20};
    AngleLane moved = lane;
    moved.name = "Other";
    moved.spans = {AngleSpan{.start = 2, .end = 9, .from = 0}};
    moved.offset = 2;
    // The name, spans and offset all differ here while the file does not, so the id follows the
    // file alone; equality still compares the rest.
    EXPECT_EQ(moved.id(), lane.id());
    EXPECT_NE(moved, lane);
    // Without spans: no offset and nowhere to show it.
    EXPECT_EQ(lane.offset, 0);
    EXPECT_TRUE(lane.reaches.empty());
}

TEST(EditedRecording, UndoAndRedoAvailabilityMakeDifferentValues)
{
    const EditedRecording& sample = EditedRecording::preview();
    EditedRecording undo = sample;
    // Negated rather than set to a fixed value, so the copy differs whatever the sample holds.
    undo.canUndo = !sample.canUndo;
    EditedRecording redo = sample;
    redo.canRedo = !sample.canRedo;
    EXPECT_NE(undo, sample);
    EXPECT_NE(redo, sample);
    EXPECT_NE(undo, redo);
    EXPECT_EQ(EditedRecording(sample), sample);

    EditedRecording otherVideo = sample;
    otherVideo.videoID = "recording-2.mov";
    EXPECT_NE(otherVideo, sample);
}

TEST(EditedRecording, PreviewHoldsTheInspectorsLooks)
{
    const EditedRecording& sample = EditedRecording::preview();
    // The addresses are compared: each call returns the same object, which is why callers can keep
    // a reference to it.
    EXPECT_EQ(&sample, &EditedRecording::preview());
    EXPECT_TRUE(sample.hasPointer);
    EXPECT_FALSE(sample.hasCamera);
    EXPECT_EQ(sample.cursor, CursorLook::preview());
    EXPECT_EQ(sample.backdrop, (BackdropLook{.isOn = true,
                                             .ground = BackdropGround::dots,
                                             .margin = 0.08,
                                             .rounding = 0.03,
                                             .shadow = 0.5,
                                             .shape = BackdropShape::source}));
    EXPECT_EQ(sample.camera,
              (CameraLook{.isOn = true, .shape = CameraShape::circle, .size = 0.2, .x = 0.85, .y = 0.85, .mirrored = true}));
    // The rest is plausible: a reel laid end to end from 0 within the recording, lanes from the clips.
    const ReelMap& reel = sample.reel;
    ASSERT_FALSE(reel.pieces.empty());
    // Here at is the place on the edited timeline, while from and to are times in the recording.
    // Pieces 0 to 4 and 6 to 10 would have to lie at 0 and 4. Time may be skipped between pieces
    // but not repeated, and the places are compared exactly.
    double at = 0;
    double previousTo = 0;
    for (const ReelPiece& piece : reel.pieces) {
        EXPECT_EQ(piece.at, at);
        EXPECT_GE(piece.from, previousTo);
        EXPECT_LE(piece.to, sample.duration);
        at += piece.to - piece.from;
        previousTo = piece.to;
    }
    ASSERT_EQ(sample.cuts.size(), 1u);
    // The second piece names the cut it follows by id, so the reel and the list of cuts must come
    // from the same edit.
    EXPECT_EQ(reel.pieces[1].cutBefore, sample.cuts[0].id);
    ASSERT_EQ(sample.clips.size(), 1u);
    // One clip gives exactly one lane, the one the clip itself names.
    EXPECT_EQ(sample.lanes, std::vector{sample.clips[0].lane});
    ASSERT_EQ(sample.sounds.size(), 2u);
    EXPECT_EQ(sample.sounds[0].kind, OwnSoundKind::system);
    EXPECT_EQ(sample.sounds[0].parts.at(0).id, Uuid{});
    EXPECT_EQ(sample.zoom.clicks(), 1);
}
