/*
 * Sets up five feature modules in the shared ModuleRegistry over a temporary library with one
 * take, then checks what each gives when resolved by its protocol. The fixture configures every
 * module before preparing it and hands in fakes for the permissions and the recordings. Streams
 * are read by tasks on the main executor that collect values while the test waits. Coordinators
 * are started into places and slots, which the tests then inspect for content. The registry is
 * global, so it is reset before and after each test.
 */
#include <EditorFeatureIntegration/EditorFeatureIntegration.h>
#include <FeatureFakes/FakeStream.h>
#include <ImportFeatureIntegration/ImportFeatureIntegration.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <LibraryFeatureIntegration/LibraryFeatureIntegration.h>
#include <RecordingFeatureIntegration/RecordingFeatureIntegration.h>
#include <SettingsFeatureIntegration/SettingsFeatureIntegration.h>

#include <EditorFeatureInterface/EditorFeatureProtocol.h>
#include <ImportFeatureInterface/ImportFeatureProtocol.h>
#include <LibraryFeatureInterface/LibraryFeatureProtocol.h>
#include <RecordingFeatureInterface/RecordingFeatureProtocol.h>
#include <SettingsFeatureInterface/SettingsFeatureProtocol.h>

#include <AsyncKit/AsyncKit.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <LibraryFeature/UI/LibraryView.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <TestSupport.h>

#include <QElapsedTimer>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

using IntegrationKit::ModuleRegistry;

namespace {

// Reads one stream of a stand-in on the main thread, keeping what it gives and whether it ended.
template <class T>
struct StandInReading {
    // Shared with the reading task, which holds its own copies of both pointers, so the task never
    // writes through a pointer into this object.
    std::shared_ptr<std::vector<T>> seen = std::make_shared<std::vector<T>>();
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);
    AsyncKit::TaskHandle<void> task;

    // The element type is deduced from the use case passed in, so tests need not spell it out.
    // Reading starts at construction.
    explicit StandInReading(std::function<AsyncKit::Task<AsyncKit::AsyncStream<T>>()> useCase)
    {
        // The pointers are captured by name instead of through this, which keeps the coroutine
        // independent of the object's lifetime.
        task = AsyncKit::spawn(AsyncKit::mainExecutor(),
                               [useCase = std::move(useCase), seen = seen, ended = ended]() -> AsyncKit::Task<void> {
                                   // The use case itself is awaited first, and then values are
                                   // taken until the stream gives none. Only after that is the end
                                   // marked, so a stream that stays open leaves the flag false.
                                   auto stream = co_await useCase();
                                   while (auto value = co_await stream.next()) seen->push_back(*value);
                                   *ended = true;
                               });
    }
    // Cancels the task and gives it up to 20 seconds to finish. Readings are locals of a test, so
    // this happens before TearDown resets the registry.
    ~StandInReading()
    {
        task.cancel();
        TestSupport::waitUntil([&] { return task.isFinished(); }, 20000);
    }
};

// Lets time pass through waitUntil instead of sleeping. The limit is 5 seconds above the goal, so
// for 1000 the condition holds from 1000 on and the wait gives up only at 6000.
void waitFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    TestSupport::waitUntil([&] { return timer.elapsed() >= milliseconds; }, milliseconds + 5000);
}

} // namespace

