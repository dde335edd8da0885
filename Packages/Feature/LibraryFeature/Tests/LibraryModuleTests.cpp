/*
 * Drives the library's use cases, and the coordinators that LibraryModule hands out, with fakes in
 * place of storage, host and workspace. ModuleBed builds the use cases over a fake repository, so
 * a test yields a list into bed.recordings and reads the shelves that come out, or looks at what
 * was carried and brought in. The coordinator tests give those use cases to a module, send outputs
 * or actions through the coordinator's store, and read the calls noted in Revealed and HostCalls.
 * The fakes hand out callbacks that point back at themselves, so a test declares them before the
 * module and keeps them in place.
 */
#include "RepositoryFakes.h"

#include <LibraryFeature/Data/LocalDataSource/CarryingLocalDataSource.h>
#include <LibraryFeature/Data/LocalDataSource/IncomingFilesLocalDataSource.h>
#include <LibraryFeature/Domain/UseCase/GetLibraryGroupingUseCase.h>
#include <LibraryFeature/Domain/UseCase/LibraryUseCases.h>
#include <LibraryFeature/Domain/UseCase/SetLibraryGroupingUseCase.h>
#include <LibraryFeature/Domain/UseCase/StreamMarkedRecordingUseCase.h>
#include <LibraryFeature/LibraryCoordinator.h>
#include <LibraryFeature/LibraryModule.h>
#include <LibraryFeature/UI/LibraryView.h>

#include <CoordinatorsKit/ScenePlace.h>
#include <FoundationKit/DefaultsSuite.h>

#include <gtest/gtest.h>

using namespace LibraryFeatureTests;
using LibraryFeatureInterface::LibraryBringIn;
using LibraryFeatureInterface::LibraryHost;
using StoreKit::DependencyValues;
namespace fs = std::filesystem;

namespace {

// Takes the reported issues while it lives, in place of failing the test.
class Reports {
public:
    // The sink copies the shared pointer, so a report that comes from another thread or after this
    // object is gone still has a list to go to. The mutex is there because said may read while the
    // sink writes.
    Reports()
    {
        StoreKit::setTestIssueSink([lines = lines_](std::string_view text) {
            std::lock_guard lock(lines->mutex);
            lines->said.emplace_back(text);
        });
    }
    // From here on a report fails the running test. The sink found by the constructor is not
    // remembered, so ending an inner Reports would also end the listening of an outer one.
    ~Reports()
    {
        StoreKit::setTestIssueSink([](std::string_view text) { ADD_FAILURE() << text; });
    }
    std::vector<std::string> said() const
    {
        std::lock_guard lock(lines_->mutex);
        return lines_->said;
    }

private:
    struct Lines {
        std::mutex mutex;
        std::vector<std::string> said;
    };
    std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();
};

// Reads until next gives an empty optional, so it returns only when the stream ends; a stream left
// open keeps the caller waiting.
template <class T>
Task<std::vector<T>> everything(AsyncStream<T> stream)
{
    std::vector<T> got;
    while (auto value = co_await stream.next()) got.push_back(std::move(*value));
    co_return got;
}

template <class T>
Task<AsyncStream<T>> ready(AsyncStream<T> stream)
{
    co_return std::move(stream);
}

// The library's use cases over a repository of fakes, with carrying and bringing in noted.
struct ModuleBed : RepositoryBed {
    // The callbacks below capture this, and the members are built in the order they stand: the two
    // lists first, then the data sources that write to them, then the use cases made from those. A
    // bed must not be moved or copied, since the callbacks would go on writing to the old one.
    std::vector<LibraryBringIn> broughtIn;
    std::vector<Uuid> carried;
    // The callback is a coroutine, which reaches the captured this through its closure. The
    // closure therefore has to live until the task has run; the argument is taken by value and
    // lives in the coroutine's own frame.
    std::shared_ptr<IncomingFilesLocalDataSource> bringing = std::make_shared<IncomingFilesLocalDataSource>(
        [this](LibraryBringIn bringIn) -> Task<void> {
            broughtIn.push_back(std::move(bringIn));
            co_return;
        },
        nullptr, nullptr);
    std::shared_ptr<CarryingLocalDataSource> carrying = std::make_shared<CarryingLocalDataSource>(
        [this](Uuid id) { carried.push_back(id); }, [] { return AsyncStream<std::optional<Uuid>>(); });
    LibraryUseCases useCases = LibraryUseCases::live(repository, recordings, carrying, bringing);
};

struct Revealed {
    std::vector<fs::path> items;
    LibraryWorkspace workspace()
    {
        return {[this](const fs::path& item) { items.push_back(item); }};
    }
};

// Notes what a coordinator asks of its host: recordings to open, in order, and how often the
// settings were asked for. As with Revealed, the callbacks point at this object, so one HostCalls
// can serve two coordinators and sums up the calls of both.
struct HostCalls {
    std::vector<Uuid> opened;
    int settings = 0;
    LibraryHost host()
    {
        return {[] { return AsyncStream<std::optional<Uuid>>(); }, [this](Uuid id) { opened.push_back(id); },
                [this] { ++settings; }};
    }
};

// Looks the delegate up in the coordinator's own store, so the output takes the way the
// coordinator has injected there and not a shortcut into the coordinator.
void sendThroughThePanel(LibraryCoordinator& coordinator, const LibrarySceneOutput& output)
{
    coordinator.store().dependencies().get<LibrarySceneDelegate>().handle(output);
}

} // namespace

