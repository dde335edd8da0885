/*
 * Lets the keeper watch a real library folder and counts the rereads it tells the listener.
 * Changes are given time to settle, so several made close together end in one reread. Since a
 * reread that should not happen can only be shown by waiting, these tests wait for fixed times as
 * well as for conditions.
 */
#include "KeeperTestSupport.h"

#include <QTest>

using namespace KeeperTestSupport;
using namespace TakeKeeperKit;
using RodeDid::Take;

class TakeKeeperWatchTests : public KeeperTest {
protected:
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    long rereads() const { return std::count(journal->lines.begin(), journal->lines.end(), "listener reread"); }
};

TEST_F(TakeKeeperWatchTests, ThreeTakeFoldersMadeByHandGiveOneRereadAndAWriteInsideOneGivesNone)
{
    savedTake(library, "first", 100, "first");
    auto keeper = makeKeeper({}, true, 0.5);
    ASSERT_TRUE(keeper->isWatching());
    keeper->setListener(journal);

    for (int i = 0; i < 3; ++i) savedTake(library, "by hand " + std::to_string(i), 200 + i, "by hand");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rereads() > 0; }, 20000));
    // Waiting on after the first reread gives a second one the chance to show, so the count of 1
    // means the three folders were taken together.
    QTest::qWait(1000);
    EXPECT_EQ(rereads(), 1);
    EXPECT_EQ(keeper->takes().size(), 4u);

    // Edited by hand with the same id: only an explicit reread picks it up.
    Take edited = keeper->takes().back();
    edited.name = "edited by hand";
    RodeDid::TakeLibrary::save(edited);
    QTest::qWait(1000);
    EXPECT_EQ(rereads(), 1);
    EXPECT_EQ(keeper->takes().back().name, "first");
    keeper->reread();
    EXPECT_EQ(keeper->takes().back().name, "edited by hand");
}

TEST_F(TakeKeeperWatchTests, AChangeThatSettlesWhileHeldIsDroppedNotReplayed)
{
    auto keeper = makeKeeper({}, true, 0.2);
    keeper->setListener(journal);
    auto hold = keeper->hold();
    savedTake(library, "during the hold", 100);
    // Long enough for the change to settle while the hold is in force. The second wait shows that
    // the release does not bring it back.
    QTest::qWait(800);
    hold.reset();
    QTest::qWait(800);
    EXPECT_EQ(rereads(), 0);
    EXPECT_TRUE(keeper->takes().empty());

    // The next settled change picks it up with its own.
    savedTake(library, "after the hold", 200);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rereads() == 1; }, 20000));
    EXPECT_EQ(keeper->takes().size(), 2u);
}

TEST_F(TakeKeeperWatchTests, EntriesThatAreNoTakesChangeNothing)
{
    savedTake(library, "a", 100);
    auto keeper = makeKeeper({}, true, 0.2);
    keeper->setListener(journal);
    FoundationKit::writeFileAtomically(library / "projects.json", "{}");
    std::filesystem::create_directory(library / "not a take");
    QTest::qWait(1000);
    // Both entries do change the folder, but neither adds a take, so the listener is told nothing.
    EXPECT_EQ(rereads(), 0) << "the same ids are listed";
}
