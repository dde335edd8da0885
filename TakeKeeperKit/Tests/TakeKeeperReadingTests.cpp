#include "KeeperTestSupport.h"

#include <RodeDid/Angle.h>

#include <algorithm>
#include <chrono>

using namespace KeeperTestSupport;
using namespace TakeKeeperKit;
using FoundationKit::Uuid;
using RodeDid::Take;
using RodeDid::TakeLibrary;

namespace {

// A large library: `count` takes, take n created at 1000 + n, and every take.json written in the order of
// `writtenLast` (the folders named there written last, the first of them last of all).
class TakeKeeperReadingTests : public KeeperTest {
protected:
    std::vector<Take> saved;

    void makeLibrary(int count, const std::vector<int>& writtenLast = {})
    {
        const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(10);
        for (int n = 0; n < count; ++n) {
            saved.push_back(savedTake(library, "Take " + std::to_string(n), 1000 + n, "take " + std::to_string(n)));
            std::filesystem::last_write_time(saved.back().folder / "take.json", base + std::chrono::seconds(n));
        }
        for (std::size_t k = 0; k < writtenLast.size(); ++k)
            std::filesystem::last_write_time(saved[std::size_t(writtenLast[k])].folder / "take.json",
                                             base + std::chrono::hours(1) - std::chrono::seconds(k));
    }

    static void waitForTheRest(TakeKeeper& keeper)
    {
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !keeper.isReading(); }, 20000));
    }

    static std::vector<std::string> namesOf(const std::vector<Take>& takes)
    {
        std::vector<std::string> names;
        for (const Take& take : takes) names.push_back(take.name);
        return names;
    }
};

TEST_F(TakeKeeperReadingTests, ALargeLibraryListsTheTakesWrittenLastAtOnceAndTheRestOnceReadInOrder)
{
    const int count = int(TakeKeeper::firstRead) + 50;
    // Take 3, written last, comes in the first reading though it is old; take 149 (the newest) too.
    makeLibrary(count, {3});
    // An unreadable folder among the rest is named once the rest is read.
    std::filesystem::create_directories(library / "Broken");
    FoundationKit::writeFileAtomically(library / "Broken" / "take.json", "{ not json");
    std::filesystem::last_write_time(library / "Broken" / "take.json",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(20));

    auto keeper = makeKeeper();
    std::vector<std::pair<bool, std::size_t>> readings;
    auto reader = readEach(keeper->readingStream(),
                           [&](bool reading) { readings.emplace_back(reading, keeper->takes().size()); });
    ASSERT_TRUE(keeper->isReading());
    ASSERT_EQ(keeper->takes().size(), TakeKeeper::firstRead);
    EXPECT_EQ(keeper->takes().front().name, "take " + std::to_string(count - 1));
    EXPECT_EQ(keeper->takes().back().name, "take 3");
    EXPECT_TRUE(keeper->leftOut().empty());

    std::vector<std::string> facts;
    auto factReader = readEach(keeper->facts(), [&](const TakeFact& fact) { facts.push_back(describe(fact)); });
    waitForTheRest(*keeper);
    settle();
    EXPECT_EQ(namesOf(keeper->takes()), namesOf(TakeLibrary::load(library)));
    ASSERT_EQ(keeper->takes().size(), std::size_t(count));
    ASSERT_EQ(keeper->leftOut().size(), 1u);
    EXPECT_EQ(keeper->leftOut()[0].folder, library / "Broken");
    EXPECT_EQ(facts, (std::vector<std::string>{describe(TakeFact{TakeFact::Reread{}})}));
    // The readers hear the reading end once the whole list is there.
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(readings.back(), std::make_pair(false, std::size_t(count)));
    EXPECT_EQ(std::count(readings.begin(), readings.end(), readings.back()), 1);
    stop(reader);
    stop(factReader);
}

