#pragma once

#include "EditorFeature/UI/SceneOutput/EditorSceneOutput.h"

#include <AsyncKit/Task.h>
#include <StoreKit/DependencyValues.h>
#include <StoreKit/Effect.h>
#include <StoreKit/Issues.h>

#include <functional>

namespace EditorFeature {

// Where the editor's screens hand their outputs: the editor's coordinator sets it for its store (through its
// relay, so the store never holds the coordinator). GUI thread.
struct EditorSceneDelegate {
    std::function<void(const EditorSceneOutput&)> handle;

    // A store not made by the editor's coordinator has nowhere to send its outputs: they are dropped.
    static EditorSceneDelegate liveValue()
    {
        return {[](const EditorSceneOutput&) {}};
    }
    static EditorSceneDelegate previewValue() { return liveValue(); }
    static EditorSceneDelegate testValue()
    {
        return {[](const EditorSceneOutput&) {
            StoreKit::reportIssue("EditorSceneDelegate was used without being overridden.");
        }};
    }

    // The one way a reducer sends an output: reads the delegate of the store reducing now, and gives the effect
    // that hands it the output on the GUI thread.
    template <class Action>
    static StoreKit::Effect<Action> telling(EditorSceneOutput output)
    {
        return StoreKit::Effect<Action>::run(
            [delegate = StoreKit::dependency<EditorSceneDelegate>(), output]() -> AsyncKit::Task<> {
                co_await AsyncKit::onMain();
                delegate.handle(output);
            });
    }
};

} // namespace EditorFeature