TEST(LibraryUseCases, TwoReadersAreNarrowedApartAndBlankTextNarrowsNothing)
{
    ModuleBed bed;
    auto read = [&](std::string text) {
        auto shelves = std::make_shared<std::vector<Shelf>>();
        // The coroutine lambda is passed uncalled, with its captures by value: read returns before
        // the stream has given anything, and a reference to its locals would dangle.
        auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), [streamShelf = bed.useCases.streamShelf, text, shelves]() -> Task<void> {
            auto stream = co_await streamShelf.execute(text);
            while (auto shelf = co_await stream.next()) shelves->push_back(**shelf);
        });
        return std::pair{shelves, task};
    };
    auto [narrow, narrowTask] = read("take 2");
    auto [blank, blankTask] = read("  ");
    bed.recordings->lists.feed.yield(recordings(3));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !narrow->empty() && !blank->empty(); }));
    EXPECT_EQ(narrow->back().entries.size(), 1u);
    EXPECT_EQ(narrow->back().search, "take 2");
    EXPECT_EQ(blank->back().entries.size(), 3u);
    // Two spaces come back as an empty search, so the shelf carries the text after trimming, not
    // as typed.
    EXPECT_EQ(blank->back().search, "");
    // The feed is still open, so without the cancel both loops would go on waiting for a next
    // shelf.
    narrowTask.cancel();
    blankTask.cancel();
}

TEST(LibraryUseCases, ChoosingAndAnEmptyBringInReachTheImportSideAndCarryingReachesTheEditorSide)
{
    ModuleBed bed;
    resultOf([](LibraryUseCases useCases) -> Task<bool> {
        co_await useCases.chooseFiles.execute();
        co_await useCases.bringInFiles.execute({});
        co_return true;
    }(bed.useCases));
    // Choosing files and bringing in an empty list stay two different requests; the empty list is
    // passed on and not dropped.
    EXPECT_EQ(bed.broughtIn, (std::vector<LibraryBringIn>{LibraryBringIn::choosing(), LibraryBringIn::files({})}));
    bed.useCases.carryRecording.execute(id(4));
    EXPECT_EQ(bed.carried, std::vector<Uuid>{id(4)});
}

TEST(LibraryUseCases, TestValuesReportOnceEachAndAnswerNeutrally)
{
    Reports reports;
    const DependencyValues values(DependencyValues::Context::test);
    // Five numbers come back, in call order: the lengths of the shelf, trash and carried streams,
    // then 1 for a refused project change, then the length of the marked stream. Getting a 0 also
    // proves that the stream ended, as everything would not return otherwise.
    const auto streams = resultOf([](const DependencyValues* values) -> Task<std::vector<std::size_t>> {
        std::vector<std::size_t> lengths;
        lengths.push_back((co_await everything(co_await values->get<StreamShelfUseCase>().execute("a"))).size());
        co_await values->get<RenameRecordingUseCase>().execute(id(1), "b");
        co_await values->get<TrashRecordingUseCase>().execute(id(1));
        co_await values->get<PutBackRecordingUseCase>().execute(id(1));
        lengths.push_back((co_await everything(values->get<StreamTrashedRecordingsUseCase>().execute())).size());
        values->get<CarryRecordingUseCase>().execute(id(1));
        lengths.push_back((co_await everything(values->get<StreamCarriedRecordingUseCase>().execute())).size());
        co_await values->get<BringInFilesUseCase>().execute({});
        co_await values->get<ChooseFilesUseCase>().execute();
        co_await values->get<GiveUpIncomingFileUseCase>().execute(id(1));
        const auto failure = co_await values->get<UpdateProjectsUseCase>().execute(ProjectChange::remove(id(1)));
        lengths.push_back(failure == ProjectFailure::unavailable ? 1 : 0);
        lengths.push_back((co_await everything(values->get<StreamMarkedRecordingUseCase>().execute())).size());
        co_return lengths;
    }(&values));
    EXPECT_EQ(streams, (std::vector<std::size_t>{0, 0, 0, 1, 0})) << "streams end at once; a change is unavailable";
    // Reading and writing the grouping leave no report: neither name is in the expected list
    // below, and the answer is by date.
    EXPECT_EQ(values.get<GetLibraryGroupingUseCase>().execute(), LibraryGrouping::byDate);
    values.get<SetLibraryGroupingUseCase>().execute(LibraryGrouping::byProject);
    values.get<LibrarySceneDelegate>().handle(LibrarySceneOutput::cloudCopiesSettings());

    // The names stand in the order of the calls above. Comparing the whole list makes a missing,
    // doubled or extra report fail, so a new call above needs its name at the same place here.
    std::vector<std::string> expected;
    for (const char* name : {"StreamShelfUseCase", "RenameRecordingUseCase", "TrashRecordingUseCase",
                             "PutBackRecordingUseCase", "StreamTrashedRecordingsUseCase", "CarryRecordingUseCase",
                             "StreamCarriedRecordingUseCase", "BringInFilesUseCase", "ChooseFilesUseCase",
                             "GiveUpIncomingFileUseCase", "UpdateProjectsUseCase", "StreamMarkedRecordingUseCase",
                             "LibrarySceneDelegate"}) {
        expected.push_back(std::string(name) + " was used without being overridden.");
    }
    EXPECT_EQ(reports.said(), expected);
}