TEST_F(TakeKeeperReadingTests, WhatChangedWhileTheRestWasReadIsKeptAndTheRestFallsInByDate)
{
    const int count = int(TakeKeeper::firstRead) + 50;
    // The first reading takes the newest 99 and the oldest one (take 0).
    std::vector<int> last;
    for (int n = count - 1; n > count - int(TakeKeeper::firstRead); --n) last.push_back(n);
    last.push_back(0);
    makeLibrary(count, last);
    // A hand-made copy among the rest carries the id of a take listed first: it gets an id of its own.
    std::filesystem::copy(saved[0].folder, library / "Take 0 copy", std::filesystem::copy_options::recursive);
    std::filesystem::last_write_time(library / "Take 0 copy" / "take.json",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(20));

    auto keeper = makeKeeper();
    ASSERT_TRUE(keeper->isReading());
    keeper->rename(saved[count - 1].id, "renamed meanwhile");
    Take brought = saved[5];
    brought.id = Uuid::random();
    brought.name = "brought in meanwhile";
    brought.created = FoundationKit::Date{5000};
    brought.folder = library / "Brought";
    std::filesystem::create_directories(brought.folder);
    FoundationKit::writeFileAtomically(brought.videoURL(), "video");
    keeper->add(brought, true);
    waitForTheRest(*keeper);

    const auto& takes = keeper->takes();
    ASSERT_EQ(takes.size(), std::size_t(count) + 2);
    EXPECT_EQ(takes[0].name, "brought in meanwhile");
    EXPECT_EQ(takes[1].name, "renamed meanwhile");
    // Takes 1 to 50 come between the listed take 51 and take 0, newest first; take 0 and its copy last.
    for (int n = 50; n >= 1; --n) EXPECT_EQ(takes[std::size_t(count - n)].name, "take " + std::to_string(n));
    EXPECT_EQ(takes[std::size_t(count)].name, "take 0");
    EXPECT_EQ(takes[std::size_t(count) + 1].folder, library / "Take 0 copy");
    EXPECT_EQ(takes[std::size_t(count)].id, saved[0].id);
    EXPECT_NE(takes[std::size_t(count) + 1].id, saved[0].id);
    EXPECT_EQ(onDisk(library / "Take 0 copy")->id, takes[std::size_t(count) + 1].id);
    EXPECT_EQ(keeper->take(saved[count - 1].id)->name, "renamed meanwhile");
}

TEST_F(TakeKeeperReadingTests, AnAngleIsLinkedOnlyOnceEveryTakeIsKnownAndAWholeRereadOvertakesTheRest)
{
    const int count = int(TakeKeeper::firstRead) + 50;
    makeLibrary(count);
    // The newest take's angle fits take 120 (listed first) and take 10 (read later): it stays unlinked.
    // Take 148's angle fits take 20 alone, read later: it is linked once the rest is read.
    const auto angled = [&](int n, const std::string& fits) {
        Take take = *onDisk(saved[std::size_t(n)].folder);
        take.angles = std::vector<RodeDid::Angle>{RodeDid::Angle("camera.mov", fits, 5, 640, 480, 0, false, false, std::nullopt)};
        TakeLibrary::save(take);
    };
    for (int n : {10, 120}) {
        Take take = *onDisk(saved[std::size_t(n)].folder);
        take.name = "twin";
        TakeLibrary::save(take);
        std::filesystem::last_write_time(take.folder / "take.json",
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(10) +
                                             std::chrono::seconds(n));
    }
    angled(count - 1, "twin");
    angled(count - 2, "take 20");
    auto keeper = makeKeeper();
    ASSERT_TRUE(keeper->isReading());
    EXPECT_EQ(keeper->takes()[0].angleList()[0].recording, std::nullopt);
    EXPECT_EQ(keeper->takes()[1].angleList()[0].recording, std::nullopt);
    waitForTheRest(*keeper);
    EXPECT_EQ(keeper->takes()[0].angleList()[0].recording, std::nullopt);
    EXPECT_EQ(keeper->takes()[1].angleList()[0].recording, saved[20].id);

    // A reread while the rest is read lists the library once, and the rest read meanwhile is dropped.
    auto again = makeKeeper();
    ASSERT_TRUE(again->isReading());
    again->reread();
    EXPECT_FALSE(again->isReading());
    const auto whole = again->takes();
    ASSERT_EQ(whole.size(), std::size_t(count));
    (void)TestSupport::waitUntil([] { return false; }, 300);
    EXPECT_EQ(again->takes(), whole);
}

} // namespace
