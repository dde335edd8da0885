/*
 * Checks trashing and putting back with real folders moved to the desktop's Trash and out again.
 * Time comes from a test clock that moves only when advanced, so the guard against a repeated
 * trash is tested without waiting. Trashing writes pending changes, moves the folder, takes the
 * entry off the list and then tells the listener, the fact readers and the receipt readers.
 * Putting back reverses the move and lists the take by its date. The failure tests check what the
 * keeper still remembers when a move or a read goes wrong.
 */
#include "KeeperTestSupport.h"

#include <QSignalSpy>
#include <QStandardPaths>

using namespace KeeperTestSupport;
using namespace TakeKeeperKit;
using FoundationKit::Uuid;
using RodeDid::Take;
using RodeDid::TakeLibrary;

namespace {

// Where the freedesktop Trash keeps a trashed folder of that name.
std::filesystem::path inTrash(const std::string& name)
{
    return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()) /
           "Trash" / "files" / name;
}

} // namespace

class TakeKeeperTrashTests : public KeeperTest {
protected:
    AsyncKit::TestClock clock;
    // The returned function reads the fixture's clock through this, so a keeper that uses it must
    // not outlive the fixture.
    TakeKeeper::Now now() { return [this] { return FoundationKit::Date{1'700'000'000 + clock.now()}; }; }
};

TEST_F(TakeKeeperTrashTests, ARepeatedTrashOfTheSameRecordingIsIgnoredForSevenTenthsOfASecond)
{
    struct Case {
        double after;
        bool trashes;
    };
    // The limit itself still counts as a repeat: 0.5 and 0.7 are ignored, and 0.8 trashes.
    for (const Case c : {Case{0.5, false}, Case{0.7, false}, Case{0.8, true}}) {
        std::filesystem::remove_all(library);
        const Take take = savedTake(library, "Recording " + std::to_string(c.after), 100);
        // A clock of its own for each case, hiding the fixture's, so that time starts afresh. It
        // is declared before the keeper, which refers to it, and so is destroyed after it.
        AsyncKit::TestClock clock;
        auto keeper = makeKeeper([&clock] { return FoundationKit::Date{clock.now()}; });
        keeper->trash(take.id);
        // Without the put-back there would be no listed take for the second trash to act on. It
        // also shows that putting back does not lift the guard.
        keeper->putBack(take.id);
        ASSERT_TRUE(keeper->take(take.id));
        clock.advance(c.after);
        keeper->trash(take.id);
        EXPECT_EQ(!keeper->take(take.id), c.trashes) << c.after;
        EXPECT_EQ(std::filesystem::exists(take.folder), !c.trashes) << c.after;
    }
}

TEST_F(TakeKeeperTrashTests, AnotherRecordingRightAfterATrashIsTrashed)
{
    const Take first = savedTake(library, "a", 100);
    const Take second = savedTake(library, "b", 90);
    auto keeper = makeKeeper(now());
    keeper->trash(first.id);
    // 0.1 is well inside the 0.7 of the guard, so this trash goes through only because the guard
    // looks at which recording is meant.
    clock.advance(0.1);
    keeper->trash(second.id);
    EXPECT_TRUE(keeper->takes().empty());
}

TEST_F(TakeKeeperTrashTests, AFailedTrashLeavesTheTakeListedAndTheGuardOpen)
{
    const Take take = savedTake(library, "a", 100);
    auto keeper = makeKeeper(now());
    // With its folder gone the take is still listed, but there is nothing to move, so trashing
    // throws.
    std::filesystem::remove_all(take.folder);
    auto journal = std::make_shared<Journal>();
    keeper->setListener(journal);
    EXPECT_THROW(keeper->trash(take.id), std::filesystem::filesystem_error);
    EXPECT_TRUE(keeper->take(take.id));
    // The clock has not moved. If the failed attempt had started the guard, this call would be
    // ignored and would not throw.
    EXPECT_THROW(keeper->trash(take.id), std::filesystem::filesystem_error) << "tried again at once";
    EXPECT_TRUE(journal->lines.empty());
    EXPECT_FALSE(keeper->lastTrashed());
}

TEST_F(TakeKeeperTrashTests, TrashesAreToldWithTheirPlaceAndNumberedReceiptsFollow)
{
    std::vector<Take> saved;
    // The dates 300, 299 and 298 put the three takes at indexes 0, 1 and 2.
    for (int i = 0; i < 3; ++i) saved.push_back(savedTake(library, "receipt " + std::to_string(i), 300 - i, "take " + std::to_string(i)));
    auto keeper = makeKeeper(now());
    auto journal = std::make_shared<Journal>();
    keeper->setListener(journal);
    QSignalSpy receiptChanged(keeper.get(), &TakeKeeper::lastTrashedChanged);
    std::vector<TrashReceipt> receipts;
    auto reader = readEach(keeper->receipts(), [&](const TrashReceipt& receipt) { receipts.push_back(receipt); });
    settle();

    keeper->rename(saved[2].id, "renamed before the trash");
    keeper->trash(saved[1].id);
    clock.advance(0.1);
    keeper->trash(saved[2].id);
    clock.advance(0.1);
    keeper->trash(saved[0].id);
    settle();

    // listedAt is the index at the moment of trashing. Once saved[1] has left index 1, saved[2]
    // moves up from 2 to 1, and saved[0] is at 0 throughout.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{
                                  "listener trashed(" + saved[1].id.toString() + ", listedAt: 1)",
                                  "listener trashed(" + saved[2].id.toString() + ", listedAt: 1)",
                                  "listener trashed(" + saved[0].id.toString() + ", listedAt: 0)"}));
    // The numbers follow the order of trashing and not the order of the list, and each receipt
    // carries the name the take had when it left.
    EXPECT_EQ(receipts, (std::vector<TrashReceipt>{{saved[1].id, "take 1", 1},
                                                    {saved[2].id, "renamed before the trash", 2},
                                                    {saved[0].id, "take 0", 3}}));
    EXPECT_EQ(keeper->lastTrashed(), receipts.back());
    EXPECT_EQ(receiptChanged.count(), 3);
    // Pending changes were written before the folder left.
    EXPECT_EQ(onDisk(inTrash("receipt 2"))->name, "renamed before the trash");
    stop(reader);
}

