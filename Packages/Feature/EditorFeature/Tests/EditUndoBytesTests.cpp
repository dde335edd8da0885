// One change of every case on a take with a bit of everything, through the real computation: undo gives
// take.json back byte for byte, redo the changed bytes.
#include "EditsComputingSamples.h"
#include "EditsRepositoryFixture.h"

using namespace EditorFeature;
using namespace EditsFixture;
using C = RecordingChange;
using RodeDid::Angle;
using RodeDid::Mix;
using EditsComputingSamples::cutAt;

namespace {

// 40 s, trimmed, cut with a transition, two placed zooms, both sounds, clips on two lanes, two angles (the first
// shown from 6 s) and a camera video.
void enrich(Take& take)
{
    take.duration = 40;
    take.source = {Take::Source::Kind::display, "Display", 1280, 720, 1280, 720, std::nullopt};
    take.sound = RodeDid::Sound{true, true};
    // The test picks these cuts by position: the one at 8 carries the transition that the
    // transition changes work on, the one from 15 to 17 takes two seconds out, and the one at 25
    // has no transition, so a moved one can land there.
    take.cuts = std::vector<RodeDid::Cut>{cutAt(8, 8, RodeDid::Transition{}), cutAt(15, 17), cutAt(25, 25)};
    take.trimStart = 1;
    RodeDid::ZoomStyle zoom;
    zoom.placed = {{Uuid::random(), 3, 6, 2.0, 0.3, 0.4}, {Uuid::random(), 20, 23, std::nullopt, std::nullopt, std::nullopt}};
    take.zoom = zoom;
    Mix mix;
    mix.system.split(10, 40);
    mix.microphone.volume = 0.7;
    Mix::Clip a;
    a.file = "a.m4a";
    a.name = "A";
    a.start = 4;
    a.duration = 12;
    Mix::Clip b = a;
    // The copy brings a's id along, so b needs one of its own; the file, name and duration stay
    // shared.
    b.id = Uuid::random();
    b.start = 20;
    b.track = a.id;
    mix.clips = {a, b};
    take.mix = mix;
    Angle first("angle-a.mov", "A", 25, 1280, 720, 3, true, false, std::nullopt);
    // Showing the angle gives it the piece that the test later takes as pieces.at(0). The second
    // angle is left unshown, which leaves ShowAngle something to do.
    first.show(6, 40);
    Angle second("angle-b.mov", "B", 15, 1280, 720, 18, true, false, std::nullopt);
    take.angles = std::vector<Angle>{first, second};
    take.webcam = RodeDid::Webcam{"camera.mov", 0};
}

} // namespace

class EditUndoBytes : public EditsTest {};

TEST_F(EditUndoBytes, EveryCaseUndoesAndRedoesToTheSameBytes)
{
    Take take = add("rich", 40);
    enrich(take);
    recordings->change(take.id, take);
    makeEdits(&EditsComputing::compute);
    // Read back from the store, so the ids below are those of the take that the edits work on.
    take = current(take.id);
    const Uuid joint = (*take.cuts)[0].id;
    const Uuid gap = (*take.cuts)[1].id;
    const Uuid last = (*take.cuts)[2].id;
    const Uuid zoom = take.zooming().placed[0].id;
    const Uuid clip = take.levels().clips[0].id;
    const Uuid shown = take.angleList()[0].pieces.at(0).id;
    const TransitionLook look{TransitionKind::wipe, 0.8, TransitionCurve::smooth, TransitionDirection::up, true};

    // Row i must hold the variant's alternative i, so a new case goes in at its own position. The
    // rows can share ids because each change is undone before the next: RemoveZoom takes out the
    // very zoom that PlacedZoom changes two rows later. The crossfade row negates the current
    // value, so it is a change whatever the default is.
    const std::vector<RecordingChange> changes = {
        C{C::Split{12}},
        C{C::RemovePiece{1}},
        C{C::MovePieceEnd{1, true, 9}},
        C{C::Join{joint}},
        C{C::RippleTrim{true, 10}},
        C{C::CutRange{30, 32}},
        C{C::PutTransition{TransitionKind::fade, gap, 16}},
        C{C::MoveTransition{look, joint, last}},
        C{C::TransitionKind{TransitionKind::fade, joint}},
        C{C::TransitionLength{0.75, joint}},
        C{C::TransitionCurve{TransitionCurve::linear, joint}},
        C{C::TransitionDirection{TransitionDirection::up, joint}},
        C{C::TransitionCrossfadesAudio{!(*take.cuts)[0].transition->crossfadesAudio, joint}},
        C{C::ApplyTransitionToAll{joint}},
        C{C::RemoveTransition{joint}},
        C{C::TrimStart{2}},
        C{C::TrimEnd{38}},
        C{C::PlaceZoom{10}},
        C{C::MoveZoom{zoom, ZoomGrip::whole, {3, 6}, 1}},
        C{C::RemoveZoom{ZoomStretchID::placed(zoom)}},
        C{C::ZoomStyle{ZoomStyleChange{ZoomStyleChange::Level{2.5}}}},
        C{C::PlacedZoom{zoom, PlacedZoomChange{PlacedZoomChange::Level{3}}}},
        C{C::Cursor{CursorChange{CursorChange::Size{2.2}}}},
        C{C::Backdrop{BackdropChange{BackdropChange::Margin{0.12}}}},
        C{C::Camera{CameraChange{CameraChange::Size{0.3}}}},
        C{C::ApplyLookPreset{LookPreset::showcaseDark}},
        C{C::OwnSound{OwnSoundKind::system, OwnSoundChange{OwnSoundChange::Volume{0.4}}}},
        C{C::Clip{clip, ClipChange{ClipChange::Volume{0.5}}}},
        C{C::LaneMuted{clip, true}},
        C{C::ShowAngle{std::string("angle-b.mov"), 20}},
        C{C::ToggleAngleHidden{"angle-a.mov"}},
        C{C::SplitAnglePiece{shown, 10}},
        C{C::RemoveAnglePiece{shown}},
        C{C::MoveAnglePieceEnd{shown, false, 20}},
        C{C::MoveAnglePiece{shown, 8}},
        C{C::SlideAngle{"angle-a.mov", 1}},
        C{C::RemoveAngle{"angle-b.mov"}},
        C{C::TrimReset{}},
        C{C::ClearAnglePieces{}},
    };
    // Together with the index check in the loop this proves that each alternative appears exactly
    // once. An alternative added without a row stops the test here, before any change is applied.
    ASSERT_EQ(changes.size(), std::variant_size_v<decltype(RecordingChange::value)>);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        ASSERT_EQ(changes[i].value.index(), i) << "one change per case, in order";
        const std::string before = encoded(take.id);
        // A step of its own, so a single undo has to take back this change and nothing else.
        const auto outcome = edits->apply(changes[i], take.id, EditStep::single());
        ASSERT_TRUE(std::holds_alternative<ChangeOutcome::Done>(outcome.value)) << "case " << i;
        const std::string after = encoded(take.id);
        // Without this, a change that did nothing would pass the undo and redo comparisons below.
        ASSERT_NE(after, before) << "case " << i << " changes the take";
        ASSERT_TRUE(edits->undo(take.id)) << "case " << i;
        EXPECT_EQ(encoded(take.id), before) << "case " << i;
        ASSERT_TRUE(edits->redo(take.id)) << "case " << i;
        EXPECT_EQ(encoded(take.id), after) << "case " << i;
        // Puts the rich take back for the next row. Otherwise Join at row 3 would already have
        // removed the cut that rows 7 to 14 name.
        ASSERT_TRUE(edits->undo(take.id)) << "case " << i;
    }
}
