/*
 * Checks the repository's rules over the fakes: when a pass runs, what it copies, when it asks for
 * the room, what it tells its readers and what it logs. Most tests set the fakes, call start() for
 * the first pass, alter a fake under with(), then trigger another pass with change() or setOn()
 * and read the standing through now(). Tests that need a moment in mid-copy hold the copy in
 * FakeDrive, wait until `held` shows it, and then release or stop it. Plain reads of a fake's
 * fields rely on the pass having ended.
 */
#include "CopyKeeperFakes.h"

#include <FoundationKit/Log.h>

using namespace SettingsFeature;
using namespace SettingsTests;
using Change = SettingsRecordingsChange;

namespace {

// Keeps the messages of one category in their order, so logging from elsewhere can't upset the
// exact comparisons below.
std::vector<std::string> cloudLines(const FoundationKit::LogCapture& capture)
{
    std::vector<std::string> lines;
    for (const auto& line : capture.lines())
        if (line.category == "app.vantrel.Vantrel.cloud") lines.push_back(line.message);
    return lines;
}

// The state of one recording in the keeper's standing, none without an entry.
std::optional<CopyState> stateOf(const CloudCopies& copies, const Uuid& id)
{
    const auto it = copies.states.find(id);
    if (it == copies.states.end()) return std::nullopt;
    return it->second;
}

// An outcome for every file alike: 10 bytes wanted and no room for them.
CopyOutcome noRoomFor(const FakeDrive::Call&) { return CopyOutcome::noRoom(10); }

} // namespace

TEST(CopyKeeper, SwitchingToTheSameValueDoesNothingAndNoFolderIsATrouble)
{
    Keeper k;
    k.drive->givenFolder.reset();
    auto& keeper = k.start();
    Reader<CloudCopies> updates(run(keeper.updates()));
    // The first standing has to arrive before the switch is touched; the later count of 1 then
    // proves that nothing more was sent.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return updates.values().size() == 1; }));
    FoundationKit::LogCapture capture;
    run(keeper.setOn(false));
    k.settle();
    EXPECT_TRUE(cloudLines(capture).empty());
    EXPECT_EQ(k.preference->writes, 0);
    EXPECT_EQ(updates.values().size(), 1u);

    // Without a folder the switch still goes on and is stored; the standing carries the trouble
    // and no copy is tried.
    run(keeper.setOn(true));
    k.settle();
    const auto standing = k.now();
    EXPECT_TRUE(standing.isOn);
    EXPECT_EQ(standing.trouble, CopiesTrouble::noCloudDrive);
    EXPECT_EQ(standing.folder, std::nullopt);
    EXPECT_EQ(k.drive->calls.size(), 0u);
    EXPECT_EQ(cloudLines(capture), std::vector<std::string>{"copies switched on"});
    EXPECT_TRUE(k.preference->on);
}

// Steps the date across the limit. The first answer is from 1000, so at 1030.0 it is exactly 30
// seconds old and still good, and at 1030.001 it is asked again. That answer holds through
// 1060.001 and is too old at 1060.002.
TEST(CopyKeeper, AsksTheRoomOnlyWhenTheAnswerIsOlderThanThirtySeconds)
{
    Keeper k;
    k.preference->on = true;
    k.drive->room = 5000;
    k.start();
    EXPECT_EQ(k.drive->roomAsks, 1);
    EXPECT_EQ(k.now().roomLeft, 5000);
    const struct {
        double at;
        int asks;
    } steps[] = {{1030.0, 1}, {1030.001, 2}, {1060.001, 2}, {1060.002, 3}};
    for (const auto& step : steps) {
        *k.date = step.at;
        // Each step runs a whole pass, so an unchanged count means that the pass used the answer
        // it had.
        k.change(Change::reread);
        EXPECT_EQ(k.drive->with([&] { return k.drive->roomAsks; }), step.asks) << step.at;
    }
}

