/*
 * Exercises the keeper against real take folders in a temporary library, checking its list, its
 * signals and the documents on disk together. A change first lives in memory and marks the take
 * unsaved. A later save, or a reread, writes the marked takes and clears the mark. Many tests
 * remove take.json and then save, so that a document reappearing proves a write and a missing one
 * proves none. Stream readers run on the event loop, so a test settles before it looks at what
 * they received, and stops them before it ends.
 */
#include "KeeperTestSupport.h"

#include <FoundationKit/Log.h>

#include <QSignalSpy>

using namespace KeeperTestSupport;
using namespace TakeKeeperKit;
using FoundationKit::Uuid;
using RodeDid::Take;

namespace {

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
std::vector<std::string> namesOf(const std::vector<Take>& takes)
{
    std::vector<std::string> names;
    for (const Take& take : takes) names.push_back(take.name);
    return names;
}

} // namespace

TEST(TakeKeeperWatching, IsDecidedByTheArgumentElseByTheEnvironment)
{
    const std::string library = (TestSupport::makeTempFolder("library") / "Vantrel").string();
    struct Case {
        const char* what;
        TakeKeeper::Environment environment;
        std::optional<bool> watchesLibrary;
        bool watching;
    };
    // With no argument, one of the three variables being present is enough to turn watching off,
    // even when its value is empty. An argument overrides the environment in both directions: true
    // watches although VANTREL_LIBRARY is set, and false refuses.
    const std::vector<Case> cases = {
        {"an empty VANTREL_MATCH counts", {{"VANTREL_MATCH", ""}}, std::nullopt, false},
        {"VANTREL_SNAPSHOT", {{"VANTREL_SNAPSHOT", "1"}}, std::nullopt, false},
        {"VANTREL_LIBRARY", {{"VANTREL_LIBRARY", library}}, std::nullopt, false},
        {"the argument wins", {{"VANTREL_LIBRARY", library}}, true, true},
        {"the argument refuses", {{"VANTREL_LIBRARY", library}}, false, false},
        {"nothing set", {}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        // Built directly instead of through makeKeeper, because each case needs its own
        // environment and its own optional argument.
        TakeKeeper keeper(c.environment, {}, c.watchesLibrary, 1.5);
        EXPECT_EQ(keeper.isWatching(), c.watching) << c.what;
    }
}

class TakeKeeperTests : public KeeperTest {};

TEST_F(TakeKeeperTests, StartsWithTheLibraryNewestFirst)
{
    // Saved with the dates 200, 100, 300, so the expected order 300, 200, 100 cannot come from the
    // order of saving.
    savedTake(library, "b", 200, "middle");
    savedTake(library, "a", 100, "oldest");
    savedTake(library, "c", 300, "newest");
    auto keeper = makeKeeper();
    EXPECT_EQ(keeper->root(), library);
    EXPECT_EQ(namesOf(keeper->takes()), (std::vector<std::string>{"newest", "middle", "oldest"}));
}

TEST_F(TakeKeeperTests, AddListsTheTakeFirstWritesItAndTellsListenerThenFactsThenTheList)
{
    std::vector<Take> saved;
    // The dates run 500, 490, 480, 470, 460, so saved[3] starts at index 3. Finding it at the
    // front later shows that adding puts a take first whatever its date.
    for (int i = 0; i < 5; ++i) saved.push_back(savedTake(library, "t" + std::to_string(i), 500 - i * 10, "take " + std::to_string(i)));
    auto keeper = makeKeeper();
    auto journal = std::make_shared<Journal>();
    keeper->setListener(journal);
    QSignalSpy changed(keeper.get(), &TakeKeeper::takesChanged);

    // Both readers write into the journal the listener uses, so the order across the three kinds
    // of delivery can be compared as one sequence.
    auto facts = readEach(keeper->facts(), [&](const TakeFact& fact) { journal->lines.push_back("facts " + describe(fact)); });
    auto lists = readEach(keeper->takesStream(), [&](const std::shared_ptr<const TakeKeeper::SharedTakes>& takes) {
        journal->lines.push_back("list " + takes->front()->name);
    });
    // A list reader is given the current list when it starts. Settling and then clearing drops
    // that first delivery, so the journal holds only what the add causes.
    settle();
    journal->lines.clear();

    Take again = saved[3];
    again.name = "brought again";
    keeper->add(again, true);
    settle();

    const std::string fact = "added(" + again.id.toString() + ", broughtIn: true)";
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"listener " + fact, "facts " + fact, "list brought again"}));
    // Still five and not six: the entry with the same id is taken out when the take is put first.
    ASSERT_EQ(keeper->takes().size(), 5u);
    EXPECT_EQ(keeper->takes().front(), again);
    EXPECT_EQ(std::count_if(keeper->takes().begin(), keeper->takes().end(), [&](const Take& t) { return t.id == again.id; }), 1);
    // No save was called, so the new name on disk was written by the add itself.
    EXPECT_EQ(onDisk(again.folder)->name, "brought again");
    EXPECT_EQ(changed.count(), 1);

    // The same take once more leaves the list as it was: the fact is told, no change is signalled.
    keeper->add(again, false);
    EXPECT_EQ(changed.count(), 1);
    settle();
    stop(facts);
    stop(lists);
}

