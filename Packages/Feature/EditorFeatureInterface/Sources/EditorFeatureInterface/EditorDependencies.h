#pragma once

#include "EditorFeatureInterface/EditorCapturePermissions.h"
#include "EditorFeatureInterface/EditorScripted.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace TakeKeeperKit {
class TakeKeeper;
}

namespace EditorFeatureInterface {

// What the editor feature needs from the application.
class EditorDependencies {
public:
    virtual ~EditorDependencies();

    // The one keeper of the application's takes.
    virtual std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper() const = 0;
    // Main thread: show this problem in the main window's corner notice.
    virtual std::function<void(std::string)> showNotice() const = 0;
    // The defaults suite of the editor's settings; none means the standard one.
    virtual std::optional<std::string> defaultsSuiteName() const = 0;
    virtual std::optional<EditorScripted> scripted() const = 0;
    // The caption of the global stop-recording key, for the keyboard help.
    virtual std::string stopRecordingKey() const = 0;
    // Any thread: a new stream of the two capture permissions, the current state first, then each change.
    virtual std::function<AsyncKit::AsyncStream<EditorCapturePermissions>()> capturePermissions() const = 0;
    // Asks the system for the permission and answers whether it is now allowed.
    virtual std::function<AsyncKit::Task<bool>(EditorPermissionKind)> requestCapturePermission() const = 0;
    // Main thread: opens the system settings page of that permission.
    virtual std::function<void(EditorPermissionKind)> openPermissionSettings() const = 0;
};

} // namespace EditorFeatureInterface
