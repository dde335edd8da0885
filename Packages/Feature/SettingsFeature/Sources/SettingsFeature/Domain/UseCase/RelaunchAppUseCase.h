/*
 * Holds the relaunch as a replaceable function; the live fallback stops the program, while the
 * test fallback reports an issue and returns without relaunching.
 */
#pragma once

#include "SettingsFeature/Domain/UseCase/SettingsUseCaseDefaults.h"

#include <functional>

namespace SettingsFeature {

// Main thread: starts the program again.
struct RelaunchAppUseCase {
    std::function<void()> execute;

    static RelaunchAppUseCase liveValue()
    {
        SettingsUseCaseDefaults::injectedByCoordinator("RelaunchAppUseCase", "data source");
    }
    static RelaunchAppUseCase testValue()
    {
        return {[] { SettingsUseCaseDefaults::usedWithoutOverride("RelaunchAppUseCase"); }};
    }
};

} // namespace SettingsFeature
