/*
 * Drives a real capture repository over the fakes, from refused starts through countdown,
 * recording and finishing to failures and quitting. Each test builds a rig, whose readers collect
 * the standings, notices and made takes from the repository's streams. Time moves only when a test
 * advances the test clock, and jobs on the GUI thread run when the rig drains it, so a test can
 * stop between two steps and look. The usual path is start, advance, wait, press or interrupt,
 * then compare the collected values, the journal's order and the fakes' fields. Most endings
 * finish with expectNothingLeft, which checks that the take let go of everything.
 */
#include "CaptureRepositoryFakes.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/TaskHandle.h>
#include <CaptureKit/CameraTakeRecorder.h>
#include <CaptureKit/Recorder.h>
#include <FoundationKit/Log.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace RecordingFeature;
namespace fs = std::filesystem;
namespace Fake = RepositoryFakes;

namespace {

using Standing = CaptureStanding;
// A fixed date given to the repository as its present time, so a recording standing and a take's
// creation date can be compared for equality.
const FoundationKit::Date moment{1'700'000'000};

// One repository with its own fakes, clock and readers. Members are initialised in the order they
// are declared, so the journal and the fakes must stay above the repository made from them.
struct RepositoryRig {
    Fake::Journal journal = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<AsyncKit::TestClock> clock = std::make_shared<AsyncKit::TestClock>();
    std::shared_ptr<Fake::Capture> capture = std::make_shared<Fake::Capture>(journal);
    std::shared_ptr<Fake::Overlays> overlays = std::make_shared<Fake::Overlays>(journal);
    std::shared_ptr<Fake::Sources> sources = std::make_shared<Fake::Sources>();
    std::shared_ptr<Fake::Permissions> permissions = std::make_shared<Fake::Permissions>();
    std::shared_ptr<Fake::Takes> takes = std::make_shared<Fake::Takes>(journal);
    std::shared_ptr<Fake::Looks> looks = std::make_shared<Fake::Looks>();
    std::shared_ptr<CaptureRepository> repository =
        CaptureRepository::make(capture, overlays, sources, permissions, takes, looks, clock, [] { return moment; });

    // Every standing the stream gave, with the clock's time when it came.
    std::shared_ptr<std::vector<std::pair<Standing, double>>> standings = std::make_shared<std::vector<std::pair<Standing, double>>>();
    std::shared_ptr<std::vector<CaptureNotice>> notices = std::make_shared<std::vector<CaptureNotice>>();
    std::vector<AsyncKit::TaskHandle<void>> readers;

    RepositoryRig()
    {
        // Local copies let the readers capture the shared pointers by value instead of `this`, so
        // they do not refer to the rig itself.
        auto repository = this->repository;
        auto clock = this->clock;
        auto standings = this->standings;
        auto notices = this->notices;
        auto journal = this->journal;
        // The time is read when the standing arrives at the reader. That matches the moment of the
        // change because the clock stands still while the thread is drained.
        readers.push_back(AsyncKit::spawn(AsyncKit::mainExecutor(), [repository, clock, standings]() -> AsyncKit::Task<void> {
            auto stream = co_await repository->standing();
            while (auto standing = co_await stream.next()) standings->emplace_back(*standing, clock->now());
        }));
        readers.push_back(AsyncKit::spawn(AsyncKit::mainExecutor(), [repository, notices]() -> AsyncKit::Task<void> {
            auto stream = co_await repository->notices();
            while (auto notice = co_await stream.next()) notices->push_back(*notice);
        }));
        // Made takes go into the fakes' journal rather than a list of their own, so their order
        // against the "add" line can be checked.
        readers.push_back(AsyncKit::spawn(AsyncKit::mainExecutor(), [repository, journal]() -> AsyncKit::Task<void> {
            auto stream = co_await repository->made();
            while (auto id = co_await stream.next()) journal->push_back("made " + id->toString());
        }));
        // The readers must have subscribed before a test acts, or early values could be missed.
        // What setting up wrote to the journal is then dropped, but the standings are kept, which
        // is why each expected list begins with idle at 0.
        settle();
        journal->clear();
    }
    ~RepositoryRig()
    {
        // Cancelling only asks the readers to end; the drain after it lets them run to their end
        // while the fakes still exist.
        for (auto& reader : readers) reader.cancel();
        settle();
    }

    // Runs every job due on the GUI thread, including those the jobs post: the fakes never wait on anything else.
    static void settle() { AsyncKit::MainExecutor::shared().drain(); }

    // Returns once the start can go no further without the clock, which may be in the middle of a
    // countdown or pause. The caller advances the clock and then waits on the handle.
    AsyncKit::TaskHandle<void> start(CaptureRequest request)
    {
        auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(), repository->start(std::move(request)));
        settle();
        return handle;
    }
    // A failed assertion here leaves this helper, not the test that called it, so the test goes on
    // with the failure recorded.
    void wait(AsyncKit::TaskHandle<void> task) { ASSERT_TRUE(TestSupport::waitUntil([&] { return task.isFinished(); }, 20000)); }
    // Suits work that needs no clock time: nothing advances the clock during the wait, so a task
    // that sleeps on it would not finish here.
    void run(AsyncKit::Task<void> task) { wait(AsyncKit::spawn(AsyncKit::mainExecutor(), std::move(task))); }
    // Starts a take with no countdown and waits until it records.
    void record(CaptureRequest request)
    {
        request.countdown = 0;
        auto started = start(std::move(request));
        // A display take pauses for this long before it records. Without the advance the wait
        // below would run out.
        clock->advance(CaptureRepository::leavingTime);
        wait(started);
        ASSERT_TRUE(std::holds_alternative<Standing::Recording>(repository->currentStanding().value));
    }
    void pressHotKey()
    {
        // The yield only queues the press; draining makes the repository act on it, and with these
        // fakes a stop runs through to idle before this returns.
        capture->presses.yield({});
        settle();
    }
    void pressBar(bool stop)
    {
        // The flag tells the bar's two buttons apart: true is Stop, false is Cancel during a
        // countdown.
        overlays->presses.yield(stop);
        settle();
    }

    // Leaves out the times, for tests where only the order of standings matters.
    std::vector<Standing> standingValues() const
    {
        std::vector<Standing> values;
        for (const auto& [standing, at] : *standings) values.push_back(standing);
        return values;
    }
    std::ptrdiff_t position(const std::string& line) const
    {
        // Compares whole lines and gives the first match, or the journal's size when there is
        // none. A line that never came is therefore checked by comparing with the size, and it
        // counts as later than any line present.
        return std::find(journal->begin(), journal->end(), line) - journal->begin();
    }
};

// Asks for display 1, the one the fake listing holds, without a camera beside it.
CaptureRequest display(int countdown = 0, SoundChoice sound = SoundChoice::computer)
{
    return {SourceID::display(1), 30, countdown, sound, std::nullopt};
}

// Asks for both sounds on purpose, so that a test can see the computer's sound left out of a
// camera take.
CaptureRequest camera(int countdown = 0)
{
    return {SourceID::camera("cam"), 30, countdown, SoundChoice::both, std::nullopt};
}

// After any ending: idle, the hot key off, our windows back, every overlay gone, no camera left running, and
// the keeper no longer held.
void expectNothingLeft(const RepositoryRig& rig, const char* after)
{
    EXPECT_EQ(rig.repository->currentStanding(), Standing::idle()) << after;
    EXPECT_FALSE(rig.repository->isRecording()) << after;
    EXPECT_FALSE(rig.capture->hotKeyOn) << after;
    EXPECT_FALSE(rig.capture->appHidden) << after;
    EXPECT_EQ(rig.overlays->outline, "") << after;
    EXPECT_EQ(rig.overlays->panel, "") << after;
    EXPECT_FALSE(rig.overlays->bubble) << after;
    EXPECT_FALSE(rig.capture->filming) << after;
    EXPECT_FALSE(rig.capture->pointerRunning) << after;
    EXPECT_EQ(rig.takes->holds->count(), 0) << after;
}

} // namespace

