/*
 * Lets the recording feature read an Environment through the RecordingDependencies interface. The
 * adapter holds its own copy, set once at construction, so replacing the stored environment later
 * does not change what an existing adapter answers.
 */
#pragma once

#include "RecordingFeatureIntegration/RecordingFeatureIntegration.h"

#include <RecordingFeatureInterface/RecordingDependencies.h>

namespace RecordingFeatureIntegration {

// The environment as the feature's dependencies, each requirement answered by the field of its name.
class RecordingDependenciesAdapter : public RecordingFeatureInterface::RecordingDependencies {
public:
    explicit RecordingDependenciesAdapter(Environment environment) : environment_(std::move(environment)) {}

    std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper() const override { return environment_.keeper; }
    // The pointer is handed on without ownership, and it is null if the application left the field
    // at its default.
    CaptureKit::Permissions* permissions() const override { return environment_.permissions; }
    std::optional<std::string> defaultsSuiteName() const override { return environment_.defaultsSuiteName; }
    bool scriptedStart() const override { return environment_.scriptedStart; }
    std::optional<RecordingFeatureInterface::RecordingSourceKind> scriptedSourceKind() const override
    {
        return environment_.scriptedSourceKind;
    }
    // Returns a copy of the function, which is empty when none was set; calling an empty
    // std::function throws.
    std::function<void(std::string)> showNotice() const override { return environment_.showNotice; }

private:
    Environment environment_;
};

} // namespace RecordingFeatureIntegration
