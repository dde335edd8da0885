/*
 * Checks the registration contract: preparing twice leaves one module running one tending task,
 * and preparing without an environment ends the program. The registry, the stored environment and
 * the task count are shared by the whole process, so the tests reset the registry around their
 * work.
 */
#include <SettingsFeatureIntegration/SettingsFeatureIntegration.h>

#include <IntegrationKit/ModuleRegistry.h>
#include <SettingsFeature/SettingsModule.h>
#include <TestSupport.h>
#include <SettingsFeatureInterface/SettingsFeatureProtocol.h>

#include <gtest/gtest.h>

using namespace SettingsFeatureIntegration;
using IntegrationKit::ModuleRegistry;
using SettingsFeatureInterface::SettingsFeatureProtocol;

TEST(SettingsFeatureIntegration, PreparingTwiceRegistersOneModuleBuiltOnce)
{
    ModuleRegistry::reset();
    configure(Environment{});
    prepareModule();
    const auto first = ModuleRegistry::resolve<SettingsFeatureProtocol>();
    // Differs from the first environment, so this also covers a reconfigure between the two calls.
    Environment later;
    later.copiesSwitchedAtLaunch = true;
    configure(later);
    prepareModule();
    EXPECT_EQ(ModuleRegistry::resolve<SettingsFeatureProtocol>(), first);
    ModuleRegistry::reset();
}

TEST(SettingsFeatureIntegration, PreparingTwiceStartsOneTendingTask)
{
    ModuleRegistry::reset();
    // The count spans modules, and one released by an earlier test may still be winding down;
    // starting from 0 makes the 1 below belong to this test.
    ASSERT_TRUE(TestSupport::waitUntil([] { return SettingsFeature::SettingsModule::tendingTasks() == 0; }));
    configure(Environment{});
    prepareModule();
    prepareModule();
    EXPECT_EQ(SettingsFeature::SettingsModule::tendingTasks(), 1u);
    ModuleRegistry::reset();
    EXPECT_TRUE(TestSupport::waitUntil([] { return SettingsFeature::SettingsModule::tendingTasks() == 0; }));
}

TEST(SettingsFeatureIntegrationDeathTest, PreparingBeforeConfiguringStopsTheProgram)
{
    // The threadsafe style runs the test binary afresh for the child process, so an environment
    // configured by earlier tests in this process is not stored there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ModuleRegistry::reset();
            prepareModule();
        },
        "SettingsFeatureIntegration::prepareModule\\(\\) was called before configure\\(\\)");
}
