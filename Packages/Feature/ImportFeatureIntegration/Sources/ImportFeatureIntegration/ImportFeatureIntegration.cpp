/*
 * Keeps one environment for the whole process and builds the import module from it. configure()
 * fills the slot and prepareModule() copies it into the adapter given to the module, so
 * configure() has to come first.
 */
#include "ImportFeatureIntegration/ImportFeatureIntegration.h"

#include "ImportFeatureIntegration/ImportDependenciesAdapter.h"

#include <ImportFeature/ImportModule.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <StoreKit/Issues.h>

namespace ImportFeatureIntegration {

namespace {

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
    using Protocol = ImportFeatureInterface::ImportFeatureProtocol;
    // Checked before the environment, so a module registered already makes a missing environment
    // harmless here.
    if (IntegrationKit::ModuleRegistry::isRegistered<Protocol>()) return;
    if (!stored()) StoreKit::fatalStop("ImportFeatureIntegration::prepareModule() was called before configure().");
    auto dependencies = std::make_shared<const ImportDependenciesAdapter>(*stored());
    IntegrationKit::ModuleRegistry::registerModule<Protocol>(
        std::make_shared<ImportFeature::ImportModule>(std::move(dependencies)));
}

} // namespace ImportFeatureIntegration
