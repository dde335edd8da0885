#pragma once

#include "EditorFeature/Domain/Model/AngleShowing.h"
#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/Looks.h"
#include "EditorFeature/Domain/Model/TrackDrop.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The editor's texts as the user reads them, fixed English; nothing else in the editor spells these. Numbers in
// them are whole decimal numbers in the C locale's form. Key captions changed for this platform, matching the
// application's menus:
//
// | text          | here                    |
// |---------------|-------------------------|
// | "⌘Z  ⇧⌘Z"     | "Ctrl+Z  Ctrl+Shift+Z"  |
// | "⌘N"          | "Ctrl+N"                |
// | "(⌘I)"        | "(Ctrl+I)"              |
// | "(⌘N)"        | "(Ctrl+N)"              |
// | "⇧ ← →"       | "Shift+← →"             |
// | "⌫"           | "Backspace"             |
// | "⌘Z brings"   | "Ctrl+Z brings"         |
//
// Where a text names the other platform, this one's words stand in:
//
// | text                                                                  | here                                       |
// |-----------------------------------------------------------------------|--------------------------------------------|
// | the pointer shape chip "macOS"                                        | "System"                                   |
// | "The cursors macOS showed while you recorded, redrawn at any size."   | "The cursors the system showed while you   |
// |                                                                       | recorded, redrawn at any size."            |
// | "Show in Finder" (the header's, the export sheet's)                   | "Show in Files"                            |
// | "Undo (⌘Z)"                                                           | "Undo (Ctrl+Z)"                            |
// | "Redo (⇧⌘Z)"                                                          | "Redo (Ctrl+Shift+Z)"                      |
// | the computer's sound's note "What the Mac was playing."               | "What the computer was playing."           |
//
// The stop key's caption is passed in (StopHotKey::label(), "Ctrl+Alt+Meta+R"). The zoom track's "press + to
// add one" names its add button, not a key.
namespace EditorFeature {
enum class ExportCodec;
enum class ExportSize;
} // namespace EditorFeature

