/*
 * Holds the environment from configure() until prepareModule() builds the settings module from it
 * and puts that in the module registry. The registry itself is the record of whether a module
 * exists, so after a registry reset the next prepareModule() builds again from the environment
 * last stored.
 */
#include "SettingsFeatureIntegration/SettingsFeatureIntegration.h"

#include "SettingsFeatureIntegration/SettingsDependenciesAdapter.h"

#include <IntegrationKit/ModuleRegistry.h>
#include <SettingsFeature/SettingsModule.h>
#include <StoreKit/Issues.h>

namespace SettingsFeatureIntegration {

namespace {

// Built on first use and empty until configure() fills it; no lock guards the value.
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
    using Protocol = SettingsFeatureInterface::SettingsFeatureProtocol;
    if (IntegrationKit::ModuleRegistry::isRegistered<Protocol>()) return;
    if (!stored()) StoreKit::fatalStop("SettingsFeatureIntegration::prepareModule() was called before configure().");
    // Copies the stored environment instead of moving it out, so it can serve another module after
    // a reset.
    auto dependencies = std::make_shared<const SettingsDependenciesAdapter>(*stored());
    IntegrationKit::ModuleRegistry::registerModule<Protocol>(
        std::make_shared<SettingsFeature::SettingsModule>(std::move(dependencies)));
}

} // namespace SettingsFeatureIntegration
