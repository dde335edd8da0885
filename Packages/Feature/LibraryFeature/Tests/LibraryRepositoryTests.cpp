/*
 * Drives the library repository through fakes: a test pushes recordings, incoming files and copy
 * states into the bed's feeds and reads the result through ShelfReader, which keeps the last shelf
 * and a count of those received. Pictures are answered by hand, so a test decides which of them is
 * still under way when the next step comes. Many checks rest on the count: waitFor(n) waits for
 * the n-th shelf, and settle() followed by an unchanged count shows that nothing more was sent.
 * Work runs in the background, so a step is waited for before the next one builds on it.
 */
#include "RepositoryFakes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace LibraryFeatureTests;

namespace {

// Lets work already on its way settle; for checks that something does not happen.
void settle()
{
    // The condition never holds, so the wait runs to its limit and the result is of no use. A
    // check after it can only show that nothing came within that time.
    TestSupport::waitUntil([] { return false; }, 100);
}

// Keeps the order of the shelf's entries and reads main rows only, so a comparison checks order as
// well as content.
std::vector<std::string> names(const Shelf& shelf)
{
    std::vector<std::string> made;
    for (const auto& entry : shelf.entries) made.push_back(entry.main.recording.name);
    return made;
}

// Says which recordings' rows are in sight, nearest first, and waits until the repository has heard it.
void inSight(RepositoryBed& bed, std::vector<std::uint8_t> numbers)
{
    std::vector<FoundationKit::Uuid> ids;
    for (auto n : numbers) ids.push_back(id(n));
    // The call is asynchronous. Without waiting for the handle, a test could feed its next step
    // before the repository knows the new rows, and the order of picture requests would be left to
    // chance.
    auto handle = AsyncKit::spawn(AsyncKit::poolExecutor(), bed.repository->picturesInSight(std::move(ids)));
    // A failed ASSERT in a helper returns from the helper only; the calling test goes on and fails
    // at its own later checks too.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }));
}

// The files differ by identity alone: the name is the same for each number, and the stage and the
// rest keep their defaults.
IncomingFile incomingFile(std::uint8_t n)
{
    IncomingFile file;
    file.id = id(n);
    file.name = "clip.mov";
    return file;
}

} // namespace

TEST(LibraryRepository, TheFirstReaderWaitsForTheFirstListAndALaterReaderGetsTheShelfAtOnce)
{
    RepositoryBed bed;
    ShelfReader first(bed.repository);
    // Files and copies alone do not make a first shelf: it would say "Nothing recorded yet" too early.
    bed.incoming->lists.feed.yield({incomingFile(40)});
    settle();
    EXPECT_EQ(first.count(), 0u);

    // The first list of recordings is what releases the first shelf. The file fed earlier was held
    // meanwhile, so it arrives in this same shelf and not in a second one.
    bed.recordings->lists.feed.yield(recordings(2));
    ASSERT_TRUE(first.waitFor(1));
    EXPECT_EQ(names(first.last()), (std::vector<std::string>{"Take 1", "Take 2"}));
    EXPECT_EQ(first.last().incoming.size(), 1u);
    EXPECT_EQ(first.last().search, "");

    // This reader joins when a shelf already exists, so it needs no new feed item to get one, and
    // what it gets must equal what the first reader holds.
    ShelfReader second(bed.repository);
    ASSERT_TRUE(second.waitFor(1));
    EXPECT_EQ(second.last(), first.last());
    settle();
    EXPECT_EQ(first.count(), 1u) << "the first reader is not sent the shelf again";
    EXPECT_EQ(bed.projects->reads, 1) << "the catalog is read for the first reader only while reading works";
}

TEST(LibraryRepository, AListStillBeingReadGivesAShelfThatSaysSoUntilTheWholeListComes)
{
    RepositoryBed bed;
    // With this set, the test feeds `listings` instead of `lists`; its items carry the rows
    // together with a flag for a reading that is still going on.
    bed.recordings->tellsReading = true;
    ShelfReader reader(bed.repository);
    bed.recordings->listings.feed.yield({recordings(2), true});
    ASSERT_TRUE(reader.waitFor(1));
    EXPECT_TRUE(reader.last().isReading);
    EXPECT_EQ(reader.last().counts.all, 2);
    // The whole list, the same rows: the shelf changes only in saying it is whole.
    bed.recordings->listings.feed.yield({recordings(2), false});
    // The rows are equal in both items, so a second shelf can come only from the changed flag.
    // Comparing rows alone when dropping repeats would leave the reader on "still reading" for
    // good.
    ASSERT_TRUE(reader.waitFor(2));
    EXPECT_FALSE(reader.last().isReading);
    EXPECT_EQ(names(reader.last()), (std::vector<std::string>{"Take 1", "Take 2"}));
}

