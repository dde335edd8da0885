/*
 * Describes edits as plain values and carries out none of them. A RecordingChange holds one
 * alternative saying which part of the recording is meant; for zoom, cursor, backdrop, camera, own
 * sound and clips that alternative wraps a smaller change type, whose variant names the setting.
 * The wrapper carries the identity (a clip, a placed zoom, a kind of sound) and the inner type
 * carries just the new value, so an inner change means nothing without its wrapper. Code that
 * handles a change visits the outer variant, then the inner one. The two functions at the end sort
 * a finished change for undo.
 */
#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/Looks.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <RodeDid/ClosedRange.h>

#include <optional>
#include <string>
#include <variant>

// Every edit a screen can ask of a recording. Times are source seconds; angles are named by their file in the
// recording's folder. A change is never stored: it lives from the screen's action to the outcome.
namespace EditorFeature {

// Which part of a placed zoom a drag holds.
enum class ZoomGrip { whole, start, end };

// Carries no zoom id, unlike PlacedZoomChange, whose wrapper names one zoom. A default-made value
// is not empty: it holds the first alternative, ClicksOn with on false, which is a real request.
struct ZoomStyleChange {
    struct ClicksOn {
        bool on = false;
        bool operator==(const ClicksOn&) const = default;
    };
    // Has the same shape as PlacedZoomChange::Level but is a separate type, so a level meant for
    // one placed zoom cannot be handed over as the general one by mistake.
    struct Level {
        double level = 1;
        bool operator==(const Level&) const = default;
    };

    std::variant<ClicksOn, Level> value;

    // Compares the held alternative first and then its fields. This is why the alternatives
    // declare their own equality: without it the variant could not be compared and this operator
    // would be deleted.
    bool operator==(const ZoomStyleChange&) const = default;
};

// RecordingChange::PlacedZoom supplies the id of the zoom this applies to.
struct PlacedZoomChange {
    struct Level {
        double level = 1;
        bool operator==(const Level&) const = default;
    };
    // Fractions 0 ... 1 of the frame; absent clears the aim set by hand.
    struct Aim {
        // A default-made Aim therefore asks for the aim to be cleared; it does not mean that the
        // aim stays as it is.
        std::optional<FoundationKit::Point> aim;
        bool operator==(const Aim&) const = default;
    };

    std::variant<Level, Aim> value;

    bool operator==(const PlacedZoomChange&) const = default;
};

// Holds one cursor setting at a time, so changing two settings takes two changes. Field defaults
// give a fresh alternative a defined value and do not stand for the current setting: Size{} asks
// for size 1, whatever the recording has now.
struct CursorChange {
    struct Visible {
        bool visible = true;
        bool operator==(const Visible&) const = default;
    };
    struct Preset {
        CursorPreset preset = CursorPreset::clean;
        bool operator==(const Preset&) const = default;
    };
    struct Shape {
        CursorShape shape = CursorShape::system;
        bool operator==(const Shape&) const = default;
    };
    struct Picture {
        std::string path;
        bool operator==(const Picture&) const = default;
    };
    // Separate from Picture, so the centring can change without the path being sent again.
    struct PictureCentred {
        bool centred = false;
        bool operator==(const PictureCentred&) const = default;
    };
    struct Size {
        double size = 1;
        bool operator==(const Size&) const = default;
    };
    struct Tint {
        CursorTint tint = CursorTint::ink;
        bool operator==(const Tint&) const = default;
    };
    struct Smoothing {
        double smoothing = 0;
        bool operator==(const Smoothing&) const = default;
    };
    struct Click {
        ClickEffect click = ClickEffect::none;
        bool operator==(const Click&) const = default;
    };
    struct ShrinksOnPress {
        bool shrinks = false;
        bool operator==(const ShrinksOnPress&) const = default;
    };
    struct HidesWhenIdle {
        bool hides = false;
        bool operator==(const HidesWhenIdle&) const = default;
    };
    struct Trail {
        bool trail = false;
        bool operator==(const Trail&) const = default;
    };
    // Has no fields because the type is the whole message; two Resets compare equal.
    struct Reset {
        bool operator==(const Reset&) const = default;
    };

    // The first alternative is what a default-made CursorChange holds, here Visible with visible
    // true. Moving another type to the front would silently change that default.
    std::variant<Visible, Preset, Shape, Picture, PictureCentred, Size, Tint, Smoothing, Click, ShrinksOnPress,
                 HidesWhenIdle, Trail, Reset>
        value;

