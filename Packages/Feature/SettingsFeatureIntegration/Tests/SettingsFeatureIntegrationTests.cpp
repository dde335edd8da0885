#include <SettingsFeatureIntegration/SettingsFeatureIntegration.h>

#include <IntegrationKit/ModuleRegistry.h>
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
    Environment later;
    later.copiesSwitchedAtLaunch = true;
    configure(later);
    prepareModule();
    EXPECT_EQ(ModuleRegistry::resolve<SettingsFeatureProtocol>(), first);
    ModuleRegistry::reset();
}

TEST(SettingsFeatureIntegrationDeathTest, PreparingBeforeConfiguringStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ModuleRegistry::reset();
            prepareModule();
        },
        "SettingsFeatureIntegration::prepareModule\\(\\) was called before configure\\(\\)");
}
