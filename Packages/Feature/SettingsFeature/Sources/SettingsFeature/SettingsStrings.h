#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The settings feature's texts. They name Linux's own places where the other platform's stood:
//
// | other platform                                               | here                              |
// |--------------------------------------------------------------|-----------------------------------|
// | "macOS"                                                      | "the system" ("The system" first) |
// | "Open System Settings"                                       | "Open Settings"                   |
// | "Privacy & Security → Screen & System Audio Recording"       | "Settings → Privacy"              |
// | "Screen & System Audio Recording, under Privacy & Security"  | "Privacy, in Settings"            |
// | "(your terminal, or Xcode)"                                  | "(your terminal)"                 |
// | "needs macOS 15 or later"                                    | "needs a newer system"            |
// | "The microphone is asked for only if …"                      | "The microphone … is used only if …": nothing is asked for here |
//
// The copies' words are in SettingsFeatureInterface/CloudWords.h.
namespace SettingsFeature::SettingsStrings {

// The permissions section.
inline constexpr std::string_view permissionsIntro =
    "Vantrel needs one thing from the system: to see the screen. The microphone, the sound server's input, is used "
    "only if you record your voice, and the camera only if you record with one.";
inline constexpr std::string_view openSettings = "Open Settings";
inline constexpr std::string_view openSettingsHelp = "Settings → Privacy";
inline constexpr std::string_view allow = "Allow…";
inline constexpr std::string_view relaunch = "Relaunch Vantrel";
inline constexpr std::string_view relaunchHelp =
    "The system often keeps saying no to an app that is already open, until it is opened again";
inline constexpr std::string_view bareBinaryWarning =
    "Vantrel is running as a bare binary, without an app bundle, so the system files its permissions under the "
    "app that launched it. Build the bundle with Scripts/bundle.sh for Vantrel to hold them in its own name.";
inline constexpr std::string_view allowed = "Allowed";
inline constexpr std::string_view notAllowed = "Not allowed";
inline constexpr std::string_view refused = "Refused";
inline constexpr std::string_view notAskedYet = "Not asked yet";
inline constexpr std::string_view notAskedFor = "Not asked for";
inline constexpr std::string_view noSoundServer = "No sound server";

inline constexpr std::string_view screenTitle = "Screen recording";
inline constexpr std::string_view screenDetail =
    "To record displays, windows and areas with the sound they play, and to show a picture of each when choosing.";
inline constexpr std::string_view microphoneTitle = "Microphone";
inline constexpr std::string_view microphoneDetail =
    "Only for recordings made with the microphone switched on. Not needed otherwise.";
inline constexpr std::string_view microphoneUnsupportedDetail = "Recording the microphone needs a newer system.";
inline constexpr std::string_view microphoneNoServerDetail =
    "Recording the microphone needs the sound server (PulseAudio or PipeWire), and none is running.";
inline constexpr std::string_view cameraTitle = "Camera";
inline constexpr std::string_view cameraDetail = "Only for recordings made with a camera chosen. Not needed otherwise.";

inline constexpr std::string_view stepAllow = "Press Allow. The system shows a message: choose Open Settings in it.";
inline constexpr std::string_view stepOpenSettings = "Press Open Settings. It opens on Privacy, in Settings.";
// "In the list that opens, switch on " and who holds the permission, with a full stop.
std::string stepSwitchOn(bool isBundled);
inline constexpr std::string_view stepRelaunch =
    "The system offers to quit and reopen Vantrel: accept, and it comes back ready to record. If it does not "
    "offer, press Relaunch Vantrel.";

inline constexpr std::string_view accessibilityTitle = "Accessibility";
inline constexpr std::string_view accessibilityDetail = "Where the cursor is and when it clicks are read without it.";
inline constexpr std::string_view inputMonitoringTitle = "Input Monitoring";
inline constexpr std::string_view inputMonitoringDetail = "Vantrel never reads the keyboard.";

// The window.
inline constexpr std::string_view settingsTitle = "Settings";
inline constexpr std::string_view permissionsChip = "Permissions";

// The copies section, in the cloud folder's words. Counts are plain decimal digits.
namespace Cloud {
// "There is no room for <n> of them, so they have no copy. …", for two and more.
std::string noRoomForMany(std::int64_t count);
// "the one you have brought in so far", or "the <n> you have brought in so far".
std::string broughtInSoFar(std::int64_t count);
// "Now on: <those><size> has its copy in the cloud folder." (all have their, for other counts).
std::string allKept(const std::string& those, const std::string& size, std::int64_t count);
// "<kept> of <wanted> has its copy in the cloud folder" (have their, unless kept is 1), without a full stop.
std::string keptOf(std::int64_t kept, std::int64_t wanted);
// "Switched on, <those><size> is copied too, as far as there is room." (are, for other counts).
std::string willBeCopied(const std::string& those, const std::string& size, std::int64_t count);
extern const std::string storageHelp;
extern const std::string showCopiesHelp;

extern const std::string noRoomForOne;
extern const std::string switchTitle;
extern const std::string switchDetail;
extern const std::string noCloudFolderTrouble;
extern const std::string refusedTrouble;
extern const std::string notKnown;
extern const std::string roomNotTold;
extern const std::string roomShared;
extern const std::string heading;
extern const std::string roomLeftLabel;
extern const std::string showCopies;
extern const std::string storage;
extern const std::string openSettings;
extern const std::string trashNote;
// Notices of want of room: "No copy of <name> was made in the cloud folder: <room>, and it needs more. …"
std::string noticeForOne(const std::string& name, const std::string& room);
// "<n> videos have no copy in the cloud folder: <room>, and they need more. …"
std::string noticeForMany(std::int64_t count, const std::string& room);
// "the cloud folder is full", or "the cloud folder has <size> left".
std::string noticeRoom(const std::optional<std::string>& size);
} // namespace Cloud

} // namespace SettingsFeature::SettingsStrings