TEST(LibraryUseCasesDeathTest, AUseCaseReadWithoutInjectionStopsTheProgramNamingWhoInjectsIt)
{
    // The threadsafe style starts the test binary anew for the child process in place of only
    // forking, which matters when other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(DependencyValues(DependencyValues::Context::live).get<TrashRecordingUseCase>(),
                 "TrashRecordingUseCase is injected by LibraryCoordinator from the one repository LibraryModule keeps\\.");
    EXPECT_DEATH(DependencyValues(DependencyValues::Context::live).get<StreamMarkedRecordingUseCase>(),
                 "StreamMarkedRecordingUseCase is injected by LibraryCoordinator from the LibraryHost it is given\\.");
    EXPECT_DEATH(DependencyValues(DependencyValues::Context::live).get<UpdateProjectsUseCase>(),
                 "UpdateProjectsUseCase is injected from LibraryModule's repository\\.");
}

TEST(LibraryUseCases, TheGroupingIsKeptInTheApplicationsSuiteAndReadBack)
{
    SetLibraryGroupingUseCase::liveValue().execute(LibraryGrouping::byProject);
    // Pins the stored key and spelling: with either changed, a choice saved earlier would no
    // longer be found.
    EXPECT_EQ(FoundationKit::DefaultsSuite::tavro().string("libraryGrouping"), "byProject");
    EXPECT_EQ(GetLibraryGroupingUseCase::liveValue().execute(), LibraryGrouping::byProject);
    SetLibraryGroupingUseCase::liveValue().execute(LibraryGrouping::byDate);
    EXPECT_EQ(GetLibraryGroupingUseCase::liveValue().execute(), LibraryGrouping::byDate);
}

TEST(LibrarySceneOutput, OutputsCompareByCaseAndPayload)
{
    EXPECT_NE(LibrarySceneOutput::finder("/a"), LibrarySceneOutput::finder("/b"));
    EXPECT_EQ(LibrarySceneOutput::cloudCopiesSettings(), LibrarySceneOutput::cloudCopiesSettings());
    EXPECT_NE(LibrarySceneOutput::recording(id(1)), LibrarySceneOutput::recording(id(2)));
    EXPECT_EQ(LibrarySceneOutput::recording(id(1)), LibrarySceneOutput::recording(id(1)));
}

TEST(LibraryCoordinator, ThePanelsRequestsBecomeHostAndWorkspaceCallsWhileItIsActive)
{
    const auto library = TestSupport::makeTempFolder("library");
    // Walk exists and Gone is never made, which gives the two finder requests below their
    // different answers.
    fs::create_directories(library / "Walk");
    ModuleBed bed;
    Revealed revealed;
    HostCalls calls;
    LibraryModule module(bed.useCases, revealed.workspace(), library);
    auto place = std::make_shared<CoordinatorsKit::ScenePlace>("side");
    auto coordinator = std::dynamic_pointer_cast<LibraryCoordinator>(module.getLibraryCoordinator(place, calls.host()));
    ASSERT_TRUE(coordinator);
    coordinator->start();
    ASSERT_FALSE(place->isEmpty());
    EXPECT_NE(qobject_cast<LibraryView*>(place->scene()->content()), nullptr);

    sendThroughThePanel(*coordinator, LibrarySceneOutput::recording(id(3)));
    sendThroughThePanel(*coordinator, LibrarySceneOutput::cloudCopiesSettings());
    // The trailing slash has to be gone in the result: as paths, library/Walk/ and library/Walk
    // are unequal, because the slash adds an empty last element.
    sendThroughThePanel(*coordinator, LibrarySceneOutput::finder((library / "Walk").string() + "/"));
    sendThroughThePanel(*coordinator, LibrarySceneOutput::finder((library / "Gone").string()));
    EXPECT_EQ(calls.opened, std::vector<Uuid>{id(3)});
    EXPECT_EQ(calls.settings, 1);
    EXPECT_EQ(revealed.items, (std::vector<fs::path>{library / "Walk", library})) << "the folder itself, or the "
                                                                                    "library's when it is gone";

    coordinator->finish(false);
    EXPECT_TRUE(coordinator->store().state().isFinished);
    // The store and its delegate can still be reached after finish, but the outputs must now go
    // nowhere. The counts stay at one opened, one settings call and two reveals; library exists,
    // so the finder request would have added a third.
    sendThroughThePanel(*coordinator, LibrarySceneOutput::recording(id(4)));
    sendThroughThePanel(*coordinator, LibrarySceneOutput::finder(library.string()));
    sendThroughThePanel(*coordinator, LibrarySceneOutput::cloudCopiesSettings());
    EXPECT_EQ(calls.opened.size(), 1u);
    EXPECT_EQ(calls.settings, 1);
    EXPECT_EQ(revealed.items.size(), 2u);
}

