/*
 * Answers every change here with the take as it came in, reported through Computed::changed and
 * not as a refusal. The change parameters are unnamed because nothing reads them, so their
 * contents have no influence on the result. The two void methods edit through a reference instead,
 * and their empty bodies leave that object as the caller passed it. No state is kept between
 * calls, so their order does not matter.
 */
#include "EditorFeature/Data/Repository/EditsComputing.h"

// The zoom, look, sound and angle changes answer the take unchanged until their routines are written.
namespace EditorFeature {

using Computed = EditsComputing::Computed;
using RodeDid::Take;

// Only the take is handed to changed: no placed item and no time to look at go with it.
Computed EditsComputing::zoomChange(const RecordingChange::PlaceZoom&, const Take& take, const Pointer&) { return Computed::changed(take); }
Computed EditsComputing::zoomChange(const RecordingChange::MoveZoom&, const Take& take, const Pointer&) { return Computed::changed(take); }
Computed EditsComputing::zoomChange(const RecordingChange::RemoveZoom&, const Take& take, const Pointer&) { return Computed::changed(take); }
Computed EditsComputing::zoomChange(const RecordingChange::ZoomStyle&, const Take& take, const Pointer&) { return Computed::changed(take); }
Computed EditsComputing::zoomChange(const RecordingChange::PlacedZoom&, const Take& take, const Pointer&) { return Computed::changed(take); }
// There is no return value here, so a caller sees the lack of effect only by comparing the style
// before and after.
void EditsComputing::cursorChange(const CursorChange&, RodeDid::CursorStyle&) {}
Computed EditsComputing::backdropChange(const BackdropChange&, const Take& take) { return Computed::changed(take); }
Computed EditsComputing::cameraChange(const CameraChange&, const Take& take) { return Computed::changed(take); }
// Works on the caller's own take, unlike the methods that receive it as const and return a
// Computed.
void EditsComputing::lookPresetChange(LookPreset, Take&) {}
Computed EditsComputing::soundChange(OwnSoundKind, const OwnSoundChange&, const Take& take) { return Computed::changed(take); }
// The id is not looked up, so a clip the take does not hold gets the same answer as one it does.
Computed EditsComputing::clipChange(const FoundationKit::Uuid&, const ClipChange&, const Take& take) { return Computed::changed(take); }
Computed EditsComputing::laneMuted(const RecordingChange::LaneMuted&, const Take& take) { return Computed::changed(take); }
Computed EditsComputing::angleChange(const RecordingChange::ShowAngle&, const Take& take) { return Computed::changed(take); }
Computed EditsComputing::angleChange(const RecordingChange::ToggleAngleHidden&, const Take& take) { return Computed::changed(take); }
Computed EditsComputing::angleChange(const RecordingChange::SplitAnglePiece&, const Take& take) { return Computed::changed(take); }
// No ChangeRefusal is given, even for a piece that is not in the take.
Computed EditsComputing::angleChange(const RecordingChange::RemoveAnglePiece&, const Take& take) { return Computed::changed(take); }
Computed EditsComputing::angleChange(const RecordingChange::MoveAnglePieceEnd&, const Take& take) { return Computed::changed(take); }
Computed EditsComputing::angleChange(const RecordingChange::MoveAnglePiece&, const Take& take) { return Computed::changed(take); }
Computed EditsComputing::angleChange(const RecordingChange::SlideAngle&, const Take& take) { return Computed::changed(take); }
Computed EditsComputing::angleChange(const RecordingChange::RemoveAngle&, const Take& take) { return Computed::changed(take); }
Computed EditsComputing::angleChange(const RecordingChange::ClearAnglePieces&, const Take& take) { return Computed::changed(take); }

} // namespace EditorFeature