TEST(CopyKeeper, RequestsDuringAPassFoldIntoOneMoreAndItsNoticeIsToldOnceAtTheEnd)
{
    Keeper k;
    k.preference->on = true;
    const auto first = broughtIn("First");
    const auto full = broughtIn("Full");
    k.recordings->list = {first, full};
    // Call 0 is First in the first pass and call 2 is Full in the second. Call 1, Full in the
    // first pass, goes through without waiting.
    k.drive->holdCalls = {0, 2};
    k.drive->outcome = [&](const FakeDrive::Call& call) {
        return call.name == "Full.mov" ? CopyOutcome::noRoom(10) : CopyOutcome::kept(call.name, Seen{Standing::kept(), 10}, true);
    };
    // Not start(), which would wait for a first pass that can't end while its copy is held. It
    // also lets the notices be read from the very beginning.
    auto& keeper = k.make();
    Reader<NoRoomNotice> notices(run(keeper.notices()));
    k.running = AsyncKit::spawn(AsyncKit::mainExecutor(), [keeper = k.keeper]() -> AsyncKit::Task<> { co_await keeper->run(); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return k.drive->with([&] { return k.drive->held == 1; }); }));
    k.recordings->send(Change::broughtIn);
    k.recordings->send(Change::reread);
    k.recordings->send(Change::reread);
    // The three changes are read while the copy waits.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return k.now().counts.wanted == 2 && k.recordings->with([&] { return true; }); }));
    k.drive->release();
    // The second pass's copy waits: the first pass, asked again, told nothing.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return k.drive->with([&] { return k.drive->calls.size() == 3 && k.drive->held == 1; }); }));
    // Full has already been turned away once by now, so silence here means that the notice was put
    // off, not that there was nothing to tell.
    EXPECT_TRUE(notices.values().empty());
    k.drive->release();
    k.settle();
    // Three changes came in during the first pass, yet they cost one further pass and not three.
    EXPECT_EQ(k.drive->reaches, 2);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return notices.values().size() == 1; }));
    EXPECT_EQ(notices.values()[0], (NoRoomNotice{{"Full"}, std::nullopt}));
    // Both passes tried the one without room; the first, once copied, was noted and not tried again.
    std::vector<std::string> names;
    for (const auto& call : k.drive->calls) names.push_back(call.name);
    EXPECT_EQ(names, (std::vector<std::string>{"First.mov", "Full.mov", "Full.mov"}));
    // Full is without room again, but it has been named already, so the count of notices stays at
    // 1.
    k.change(Change::broughtIn);
    EXPECT_EQ(notices.values().size(), 1u);
}

TEST(CopyKeeper, APassEndingEarlyTellsNothingAndKeepsItsNoticeForTheNextWholePass)
{
    Keeper k;
    k.drive->givenFolder.reset();
    k.drive->outcome = noRoomFor;
    const auto full = broughtIn("Full");
    k.recordings->list = {full};
    auto& keeper = k.start();
    Reader<NoRoomNotice> notices(run(keeper.notices()));
    // Switching on starts a pass that stops at the missing folder, before Full can be tried.
    run(keeper.setOn(true));
    k.settle();
    EXPECT_EQ(k.now().trouble, CopiesTrouble::noCloudDrive);
    k.drive->with([&] { k.drive->givenFolder = "/copies"; });
    // The folder is back. The notice still owed from switching on comes with this pass, though a
    // mere reread started it.
    k.change(Change::reread);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return notices.values().size() == 1; }));
    EXPECT_EQ(notices.values()[0].names, std::vector<std::string>{"Full"});
    EXPECT_EQ(k.now().trouble, std::nullopt);
}

