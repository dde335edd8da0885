#include "EditorFeature/Data/LocalDataSource/CameraDevicesLocalDataSource.h"

#include <CaptureKit/CameraMonitor.h>
#include <MappingKit/StreamMapping.h>

namespace EditorFeature {

namespace {

EditorCameraDevice::Kind map(CaptureKit::WebcamRecorder::Device::Kind kind)
{
    switch (kind) {
    case CaptureKit::WebcamRecorder::Device::Kind::builtIn: return EditorCameraDevice::Kind::builtIn;
    case CaptureKit::WebcamRecorder::Device::Kind::external: return EditorCameraDevice::Kind::external;
    case CaptureKit::WebcamRecorder::Device::Kind::continuity: return EditorCameraDevice::Kind::continuity;
    }
    return EditorCameraDevice::Kind::external;
}

} // namespace

AsyncKit::AsyncStream<std::vector<EditorCameraDevice>> CameraDevicesLocalDataSource::deviceStream()
{
    return MappingKit::mapped(CaptureKit::CameraMonitor::deviceStream(), AsyncKit::BufferingPolicy::unbounded(),
                              [](const CaptureKit::CameraMonitor::Devices& devices) {
                                  std::vector<EditorCameraDevice> list;
                                  list.reserve(devices.size());
                                  for (const auto& device : devices)
                                      list.push_back({device.id, device.name, map(device.kind)});
                                  return list;
                              });
}

} // namespace EditorFeature
