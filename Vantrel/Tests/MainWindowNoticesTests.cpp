/*
 * Checks which notice the corner of the window shows and for how long, on a clock moved by hand. A
 * problem text and the last saved video are held side by side, and the problem is shown first.
 * videoSaved() also starts a clearing that removes the video after twelve seconds, while
 * setSavedVideo() changes the value alone. The last test reads the result as a stream driven by
 * the changes of both values.
 */
#include "VantrelApp/MainWindowNotices.h"

#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/TestClock.h>
#include <IntegrationKit/Observations.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace VantrelApp;
using Shown = MainWindowNotices::Shown;

namespace {

// Notices on a clock the test moves; times are seconds since the notices were made.
struct Corner {
    // Declared before `notices`, whose initializer uses it. The corner keeps its own share, so the
    // clock can still be asked once the notices are destroyed.
    std::shared_ptr<AsyncKit::TestClock> clock = std::make_shared<AsyncKit::TestClock>();
    std::unique_ptr<MainWindowNotices> notices = std::make_unique<MainWindowNotices>(clock);

    // Exactly to the moment, not by a sum of steps that rounds.
    void at(double seconds) { clock->advance(seconds - clock->now()); }
    std::optional<Shown> shown() const { return notices->shown(); }
};

const std::filesystem::path fileA = "/home/me/Videos/A.mp4";
const std::filesystem::path fileB = "/home/me/Videos/B.mp4";

} // namespace

TEST(MainWindowNotices, TheSavedNoticeLastsTwelveSeconds)
{
    struct Case {
        double after;
        std::optional<Shown> shown;
    };
    // The end is exclusive: the notice is there at 11.9 and gone at exactly 12.
    for (const auto& c : {Case{11.9, Shown::saved(fileA)}, Case{12, std::nullopt}}) {
        Corner corner;
        corner.notices->videoSaved(fileA);
        corner.at(c.after);
        EXPECT_EQ(corner.shown(), c.shown) << c.after << " s";
    }
}

TEST(MainWindowNotices, ALaterVideoReplacesTheNoticeAndStartsTheSecondsAgain)
{
    Corner corner;
    corner.notices->videoSaved(fileA);
    corner.at(5);
    corner.notices->videoSaved(fileB);
    EXPECT_EQ(corner.shown(), Shown::saved(fileB));
    // The cancelled clearing leaves the clock only once the executor has run, so drain before
    // counting. The one sleeper left is B's, due at 5 + 12 = 17.
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(corner.clock->sleeperCount(), 1u) << "A's clearing is given up";
    corner.at(16.9);
    EXPECT_EQ(corner.shown(), Shown::saved(fileB));
    corner.at(17);
    EXPECT_EQ(corner.shown(), std::nullopt);
}

TEST(MainWindowNotices, TheSameVideoAgainStartsTheSecondsAgain)
{
    Corner corner;
    corner.notices->videoSaved(fileA);
    corner.at(5);
    // Setting an equal path must not be skipped as no change: A's first clearing would then remove
    // it at 12, before the check at 16.9.
    corner.notices->videoSaved(fileA);
    corner.at(16.9);
    EXPECT_EQ(corner.shown(), Shown::saved(fileA));
    corner.at(17);
    EXPECT_EQ(corner.shown(), std::nullopt);
}

TEST(MainWindowNotices, AProblemHidesTheSavedNoticeWithoutStoppingItsSeconds)
{
    Corner corner;
    corner.notices->say("The disk is full.");
    corner.notices->videoSaved(fileA);
    EXPECT_EQ(corner.shown(), Shown::problem("The disk is full."));
    // The seconds run from the saving at 0, hidden or not, so a notice uncovered at 4 has 8 left.
    corner.at(4);
    corner.notices->setProblem(std::nullopt);
    EXPECT_EQ(corner.shown(), Shown::saved(fileA));
    corner.at(12);
    EXPECT_EQ(corner.shown(), std::nullopt);

    // Never seen, still gone after its seconds.
    corner.notices->say("The camera went away.");
    // Saved at 12, so it is due at 24. The video is asked for directly below because shown() gives
    // the problem either way.
    corner.notices->videoSaved(fileB);
    corner.at(24);
    EXPECT_EQ(corner.notices->savedVideo(), std::nullopt);
    EXPECT_EQ(corner.shown(), Shown::problem("The camera went away."));
}