// Follows which names a notice holds over several passes: A and B together, then nothing while
// both still wait, then A alone after it was copied and lost its room. B isn't repeated, as it was
// not copied in between.
TEST(CopyKeeper, OneNoticeNamesEveryRecordingWithoutRoomOnceUntilOneWasCopied)
{
    Keeper k;
    k.preference->on = true;
    k.drive->room = 4;
    // Recorded has isBroughtIn false; it wants no copy and must not appear in the notice.
    const auto a = broughtIn("A"), recorded = SettingsRecording{Uuid::random(), "Recorded", false, {}, "/r.mov", {}},
               b = broughtIn("B");
    k.recordings->list = {a, recorded, b};
    k.drive->outcome = noRoomFor;
    auto& keeper = k.start();
    Reader<NoRoomNotice> first(run(keeper.notices()));
    Reader<NoRoomNotice> second(run(keeper.notices()));
    // The launch's quiet pass told nothing.
    EXPECT_EQ(stateOf(k.now(), a.id), CopyState::noRoom());
    k.change(Change::broughtIn);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first.values().size() == 1 && second.values().size() == 1; }));
    EXPECT_EQ(first.values()[0], (NoRoomNotice{{"A", "B"}, 4}));
    // Each reader has a stream of its own, and both must get the same notice.
    EXPECT_EQ(second.values(), first.values());
    k.change(Change::broughtIn);
    k.change(Change::reread);
    EXPECT_EQ(first.values().size(), 1u);

    // A is copied once; a look at its copy then says it has no room: it is named again, alone.
    k.drive->with([&] {
        k.drive->outcome = [&](const FakeDrive::Call& call) {
            return call.name == "A.mov" ? CopyOutcome::kept("A.mov", Seen{Standing::rising(), 3}, true) : CopyOutcome::noRoom(10);
        };
        // Not used by the very next pass, which copies A and takes its state from the outcome. The
        // pass after that finds A's note and looks at this path.
        k.drive->looks["/copies/A.mov"] = Seen{Standing::noRoom(), 3};
        return 0;
    });
    k.change(Change::reread);
    // Rising comes from the copy's own outcome and shows that the scripted look hasn't been used
    // yet.
    EXPECT_EQ(stateOf(k.now(), a.id), CopyState::rising());
    k.change(Change::broughtIn);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first.values().size() == 2; }));
    EXPECT_EQ(first.values()[1], (NoRoomNotice{{"A"}, 4}));
}

// The room handed to a copy is the room left minus the sizes of copies still going up, here 700 +
// 800 = 1,500. So 2,000 leaves 500, and 1,000 would leave less than nothing and is given as 0.
// Without a figure none is passed on.
TEST(CopyKeeper, GivesTheRoomLeftAfterCopiesNotYetHeldAndRetriesWithoutRoomKeepingItsState)
{
    const struct {
        const char* what;
        std::optional<std::int64_t> room;
        std::optional<std::int64_t> given;
    } cases[] = {
        {"1,000 bytes against 1,500 waiting", 1000, 0},
        {"2,000 bytes against 1,500 waiting", 2000, 500},
        {"no room figure", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Keeper k;
        k.preference->on = true;
        k.drive->room = c.room;
        // X and Y carry notes, so they are just looked at; Z is the one recording that needs a
        // copy, which gives the single call checked below.
        const auto x = broughtIn("X", "x.mov"), y = broughtIn("Y", "y.mov"), z = broughtIn("Z");
        k.recordings->list = {x, y, z};
        k.drive->looks["/copies/x.mov"] = Seen{Standing::rising(), 700};
        k.drive->looks["/copies/y.mov"] = Seen{Standing::rising(), 800};
        k.drive->outcome = noRoomFor;
        k.start();
        ASSERT_EQ(k.drive->calls.size(), 1u);
        EXPECT_EQ(k.drive->calls[0].room, c.given);
        const auto standing = k.now();
        // Three wanted, none kept, two rising, one without room.
        EXPECT_EQ(standing.counts, (CopyCounts{3, 0, 2, 1, 0, 0}));
        // Tried again while it waits for room, it shows no room, never copying.
        k.drive->with([&] { return k.drive->holding = 1; });
        // Opened before the retry begins, so it gathers each standing sent during it. The loop at
        // the end would catch even a brief copying mark.
        Reader<CloudCopies> updates(run(k.keeper->updates()));
        k.recordings->send(Change::reread);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return k.drive->with([&] { return k.drive->held == 1; }); }));
        k.drive->release();
        k.settle();
        for (const auto& value : updates.values()) EXPECT_EQ(stateOf(value, z.id), CopyState::noRoom());
    }
}

