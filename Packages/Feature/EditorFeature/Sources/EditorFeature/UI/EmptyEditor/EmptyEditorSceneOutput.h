#pragma once

#include <StoreKit/Issues.h>

#include <functional>

namespace EditorFeature {

// What the empty editor asks of the application.
enum class EmptyEditorSceneOutput { startRecording };

// Where the empty editor hands its outputs: its coordinator sets it for the store (through its relay, so the
// store never holds the coordinator). GUI thread.
struct EmptyEditorSceneDelegate {
    std::function<void(EmptyEditorSceneOutput)> handle;

    static EmptyEditorSceneDelegate liveValue()
    {
        return {[](EmptyEditorSceneOutput) {}};
    }
    static EmptyEditorSceneDelegate previewValue() { return liveValue(); }
    static EmptyEditorSceneDelegate testValue()
    {
        return {[](EmptyEditorSceneOutput) {
            StoreKit::reportIssue("EmptyEditorSceneDelegate was used without being overridden.");
        }};
    }
};

} // namespace EditorFeature
