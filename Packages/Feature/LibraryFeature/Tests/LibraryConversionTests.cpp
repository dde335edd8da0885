/*
 * Checks that cloud copy statuses and incoming files from the library's interface arrive unchanged
 * in the feature's own types. Tables pair each input with its expected result and go straight
 * through the conversion functions, with SCOPED_TRACE naming the row that fails. Each test then
 * sends values through the data source: it yields to a hand-made stream, reads the converted one
 * with streamOf() and nextOf(), and finishes the feed to see the end come through.
 */
#include "RepositoryFakes.h"

#include <LibraryFeature/Data/LocalDataSource/CloudCopiesLocalDataSource.h>
#include <LibraryFeature/Data/LocalDataSource/IncomingFilesLocalDataSource.h>
#include <LibraryFeature/Data/Mapper/CloudCopiesMapper.h>

#include <gtest/gtest.h>

using namespace LibraryFeatureTests;
using LibraryFeatureInterface::LibraryCloudCopies;
using LibraryFeatureInterface::LibraryIncomingFile;

namespace {

// The stream a data source answers, held so the test can read it bit by bit.
template <class T>
std::shared_ptr<AsyncStream<T>> streamOf(Task<AsyncStream<T>> making)
{
    // The task is passed as a parameter instead of captured: a coroutine keeps its parameters in
    // its own frame, whereas captures live in the lambda object, a temporary here. The shared
    // pointer lets several later reads use one stream.
    return resultOf([](Task<AsyncStream<T>> making) -> Task<std::shared_ptr<AsyncStream<T>>> {
        auto stream = co_await std::move(making);
        co_return std::make_shared<AsyncStream<T>>(std::move(stream));
    }(std::move(making)));
}

// The next element, or none at the stream's end.
template <class T>
std::optional<T> nextOf(const std::shared_ptr<AsyncStream<T>>& stream)
{
    // The pointer is a parameter for the same reason, and so holds the stream until the read is
    // over.
    return resultOf([](std::shared_ptr<AsyncStream<T>> stream) -> Task<std::optional<T>> {
        co_return co_await stream->next();
    }(stream));
}

} // namespace

TEST(CloudCopiesMapper, EachCopyTroubleAndCountIsTakenCaseByCase)
{
    using Copy = LibraryCloudCopies::Copy;
    struct Case {
        const char* name;
        Copy copy;
        CopyMark mark;
    };
    // A failure with an empty reason has a row of its own: it must stay a failure and not turn
    // into another mark or none.
    const std::vector<Case> marks{
        {"stuck keeps its reason", Copy::stuck("The file is open."), CopyMark::stuck("The file is open.")},
        {"failed keeps its reason", Copy::failed("No room."), CopyMark::failed("No room.")},
        {"failed with no reason", Copy::failed(""), CopyMark::failed("")},
        {"on its way", Copy::onItsWay(), CopyMark::onItsWay()},
        {"kept", Copy::kept(), CopyMark::kept()},
        {"no room", Copy::noRoom(), CopyMark::noRoom()},
        {"gone", Copy::gone(), CopyMark::gone()},
    };
    for (const auto& c : marks) {
        SCOPED_TRACE(c.name);
        LibraryCloudCopies copies;
        copies.copies = {{id(1), c.copy}};
        const auto snapshot = CloudCopiesMapper::map(copies);
        // Asserted before the lookup, so a dropped or additional mark ends the test here, before
        // at() could throw for a missing recording.
        ASSERT_EQ(snapshot.marks.size(), 1u);
        EXPECT_EQ(snapshot.marks.at(id(1)), c.mark);
    }

    struct Status {
        const char* name;
        LibraryCloudCopies copies;
        CloudCopiesSnapshot snapshot;
    };
    // The second row has three different counts, 3, 1 and 2, so that two swapped fields would
    // show. The refused row has a room of 0, which must stay 0 and not become "unknown". The last
    // row gives three recordings different marks, so a mark put on the wrong recording would show.
    const std::vector<Status> statuses{
        {"off, nothing known", {}, {}},
        {"on with room and counts", {true, 5'000'000'000, std::nullopt, {}, 3, 1, 2}, {true, 5'000'000'000, std::nullopt, {}, 3, 1, 2}},
        {"no cloud drive", {false, std::nullopt, LibraryCloudCopies::Trouble::noCloudDrive, {}, 0, 0, 0},
         {false, std::nullopt, CopiesTrouble::noCloudDrive, {}, 0, 0, 0}},
        {"refused, no room left", {true, 0, LibraryCloudCopies::Trouble::refused, {}, 0, 0, 7},
         {true, 0, CopiesTrouble::refused, {}, 0, 0, 7}},
        {"every recording keeps its own mark",
         {true, std::nullopt, std::nullopt, {{id(1), Copy::kept()}, {id(2), Copy::stuck("busy")}, {id(3), Copy::gone()}}, 0, 0, 0},
         {true, std::nullopt, std::nullopt, {{id(1), CopyMark::kept()}, {id(2), CopyMark::stuck("busy")}, {id(3), CopyMark::gone()}}, 0, 0, 0}},
    };
    for (const auto& c : statuses) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CloudCopiesMapper::map(c.copies), c.snapshot);
    }

    // The data source maps every status its dependency sends, in order, and ends with it.
    auto [given, feed] = AsyncStream<LibraryCloudCopies>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    // The source's function moves the stream out through this pointer, so it can be asked only
    // once; a second call would pass on a moved-from stream.
    auto shared = std::make_shared<AsyncStream<LibraryCloudCopies>>(std::move(given));
    const CloudCopiesLocalDataSource source([shared]() -> Task<AsyncStream<LibraryCloudCopies>> { co_return std::move(*shared); });
    const auto stream = streamOf(source.cloudCopies());
    // The buffer is unbounded, so the status waits there until it is read. This row carries a
    // trouble, so a source that answered a default snapshot would fail.
    feed.yield(statuses[2].copies);
    EXPECT_EQ(nextOf(stream), statuses[2].snapshot);
    feed.finish();
    // Finishing the feed must end the converted stream as well, not leave the reader waiting.
    EXPECT_EQ(nextOf(stream), std::nullopt);
}