// Gives each test freshly prepared modules, a keeper with a single take and that take's id.
class StandInFeatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears whatever an earlier test in the same process may have left registered.
        ModuleRegistry::reset();
        library = TestSupport::makeTempFolder("library");
        // The keeper gets an environment of just this one variable, so a library set in the shell
        // plays no part.
        keeper = std::make_shared<TakeKeeperKit::TakeKeeper>(
            TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}}, &FoundationKit::Date::now, false);
        // The name contains markup characters on purpose of the data only; the folder is created
        // before the take is added, and no files are put into it.
        RodeDid::Take take;
        take.name = "Morning <b>walk</b>";
        take.created = FoundationKit::Date{1000};
        take.duration = 5;
        take.folder = library / "Morning";
        std::filesystem::create_directories(take.folder);
        keeper->add(take, false);
        // Kept so that a test can ask for an editor of a recording that the keeper knows, as
        // against a random id.
        listed = take.id;

        // The start-up order: settings, editor, import, recording, library.
        SettingsFeatureIntegration::Environment settings;
        settings.permissions = permissions.maker();
        // As an ordinary launch: no folder of copies, copies off.
        settings.copiesSwitchedAtLaunch = false;
        // Configuring comes before preparing, here and for each module below, so that the module
        // is prepared with the environment of this test.
        SettingsFeatureIntegration::configure(settings);
        SettingsFeatureIntegration::prepareModule();
        EditorFeatureIntegration::Environment editor;
        editor.keeper = keeper;
        EditorFeatureIntegration::configure(editor);
        EditorFeatureIntegration::prepareModule();
        // No file is readable here: a bring-in only tells so.
        ImportFeatureIntegration::Environment importing;
        // Gives no description for any path, so paths in the tests need not exist.
        importing.describe = [](std::filesystem::path) -> AsyncKit::Task<std::optional<ImportFeatureInterface::ImportFileDescription>> {
            co_return std::nullopt;
        };
        ImportFeatureIntegration::configure(importing);
        ImportFeatureIntegration::prepareModule();
        RecordingFeatureIntegration::Environment recording;
        // The same keeper as the editor's, so both modules work on one set of takes.
        recording.keeper = keeper;
        RecordingFeatureIntegration::configure(recording);
        RecordingFeatureIntegration::prepareModule();
        LibraryFeatureIntegration::Environment libraryEnvironment;
        libraryEnvironment.libraryPath = library.string();
        // The panel's recordings come from the fake stream, which starts with an empty list, and
        // not from the keeper that holds the take.
        libraryEnvironment.recordings = recordings.maker();
        LibraryFeatureIntegration::configure(libraryEnvironment);
        LibraryFeatureIntegration::prepareModule();
    }
    // Runs before the fixture's members are destroyed, so the registry is emptied while the keeper
    // and the fake streams still exist.
    void TearDown() override { ModuleRegistry::reset(); }

    std::filesystem::path library;
    std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper;
    FoundationKit::Uuid listed;
    // The one permission that is false makes the missing-permission stream give true in the first
    // test.
    FeatureFakes::FakeStream<SettingsFeatureInterface::SettingsPermissions> permissions{
        SettingsFeatureInterface::SettingsPermissions{false, true, SettingsFeatureInterface::SettingsPermissions::Device::allowed,
                                                      SettingsFeatureInterface::SettingsPermissions::Device::allowed, true, true}};
    FeatureFakes::FakeStream<std::vector<LibraryFeatureInterface::LibraryRecording>> recordings{
        std::vector<LibraryFeatureInterface::LibraryRecording>{}};
};

