#pragma once

#include "ImportFeatureIntegration/ImportFeatureIntegration.h"

#include <ImportFeatureInterface/ImportDependencies.h>

namespace ImportFeatureIntegration {

// The environment as the feature's dependencies. Adding an angle goes to the editor feature, looked up in
// the module registry at every call.
class ImportDependenciesAdapter : public ImportFeatureInterface::ImportDependencies {
public:
    explicit ImportDependenciesAdapter(Environment environment) : environment_(std::move(environment)) {}

    std::optional<ImportFeatureInterface::ImportScriptedAnswer> scriptedAnswer() const override
    {
        return environment_.scriptedAnswer;
    }
    std::function<AsyncKit::Task<std::optional<ImportFeatureInterface::ImportFileDescription>>(std::filesystem::path)>
    describe() const override
    {
        return environment_.describe;
    }
    std::function<AsyncKit::Task<FoundationKit::Uuid>(std::filesystem::path, std::function<void(double)>)>
    makeRecording() const override
    {
        return environment_.makeRecording;
    }
    std::function<AsyncKit::Task<ImportFeatureInterface::ImportAngleOutcome>(FoundationKit::Uuid adding, FoundationKit::Uuid to)>
    addAngle() const override;
    std::function<void(std::string)> showNotice() const override { return environment_.showNotice; }

private:
    Environment environment_;
};

} // namespace ImportFeatureIntegration