// In each case just one thing stands in the way of an otherwise good request. A refusal must come
// before the first standing, hold or call to a journaled fake.
TEST(CaptureRepository, RefusedStartsChangeNothingAndSayNothing)
{
    using Microphone = CaptureKit::Permissions::Microphone;
    struct Case {
        const char* name;
        CaptureRequest request;
        bool screen;
        Microphone camera;
    };
    const std::vector<Case> cases = {
        {"a display without screen permission", display(), false, Microphone::allowed},
        {"a camera without camera permission", camera(), true, Microphone::denied},
        {"a camera not asked for yet", camera(), true, Microphone::unasked},
        {"a display no longer listed", {SourceID::display(9), 30, 0, SoundChoice::none, std::nullopt}, true, Microphone::allowed},
        {"a window that closed", {SourceID::window(44), 30, 0, SoundChoice::none, std::nullopt}, true, Microphone::allowed},
        {"a region on a display no longer listed", {SourceID::region(9, {0, 0, 100, 100}), 30, 0, SoundChoice::none, std::nullopt},
         true, Microphone::allowed},
        {"a camera unplugged", {SourceID::camera("gone"), 30, 0, SoundChoice::none, std::nullopt}, true, Microphone::allowed},
    };
    for (const auto& each : cases) {
        // A fresh rig for each case keeps one case's standings and journal out of the next.
        RepositoryRig rig;
        rig.permissions->now.screen = each.screen;
        rig.permissions->now.camera = each.camera;
        // The clock is not advanced, so the wait also shows that a refusal comes without the pause
        // of a real start.
        rig.wait(rig.start(each.request));
        // Only the idle standing from subscribing is there: a refused start does not even pass
        // through starting.
        EXPECT_EQ(rig.standingValues(), std::vector<Standing>{Standing::idle()}) << each.name;
        EXPECT_TRUE(rig.journal->empty()) << each.name;
        EXPECT_TRUE(rig.notices->empty()) << each.name;
        EXPECT_EQ(rig.takes->holds->count(), 0) << each.name;
    }
}

// The first take is held in its countdown, which gives the second start something to run into.
TEST(CaptureRepository, AStartWhileAnotherRunsIsRefused)
{
    RepositoryRig rig;
    auto first = rig.start(display(3));
    ASSERT_EQ(rig.repository->currentStanding(), Standing::countingDown(3));
    const auto journalBefore = *rig.journal;
    // This request would be accepted by an idle repository. With a take under way it finishes at
    // once, adds no journal line and takes no second hold.
    rig.wait(rig.start(display(0)));
    EXPECT_EQ(*rig.journal, journalBefore);
    EXPECT_EQ(rig.takes->holds->count(), 1);
    // Ends the countdown, since the first start would otherwise stay asleep on the clock.
    rig.pressHotKey();
    rig.wait(first);
}

