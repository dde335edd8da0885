#pragma once

#include "ImportFeature/UI/SceneOutput/ImportSceneOutput.h"

#include <StoreKit/Issues.h>

#include <functional>

namespace ImportFeature {

// How the question sheet's reducer hands its output to the coordinator (through the coordinator's relay,
// so the store never holds the coordinator). Main thread.
struct ImportSceneDelegate {
    std::function<void(ImportSceneOutput)> handle;

    // A store not made by the coordinator has nowhere to send its output: it is dropped.
    static ImportSceneDelegate liveValue()
    {
        return {[](ImportSceneOutput) {}};
    }
    static ImportSceneDelegate testValue()
    {
        return {[](ImportSceneOutput) { StoreKit::reportIssue("ImportSceneDelegate was used without being overridden."); }};
    }
};

} // namespace ImportFeature
