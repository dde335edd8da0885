#pragma once

#include <IntegrationKit/NoticeRelay.h>
#include <RodeDid/Take.h>
#include <SettingsFeatureIntegration/SettingsFeatureIntegration.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace CaptureKit {
class Permissions;
}
namespace TakeKeeperKit {
class TakeKeeper;
}

namespace VantrelApp {

// Makes the settings feature's environment: where copies go and whether they are on at launch (read once,
// here), the recordings as the copy keeper sees them, the permissions, relaunching and notices.
class SettingsEnvironment {
public:
    using Variables = std::map<std::string, std::string>;

    // The variables that mark a scripted run.
    static constexpr std::array<const char*, 6> scripted = {"VANTREL_LIBRARY", "VANTREL_SELFTEST", "VANTREL_SNAPSHOT",
                                                            "VANTREL_ANGLES",  "VANTREL_MATCH",    "VANTREL_RECORD"};

    SettingsEnvironment() = delete;

    // `keeper` is the process's one keeper; `permissions` absent: the process's own.
    static SettingsFeatureIntegration::Environment make(const std::shared_ptr<IntegrationKit::NoticeRelay>& notices,
                                                        const Variables& environment,
                                                        std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                        CaptureKit::Permissions* permissions = nullptr);

    // Where the settings' Relaunch goes once the application's delegate exists (an orderly quit, then the new
    // instance); none until then, when Relaunch does nothing.
    static void routeRelaunch(std::function<void()> relaunch);

    static SettingsFeatureInterface::SettingsCloudDrive cloudDrive(const Variables& environment, bool offersCopies);
    // None leaves the stored setting as it is.
    static std::optional<bool> copiesSwitchedAtLaunch(const Variables& environment, bool offersCopies);

    // One take as the copy keeper sees it.
    static SettingsFeatureInterface::SettingsRecording recording(const RodeDid::Take& take);
    static SettingsFeatureInterface::SettingsPermissions permissionsOf(const CaptureKit::Permissions& permissions);
};

} // namespace VantrelApp