TEST(CaptureRepository, ACameraTakeNeedsOnlyTheCameraPermission)
{
    RepositoryRig rig;
    rig.permissions->now.screen = false;
    // Waits without advancing the clock, unlike a display take, which pauses first.
    rig.wait(rig.start(camera(0)));
    EXPECT_EQ(rig.standingValues(), (std::vector<Standing>{Standing::idle(), Standing::starting(), Standing::recording(moment)}));
    // No pause before a camera take, and our windows stay.
    EXPECT_EQ(rig.clock->now(), 0);
    EXPECT_FALSE(rig.capture->appHidden);
    EXPECT_FALSE(rig.capture->pointerRunning);
    EXPECT_EQ(rig.overlays->outline, "");
    EXPECT_EQ(rig.overlays->bubble, (RodeDid::WebcamLook{true, RodeDid::WebcamLook::Shape::wide, 0.22, 1.0, 1.0, true}));
    // At most the microphone.
    EXPECT_EQ(rig.capture->recordedSound, (RodeDid::Sound{false, true}));

    // Stops the take and, by the time it returns, has finished it, so the results can be read
    // directly.
    rig.pressHotKey();
    ASSERT_EQ(rig.takes->added.size(), 1u);
    const auto& take = rig.takes->added.front();
    EXPECT_EQ(take.source.kind, RodeDid::Take::Source::Kind::camera);
    EXPECT_EQ(take.source.title, "Desk Camera");
    // The width comes from the camera's own shape, 1280, and not from the listed display's 1920.
    EXPECT_EQ(take.source.width, 1280);
    ASSERT_EQ(rig.takes->pointers.size(), 1u);
    // No pointer ran, yet a track is still written beside the movie, with a version and no
    // samples, so the take's folder has its cursor file either way.
    const auto& empty = rig.takes->pointers.front().first;
    EXPECT_EQ(empty.version, 1);
    EXPECT_TRUE(empty.t.empty() && empty.x.empty() && empty.y.empty() && empty.clicks.empty() && empty.looks.empty());
    EXPECT_TRUE(empty.images.empty());
    EXPECT_FALSE(empty.breaks);
    EXPECT_EQ(rig.takes->pointers.front().second, take.folder / "cursor.json");
    expectNothingLeft(rig, "a camera take");
}

// Follows a display take from its countdown of 3 to recording, with the time of each standing.
TEST(CaptureRepository, ACountdownStepsOneClockSecondApart)
{
    RepositoryRig rig;
    auto started = rig.start(display(3));
    // Our windows are hidden, the hot key is on and the keeper is held before the first second
    // passes, so a stop during the countdown has to undo all of these.
    EXPECT_TRUE(rig.capture->appHidden);
    EXPECT_TRUE(rig.capture->hotKeyOn);
    EXPECT_EQ(rig.overlays->outline, "shown");
    EXPECT_EQ(rig.takes->holds->count(), 1);
    EXPECT_TRUE(rig.repository->isRecording());
    // One second at a time, so that each standing is stamped with the second it came in and not
    // with the end of a longer jump.
    for (int second = 0; second < 3; ++second) rig.clock->advance(1);
    rig.wait(started);
    // Starting comes twice, before the countdown and after it. Recording has the same time as the
    // second one, 3, so a take that counted down gets no further pause.
    const std::vector<std::pair<Standing, double>> expected = {
        {Standing::idle(), 0},           {Standing::starting(), 0},        {Standing::countingDown(3), 0},
        {Standing::countingDown(2), 1},  {Standing::countingDown(1), 2},   {Standing::starting(), 3},
        {Standing::recording(moment), 3}};
    EXPECT_EQ(*rig.standings, expected);
    EXPECT_EQ(rig.overlays->outline, "lit");
    EXPECT_EQ(rig.overlays->panel, "recording");
    // The last number is shown before the panel changes, and the folder is made only after that,
    // so a countdown that is stopped has no folder to remove.
    EXPECT_LT(rig.position("countdown 1"), rig.position("panel starting"));
    EXPECT_LT(rig.position("panel starting"), rig.position("make folder"));
}

TEST(CaptureRepository, WithoutACountdownADisplayTakePausesBeforeItBegins)
{
    RepositoryRig rig;
    auto started = rig.start(display(0));
    EXPECT_EQ(rig.repository->currentStanding(), Standing::starting());
    // Stops just short: at 0.29 the start must still be waiting, and the next 0.01 brings the
    // clock to 0.3 and lets it go on.
    rig.clock->advance(0.29);
    EXPECT_FALSE(started.isFinished());
    rig.clock->advance(0.01);
    rig.wait(started);
    EXPECT_EQ(rig.standingValues(), (std::vector<Standing>{Standing::idle(), Standing::starting(), Standing::recording(moment)}));
    // The movie and the pointer's images go into the folder made for this take, the images into
    // its "cursors" subfolder.
    EXPECT_EQ(rig.capture->screenFile, rig.takes->folders.front() / "screen.mov");
    EXPECT_EQ(rig.capture->pointerFolder, rig.takes->folders.front() / "cursors");
    EXPECT_EQ(rig.capture->recordedFps, 30);
    rig.pressHotKey();
}

// A countdown can be stopped by the hot key or by the panel's Cancel, and both must lead to the
// same end.
TEST(CaptureRepository, TheHotKeyDuringTheCountdownGoesBackToIdleAtOnce)
{
    for (bool fromPanel : {false, true}) {
        RepositoryRig rig;
        auto started = rig.start(display(3));
        rig.clock->advance(1);
        // One second into a countdown of 3 leaves 2, so the stop comes in the middle and not at an
        // edge.
        ASSERT_EQ(rig.repository->currentStanding(), Standing::countingDown(2));
        if (fromPanel) rig.pressBar(false);
        else rig.pressHotKey();
        // Checked right after the press, before waiting on the start and without clock time: going
        // idle must not wait for the current second to end.
        expectNothingLeft(rig, fromPanel ? "the panel's Cancel" : "the hot key");
        rig.wait(started);
        // Runs the clock well past the 2 seconds that were left, so a sleeper that was not
        // cancelled would wake and begin a take.
        rig.clock->advance(5);
        EXPECT_EQ(rig.standingValues().back(), Standing::idle());
        EXPECT_TRUE(rig.takes->folders.empty());
        // The position equals the journal's size, so the line was never written.
        EXPECT_EQ(rig.position("make folder"), std::ptrdiff_t(rig.journal->size()));
    }
}