TEST_F(StandInFeatures, EachResolvesAndEveryStreamGivesItsStartingValueAndStaysOpen)
{
    auto recording = ModuleRegistry::resolve<RecordingFeatureInterface::RecordingFeatureProtocol>();
    auto editor = ModuleRegistry::resolve<EditorFeatureInterface::EditorFeatureProtocol>();
    auto importer = ModuleRegistry::resolve<ImportFeatureInterface::ImportFeatureProtocol>();
    auto settings = ModuleRegistry::resolve<SettingsFeatureInterface::SettingsFeatureProtocol>();
    ASSERT_NE(ModuleRegistry::resolve<LibraryFeatureInterface::LibraryFeatureProtocol>(), nullptr);

    // The getter returns the use case and the second pair of brackets runs it; the streams below
    // are passed on without being run, as the reading does that.
    EXPECT_FALSE(recording->getIsRecordingUseCase()());
    // All ten readings are opened before any work is spawned, so values caused by that work would
    // be seen too.
    StandInReading standing(recording->getStreamRecordingStandingUseCase());
    StandInReading made(recording->getStreamRecordingsMadeUseCase());
    StandInReading exporting(editor->getStreamExportStandingUseCase());
    StandInReading saved(editor->getStreamVideosSavedUseCase());
    StandInReading carried(editor->getStreamCarriedRecordingUseCase());
    StandInReading underWay(importer->getStreamFilesUnderWayUseCase());
    StandInReading question(importer->getStreamQuestionWaitingUseCase());
    StandInReading broughtIn(importer->getStreamFilesBroughtInUseCase());
    StandInReading missing(settings->getStreamMissingPermissionUseCase());
    StandInReading copies(settings->getStreamCloudCopiesStatusUseCase());

    // With nothing being recorded or exported, finishing before quitting has nothing to wait for
    // and must complete by itself.
    auto quitting = AsyncKit::spawn(AsyncKit::mainExecutor(), recording->getFinishBeforeQuittingUseCase()());
    auto editorQuitting = AsyncKit::spawn(AsyncKit::mainExecutor(), editor->getFinishBeforeQuittingUseCase()());
    // The path leads to no real file. Its description comes back empty, so the task should finish
    // without anything brought in.
    auto bringing = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                    importer->getBringInUseCase()(ImportFeatureInterface::ImportFiles::given({"/a.mov"})));
    // A full second gives each stream the time to send a second value or to end, either of which
    // the checks below would catch.
    waitFor(1000);

    EXPECT_TRUE(quitting.isFinished());
    EXPECT_TRUE(editorQuitting.isFinished());
    EXPECT_TRUE(bringing.isFinished());
    // Comparing the whole list proves both the starting value and that no other value followed.
    EXPECT_EQ(*standing.seen, std::vector{RecordingFeatureInterface::RecordingStanding::idle()});
    EXPECT_TRUE(made.seen->empty());
    EXPECT_EQ(*exporting.seen, std::vector{EditorFeatureInterface::EditorExportStanding::idle()});
    EXPECT_TRUE(saved.seen->empty());
    // One value was given and it is an empty optional, which is different from a stream that has
    // given nothing.
    EXPECT_EQ(*carried.seen, std::vector{std::optional<FoundationKit::Uuid>()});
    // The 1 is a count: a single value arrived, and that value is an empty list.
    EXPECT_EQ(*underWay.seen, std::vector<std::vector<ImportFeatureInterface::ImportUnderWay>>(1));
    EXPECT_EQ(*question.seen, std::vector{false});
    EXPECT_TRUE(broughtIn.seen->empty());
    // The permissions say screen recording is not allowed.
    EXPECT_EQ(*missing.seen, std::vector{true});
    // An assertion, since front on an empty vector is undefined.
    ASSERT_EQ(copies.seen->size(), 1u);
    EXPECT_FALSE(copies.seen->front().isOn);

    // Read while the readings still exist; none of the ten streams may have ended on its own.
    for (bool ended : {*standing.ended, *made.ended, *exporting.ended, *saved.ended, *carried.ended, *underWay.ended,
                       *question.ended, *broughtIn.ended, *missing.ended, *copies.ended}) {
        EXPECT_FALSE(ended);
    }
}

