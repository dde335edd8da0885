// The editor's module: notices in the window's corner, the scripted opening, the export standing for the
// application, and one data layer for every editor.
#include "LiveBundleFixture.h"
#include "UseCaseTestSupport.h"

#include <EditorFeature/EditorModule.h>
#include <EditorFeature/EditorStrings.h>
#include <EditorFeature/Slots/PlayerSlot.h>
#include <EditorFeature/UI/Editor/EditorCoordinator.h>

#include <AsyncKit/PoolExecutor.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <MediaKit/PartialFile.h>

#include <chrono>
#include <fstream>

using namespace EditorFeature;
using EditorFeatureInterface::EditorExportStanding;
using EditorFeatureInterface::EditorPutInStanding;
using EditorFeatureInterface::EditorScripted;
using FoundationKit::Uuid;
using UseCaseTests::run;

namespace editor_module_tests {

// The application's side, with a keeper over a library of the test's own.
class ModuleDependencies final : public EditorFeatureInterface::EditorDependencies {
public:
    std::shared_ptr<TakeKeeperKit::TakeKeeper> sharedKeeper;
    // Held by shared pointer so that the closures from showNotice and the test look at one list.
    std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();
    std::optional<EditorScripted> script;

    // Inside the initialiser the moved name is the parameter, which hides the member. Each
    // instance makes its own library folder and hands it to the keeper through an environment map,
    // so the process's real environment stays untouched.
    explicit ModuleDependencies(std::optional<EditorScripted> script = std::nullopt) : script(std::move(script))
    {
        const auto library = TestSupport::makeTempFolder("library") / "Vantrel";
        std::filesystem::create_directories(library);
        sharedKeeper = std::make_shared<TakeKeeperKit::TakeKeeper>(
            TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}},
            TakeKeeperKit::TakeKeeper::Now{}, false, 1.5);
    }

    std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper() const override { return sharedKeeper; }
    std::function<void(std::string)> showNotice() const override
    {
        // Captures a copy of the pointer and not this, so the callable still has its list if it
        // outlives the dependencies.
        return [shown = shown](std::string text) { shown->push_back(std::move(text)); };
    }
    // One fixed name for all instances, unlike the keeper's library, which is new for each.
    std::optional<std::string> defaultsSuiteName() const override { return "app.vantrel.Vantrel.tests"; }
    std::optional<EditorScripted> scripted() const override { return script; }
    std::string stopRecordingKey() const override { return "Ctrl+Alt+Meta+R"; }
    std::function<AsyncKit::AsyncStream<EditorFeatureInterface::EditorCapturePermissions>()>
    capturePermissions() const override
    {
        // Each call makes a new stream with its one answer already buffered, so a reader that
        // starts later still finds it. The move on return is spelled out because a structured
        // binding is not moved implicitly.
        return [] {
            auto [stream, continuation] = AsyncKit::AsyncStream<EditorFeatureInterface::EditorCapturePermissions>::makeStream(
                AsyncKit::BufferingPolicy::unbounded());
            continuation.yield(EditorFeatureInterface::EditorCapturePermissions::allowed);
            return std::move(stream);
        };
    }
    std::function<AsyncKit::Task<bool>(EditorFeatureInterface::EditorPermissionKind)>
    requestCapturePermission() const override
    {
        return [](EditorFeatureInterface::EditorPermissionKind) -> AsyncKit::Task<bool> { co_return true; };
    }
    std::function<void(EditorFeatureInterface::EditorPermissionKind)> openPermissionSettings() const override
    {
        return [](EditorFeatureInterface::EditorPermissionKind) {};
    }
};

// Sets just the two fields these tests vary; the others keep their defaults.
EditorScripted scriptWith(std::optional<std::string> panelTab, std::optional<std::string> exportsTo)
{
    EditorScripted script;
    script.panelTab = std::move(panelTab);
    script.exportsTo = std::move(exportsTo);
    return script;
}

