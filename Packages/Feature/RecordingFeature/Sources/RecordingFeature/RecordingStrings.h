#pragma once

#include <FoundationKit/Geometry.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The recording feature's texts as the user reads them, fixed English. Words changed for this platform:
//
// | text                             | here                               |
// |----------------------------------|------------------------------------|
// | "System Settings"                | "Settings" ("Open Settings")       |
// | "(⌘R)"                           | "(Ctrl+R)"                         |
// | "⌃⌥⌘R"                           | StopHotKey::label(), "Ctrl+Alt+Meta+R" |
// | "the Mac"                        | "the computer"                     |
// | "macOS"                          | "the system" ("The system" opening a sentence) |
// | "… a webcam or bring an iPhone nearby — …" | "… a webcam — …"         |
//
// The welcome page's text for a program run without a bundle (step 2's name and the note) names the other
// platform's tools and stays as written: it never shows here, where permissions are always the program's own.
// The camera kind label "iPhone" stays too, for a kind this platform never lists.
namespace RecordingFeature::RecordingStrings {

// The title of a window source, never empty: "Mail — Inbox", the app alone when the title is empty or the
// app's own name, the title alone without an app, "Window" with neither.
std::string window(const std::optional<std::string>& app, const std::optional<std::string>& title);

// "Display 2": the second display counted from the left, then from the top.
std::string display(std::uint32_t number);
// "Area of " and the display's name.
std::string areaOf(std::string_view displayName);
// "1280 × 720": each side's whole part, the fraction dropped toward zero.
std::string size(FoundationKit::Size size);

// Welcome page.
inline constexpr std::string_view welcomeTitle = "Welcome to Vantrel";
inline constexpr std::string_view welcomeMessage =
    "Vantrel records your screen, and then lets you change how the cursor looks, zoom in on your clicks and "
    "export a video. Before the first recording, the system has to let it see the screen. It takes a minute, "
    "and only once.";
inline constexpr std::string_view stepAllow = "Press Allow. The system shows a message: choose Open Settings in it.";
inline constexpr std::string_view stepOpenSettings = "Press Open Settings. It opens on Privacy, in Settings.";
// "In the list that opens, switch on " and the name, with a full stop.
std::string stepSwitchOn(bool isBundled);
inline constexpr std::string_view stepRelaunch =
    "The system offers to quit and reopen Vantrel: accept, and it comes back ready to record. If it does not "
    "offer, open Permissions… and press Relaunch Vantrel.";
inline constexpr std::string_view allowScreenRecording = "Allow screen recording";
inline constexpr std::string_view openSettings = "Open Settings";
inline constexpr std::string_view permissions = "Permissions…";
inline constexpr std::string_view bareBinaryNote =
    "Vantrel is running as a bare binary, without an app bundle, so macOS files its permissions under the app "
    "that launched it. Build the bundle with Scripts/bundle.sh for Vantrel to hold them in its own name.";

inline constexpr std::string_view recordCameraOnly = "Record camera only";

// The form.
inline constexpr std::string_view newRecording = "New recording";
inline constexpr std::string_view formIntro =
    "Choose what to record and press Start recording. When you stop, the recording opens in the editor: change how "
    "the cursor looks, zoom in on your clicks, trim it and export it as a video.";

// Kind tiles: title and detail.
inline constexpr std::string_view displayKind = "Whole screen";
inline constexpr std::string_view displayKindDetail = "Everything on a display";
inline constexpr std::string_view windowKind = "One window";
inline constexpr std::string_view windowKindDetail = "Just one app's window";
inline constexpr std::string_view regionKind = "Part of the screen";
inline constexpr std::string_view regionKindDetail = "An area you draw";
inline constexpr std::string_view cameraKind = "Camera";
inline constexpr std::string_view cameraKindDetail = "Your webcam, full screen";

// Step marks: "Step 3" for assistive technology.
std::string step(int number);
inline constexpr std::string_view whatToRecord = "What to record";
inline constexpr std::string_view options = "Options";

// Source step.
inline constexpr std::string_view lookAgain = "Look again for screens and windows";
inline constexpr std::string_view allowCameraAccess =
    "Allow camera access to preview and record from your built-in or external webcam.";
inline constexpr std::string_view allowCamera = "Allow camera";
inline constexpr std::string_view livePreview = "Live preview";
inline constexpr std::string_view whichScreen = "Which screen?";
inline constexpr std::string_view whichWindow = "Which window?";
inline constexpr std::string_view noWindows =
    "No windows found. Open the app you want to record, then press the arrow on the right to look again.";
inline constexpr std::string_view drawPrompt = "Click the screen below, then drag over the part you want.";
inline constexpr std::string_view noCamera = "No camera found. Connect a webcam — Vantrel detects it automatically.";
inline constexpr std::string_view whichCamera = "Which camera?";
inline constexpr std::string_view drawArea = "Click to draw the area";
// "1280 × 720 · click to draw again".
std::string drawAgain(FoundationKit::Size area);
// "Ready to record: " and the source's name.
std::string readyToRecord(std::string_view name);
inline constexpr std::string_view chooseScreen = "Choose a screen first.";
inline constexpr std::string_view chooseWindow = "Choose a window first.";
inline constexpr std::string_view drawFirst = "Draw the area first.";
inline constexpr std::string_view chooseCamera = "Choose a camera first.";
inline constexpr std::string_view builtInCamera = "Built-in";
inline constexpr std::string_view externalCamera = "External";
inline constexpr std::string_view continuityCamera = "iPhone";
// "The list of screens and windows could not be read: " and the failure's own text.
std::string listingFailed(std::string_view failure);

// Options step.
inline constexpr std::string_view sound = "Sound";
inline constexpr std::string_view noSound = "No sound";
inline constexpr std::string_view computer = "Computer";
inline constexpr std::string_view microphone = "Microphone";
inline constexpr std::string_view both = "Both";
inline constexpr std::string_view silent = "The video will be silent.";
inline constexpr std::string_view computerNote = "What the computer plays: videos, music, alerts.";
inline constexpr std::string_view microphoneNote = "Your voice, through the computer's microphone.";
inline constexpr std::string_view bothNote = "What the computer plays, and your voice.";
inline constexpr std::string_view microphoneRefused =
    "The microphone is switched off for Vantrel in Settings, so your voice will not be recorded.";
inline constexpr std::string_view camera = "Camera";
inline constexpr std::string_view noCameraChip = "No camera";
inline constexpr std::string_view onlyTheScreen = "Only the screen.";
inline constexpr std::string_view cameraNote =
    "You, in a small frame on the screen as you record: drag it to where you want it in the video.";
inline constexpr std::string_view cameraMissing =
    "That camera is not there right now: without it, only the screen is recorded.";
inline constexpr std::string_view cameraRefused =
    "The camera is switched off for Vantrel in Settings, so it will not be recorded.";
inline constexpr std::string_view countdown = "Countdown";
inline constexpr std::string_view countdownNote = "Time to get ready before it starts.";
inline constexpr std::string_view noCountdown = "None";
inline constexpr std::string_view threeSeconds = "3 seconds";
inline constexpr std::string_view frameRate = "Frame rate";
inline constexpr std::string_view frameRateNote = "60 looks smoother. 30 makes smaller files.";
inline constexpr std::string_view fps30 = "30 fps";
inline constexpr std::string_view fps60 = "60 fps";

// Start bar.
inline constexpr std::string_view startRecording = "Start recording";
inline constexpr std::string_view startHelp = "Start recording (Ctrl+R)";
// "Vantrel hides while it records. To finish, press Stop on the bar at the bottom of the screen, or " and
// the stop key's caption, with a full stop.
std::string startHint(std::string_view hotKey);
inline constexpr std::string_view barCaption = "The bar looks like this";

} // namespace RecordingFeature::RecordingStrings