// A copy that has gone from the folder is taken as removed: ordinary passes leave it alone and
// keep showing it as gone. Switching off and on is what has it made afresh.
TEST(CopyKeeper, AGoneCopyIsMadeAgainOnlyAfterSwitchingOffAndOn)
{
    Keeper k;
    k.preference->on = true;
    const auto x = broughtIn("X", "x.mov");
    k.recordings->list = {x};
    k.drive->looks["/copies/x.mov"] = Seen{Standing::gone(), 0};
    // The copy comes back under another name than the one asked for, and the note must carry the
    // name from the outcome.
    k.drive->outcome = [](const FakeDrive::Call&) { return CopyOutcome::kept("X 2.mov", Seen{Standing::kept(), 10}, true); };
    auto& keeper = k.start();
    EXPECT_EQ(stateOf(k.now(), x.id), CopyState::gone());
    EXPECT_EQ(k.now().counts.gone, 1);
    k.change(Change::reread);
    EXPECT_TRUE(k.drive->calls.empty());

    run(keeper.setOn(false));
    run(keeper.setOn(true));
    k.settle();
    ASSERT_EQ(k.drive->calls.size(), 1u);
    using Note = std::pair<Uuid, std::optional<std::string>>;
    // The old note is cleared first and the new name written after it, in that order.
    EXPECT_EQ(k.recordings->notes, (std::vector<Note>{{x.id, std::nullopt}, {x.id, "X 2.mov"}}));
    EXPECT_EQ(stateOf(k.now(), x.id), CopyState::kept());
}

// The room was asked at 1000 and the second pass runs at 1005, well within the thirty seconds. The
// second question can therefore come only from the copy having turned from rising to kept.
TEST(CopyKeeper, ACopyThatFinishedGoingUpMakesTheRoomQuestionDue)
{
    Keeper k;
    k.preference->on = true;
    k.drive->room = 100;
    const auto x = broughtIn("X", "x.mov");
    k.recordings->list = {x};
    k.drive->looks["/copies/x.mov"] = Seen{Standing::rising(), 10};
    k.start();
    EXPECT_EQ(k.drive->roomAsks, 1);
    k.drive->with([&] { return k.drive->looks["/copies/x.mov"] = Seen{Standing::kept(), 10}; });
    *k.date = 1005;
    k.change(Change::reread);
    EXPECT_EQ(k.drive->roomAsks, 2);
    EXPECT_EQ(stateOf(k.now(), x.id), CopyState::kept());
}

// The copy itself succeeds, but its recording left the list in the meantime. The repository must
// check the list again before noting, or it would keep an entry for something that no longer
// exists.
TEST(CopyKeeper, ARecordingTrashedDuringItsCopyLosesItsEntryAndNoNote)
{
    Keeper k;
    k.preference->on = true;
    const auto x = broughtIn("X");
    k.recordings->list = {x};
    k.drive->holding = 1;
    // make() and a run started by hand, since start() would wait for the held copy.
    k.make();
    k.running = AsyncKit::spawn(AsyncKit::mainExecutor(), [keeper = k.keeper]() -> AsyncKit::Task<> { co_await keeper->run(); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return k.drive->with([&] { return k.drive->held == 1; }); }));
    EXPECT_EQ(stateOf(k.now(), x.id), CopyState::copying());
    // Emptied while the copy waits, so the pass that began with X ends without it.
    k.recordings->with([&] { return k.recordings->list.clear(), 0; });
    k.drive->release();
    k.settle();
    EXPECT_EQ(stateOf(k.now(), x.id), std::nullopt);
    EXPECT_TRUE(k.recordings->notes.empty());
}