// The camera's countdown is awaited once: run to its end it records, and a stop during it records nothing.
TEST(CaptureRepository, ACameraTakesCountdownRunsToItsEndOrStopsAtAPress)
{
    {
        RepositoryRig rig;
        auto started = rig.start(camera(2));
        ASSERT_EQ(rig.repository->currentStanding(), Standing::countingDown(2));
        rig.clock->advance(1);
        rig.clock->advance(1);
        rig.wait(started);
        // The same steps as for a display: 2 at time 0, 1 at time 1, then starting and recording
        // together at 2.
        const std::vector<std::pair<Standing, double>> expected = {
            {Standing::idle(), 0},          {Standing::starting(), 0},  {Standing::countingDown(2), 0},
            {Standing::countingDown(1), 1}, {Standing::starting(), 2},  {Standing::recording(moment), 2}};
        EXPECT_EQ(*rig.standings, expected);
        EXPECT_EQ(rig.takes->folders.size(), 1u);
        // Still empty after the countdown and the start, as a camera take gets no outline; a
        // display's would read "lit" by now.
        EXPECT_EQ(rig.overlays->outline, "");
        rig.pressHotKey();
        EXPECT_EQ(rig.takes->added.size(), 1u);
        expectNothingLeft(rig, "a camera take counted down");
    }
    {
        RepositoryRig rig;
        auto started = rig.start(camera(3));
        rig.clock->advance(1);
        ASSERT_EQ(rig.repository->currentStanding(), Standing::countingDown(2));
        rig.pressHotKey();
        // Idle at once, with one second gone and 2 left to count.
        expectNothingLeft(rig, "a stop during the camera's countdown");
        rig.wait(started);
        rig.clock->advance(5);
        EXPECT_EQ(rig.standingValues().back(), Standing::idle());
        EXPECT_TRUE(rig.takes->folders.empty());
        EXPECT_TRUE(rig.takes->added.empty());
    }
}

// Idle and starting are the two standings in which a stop has nothing to end.
TEST(CaptureRepository, StopsWhileStartingOrIdleDoNothing)
{
    RepositoryRig rig;
    // None of these finds a take, so nothing is journaled, not even hiding or showing our windows.
    rig.pressHotKey();
    rig.run(rig.repository->stop(false));
    EXPECT_TRUE(rig.journal->empty());
    auto started = rig.start(display(0));
    // Both presses come during the pause before recording. They are dropped rather than kept for
    // later: the take still reaches recording below.
    rig.pressHotKey();
    rig.pressBar(true);
    EXPECT_EQ(rig.repository->currentStanding(), Standing::starting());
    rig.clock->advance(CaptureRepository::leavingTime);
    rig.wait(started);
    EXPECT_TRUE(std::holds_alternative<Standing::Recording>(rig.repository->currentStanding().value));
    rig.pressHotKey();
}

// Only a press on our own bar is part of the recorded picture, so only that stop sets a trim end.
TEST(CaptureRepository, StoppingFromTheBarEndsTheTakeAtThePress)
{
    struct Case {
        const char* name;
        // Takes the rig as a parameter, because the table is built before the rig of each case.
        std::function<void(RepositoryRig&)> stop;
        std::optional<double> trimEnd;
    };
    const std::vector<Case> cases = {
        {"the bar's Stop", [](RepositoryRig& rig) { rig.pressBar(true); }, 5.0 - 0.12},
        {"the hot key", [](RepositoryRig& rig) { rig.pressHotKey(); }, std::nullopt},
        {"the stop use case", [](RepositoryRig& rig) { rig.run(rig.repository->stop(false)); }, std::nullopt},
    };
    for (const auto& each : cases) {
        RepositoryRig rig;
        // Set for all three ways of stopping, so it is the way of stopping, and not a missing
        // press, that leaves the trim end empty.
        rig.capture->ownPress = 5.0;
        rig.record(display());
        each.stop(rig);
        ASSERT_EQ(rig.takes->added.size(), 1u) << each.name;
        EXPECT_EQ(rig.takes->added.front().trimEnd, each.trimEnd) << each.name;
        expectNothingLeft(rig, each.name);
    }
}

// Checks what a finished take is made of, and then the order in which it is told.
TEST(CaptureRepository, AFinishedTakeIsAddedThenAnnouncedThenIdle)
{
    RepositoryRig rig;
    // A size set by the test, so that finding 2.4 in the take's style shows it came from the
    // remembered looks.
    rig.looks->kept.cursor.size = 2.4;
    rig.record(display(0, SoundChoice::both));
    rig.pressHotKey();
    ASSERT_EQ(rig.takes->added.size(), 1u);
    const auto& take = rig.takes->added.front();
    EXPECT_EQ(take.name, "Recording 1");
    EXPECT_EQ(take.folder, rig.takes->folders.front());
    // The display's own size comes first, then the size of the recorded picture, twice as large
    // each way.
    EXPECT_EQ(take.source, (RodeDid::Take::Source{RodeDid::Take::Source::Kind::display, "Studio", 1920, 1080, 3840, 2160,
                                                  std::nullopt}));
    EXPECT_EQ(take.duration, 6);
    EXPECT_EQ(take.created, moment);
    EXPECT_EQ(take.style.size, 2.4);
    EXPECT_EQ(rig.capture->recordedSound, (RodeDid::Sound{true, true}));
    // The pointer is cut to the movie's own start and length, 100 and 6, so both cover the same
    // span.
    EXPECT_EQ(rig.capture->pointerSpan, (std::pair<double, double>{100, 6}));
    ASSERT_EQ(rig.takes->pointers.size(), 1u);
    EXPECT_EQ(rig.takes->pointers.front().first.t, (std::vector<double>{0, 6}));
    EXPECT_TRUE(fs::exists(take.folder));

    // The identifier is made by the repository, so the journal lines to look for are built from
    // the finished take.
    const auto added = rig.position("add " + take.id.toString());
    const auto made = rig.position("made " + take.id.toString());
    EXPECT_LT(added, made);
    // A missing "made" line would also count as later than "add"; this comparison shows that it is
    // there.
    EXPECT_LT(made, std::ptrdiff_t(rig.journal->size()));
    const auto values = rig.standingValues();
    // Only the last two standings matter here; how the take got to recording is checked elsewhere.
    EXPECT_EQ(std::vector<Standing>(values.end() - 2, values.end()), (std::vector<Standing>{Standing::finishing(), Standing::idle()}));
    // The announcement reached its reader before the idle standing reached its own.
    EXPECT_EQ(rig.journal->back(), "made " + take.id.toString());
    expectNothingLeft(rig, "a finished take");
}