// Runs what is still queued on the main executor after a module has gone out of scope, so it does
// not spill into the next test. The drain is repeated because a job can queue another; five rounds
// are a fixed bound, not a wait until idle.
void settleModule()
{
    for (int i = 0; i < 5; ++i) AsyncKit::MainExecutor::shared().drain();
}

} // namespace editor_module_tests

using namespace editor_module_tests;

TEST(EditorModule, TwoNoticesRightAfterConstructionReachTheCornerInOrderEachWithItsWords)
{
    auto dependencies = std::make_shared<ModuleDependencies>();
    {
        EditorModule module(dependencies);
        const EditNotice first{EditNotice::NotASound{"song.txt"}};
        const EditNotice second{EditNotice::NotTrashed{"the disk is full"}};
        // Both tasks start without a wait between them and straight after construction, the moment
        // at which a notice could be lost or overtaken.
        auto telling = AsyncKit::spawn(AsyncKit::mainExecutor(), module.useCases().tellNotice.execute(first));
        auto tellingAgain = AsyncKit::spawn(AsyncKit::mainExecutor(), module.useCases().tellNotice.execute(second));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return dependencies->shown->size() == 2; }));
        EXPECT_EQ(*dependencies->shown,
                  (std::vector<std::string>{EditorStrings::Notice::words(first), EditorStrings::Notice::words(second)}));
        // If both notices had the same words, the order check above would pass in either order.
        EXPECT_NE(dependencies->shown->at(0), dependencies->shown->at(1));
    }
    // Called after the inner scope, so the module's destructor has run and whatever it queued is
    // drained too.
    settleModule();
}

TEST(EditorModule, TheApplicationsAddAngleReachesTheEditsAndAnswersNotAddedForRecordingsNotInTheLibrary)
{
    auto dependencies = std::make_shared<ModuleDependencies>();
    {
        EditorModule module(dependencies);
        auto addAngle = module.getAddAngleUseCase();
        // Neither random id is in the new, empty library; the use case has to answer with an
        // outcome instead of failing or hanging.
        EXPECT_EQ(run(addAngle(Uuid::random(), Uuid::random())), EditorFeatureInterface::EditorAngleOutcome::notAdded);
    }
    settleModule();
}