// Neither reader sees a change happen: both subscribe after the pass is over, so the one value
// each gets must be the standing as it is. Keeper::now() depends on this.
TEST(CopyKeeper, ANewReaderGetsTheCurrentStandingAtOnce)
{
    Keeper k;
    k.preference->on = true;
    k.recordings->list = {broughtIn("X")};
    auto& keeper = k.start();
    Reader<CloudCopies> one(run(keeper.updates()));
    Reader<CloudCopies> two(run(keeper.updates()));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return one.values().size() == 1 && two.values().size() == 1; }));
    EXPECT_EQ(one.values()[0], two.values()[0]);
    EXPECT_EQ(one.values()[0].counts, (CopyCounts{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(one.values()[0].folder, (CopiesFolder{"/copies", true}));
}

// Each case gives the state after the first pass and the delay until the next one: 5 seconds while
// a copy rises, 60 while it waits for room or is stuck, and none when it failed or is kept.
TEST(CopyKeeper, LooksAheadSoonWhileCopiesRiseLaterWhileTheyWaitAndNeverForFailures)
{
    const struct {
        const char* what;
        CopyOutcome outcome;
        std::optional<double> delay;
    } cases[] = {
        {"rising", CopyOutcome::kept("X.mov", Seen{Standing::rising(), 10}, true), 5},
        {"no room", CopyOutcome::noRoom(10), 60},
        {"stuck", CopyOutcome::kept("X.mov", Seen{Standing::stuck("upload error"), 10}, true), 60},
        {"failed", CopyOutcome::failed("X.mov can no longer be read."), std::nullopt},
        {"kept", CopyOutcome::kept("X.mov", Seen{Standing::kept(), 10}, true), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Keeper k;
        k.preference->on = true;
        k.recordings->list = {broughtIn("X")};
        k.drive->outcome = [outcome = c.outcome](const FakeDrive::Call&) { return outcome; };
        // The first pass takes its state from the outcome above; this answers a look at the noted
        // copy in a later pass.
        k.drive->looks["/copies/X.mov"] = Seen{Standing::rising(), 10};
        k.start();
        if (!c.delay) {
            // start() has waited for the pass to end, so a look-ahead would have to be asleep on
            // the clock by now.
            EXPECT_EQ(k.clock->sleeperCount(), 0u);
            continue;
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return k.clock->sleeperCount() == 1; }));
        const int reaches = k.drive->reaches;
        // Stops one millisecond short, at 4.999 of 5 or 59.999 of 60 seconds, where the sleeper
        // must still be waiting. The next step reaches the delay exactly and must start a pass.
        k.clock->advance(*c.delay - 0.001);
        EXPECT_EQ(k.clock->sleeperCount(), 1u);
        k.clock->advance(0.001);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return k.drive->with([&] { return k.drive->reaches > reaches; }); }));
        k.settle();
    }
}

// Rising is there to keep a look-ahead asleep on the clock, and X to have a copy that can be
// stopped. Switching off is checked twice, first with just the sleeper and then with a copy in
// flight.
TEST(CopyKeeper, SwitchingOffCancelsTheLookAheadAndStopsTheCopyInFlight)
{
    Keeper k;
    k.preference->on = true;
    const auto rising = broughtIn("Rising", "rising.mov"), x = broughtIn("X");
    k.recordings->list = {rising, x};
    k.drive->looks["/copies/rising.mov"] = Seen{Standing::rising(), 10};
    k.drive->outcome = [](const FakeDrive::Call&) { return CopyOutcome::noRoom(10); };
    auto& keeper = k.start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return k.clock->sleeperCount() == 1; }));
    // Opened after the first pass, so its line about X having no room isn't among those compared
    // at the end.
    FoundationKit::LogCapture capture;
    run(keeper.setOn(false));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return k.clock->sleeperCount() == 0; }));

    // Set before switching on, so the new try at X is the copy that waits.
    k.drive->with([&] { return k.drive->holding = 1; });
    run(keeper.setOn(true));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return k.drive->with([&] { return k.drive->held == 1; }); }));
    // The one waiting for room keeps its state; a copying mark would go with the stop.
    run(keeper.setOn(false));
    k.settle();
    // Counts the held copy that ended through its stop token and not through release().
    EXPECT_EQ(k.drive->stopped, 1);
    EXPECT_EQ(stateOf(k.now(), x.id), CopyState::noRoom());
    EXPECT_TRUE(k.recordings->notes.empty());
    EXPECT_EQ(k.clock->sleeperCount(), 0u);
    // The stopped copy leaves no line of its own; just the three switches are logged.
    EXPECT_EQ(cloudLines(capture), (std::vector<std::string>{"copies switched off", "copies switched on", "copies switched off"}));
}

