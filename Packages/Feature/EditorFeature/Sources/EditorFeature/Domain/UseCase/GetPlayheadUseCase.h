#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"

#include <AsyncKit/Task.h>
#include <StoreKit/Issues.h>

#include <functional>

namespace EditorFeature {

// The current player's time and its now reading; both 0 while the scene has no player.
struct GetPlayheadUseCase {
    std::function<AsyncKit::Task<PlayheadMoment>()> execute;

    static GetPlayheadUseCase liveValue()
    {
        StoreKit::fatalStop("GetPlayheadUseCase is injected by EditorCoordinator from the scene's player.");
    }
    static GetPlayheadUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<PlayheadMoment> {
            StoreKit::reportIssue("GetPlayheadUseCase was used without being overridden.");
            co_return PlayheadMoment{};
        }};
    }
};

} // namespace EditorFeature