TEST(LibraryCoordinator, TwoPanelsAreIndependentOverOneRepository)
{
    ModuleBed bed;
    Revealed revealed;
    HostCalls calls;
    LibraryModule module(bed.useCases, revealed.workspace(), "/library");
    auto first = std::dynamic_pointer_cast<LibraryCoordinator>(
        module.getLibraryCoordinator(std::make_shared<CoordinatorsKit::ScenePlace>("a"), calls.host()));
    auto second = std::dynamic_pointer_cast<LibraryCoordinator>(
        module.getLibraryCoordinator(std::make_shared<CoordinatorsKit::ScenePlace>("b"), calls.host()));
    ASSERT_TRUE(first && second);
    EXPECT_NE(&first->store(), &second->store());
    first->start();
    second->start();
    first->finish(false);
    EXPECT_TRUE(first->store().state().isFinished);
    EXPECT_FALSE(second->store().state().isFinished);

    // Each store's shelf use case reads the same repository: the recordings are listened to once.
    std::vector<std::shared_ptr<std::vector<Shelf>>> seen;
    std::vector<AsyncKit::TaskHandle<void>> tasks;
    for (auto* coordinator : {first.get(), second.get()}) {
        auto shelves = std::make_shared<std::vector<Shelf>>();
        seen.push_back(shelves);
        auto streamShelf = coordinator->store().dependencies().get<StreamShelfUseCase>();
        tasks.push_back(AsyncKit::spawn(AsyncKit::mainExecutor(), [streamShelf, shelves]() -> Task<void> {
            auto stream = co_await streamShelf.execute("");
            while (auto shelf = co_await stream.next()) shelves->push_back(**shelf);
        }));
    }
    bed.recordings->lists.feed.yield(recordings(2));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !seen[0]->empty() && !seen[1]->empty(); }));
    EXPECT_EQ(seen[0]->back(), seen[1]->back());
    // Two streams are open, one for each task, though a single yield filled both.
    EXPECT_EQ(resultOf(bed.repository->readerCount()), 2u);
    for (const auto& task : tasks) task.cancel();
    second->finish(false);
}

TEST(LibraryCoordinator, ThePanelListsTheLibrarysRecordingsAndOpensOneThroughTheHost)
{
    ModuleBed bed;
    Revealed revealed;
    HostCalls calls;
    LibraryModule module(bed.useCases, revealed.workspace(), "/library");
    auto coordinator = std::dynamic_pointer_cast<LibraryCoordinator>(
        module.getLibraryCoordinator(std::make_shared<CoordinatorsKit::ScenePlace>("side"), calls.host()));
    ASSERT_TRUE(coordinator);
    coordinator->start();
    auto& store = coordinator->store();
    // The program's stores read the system's date; test stores are given one.
    store.dependencies().set(StoreKit::DateGenerator::constant(LibraryViewModelMapper::previewReferenceDate()));
    // The date goes in before OnAppear, so that a list mapped from then on uses it.
    store.send(LibraryReducer::View{LibraryReducer::OnAppear{}});
    bed.recordings->lists.feed.yield(recordings(2));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return store.state().list && store.state().list->entries->size() == 2; }));

    const Uuid first = store.state().list->entries->front().id();
    store.send(LibraryReducer::View{LibraryReducer::RecordingTapped{first}});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return calls.opened == std::vector<Uuid>{first}; }));

    coordinator->finish(false);
    // Finishing the coordinator also ends the observing and finishes the notice's own state.
    EXPECT_FALSE(store.state().isObserving);
    EXPECT_TRUE(store.state().trashNotice.isFinished);
}