TEST_F(TakeKeeperTests, AChangeThatChangesNothingMarksAndBroadcastsNothing)
{
    const Take first = savedTake(library, "a", 100);
    auto keeper = makeKeeper();
    QSignalSpy changed(keeper.get(), &TakeKeeper::takesChanged);
    int lists = 0;
    auto reader = readEach(keeper->takesStream(), [&](const std::shared_ptr<const TakeKeeper::SharedTakes>&) { ++lists; });
    settle();
    // The one list counted here is the current one, given to the reader at its start. If the count
    // is still 1 at the end, the change was not broadcast.
    ASSERT_EQ(lists, 1);

    // The closure runs but leaves an equal take. The answer is still the take, because an empty
    // answer is kept for an id that is not listed.
    auto answer = keeper->change(first.id, [](Take& take) { take.name = take.name; });
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, first);
    // A write would bring the removed document back.
    std::filesystem::remove(first.folder / "take.json");
    // saveNow returns the ids it could not save, so an empty result alone does not tell whether
    // anything was written. The missing document does.
    EXPECT_TRUE(keeper->saveNow().empty());
    EXPECT_FALSE(std::filesystem::exists(first.folder / "take.json"));
    settle();
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(changed.count(), 0);

    bool called = false;
    // With an unknown id there is no take to hand over, so the closure must not run at all.
    EXPECT_FALSE(keeper->change(Uuid::random(), [&](Take&) { called = true; }));
    EXPECT_FALSE(called);
    stop(reader);
}

TEST_F(TakeKeeperTests, RenameTrimsSpacesAndTabsButKeepsLineBreaksAndMarksWithoutWriting)
{
    struct Case {
        std::string given;
        std::string expected; // the name unchanged means nothing happened
    };
    // Only the ends are trimmed, of spaces and tabs including the wide Unicode ones, while a
    // trailing line break stays. Three spaces trim to nothing, and an empty result leaves the old
    // name in place.
    const std::vector<Case> cases = {
        {"   ", "Take"},
        {" New name ", "New name"},
        {"Line\n", "Line\n"},
        {"\xC2\xA0Wide\t", "Wide"},       // a no-break space and a tab
        {"\xE3\x80\x80Ideo", "Ideo"},      // an ideographic space
        {"Take", "Take"},
    };
    for (const Case& c : cases) {
        // Each case uses the folder name "a" again, so the library is emptied first and no
        // document or id from the case before is read.
        std::filesystem::remove_all(library);
        const Take take = savedTake(library, "a", 100, "Take");
        auto keeper = makeKeeper();
        QSignalSpy changed(keeper.get(), &TakeKeeper::takesChanged);
        keeper->rename(take.id, c.given);
        EXPECT_EQ(keeper->take(take.id)->name, c.expected) << c.given;
        EXPECT_EQ(onDisk(take.folder)->name, "Take") << "not written yet: " << c.given;
        // The signal follows the result and not the call: "   " and "Take" both end as "Take" and
        // give 0, while " New name " gives 1.
        EXPECT_EQ(changed.count(), c.expected == "Take" ? 0 : 1) << c.given;
        keeper->save(take.id);
        EXPECT_EQ(onDisk(take.folder)->name, c.expected) << c.given;
    }
}

