#pragma once

#include <FoundationKit/EnumText.h>

#include <array>
#include <optional>
#include <string_view>

namespace RecordingFeatureInterface {

// The kind of source a scripted start picks. Its texts are "display", "window", "region" and "camera",
// matched exactly: any other text (a capital letter included) is no kind.
enum class RecordingSourceKind { display, window, region, camera };

constexpr std::array<RecordingSourceKind, 4> allCases(FoundationKit::EnumTag<RecordingSourceKind>)
{
    return {RecordingSourceKind::display, RecordingSourceKind::window, RecordingSourceKind::region,
            RecordingSourceKind::camera};
}

std::string_view toString(RecordingSourceKind kind);
std::optional<RecordingSourceKind> fromString(FoundationKit::EnumTag<RecordingSourceKind>, std::string_view text);

} // namespace RecordingFeatureInterface
