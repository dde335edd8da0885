#pragma once

#include <CaptureKit/CameraSource.h>

#include <FoundationKit/EnumText.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CaptureKit {

// Records the chosen camera beside a screen take; also names the cameras that can be chosen.
class WebcamRecorder {
public:
    // A camera as the system names it. `id` is looked up in the current list, never turned into a path.
    struct Device {
        enum class Kind { builtIn, external, continuity };

        std::string id;
        std::string name;
        Kind kind = Kind::external;

        bool operator==(const Device&) const = default;
    };

    // The cameras now: the synthetic camera first while it is listed, then the capture nodes in /dev order.
    static std::vector<Device> devices();
    // Built in when the system calls its USB port fixed, or when it is not on USB at all; else external.
    // Continuity cameras do not occur here.
    static Device::Kind deviceKind(const CameraPort& port);
    static Device device(const CameraSource& source);
};

// Stored by case name ("builtIn", "external", "continuity"); any other text gives no kind.
std::string_view toString(WebcamRecorder::Device::Kind kind);
std::optional<WebcamRecorder::Device::Kind> fromString(FoundationKit::EnumTag<WebcamRecorder::Device::Kind>,
                                                       std::string_view text);
inline constexpr std::array allDeviceKinds = {WebcamRecorder::Device::Kind::builtIn,
                                              WebcamRecorder::Device::Kind::external,
                                              WebcamRecorder::Device::Kind::continuity};

} // namespace CaptureKit
