/*
 * Tests the one-time registration of the editor module and the adapted stream of imports under
 * way. The registry and the configured environment are process-wide, so the registration tests
 * reset the registry themselves. The stream tests drive a fake import stream and wait on
 * conditions, because lists arrive asynchronously.
 */
#include <EditorFeatureIntegration/EditorFeatureIntegration.h>
#include <EditorFeatureIntegration/EditorFilesUnderWayAdapter.h>

#include <AsyncKit/AsyncKit.h>
#include <EditorFeatureInterface/EditorFeatureProtocol.h>
#include <FeatureFakes/FakeStream.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace EditorFeatureIntegration;
using EditorFeatureInterface::EditorFeatureProtocol;
using EditorFeatureInterface::EditorFilesUnderWay;
using ImportFeatureInterface::ImportUnderWay;
using IntegrationKit::ModuleRegistry;

TEST(EditorFeatureIntegration, PreparingTwiceRegistersOneModuleBuiltOnce)
{
    // Clears any module left by another test, which would make prepareModule() return early.
    ModuleRegistry::reset();
    // Gives the keeper a temporary folder as its library.
    const auto library = TestSupport::makeTempFolder("library");
    Environment environment;
    environment.keeper = std::make_shared<TakeKeeperKit::TakeKeeper>(
        TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}}, &FoundationKit::Date::now, false);
    configure(environment);
    prepareModule();
    const auto first = ModuleRegistry::resolve<EditorFeatureProtocol>();
    Environment later;
    // This environment has no keeper; that does no harm, since the second prepareModule() finds a
    // module and builds nothing.
    later.stopRecordingKey = "Ctrl+Alt+Meta+R";
    configure(later);
    prepareModule();
    // Compares pointers, so a rebuilt module would fail even if it behaved the same.
    EXPECT_EQ(ModuleRegistry::resolve<EditorFeatureProtocol>(), first);
    ModuleRegistry::reset();
}

TEST(EditorFeatureIntegrationDeathTest, PreparingBeforeConfiguringStopsTheProgram)
{
    // This style runs the test in a freshly started process, so an environment configured by
    // another test isn't stored there and forked threads are no concern.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(
        {
            ModuleRegistry::reset();
            prepareModule();
        },
        "EditorFeatureIntegration::prepareModule\\(\\) was called before configure\\(\\)");
}

namespace {

using Lists = std::vector<std::vector<EditorFilesUnderWay>>;

// Reads an adapted stream on the main thread, keeping each list.
struct Reader {
    // Shared with the reading task, so the results don't depend on the Reader staying in place
    // while the task runs.
    std::shared_ptr<Lists> read = std::make_shared<Lists>();
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);
    AsyncKit::TaskHandle<void> task;

    explicit Reader(AsyncKit::AsyncStream<std::vector<EditorFilesUnderWay>> stream)
    {
        task = AsyncKit::spawn(AsyncKit::mainExecutor(),
                               [stream = std::move(stream), read = read, ended = ended]() mutable -> AsyncKit::Task<void> {
                                   while (auto list = co_await stream.next()) read->push_back(*list);
                                   *ended = true;
                               });
    }
};

} // namespace

TEST(EditorFilesUnderWayAdapter, ImportsUnderWayBecomeFilesWithTheirFractionsInOrder)
{
    // One id serves all three imports, since the mapped files carry only a name and a fraction.
    const auto id = *FoundationKit::Uuid::parse("00000000-0000-0000-0000-000000000001");
    FeatureFakes::FakeStream<std::vector<ImportUnderWay>> imports(std::vector<ImportUnderWay>{});
    Reader reader(EditorFilesUnderWayAdapter::filesUnderWay(imports.useCase())());

    // Waits until the initial empty list has been read, so that the list fed next is known to be
    // the second.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return imports.openReaders() == 1 && reader.read->size() == 1; }, 20000));
    imports.feed({{id, "one", 1, ImportUnderWay::Stage::bringingIn(0.25), {}},
                  {id, "two", 1, ImportUnderWay::Stage::waiting(), {}},
                  {id, "three", 2, ImportUnderWay::Stage::liningUp(), {id}}});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reader.read->size() == 2; }, 20000));
    // The waiting import has no fraction, while the one lining up has exactly 1.
    const Lists expected = {
        {},
        {{"one", 0.25}, {"two", std::nullopt}, {"three", 1.0}},
    };
    EXPECT_EQ(*reader.read, expected);

    // The import stream's end ends the files' stream.
    imports.finish();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return *reader.ended; }, 20000));
}

TEST(EditorFilesUnderWayAdapter, AReaderThatStopsStopsTheImportStreamBeingRead)
{
    FeatureFakes::FakeStream<std::vector<ImportUnderWay>> imports(std::vector<ImportUnderWay>{});
    Reader reader(EditorFilesUnderWayAdapter::filesUnderWay(imports.useCase())());
    // The reader must be open before it is cancelled; otherwise a count of 0 could be seen before
    // reading had begun.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return imports.openReaders() == 1; }, 20000));
    reader.task.cancel();
    // Both must hold: the reading task has finished, and the cancellation has travelled back
    // through the adapter to close the import stream.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return imports.openReaders() == 0 && reader.task.isFinished(); }, 20000));
}