    bool operator==(const CursorChange&) const = default;
};

// Follows the same pattern as CursorChange. A default-made BackdropChange holds On with on false,
// which asks for the backdrop to be off.
struct BackdropChange {
    struct On {
        bool on = false;
        bool operator==(const On&) const = default;
    };
    struct Ground {
        BackdropGround ground = BackdropGround::dots;
        bool operator==(const Ground&) const = default;
    };
    // Ground carries an enum value and this a path, so choosing a picture is an alternative of its
    // own, not a ground with extra data.
    struct Picture {
        std::string path;
        bool operator==(const Picture&) const = default;
    };
    // Fractions, as in the look.
    struct Margin {
        double margin = 0;
        bool operator==(const Margin&) const = default;
    };
    struct Rounding {
        double rounding = 0;
        bool operator==(const Rounding&) const = default;
    };
    struct Shadow {
        double shadow = 0;
        bool operator==(const Shadow&) const = default;
    };
    struct Shape {
        BackdropShape shape = BackdropShape::source;
        bool operator==(const Shape&) const = default;
    };
    struct Preset {
        BackdropPreset preset = BackdropPreset::clean;
        bool operator==(const Preset&) const = default;
    };
    struct Reset {
        bool operator==(const Reset&) const = default;
    };

    std::variant<On, Ground, Picture, Margin, Rounding, Shadow, Shape, Preset, Reset> value;

    bool operator==(const BackdropChange&) const = default;
};

// Size and Place are relative to the frame, while Moved brings pixel-like coordinates together
// with the frame they were measured in. Code that handles a Moved has to divide by that frame
// before comparing it with a Place.
struct CameraChange {
    struct Shown {
        bool shown = false;
        bool operator==(const Shown&) const = default;
    };
    struct Shape {
        CameraShape shape = CameraShape::circle;
        bool operator==(const Shape&) const = default;
    };
    // Fraction of the frame.
    struct Size {
        double size = 0;
        bool operator==(const Size&) const = default;
    };
    // 0 ... 1 across and down the frame.
    struct Place {
        double x = 0;
        double y = 0;
        bool operator==(const Place&) const = default;
    };
    struct Mirrored {
        bool mirrored = false;
        bool operator==(const Mirrored&) const = default;
    };
    // A point, measured in a frame of that size.
    struct Moved {
        FoundationKit::Point to;
        FoundationKit::Size in;
        bool operator==(const Moved&) const = default;
    };
    struct Reset {
        bool operator==(const Reset&) const = default;
    };
    // Detaches the recorded camera video from the recording.
    struct RemoveWebcam {
        bool operator==(const RemoveWebcam&) const = default;
    };

    std::variant<Shown, Shape, Size, Place, Mirrored, Moved, Reset, RemoveWebcam> value;

    bool operator==(const CameraChange&) const = default;
};

// The kind of sound comes from RecordingChange::OwnSound. Volume, Muted and Split name no part and
// so address the whole sound, while RemovePart, MovePartEnd and PartVolume each pick one part by
// its id.
struct OwnSoundChange {
    struct Volume {
        double volume = 1;
        bool operator==(const Volume&) const = default;
    };
    struct Muted {
        bool muted = false;
        bool operator==(const Muted&) const = default;
    };
    // Takes just a time. SelectionKeys::cut relies on this and drops the picked part when it
    // builds the change.
    struct Split {
        double at = 0;
        bool operator==(const Split&) const = default;
    };
    struct RemovePart {
        FoundationKit::Uuid part;
        bool operator==(const RemovePart&) const = default;
    };
    // Fields are filled in order when built with braces: part, which end, then the new time, as in
    // MovePartEnd{id, false, 3.5}. The time is a target, not a distance.
    struct MovePartEnd {
        FoundationKit::Uuid part;
        bool starts = false;
        double to = 0;
        bool operator==(const MovePartEnd&) const = default;
    };
    struct PartVolume {
        FoundationKit::Uuid part;
        double volume = 1;
        bool operator==(const PartVolume&) const = default;
    };

    std::variant<Volume, Muted, Split, RemovePart, MovePartEnd, PartVolume> value;

    bool operator==(const OwnSoundChange&) const = default;
};

// Holds no clip id; RecordingChange::Clip pairs it with one. A default-made value is a Split at 0,
// so build it from a named alternative.
struct ClipChange {
    struct Split {
        double at = 0;
        bool operator==(const Split&) const = default;
    };
    struct Move {
        double to = 0;
        bool operator==(const Move&) const = default;
    };
    // Unlike Move, which gives one new time for the clip, this must also say which end the time
    // belongs to.
    struct Trim {
        bool starts = false;
        double to = 0;
        bool operator==(const Trim&) const = default;
    };
    struct Volume {
        double volume = 1;
        bool operator==(const Volume&) const = default;
    };
    struct Muted {
        bool muted = false;
        bool operator==(const Muted&) const = default;
    };
    struct Remove {
        bool operator==(const Remove&) const = default;
    };

