/*
 * Turns the live camera sources into plain records of id, name and kind, and maps a kind to and
 * from its stored text, without touching a recorder's state or queue.
 */
#include "CaptureKit/WebcamRecorder.h"

#include "CaptureKit/CameraHub.h"

namespace CaptureKit {

std::vector<WebcamRecorder::Device> WebcamRecorder::devices()
{
    std::vector<Device> list;
    for (const auto& source : CameraHub::liveSources()) list.push_back(device(*source));
    return list;
}

WebcamRecorder::Device::Kind WebcamRecorder::deviceKind(const CameraPort& port)
{
    // Only the exact text "fixed" makes a USB port built in; an empty or unfamiliar value falls
    // through to external.
    if (!port.usb || port.removable == "fixed") return Device::Kind::builtIn;
    return Device::Kind::external;
}

WebcamRecorder::Device WebcamRecorder::device(const CameraSource& source)
{
    return Device{source.id(), source.name(), deviceKind(source.port())};
}

std::string_view toString(WebcamRecorder::Device::Kind kind)
{
    switch (kind) {
    case WebcamRecorder::Device::Kind::builtIn: return "builtIn";
    case WebcamRecorder::Device::Kind::external: return "external";
    case WebcamRecorder::Device::Kind::continuity: return "continuity";
    }
    // Reached only by a value outside the enum, as the switch returns for each named kind.
    return "external";
}

std::optional<WebcamRecorder::Device::Kind> fromString(FoundationKit::EnumTag<WebcamRecorder::Device::Kind>,
                                                       std::string_view text)
{
    return FoundationKit::findCase(allDeviceKinds, text);
}

} // namespace CaptureKit
