#pragma once

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>
#include <SettingsFeatureInterface/SettingsCloudDrive.h>
#include <SettingsFeatureInterface/SettingsDependencies.h>
#include <SettingsFeatureInterface/SettingsPermission.h>
#include <SettingsFeatureInterface/SettingsPermissions.h>
#include <SettingsFeatureInterface/SettingsRecording.h>
#include <SettingsFeatureInterface/SettingsRecordingsChange.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The application's side of the settings feature: it hands the feature its environment and registers the
// feature's module under SettingsFeatureProtocol. Main thread, at start-up.
namespace SettingsFeatureIntegration {

// What the application gives the settings feature; each field answers the SettingsDependencies requirement
// of its name.
struct Environment {
    SettingsFeatureInterface::SettingsCloudDrive cloudDrive;
    std::optional<std::string> defaultsSuiteName;
    std::optional<bool> copiesSwitchedAtLaunch;
    std::function<AsyncKit::Task<std::vector<SettingsFeatureInterface::SettingsRecording>>()> recordings;
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid, std::optional<std::string>)> noteCloudCopy;
    std::function<AsyncKit::AsyncStream<SettingsFeatureInterface::SettingsRecordingsChange>()> recordingsChanged;
    std::function<AsyncKit::AsyncStream<SettingsFeatureInterface::SettingsPermissions>()> permissions;
    std::function<AsyncKit::Task<void>(SettingsFeatureInterface::SettingsPermission)> askForPermission;
    // Main thread.
    std::function<void()> relaunch;
    // Main thread.
    std::function<void(std::string)> showNotice;
    // Main thread.
    SettingsFeatureInterface::SettingsDependencies::ReviseNotice reviseNotice;
};

// Stores the environment for the module; a later call replaces it (a module registered already keeps the
// one it was built with).
void configure(Environment environment);
// Builds the module from the stored environment and registers it, once: with a module registered already it
// does nothing. Called before configure() it stops the program.
void prepareModule();

} // namespace SettingsFeatureIntegration