    std::variant<Split, Move, Trim, Volume, Muted, Remove> value;

    bool operator==(const ClipChange&) const = default;
};

// Stays an aggregate so that it can be written as RecordingChange{RecordingChange::Split{at}}, the
// form SelectionKeys uses; declaring a constructor would break those braces. A time read off the
// output must go through ReelMap::source before it is put in here. With source 0 to 4 and 6 to 10
// kept, output second 5 is source second 7.
struct RecordingChange {
    struct Split {
        double at = 0;
        bool operator==(const Split&) const = default;
    };
    // Pieces are counted from 0 along the kept reel.
    struct RemovePiece {
        int piece = 0;
        bool operator==(const RemovePiece&) const = default;
    };
    // The index has the same short life as in RemovePiece, so a drag that outlives a split or
    // removal needs a fresh one.
    struct MovePieceEnd {
        int piece = 0;
        bool starts = false;
        double to = 0;
        bool operator==(const MovePieceEnd&) const = default;
    };
    // Names the cut and not the pieces beside it, so it holds up when piece indexes shift.
    struct Join {
        FoundationKit::Uuid cut;
        bool operator==(const Join&) const = default;
    };
    struct RippleTrim {
        bool fromStart = false;
        double at = 0;
        bool operator==(const RippleTrim&) const = default;
    };
    // The two times in either order.
    struct CutRange {
        double start = 0;
        double end = 0;
        bool operator==(const CutRange&) const = default;
    };
    // Without a cut, on the cut nearest the time.
    struct PutTransition {
        // The namespace is spelled out because the nested struct TransitionKind below has the same
        // name as the enum and hides it inside RecordingChange. TransitionCurve and
        // TransitionDirection need the qualifier for the same reason.
        EditorFeature::TransitionKind kind = EditorFeature::TransitionKind::dissolve;
        std::optional<FoundationKit::Uuid> on;
        double near = 0;
        bool operator==(const PutTransition&) const = default;
    };
    // Carries the look itself, so the change is complete even when from is absent and there is no
    // cut to read a look from.
    struct MoveTransition {
        TransitionLook look;
        std::optional<FoundationKit::Uuid> from;
        FoundationKit::Uuid onto;
        bool operator==(const MoveTransition&) const = default;
    };
    struct TransitionKind {
        EditorFeature::TransitionKind kind = EditorFeature::TransitionKind::dissolve;
        FoundationKit::Uuid on;
        bool operator==(const TransitionKind&) const = default;
    };
    struct TransitionLength {
        double length = 0;
        FoundationKit::Uuid on;
        bool operator==(const TransitionLength&) const = default;
    };
    struct TransitionCurve {
        EditorFeature::TransitionCurve curve = EditorFeature::TransitionCurve::snappy;
        FoundationKit::Uuid on;
        bool operator==(const TransitionCurve&) const = default;
    };
    struct TransitionDirection {
        EditorFeature::TransitionDirection direction = EditorFeature::TransitionDirection::left;
        FoundationKit::Uuid on;
        bool operator==(const TransitionDirection&) const = default;
    };
    struct TransitionCrossfadesAudio {
        bool crossfades = false;
        FoundationKit::Uuid on;
        bool operator==(const TransitionCrossfadesAudio&) const = default;
    };
    struct ApplyTransitionToAll {
        FoundationKit::Uuid from;
        bool operator==(const ApplyTransitionToAll&) const = default;
    };
    struct RemoveTransition {
        FoundationKit::Uuid on;
        bool operator==(const RemoveTransition&) const = default;
    };
    struct TrimStart {
        double at = 0;
        bool operator==(const TrimStart&) const = default;
    };
    struct TrimEnd {
        double at = 0;
        bool operator==(const TrimEnd&) const = default;
    };
    struct PlaceZoom {
        double at = 0;
        bool operator==(const PlaceZoom&) const = default;
    };
    // held: the zoom's start and end when the drag began; by: how far the drag has gone.
    struct MoveZoom {
        FoundationKit::Uuid zoom;
        ZoomGrip grip = ZoomGrip::whole;
        RodeDid::ClosedRange held;
        double by = 0;
        bool operator==(const MoveZoom&) const = default;
    };
    // Removes a placed zoom, or switches an automatic one off or on again.
    struct RemoveZoom {
        ZoomStretchID zoom;
        bool operator==(const RemoveZoom&) const = default;
    };
    struct ZoomStyle {
        ZoomStyleChange change;
        bool operator==(const ZoomStyle&) const = default;
    };
    struct PlacedZoom {
        FoundationKit::Uuid zoom;
        PlacedZoomChange change;
        bool operator==(const PlacedZoom&) const = default;
    };
    struct Cursor {
        CursorChange change;
        bool operator==(const Cursor&) const = default;
    };
    struct Backdrop {
        BackdropChange change;
        bool operator==(const Backdrop&) const = default;
    };
    struct Camera {
        CameraChange change;
        bool operator==(const Camera&) const = default;
    };
    struct ApplyLookPreset {
        LookPreset preset = LookPreset::cleanDemo;
        bool operator==(const ApplyLookPreset&) const = default;
    };
    // The same OwnSoundChange serves every kind of sound; this field pair says which one it is
    // for.
    struct OwnSound {
        OwnSoundKind sound = OwnSoundKind::system;
        OwnSoundChange change;
        bool operator==(const OwnSound&) const = default;
    };
    struct Clip {
        FoundationKit::Uuid clip;
        ClipChange change;
        bool operator==(const Clip&) const = default;
    };
    struct LaneMuted {
        FoundationKit::Uuid lane;
        bool muted = false;
        bool operator==(const LaneMuted&) const = default;
    };
    // No file: the recording's own video.
    struct ShowAngle {
        std::optional<std::string> file;
        double at = 0;
        bool operator==(const ShowAngle&) const = default;
    };
    struct ToggleAngleHidden {
        std::string file;
        bool operator==(const ToggleAngleHidden&) const = default;
    };
    struct SplitAnglePiece {
        FoundationKit::Uuid piece;
        double at = 0;
        bool operator==(const SplitAnglePiece&) const = default;
    };
    struct RemoveAnglePiece {
        FoundationKit::Uuid piece;
        bool operator==(const RemoveAnglePiece&) const = default;
    };
    struct MoveAnglePieceEnd {
        FoundationKit::Uuid piece;
        bool starts = false;
        double to = 0;
        bool operator==(const MoveAnglePieceEnd&) const = default;
    };
    struct MoveAnglePiece {
        FoundationKit::Uuid piece;
        double to = 0;
        bool operator==(const MoveAnglePiece&) const = default;
    };
    // Addresses the angle by file and gives a distance, whereas MoveAnglePiece addresses one piece
    // by id and gives a target time. The two numbers are not interchangeable.
    struct SlideAngle {
        std::string file;
        double by = 0;
        bool operator==(const SlideAngle&) const = default;
    };
    struct RemoveAngle {
        std::string file;
        bool operator==(const RemoveAngle&) const = default;
    };
    struct TrimReset {
        bool operator==(const TrimReset&) const = default;
    };
    // No angle shown anywhere.
    struct ClearAnglePieces {
        bool operator==(const ClearAnglePieces&) const = default;
    };