TEST(LibraryRepository, ARecordingsSourceThatEndsAtOnceStillGivesAnEmptyShelf)
{
    RepositoryBed bed;
    ShelfReader reader(bed.repository);
    // The feed ends without giving a list. The end has to count as an empty list, or the reader
    // would wait for its first shelf without end.
    bed.recordings->lists.feed.finish();
    ASSERT_TRUE(reader.waitFor(1));
    EXPECT_TRUE(reader.last().entries.empty());
    EXPECT_FALSE(reader.last().copies.has_value());
}

TEST(LibraryRepository, TheSameListTwiceSendsOneShelfAndFilesAndCopiesAskForNoPicture)
{
    RepositoryBed bed;
    ShelfReader reader(bed.repository);
    bed.recordings->lists.feed.yield(recordings(1));
    ASSERT_TRUE(reader.waitFor(1));
    bed.recordings->lists.feed.yield(recordings(1));
    bed.incoming->lists.feed.yield({incomingFile(40)});
    // The second shelf already holds the file. Had the repeated list been sent as well, the file
    // would have come with the third.
    ASSERT_TRUE(reader.waitFor(2));
    EXPECT_EQ(reader.last().incoming.size(), 1u) << "the repeated list sent nothing in between";

    CloudCopiesSnapshot copies;
    copies.isOn = true;
    copies.onItsWay = 2;
    bed.copies->statuses.feed.yield(copies);
    ASSERT_TRUE(reader.waitFor(3));
    ASSERT_TRUE(reader.last().copies.has_value());
    EXPECT_EQ(reader.last().copies->onItsWay, 2);
    settle();
    // Three in all: one for the list, one for the file, one for the copies.
    EXPECT_EQ(reader.count(), 3u);
    EXPECT_EQ(bed.thumbnails->count(), 0u) << "no row is in sight";
}

TEST(LibraryRepository, PicturesAreMadeOnlyInSightThreeAtATimeNearestFirstOncePerVideo)
{
    RepositoryBed bed;
    ShelfReader reader(bed.repository);
    // Recordings 1 to 5 have a video each, and 6 borrows the video of 1. The entry index is the
    // number less one, so 6 is entries[5].
    auto list = recordings(5);
    list.push_back(recording(6, "Same video as 1"));
    list.back().video = list.front().video;
    bed.recordings->lists.feed.yield(list);
    ASSERT_TRUE(reader.waitFor(1));
    settle();
    EXPECT_EQ(bed.thumbnails->count(), 0u) << "nothing is made before a list says what is in sight";

    // By video the wishes read 5, 4, 1, 1 again, 2. The first three different ones are 5, 4 and 1,
    // which leaves 2 as the only one waiting.
    inSight(bed, {5, 4, 6, 1, 2});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bed.thumbnails->count() == 3; }));
    settle();
    EXPECT_EQ(bed.thumbnails->count(), 3u) << "a fourth waits for one of the three";
    auto first = bed.thumbnails->paths();
    // The three requests run side by side, so the order in which they reach the fake is not fixed;
    // sorting takes it out of the comparison.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"/library/1/screen.mov", "/library/4/screen.mov",
                                               "/library/5/screen.mov"}))
        << "the nearest three, the video of 6 and 1 asked once";

    // One answer frees one place, and the waiting video of 2 takes it. From here on the order is
    // certain, so the last path can be checked directly.
    bed.thumbnails->answer("/library/4/screen.mov", image());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bed.thumbnails->count() == 4; }));
    EXPECT_EQ(bed.thumbnails->paths().back(), "/library/2/screen.mov");
    ASSERT_TRUE(reader.waitFor(2));
    EXPECT_TRUE(reader.last().entries[3].main.picture.has_value());
    EXPECT_FALSE(reader.last().entries[0].main.picture.has_value());

    for (const char* path : {"/library/1/screen.mov", "/library/2/screen.mov", "/library/5/screen.mov"})
        bed.thumbnails->answer(path, image());
    // Waits for the pictures themselves and not for a number of shelves, since three answers given
    // close together need not come as three separate shelves.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const auto& entries = reader.last().entries;
        return entries.size() == 6 && entries[0].main.picture && entries[1].main.picture && entries[4].main.picture;
    }));
    settle();
    EXPECT_EQ(bed.thumbnails->count(), 4u) << "recording 3 was never in sight";
    const auto& shelf = reader.last();
    EXPECT_FALSE(shelf.entries[2].main.picture.has_value());
    EXPECT_EQ(shelf.entries[0].main.picture, shelf.entries[5].main.picture) << "one picture for the shared video";
    // The size is compared with the repository's own constants, not with that of the answered
    // image: what a shelf holds is a picture of row size.
    const auto& held = *shelf.entries[0].main.picture->image;
    EXPECT_EQ(held.size(), QSize(LibraryRepository::rowPictureWidth, LibraryRepository::rowPictureHeight));
}

