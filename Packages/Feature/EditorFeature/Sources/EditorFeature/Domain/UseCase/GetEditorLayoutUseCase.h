#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <AsyncKit/Task.h>
#include <StoreKit/Issues.h>

#include <functional>

namespace EditorFeature {

// The remembered tracks height and fold, picture alone off; a scripted layout instead during a self-check run.
struct GetEditorLayoutUseCase {
    std::function<AsyncKit::Task<EditorLayout>()> execute;

    static GetEditorLayoutUseCase liveValue()
    {
        StoreKit::fatalStop("GetEditorLayoutUseCase is made by EditorModule, never read by a scene.");
    }
    static GetEditorLayoutUseCase testValue()
    {
        return {[]() -> AsyncKit::Task<EditorLayout> {
            StoreKit::reportIssue("GetEditorLayoutUseCase was used without being overridden.");
            co_return EditorLayout{};
        }};
    }
};

} // namespace EditorFeature
