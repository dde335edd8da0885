/*
 * Turns the capture library's camera lists into the editor's own device values, so readers of the
 * stream need no capture types. The monitor is a replaceable function, called anew for each
 * stream, and every list passes through map one device at a time.
 */
#include "EditorFeature/Data/LocalDataSource/CameraDevicesLocalDataSource.h"

#include <MappingKit/StreamMapping.h>

namespace EditorFeature {

using CaptureKit::CameraMonitor;
using CaptureKit::WebcamRecorder;

CameraDevicesLocalDataSource::CameraDevicesLocalDataSource(Monitor monitor) : monitor_(std::move(monitor))
{
    // Filled in here so that deviceStream can call it unchecked; calling an empty std::function
    // throws.
    if (!monitor_) monitor_ = [] { return CameraMonitor::deviceStream(); };
}

EditorCameraDevice CameraDevicesLocalDataSource::map(const WebcamRecorder::Device& device)
{
    // A kind outside the three cases keeps this value and is shown as an external camera.
    EditorCameraDevice::Kind kind = EditorCameraDevice::Kind::external;
    switch (device.kind) {
    case WebcamRecorder::Device::Kind::builtIn: kind = EditorCameraDevice::Kind::builtIn; break;
    case WebcamRecorder::Device::Kind::external: kind = EditorCameraDevice::Kind::external; break;
    case WebcamRecorder::Device::Kind::continuity: kind = EditorCameraDevice::Kind::continuity; break;
    }
    return {device.id, device.name, kind};
}

AsyncKit::AsyncStream<std::vector<EditorCameraDevice>> CameraDevicesLocalDataSource::deviceStream() const
{
    // Every list counts: the monitor already drops repeats and keeps only the newest for a slow reader.
    return MappingKit::mapped(monitor_(), AsyncKit::BufferingPolicy::unbounded(),
                              [](const CameraMonitor::Devices& devices) {
                                  // An empty list maps to an empty list, so readers still learn
                                  // that the last camera has gone.
                                  std::vector<EditorCameraDevice> list;
                                  list.reserve(devices.size());
                                  for (const auto& device : devices) list.push_back(map(device));
                                  return list;
                              });
}

} // namespace EditorFeature
