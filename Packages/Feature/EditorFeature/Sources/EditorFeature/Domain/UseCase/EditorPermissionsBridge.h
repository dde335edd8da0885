#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <EditorFeatureInterface/EditorCapturePermissions.h>

#include <functional>

namespace EditorFeature {

// The application's three permission functions as the editor's use cases call them. The module fills them from
// EditorDependencies; tests give their own.
struct EditorPermissionsBridge {
    // A new stream of both permissions, the current state first.
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<EditorFeatureInterface::EditorCapturePermissions>>()> stream;
    // Asks for access; true when it is allowed now.
    std::function<AsyncKit::Task<bool>(EditorFeatureInterface::EditorPermissionKind)> request;
    std::function<AsyncKit::Task<void>(EditorFeatureInterface::EditorPermissionKind)> openSettings;
};

} // namespace EditorFeature