TEST(LibraryRepository, ARowScrolledPastIsGivenUpBeforeItStartsAndWhatWasMadeIsKept)
{
    RepositoryBed bed;
    ShelfReader reader(bed.repository);
    bed.recordings->lists.feed.yield(recordings(8));
    ASSERT_TRUE(reader.waitFor(1));
    inSight(bed, {1, 2, 3, 4, 5});
    // 1, 2 and 3 take the three places, while 4 and 5 have not started and can still be given up.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bed.thumbnails->count() == 3; }));

    // Scrolled far on: 4 and 5 never start; the three under way finish and are kept.
    inSight(bed, {8, 7});
    // The answers are given in steps on purpose. The place freed by 1 goes to 8, the nearest row
    // now, and only after that request is seen do 2 and 3 free a place for 7. This fixes the order
    // checked below: three early paths, then 8, then 7.
    bed.thumbnails->answer("/library/1/screen.mov", image());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bed.thumbnails->count() == 4; }));
    bed.thumbnails->answer("/library/2/screen.mov", image());
    bed.thumbnails->answer("/library/3/screen.mov", image());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bed.thumbnails->count() == 5; }));
    bed.thumbnails->answer("/library/8/screen.mov", image());
    bed.thumbnails->answer("/library/7/screen.mov", image());
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const auto& entries = reader.last().entries;
        return entries[0].main.picture && entries[1].main.picture && entries[2].main.picture &&
               entries[6].main.picture && entries[7].main.picture;
    }));
    settle();
    const auto paths = bed.thumbnails->paths();
    ASSERT_EQ(paths.size(), 5u) << "4 and 5 were given up";
    EXPECT_EQ(std::vector<std::string>(paths.begin() + 3, paths.end()),
              (std::vector<std::string>{"/library/8/screen.mov", "/library/7/screen.mov"}));

    // Back up: the kept pictures are not made again, the row given up is asked for now.
    inSight(bed, {1, 2, 3, 4});
    // 1, 2 and 3 have their pictures already, so of the four rows only 4 leads to a request: five
    // before, six now.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bed.thumbnails->count() == 6; }));
    settle();
    EXPECT_EQ(bed.thumbnails->count(), 6u);
    EXPECT_EQ(bed.thumbnails->paths().back(), "/library/4/screen.mov");
    EXPECT_TRUE(reader.last().entries[0].main.picture.has_value());
}