    // A new kind of edit needs its struct, an entry here and an answer from kind and isAlone. Add
    // it after Split, which as the first entry is what a default-made RecordingChange holds.
    std::variant<Split, RemovePiece, MovePieceEnd, Join, RippleTrim, CutRange, PutTransition, MoveTransition,
                 TransitionKind, TransitionLength, TransitionCurve, TransitionDirection, TransitionCrossfadesAudio,
                 ApplyTransitionToAll, RemoveTransition, TrimStart, TrimEnd, PlaceZoom, MoveZoom, RemoveZoom,
                 ZoomStyle, PlacedZoom, Cursor, Backdrop, Camera, ApplyLookPreset, OwnSound, Clip, LaneMuted,
                 ShowAngle, ToggleAngleHidden, SplitAnglePiece, RemoveAnglePiece, MoveAnglePieceEnd,
                 MoveAnglePiece, SlideAngle, RemoveAngle, TrimReset, ClearAnglePieces>
        value;

    bool operator==(const RecordingChange&) const = default;
};

// The kind of undo step a change makes.
enum class EditKind {
    cursorStyle,
    zoom,
    camera,
    backdrop,
    sound,
    trim,
    split,
    removePiece,
    pieceEnd,
    join,
    transition,
    angle,
    angleEnd,
    angleMoved,
    putIn,
};

// Takes the change by const reference and hands back a label, so it can be asked before or after
// the change is carried out.
EditKind kind(const RecordingChange& change);
// A change that is alone always makes an undo step of its own; others may join the open step.
bool isAlone(const RecordingChange& change);

} // namespace EditorFeature
