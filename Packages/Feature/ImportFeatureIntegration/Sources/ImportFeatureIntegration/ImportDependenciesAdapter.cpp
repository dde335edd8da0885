/*
 * Carries an angle request from the import feature to the editor feature and translates the
 * editor's answer into the import feature's own enum. addAngle() only hands out a function; the
 * coroutine behind it moves to the pool, resolves the editor, awaits its use case and maps the
 * outcome.
 */
#include "ImportFeatureIntegration/ImportDependenciesAdapter.h"

#include <AsyncKit/Executor.h>
#include <EditorFeatureInterface/EditorFeatureProtocol.h>
#include <IntegrationKit/ModuleRegistry.h>

namespace ImportFeatureIntegration {

using ImportFeatureInterface::ImportAngleOutcome;

namespace {

ImportAngleOutcome outcomeOf(EditorFeatureInterface::EditorAngleOutcome outcome)
{
    switch (outcome) {
    case EditorFeatureInterface::EditorAngleOutcome::linedUp: return ImportAngleOutcome::linedUp;
    case EditorFeatureInterface::EditorAngleOutcome::notLinedUp: return ImportAngleOutcome::notLinedUp;
    case EditorFeatureInterface::EditorAngleOutcome::notAdded: return ImportAngleOutcome::notAdded;
    }
    // Reached only by a value outside the three cases.
    return ImportAngleOutcome::notAdded;
}

AsyncKit::Task<ImportAngleOutcome> addAngleInEditor(FoundationKit::Uuid adding, FoundationKit::Uuid to)
{
    co_await AsyncKit::onPool();
    auto editor = IntegrationKit::ModuleRegistry::resolve<EditorFeatureInterface::EditorFeatureProtocol>();
    auto addAngle = editor->getAddAngleUseCase();
    const auto outcome = co_await addAngle(adding, to);
    co_return outcomeOf(outcome);
}

} // namespace

std::function<AsyncKit::Task<ImportAngleOutcome>(FoundationKit::Uuid, FoundationKit::Uuid)>
ImportDependenciesAdapter::addAngle() const
{
    // Captures nothing, so the function stays usable after the adapter is gone.
    return [](FoundationKit::Uuid adding, FoundationKit::Uuid to) { return addAngleInEditor(adding, to); };
}

} // namespace ImportFeatureIntegration
