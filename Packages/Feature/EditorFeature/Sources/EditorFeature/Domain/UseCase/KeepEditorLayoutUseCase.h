#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <AsyncKit/Task.h>
#include <StoreKit/Issues.h>

#include <functional>

namespace EditorFeature {

// Remembers the tracks height and fold when the layout says it remembers.
struct KeepEditorLayoutUseCase {
    std::function<AsyncKit::Task<void>(EditorLayout layout)> execute;

    static KeepEditorLayoutUseCase liveValue()
    {
        StoreKit::fatalStop("KeepEditorLayoutUseCase is made by EditorModule, never read by a scene.");
    }
    static KeepEditorLayoutUseCase testValue()
    {
        return {[](EditorLayout) -> AsyncKit::Task<void> {
            StoreKit::reportIssue("KeepEditorLayoutUseCase was used without being overridden.");
            co_return;
        }};
    }
};

} // namespace EditorFeature
