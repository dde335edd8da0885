#pragma once

#include "RecordingFeatureInterface/RecordingSourceKind.h"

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

namespace RecordingFeatureInterface {

// What the recording feature needs from the application.
class RecordingDependencies {
public:
    virtual ~RecordingDependencies();

    // The one keeper of all takes, to which finished takes are added.
    virtual std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper() const = 0;
    // The shared permissions object (screen, microphone, camera); it outlives the feature.
    virtual CaptureKit::Permissions* permissions() const = 0;
    // The defaults suite of the stored capture choices; none means the standard one.
    virtual std::optional<std::string> defaultsSuiteName() const = 0;
    // The new-recording screen starts a recording by itself once it is ready (self-check runs).
    virtual bool scriptedStart() const = 0;
    // The source kind such a scripted start picks.
    virtual std::optional<RecordingSourceKind> scriptedSourceKind() const = 0;
    // Main thread: shows a notice to the user in the main window.
    virtual std::function<void(std::string)> showNotice() const = 0;
};

} // namespace RecordingFeatureInterface