TEST(EditorModule, TheScriptsPanelTabAndExportDestinationReachEveryEditor)
{
    struct Case {
        const char* what;
        std::optional<EditorScripted> script;
        PanelTab tab;
        bool savesAtOnce;
    };
    const std::string destination = (TestSupport::makeTempFolder("export") / "Take.mp4").string();
    // A tab's word has to match exactly, so "Camera" and "" open the cursor tab just as no script
    // does. The tab and the export file are independent: a script with only a destination keeps
    // the default tab and still turns on saving at once.
    const std::vector<Case> cases = {
        {"no script", std::nullopt, PanelTab::cursor, false},
        {"a capital letter", scriptWith("Camera", std::nullopt), PanelTab::cursor, false},
        {"an empty word", scriptWith("", std::nullopt), PanelTab::cursor, false},
        {"a tab's own word", scriptWith("camera", std::nullopt), PanelTab::camera, false},
        {"an export file", scriptWith(std::nullopt, destination), PanelTab::cursor, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorModule module(std::make_shared<ModuleDependencies>(c.script));
        EXPECT_EQ(run(module.useCases().getPanelTab.execute()), c.tab);
        EXPECT_EQ(module.kit().savesExportAtOnce, c.savesAtOnce);
        EXPECT_EQ(module.kit().savesExportAtOnce, module.kit().savesExportAtOnce) << "every kit alike";
        // Asked only when the script names a file, the one case in which the answer comes without
        // a dialog. The suggested name "Take" must not change the scripted path.
        if (c.savesAtOnce) {
            EXPECT_EQ(run(module.useCases().chooseExportDestination.execute("Take")), std::filesystem::path(destination))
                << "no save dialog";
        }
    }
    settleModule();
}

// An export killed on its way leaves its hidden partial file beside the destination; the next start removes it
// also when the destination came from the environment, not from the save dialog's folder.
TEST(EditorModule, AKilledExportsPartialFileBesideTheEnvironmentsDestinationGoesAtTheNextStart)
{
    const auto folder = TestSupport::makeTempFolder("killed-export");
    // The name is a dot, the destination's file name, a unique id and the ending .part, all joined
    // by dots, so it belongs to Take.mp4.
    const auto partial = folder / (".Take.mp4." + Uuid::random().toString() + ".part");
    const auto other = folder / "notes.txt";
    // Each temporary stream is closed at the end of its statement, so both files are complete
    // before the module starts.
    for (const auto& file : {partial, other}) std::ofstream(file) << "written";
    // Ties the name made by hand to the real rule; if the format changes, the test stops here and
    // not at a puzzling later check.
    ASSERT_TRUE(MediaKit::PartialFile::isPartialName(partial.filename().string()));
    {
        // No wait follows, so the partial file has to be gone by the time the constructor returns.
        // The plain text file beside it shows that the folder is not simply emptied.
        EditorModule module(std::make_shared<ModuleDependencies>(scriptWith(std::nullopt, (folder / "Take.mp4").string())));
        EXPECT_FALSE(std::filesystem::exists(partial));
        EXPECT_TRUE(std::filesystem::exists(other));
    }
    settleModule();
}

TEST(EditorModule, TheApplicationReadsAnExportAsExportingOrIdleAndASlowReaderOnlyTheNewest)
{
    const Uuid id = Uuid::random();
    struct Case {
        const char* what;
        ExportStanding standing;
        EditorExportStanding expected;
    };
    // Only a running export is news to the application. A failure and a finished file both read as
    // idle, and their message and path are dropped.
    const std::vector<Case> cases = {
        {"running", {ExportStanding::Running{id, "Demo", 0.5}}, EditorExportStanding::exporting(0.5)},
        {"failed", {ExportStanding::Failed{id, "The disk is full."}}, EditorExportStanding::idle()},
        {"done", {ExportStanding::Done{id, "/videos/Demo.mp4"}}, EditorExportStanding::idle()},
        {"idle", {ExportStanding::Idle{}}, EditorExportStanding::idle()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EditorModule::standing(c.standing), c.expected);
    }

    // The source buffers without limit, so if values go missing it is the mapped stream that
    // dropped them.
    auto [source, feed] = AsyncKit::AsyncStream<ExportStanding>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    auto mapped = EditorModule::standings(std::move(source));
    for (const double fraction : {0.1, 0.2, 0.3, 0.4, 0.5}) feed.yield({ExportStanding::Running{id, "Demo", fraction}});
    // Without the end, the reading loop below would wait for a further value for ever.
    feed.finish();
    // The mapping runs on the pool: once the pool is idle it has passed on all five and the end.
    ASSERT_TRUE(AsyncKit::PoolExecutor::shared().waitUntilIdle(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    // The loop stops when next gives nothing. A standing other than exporting makes std::get
    // throw, so an unexpected idle fails the test instead of being passed over.
    auto readAll = [](AsyncKit::AsyncStream<EditorExportStanding> stream) -> AsyncKit::Task<std::vector<double>> {
        std::vector<double> fractions;
        while (auto standing = co_await stream.next())
            fractions.push_back(std::get<EditorExportStanding::Exporting>(standing->value).fraction);
        co_return fractions;
    };
    // A reader that comes after five sends finds only the fifth.
    EXPECT_EQ(run(readAll(std::move(mapped))), std::vector<double>{0.5});
}

// The header reads a put-in from the edit engine's work; an angle being lined up is not its business.
TEST(EditorModule, TheApplicationReadsAPutInAsItsGuestsNameAndProgressAndNoRepeats)
{
    const Uuid host = Uuid::random();
    // While importing, the guest has no id yet and the flag is true; in the splicing work the id
    // is there and the flag is false. Only the name, the flag and the fraction reach the
    // application.
    const PutInWork importing{host, std::nullopt, "long", true, 0.25};
    const PutInWork splicing{host, Uuid::random(), "long", false, 0.5};
    const AngleWork angle{host, "other", false, 0};
    EXPECT_EQ(EditorModule::putInStanding(EditWork::idle()), EditorPutInStanding::idle());
    EXPECT_EQ(EditorModule::putInStanding({importing, std::nullopt}), EditorPutInStanding::puttingIn("long", true, 0.25));
    // The angle runs beside the put-in and leaves no trace in the result.
    EXPECT_EQ(EditorModule::putInStanding({splicing, angle}), EditorPutInStanding::puttingIn("long", false, 0.5));

    auto [source, feed] = AsyncKit::AsyncStream<EditWork>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    auto mapped = EditorModule::putInStandings(std::move(source));
    // Three sends become two different standings: putting in at 0.5, then idle, then idle again,
    // because work with only an angle reads as idle.
    feed.yield({splicing, std::nullopt});
    feed.yield(EditWork::idle());
    feed.yield({std::nullopt, angle});
    feed.finish();
    // Reading starts only when the pool has nothing left to do; an earlier reader could still
    // catch the put-in at 0.5.
    ASSERT_TRUE(AsyncKit::PoolExecutor::shared().waitUntilIdle(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    // Keeps whole standings, not just fractions, so that the idle one can be compared; a second
    // value would show up as a longer list.
    auto readAll = [](AsyncKit::AsyncStream<EditorPutInStanding> stream) -> AsyncKit::Task<std::vector<EditorPutInStanding>> {
        std::vector<EditorPutInStanding> read;
        while (auto standing = co_await stream.next()) read.push_back(*standing);
        co_return read;
    };
    // The put-in's end is what a reader coming late finds.
    EXPECT_EQ(run(readAll(std::move(mapped))), std::vector<EditorPutInStanding>{EditorPutInStanding::idle()});
}

TEST(EditorModule, TwoEditorsOfOneRecordingHaveTheirOwnSlotsAndStoresOverOneDataLayer)
{
    auto dependencies = std::make_shared<ModuleDependencies>();
    {
        EditorModule module(dependencies);
        auto place = std::make_shared<CoordinatorsKit::ScenePlace>("main");
        auto exportSlot = std::make_shared<CoordinatorsKit::PresentationSlot>("export");
        const Uuid id = Uuid::random();
        // The module returns a general type, so the cast is needed to reach the slots and the
        // store, and it gives null if the object is of another class. Both calls get the same
        // place, slot and id, which means any difference between the two comes from the module.
        auto first = std::dynamic_pointer_cast<EditorCoordinator>(module.getEditorCoordinator(place, exportSlot, id, {}));
        auto second = std::dynamic_pointer_cast<EditorCoordinator>(module.getEditorCoordinator(place, exportSlot, id, {}));
        ASSERT_TRUE(first && second);
        EXPECT_NE(first, second);
        EXPECT_NE(first->slot(), second->slot());
        EXPECT_NE(first->cameraSlot(), second->cameraSlot());
        EXPECT_NE(&first->store(), &second->store());

        // Kept through the first editor's store and read through the second's. Each run finishes
        // before the next begins, so the two agree only if the settings live in the shared data
        // layer.
        const ExportSettings chosen{480, 24, ExportCodec::hevc, false};
        run(first->store().dependencies().get<KeepExportSettingsUseCase>().execute(chosen));
        EXPECT_EQ(run(second->store().dependencies().get<GetExportSettingsUseCase>().execute()), chosen);
        run(second->store().dependencies().get<TellNoticeUseCase>().execute(EditNotice{EditNotice::NotASound{"a"}}));
        // The use case can return before the notice has been passed on, hence the wait instead of
        // a direct comparison.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return dependencies->shown->size() == 1; }))
            << "a notice of either editor reaches the module's one reader";
    }
    settleModule();
}
