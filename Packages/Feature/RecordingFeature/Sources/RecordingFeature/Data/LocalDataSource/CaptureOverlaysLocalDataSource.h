/*
 * Declares the overlay operations over one shared machinery, which holds the widgets and resolves
 * the keys. The object has no state of its own beyond that pointer, so two of them over the same
 * machinery act on the same outline, panel and bubble.
 */
#pragma once

#include "RecordingFeature/Data/CaptureMachinery.h"
#include "RecordingFeature/Data/LocalDataSource/CaptureOverlaysLocalDataSourcing.h"

#include <memory>

namespace RecordingFeature {

// The overlays data source over the machinery.
class CaptureOverlaysLocalDataSource : public CaptureOverlaysLocalDataSourcing {
public:
    explicit CaptureOverlaysLocalDataSource(std::shared_ptr<CaptureMachinery> machinery)
        : machinery(std::move(machinery))
    {
    }

    AsyncKit::AsyncStream<bool> barPresses() override;
    void showOutline(CaptureSourceKey key) override;
    void lightOutline() override;
    void hideOutline() override;
    void showCountdown(int seconds, CaptureSourceKey key) override;
    void showPanel(CaptureStanding standing, std::optional<CaptureSourceKey> key) override;
    void hidePanel() override;
    void showBubble(RodeDid::WebcamLook look, CaptureSourceKey key) override;
    // Ask before hideBubble: a bubble that is not shown answers none.
    std::optional<RodeDid::WebcamLook> placedLook() override;
    void hideBubble() override;
    AsyncKit::Task<std::optional<FoundationKit::Rect>> pickRegion(std::uint32_t display,
                                                                  std::optional<FoundationKit::Rect> current) override;

    // The panel's phase of the same case, with the same payload.
    static CaptureKit::RecordingPhase phase(const CaptureStanding& standing);

    // Must not be null, since the methods use it unchecked; being const, it stays the same
    // machinery for the object's whole life.
    const std::shared_ptr<CaptureMachinery> machinery;
};

} // namespace RecordingFeature
