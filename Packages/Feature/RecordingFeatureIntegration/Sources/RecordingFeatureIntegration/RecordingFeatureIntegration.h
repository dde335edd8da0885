#pragma once

#include <RecordingFeatureInterface/RecordingSourceKind.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CaptureKit {
class Permissions;
}
namespace TakeKeeperKit {
class TakeKeeper;
}

// The application's side of the recording feature: it hands the feature its environment and registers the
// feature's module under RecordingFeatureProtocol. Main thread, at start-up.
namespace RecordingFeatureIntegration {

// What the application gives the recording feature; each field answers the RecordingDependencies
// requirement of its name.
struct Environment {
    std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper;
    CaptureKit::Permissions* permissions = nullptr;
    std::optional<std::string> defaultsSuiteName;
    bool scriptedStart = false;
    std::optional<RecordingFeatureInterface::RecordingSourceKind> scriptedSourceKind;
    // Main thread.
    std::function<void(std::string)> showNotice;
};

// Stores the environment for the module; a later call replaces it (a module registered already keeps the
// one it was built with).
void configure(Environment environment);
// Builds the module from the stored environment and registers it, once: with a module registered already it
// does nothing. Called before configure() it stops the program.
void prepareModule();

} // namespace RecordingFeatureIntegration