TEST_F(TakeKeeperTests, ReplacingHandsBackTheReplacedTakeAndAnEqualOneChangesNothing)
{
    const Take first = savedTake(library, "a", 100);
    auto keeper = makeKeeper();
    QSignalSpy changed(keeper.get(), &TakeKeeper::takesChanged);

    // The answer carries two things: held tells whether the id is listed, and replaced holds the
    // earlier take only if an exchange took place. An equal take therefore gives held without
    // replaced.
    const auto same = keeper->replace(first.id, first);
    EXPECT_TRUE(same.held);
    EXPECT_FALSE(same.replaced);
    EXPECT_EQ(changed.count(), 0);
    // With the document gone, a save that writes would make it again. It must stay away here, and
    // come back after the real replacement below.
    std::filesystem::remove(first.folder / "take.json");
    EXPECT_TRUE(keeper->saveNow().empty());
    EXPECT_FALSE(std::filesystem::exists(first.folder / "take.json")) << "nothing marked unsaved";

    Take trimmed = first;
    trimmed.trimStart = 2;
    const auto done = keeper->replace(first.id, trimmed);
    EXPECT_TRUE(done.held);
    EXPECT_EQ(done.replaced, first);
    EXPECT_EQ(*keeper->take(first.id), trimmed);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(keeper->saveNow().empty());
    EXPECT_TRUE(std::filesystem::exists(first.folder / "take.json")) << "marked unsaved";

    // A caller that knows whether the takes differ is taken at its word.
    const auto told = keeper->replace(first.id, first, false);
    EXPECT_TRUE(told.held);
    EXPECT_FALSE(told.replaced);
    EXPECT_EQ(*keeper->take(first.id), trimmed);
    Take faded = trimmed;
    faded.introFade = 1;
    EXPECT_EQ(keeper->replace(first.id, faded, true).replaced, trimmed);
    // Of the four replacements so far, the equal one and the one told false signalled nothing. The
    // trimmed and the faded take gave one signal each, which makes 2.
    EXPECT_EQ(changed.count(), 2);
    // With nullopt the keeper compares for itself. The takes differ in introFade, so the faded one
    // is handed back and the trimmed one is listed again.
    EXPECT_EQ(keeper->replace(first.id, trimmed, std::nullopt).replaced, faded);

    const auto unknown = keeper->replace(Uuid::random(), trimmed);
    EXPECT_FALSE(unknown.held);
    EXPECT_FALSE(unknown.replaced);
    // Restoring answers in the same form as replacing. The trimmed take comes back because the
    // replacement before the unknown id had just listed it again.
    const auto restored = keeper->restore(first.id, first);
    EXPECT_EQ(restored.replaced, trimmed);
}

TEST_F(TakeKeeperTests, RestoreKeepsTheCurrentNameFolderOriginalAndCloudCopy)
{
    Take take = savedTake(library, "a", 100, "Current");
    auto keeper = makeKeeper();
    // No save call follows, so reading the path from disk shows that noting a cloud copy does not
    // wait for one as a rename does.
    keeper->noteCloudCopy("/cloud/a.mov", take.id);
    EXPECT_EQ(onDisk(take.folder)->cloudCopy, "/cloud/a.mov") << "written at once";

    // The copy was taken before the cloud copy was noted, so a plain replacement with it would
    // lose the noted path. Name, folder and original are set to other values so that each one
    // wrongly taken over would show.
    Take earlier = take;
    earlier.name = "Earlier";
    earlier.folder = "/elsewhere";
    earlier.original = "/imports/a.mov";
    earlier.trimStart = 1.5;
    keeper->restore(take.id, earlier);

    const Take now = *keeper->take(take.id);
    EXPECT_EQ(now.name, "Current");
    EXPECT_EQ(now.folder, take.folder);
    // The current take has no original while the earlier one names a file. Keeping the current
    // value also means keeping its absence.
    EXPECT_EQ(now.original, std::nullopt);
    EXPECT_EQ(now.cloudCopy, "/cloud/a.mov");
    // The trim is part of the edit, so this is the value that does come from the earlier take.
    EXPECT_EQ(now.trimStart, 1.5);
}

