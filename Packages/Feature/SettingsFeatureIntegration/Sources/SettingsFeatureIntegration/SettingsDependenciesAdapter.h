/*
 * Turns the plain Environment value into the abstract SettingsDependencies that the settings
 * module is built with. The adapter owns its own environment, so a later configure() does not
 * reach an adapter that already exists. Its getters just hand back copies of the stored fields:
 * calling one starts no task and opens no stream, and work begins when the caller invokes the
 * closure it received.
 */
#pragma once

#include "SettingsFeatureIntegration/SettingsFeatureIntegration.h"

#include <SettingsFeatureInterface/SettingsDependencies.h>

namespace SettingsFeatureIntegration {

// The environment as the feature's dependencies, each requirement answered by the field of its name,
// unchanged.
class SettingsDependenciesAdapter : public SettingsFeatureInterface::SettingsDependencies {
public:
    // Taken by value and moved in: a caller that passes an lvalue, as prepareModule() does, keeps
    // its own environment intact.
    explicit SettingsDependenciesAdapter(Environment environment) : environment_(std::move(environment)) {}

    SettingsFeatureInterface::SettingsCloudDrive cloudDrive() const override { return environment_.cloudDrive; }
    std::optional<std::string> defaultsSuiteName() const override { return environment_.defaultsSuiteName; }
    std::optional<bool> copiesSwitchedAtLaunch() const override { return environment_.copiesSwitchedAtLaunch; }
    std::function<AsyncKit::Task<std::vector<SettingsFeatureInterface::SettingsRecording>>()> recordings() const override
    {
        return environment_.recordings;
    }
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid, std::optional<std::string>)> noteCloudCopy() const override
    {
        return environment_.noteCloudCopy;
    }
    std::function<AsyncKit::AsyncStream<SettingsFeatureInterface::SettingsRecordingsChange>()>
    recordingsChanged() const override
    {
        return environment_.recordingsChanged;
    }
    std::function<AsyncKit::AsyncStream<SettingsFeatureInterface::SettingsPermissions>()> permissions() const override
    {
        return environment_.permissions;
    }
    std::function<AsyncKit::Task<void>(SettingsFeatureInterface::SettingsPermission)> askForPermission() const override
    {
        return environment_.askForPermission;
    }
    std::function<void()> relaunch() const override { return environment_.relaunch; }
    std::function<void(std::string)> showNotice() const override { return environment_.showNotice; }
    // Replaces the base class's empty default; an Environment whose field was left unset still
    // answers with an empty function, which throws std::bad_function_call if called untested.
    ReviseNotice reviseNotice() const override { return environment_.reviseNotice; }

private:
    // No method changes it, so the plain values answer the same for the adapter's whole life.
    Environment environment_;
};

} // namespace SettingsFeatureIntegration
