/*
 * Classifies an edit in two ways: which EditKind it belongs to, and whether it has to stand alone
 * instead of folding into a run of small changes. Both questions are answered by visiting the
 * variant inside the change with a table of overloads, so the answer depends on the case and, for
 * cursor, backdrop and camera edits, on the case nested within. The tables hold no state and the
 * change is only read. The kind and the alone flag are independent: two edits can share a kind and
 * still differ in whether they fold.
 */
#include "EditorFeature/Domain/Model/RecordingChange.h"

namespace EditorFeature {

namespace {

// One overload per case and no catch-all, so a new case does not compile until it is tabled here.
struct KindOf {
    using C = RecordingChange;
    EditKind operator()(const C::Split&) const { return EditKind::split; }
    EditKind operator()(const C::RemovePiece&) const { return EditKind::removePiece; }
    EditKind operator()(const C::MovePieceEnd&) const { return EditKind::pieceEnd; }
    EditKind operator()(const C::Join&) const { return EditKind::join; }
    // Shares pieceEnd with MovePieceEnd, but AloneOf keeps the ripple trim alone while a plain
    // move of the end may fold.
    EditKind operator()(const C::RippleTrim&) const { return EditKind::pieceEnd; }
    // Cutting out a range counts as removing a piece, though no piece was picked for it.
    EditKind operator()(const C::CutRange&) const { return EditKind::removePiece; }
    EditKind operator()(const C::PutTransition&) const { return EditKind::transition; }
    EditKind operator()(const C::MoveTransition&) const { return EditKind::transition; }
    // The C:: qualifier matters: this is the change nested in RecordingChange, not the enum
    // TransitionKind of the surrounding namespace.
    EditKind operator()(const C::TransitionKind&) const { return EditKind::transition; }
    EditKind operator()(const C::TransitionLength&) const { return EditKind::transition; }
    EditKind operator()(const C::TransitionCurve&) const { return EditKind::transition; }
    EditKind operator()(const C::TransitionDirection&) const { return EditKind::transition; }
    EditKind operator()(const C::TransitionCrossfadesAudio&) const { return EditKind::transition; }
    EditKind operator()(const C::ApplyTransitionToAll&) const { return EditKind::transition; }
    EditKind operator()(const C::RemoveTransition&) const { return EditKind::transition; }
    EditKind operator()(const C::TrimStart&) const { return EditKind::trim; }
    EditKind operator()(const C::TrimEnd&) const { return EditKind::trim; }
    EditKind operator()(const C::PlaceZoom&) const { return EditKind::zoom; }
    EditKind operator()(const C::MoveZoom&) const { return EditKind::zoom; }
    EditKind operator()(const C::RemoveZoom&) const { return EditKind::zoom; }
    EditKind operator()(const C::ZoomStyle&) const { return EditKind::zoom; }
    EditKind operator()(const C::PlacedZoom&) const { return EditKind::zoom; }
    // The whole cursor change maps to one kind, whichever property it touches; only CursorAlone
    // looks inside it.
    EditKind operator()(const C::Cursor&) const { return EditKind::cursorStyle; }
    EditKind operator()(const C::Backdrop&) const { return EditKind::backdrop; }
    EditKind operator()(const C::Camera&) const { return EditKind::camera; }
    // A look preset has no kind of its own and is filed under backdrop. It cannot fold with a
    // backdrop slider change, because AloneOf returns true for it.
    EditKind operator()(const C::ApplyLookPreset&) const { return EditKind::backdrop; }
    EditKind operator()(const C::OwnSound&) const { return EditKind::sound; }
    // The kind does not say which clip was changed, so edits to two different clips both give
    // sound.
    EditKind operator()(const C::Clip&) const { return EditKind::sound; }
    EditKind operator()(const C::LaneMuted&) const { return EditKind::sound; }
    EditKind operator()(const C::ShowAngle&) const { return EditKind::angle; }
    EditKind operator()(const C::ToggleAngleHidden&) const { return EditKind::angle; }
    EditKind operator()(const C::SplitAnglePiece&) const { return EditKind::angle; }
    EditKind operator()(const C::RemoveAnglePiece&) const { return EditKind::angle; }
    // Moving an end has a kind apart from moving the piece, so the two kinds of drag can be told
    // apart.
    EditKind operator()(const C::MoveAnglePieceEnd&) const { return EditKind::angleEnd; }
    EditKind operator()(const C::MoveAnglePiece&) const { return EditKind::angleMoved; }
    // Sliding a whole angle and moving one of its pieces give the same kind.
    EditKind operator()(const C::SlideAngle&) const { return EditKind::angleMoved; }
    EditKind operator()(const C::RemoveAngle&) const { return EditKind::angle; }
    EditKind operator()(const C::TrimReset&) const { return EditKind::trim; }
    EditKind operator()(const C::ClearAnglePieces&) const { return EditKind::angle; }
};

// Presets and resets replace a whole look at once, so they never fold into a run of small changes.
struct CursorAlone {
    using C = CursorChange;
    bool operator()(const C::Visible&) const { return false; }
    // A preset writes many fields in one go, unlike the property cases around it.
    bool operator()(const C::Preset&) const { return true; }
    bool operator()(const C::Shape&) const { return false; }
    bool operator()(const C::Picture&) const { return false; }
    bool operator()(const C::PictureCentred&) const { return false; }
    bool operator()(const C::Size&) const { return false; }
    bool operator()(const C::Tint&) const { return false; }
    bool operator()(const C::Smoothing&) const { return false; }
    bool operator()(const C::Click&) const { return false; }
    bool operator()(const C::ShrinksOnPress&) const { return false; }
    bool operator()(const C::HidesWhenIdle&) const { return false; }
    bool operator()(const C::Trail&) const { return false; }
    bool operator()(const C::Reset&) const { return true; }
};

// Same split as for the cursor: single properties may fold, whole-look changes may not.
struct BackdropAlone {
    using C = BackdropChange;
    bool operator()(const C::On&) const { return false; }
    bool operator()(const C::Ground&) const { return false; }
    bool operator()(const C::Picture&) const { return false; }
    bool operator()(const C::Margin&) const { return false; }
    bool operator()(const C::Rounding&) const { return false; }
    bool operator()(const C::Shadow&) const { return false; }
    bool operator()(const C::Shape&) const { return false; }
    bool operator()(const C::Preset&) const { return true; }
    bool operator()(const C::Reset&) const { return true; }
};

// Besides the reset, removing the webcam stands alone, since it is one finished act and not a step
// of a drag.
struct CameraAlone {
    using C = CameraChange;
    bool operator()(const C::Shown&) const { return false; }
    bool operator()(const C::Shape&) const { return false; }
    bool operator()(const C::Size&) const { return false; }
    // Place and Moved may both fold, as a position tends to arrive in many small steps.
    bool operator()(const C::Place&) const { return false; }
    bool operator()(const C::Mirrored&) const { return false; }
    bool operator()(const C::Moved&) const { return false; }
    bool operator()(const C::Reset&) const { return true; }
    bool operator()(const C::RemoveWebcam&) const { return true; }
};

// Structural edits such as splits, joins and removals stand alone, while edits that arrive in
// steps, such as moved ends and trims, may fold. The overloads are exhaustive here too, so a new
// case needs a decision in this table as well as in KindOf.
struct AloneOf {
    using C = RecordingChange;
    bool operator()(const C::Split&) const { return true; }
    bool operator()(const C::RemovePiece&) const { return true; }
    bool operator()(const C::MovePieceEnd&) const { return false; }
    bool operator()(const C::Join&) const { return true; }
    bool operator()(const C::RippleTrim&) const { return true; }
    bool operator()(const C::CutRange&) const { return true; }
    bool operator()(const C::PutTransition&) const { return true; }
    bool operator()(const C::MoveTransition&) const { return true; }
    // Picking a kind is a single choice, so it stands alone; among the transition edits only the
    // length may fold.
    bool operator()(const C::TransitionKind&) const { return true; }
    // A length is dragged on a slider.
    bool operator()(const C::TransitionLength&) const { return false; }
    bool operator()(const C::TransitionCurve&) const { return true; }
    bool operator()(const C::TransitionDirection&) const { return true; }
    bool operator()(const C::TransitionCrossfadesAudio&) const { return true; }
    bool operator()(const C::ApplyTransitionToAll&) const { return true; }
    bool operator()(const C::RemoveTransition&) const { return true; }
    bool operator()(const C::TrimStart&) const { return false; }
    bool operator()(const C::TrimEnd&) const { return false; }
    bool operator()(const C::PlaceZoom&) const { return false; }
    bool operator()(const C::MoveZoom&) const { return false; }
    // Every zoom edit may fold, removal included, which differs from pieces, transitions and
    // angles, whose removal stands alone.
    bool operator()(const C::RemoveZoom&) const { return false; }
    bool operator()(const C::ZoomStyle&) const { return false; }
    bool operator()(const C::PlacedZoom&) const { return false; }
    // The answer lies one level deeper, so the nested variant is visited in turn: a Size change
    // gives false and a Preset gives true, though both have the kind cursorStyle.
    bool operator()(const C::Cursor& c) const { return std::visit(CursorAlone{}, c.change.value); }
    bool operator()(const C::Backdrop& c) const { return std::visit(BackdropAlone{}, c.change.value); }
    bool operator()(const C::Camera& c) const { return std::visit(CameraAlone{}, c.change.value); }
    bool operator()(const C::ApplyLookPreset&) const { return true; }
    bool operator()(const C::OwnSound&) const { return false; }
    bool operator()(const C::Clip&) const { return false; }
    bool operator()(const C::LaneMuted&) const { return false; }
    bool operator()(const C::ShowAngle&) const { return true; }
    bool operator()(const C::ToggleAngleHidden&) const { return true; }
    bool operator()(const C::SplitAnglePiece&) const { return true; }
    bool operator()(const C::RemoveAnglePiece&) const { return true; }
    bool operator()(const C::MoveAnglePieceEnd&) const { return false; }
    bool operator()(const C::MoveAnglePiece&) const { return false; }
    bool operator()(const C::SlideAngle&) const { return false; }
    bool operator()(const C::RemoveAngle&) const { return true; }
    // Unlike the resets of cursor, backdrop and camera, a trim reset may fold, just as TrimStart
    // and TrimEnd may.
    bool operator()(const C::TrimReset&) const { return false; }
    bool operator()(const C::ClearAnglePieces&) const { return true; }
};

} // namespace

// The overload is chosen by the case the variant holds at run time; the fields of that case are
// not looked at.
EditKind kind(const RecordingChange& change)
{
    return std::visit(KindOf{}, change.value);
}

// For cursor, backdrop and camera changes this takes two visits, for the rest one. Use it together
// with kind, since a false result does not say which edits belong together.
bool isAlone(const RecordingChange& change)
{
    return std::visit(AloneOf{}, change.value);
}

} // namespace EditorFeature