TEST_F(TakeKeeperTrashTests, AReaderOfFactsStartedAfterATrashDoesNotSeeIt)
{
    const Take take = savedTake(library, "a", 100);
    const Take later = savedTake(library, "b", 200);
    auto keeper = makeKeeper(now());
    keeper->trash(take.id);
    std::vector<std::string> facts;
    auto reader = readEach(keeper->facts(), [&](const TakeFact& fact) { facts.push_back(describe(fact)); });
    // Gives an earlier fact time to arrive if it were replayed. The reread after it then proves
    // that the reader is running.
    settle();
    keeper->reread();
    settle();
    EXPECT_EQ(facts, (std::vector<std::string>{"reread"}));
    stop(reader);
    (void)later;
}

TEST_F(TakeKeeperTrashTests, PutBackReturnsATakeToThePlaceOfItsDate)
{
    struct Case {
        const char* what;
        double created;
        std::size_t index;
    };
    // The other two takes are dated 300 and 100, so 200 belongs at index 1, 50 at index 2 and 400
    // at index 0.
    for (const Case c : {Case{"between", 200, 1}, Case{"older than all", 50, 2}, Case{"newest", 400, 0}}) {
        std::filesystem::remove_all(library);
        savedTake(library, "new", 300, "new");
        savedTake(library, "old", 100, "old");
        const Take take = savedTake(library, std::string("back ") + c.what, c.created, "back");
        auto keeper = makeKeeper(now());
        auto journal = std::make_shared<Journal>();
        keeper->setListener(journal);
        keeper->trash(take.id);
        keeper->putBack(take.id);
        ASSERT_EQ(keeper->takes().size(), 3u) << c.what;
        EXPECT_EQ(keeper->takes()[c.index].id, take.id) << c.what;
        EXPECT_EQ(journal->lines.back(), "listener putBack(" + take.id.toString() + ")") << c.what;
        EXPECT_TRUE(std::filesystem::exists(take.folder / "take.json")) << c.what;
        // Once back, a second put-back has nothing to do.
        keeper->putBack(take.id);
        EXPECT_EQ(keeper->takes().size(), 3u) << c.what;
    }
}

TEST_F(TakeKeeperTrashTests, APutBackBlockedBySomethingAtTheOldPlaceCanBeRepeated)
{
    const Take take = savedTake(library, "a", 100);
    auto keeper = makeKeeper(now());
    keeper->trash(take.id);
    // An empty folder at the old place is enough to block the way back.
    std::filesystem::create_directory(take.folder);
    try {
        keeper->putBack(take.id);
        FAIL() << "put back over something else";
    } catch (const TakeLibrary::Failure& failure) {
        EXPECT_EQ(failure.kind(), TakeLibrary::Failure::Kind::placeTaken);
    }
    // The refused attempt left the folder in the Trash and the keeper still knows of it, so
    // clearing the place is all the second call needs.
    std::filesystem::remove(take.folder);
    keeper->putBack(take.id);
    EXPECT_TRUE(keeper->take(take.id));
}

TEST_F(TakeKeeperTrashTests, AfterAPutBackFindsTheFolderUnreadableASecondOneDoesNothing)
{
    const Take take = savedTake(library, "unreadable once back", 100);
    auto keeper = makeKeeper(now());
    keeper->trash(take.id);
    // Spoiled while in the Trash, so the move back succeeds and only the reading after it fails.
    FoundationKit::writeFileAtomically(inTrash("unreadable once back") / "take.json", "not a take");
    try {
        keeper->putBack(take.id);
        FAIL() << "an unreadable take was put back";
    } catch (const TakeLibrary::Failure& failure) {
        EXPECT_EQ(failure.kind(), TakeLibrary::Failure::Kind::unreadable);
    }
    EXPECT_TRUE(std::filesystem::exists(take.folder)) << "the folder is back at its place";
    // The folder has already left the Trash, so there is nothing more to move. The call returns
    // quietly and the take stays unlisted.
    EXPECT_NO_THROW(keeper->putBack(take.id));
    EXPECT_FALSE(keeper->take(take.id));
}
