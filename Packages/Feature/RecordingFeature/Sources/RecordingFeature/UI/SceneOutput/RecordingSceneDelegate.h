#pragma once

#include "RecordingFeature/UI/SceneOutput/RecordingSceneOutput.h"

#include <StoreKit/Issues.h>

#include <functional>

namespace RecordingFeature {

// How the screen's reducer hands an output to its coordinator (through the coordinator's relay, so the
// store never holds the coordinator). Main thread.
struct RecordingSceneDelegate {
    std::function<void(RecordingSceneOutput)> handle;

    // A store not made by the coordinator has nowhere to send its outputs: they are dropped.
    static RecordingSceneDelegate liveValue()
    {
        return {[](RecordingSceneOutput) {}};
    }
    static RecordingSceneDelegate testValue()
    {
        return {[](RecordingSceneOutput) {
            StoreKit::reportIssue("RecordingSceneDelegate was used without being overridden.");
        }};
    }
};

} // namespace RecordingFeature
