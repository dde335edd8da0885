/*
 * Starts the app's modules over a keeper with three takes and checks both ends of the library
 * panel: the view in the main window's side place, and the names its module streams. Modules are
 * found through a registry shared by the whole process, so it is reset before and after, and the
 * bootstrap has to come before the coordinator is made.
 */
#include "VantrelApp/ModulesConfigurator.h"

#include <LibraryFeature/LibraryModule.h>
#include <LibraryFeature/UI/LibraryView.h>

#include <AsyncKit/AsyncKit.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <FoundationKit/DefaultsSuite.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <LibraryFeatureInterface/LibraryFeatureProtocol.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace VantrelApp;

TEST(LibraryPanel, TheMainWindowShowsTheLibrarysOwnPanelOverTheKeepersRecordings)
{
    IntegrationKit::ModuleRegistry::reset();
    const auto library = TestSupport::makeTempFolder("library");
    auto keeper = std::make_shared<TakeKeeperKit::TakeKeeper>(
        TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}}, &FoundationKit::Date::now, false);
    for (const char* name : {"Morning", "Noon", "Evening"}) {
        RodeDid::Take take;
        take.name = name;
        // All three share one creation date, so nothing here settles their order; the names are
        // sorted before they are compared.
        take.created = FoundationKit::Date{1000};
        take.duration = 5;
        take.folder = library / name;
        std::filesystem::create_directories(take.folder);
        keeper->add(take, false);
    }
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    ModulesConfigurator::bootstrap(keeper, notices, ModulesConfigurator::features());
    // The app coordinator gets a pointer to these defaults. Declared before it, they are destroyed
    // after it.
    FoundationKit::DefaultsSuite defaults("window", TestSupport::makeTempFolder("defaults"));
    auto app = ModulesConfigurator::makeAppCoordinator(keeper, notices, &defaults);
    app->start();

    const auto& side = app->mainWindow()->sidePlace();
    ASSERT_FALSE(side->isEmpty());
    // The cast gives null for any other widget, so a placeholder in the side place would fail
    // here.
    EXPECT_NE(qobject_cast<LibraryFeature::LibraryView*>(side->scene()->content()), nullptr);

    auto module = std::dynamic_pointer_cast<LibraryFeature::LibraryModule>(
        IntegrationKit::ModuleRegistry::resolve<LibraryFeatureInterface::LibraryFeatureProtocol>());
    ASSERT_TRUE(module);
    auto names = std::make_shared<std::vector<std::string>>();
    auto reading = AsyncKit::spawn(AsyncKit::mainExecutor(), [streamShelf = module->useCases().streamShelf,
                                                              names]() -> AsyncKit::Task<void> {
        auto shelves = co_await streamShelf.execute("");
        while (auto shelf = co_await shelves.next()) {
            // Each shelf replaces the one before. Without the clearing, a shelf of one followed by
            // a shelf of three would add up to four names and the wait for three would fail.
            names->clear();
            for (const auto& entry : (*shelf)->entries) names->push_back(entry.main.recording.name);
        }
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return names->size() == 3; }, 20000));
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"Evening", "Morning", "Noon"}));

    // The reading is cancelled first and waited for below, so that it does not run on while the
    // registry is emptied.
    reading.cancel();
    app->finish(false);
    TestSupport::waitUntil([&] { return reading.isFinished(); });
    IntegrationKit::ModuleRegistry::reset();
}
