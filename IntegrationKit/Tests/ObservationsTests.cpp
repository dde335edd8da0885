/*
 * Runs observations on a real QObject, with its name as the value and objectNameChanged as the
 * source. Watch starts a reader that collects the values given and counts how often the name was
 * read. Tasks on the main executor advance when a test drains it, so name changes made between two
 * calls of settle fall into one burst.
 */
#include <IntegrationKit/Observations.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace IntegrationKit;

namespace {

// Drains the main executor until no work is pending. A failed assertion here returns from this
// helper only; the test goes on, marked as failed.
void settle()
{
    ASSERT_TRUE(TestSupport::waitUntil([] {
        AsyncKit::MainExecutor::shared().drain();
        return AsyncKit::MainExecutor::shared().pending() == 0;
    }, 20000));
}

// Reads the object's name as a stream, counting the readings.
struct Watch {
    QObject object;
    int readings = 0;
    // Shared with the reader's task, which holds its own copy of the pointer.
    std::shared_ptr<std::vector<std::string>> seen = std::make_shared<std::vector<std::string>>();
    AsyncKit::TaskHandle<void> reader;

    explicit Watch(const char* name)
    {
        object.setObjectName(name);
        std::function<std::string()> read = [this] {
            ++readings;
            return object.objectName().toStdString();
        };
        auto stream = observations<std::string>(read, {changesOf(&object, &QObject::objectNameChanged)});
        reader = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                 [stream = std::move(stream), seen = seen]() mutable -> AsyncKit::Task<void> {
                                     while (auto value = co_await stream.next()) seen->push_back(*value);
                                 });
    }
    // The reading closure uses this and object, so both tasks must end before the members go.
    // Cancelling the reader ends the stream, which cancels the observing task, and settle gives
    // that task its turn to finish.
    ~Watch()
    {
        reader.cancel();
        TestSupport::waitUntil([&] {
            AsyncKit::MainExecutor::shared().drain();
            return reader.isFinished();
        }, 20000);
        settle();
    }
};

} // namespace

TEST(Observations, AValueThatNeverChangesIsGivenOnce)
{
    Watch watch("first");
    settle();
    EXPECT_EQ(*watch.seen, std::vector<std::string>{"first"});
}

TEST(Observations, EachChangeIsGivenButAChangeAndChangeBackGivesNothing)
{
    Watch watch("a");
    settle();
    watch.object.setObjectName("b");
    // The first change already ends the wait, but the name is read only when the executor is
    // drained. It is "a" again by then, equal to the last value given, so nothing is yielded.
    watch.object.setObjectName("a"); // before the GUI thread reads again
    settle();
    watch.object.setObjectName("c");
    settle();
    EXPECT_EQ(*watch.seen, (std::vector<std::string>{"a", "c"}));
}

TEST(Observations, StoppingToReadEndsTheReadings)
{
    Watch watch("a");
    settle();
    watch.reader.cancel();
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        AsyncKit::MainExecutor::shared().drain();
        return watch.reader.isFinished();
    }, 20000));
    settle();
    // Taken after the observing task had its chance to end; a later change of the name must not
    // raise it.
    const int readings = watch.readings;
    watch.object.setObjectName("b");
    settle();
    EXPECT_EQ(watch.readings, readings);
}
