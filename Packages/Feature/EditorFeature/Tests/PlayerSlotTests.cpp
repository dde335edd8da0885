#include "StandInScenePlayer.h"
#include "UseCaseTestSupport.h"

#include <EditorFeature/Slots/PlayerReplacer.h>
#include <EditorFeature/Slots/PlayerSlot.h>

#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/TaskHandle.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace EditorFeature;
using PlayerTests::StandInScenePlayer;
using FoundationKit::Uuid;

namespace {

// Runs what is queued on the main executor. Readers take their values and dropped followers are
// removed during this call, so a check placed before it sees the state from before that work.
void settleSlot()
{
    AsyncKit::MainExecutor::shared().drain();
}

// Everything but the id and name is fixed, so two takes built from the same pair are equal and a
// changed name is enough to make them differ.
RodeDid::Take takeNamed(const Uuid& id, const std::string& name)
{
    RodeDid::Take take;
    take.id = id;
    take.name = name;
    take.duration = 10;
    return take;
}

// The generations a reader has taken so far, read on the GUI thread.
struct GenerationsReader {
    // The vector and the flag are shared with the coroutine, which holds its own pointers to them
    // and so does not reach back into this struct.
    std::shared_ptr<std::vector<int>> seen = std::make_shared<std::vector<int>>();
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);
    AsyncKit::TaskHandle<void> task;

    explicit GenerationsReader(AsyncKit::AsyncStream<int> stream)
    {
        // The loop runs until next() gives no value, and the flag is set only after it. That tells
        // a stream that has ended from one that is merely quiet.
        task = AsyncKit::spawn(AsyncKit::mainExecutor(),
                               [stream = std::move(stream), seen = seen, ended = ended]() mutable -> AsyncKit::Task<void> {
                                   while (auto generation = co_await stream.next()) seen->push_back(*generation);
                                   *ended = true;
                               });
    }
    ~GenerationsReader()
    {
        // A loop still waiting for a value is cancelled, and the drain then lets it finish. The
        // tests declare a reader after its slot, so this happens while the slot still exists.
        task.cancel();
        settleSlot();
    }
};

} // namespace

TEST(PlayerSlot, AClearedSlotsGenerationsEndWithoutAValue)
{
    AsyncKit::TestClock clock;
    PlayerSlot slot(std::make_shared<StandInScenePlayer>(clock), takeNamed(Uuid::random(), "take"));
    GenerationsReader before(slot.generations());
    // The first reader has to take its value before clear(), so that the test sees a stream that
    // had delivered something come to its end.
    settleSlot();
    slot.clear();
    GenerationsReader after(slot.generations());
    settleSlot();

    // The player handed to the constructor counts as generation 0, and clearing adds no number. A
    // stream asked for after the clear ends at once without any value.
    EXPECT_EQ(*before.seen, std::vector<int>{0});
    EXPECT_TRUE(*before.ended);
    EXPECT_TRUE(after.seen->empty());
    EXPECT_TRUE(*after.ended);
    EXPECT_EQ(slot.current(), nullptr);
    EXPECT_EQ(slot.take(), std::nullopt);
    EXPECT_TRUE(slot.followers().empty());
}

TEST(PlayerSlot, ASlowFollowerSeesOnlyTheNewestOfTwoPuts)
{
    AsyncKit::TestClock clock;
    const Uuid id = Uuid::random();
    PlayerSlot slot;
    // The stream is made before the two puts but read only after them. An unread value is replaced
    // by the next, so of 0, 1 and 2 just the 2 is left.
    auto generations = slot.generations();
    auto second = std::make_shared<StandInScenePlayer>(clock);
    slot.put(std::make_shared<StandInScenePlayer>(clock), takeNamed(id, "one"));
    slot.put(second, takeNamed(id, "two"));

    GenerationsReader reader(std::move(generations));
    settleSlot();
    EXPECT_EQ(*reader.seen, std::vector<int>{2});
    EXPECT_FALSE(*reader.ended);
    EXPECT_EQ(slot.current(), second);
    EXPECT_EQ(slot.followers().size(), 1u);
}

