#pragma once

#include <FoundationKit/EnumText.h>
#include <RodeDid/CaseList.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Recording a camera clip inside the editor: the cameras to record from, the clip a capture made, and where it goes.
namespace EditorFeature {

struct EditorCameraDevice {
    // Raw values are the case names. A continuity camera does not appear on this system; the kind is kept so
    // the values read the same everywhere.
    enum class Kind { builtIn, external, continuity };

    // As the system reports it; what a capture starts from.
    std::string id;
    std::string name;
    Kind kind = Kind::external;

    bool operator==(const EditorCameraDevice&) const = default;
};

// Where a recorded clip goes.
enum class CameraCaptureTarget {
    // The recording's camera overlay.
    overlay,
    // A new angle.
    videoTrack,
};

} // namespace EditorFeature

namespace RodeDid {

template <>
struct CaseList<EditorFeature::EditorCameraDevice::Kind> {
    static constexpr std::array values{EditorFeature::EditorCameraDevice::Kind::builtIn,
                                       EditorFeature::EditorCameraDevice::Kind::external,
                                       EditorFeature::EditorCameraDevice::Kind::continuity};
};
template <>
struct CaseList<EditorFeature::CameraCaptureTarget> {
    static constexpr std::array values{EditorFeature::CameraCaptureTarget::overlay,
                                       EditorFeature::CameraCaptureTarget::videoTrack};
};

} // namespace RodeDid

namespace EditorFeature {

std::string_view toString(EditorCameraDevice::Kind value);
std::optional<EditorCameraDevice::Kind> fromString(FoundationKit::EnumTag<EditorCameraDevice::Kind>,
                                                   std::string_view text);

// The files are temporary and belong to the capture until they are attached.
struct RecordedCameraClip {
    std::filesystem::path videoURL;
    double duration = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    // Where the clip starts on the open recording: the playhead when recording began.
    double offset = 0;
    // The separate microphone recording, when one was made; its length is then the clip's.
    std::optional<std::filesystem::path> voiceoverURL;
    std::optional<double> voiceoverDuration;

    bool operator==(const RecordedCameraClip&) const = default;
};

} // namespace EditorFeature