TEST(LibraryRepository, APictureIsDroppedAfterItsRecordingLeftAskedAgainWhenItReturnsAndNeverRetriedAfterFailing)
{
    RepositoryBed bed;
    ShelfReader reader(bed.repository);
    bed.recordings->lists.feed.yield(recordings(2));
    ASSERT_TRUE(reader.waitFor(1));
    inSight(bed, {1, 2});
    // Both requests must be under way before the list changes; otherwise recording 1 would leave
    // before its picture was ever asked for, and the late answer would not be tested.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bed.thumbnails->count() == 2; }));

    // Recording 1 leaves while its picture is being made; the picture coming back sends nothing.
    bed.recordings->lists.feed.yield({recordings(2)[1]});
    // The first shelf had both recordings, the second has recording 2 alone, which makes it
    // entries[0] in the checks that follow.
    ASSERT_TRUE(reader.waitFor(2));
    bed.thumbnails->answer("/library/1/screen.mov", image());
    // Recording 2's picture cannot be made: no shelf changes.
    bed.thumbnails->answer("/library/2/screen.mov", nullptr);
    settle();
    EXPECT_EQ(reader.count(), 2u);
    EXPECT_FALSE(reader.last().entries[0].main.picture.has_value());

    // Both listed again, still in sight: only the one that left is asked for again.
    bed.recordings->lists.feed.yield(recordings(2));
    // The rows in sight are not told again, so the repository still goes by {1, 2}. Recording 1 is
    // asked for anew because what was known of it went with it; the failure of 2 is remembered
    // because 2 stayed listed.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bed.thumbnails->count() == 3; }));
    settle();
    EXPECT_EQ(bed.thumbnails->paths().back(), "/library/1/screen.mov");
    EXPECT_EQ(bed.thumbnails->count(), 3u);
}

TEST(LibraryRepository, AReaderThatStopsIsRemovedAndTheOthersGoOn)
{
    RepositoryBed bed;
    ShelfReader leaving(bed.repository);
    ShelfReader staying(bed.repository);
    bed.recordings->lists.feed.yield(recordings(1));
    ASSERT_TRUE(leaving.waitFor(1));
    ASSERT_TRUE(staying.waitFor(1));
    EXPECT_EQ(resultOf(bed.repository->readerCount()), 2u);

    leaving.stop();
    // The removal is polled for, because stop() may return before the repository has dropped the
    // reader. Feeding the next list too early could still reach it and spoil the count of one.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return resultOf(bed.repository->readerCount()) == 1; }));
    bed.recordings->lists.feed.yield(recordings(2));
    ASSERT_TRUE(staying.waitFor(2));
    EXPECT_EQ(staying.last().entries.size(), 2u);
    EXPECT_EQ(leaving.count(), 1u);
}

TEST(LibraryRepository, AProjectChangeIsStoredAndSentAndARefusedOneSendsNothing)
{
    RepositoryBed bed;
    ShelfReader reader(bed.repository);
    bed.recordings->lists.feed.yield(recordings(1));
    ASSERT_TRUE(reader.waitFor(1));

    // An empty result means the change was stored; a refusal gives the ProjectFailure instead.
    EXPECT_EQ(resultOf(bed.repository->updateProjects(ProjectChange::create(id(90), "Trips", id(1)))), std::nullopt);
    ASSERT_TRUE(reader.waitFor(2));
    ASSERT_EQ(reader.last().catalog.projects.size(), 1u);
    EXPECT_EQ(bed.projects->stored, reader.last().catalog);

    // One refused change: the fault the store shows while it is tried, and the failure the caller
    // must get back.
    struct Case {
        const char* what;
        ProjectChange change;
        FakeProjects::Fault fault;
        ProjectFailure failure;
    };
    // Only the first case fails by the change itself, as "Trips" is taken by project 90. The
    // rename is a valid change, so in the other cases the failure comes from the store's fault,
    // and each of these reads as unavailable.
    const std::vector<Case> cases{
        {"refused by the catalog", ProjectChange::create(id(91), "Trips"), FakeProjects::Fault::none,
         ProjectFailure::duplicateName},
        {"a stored catalog repeating an identity", ProjectChange::rename(id(90), "Walks"),
         FakeProjects::Fault::repeatsAnIdentity, ProjectFailure::unavailable},
        {"an unreadable store", ProjectChange::rename(id(90), "Walks"), FakeProjects::Fault::unreadable,
         ProjectFailure::unavailable},
        {"an unwritable store", ProjectChange::rename(id(90), "Walks"), FakeProjects::Fault::unwritable,
         ProjectFailure::unavailable},
    };
    // A copy taken before the loop, so each case is measured against the catalog as the one good
    // change left it.
    const auto stored = bed.projects->stored;
    for (const auto& c : cases) {
        bed.projects->set(c.fault);
        EXPECT_EQ(resultOf(bed.repository->updateProjects(c.change)), c.failure) << c.what;
        // Cleared in each round, so no fault reaches into the next case or into the steps after
        // the loop.
        bed.projects->set(FakeProjects::Fault::none);
        EXPECT_EQ(bed.projects->stored, stored) << c.what;
    }
    // The next change is the next shelf: nothing was sent in between.
    bed.recordings->lists.feed.yield(recordings(2));
    // Shelf one came from the list and shelf two from the new project, so the third being this
    // list shows that the four refused changes sent none.
    ASSERT_TRUE(reader.waitFor(3));
    EXPECT_EQ(reader.count(), 3u);
    EXPECT_EQ(reader.last().entries.size(), 2u);
    EXPECT_EQ(reader.last().catalog, stored);
}