TEST(MainWindowNotices, TheClearingRemovesOnlyTheVideoItWasStartedFor)
{
    Corner corner;
    corner.notices->videoSaved(fileA);
    corner.at(3);
    // The clearing begun for A is due at 12 but finds B there. B was set without a clearing of its
    // own, so it is still shown at 30.
    corner.notices->setSavedVideo(fileB);
    corner.at(30);
    EXPECT_EQ(corner.shown(), Shown::saved(fileB));
}

TEST(MainWindowNotices, DismissingOrGivingUpTheClearing)
{
    {
        Corner corner;
        corner.notices->videoSaved(fileA);
        corner.at(2);
        corner.notices->cancelClearing();
        corner.at(30);
        EXPECT_EQ(corner.shown(), Shown::saved(fileA)) << "the notice stays once its clearing is given up";
    }
    {
        Corner corner;
        corner.notices->videoSaved(fileA);
        corner.at(2);
        corner.notices->dismissSaved();
        EXPECT_EQ(corner.shown(), std::nullopt);
        corner.at(3);
        EXPECT_EQ(corner.clock->sleeperCount(), 0u);
        // A video saved after the dismissal gets its own full seconds.
        corner.notices->videoSaved(fileB);
        // B was saved at 3 and ends at 15. Being shown at 14.9 also proves that A's clearing, due
        // at 12, did not remove it.
        corner.at(14.9);
        EXPECT_EQ(corner.shown(), Shown::saved(fileB));
        corner.at(15);
        EXPECT_EQ(corner.shown(), std::nullopt);
    }
    {
        Corner corner;
        corner.notices->videoSaved(fileA);
        corner.notices.reset(); // gone while its clearing sleeps
        corner.at(30);
        EXPECT_EQ(corner.clock->sleeperCount(), 0u);
    }
}

TEST(MainWindowNotices, AStreamOfWhatIsShownGivesEachChangeOnce)
{
    Corner corner;
    auto& notices = *corner.notices;
    notices.say("The disk is full.");

    using IntegrationKit::changesOf;
    // Read again whenever either value changes, since both decide what is shown. A result equal to
    // the last one is not passed on, such as when A is saved behind the problem.
    std::function<std::optional<Shown>()> read = [&notices] { return notices.shown(); };
    auto stream = IntegrationKit::observations<std::optional<Shown>>(
        read, {changesOf(&notices, &MainWindowNotices::problemChanged),
               changesOf(&notices, &MainWindowNotices::savedVideoChanged)});
    auto seen = std::make_shared<std::vector<std::optional<Shown>>>();
    auto reader = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                  [stream = std::move(stream), seen]() mutable -> AsyncKit::Task<void> {
                                      while (auto value = co_await stream.next()) seen->push_back(*value);
                                  });
    auto& main = AsyncKit::MainExecutor::shared();
    // Lets the reader take the first value, the problem, before anything changes.
    main.drain();

    notices.videoSaved(fileA); // hidden by the problem
    main.drain();
    corner.at(4);
    notices.setProblem(std::nullopt);
    main.drain();
    // A was saved at 0, so its clearing runs now and gives the nullopt; the two setters that
    // follow set what is already there.
    corner.at(12);
    notices.setSavedVideo(std::nullopt); // equal
    notices.setProblem(std::nullopt);
    main.drain();

    EXPECT_EQ(*seen, (std::vector<std::optional<Shown>>{Shown::problem("The disk is full."), Shown::saved(fileA),
                                                        std::nullopt}));

    // The reader is waiting for a next value that will not come; cancelling ends the wait, and the
    // drain lets its task finish.
    reader.cancel();
    main.drain();
    EXPECT_TRUE(reader.isFinished());
}