// The computer's sound follows the choice alone. The microphone needs three things: a choice that
// includes it, a system that can record it and a permission that is granted.
TEST(CaptureRepository, TheMicrophoneIsRecordedOnlyWhereAllowedAndPossible)
{
    using Microphone = CaptureKit::Permissions::Microphone;
    struct Case {
        SoundChoice choice;
        bool canRecordMicrophone;
        Microphone microphone;
        RodeDid::Sound expected;
    };
    const std::vector<Case> cases = {
        {SoundChoice::none, true, Microphone::allowed, {false, false}},
        {SoundChoice::computer, true, Microphone::allowed, {true, false}},
        {SoundChoice::microphone, true, Microphone::allowed, {false, true}},
        {SoundChoice::both, true, Microphone::allowed, {true, true}},
        {SoundChoice::both, true, Microphone::denied, {true, false}},
        {SoundChoice::microphone, true, Microphone::unasked, {false, false}},
        {SoundChoice::microphone, false, Microphone::allowed, {false, false}},
        {SoundChoice::both, false, Microphone::allowed, {true, false}},
    };
    for (const auto& each : cases) {
        RepositoryRig rig;
        rig.permissions->now.canRecordMicrophone = each.canRecordMicrophone;
        rig.permissions->now.microphone = each.microphone;
        rig.record(display(0, each.choice));
        EXPECT_EQ(rig.capture->recordedSound, each.expected) << int(each.choice) << each.canRecordMicrophone;
        rig.pressHotKey();
    }
}

// The share must be above one in a hundred, not equal to it.
TEST(CaptureRepository, ATakeThatLostMoreThanOnePictureInAHundredSaysSo)
{
    struct Case {
        int pictures;
        int lost;
        bool told;
    };
    // 10 of 1000 is exactly one in a hundred and stays quiet, 11 of 1000 is told. The third case
    // has no pictures at all, where a share cannot be worked out and nothing must be told.
    for (const auto& each : {Case{1000, 10, false}, Case{1000, 11, true}, Case{0, 0, false}}) {
        RepositoryRig rig;
        rig.capture->recorded.pictures = each.pictures;
        rig.capture->recorded.lost = each.lost;
        rig.record(display());
        rig.pressHotKey();
        rig.settle();
        EXPECT_EQ(rig.takes->added.size(), 1u);
        const auto expected = each.told ? std::vector<CaptureNotice>{CaptureNotice::picturesLost(each.lost, each.pictures)}
                                        : std::vector<CaptureNotice>{};
        EXPECT_EQ(*rig.notices, expected) << each.lost;
    }
    // A take that stopped by itself keeps that notice: why it ended matters more.
    RepositoryRig rig;
    // 50 of 1000 is five in a hundred, enough for a notice on its own, so the single notice below
    // shows which of the two wins.
    rig.capture->recorded.pictures = 1000;
    rig.capture->recorded.lost = 50;
    rig.record(display());
    rig.capture->interrupted.yield({"The display went away.", false});
    rig.settle();
    EXPECT_EQ(*rig.notices, std::vector<CaptureNotice>{CaptureNotice::endedEarly("The display went away.")});
}

// Goes through an interruption with a reason to tell, one the user caused, and ones that come when
// nothing is being recorded.
TEST(CaptureRepository, InterruptionsEndARecordingAndAreIgnoredOtherwise)
{
    {
        RepositoryRig rig;
        rig.record(display());
        // The false flag marks an end the user did not ask for, so the reason is told and the take
        // is still kept.
        rig.capture->interrupted.yield({"The display went away.", false});
        rig.settle();
        EXPECT_EQ(*rig.notices, std::vector<CaptureNotice>{CaptureNotice::endedEarly("The display went away.")});
        EXPECT_EQ(rig.takes->added.size(), 1u);
        expectNothingLeft(rig, "an interruption");
    }
    {
        RepositoryRig rig;
        rig.record(display());
        // The true flag marks a stop the user made in the system's controls: the take ends the
        // same way, but there is nothing to explain.
        rig.capture->interrupted.yield({"Stopped from the system.", true});
        rig.settle();
        EXPECT_TRUE(rig.notices->empty());
        EXPECT_EQ(rig.takes->added.size(), 1u);
        expectNothingLeft(rig, "a stop from the system's controls");
    }
    {
        RepositoryRig rig;
        // Sent while idle and again during the countdown. Neither may be kept back and end the
        // recording that follows, nor bring a notice.
        rig.capture->interrupted.yield({"Nothing runs.", false});
        rig.settle();
        auto started = rig.start(display(2));
        rig.capture->interrupted.yield({"Not yet recording.", false});
        rig.settle();
        EXPECT_EQ(rig.repository->currentStanding(), Standing::countingDown(2));
        rig.clock->advance(2);
        rig.wait(started);
        EXPECT_TRUE(rig.notices->empty());
        EXPECT_TRUE(std::holds_alternative<Standing::Recording>(rig.repository->currentStanding().value));
        rig.pressHotKey();
    }
}

