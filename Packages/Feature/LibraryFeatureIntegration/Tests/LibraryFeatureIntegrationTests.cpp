/*
 * Tests the library's integration against fake editor, import and settings features held in the
 * real module registry. Some tests compare mapped values directly; the others create an adapter,
 * register a fake after it, and follow the streams through Reading, which collects values in a
 * task on the main executor. The registry is shared by the whole process, so tests that use it
 * clear it at the start and again at the end. Work on the executor is asynchronous, hence the
 * waits before results are compared.
 */
#include <LibraryFeatureIntegration/LibraryCloudCopiesAdapter.h>
#include <LibraryFeatureIntegration/LibraryDependenciesAdapter.h>
#include <LibraryFeatureIntegration/LibraryFeatureIntegration.h>

#include <AsyncKit/AsyncKit.h>
#include <FeatureFakes/FakeEditorFeature.h>
#include <FeatureFakes/FakeImportFeature.h>
#include <FeatureFakes/FakeSettingsFeature.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <LibraryFeatureInterface/LibraryFeatureProtocol.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

using namespace LibraryFeatureIntegration;
using namespace LibraryFeatureInterface;
using IntegrationKit::ModuleRegistry;

// The second configure() brings a different path, yet resolving gives the same pointer: preparing
// again neither rebuilds nor replaces the module.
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
    // This style starts the test binary afresh for the child process and runs only this test
    // there. The stored environment is thus empty in the child even if another test has already
    // called configure() in the parent, where nothing can empty it again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The message is a regular expression matched against the child's error output, so the
    // parentheses are escaped.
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

    // The counts 4, 3 and 1 are the ones the library does not receive, so all three of its own
    // stay 0.
    const auto bare = LibraryCloudCopiesAdapter::map(Status{false, std::nullopt, std::nullopt, {}, {4, 3, 0, 0, 0, 1}});
    EXPECT_EQ(bare, (LibraryCloudCopies{false, std::nullopt, std::nullopt, {}, 0, 0, 0}));

    // Here the 2 is dropped and the three ones arrive. One copy with a reason and one without show
    // that the reason survives and the ids keep their own copies.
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
    // Created while the registry is still empty; this works because nothing is resolved until a
    // returned function is called.
    LibraryDependenciesAdapter adapter(Environment{});
    auto importer = std::make_shared<FeatureFakes::FakeImportFeature>();
    ModuleRegistry::registerModule<ImportFeatureInterface::ImportFeatureProtocol>(importer);

    auto choosing = AsyncKit::spawn(AsyncKit::mainExecutor(), adapter.bringIn()(LibraryBringIn::choosing()));
    // An empty list of files must arrive as given({}) and not turn into a question to the user.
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
        // The fifth value, a list holding the id, must come through unchanged, and the sixth is
        // added by the adapter.
        EXPECT_EQ(LibraryDependenciesAdapter::incomingFile({id, "clip", 2, c.stage, {id}}),
                  (LibraryIncomingFile{id, "clip", 2, c.expected, {id}, true}));
    }
    ModuleRegistry::reset();
}

namespace {

// Reads a stream on the GUI thread, keeping every value and whether it ended.
template <class T>
struct Reading {
    // Shared with the task, so the values it has collected stay valid whichever of the two is
    // destroyed first.
    std::shared_ptr<std::vector<T>> seen = std::make_shared<std::vector<T>>();
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);
    AsyncKit::TaskHandle<void> task;

    explicit Reading(std::function<AsyncKit::Task<AsyncKit::AsyncStream<T>>()> streamOf)
    {
        // Copies of the pointers are captured instead of this, so the task does not depend on the
        // Reading's address. The lambda is handed over uncalled: a coroutine lambda's captures
        // live in the closure, and calling it here would leave the task using a closure that is
        // already destroyed.
        task = AsyncKit::spawn(AsyncKit::mainExecutor(), [streamOf, seen = seen, ended = ended]() -> AsyncKit::Task<void> {
            // The flag is set only after next() has returned no value, so it tells a stream that
            // ended from one that is merely quiet.
            auto stream = co_await streamOf();
            while (auto value = co_await stream.next()) seen->push_back(std::move(*value));
            *ended = true;
        });
    }
};

