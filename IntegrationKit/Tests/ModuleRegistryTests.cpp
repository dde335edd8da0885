/*
 * Exercises the module registry with two small interfaces and modules of its own: storing,
 * replacing, looking up, emptying, use from several threads and the stop on a missing module. The
 * registry is shared by the whole process, so the fixture empties it around its tests.
 * SettingsIntegration plays the part of a feature and counts its builds, which shows whether a
 * second preparation built anything.
 */
#include <IntegrationKit/ModuleRegistry.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace IntegrationKit;

// Interfaces as features declare them; the kit knows none of the real ones.
namespace Interfaces {
struct LibraryFeatureProtocol {
    virtual ~LibraryFeatureProtocol() = default;
};
struct SettingsFeatureProtocol {
    virtual ~SettingsFeatureProtocol() = default;
};
} // namespace Interfaces

using Interfaces::LibraryFeatureProtocol;
using Interfaces::SettingsFeatureProtocol;

namespace {

struct Library : LibraryFeatureProtocol {};
struct Settings : SettingsFeatureProtocol {};

// A feature integration as every feature writes one: configured first, then prepared.
struct SettingsIntegration {
    // Static, so the count lives on between tests; a test that checks it sets it to 0 first.
    static inline int built = 0;
    static inline bool configured = false;
    static void configure() { configured = true; }
    static void prepareModule()
    {
        // Asked before building, so a second call neither counts a build nor replaces the module
        // that callers may already hold.
        if (ModuleRegistry::isRegistered<SettingsFeatureProtocol>()) return;
        ++built;
        // The interface is named explicitly because the type argument is the key. Deduced from the
        // pointer it would be Settings, and a lookup of SettingsFeatureProtocol would find
        // nothing.
        ModuleRegistry::registerModule<SettingsFeatureProtocol>(std::make_shared<Settings>());
    }
};
static_assert(ModuleIntegration<SettingsIntegration>);

class ModuleRegistryTests : public ::testing::Test {
protected:
    // Emptied before as well as after, so a test does not depend on what ran earlier in the
    // process.
    void SetUp() override { ModuleRegistry::reset(); }
    void TearDown() override { ModuleRegistry::reset(); }
};

} // namespace

TEST_F(ModuleRegistryTests, EachInterfaceResolvesToItsOwnLatestModule)
{
    auto library = std::make_shared<Library>();
    auto settings = std::make_shared<Settings>();
    ModuleRegistry::registerModule<LibraryFeatureProtocol>(library);
    ModuleRegistry::registerModule<SettingsFeatureProtocol>(settings);
    EXPECT_EQ(ModuleRegistry::resolve<LibraryFeatureProtocol>(), library);
    EXPECT_EQ(ModuleRegistry::resolve<SettingsFeatureProtocol>(), settings);

    // Registering again under the same interface replaces the module; resolve must now give this
    // one and not the first.
    auto second = std::make_shared<Library>();
    ModuleRegistry::registerModule<LibraryFeatureProtocol>(second);
    EXPECT_EQ(ModuleRegistry::resolve<LibraryFeatureProtocol>(), second);
    EXPECT_TRUE(ModuleRegistry::isRegistered<LibraryFeatureProtocol>());

    ModuleRegistry::reset();
    EXPECT_FALSE(ModuleRegistry::isRegistered<LibraryFeatureProtocol>());
    EXPECT_EQ(ModuleRegistry::resolveIfRegistered<LibraryFeatureProtocol>(), nullptr);
    EXPECT_EQ(ModuleRegistry::resolveIfRegistered<SettingsFeatureProtocol>(), nullptr);
}

TEST_F(ModuleRegistryTests, PreparingAFeatureTwiceKeepsTheFirstModule)
{
    SettingsIntegration::built = 0;
    SettingsIntegration::configure();
    SettingsIntegration::prepareModule();
    // Holding the first module keeps it alive, so a second one could not reuse its address and
    // pass the comparison below.
    const auto first = ModuleRegistry::resolve<SettingsFeatureProtocol>();
    SettingsIntegration::prepareModule();
    EXPECT_EQ(SettingsIntegration::built, 1);
    EXPECT_EQ(ModuleRegistry::resolve<SettingsFeatureProtocol>(), first);
}

TEST_F(ModuleRegistryTests, ServesManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    std::atomic<int> found{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&found] {
            for (int i = 0; i < 500; ++i) {
                ModuleRegistry::registerModule<LibraryFeatureProtocol>(std::make_shared<Library>());
                if (ModuleRegistry::resolveIfRegistered<LibraryFeatureProtocol>()) ++found;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Each thread registers before it looks up and nobody resets meanwhile, so no lookup may miss:
    // 4 threads times 500 rounds gives 2000.
    EXPECT_EQ(found.load(), 2000);
}

// Uses no fixture, so the registry is emptied inside the statement that is expected to die. The
// full text is compared directly first, since the death check matches only its beginning; the name
// appears without its namespace.
TEST(ModuleRegistryDeathTest, ResolvingAnUnregisteredInterfaceStopsNamingIt)
{
    EXPECT_EQ(ModuleRegistry::unregisteredMessage(typeid(LibraryFeatureProtocol)),
              "ModuleRegistry: LibraryFeatureProtocol is not registered — missing ModuleIntegration.prepareModule() call?");
    // In this style the child process runs the test binary afresh instead of going on from a fork,
    // which is unreliable once a process has had several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ModuleRegistry::reset();
            ModuleRegistry::resolve<LibraryFeatureProtocol>();
        },
        "ModuleRegistry: LibraryFeatureProtocol is not registered");
}
