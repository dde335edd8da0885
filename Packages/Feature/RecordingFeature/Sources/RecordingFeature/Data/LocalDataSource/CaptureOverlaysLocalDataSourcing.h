#pragma once

#include "RecordingFeature/Data/Model/CaptureSourceKey.h"
#include "RecordingFeature/Domain/Model/CaptureStanding.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Geometry.h>
#include <RodeDid/WebcamLook.h>

#include <cstdint>
#include <optional>

namespace RecordingFeature {

// What is drawn over the screen during a take: the outline, the recording panel, the camera bubble, and the
// region picker. GUI thread.
class CaptureOverlaysLocalDataSourcing {
public:
    virtual ~CaptureOverlaysLocalDataSourcing() = default;

    // True for the stop bar's Stop, false for the countdown's Cancel; only the newest stream made hears them.
    virtual AsyncKit::AsyncStream<bool> barPresses() = 0;
    // Nothing for a key that does not resolve (always so for a camera).
    virtual void showOutline(CaptureSourceKey key) = 0;
    virtual void lightOutline() = 0;
    virtual void hideOutline() = 0;
    // Centred on the key's screen.
    virtual void showCountdown(int seconds, CaptureSourceKey key) = 0;
    // In the stop-bar place, on the key's screen (none: no screen named).
    virtual void showPanel(CaptureStanding standing, std::optional<CaptureSourceKey> key) = 0;
    virtual void hidePanel() = 0;
    // Shows the camera bubble and feeds it the camera's pictures.
    virtual void showBubble(RodeDid::WebcamLook look, CaptureSourceKey key) = 0;
    // The bubble's look as the user left it, while it is shown.
    virtual std::optional<RodeDid::WebcamLook> placedLook() = 0;
    virtual void hideBubble() = 0;
    // The region the user drags out on that display; none when cancelled or the display is not listed.
    virtual AsyncKit::Task<std::optional<FoundationKit::Rect>> pickRegion(std::uint32_t display,
                                                                          std::optional<FoundationKit::Rect> current) = 0;
};

} // namespace RecordingFeature
