/*
 * Checks how the module is registered and how an angle request reaches the editor, using a fake
 * editor. The module registry and the stored environment are shared by the whole process, so the
 * tests reset the registry before they rely on it.
 */
#include <ImportFeatureIntegration/ImportDependenciesAdapter.h>
#include <ImportFeatureIntegration/ImportFeatureIntegration.h>

#include <AsyncKit/AsyncKit.h>
#include <FeatureFakes/FakeEditorFeature.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <ImportFeatureInterface/ImportFeatureProtocol.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

using namespace ImportFeatureIntegration;
using IntegrationKit::ModuleRegistry;
using ImportFeatureInterface::ImportFeatureProtocol;

TEST(ImportFeatureIntegration, PreparingTwiceRegistersOneModuleBuiltOnce)
{
    ModuleRegistry::reset();
    configure(Environment{});
    prepareModule();
    const auto first = ModuleRegistry::resolve<ImportFeatureProtocol>();
    // Differs from the first environment, yet the same module pointer must come back below.
    Environment later;
    later.scriptedAnswer = ImportFeatureInterface::ImportScriptedAnswer::apart();
    configure(later);
    prepareModule();
    EXPECT_EQ(ModuleRegistry::resolve<ImportFeatureProtocol>(), first);
    ModuleRegistry::reset();
}

TEST(ImportFeatureIntegration, AddingAnAngleAsksTheEditorRegisteredAtThatMomentInTheSameOrder)
{
    ModuleRegistry::reset();
    ImportDependenciesAdapter adapter(Environment{});
    // Taken while no editor is registered, so a lookup made here instead of at the call could not
    // find the fake.
    auto addAngle = adapter.addAngle();
    // The editor comes after the adapter was made.
    auto editor = std::make_shared<FeatureFakes::FakeEditorFeature>();
    editor->angleOutcome = EditorFeatureInterface::EditorAngleOutcome::notLinedUp;
    ModuleRegistry::registerModule<EditorFeatureInterface::EditorFeatureProtocol>(editor);

    const auto a = *FoundationKit::Uuid::parse("00000000-0000-0000-0000-00000000000A");
    const auto b = *FoundationKit::Uuid::parse("00000000-0000-0000-0000-00000000000B");
    auto adding = AsyncKit::spawn(AsyncKit::mainExecutor(), addAngle(a, b));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return adding.isFinished(); }, 20000));
    EXPECT_EQ(adding.result(), ImportFeatureInterface::ImportAngleOutcome::notLinedUp);
    // The ids differ in their last digit, so swapped arguments would change the text; comparing
    // the whole list also rules out a second call.
    EXPECT_EQ(editor->calls.all(), std::vector<std::string>{"addAngle " + a.toString() + " to " + b.toString()});
    ModuleRegistry::reset();
}

TEST(ImportFeatureIntegrationDeathTest, PreparingBeforeConfiguringStopsTheProgram)
{
    // In this style the child process runs the test binary afresh, so an environment stored by an
    // earlier test is not there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ModuleRegistry::reset();
            prepareModule();
        },
        "ImportFeatureIntegration::prepareModule\\(\\) was called before configure\\(\\)");
}
