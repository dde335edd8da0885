#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <EditorFeatureInterface/EditorCapturePermissions.h>
#include <EditorFeatureInterface/EditorScripted.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace TakeKeeperKit {
class TakeKeeper;
}

// The application's side of the editor feature: it hands the feature its environment and registers the
// feature's module under EditorFeatureProtocol. Main thread, at start-up.
namespace EditorFeatureIntegration {

// What the application gives the editor; each field answers the EditorDependencies requirement of its name.
struct Environment {
    std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper;
    // Main thread.
    std::function<void(std::string)> showNotice;
    std::optional<std::string> defaultsSuiteName;
    std::optional<EditorFeatureInterface::EditorScripted> scripted;
    std::string stopRecordingKey;
    std::function<AsyncKit::AsyncStream<EditorFeatureInterface::EditorCapturePermissions>()> capturePermissions;
    std::function<AsyncKit::Task<bool>(EditorFeatureInterface::EditorPermissionKind)> requestCapturePermission;
    // Main thread.
    std::function<void(EditorFeatureInterface::EditorPermissionKind)> openPermissionSettings;
};

// Stores the environment for the module; a later call replaces it (a module registered already keeps the
// one it was built with).
void configure(Environment environment);
// Builds the module from the stored environment and registers it, once: with a module registered already it
// does nothing. Called before configure() it stops the program.
void prepareModule();

} // namespace EditorFeatureIntegration
