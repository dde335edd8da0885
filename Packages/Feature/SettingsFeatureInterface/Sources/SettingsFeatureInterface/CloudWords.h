#pragma once

#include <string_view>

// The words that name the place of the copies and its neighbours. The copies go to a plain folder here, not to
// an account drive, so every text about them says so in these words:
//
// | other platform                                                      | here                  |
// |---------------------------------------------------------------------|-----------------------|
// | "iCloud Drive, in a folder called Vantrel", "iCloud Drive, in the   | "the cloud folder"    |
// | Vantrel folder", "the Vantrel folder of iCloud Drive", "the iCloud  |                       |
// | Drive folder", "iCloud Drive", "iCloud"                             |                       |
// | "iCloud copies" / "iCloud · " / "iCloud storage…"                   | "Cloud copies" /      |
// |                                                                     | "Cloud · " /          |
// |                                                                     | "Storage settings…"   |
// | "Open iCloud settings", "Open Privacy settings"                     | "Open Settings"       |
// | "this Mac" / "macOS" / "System Settings" / "the Finder"             | "this computer" / "the|
// |                                                                     | system" / "Settings" /|
// |                                                                     | "Files"               |
//
// A sentence's first word takes a capital.
namespace SettingsFeatureInterface::CloudWords {

inline constexpr std::string_view cloudFolder = "the cloud folder";
inline constexpr std::string_view CloudFolder = "The cloud folder";
inline constexpr std::string_view cloudCopies = "Cloud copies";
inline constexpr std::string_view cloudCopiesInSentence = "cloud copies";
inline constexpr std::string_view compactPrefix = "Cloud \u00B7 ";
inline constexpr std::string_view storageSettings = "Storage settings\u2026";
inline constexpr std::string_view openSettings = "Open Settings";
inline constexpr std::string_view thisComputer = "this computer";
inline constexpr std::string_view theSystem = "the system";
inline constexpr std::string_view TheSystem = "The system";
inline constexpr std::string_view settings = "Settings";
inline constexpr std::string_view files = "Files";
// The library's foot while there is no folder of copies.
inline constexpr std::string_view noCloudFolder = "No cloud folder";

} // namespace SettingsFeatureInterface::CloudWords
