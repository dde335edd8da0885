#pragma once

#include "SettingsFeatureInterface/SettingsCloudDrive.h"
#include "SettingsFeatureInterface/SettingsPermission.h"
#include "SettingsFeatureInterface/SettingsPermissions.h"
#include "SettingsFeatureInterface/SettingsRecording.h"
#include "SettingsFeatureInterface/SettingsRecordingsChange.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace SettingsFeatureInterface {

// What the settings feature needs from the application. Every closure may be called from any thread unless
// it says main thread.
class SettingsDependencies {
public:
    virtual ~SettingsDependencies();

    // Where iCloud copies go and the room known at launch.
    virtual SettingsCloudDrive cloudDrive() const = 0;
    // The defaults suite of the stored copies switch; none means the standard one.
    virtual std::optional<std::string> defaultsSuiteName() const = 0;
    // Overrides the stored copies switch for this launch; none means use the stored value.
    virtual std::optional<bool> copiesSwitchedAtLaunch() const = 0;
    // The recordings of the library as the copy keeper sees them.
    virtual std::function<AsyncKit::Task<std::vector<SettingsRecording>>()> recordings() const = 0;
    // Writes the name of a recording's copy into it, or clears it with none.
    virtual std::function<AsyncKit::Task<void>(FoundationKit::Uuid, std::optional<std::string>)> noteCloudCopy() const = 0;
    // Tells that recordings were brought in or the library was read again.
    virtual std::function<AsyncKit::AsyncStream<SettingsRecordingsChange>()> recordingsChanged() const = 0;
    // The current permission standing, then every change.
    virtual std::function<AsyncKit::AsyncStream<SettingsPermissions>()> permissions() const = 0;
    virtual std::function<AsyncKit::Task<void>(SettingsPermission)> askForPermission() const = 0;
    // Main thread: starts the program again and quits this instance.
    virtual std::function<void()> relaunch() const = 0;
    // Main thread: shows a notice text to the user in the main window.
    virtual std::function<void(std::string)> showNotice() const = 0;
    // Main thread: the notice `was` said earlier becomes `now`, or goes when `now` is none; one no longer shown
    // stays gone unless `orAnew`. None when the program cannot take a notice back.
    using ReviseNotice = std::function<void(std::string was, std::optional<std::string> now, bool orAnew)>;
    virtual ReviseNotice reviseNotice() const { return {}; }
};

} // namespace SettingsFeatureInterface