TEST(CopyKeeper, AStoppedFirstCopyLeavesNoMarkAndARefusalLeavesTheRestUntried)
{
    Keeper k;
    k.preference->on = false;
    const auto a = broughtIn("A"), b = broughtIn("B"), c = broughtIn("C");
    k.recordings->list = {a, b, c};
    // Holds one copy only, so after switching on again the copies run through unhindered.
    k.drive->holding = 1;
    auto& keeper = k.start();
    run(keeper.setOn(true));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return k.drive->with([&] { return k.drive->held == 1; }); }));
    // A first try does show as copying, unlike a retry of a recording that waits for room, which
    // keeps its state.
    EXPECT_EQ(stateOf(k.now(), a.id), CopyState::copying());
    run(keeper.setOn(false));
    k.settle();
    // A had no state before this copy, so stopping it must take the mark away and not leave it
    // copying or failed.
    EXPECT_EQ(stateOf(k.now(), a.id), std::nullopt);
    EXPECT_TRUE(k.recordings->notes.empty());

    FoundationKit::LogCapture capture;
    k.drive->with([&] {
        k.drive->outcome = [](const FakeDrive::Call& call) {
            return call.name == "B.mov" ? CopyOutcome::refused() : CopyOutcome::kept(call.name, Seen{Standing::kept(), 10}, true);
        };
        return 0;
    });
    run(keeper.setOn(true));
    k.settle();
    const auto standing = k.now();
    // A refusal concerns the folder and not one file, so it becomes the trouble of the whole
    // standing. B gets no state of its own, and the pass ends before C.
    EXPECT_EQ(standing.trouble, CopiesTrouble::refused);
    EXPECT_EQ(stateOf(standing, a.id), CopyState::kept());
    EXPECT_EQ(stateOf(standing, b.id), std::nullopt);
    EXPECT_EQ(stateOf(standing, c.id), std::nullopt);
    std::vector<std::string> names;
    for (const auto& call : k.drive->calls) names.push_back(call.name);
    // The first A.mov is the stopped try and the second the one that succeeded. C.mov is missing,
    // since the refusal of B ended the pass.
    EXPECT_EQ(names, (std::vector<std::string>{"A.mov", "A.mov", "B.mov"}));
    EXPECT_EQ(cloudLines(capture), (std::vector<std::string>{"copies switched on", "a copy was made: 10 bytes",
                                                             "the system did not let the app into the folder"}));
}

// The noted name is joined to the folder's path, and "../outside.mov" would lead out of it. Such a
// note counts as none: X is copied under its own file name and the new note replaces the old one.
TEST(CopyKeeper, ANoteThatIsNotOnePlainNameLeadsToAFreshCopy)
{
    Keeper k;
    k.preference->on = true;
    const auto x = broughtIn("X", "../outside.mov");
    k.recordings->list = {x};
    k.start();
    ASSERT_EQ(k.drive->calls.size(), 1u);
    EXPECT_EQ(k.drive->calls[0].name, "X.mov");
    using Note = std::pair<Uuid, std::optional<std::string>>;
    EXPECT_EQ(k.recordings->notes, (std::vector<Note>{{x.id, "X.mov"}}));
}