TEST_F(TakeKeeperTests, AFailedSaveStaysUnsavedIsLoggedAndIsTriedAgain)
{
    const Take take = savedTake(library, "a", 100, "Take");
    auto keeper = makeKeeper();
    keeper->rename(take.id, "Renamed");

    // Moving the folder out of the library makes its document impossible to write, while the
    // keeper still lists the take and holds the new name.
    const auto away = library.parent_path() / "away";
    std::filesystem::rename(take.folder, away);
    {
        FoundationKit::LogCapture log;
        EXPECT_EQ(keeper->saveNow(), (std::vector<Uuid>{take.id}));
        EXPECT_TRUE(log.contains("app.vantrel.Vantrel.keeper", "could not be saved"));
        // A second attempt, which fails as well. The mark has to survive this one too, or the save
        // after the folder returns would have nothing to write.
        keeper->save(take.id);
    }
    std::filesystem::rename(away, take.folder);
    // The old name is still in the document, so neither failed attempt changed it.
    EXPECT_EQ(onDisk(take.folder)->name, "Take");

    // Nothing was changed since the failures, so this save writes only because the take is still
    // marked.
    keeper->save(take.id);
    EXPECT_EQ(onDisk(take.folder)->name, "Renamed");
    // Saved now: the mark is gone and nothing is written again.
    std::filesystem::remove(take.folder / "take.json");
    EXPECT_TRUE(keeper->saveNow().empty());
    EXPECT_FALSE(std::filesystem::exists(take.folder / "take.json"));
}

TEST_F(TakeKeeperTests, ASaveOnThePoolLandsInOrderAndClearsTheMarkOnlyForWhatItWrote)
{
    const Take take = savedTake(library, "a", 100, "Take");
    auto keeper = makeKeeper();
    // Waits with a limit until the save on the pool has finished. A save that never finishes then
    // fails the assertion at the call and does not hang the test.
    const auto settled = [](const AsyncKit::TaskHandle<void>& handle) {
        return TestSupport::waitUntil([&] { return handle.isFinished(); }, 20000);
    };

    // Written, synced, and the mark gone: nothing is written again.
    keeper->rename(take.id, "First");
    ASSERT_TRUE(settled(keeper->saveSoon(take.id)));
    EXPECT_EQ(onDisk(take.folder)->name, "First");
    std::filesystem::remove(take.folder / "take.json");
    EXPECT_TRUE(keeper->saveNow().empty());
    EXPECT_FALSE(std::filesystem::exists(take.folder / "take.json"));

    // Changed again while being written: the mark stays for the newer name.
    keeper->rename(take.id, "Second");
    // The save is asked for while the name is "Second", and the rename to "Third" comes before it
    // is waited for. If its end cleared the mark regardless, saveNow would find nothing to write
    // and "Second" would stay on disk.
    const auto second = keeper->saveSoon(take.id);
    keeper->rename(take.id, "Third");
    ASSERT_TRUE(settled(second));
    EXPECT_EQ(keeper->saveNow(), std::vector<Uuid>{});
    EXPECT_EQ(onDisk(take.folder)->name, "Third");

    // A write on the pool still waiting never lands over a later one made here.
    for (int round = 0; round < 20; ++round) {
        keeper->rename(take.id, "Pool " + std::to_string(round));
        const auto waiting = keeper->saveSoon(take.id);
        keeper->rename(take.id, "Here " + std::to_string(round));
        keeper->save(take.id);
        ASSERT_TRUE(settled(waiting));
        EXPECT_EQ(onDisk(take.folder)->name, "Here " + std::to_string(round));
    }

    // A failed write is logged, told, and leaves the mark for the next save; one that lands clears what was told.
    keeper->rename(take.id, "Away");
    const auto away = library.parent_path() / "away";
    std::filesystem::rename(take.folder, away);
    {
        FoundationKit::LogCapture log;
        ASSERT_TRUE(settled(keeper->saveSoon(take.id)));
        EXPECT_TRUE(log.contains("app.vantrel.Vantrel.keeper", "could not be saved"));
    }
    // The reason is kept per take and can be asked for later, so a failure on the pool is not lost
    // when its handle finishes without a result.
    EXPECT_TRUE(keeper->unsavedBecause(take.id)) << "a failed write on the pool is told as one here is";
    EXPECT_FALSE(std::filesystem::exists(take.folder)) << "the folder is not made again";
    std::filesystem::rename(away, take.folder);
    // No new rename comes before this save. It writes "Away" only because the failed attempt left
    // the mark.
    ASSERT_TRUE(settled(keeper->saveSoon(take.id)));
    EXPECT_FALSE(keeper->unsavedBecause(take.id));
    EXPECT_EQ(onDisk(take.folder)->name, "Away");
    std::filesystem::remove(take.folder / "take.json");
    EXPECT_EQ(keeper->saveNow(), std::vector<Uuid>{});
    EXPECT_FALSE(std::filesystem::exists(take.folder / "take.json")) << "the write on the pool cleared the mark";
}