// Gives a function that returns its stream directly the task-returning shape Reading expects. The
// function is taken by value because a coroutine keeps its own copy of such a parameter, whereas a
// reference could dangle by the time the body runs.
template <class T>
AsyncKit::Task<AsyncKit::AsyncStream<T>> readyNow(std::function<AsyncKit::AsyncStream<T>()> make)
{
    co_return make();
}

} // namespace

TEST(LibraryDependenciesAdapter, TheCarriedStreamEndsWithTheEditorsAndStopsReadingWhenTheLibraryStops)
{
    ModuleRegistry::reset();
    LibraryDependenciesAdapter adapter(Environment{});
    auto editor = std::make_shared<FeatureFakes::FakeEditorFeature>();
    ModuleRegistry::registerModule<EditorFeatureInterface::EditorFeatureProtocol>(editor);
    const auto id = *FoundationKit::Uuid::parse("00000000-0000-0000-0000-000000000007");

    auto carried = adapter.carried();
    Reading<std::optional<FoundationKit::Uuid>> following([carried] { return readyNow(carried); });
    // Feeding starts only once the fake counts a reader, which shows that the adapter's stream has
    // reached the editor.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor->carried.openReaders() == 1; }, 20000));
    editor->carried.feed(id);
    editor->carried.feed(std::nullopt);
    // Two feeds give three values: the stream opens with none before anything is fed, then come
    // the id and the none that ends the carry.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return following.seen->size() == 3; }, 20000));
    EXPECT_EQ(*following.seen, (std::vector<std::optional<FoundationKit::Uuid>>{std::nullopt, id, std::nullopt}))
        << "every value, in order";

    // The library stops reading: the editor's stream is let go.
    following.task.cancel();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor->carried.openReaders() == 0; }, 20000));

    // The editor's stream ends: so does the library's.
    Reading<std::optional<FoundationKit::Uuid>> again([carried] { return readyNow(carried); });
    // The same function is called a second time and opens a new stream, unaffected by the
    // cancelled one.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor->carried.openReaders() == 1; }, 20000));
    editor->carried.finish();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return *again.ended; }, 20000));
    ModuleRegistry::reset();
}

TEST(LibraryDependenciesAdapter, ImportsUnderWayAndTheCopiesStatusArePassedOnAsTheLibrarysValues)
{
    ModuleRegistry::reset();
    LibraryDependenciesAdapter adapter(Environment{});
    auto importer = std::make_shared<FeatureFakes::FakeImportFeature>();
    auto settings = std::make_shared<FeatureFakes::FakeSettingsFeature>();
    ModuleRegistry::registerModule<ImportFeatureInterface::ImportFeatureProtocol>(importer);
    ModuleRegistry::registerModule<SettingsFeatureInterface::SettingsFeatureProtocol>(settings);

    Reading<std::vector<LibraryIncomingFile>> incoming(adapter.incoming());
    Reading<LibraryCloudCopies> copies(adapter.cloudCopies());
    // Both streams deliver a first value without any feed, and back() below relies on the lists
    // not being empty.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !incoming.seen->empty() && !copies.seen->empty(); }, 20000));
    EXPECT_TRUE(incoming.seen->back().empty()) << "an empty list passes on as an empty list";
    EXPECT_EQ(copies.seen->back(), LibraryCloudCopies{});

    const auto id = *FoundationKit::Uuid::parse("00000000-0000-0000-0000-000000000003");
    importer->filesUnderWay.feed({{id, "clip", 1, ImportFeatureInterface::ImportUnderWay::Stage::liningUp(), {}}});
    // Waits on the newest value rather than on the number of values, since a buffer of one may
    // skip intermediate lists.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return incoming.seen->back().size() == 1; }, 20000));
    EXPECT_EQ(incoming.seen->back()[0], (LibraryIncomingFile{id, "clip", 1, LibraryIncomingFile::Stage::liningUp(), {}, true}));
    incoming.task.cancel();
    copies.task.cancel();
    // Cancelling must reach through the mapped stream and release the import feature's own stream
    // before the registry is cleared.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return importer->filesUnderWay.openReaders() == 0; }, 20000));
    ModuleRegistry::reset();
}
