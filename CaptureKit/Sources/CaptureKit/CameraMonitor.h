#pragma once

#include <CaptureKit/WebcamRecorder.h>

#include <AsyncKit/AsyncStream.h>

#include <functional>
#include <vector>

namespace CaptureKit {

// Which cameras are connected, as they change. Each stream has its own watcher; nothing is shared.
class CameraMonitor {
public:
    CameraMonitor() = delete;

    using Devices = std::vector<WebcamRecorder::Device>;
    // Reads the cameras there are now.
    using Lister = std::function<Devices()>;
    // Starts calling `changed` (on any thread) whenever the cameras may have changed; the function it returns
    // ends that. A call already under way when it ends is harmless.
    using Signal = std::function<std::function<void()>(std::function<void()> changed)>;

    // The camera list now (produced during this call, also when empty), then the new list after every change
    // that gives a different one. A reader that falls behind gets only the newest list. The stream never
    // ends on its own; its watcher stops when the reader stops reading or drops it.
    static AsyncKit::AsyncStream<Devices> deviceStream();
    static AsyncKit::AsyncStream<Devices> deviceStream(Lister lister, Signal signal);

    // The live signal: udev's notices of video4linux devices coming and going, on a thread of its own. Sound
    // devices are another subsystem and never call it.
    static std::function<void()> watchVideoDevices(std::function<void()> changed);
};

} // namespace CaptureKit
