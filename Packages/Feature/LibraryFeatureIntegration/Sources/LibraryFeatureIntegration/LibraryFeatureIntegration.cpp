/*
 * Keeps the application's environment in one process-wide slot and builds the library module from
 * it. configure() has to fill the slot before prepareModule() first runs.
 */
#include "LibraryFeatureIntegration/LibraryFeatureIntegration.h"

#include "LibraryFeatureIntegration/LibraryDependenciesAdapter.h"

#include <IntegrationKit/ModuleRegistry.h>
#include <LibraryFeature/LibraryModule.h>
#include <StoreKit/Issues.h>

namespace LibraryFeatureIntegration {

namespace {

// A function-local static, created empty on first use; empty means configure() has not run.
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
    using Protocol = LibraryFeatureInterface::LibraryFeatureProtocol;
    // Tested before the environment, so a module registered by other means needs no configure().
    if (IntegrationKit::ModuleRegistry::isRegistered<Protocol>()) return;
    if (!stored()) StoreKit::fatalStop("LibraryFeatureIntegration::prepareModule() was called before configure().");
    const LibraryDependenciesAdapter dependencies(*stored());
    IntegrationKit::ModuleRegistry::registerModule<Protocol>(std::make_shared<LibraryFeature::LibraryModule>(dependencies));
}

} // namespace LibraryFeatureIntegration