// A movie that can no longer be written stops the take at once: the reason is told before the take is finished
// and shows on the bar while it is, and the take made of what was written is named as one that ended early.
TEST(CaptureRepository, AMovieThatCannotBeWrittenStopsTheTakeAtOnceAndItsNameSaysItEndedEarly)
{
    using Failure = CaptureKit::Recorder::Failure;
    const std::string reason = "The disk is full: the recording was stopped at 0:15.";
    RepositoryRig rig;
    rig.capture->recorded.pictures = 1000;
    rig.capture->recorded.lost = 50;
    rig.capture->stopFailure =
        std::make_exception_ptr(Failure(Failure::Kind::writer, reason, CaptureKit::KeptMovie{200, {true, false}}));
    rig.takes->length = 15;
    auto request = display();
    request.cameraID = "cam";
    rig.record(request);
    // The third field, left out by the other interruptions here, marks a movie that can no longer
    // be written. It gives the finishing standing its reason and the take its "(ended early)"
    // name.
    rig.capture->interrupted.yield({reason, false, true});
    rig.settle();
    ASSERT_EQ(rig.takes->added.size(), 1u);
    const auto& take = rig.takes->added.front();
    EXPECT_EQ(take.name, take.folder.filename().string() + " (ended early)");
    EXPECT_EQ(take.webcam, (RodeDid::Webcam{"camera.mov", 0}));
    EXPECT_EQ(rig.capture->pointerSpan, (std::pair<double, double>{200, 15}));
    // Two notices in this order: the bare reason as soon as the movie fails, then the same reason
    // with what became of the recording.
    EXPECT_EQ(*rig.notices, (std::vector<CaptureNotice>{CaptureNotice::failed(reason),
                                                        CaptureNotice::failed(reason + " What was recorded up to then is kept.")}));
    const auto standings = rig.standingValues();
    // Searched for in the whole list, since idle has already followed it by now.
    EXPECT_NE(std::find(standings.begin(), standings.end(), Standing::finishing(reason)), standings.end());
    expectNothingLeft(rig, "a movie that could not be written");
}

// The user's placement is worth keeping only if a camera file came out of the take; otherwise the
// remembered look must stay as it was.
TEST(CaptureRepository, ThePlacedCameraLookIsRememberedOnlyWithACameraFile)
{
    const RodeDid::WebcamLook moved{true, RodeDid::WebcamLook::Shape::square, 0.3, 0.1, 0.2, false};
    struct Case {
        const char* name;
        bool cameraStarts;
        bool fileWritten;
        bool bubbleMoved;
        bool remembered;
    };
    const std::vector<Case> cases = {
        {"a camera file and a placed bubble", true, true, true, true},
        {"a camera file and the bubble where it was shown", true, true, false, true},
        {"no camera file", true, false, true, false},
        {"a camera that did not start", false, false, true, false},
    };
    for (const auto& each : cases) {
        RepositoryRig rig;
        // Read before the take, because finishing it may replace the kept look.
        const auto before = rig.looks->kept.webcamLook;
        rig.capture->cameraStarts = each.cameraStarts;
        rig.capture->cameraFileWritten = each.fileWritten;
        auto request = display();
        request.cameraID = "cam";
        rig.record(request);
        // The bubble follows the camera itself: one that did not start shows none, while one whose
        // file fails later still does.
        EXPECT_EQ(bool(rig.overlays->bubble), each.cameraStarts) << each.name;
        if (each.bubbleMoved) rig.overlays->moved = moved;
        rig.pressHotKey();
        ASSERT_EQ(rig.takes->added.size(), 1u) << each.name;
        const auto& take = rig.takes->added.front();
        EXPECT_EQ(bool(take.webcam), each.fileWritten) << each.name;
        // Without a move the remembered look equals the one before, because the bubble was shown
        // with it.
        const auto expected = each.remembered ? (each.bubbleMoved ? moved : before) : before;
        EXPECT_EQ(rig.looks->kept.webcamLook, expected) << each.name;
        if (each.fileWritten) {
            EXPECT_EQ(take.webcamLook, each.bubbleMoved ? moved : before) << each.name;
            // The camera is finished at the end of the screen's movie, start 100 plus length 6, so
            // both files end at the same moment.
            EXPECT_EQ(rig.capture->cameraFinishedAt, 106) << each.name;
            EXPECT_EQ(rig.capture->cameraFinishedInto, take.folder) << each.name;
        }
        expectNothingLeft(rig, each.name);
    }
}

// Unlike a camera take, a display take is not refused for want of the camera permission: it
// records without the camera.
TEST(CaptureRepository, ACameraBesideTheScreenNeedsItsPermission)
{
    RepositoryRig rig;
    rig.permissions->now.camera = CaptureKit::Permissions::Microphone::denied;
    auto request = display();
    request.cameraID = "cam";
    rig.record(request);
    // The camera was never asked to start, as its line is not in the journal.
    EXPECT_EQ(rig.position("start camera cam"), std::ptrdiff_t(rig.journal->size()));
    EXPECT_FALSE(rig.overlays->bubble);
    rig.pressHotKey();
    EXPECT_FALSE(rig.takes->added.front().webcam);
}