TEST(IncomingFilesLocalDataSource, EachFileIsTakenFieldByFieldAndItsStageCaseByCase)
{
    using Stage = LibraryIncomingFile::Stage;
    struct Case {
        const char* name;
        LibraryIncomingFile file;
        IncomingFile expected;
    };
    // The rows cover what a conversion could lose: a fraction of 1 is still "bringing in" and not
    // a later stage, the two IDs made so far keep their order, the closing flag is false in one
    // row, and a name keeps its outer spaces, slash and accents.
    const std::vector<Case> cases{
        {"bringing in keeps its fraction", {id(1), "Demo.mov", 1, Stage::bringingIn(0.25), {}, true},
         {id(1), "Demo.mov", 1, IncomingFile::Stage::bringingIn(0.25), {}, true}},
        {"bringing in at the very end", {id(1), "Demo.mov", 1, Stage::bringingIn(1), {}, true},
         {id(1), "Demo.mov", 1, IncomingFile::Stage::bringingIn(1), {}, true}},
        {"waiting", {id(2), "Later.mp4", 1, Stage::waiting(), {}, true},
         {id(2), "Later.mp4", 1, IncomingFile::Stage::waiting(), {}, true}},
        {"lining up several cameras, some made, past giving up",
         {id(3), "Angles", 3, Stage::liningUp(), {id(7), id(8)}, false},
         {id(3), "Angles", 3, IncomingFile::Stage::liningUp(), {id(7), id(8)}, false}},
        {"a name as it stands", {id(4), "  Ünïcode / name  ", 1, Stage::waiting(), {}, true},
         {id(4), "  Ünïcode / name  ", 1, IncomingFile::Stage::waiting(), {}, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IncomingFilesLocalDataSource::incomingFile(c.file), c.expected);
    }

    // Through the data source: each list keeps its length and order, an empty one included, and the stream ends
    // with its dependency's.
    auto [given, feed] = AsyncStream<std::vector<LibraryIncomingFile>>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    auto shared = std::make_shared<AsyncStream<std::vector<LibraryIncomingFile>>>(std::move(given));
    // Only the middle function matters here; the other two are there to fill the constructor and
    // do nothing.
    const IncomingFilesLocalDataSource source(
        [](LibraryFeatureInterface::LibraryBringIn) -> Task<void> { co_return; },
        [shared]() -> Task<AsyncStream<std::vector<LibraryIncomingFile>>> { co_return std::move(*shared); },
        [](Uuid) -> Task<void> { co_return; });
    const auto stream = streamOf(source.incoming());
    std::vector<std::vector<IncomingFile>> read;
    // The IDs run 3, 1, 2, so a list sorted either way would not match. The empty list must come
    // through as an element of its own and not be taken for the stream's end.
    for (const auto& list : {std::vector<LibraryIncomingFile>{cases[3].file, cases[0].file, cases[2].file},
                             std::vector<LibraryIncomingFile>{}}) {
        feed.yield(list);
        // One list at a time: the converted stream holds only the newest.
        auto next = nextOf(stream);
        // Stops the test if the stream ended early, since the next line reads the value inside.
        ASSERT_TRUE(next);
        read.push_back(std::move(*next));
    }
    feed.finish();
    // Compares both lists at once, so their order and lengths are checked along with the fields.
    EXPECT_EQ(read, (std::vector<std::vector<IncomingFile>>{{cases[3].expected, cases[0].expected, cases[2].expected}, {}}));
    EXPECT_EQ(nextOf(stream), std::nullopt);
}
