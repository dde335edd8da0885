/*
 * Keeps the application's environment in one process-wide slot and builds the editor module from
 * it on demand. configure() fills the slot, and prepareModule() reads it when no module is
 * registered.
 */
#include "EditorFeatureIntegration/EditorFeatureIntegration.h"

#include "EditorFeatureIntegration/EditorDependenciesAdapter.h"

#include <EditorFeature/EditorModule.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <StoreKit/Issues.h>

namespace EditorFeatureIntegration {

namespace {

// A function-local static is built on first use, so it doesn't depend on initialisation order
// across source files.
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
    using Protocol = EditorFeatureInterface::EditorFeatureProtocol;
    if (IntegrationKit::ModuleRegistry::isRegistered<Protocol>()) return;
    if (!stored()) StoreKit::fatalStop("EditorFeatureIntegration::prepareModule() was called before configure().");
    // Copies the environment, so the slot stays filled and a module can be built again after the
    // registry is reset.
    auto dependencies = std::make_shared<const EditorDependenciesAdapter>(*stored());
    IntegrationKit::ModuleRegistry::registerModule<Protocol>(
        std::make_shared<EditorFeature::EditorModule>(std::move(dependencies)));
}

} // namespace EditorFeatureIntegration
