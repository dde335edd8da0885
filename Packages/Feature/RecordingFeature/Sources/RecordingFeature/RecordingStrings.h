#pragma once

#include <optional>
#include <string>

namespace RecordingFeature {

// The recording feature's composed texts.
namespace RecordingStrings {

// The title of a window source, never empty: "app — title", or whichever of the two says something, or
// "Window". Only the empty text counts as empty; a title equal to the app's name adds nothing.
std::string window(const std::optional<std::string>& app, const std::optional<std::string>& title);

} // namespace RecordingStrings

} // namespace RecordingFeature