TEST_F(TakeKeeperTests, SaveWritesOnlyMarkedTakes)
{
    const Take take = savedTake(library, "a", 100, "Take");
    auto keeper = makeKeeper();
    // The take has just been read and nothing has changed, so the save must not bring the document
    // back.
    std::filesystem::remove(take.folder / "take.json");
    keeper->save(take.id);
    EXPECT_FALSE(std::filesystem::exists(take.folder / "take.json"));
    // The change sets the mark, and the same save call now writes the whole document again with
    // the new trim end.
    keeper->change(take.id, [](Take& t) { t.trimEnd = 4; });
    keeper->save(take.id);
    EXPECT_EQ(onDisk(take.folder)->trimEnd, 4);
}

TEST_F(TakeKeeperTests, AHoldSuppressesRereadsAndNothingIsReplayedAfterIt)
{
    savedTake(library, "a", 100, "first");
    auto keeper = makeKeeper();
    auto journal = std::make_shared<Journal>();
    keeper->setListener(journal);
    // Saved after the keeper has read the library, so it can enter the list only through a reread.
    savedTake(library, "b", 200, "second");

    // Holds add up. Releasing the first leaves the second in force, so the reread after it is
    // still ignored, and only the release of the last one ends the hold.
    auto hold = keeper->hold();
    auto second = keeper->hold();
    EXPECT_TRUE(keeper->isHeld());
    keeper->reread();
    hold.reset();
    keeper->reread();
    EXPECT_TRUE(journal->lines.empty());
    EXPECT_EQ(keeper->takes().size(), 1u);

    second.reset();
    EXPECT_FALSE(keeper->isHeld());
    EXPECT_TRUE(journal->lines.empty()) << "releasing replays nothing";
    QSignalSpy changed(keeper.get(), &TakeKeeper::takesChanged);
    keeper->reread();
    EXPECT_EQ(namesOf(keeper->takes()), (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(changed.count(), 1);
    keeper->reread();
    // Both rereads are told to the listener, although only the first altered the list. The fact
    // says that a reread took place, and the signal says that the list differs.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"listener reread", "listener reread"}));
    EXPECT_EQ(changed.count(), 1) << "a reread that finds the same list signals nothing";
}

TEST_F(TakeKeeperTests, RereadWritesPendingChangesFirst)
{
    const Take take = savedTake(library, "a", 100, "Take");
    auto keeper = makeKeeper();
    // The new name is only in memory at this point. Reading the folder without writing it first
    // would bring back "Take" and lose the rename.
    keeper->rename(take.id, "Kept");
    keeper->reread();
    EXPECT_EQ(keeper->take(take.id)->name, "Kept");
    EXPECT_EQ(onDisk(take.folder)->name, "Kept");
}

TEST_F(TakeKeeperTests, TheStreamOfOneTakeGivesOnlyItsOwnChanges)
{
    const Take other = savedTake(library, "other", 100, "other");
    auto keeper = makeKeeper();
    std::vector<std::optional<std::string>> seen;
    // Saved after the keeper was made, so the take is on disk but not listed, and its stream
    // begins with an empty value.
    const Take coming = savedTake(library, "coming", 200, "coming");
    auto reader = readEach(keeper->takeStream(coming.id), [&](const std::optional<Take>& take) {
        seen.push_back(take ? std::optional(take->name) : std::nullopt);
    });
    // Every step is settled before the next, so the reader sees each state by itself.
    settle();
    keeper->add(coming, false);
    settle();
    keeper->rename(other.id, "other renamed");
    settle();
    keeper->trash(coming.id);
    settle();
    // Three values for four states of the list: not listed, added, trashed. The rename of the
    // other take adds no entry.
    EXPECT_EQ(seen, (std::vector<std::optional<std::string>>{std::nullopt, "coming", std::nullopt}));
    stop(reader);
}

TEST_F(TakeKeeperTests, TwoFoldersWithOneIdAreBothListedTheLaterWithAFreshSavedId)
{
    const Take original = savedTake(library, "Recording 1", 100, "same");
    // Copying the folder also copies take.json with its id, as when somebody duplicates a
    // recording by hand.
    std::filesystem::copy(original.folder, library / "Recording 1 copy", std::filesystem::copy_options::recursive);
    auto keeper = makeKeeper();
    ASSERT_EQ(keeper->takes().size(), 2u);
    const Uuid first = keeper->takes()[0].id;
    const Uuid second = keeper->takes()[1].id;
    EXPECT_NE(first, second);
    // Either of the two may keep the original id, as long as one does. Their order in the list is
    // not part of what is checked.
    EXPECT_TRUE(first == original.id || second == original.id);
    // The fresh id must be in the document too. If it were only in memory, the next keeper would
    // meet the same duplicate again and could choose another id.
    for (const Take& take : keeper->takes()) EXPECT_EQ(onDisk(take.folder)->id, take.id);
    // A fresh keeper finds the same ids.
    auto again = makeKeeper();
    EXPECT_EQ(again->takes(), keeper->takes());
}

TEST_F(TakeKeeperTests, ListReadersShareOneListAndEveryTakeThatDidNotChange)
{
    const Take first = savedTake(library, "a", 100, "first");
    const Take second = savedTake(library, "b", 200, "second");
    auto keeper = makeKeeper();
    // Holds shared pointers, and comparing those compares addresses. Equality below therefore
    // means the very same object, not just equal contents.
    std::vector<std::shared_ptr<const TakeKeeper::SharedTakes>> one, two;
    auto a = readEach(keeper->takesStream(), [&](const std::shared_ptr<const TakeKeeper::SharedTakes>& l) { one.push_back(l); });
    auto b = readEach(keeper->takesStream(), [&](const std::shared_ptr<const TakeKeeper::SharedTakes>& l) { two.push_back(l); });
    settle();
    // The take dated 100 is the older one and stands at index 1. Only that entry may become a new
    // object, while index 0 is carried over.
    keeper->change(first.id, [](Take& take) { take.duration = 9; });
    settle();
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(one[1], two[1]) << "one list for both readers";
    ASSERT_EQ(one[1]->size(), 2u);
    EXPECT_EQ((*one[1])[0], (*one[0])[0]) << "the unchanged take is shared";
    EXPECT_NE((*one[1])[1], (*one[0])[1]);
    EXPECT_EQ((*one[1])[1]->duration, 9);
    // A change makes a new take and leaves the old one alone, so a reader may keep an earlier list
    // without it altering underneath.
    EXPECT_EQ((*one[0])[1]->duration, 5) << "an earlier list keeps what it held";
    keeper->rename(second.id, "renamed");
    settle();
    EXPECT_EQ((*one.back())[0]->name, "renamed");
    // Now the newer take is the one that changed, so the entry at index 1 is the one shared with
    // the list before.
    EXPECT_EQ((*one.back())[1], (*one[1])[1]);
    stop(a);
    stop(b);
}