// A put announces a new player even when the take is the same, since followers have to move to
// that player. takeChanged depends on the take's value and stays silent for an equal one.
TEST(PlayerSlot, AnEqualTakeStillCountsAGenerationAndTellsFollowersButNotTheTakesReaders)
{
    AsyncKit::TestClock clock;
    const RodeDid::Take take = takeNamed(Uuid::random(), "take");
    PlayerSlot slot(std::make_shared<StandInScenePlayer>(clock), take);
    int currentChanges = 0;
    int takeChanges = 0;
    QObject::connect(&slot, &PlayerSlot::currentChanged, [&] { ++currentChanges; });
    QObject::connect(&slot, &PlayerSlot::takeChanged, [&] { ++takeChanges; });
    GenerationsReader reader(slot.generations());
    // Lets the reader take 0 before the put. Without this the 1 would replace the unread 0 and the
    // list below would be shorter.
    settleSlot();

    slot.put(std::make_shared<StandInScenePlayer>(clock), take);
    settleSlot();
    EXPECT_EQ(slot.generation(), 1);
    EXPECT_EQ(*reader.seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(currentChanges, 1);
    EXPECT_EQ(takeChanges, 0);

    RodeDid::Take renamed = take;
    renamed.name = "renamed";
    slot.setTake(renamed);
    EXPECT_EQ(takeChanges, 1);
    EXPECT_EQ(slot.generation(), 1) << "the feed's write is no new player";
}

TEST(PlayerSlot, AFollowerThatStopsReadingIsRemovedLaterOnTheGuiThread)
{
    PlayerSlot slot;
    {
        // Going out of scope drops the stream. Its follower is not erased there and then but by
        // work queued on the main executor, so the count stays 1 until the drain.
        auto generations = slot.generations();
        EXPECT_EQ(slot.followers().size(), 1u);
    }
    EXPECT_EQ(slot.followers().size(), 1u) << "never inside the stream's own end";
    settleSlot();
    EXPECT_TRUE(slot.followers().empty());
}

namespace {

// One editor's slot and replacer over stand-ins: the recording's take is what `recording` holds (none: removed);
// every player the replacer makes is kept in `made`.
struct ReplacerFixture {
    AsyncKit::TestClock clock;
    Uuid id = Uuid::random();
    // Shared with the use case below, so that a test can empty it during a replacement and the
    // replacer finds the recording gone.
    std::shared_ptr<std::optional<RodeDid::Take>> recording =
        std::make_shared<std::optional<RodeDid::Take>>(takeNamed(id, "take"));
    std::shared_ptr<PlayerSlot> slot = std::make_shared<PlayerSlot>();
    std::shared_ptr<StandInScenePlayer> old = std::make_shared<StandInScenePlayer>(clock);
    std::vector<std::shared_ptr<StandInScenePlayer>> made;
    ScenePlayer::Image guestImage = std::make_shared<const QImage>(4, 4, QImage::Format_ARGB32_Premultiplied);
    double readyAfter = 1;
    std::shared_ptr<PlayerReplacer> replacer;

    ReplacerFixture()
    {
        // The slot starts empty at generation 0, so this put makes 1. One successful replacement
        // therefore ends at 2.
        slot->put(old, **recording);
        GetRecordingUseCase getRecording{[recording = recording](Uuid) { return *recording; }};
        GetRecordingPictureUseCase getPicture{[image = guestImage](Uuid) -> AsyncKit::Task<std::optional<Picture>> {
            co_return Picture{image};
        }};
        // The factory keeps a pointer to this fixture, which is why copying the fixture is ruled
        // out below. It stores each player in made, so one the replacer closes again can still be
        // examined.
        replacer = PlayerReplacer::make(id, slot, getRecording, getPicture,
                                        [this](const RodeDid::Take&, std::optional<ScenePlayer::Legacy> after) {
                                            auto player = std::make_shared<StandInScenePlayer>(clock, std::move(after));
                                            player->readyAfter = readyAfter;
                                            made.push_back(player);
                                            return player;
                                        });
    }

    // On return the call has run as far as it can without the clock moving, usually up to the new
    // player's ready(). The test must then advance the clock by readyAfter for it to go on.
    AsyncKit::TaskHandle<bool> replacing(std::optional<VideoReplacement> replacement)
    {
        auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(), replacer->replace(std::move(replacement)));
        settleSlot();
        return handle;
    }

    // Waits for the call to finish before its result is read.
    bool answer(const AsyncKit::TaskHandle<bool>& handle)
    {
        EXPECT_TRUE(TestSupport::waitUntil([&] { return handle.isFinished(); }));
        return handle.result();
    }

    ReplacerFixture(const ReplacerFixture&) = delete;
    ReplacerFixture& operator=(const ReplacerFixture&) = delete;
};

// The setup is a plain struct beside the gtest base, so a test can also build separate copies of
// its own.
struct PlayerReplacerTests : testing::Test, ReplacerFixture {};

} // namespace

