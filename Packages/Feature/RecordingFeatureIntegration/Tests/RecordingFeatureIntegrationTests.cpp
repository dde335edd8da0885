/*
 * Checks the order and the repetition of configure() and prepareModule(). The module registry is
 * shared by the whole process, so the tests reset it around their work.
 */
#include <RecordingFeatureIntegration/RecordingFeatureIntegration.h>

#include <IntegrationKit/ModuleRegistry.h>
#include <RecordingFeatureInterface/RecordingFeatureProtocol.h>

#include <gtest/gtest.h>

using namespace RecordingFeatureIntegration;
using IntegrationKit::ModuleRegistry;
using RecordingFeatureInterface::RecordingFeatureProtocol;

TEST(RecordingFeatureIntegration, PreparingTwiceRegistersOneModuleBuiltOnce)
{
    ModuleRegistry::reset();
    configure(Environment{});
    prepareModule();
    const auto first = ModuleRegistry::resolve<RecordingFeatureProtocol>();
    // Differs from the first environment, yet the module resolved afterwards must be the same
    // object.
    Environment later;
    later.scriptedStart = true;
    configure(later);
    prepareModule();
    EXPECT_EQ(ModuleRegistry::resolve<RecordingFeatureProtocol>(), first);
    EXPECT_FALSE(first->getIsRecordingUseCase()());
    ModuleRegistry::reset();
}

TEST(RecordingFeatureIntegrationDeathTest, PreparingBeforeConfiguringStopsTheProgram)
{
    // The threadsafe style runs the statement in a freshly started process, so an environment
    // stored by another test is not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ModuleRegistry::reset();
            prepareModule();
        },
        "RecordingFeatureIntegration::prepareModule\\(\\) was called before configure\\(\\)");
}
