/*
 * Follows values from the sender to its readers, first through Broadcast and EditReaders alone and
 * then through the repository's work and notices. Each test opens a stream, lets readInto collect
 * what arrives in a shared vector, sends, calls settle so the reading tasks can run, and only then
 * compares. Whether a stream is opened before or after a send, and read before or after it,
 * decides what arrives, so the order of lines is part of what is tested. Each reading task is
 * stopped at the end.
 */
#include "EditsRepositoryFixture.h"

#include <EditorFeature/Data/Repository/EditorBroadcast.h>

#include <cerrno>
#include <system_error>

using namespace EditorFeature;
using namespace EditsFixture;
using AsyncKit::BufferingPolicy;
using C = RecordingChange;

namespace {

// The reading task fills the vector while the test holds it too, so it is shared and outlives
// whichever lets go first.
template <class T>
std::shared_ptr<std::vector<T>> seen()
{
    return std::make_shared<std::vector<T>>();
}

} // namespace

TEST(EditFanOuts, ASendWithoutReadersIsLostAndALaterReaderGetsOnlyItsStartingValue)
{
    EditReaders<int> readers;
    Broadcast<int> broadcast;
    // Sent before any stream exists. The readers below must not receive the 1: one gets its
    // starting value 7, the other nothing.
    readers.send(1);
    broadcast.send(1);
    auto fromReaders = seen<int>();
    auto fromBroadcast = seen<int>();
    auto a = readInto(readers.stream(BufferingPolicy::newest(1), 7), fromReaders);
    auto b = readInto(broadcast.stream(BufferingPolicy::unbounded()), fromBroadcast);
    settle();
    EXPECT_EQ(*fromReaders, std::vector<int>{7});
    EXPECT_TRUE(fromBroadcast->empty());
    stop(a);
    stop(b);
}

TEST(EditFanOuts, AStartingValueComesFirstThenEverySendInOrder)
{
    Broadcast<int> broadcast;
    EditReaders<int> readers;
    auto first = seen<int>();
    auto second = seen<int>();
    auto notices = seen<int>();
    auto a = readInto(broadcast.stream(BufferingPolicy::unbounded(), 0), first);
    // Opened without a starting value, so its list begins with the first send, while the other
    // reader of the same broadcast begins with 0.
    auto b = readInto(broadcast.stream(BufferingPolicy::unbounded()), second);
    auto c = readInto(readers.stream(BufferingPolicy::unbounded(), 0), notices);
    for (int i = 1; i <= 3; ++i) {
        broadcast.send(i);
        readers.send(i);
    }
    settle();
    EXPECT_EQ(*first, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(*second, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(*notices, (std::vector<int>{0, 1, 2, 3}));
    stop(a);
    stop(b);
    stop(c);
}

TEST(EditFanOuts, ASlowNewestOneReaderKeepsOnlyTheLastOfThreeSends)
{
    Broadcast<int> broadcast;
    EditReaders<int> readers;
    // Both streams are open before the sends but not read until after them. With room for one
    // value, 1 pushes out the starting 0, then 2 pushes out 1 and 3 pushes out 2, which leaves 3
    // alone.
    auto fromBroadcast = broadcast.stream(BufferingPolicy::newest(1), 0);
    auto fromReaders = readers.stream(BufferingPolicy::newest(1), 0);
    for (int i = 1; i <= 3; ++i) {
        broadcast.send(i);
        readers.send(i);
    }
    auto one = seen<int>();
    auto two = seen<int>();
    auto a = readInto(std::move(fromBroadcast), one);
    auto b = readInto(std::move(fromReaders), two);
    settle();
    EXPECT_EQ(*one, std::vector<int>{3}) << "the starting value was dropped as well";
    EXPECT_EQ(*two, std::vector<int>{3});
    stop(a);
    stop(b);
}

TEST(EditFanOuts, AnEndedReaderLeavesTheTableAndALaterSendDoesNoHarm)
{
    Broadcast<int> broadcast;
    EditReaders<int> readers;
    auto values = seen<int>();
    auto a = readInto(broadcast.stream(BufferingPolicy::unbounded()), values);
    // Both readers may share one vector because nothing at all is expected in it.
    auto b = readInto(readers.stream(BufferingPolicy::unbounded()), values);
    settle();
    EXPECT_EQ(broadcast.readerCount(), 1u);
    EXPECT_EQ(readers.readerCount(), 1u);
    stop(a);
    stop(b);
    // Counted right after the stop without a settle between, so a stopped reader has to be gone
    // from the table by the time stop returns.
    EXPECT_EQ(broadcast.readerCount(), 0u);
    EXPECT_EQ(readers.readerCount(), 0u);
    broadcast.send(1);
    readers.send(1);
    settle();
    EXPECT_TRUE(values->empty());
}

TEST(EditFanOuts, ATransformAnsweringNoneSkipsTheValueForThatReaderOnly)
{
    Broadcast<int> broadcast;
    auto evens = seen<std::string>();
    auto all = seen<int>();
    // This reader gets text made from each number. Of 1 to 4, the odd ones give none and are left
    // out, while 2 and 4 arrive as strings; the plain reader of the same broadcast still gets all
    // four.
    auto a = readInto(broadcast.stream<std::string>(BufferingPolicy::unbounded(), std::nullopt,
                                                    [](const int& value) {
                                                        return value % 2 == 0 ? std::optional(std::to_string(value))
                                                                              : std::nullopt;
                                                    }),
                      evens);
    auto b = readInto(broadcast.stream(BufferingPolicy::unbounded()), all);
    for (int i = 1; i <= 4; ++i) broadcast.send(i);
    settle();
    EXPECT_EQ(*evens, (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(*all, (std::vector<int>{1, 2, 3, 4}));
    stop(a);
    stop(b);
}

class EditWorkAndNotices : public EditsTest {};

TEST_F(EditWorkAndNotices, WorkReadersGetTheCurrentWorkThenOnlyChanges)
{
    const Take take = add("take");
    const EditWork angling{std::nullopt, AngleWork{take.id, "angle", false, 0}};
    // Set before the stream is opened, so it must arrive as the starting value.
    edits->setBusy(angling);
    auto works = seen<EditWork>();
    auto reader = readInto(edits->work(), works);
    settle();
    edits->setBusy(angling);
    // Settling between the sends lets each one be read before the next, so a value missing from
    // the list was not sent, rather than replaced while it waited.
    settle();
    edits->setBusy(EditWork::idle());
    settle();
    EXPECT_EQ(*works, (std::vector<EditWork>{angling, EditWork::idle()})) << "an equal value sends nothing";
    stop(reader);
}

TEST_F(EditWorkAndNotices, AFailedMoveToTheTrashTellsTheSystemsReasonAndKeepsTheHistory)
{
    const Take take = add("take");
    // Gives the recording one history entry, which must still be there after the failed move.
    edits->apply(C{C::Split{10}}, take.id, EditStep::single());
    auto notices = seen<EditNotice>();
    auto reader = readInto(edits->notices(), notices);
    // With the folder gone the move to the trash has nothing to move and fails with ENOENT.
    fs::remove_all(take.folder);
    edits->trash(take.id);
    settle();
    // The expected words are asked of the system instead of typed in, as their wording differs
    // between platforms.
    EXPECT_EQ(*notices, std::vector<EditNotice>{EditNotice{EditNotice::NotTrashed{std::generic_category().message(ENOENT)}}});
    EXPECT_TRUE(keeper->take(take.id));
    EXPECT_EQ(edits->before(take.id).size(), 1u);
    stop(reader);
}