// Quitting is tried from each stage: idle, counting down, starting and recording. A take that has
// got past its countdown is finished and kept.
TEST(CaptureRepository, FinishingBeforeQuittingLeavesNothingUnderWay)
{
    {
        RepositoryRig rig;
        // With nothing under way it ends at once and calls none of the journaled fakes.
        rig.run(rig.repository->finishBeforeQuitting());
        EXPECT_TRUE(rig.journal->empty());
    }
    {
        RepositoryRig rig;
        auto started = rig.start(display(3));
        // Run without advancing the clock: quitting cancels the countdown instead of sitting it
        // out.
        rig.run(rig.repository->finishBeforeQuitting());
        rig.wait(started);
        EXPECT_TRUE(rig.takes->folders.empty());
        expectNothingLeft(rig, "quitting during the countdown");
    }
    {
        RepositoryRig rig;
        auto started = rig.start(display(0));
        // Spawned and not run, because quitting here waits for the start to get through its pause,
        // and the clock that ends the pause is advanced only below.
        auto quitting = AsyncKit::spawn(AsyncKit::mainExecutor(), rig.repository->finishBeforeQuitting());
        rig.settle();
        EXPECT_FALSE(quitting.isFinished());
        rig.clock->advance(CaptureRepository::leavingTime);
        rig.wait(quitting);
        rig.wait(started);
        // The start was allowed to reach recording and was then stopped, so there is a take rather
        // than a half-made folder.
        EXPECT_EQ(rig.takes->added.size(), 1u);
        expectNothingLeft(rig, "quitting while starting");
    }
    {
        RepositoryRig rig;
        rig.record(display());
        rig.run(rig.repository->finishBeforeQuitting());
        EXPECT_EQ(rig.takes->added.size(), 1u);
        expectNothingLeft(rig, "quitting while recording");
    }
}

// The folder is made before the recorder starts, so a failed start has to take it away again.
TEST(CaptureRepository, AWriterThatDoesNotStartLeavesNoFolder)
{
    RepositoryRig rig;
    rig.capture->startFailure = std::make_exception_ptr(
        CaptureKit::Recorder::Failure(CaptureKit::Recorder::Failure::Kind::nothingToRecord, "That source has no size to record."));
    auto started = rig.start(display(0));
    rig.clock->advance(CaptureRepository::leavingTime);
    rig.wait(started);
    // The fake still remembers the path it made, which lets the next line show that it is gone
    // from the disk.
    ASSERT_EQ(rig.takes->folders.size(), 1u);
    EXPECT_FALSE(fs::exists(rig.takes->folders.front()));
    EXPECT_EQ(*rig.notices, std::vector<CaptureNotice>{CaptureNotice::failed("That source has no size to record.")});
    EXPECT_TRUE(rig.takes->added.empty());
    expectNothingLeft(rig, "a writer that did not start");
}

TEST(CaptureRepository, AFolderThatCannotBeMadeIsTold)
{
    RepositoryRig rig;
    // An ordinary exception and not a recorder's failure: its own text becomes the notice.
    rig.takes->folderFailure = std::make_exception_ptr(std::runtime_error("The library cannot be written."));
    auto started = rig.start(display(0));
    rig.clock->advance(CaptureRepository::leavingTime);
    rig.wait(started);
    EXPECT_EQ(*rig.notices, std::vector<CaptureNotice>{CaptureNotice::failed("The library cannot be written.")});
    expectNothingLeft(rig, "a folder that cannot be made");
}