TEST_F(StandInFeatures, TheEditorOfAnUnlistedRecordingIsInactiveAfterStartAndAListedOneIsShown)
{
    auto editor = ModuleRegistry::resolve<EditorFeatureInterface::EditorFeatureProtocol>();
    auto place = std::make_shared<CoordinatorsKit::ScenePlace>("main");
    auto slot = std::make_shared<CoordinatorsKit::PresentationSlot>("export");

    // A random id is not in the keeper, so there is no recording to open.
    auto unlisted = editor->getEditorCoordinator(place, slot, FoundationKit::Uuid::random(), {});
    // Starting must leave the coordinator inactive and the place untouched, so that no empty
    // editor is left standing.
    unlisted->start();
    EXPECT_FALSE(unlisted->isActive());
    EXPECT_TRUE(place->isEmpty());

    // Uses the same place and slot again, which also shows that the failed start left nothing in
    // the way.
    auto open = editor->getEditorCoordinator(place, slot, listed, {});
    open->start();
    EXPECT_TRUE(open->isActive());
    ASSERT_FALSE(place->isEmpty());
    EXPECT_NE(place->scene()->content(), nullptr);
    // Finishing has to take the scene out of the place as well as end the coordinator.
    open->finish(false);
    EXPECT_TRUE(place->isEmpty());
}

TEST_F(StandInFeatures, PlaceholdersAreShownAndTheLibraryPlacesItsPanel)
{
    auto main = std::make_shared<CoordinatorsKit::ScenePlace>("main");
    auto side = std::make_shared<CoordinatorsKit::ScenePlace>("side");
    auto settingsSlot = std::make_shared<CoordinatorsKit::PresentationSlot>("settings");
    auto importSlot = std::make_shared<CoordinatorsKit::PresentationSlot>("import");

    auto settings = ModuleRegistry::resolve<SettingsFeatureInterface::SettingsFeatureProtocol>()->getSettingsCoordinator(
        settingsSlot, SettingsFeatureInterface::SettingsSection::permissions);
    settings->start();
    EXPECT_FALSE(settingsSlot->isEmpty());
    // Asks for another section while the settings are already shown; the test only needs this to
    // be accepted.
    settings->show(SettingsFeatureInterface::SettingsSection::cloudCopies);
    auto question = ModuleRegistry::resolve<ImportFeatureInterface::ImportFeatureProtocol>()->getImportQuestionCoordinator(importSlot);
    question->start();
    EXPECT_FALSE(importSlot->isEmpty());

    auto empty = ModuleRegistry::resolve<EditorFeatureInterface::EditorFeatureProtocol>()->getEmptyEditorCoordinator(main, {});
    empty->start();
    ASSERT_FALSE(main->isEmpty());
    ASSERT_NE(main->scene()->content(), nullptr);
    // Finds the label by its object name, so renaming that object breaks this test even if the
    // words stay.
    auto* words = main->scene()->content()->findChild<QLabel*>("emptyEditorTitle");
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text(), "Nothing open yet");
    // Goes into the same main place that the empty editor still occupies.
    auto newRecording = ModuleRegistry::resolve<RecordingFeatureInterface::RecordingFeatureProtocol>()->getNewRecordingCoordinator(
        main, RecordingFeatureInterface::RecordingHost{});
    newRecording->start();
    // Nobody finished the empty editor: being replaced in its place is what makes it inactive.
    EXPECT_FALSE(empty->isActive());
    ASSERT_FALSE(main->isEmpty());
    EXPECT_EQ(main->occupant(), newRecording);

    // The library is its own feature now: its panel stands in the side place.
    auto panel = ModuleRegistry::resolve<LibraryFeatureInterface::LibraryFeatureProtocol>()->getLibraryCoordinator(side, {});
    panel->start();
    ASSERT_FALSE(side->isEmpty());
    // The cast gives null for any other widget, so this proves that the real library view stands
    // there and not a placeholder.
    EXPECT_NE(qobject_cast<LibraryFeature::LibraryView*>(side->scene()->content()), nullptr);
    panel->finish(false);
    EXPECT_TRUE(side->isEmpty());
    // Finishes the three that are still active. The panel was finished above, and the empty editor
    // ended when it was replaced.
    for (const auto& coordinator : std::vector<std::shared_ptr<CoordinatorsKit::Coordinator>>{settings, question, newRecording}) {
        coordinator->finish(false);
    }
}
