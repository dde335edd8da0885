#include <LibraryFeatureIntegration/LibraryCloudCopiesAdapter.h>
#include <LibraryFeatureIntegration/LibraryDependenciesAdapter.h>
#include <LibraryFeatureIntegration/LibraryFeatureIntegration.h>

#include <AsyncKit/AsyncKit.h>
#include <FeatureFakes/FakeImportFeature.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <LibraryFeatureInterface/LibraryFeatureProtocol.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

using namespace LibraryFeatureIntegration;
using namespace LibraryFeatureInterface;
using IntegrationKit::ModuleRegistry;

TEST(LibraryFeatureIntegration, PreparingTwiceRegistersOneModuleBuiltOnce)
{
    ModuleRegistry::reset();
    configure(Environment{});
    prepareModule();
    const auto first = ModuleRegistry::resolve<LibraryFeatureProtocol>();
    Environment later;
    later.libraryPath = "/elsewhere";
    configure(later);
    prepareModule();
    EXPECT_EQ(ModuleRegistry::resolve<LibraryFeatureProtocol>(), first);
    ModuleRegistry::reset();
}

TEST(LibraryFeatureIntegrationDeathTest, PreparingBeforeConfiguringStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ModuleRegistry::reset();
            prepareModule();
        },
        "LibraryFeatureIntegration::prepareModule\\(\\) was called before configure\\(\\)");
}

TEST(LibraryCloudCopiesAdapter, AStatusIsPassedOnWithoutTheCountsTheLibraryDoesNotRead)
{
    using Status = SettingsFeatureInterface::SettingsCloudCopiesStatus;
    const auto a = *FoundationKit::Uuid::parse("00000000-0000-0000-0000-00000000000A");
    const auto b = *FoundationKit::Uuid::parse("00000000-0000-0000-0000-00000000000B");

    const auto bare = LibraryCloudCopiesAdapter::map(Status{false, std::nullopt, std::nullopt, {}, {4, 3, 0, 0, 0, 1}});
    EXPECT_EQ(bare, (LibraryCloudCopies{false, std::nullopt, std::nullopt, {}, 0, 0, 0}));

    const auto full = LibraryCloudCopiesAdapter::map(Status{true, 5000, Status::Trouble::refused,
                                                            {{a, Status::Copy::stuck("upload")}, {b, Status::Copy::noRoom()}},
                                                            {2, 0, 1, 1, 1, 0}});
    EXPECT_EQ(full, (LibraryCloudCopies{true, 5000, LibraryCloudCopies::Trouble::refused,
                                        {{a, LibraryCloudCopies::Copy::stuck("upload")}, {b, LibraryCloudCopies::Copy::noRoom()}},
                                        1, 1, 1}));
}

TEST(LibraryDependenciesAdapter, BringingInAndImportsUnderWayReachTheImportFeatureRegisteredLater)
{
    ModuleRegistry::reset();
    LibraryDependenciesAdapter adapter(Environment{});
    auto importer = std::make_shared<FeatureFakes::FakeImportFeature>();
    ModuleRegistry::registerModule<ImportFeatureInterface::ImportFeatureProtocol>(importer);

    auto choosing = AsyncKit::spawn(AsyncKit::mainExecutor(), adapter.bringIn()(LibraryBringIn::choosing()));
    auto none = AsyncKit::spawn(AsyncKit::mainExecutor(), adapter.bringIn()(LibraryBringIn::files({})));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return choosing.isFinished() && none.isFinished(); }, 20000));
    EXPECT_EQ(importer->bringIns.all(), (std::vector{ImportFeatureInterface::ImportFiles::chosenByUser(),
                                                      ImportFeatureInterface::ImportFiles::given({})}));

    // Every stage keeps its case, and every row can be given up.
    using Stage = ImportFeatureInterface::ImportUnderWay::Stage;
    const auto id = *FoundationKit::Uuid::parse("00000000-0000-0000-0000-000000000001");
    struct Case {
        Stage stage;
        LibraryIncomingFile::Stage expected;
    };
    for (const auto& c : std::vector<Case>{{Stage::bringingIn(0.5), LibraryIncomingFile::Stage::bringingIn(0.5)},
                                           {Stage::waiting(), LibraryIncomingFile::Stage::waiting()},
                                           {Stage::liningUp(), LibraryIncomingFile::Stage::liningUp()}}) {
        EXPECT_EQ(LibraryDependenciesAdapter::incomingFile({id, "clip", 2, c.stage, {id}}),
                  (LibraryIncomingFile{id, "clip", 2, c.expected, {id}, true}));
    }
    ModuleRegistry::reset();
}