TEST_F(PlayerReplacerTests, AReplacementHandsTheOldStillAndTheGuestsPictureOverToTheNewPlayer)
{
    old->stillImage = std::make_shared<const QImage>(8, 8, QImage::Format_ARGB32_Premultiplied);
    old->timeNow = 3;
    const Uuid guest = Uuid::random();
    auto call = replacing(VideoReplacement{2, 5, guest});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(slot->current(), old) << "the old player stays while the new one gets ready";
    clock.advance(1);

    EXPECT_TRUE(answer(call));
    ASSERT_TRUE(old->legacyAsked);
    EXPECT_EQ(old->legacyAsked->putting, 5);
    EXPECT_EQ(old->legacyAsked->in, 2);
    EXPECT_EQ(old->legacyAsked->picture, old->stillImage);
    EXPECT_EQ(old->legacyAsked->standing, guestImage);
    ASSERT_TRUE(made[0]->after);
    // Five seconds put in at 2 push everything after that point back, so the old player's time of
    // 3 becomes 3 + 5 = 8 in the new one.
    EXPECT_EQ(made[0]->after->time, 8);
    EXPECT_EQ(slot->current(), made[0]);
    EXPECT_EQ(slot->generation(), 2);
    EXPECT_EQ(made[0]->calls, (std::vector<std::string>{"ready", "apply"}));
    // The still is asked for before the close, as the picture has to come from a player that is
    // still open.
    EXPECT_EQ(old->calls, (std::vector<std::string>{"still", "close"}));
}

TEST_F(PlayerReplacerTests, WithoutAReplacementNothingIsHandedOverButANewPlayerIsInstalled)
{
    auto call = replacing(std::nullopt);
    clock.advance(1);

    EXPECT_TRUE(answer(call));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->after, std::nullopt);
    EXPECT_FALSE(old->legacyAsked);
    EXPECT_EQ(old->calls, std::vector<std::string>{"close"}) << "no still is made";
    EXPECT_EQ(slot->current(), made[0]);
    EXPECT_EQ(slot->take(), **recording);
}

// Both calls wait at the same time, each for its own player, and one second wakes both. The first
// finds that a newer call exists and closes what it made, so the slot gets one put and ends at
// generation 2, not 3.
TEST_F(PlayerReplacerTests, OfTwoQuickReplacesTheNewestWinsAndTheFirstClosesItsPlayer)
{
    auto first = replacing(std::nullopt);
    auto second = replacing(std::nullopt);
    ASSERT_EQ(made.size(), 2u);
    clock.advance(1);

    EXPECT_FALSE(answer(first));
    EXPECT_TRUE(answer(second));
    EXPECT_TRUE(made[0]->isClosed());
    EXPECT_FALSE(made[1]->isClosed());
    EXPECT_EQ(slot->current(), made[1]);
    EXPECT_EQ(slot->generation(), 2);
    EXPECT_TRUE(old->isClosed());
}

TEST_F(PlayerReplacerTests, AGivenUpCallLeavesTheSlotAndTheOldPlayerAsTheyWere)
{
    struct Case {
        const char* name;
        std::function<void(ReplacerFixture&, const AsyncKit::TaskHandle<bool>&)> whileReady;
    };
    const std::vector<Case> cases{
        {"the editor finishes", [](ReplacerFixture& f, const auto&) { f.replacer->finish(); }},
        {"the recording is removed", [](ReplacerFixture& f, const auto&) { *f.recording = std::nullopt; }},
        {"the calling task is cancelled", [](ReplacerFixture&, const auto& call) { call.cancel(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, because a finished replacer or a removed recording would
        // carry over into the next.
        ReplacerFixture f;
        auto call = f.replacing(std::nullopt);
        ASSERT_EQ(f.made.size(), 1u);
        // Makes sure the case acts in the middle of the wait. The replacer has to look again after
        // ready(), since what held when it started may no longer hold.
        ASSERT_EQ(f.clock.sleeperCount(), 1u) << "waiting for ready()";
        c.whileReady(f, call);
        f.clock.advance(1);

        EXPECT_FALSE(f.answer(call));
        EXPECT_TRUE(f.made[0]->isClosed());
        // There is no apply between the two: a player that is given up is closed without being set
        // up.
        EXPECT_EQ(f.made[0]->calls, (std::vector<std::string>{"ready", "close"}));
        EXPECT_EQ(f.slot->current(), f.old);
        EXPECT_EQ(f.slot->generation(), 1);
        EXPECT_FALSE(f.old->isClosed());
    }
}

TEST_F(PlayerReplacerTests, AFinishedReplacerOrAnEmptySlotMakesNoPlayer)
{
    slot->clear();
    EXPECT_FALSE(answer(replacing(VideoReplacement{1, 1, std::nullopt})));
    replacer->finish();
    EXPECT_FALSE(answer(replacing(std::nullopt)));
    EXPECT_TRUE(made.empty());
    // The number stands at 3 after two refused replaces with finish() between them, though no
    // player was made.
    EXPECT_EQ(replacer->latest(), 3);
}