// Three outcomes of a failed stop: a kept movie that reads becomes a take, files without a
// readable movie stay in their folder, and a take without a single frame leaves nothing.
TEST(CaptureRepository, AFinishThatFailsKeepsWhatWasRecorded)
{
    using Failure = CaptureKit::Recorder::Failure;
    {
        // The movie was kept and reads: the take is made from it.
        RepositoryRig rig;
        rig.capture->stopFailure =
            std::make_exception_ptr(Failure(Failure::Kind::writer, "The disk is full.", CaptureKit::KeptMovie{200, {true, false}}));
        // With the kept movie's start at 200 this puts the end at 203.5, where the camera is
        // finished.
        rig.takes->length = 3.5;
        auto request = display(0, SoundChoice::both);
        request.cameraID = "cam";
        rig.record(request);
        // Opened after the take is recording, so what it holds was logged while finishing.
        FoundationKit::LogCapture log;
        rig.pressHotKey();
        ASSERT_EQ(rig.takes->added.size(), 1u);
        const auto& take = rig.takes->added.front();
        EXPECT_EQ(take.duration, 3.5);
        // The kept movie says which sounds it really has. Both were asked for, but only the
        // computer's is in the file, and the take follows the file.
        EXPECT_EQ(take.sound, (RodeDid::Sound{true, false}));
        EXPECT_EQ(take.webcam, (RodeDid::Webcam{"camera.mov", 0}));
        EXPECT_EQ(rig.capture->cameraFinishedAt, 203.5);
        EXPECT_EQ(rig.capture->pointerSpan, (std::pair<double, double>{200, 3.5}));
        EXPECT_TRUE(fs::exists(take.folder));
        EXPECT_LT(rig.position("add " + take.id.toString()), rig.position("made " + take.id.toString()));
        EXPECT_EQ(*rig.notices,
                  std::vector<CaptureNotice>{CaptureNotice::failed("The disk is full. What was recorded up to then is kept.")});
        EXPECT_TRUE(log.contains("app.vantrel.Vantrel.recording", take.folder.string()));
        expectNothingLeft(rig, "a kept movie");
    }
    // Without a kept movie there is nothing to read. With one, the fake's length has no value, so
    // it counts as unreadable. Both must end alike.
    for (bool kept : {false, true}) {
        // Nothing readable: the files stay in their folder, and no take is made.
        RepositoryRig rig;
        std::optional<CaptureKit::KeptMovie> movie;
        if (kept) movie = CaptureKit::KeptMovie{200, {true, false}};
        rig.capture->stopFailure = std::make_exception_ptr(Failure(Failure::Kind::writer, "The disk is full.", movie));
        auto request = display();
        request.cameraID = "cam";
        rig.record(request);
        FoundationKit::LogCapture log;
        rig.pressHotKey();
        const auto folder = rig.takes->folders.front();
        EXPECT_TRUE(rig.takes->added.empty());
        EXPECT_TRUE(fs::exists(folder));
        // The camera is finished into the folder even though no take comes of it, so its file is
        // kept beside the rest.
        EXPECT_EQ(rig.capture->cameraFinishedInto, folder);
        // The pointer must still be stopped, but no movie gives it a span, so it is finished with
        // an empty one.
        EXPECT_EQ(rig.capture->pointerSpan, (std::pair<double, double>{0, 0}));
        EXPECT_EQ(*rig.notices, std::vector<CaptureNotice>{CaptureNotice::failed(
                                    "The disk is full. The recorded files are kept in " + folder.string() + ".")});
        EXPECT_TRUE(log.contains("app.vantrel.Vantrel.recording", folder.string()));
        EXPECT_EQ(rig.position("made"), std::ptrdiff_t(rig.journal->size()));
        expectNothingLeft(rig, kept ? "an unreadable kept movie" : "a movie not kept");
    }
    for (bool cameraTake : {false, true}) {
        // Not a single frame: the folder goes.
        RepositoryRig rig;
        // Camera and screen takes fail with different types here, and both must be understood as
        // no frames.
        rig.capture->stopFailure =
            cameraTake ? std::make_exception_ptr(CaptureKit::CameraTakeRecorder::Failure::noFrames())
                       : std::make_exception_ptr(Failure(Failure::Kind::noFrames, "The screen did not send a single frame."));
        // A camera take has no pause, so it is started without moving the clock.
        if (cameraTake) rig.wait(rig.start(camera(0)));
        else rig.record(display());
        rig.pressHotKey();
        // With no frame recorded there is nothing worth keeping, so the folder is removed, unlike
        // in the cases above where the files stay.
        EXPECT_FALSE(fs::exists(rig.takes->folders.front()));
        EXPECT_TRUE(rig.takes->added.empty());
        ASSERT_EQ(rig.notices->size(), 1u);
        EXPECT_EQ(rig.notices->front(), CaptureNotice::failed(cameraTake ? "The camera did not send a single frame."
                                                                         : "The screen did not send a single frame."));
        expectNothingLeft(rig, "no frame");
    }
}

// A camera that fails beside the screen does not cost the screen's take: the camera's file is used
// if one was kept, and left out if not.
TEST(CaptureRepository, ACameraFileKeptAsWrittenIsTheTakesCameraAndIsTold)
{
    struct Case {
        const char* name;
        bool fileWritten;
        std::vector<CaptureNotice> notices;
    };
    const std::vector<Case> cases = {
        {"kept as written", true,
         {CaptureNotice::failed("The file could not be finished: disk full. What was recorded up to then is kept.")}},
        {"nothing kept", false, {}},
    };
    for (const auto& c : cases) {
        // Names the case in the failures reported below, including those from inside the helpers.
        SCOPED_TRACE(c.name);
        RepositoryRig rig;
        rig.capture->cameraFileWritten = c.fileWritten;
        // The same failure text in both cases, so only whether a file was kept decides if it is
        // told.
        rig.capture->cameraFailure = "The file could not be finished: disk full.";
        auto request = display();
        request.cameraID = "cam";
        rig.record(request);
        rig.pressHotKey();
        ASSERT_EQ(rig.takes->added.size(), 1u) << "the screen's take is whole";
        const auto& take = rig.takes->added.front();
        EXPECT_EQ(take.webcam, c.fileWritten ? std::optional<RodeDid::Webcam>(RodeDid::Webcam{"camera.mov", 0}) : std::nullopt);
        EXPECT_EQ(*rig.notices, c.notices);
        expectNothingLeft(rig, c.name);
    }
}

TEST(CaptureRepository, PickingARegionOnlyWhileIdle)
{
    RepositoryRig rig;
    // Picks as a caller would and hands back the answer, so both standings are asked in the same
    // way.
    auto pick = [&] {
        auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), rig.repository->pickRegion(1, std::nullopt));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return task.isFinished(); }, 20000));
        return task.result();
    };
    // The fake overlay's fixed answer, passed on unchanged.
    EXPECT_EQ(pick(), (FoundationKit::Rect{10, 20, 300, 200}));
    auto started = rig.start(display(2));
    // Drops the lines from the start, so a "pick region" line would be the only kind to show up.
    rig.journal->clear();
    // During a countdown the answer is none, and the empty journal below shows that the overlay
    // was not even asked.
    EXPECT_EQ(pick(), std::nullopt);
    EXPECT_TRUE(rig.journal->empty());
    rig.pressHotKey();
    rig.wait(started);
}

TEST(CaptureRepository, TheSourceChoiceIsKeptInMemory)
{
    RepositoryRig rig;
    auto read = [&] {
        auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), rig.repository->sourceChoice());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return task.isFinished(); }, 20000));
        return task.result();
    };
    // Before anything is kept, the choice is an empty one rather than an error.
    EXPECT_EQ(read(), SourceChoice{});
    const SourceChoice chosen{SourceKind::window, SourceID::window(42)};
    // Read back through the same repository, so this covers keeping the choice while it lives and
    // nothing beyond that.
    rig.run(rig.repository->keepSourceChoice(chosen));
    EXPECT_EQ(read(), chosen);
}