TEST(LibraryRepository, AFailedCatalogReadIsTriedForEachNewReaderAndAStoredChangeClearsTheFlag)
{
    RepositoryBed bed;
    bed.projects->stored.projects.push_back({id(90), "Trips"});
    // Set before the first reader exists, since a new reader is what makes the repository read the
    // catalog.
    bed.projects->set(FakeProjects::Fault::unreadable);
    ShelfReader first(bed.repository);
    bed.recordings->lists.feed.yield(recordings(1));
    ASSERT_TRUE(first.waitFor(1));
    EXPECT_TRUE(first.last().isCatalogUnavailable);
    EXPECT_TRUE(first.last().catalog.projects.empty());

    // Readable now: only the new reader is sent the shelf with the catalog.
    bed.projects->set(FakeProjects::Fault::none);
    // The earlier read failed, so this reader causes another one. Its success goes to this reader
    // alone, and the first one keeps its single shelf.
    ShelfReader second(bed.repository);
    ASSERT_TRUE(second.waitFor(1));
    EXPECT_FALSE(second.last().isCatalogUnavailable);
    EXPECT_EQ(second.last().catalog.projects.size(), 1u);
    settle();
    EXPECT_EQ(first.count(), 1u);

}

TEST(LibraryRepository, AStoredChangeAfterAFailedCatalogReadClearsTheFlag)
{
    RepositoryBed bed;
    bed.projects->stored.projects.push_back({id(90), "Trips"});
    bed.projects->set(FakeProjects::Fault::unreadable);
    ShelfReader reader(bed.repository);
    bed.recordings->lists.feed.yield(recordings(1));
    ASSERT_TRUE(reader.waitFor(1));
    EXPECT_TRUE(reader.last().isCatalogUnavailable);

    bed.projects->set(FakeProjects::Fault::none);
    // Project 90 was never read successfully before this point. That the rename finds it shows
    // that a change works on what the store holds now, not on the empty catalog left by the failed
    // read.
    EXPECT_EQ(resultOf(bed.repository->updateProjects(ProjectChange::rename(id(90), "Walks"))), std::nullopt);
    ASSERT_TRUE(reader.waitFor(2));
    EXPECT_FALSE(reader.last().isCatalogUnavailable);
    EXPECT_EQ(reader.last().catalog.projects.at(0).name, "Walks");
}

TEST(LibraryRepository, ReleasedWhilePicturesAreMadeItDropsThemQuietly)
{
    // Held by pointer so that the test can end the bed, and with it the repository, at a chosen
    // moment.
    auto bed = std::make_unique<RepositoryBed>();
    // A share of its own, because the fake is still needed to answer after the bed is gone.
    auto thumbnails = bed->thumbnails;
    {
        // The inner block ends the reader before the bed is released.
        ShelfReader reader(bed->repository);
        bed->recordings->lists.feed.yield(recordings(1));
        ASSERT_TRUE(reader.waitFor(1));
        inSight(*bed, {1});
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return thumbnails->count() == 1; }));
    // Watches the repository without keeping it alive; a shared pointer here would itself prevent
    // the release being tested.
    std::weak_ptr<LibraryRepository> weak = bed->repository;
    bed.reset();
    // Polled, as background work may hold the repository a little longer than the bed does.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return weak.expired(); }));
    // The answer arrives when nobody is left to take it. No check follows the wait: the test
    // passes if the late answer does no harm.
    thumbnails->answer(0, image());
    settle();
}