TEST(CopyKeeper, LogsWhatEachCopyCameTo)
{
    // Opened before start(), because the first pass writes the lines to be compared.
    FoundationKit::LogCapture capture;
    Keeper k;
    k.preference->on = true;
    k.drive->room = 5;
    const auto made = broughtIn("Made"), there = broughtIn("There"), full = broughtIn("Full"), broken = broughtIn("Broken");
    k.recordings->list = {made, there, full, broken};
    // One outcome of each kind, in the order of the list, so the log lines can be compared in that
    // order too.
    k.drive->outcome = [](const FakeDrive::Call& call) {
        if (call.name == "Made.mov") return CopyOutcome::kept(call.name, Seen{Standing::kept(), 1234}, true);
        if (call.name == "There.mov") return CopyOutcome::kept(call.name, Seen{Standing::kept(), 99}, false);
        if (call.name == "Full.mov") return CopyOutcome::noRoom(1500);
        return CopyOutcome::failed("Broken.mov can no longer be read.");
    };
    k.start();
    EXPECT_EQ(cloudLines(capture), (std::vector<std::string>{"a copy was made: 1234 bytes", "its copy was there already: 99 bytes",
                                                             "no room for a copy: 1500 bytes wanted, 5 free",
                                                             "a copy could not be made"}));
    // The reason, with the file's name in it, goes into the recording's state; the log line says
    // only that a copy could not be made.
    EXPECT_EQ(stateOf(k.now(), broken.id), CopyState::failed("Broken.mov can no longer be read."));
    // Here the refusal comes from the look into the folder and not from a copy. The trouble is the
    // same, but the log line differs.
    k.drive->with([&] { return k.drive->givenReach = CloudDriveKit::Reach::refused; });
    k.change(Change::reread);
    EXPECT_EQ(cloudLines(capture).back(), "the system did not let the app look into the folder");
    EXPECT_EQ(k.now().trouble, CopiesTrouble::refused);
}

// Measuring works with the switch off: it fills in the room left and the weight of the sources, 10
// + 20 = 30 bytes, while the switch stays off and no copy is made.
TEST(CopyKeeper, MeasuringWhileOffAsksTheRoomAndWeighsWithoutCopying)
{
    const auto root = TestSupport::makeTempFolder("measure");
    // Real files, since the weight is taken from the sources themselves and the paths from
    // broughtIn() point nowhere.
    writeFile(root / "ten.mov", std::string(10, 'x'));
    writeFile(root / "twenty.mov", std::string(20, 'y'));
    Keeper k;
    k.drive->room = 777;
    auto ten = broughtIn("Ten"), twenty = broughtIn("Twenty");
    ten.originalPath = (root / "ten.mov").string();
    twenty.originalPath = (root / "twenty.mov").string();
    k.recordings->list = {ten, twenty};
    auto& keeper = k.start();
    // The pass run by start() weighs nothing while the switch is off; the figure appears with
    // measure().
    EXPECT_EQ(k.now().weight, std::nullopt);
    run(keeper.measure());
    auto standing = k.now();
    EXPECT_FALSE(standing.isOn);
    EXPECT_EQ(standing.roomLeft, 777);
    EXPECT_EQ(standing.weight, 30);
    EXPECT_EQ(standing.trouble, std::nullopt);
    EXPECT_TRUE(k.drive->calls.empty());

    // Measuring renews the trouble as well: it is set when the folder is missing and cleared by
    // the next measure() once the folder is back.
    k.drive->with([&] { return k.drive->givenFolder.reset(), 0; });
    run(keeper.measure());
    EXPECT_EQ(k.now().trouble, CopiesTrouble::noCloudDrive);
    k.drive->with([&] { return k.drive->givenFolder = "/copies", 0; });
    run(keeper.measure());
    EXPECT_EQ(k.now().trouble, std::nullopt);
}
