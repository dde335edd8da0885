/*
 * Holds the environment between the two start-up calls and turns it into a registered
 * RecordingModule.
 */
#include "RecordingFeatureIntegration/RecordingFeatureIntegration.h"

#include "RecordingFeatureIntegration/RecordingDependenciesAdapter.h"

#include <IntegrationKit/ModuleRegistry.h>
#include <RecordingFeature/RecordingModule.h>
#include <StoreKit/Issues.h>

namespace RecordingFeatureIntegration {

namespace {

// Stays empty until configure() fills it, which is how prepareModule() tells that no environment
// was given.
std::optional<Environment>& stored()
{
    static std::optional<Environment> environment;
    return environment;
}

} // namespace

void configure(Environment environment)
{
    stored() = std::move(environment);
}

void prepareModule()
{
    using Protocol = RecordingFeatureInterface::RecordingFeatureProtocol;
    // Tested before the environment, so a repeated call returns without building a second module.
    if (IntegrationKit::ModuleRegistry::isRegistered<Protocol>()) return;
    if (!stored()) StoreKit::fatalStop("RecordingFeatureIntegration::prepareModule() was called before configure().");
    // Copies the stored environment rather than moving it out, so it remains available for another
    // preparation after the registry is reset.
    auto dependencies = std::make_shared<const RecordingDependenciesAdapter>(*stored());
    IntegrationKit::ModuleRegistry::registerModule<Protocol>(
        std::make_shared<RecordingFeature::RecordingModule>(std::move(dependencies)));
}

} // namespace RecordingFeatureIntegration
