#pragma once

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
namespace SettingsFeature::SettingsStrings {

// The permissions section.
inline constexpr std::string_view permissionsIntro =
    "Vantrel needs one thing from the system: to see the screen. The microphone is asked for only if you record "
    "your voice, and the camera only if you record with one.";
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

inline constexpr std::string_view screenTitle = "Screen recording";
inline constexpr std::string_view screenDetail =
    "To record displays, windows and areas with the sound they play, and to show a picture of each when choosing.";
inline constexpr std::string_view microphoneTitle = "Microphone";
inline constexpr std::string_view microphoneDetail =
    "Only for recordings made with the microphone switched on. Not needed otherwise.";
inline constexpr std::string_view microphoneUnsupportedDetail = "Recording the microphone needs a newer system.";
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

} // namespace SettingsFeature::SettingsStrings
