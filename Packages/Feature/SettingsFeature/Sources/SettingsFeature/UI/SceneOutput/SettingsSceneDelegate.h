#pragma once

#include "SettingsFeature/UI/SceneOutput/SettingsSceneOutput.h"

#include <StoreKit/Issues.h>

#include <functional>

namespace SettingsFeature {

// How a section hands an output to the settings coordinator (through its relay, so the store never holds the
// coordinator). Main thread.
struct SettingsSceneDelegate {
    std::function<void(SettingsSceneOutput)> handle;

    // A store the coordinator did not make has nowhere to send its outputs: they are dropped.
    static SettingsSceneDelegate liveValue()
    {
        return {[](SettingsSceneOutput) {}};
    }
    static SettingsSceneDelegate testValue()
    {
        return {[](SettingsSceneOutput) { StoreKit::reportIssue("SettingsSceneDelegate was used without being overridden."); }};
    }
};

} // namespace SettingsFeature
