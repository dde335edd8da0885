/*
 * Presents the application's Environment to the editor feature through its abstract dependency
 * interface. It works on its own copy, so replacing the configured environment later doesn't reach
 * a module that already holds an adapter.
 */
#pragma once

#include "EditorFeatureIntegration/EditorFeatureIntegration.h"

#include <EditorFeatureInterface/EditorDependencies.h>

namespace EditorFeatureIntegration {

// The environment as the feature's dependencies, each requirement answered by the field of its name.
class EditorDependenciesAdapter : public EditorFeatureInterface::EditorDependencies {
public:
    // Unset fields are accepted and passed on as they are; an empty std::function among them
    // throws std::bad_function_call when it is called, not here.
    explicit EditorDependenciesAdapter(Environment environment) : environment_(std::move(environment)) {}

    // The pointer is copied but the keeper is shared, so all holders work on the same one.
    std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper() const override { return environment_.keeper; }
    std::function<void(std::string)> showNotice() const override { return environment_.showNotice; }
    std::optional<std::string> defaultsSuiteName() const override { return environment_.defaultsSuiteName; }
    std::optional<EditorFeatureInterface::EditorScripted> scripted() const override { return environment_.scripted; }
    std::string stopRecordingKey() const override { return environment_.stopRecordingKey; }
    std::function<AsyncKit::AsyncStream<EditorFeatureInterface::EditorCapturePermissions>()>
    capturePermissions() const override
    {
        // Hands over the maker without calling it; a stream opens only when the caller invokes the
        // result.
        return environment_.capturePermissions;
    }
    std::function<AsyncKit::Task<bool>(EditorFeatureInterface::EditorPermissionKind)>
    requestCapturePermission() const override
    {
        return environment_.requestCapturePermission;
    }
    std::function<void(EditorFeatureInterface::EditorPermissionKind)> openPermissionSettings() const override
    {
        return environment_.openPermissionSettings;
    }

private:
    // Not changed after construction.
    Environment environment_;
};

} // namespace EditorFeatureIntegration
