#pragma once

#include "RecordingFeature/Domain/Model/CaptureNotice.h"
#include "RecordingFeature/Domain/Model/CaptureRequest.h"
#include "RecordingFeature/Domain/Model/CaptureStanding.h"
#include "RecordingFeature/Domain/Model/SourceChoice.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <optional>

namespace RecordingFeature {

// How the use cases reach the capture repository. isRecording() is called on the GUI thread; the tasks may
// be started anywhere and do their work there.
class CaptureRepositoring {
public:
    virtual ~CaptureRepositoring() = default;

    // True whenever the standing is not idle (counting down, starting and finishing count).
    virtual bool isRecording() const = 0;
    // Runs a request to the begun take; a refused request changes nothing and says nothing.
    virtual AsyncKit::Task<void> start(CaptureRequest request) = 0;
    // Finishes a recording, or drops a countdown; nothing in any other standing.
    virtual AsyncKit::Task<void> stop(bool fromBar) = 0;
    // A new reader of the standing: the present one first, then each change; a slow reader finds the newest.
    virtual AsyncKit::Task<AsyncKit::AsyncStream<CaptureStanding>> standing() = 0;
    // A new reader of the ids of finished takes, from now on.
    virtual AsyncKit::Task<AsyncKit::AsyncStream<FoundationKit::Uuid>> made() = 0;
    // A new reader of failures and early endings, from now on.
    virtual AsyncKit::Task<AsyncKit::AsyncStream<CaptureNotice>> notices() = 0;
    // Returns once idle: a countdown is dropped, a recording finished and added, a start or finish waited for.
    virtual AsyncKit::Task<void> finishBeforeQuitting() = 0;
    // The area the user draws on that display; none at once unless idle.
    virtual AsyncKit::Task<std::optional<FoundationKit::Rect>> pickRegion(std::uint32_t display,
                                                                          std::optional<FoundationKit::Rect> current) = 0;
    // The source choice kept in memory for this process.
    virtual AsyncKit::Task<SourceChoice> sourceChoice() = 0;
    virtual AsyncKit::Task<void> keepSourceChoice(SourceChoice choice) = 0;
};

} // namespace RecordingFeature