namespace EditorFeature::EditorStrings {

namespace AddMenu {
inline constexpr std::string_view addTitle = "Add";
inline constexpr std::string_view addHelp = "Add an angle, a sound, a zoom, or a video or picture to this recording";
inline constexpr std::string_view angleTitle = "Angle";
inline constexpr std::string_view angleDetail = "Another camera's video of the same moment, on a track of its own.";
inline constexpr std::string_view anglesFullDetail = "This recording has all the angles it can have.";
inline constexpr std::string_view anglingDetail = "An angle is being added.";
inline constexpr std::string_view soundTitle = "Sound";
inline constexpr std::string_view soundDetail = "Music or a voice, starting where the playhead is.";
inline constexpr std::string_view zoomTitle = "Zoom";
inline constexpr std::string_view zoomDetail = "Closes the picture in where the playhead is (Z).";
inline constexpr std::string_view mediaTitle = "Video or picture";
inline constexpr std::string_view mediaDetail = "Goes in between two pieces, at the join nearest the playhead.";
inline constexpr std::string_view pickerTitle = "Add an angle";
inline constexpr std::string_view pickerIntro =
    "Another video of the same moment, shot from somewhere else. It is lined up with this one by what both heard, "
    "so both need their sound. Then you choose, along its track, where each one shows.";
inline constexpr std::string_view fileTitle = "Choose a video file…";
inline constexpr std::string_view fileHelp =
    "A video from elsewhere: it is brought in as a recording first, and listed with the others";
// Between the parts of a candidate's line of facts.
inline constexpr std::string_view separator = " · ";
inline constexpr std::string_view noSound = " · no sound";
} // namespace AddMenu

namespace Angles {
// The note in an angle's options: lined up by sound, or how to line it up by hand (pressing `number`).
std::string optionsNote(int number, bool matched);
// "Bringing clip.mov in 40%", or "Lining clip.mov up with the recording by its sound…" (no percent).
std::string adding(std::string_view name, bool importing, int percent);
std::string settingsHelp(std::string_view name, bool matched);
std::string visibilityHelp(std::string_view name, bool isHidden);
// "Video 2": the track of the angle shown by key `number`.
std::string title(int number);
// Where the angle's own time 0 falls against the recording, `offset` seconds after it (negative: before).
std::string startedText(double offset);
std::string nameHelp(std::string_view name);
// The how-to hint of an angle shown nowhere yet.
std::string howTo(int number);
inline constexpr std::string_view noOverlap =
    "This angle does not overlap the recording where it is now. Line it up from the button at its left.";
inline constexpr std::string_view pieceHelp =
    "Topmost visible video track wins. Drag to move horizontally, drag ends to trim, press C to split at the "
    "playhead, Delete to reveal the track underneath.";
inline constexpr std::string_view cutHere = "Cut at the playhead";
inline constexpr std::string_view showRecordingHere = "Show the recording here instead";
inline constexpr std::string_view startsTitle = "Starts";
inline constexpr std::string_view lineUpTitle = "Line up by sound again";
inline constexpr std::string_view listening = "Listening…";
inline constexpr std::string_view lineUpHelp = "Find where its sound fits the recording's, as when it was added";
inline constexpr std::string_view startOverTitle = "Start the cuts over";
inline constexpr std::string_view startOverHelp =
    "Shows the recording's own picture from end to end again, as before any angle was chosen. The angles stay, "
    "lined up. Ctrl+Z brings the cuts back.";
inline constexpr std::string_view takeAwayTitle = "Take this angle away";
inline constexpr std::string_view takeAwayHelp =
    "The recording's own picture shows wherever this one did. Ctrl+Z brings the angle back.";
inline constexpr std::string_view earlierHelp = "Start this angle earlier";
inline constexpr std::string_view laterHelp = "Start this angle later";
// The slide buttons' captions; the back ones begin with a minus sign, not a hyphen.
std::string_view slideTitle(AngleSlide slide);
inline constexpr std::string_view bandCaption = "+ Add video track";
} // namespace Angles

namespace Bar {
inline constexpr std::string_view cutHelp =
    "Cut in two where the playhead is (C): the sound or the stretch of the angle that is picked out, or else the "
    "recording. Then pick a piece and press Delete to leave it out.";
inline constexpr std::string_view endHelp = "Make the recording end where the playhead is (O)";
inline constexpr std::string_view fitHelp = "Show the whole recording on the tracks again";
inline constexpr std::string_view keysHelp = "The keys that do things here";
inline constexpr std::string_view narrowHelp = "Show more of the recording on the tracks";
inline constexpr std::string_view startHelp = "Make the recording start where the playhead is (I)";
inline constexpr std::string_view trimResetHelp = "Undo the trim: keep the whole recording again";
inline constexpr std::string_view widenHelp =
    "Make the tracks wider, to work on a part of the recording. Pinching them does the same.";
// The playhead's picture button, for the recording's own picture or for the angle shown by key `number`.
std::string eyeHelp(bool isRecording, bool isLit, int number);
inline constexpr std::string_view playHelp = "Play (Space)";
inline constexpr std::string_view pauseHelp = "Pause (Space)";
inline constexpr std::string_view lengthHelp = "Length of the recording";
// The kept length's help of a trimmed recording, `recorded` its whole length as a clock text.
std::string trimmedLengthHelp(std::string_view recorded);
} // namespace Bar

namespace Keys {
struct Line {
    std::string key;
    std::string does;
    bool operator==(const Line&) const = default;
};
// The keyboard help, thirteen lines; the last is the stop key, as given.
std::vector<Line> lines(std::string_view stopRecordingKey);
} // namespace Keys

namespace Layout {
inline constexpr std::string_view foldHelp = "Fold the tracks away, for more room for the picture (T)";
inline constexpr std::string_view unfoldHelp = "Bring the tracks back (T)";
inline constexpr std::string_view aloneHelp = "The picture alone in the window (F)";
inline constexpr std::string_view backHelp = "Bring everything back (F or Esc)";
inline constexpr std::string_view keysHeading = "Keys";
} // namespace Layout

namespace Empty {
inline constexpr std::string_view addVideosHelp = "Choose videos or pictures to bring in (Ctrl+I)";
inline constexpr std::string_view exportHelp = "Saves the open recording as a video. There is nothing to save yet.";
inline constexpr std::string_view progressLabel = "Import progress";
inline constexpr std::string_view recordHelp = "Choose what to record, and start (Ctrl+N)";
inline constexpr std::string_view tabsHelp =
    "What can be changed of a recording once one is open: each has its tab here";
// The first file's name, and how many more follow it (callers pass a count of at least 1).
std::string bringing(std::string_view name, int count);
} // namespace Empty

namespace Export {
inline constexpr std::string_view title = "Export";
// What a video holds beyond the cursor, the zoom, the backdrop and the trim.
struct Holds {
    bool camera = false;
    bool cuts = false;
    bool transitions = false;
    bool sound = false;
};
// "Saves a video with the cursor, the zoom, the backdrop, the camera, the cuts and transitions, the sound and the
// trim you chose."
std::string description(const Holds& holds);
inline constexpr std::string_view sizeRow = "Size";
inline constexpr std::string_view rateRow = "Frame rate";
inline constexpr std::string_view formatRow = "Format";
inline constexpr std::string_view soundRow = "Sound";
inline constexpr std::string_view codecNote = "H.264 plays everywhere. HEVC makes smaller files.";
inline constexpr std::string_view withSound = "With";
inline constexpr std::string_view withoutSound = "Without";
inline constexpr std::string_view saveTitle = "Save video…";
inline constexpr std::string_view saveAgainTitle = "Save again…";
inline constexpr std::string_view cancelTitle = "Cancel";
inline constexpr std::string_view revealTitle = "Show in Files";
inline constexpr std::string_view progressLabel = "Export progress";
inline constexpr std::string_view saveHelp = "Choose where to save the video (MP4)";
// "The video will be 1920 × 1080."
std::string goesOut(int width, int height);
// "Original", "4K", "1080p", "720p".
std::string sizeTitle(ExportSize size);
// "30 fps".
std::string rateTitle(int fps);
// "H.264", "HEVC".
std::string codecTitle(ExportCodec codec);
// While another recording's export runs, named as it was when that export started.
std::string waitingNote(std::string_view name);
// "Exporting 42%".
std::string exporting(int percent);
// "Saved Clip.mp4".
std::string saved(std::string_view fileName);
} // namespace Export

namespace Names {
// A brought-in recording is named by its origin, a recorded one by what was recorded.
std::string label(RecordingSourceKind kind, std::optional<RecordingOrigin> origin);
} // namespace Names

namespace Notice {
std::string words(const EditNotice& notice);
} // namespace Notice

namespace Transitions {
inline constexpr std::string_view applyToAllHelp = "Put this transition style on every cut in the recording";
inline constexpr std::string_view previewHelp = "Play a short loop crossing this transition";
inline constexpr std::string_view takeOffHelp = "Remove this transition: the cut stays (Delete)";
inline constexpr std::string_view title = "Transitions";
inline constexpr std::string_view menuNote =
    "Click one to put it on the cut nearest the playhead. With more room above the tracks, they can also be "
    "dragged onto a cut.";
std::string shelfHelp(TransitionKind kind);
std::string menuHelp(TransitionKind kind);
std::string blockHelp(TransitionKind kind);
inline constexpr std::string_view noCutNote = "A transition goes where the recording is cut. Press C to cut it first.";
} // namespace Transitions

namespace Zooms {
inline constexpr std::string_view nextZoomHelp = "Select next zoom";
inline constexpr std::string_view previousZoomHelp = "Select previous zoom";
inline constexpr std::string_view trackAddHelp = "Add a zoom where the playhead is (Z)";
inline constexpr std::string_view trackHelp = "Where the picture zooms in. Click one to change it; press + to add one.";
// The automatic zooms' line, by the number of recorded clicks.
std::string clicksDetail(int count);
} // namespace Zooms

namespace Clips {
inline constexpr std::string_view sectionTitle = "Added sounds";
inline constexpr std::string_view addTitle = "Add a sound file";
inline constexpr std::string_view addHelp = "Add music or a voice to the recording, starting where the playhead is";
inline constexpr std::string_view emptyNote =
    "Music, or a voice recorded elsewhere. Each gets a track of its own under the picture, where you drag it to "
    "when it should start.";
inline constexpr std::string_view silenced = "Silenced";
inline constexpr std::string_view rowMuteHelp = "Silence it, here and in the video";
inline constexpr std::string_view rowUnmuteHelp = "Hear it again";
inline constexpr std::string_view removeTitle = "Remove";
inline constexpr std::string_view removeHelp = "Take this sound out of the recording (Delete)";
inline constexpr std::string_view laneMuteHelp = "Silence this sound, here and in the video";
inline constexpr std::string_view laneUnmuteHelp = "Silenced: it will not be in the video. Click to hear it again.";
// "Starts at 01:05.2, lasts 00:12.5." from the two clock texts.
std::string note(std::string_view startClock, std::string_view heardClock);
std::string blockHelp(std::string_view name);
std::string laneHelp(std::string_view name);
} // namespace Clips

namespace Drop {
std::string refusal(const DropRefusal& refusal);
// The chip where a drop would land; none off the tracks. `soundFrom` names where a sound comes from.
std::optional<std::string> chip(const DropTarget& target, const std::optional<std::string>& soundFrom);
// The hint while files are carried over the tracks; folded tracks take nothing, whatever is offered.
std::string hint(const TrackDrop::Offers& offers, bool tracksShown);
} // namespace Drop

namespace Header {
inline constexpr std::string_view revealTitle = "Show in Files";
inline constexpr std::string_view undoHelp = "Undo (Ctrl+Z)";
inline constexpr std::string_view redoHelp = "Redo (Ctrl+Shift+Z)";
} // namespace Header

namespace Looks::Cursor {
inline constexpr std::string_view anchorHelp = "Which part of the picture is the cursor's tip";
// The pointer shape that redraws the recorded system pointers: its chip and its note.
inline constexpr std::string_view systemTitle = "System";
inline constexpr std::string_view systemNote = "The cursors the system showed while you recorded, redrawn at any size.";
} // namespace Looks::Cursor

namespace Looks::Preview {
inline constexpr std::string_view accessibilityLabel = "A sample of the cursor with these choices";
inline constexpr std::string_view help =
    "Live preview of your cursor. Click anywhere inside to test clicks, or switch to Try.";
} // namespace Looks::Preview

namespace Pieces {
inline constexpr std::string_view cutMarkHelp =
    "The recording is cut here. Click to put back what was left out. Drag a transition onto it to choose how the "
    "picture gets across.";
inline constexpr std::string_view cutHere = "Cut at the playhead";
inline constexpr std::string_view leaveOut = "Leave this piece out";
inline constexpr std::string_view transitionHeading = "Transition";
} // namespace Pieces

namespace Room {
// The chip in a room while nothing carried has a length to show.
inline constexpr std::string_view here = "Here";
inline constexpr std::string_view addHere = "Add here";
// "Adding 40%", "Importing 40%": the put-in into the room under way.
std::string working(bool importing, int percent);
} // namespace Room

namespace Sounds {
inline constexpr std::string_view lineHelp = "Drag up or down to make it louder or quieter";
} // namespace Sounds

namespace CameraCapture {
inline constexpr std::string_view externalBadge = "External";
inline constexpr std::string_view continuityBadge = "iPhone";
// The name, then " · " and the badge when there is one.
std::string chipTitle(std::string_view name, const std::optional<std::string>& badge);
// "Stop recording · 01:01" and "REC · 01:01" after that many seconds; minutes have no upper bound, fewer than
// none read as none.
std::string stopTitle(int seconds);
std::string liveTitle(int seconds);
// A clip stopped as a video track with no camera chosen any more.
inline constexpr std::string_view fallbackTrackName = "Camera";
inline constexpr std::string_view cardTitle = "Record camera";
inline constexpr std::string_view unaskedNote =
    "Allow camera access to preview and record from your built-in or external webcam.";
inline constexpr std::string_view allowTitle = "Allow camera";
inline constexpr std::string_view deniedNote = "Camera access is switched off for Vantrel in Settings.";
inline constexpr std::string_view openSettingsTitle = "Open Settings";
inline constexpr std::string_view noCameraNote = "No camera found. Plug in a webcam — Vantrel detects it automatically.";
inline constexpr std::string_view cameraLabel = "Camera";
inline constexpr std::string_view addAsLabel = "Add as";
inline constexpr std::string_view overlayTitle = "Overlay (PiP)";
inline constexpr std::string_view videoTrackTitle = "Video track";
inline constexpr std::string_view tracksFullNote = "Already at six video tracks. Record as Overlay (PiP) instead.";
inline constexpr std::string_view microphoneTitle = "Microphone voiceover";
inline constexpr std::string_view microphoneDetail = "Records your voice on a synced audio track.";
inline constexpr std::string_view recordAgainTitle = "Record again";
inline constexpr std::string_view recordOverVideoTitle = "Record over video";
} // namespace CameraCapture

} // namespace EditorFeature::EditorStrings
