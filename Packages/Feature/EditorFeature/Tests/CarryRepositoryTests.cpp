/*
 * Drives a real CarryRepository through hand-set buttons, a test clock and a hand-kept list of
 * takes, and checks what its three streams tell. A test begins a carry, changes the buttons or the
 * list, then moves the clock on, since the repository looks at the buttons at ticks 0.03 seconds
 * apart. Readers collect what each stream sends on the main executor, so that executor has to be
 * drained before their values are compared. The later tests cover the guest stream, which joins
 * the carried id with the list of takes.
 */
#include <EditorFeature/Data/Repository/CarryRepository.h>

#include <AsyncKit/AsyncKit.h>
#include <FoundationKit/Log.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;

namespace {

// A test sets these fields by hand between steps of the clock. The button starts out held, so a
// carry lasts until the test lets it go or uses Escape.
struct StandInButtons final : PointerButtonsLocalDataSourcing {
    bool primary = true;
    bool escape = false;
    // Taps of Escape, each too short for `escape` to show at a tick.
    int taps = 0;
    bool isPrimaryDown() override { return primary; }
    bool isEscapeDown() override { return escape; }
    int escapePresses() override { return taps; }
};

// The keeper's list of takes and its stream; nothing else is asked of it here.
struct StandInRecordings final : RecordingsLocalDataSourcing {
    std::vector<RodeDid::Take> list;
    AsyncKit::Fanout<std::shared_ptr<const TakeKeeperKit::TakeKeeper::SharedTakes>> lists;

    void set(std::vector<RodeDid::Take> takes)
    {
        // The list is stored before it is sent, because shared() builds what goes out from `list`;
        // the other way round readers would get the previous one.
        list = std::move(takes);
        lists.send(shared());
    }
    // Wraps a fresh copy of each take at every call, so even an unchanged take comes with a new
    // pointer. Whoever wants to know whether a take changed has to compare values, not pointers.
    std::shared_ptr<const TakeKeeperKit::TakeKeeper::SharedTakes> shared() const
    {
        auto each = std::make_shared<TakeKeeperKit::TakeKeeper::SharedTakes>();
        for (const auto& take : list) each->push_back(std::make_shared<const RodeDid::Take>(take));
        return each;
    }

    std::optional<RodeDid::Take> take(const Uuid& id) const override
    {
        auto found = std::find_if(list.begin(), list.end(), [&](const auto& t) { return t.id == id; });
        return found == list.end() ? std::nullopt : std::optional(*found);
    }
    AsyncKit::AsyncStream<std::optional<RodeDid::Take>> takeStream(const Uuid&) const override { return {}; }
    const std::vector<RodeDid::Take>& takes() const override { return list; }
    AsyncKit::AsyncStream<std::shared_ptr<const TakeKeeperKit::TakeKeeper::SharedTakes>> takesStream() const override
    {
        // The current list is handed over as the stream's first value, so a reader that comes
        // after set() needs no further set() to know the takes.
        return lists.stream(AsyncKit::BufferingPolicy::newest(1), shared());
    }
    bool change(const Uuid&, RodeDid::Take) override { return false; }
    TakeKeeperKit::TakeKeeper::Replacement replace(const Uuid&, RodeDid::Take, std::optional<bool>) override
    {
        return {};
    }
    TakeKeeperKit::TakeKeeper::Replacement restore(const Uuid&, RodeDid::Take) override { return {}; }
    void add(RodeDid::Take, bool) override {}
    void rename(const Uuid&, const std::string&) override {}
    void trash(const Uuid&) override {}
    std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold() override { return nullptr; }
    void saveNow() override {}
    void save(const Uuid&) override {}
};

// Everything a reader received, read on the GUI thread.
template <class T>
struct Reader {
    // Shared with the task below, which holds its own pointer to it and so does not depend on the
    // Reader's address.
    std::shared_ptr<std::vector<T>> seen = std::make_shared<std::vector<T>>();
    AsyncKit::TaskHandle<void> task;

    explicit Reader(AsyncKit::AsyncStream<T> stream)
    {
        // The loop's test is about the end of the stream alone. Where T is itself an optional, a
        // nullopt that was sent arrives inside a filled `value` and is recorded like any other.
        task = AsyncKit::spawn(AsyncKit::mainExecutor(), [stream = std::move(stream), seen = seen]() mutable
                               -> AsyncKit::Task<void> {
            while (auto value = co_await stream.next()) seen->push_back(std::move(*value));
        });
        // Runs the new task up to its first wait, so the value a stream opens with is in `seen` as
        // soon as the constructor returns.
        AsyncKit::MainExecutor::shared().drain();
    }
    ~Reader()
    {
        // Cancelling comes first; the drain then lets the task wind up here, so a Reader in an
        // inner block has stopped listening before the test goes on.
        task.cancel();
        AsyncKit::MainExecutor::shared().drain();
    }
};

RodeDid::Take take(const char* name, double duration = 10)
{
    RodeDid::Take take;
    take.id = Uuid::random();
    take.name = name;
    take.duration = duration;
    return take;
}

// The first eight characters of the id, the form in which the repository's log lines name a
// recording.
std::string shortID(const Uuid& id)
{
    return id.toString().substr(0, 8);
}

class CarryRepositoryTest : public ::testing::Test {
protected:
    std::shared_ptr<StandInRecordings> recordings = std::make_shared<StandInRecordings>();
    std::shared_ptr<StandInButtons> buttons = std::make_shared<StandInButtons>();
    std::shared_ptr<AsyncKit::TestClock> clock = std::make_shared<AsyncKit::TestClock>();
    // Declared after the three objects it is given, since members are initialised in the order of
    // their declaration. It shares them with the test, which steers it through their fields.
    std::unique_ptr<CarryRepository> repository = std::make_unique<CarryRepository>(recordings, buttons, clock);
    Uuid a = Uuid::random();
    Uuid b = Uuid::random();

    void TearDown() override
    {
        // The repository goes first, then the drain runs what it left on the executor while the
        // buttons, the clock and the list still exist.
        repository.reset();
        AsyncKit::MainExecutor::shared().drain();
    }

    // Begins a carry and drains, so that readers have heard of it by the time the caller's next
    // line compares them.
    void carry(const Uuid& id)
    {
        repository->carry(id);
        AsyncKit::MainExecutor::shared().drain();
    }
};

using CarriedID = std::optional<Uuid>;

} // namespace

TEST_F(CarryRepositoryTest, ACarryBegunWithTheButtonUpIsLetGoAtTheFirstTick)
{
    FoundationKit::LogCapture log;
    Reader<CarriedID> carried(repository->carried());
    Reader<Released> released(repository->released());
    buttons->primary = false;
    carry(a);
    EXPECT_EQ(*carried.seen, (std::vector<CarriedID>{std::nullopt, a}));
    // The first tick falls at 0.03: after 0.029 nothing has been looked at yet, and the 0.001 that
    // follows reaches it.
    clock->advance(0.029);
    EXPECT_TRUE(released.seen->empty());
    clock->advance(0.001);
    // The flag tells how the carry ended: true when the button was let go, false when Escape gave
    // it up.
    EXPECT_EQ(*released.seen, (std::vector<Released>{{a, true}}));
    EXPECT_EQ(*carried.seen, (std::vector<CarriedID>{std::nullopt, a, std::nullopt}));
    EXPECT_TRUE(log.contains("app.vantrel.Vantrel.drag", "taken out of the list: " + shortID(a)));
    EXPECT_TRUE(log.contains("app.vantrel.Vantrel.drag", "let go: " + shortID(a)));
    EXPECT_EQ(clock->sleeperCount(), 0u) << "nothing is watched once the carry ended";
}

TEST_F(CarryRepositoryTest, EscapeWhileTheButtonIsHeldGivesTheCarryUp)
{
    FoundationKit::LogCapture log;
    Reader<Released> released(repository->released());
    carry(a);
    // Ten ticks of 0.03 pass with the button down and Escape up, and none of them ends the carry.
    clock->advance(0.3);
    EXPECT_TRUE(released.seen->empty()) << "held: the carry lasts";
    EXPECT_EQ(clock->sleeperCount(), 1u);
    buttons->escape = true;
    clock->advance(0.03);
    EXPECT_EQ(*released.seen, (std::vector<Released>{{a, false}}));
    EXPECT_TRUE(log.contains("app.vantrel.Vantrel.drag", "given up: " + shortID(a)));
}

TEST_F(CarryRepositoryTest, ATapOfEscapeBetweenTwoTicksGivesTheCarryUpAndTapsBeforeItBeganDoNot)
{
    Reader<Released> released(repository->released());
    // Two taps are on the counter when the carry begins, so 2 is its starting point and 3 means
    // one tap of its own. `escape` stays false throughout, which leaves the counter as the one
    // sign of the tap.
    buttons->taps = 2;
    carry(a);
    clock->advance(0.3);
    EXPECT_TRUE(released.seen->empty()) << "the taps before the carry are not its own";
    buttons->taps = 3;
    clock->advance(0.03);
    EXPECT_EQ(*released.seen, (std::vector<Released>{{a, false}}));
}

TEST_F(CarryRepositoryTest, CarryingAnotherMovesTheCarryWithoutAReleaseAndTheSameAgainSendsNothingNew)
{
    FoundationKit::LogCapture log;
    Reader<CarriedID> carried(repository->carried());
    Reader<Released> released(repository->released());
    carry(a);
    clock->advance(0.1);
    carry(b);
    // The id is already the carried one, so the stream stays silent, yet the call is still logged.
    // That is why `seen` holds b once while the count of log lines below is 2.
    carry(b);
    EXPECT_EQ(*carried.seen, (std::vector<CarriedID>{std::nullopt, a, b}));
    EXPECT_EQ(clock->sleeperCount(), 1u) << "one watch at a time";
    buttons->primary = false;
    clock->advance(0.03);
    // Recording a has no release of its own: the carry moved on to b, and b alone was let go.
    EXPECT_EQ(*released.seen, (std::vector<Released>{{b, true}}));
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const auto& line) {
                                return line.message == "taken out of the list: " + shortID(b);
                            }),
              2);
}

TEST_F(CarryRepositoryTest, ReadersStartFromTheMomentTheyCome)
{
    EXPECT_EQ(clock->sleeperCount(), 0u) << "nothing is watched while nothing is carried";
    {
        Reader<CarriedID> idle(repository->carried());
        EXPECT_EQ(*idle.seen, (std::vector<CarriedID>{std::nullopt}));
    }
    carry(a);
    {
        // A reader that comes in the middle of a carry starts with a itself, without the nullopt
        // that went before it.
        Reader<CarriedID> during(repository->carried());
        EXPECT_EQ(*during.seen, (std::vector<CarriedID>{a}));
    }
    buttons->primary = false;
    clock->advance(0.03);
    // Unlike the carried id, a release is an event and not a state, so this stream opens without a
    // first value.
    Reader<Released> late(repository->released());
    EXPECT_TRUE(late.seen->empty()) << "a release before the reader came is not told";
    EXPECT_EQ(clock->sleeperCount(), 0u);
}

TEST_F(CarryRepositoryTest, TheCarriedIDEndsBeforeTheReleaseIsSent)
{
    // One reader hears both, in the order they are sent.
    auto order = std::make_shared<std::vector<std::string>>();
    auto carriedStream = repository->carried();
    auto releasedStream = repository->released();
    // Two Readers would fill two separate lists and lose the order between the streams, so both
    // tasks write into one.
    auto watchCarried = AsyncKit::spawn(AsyncKit::mainExecutor(), [s = std::move(carriedStream), order]() mutable
                                        -> AsyncKit::Task<void> {
        while (auto value = co_await s.next()) order->push_back(*value ? "carried" : "none");
    });
    auto watchReleased = AsyncKit::spawn(AsyncKit::mainExecutor(), [s = std::move(releasedStream), order]() mutable
                                         -> AsyncKit::Task<void> {
        while (auto value = co_await s.next()) order->push_back("released");
    });
    AsyncKit::MainExecutor::shared().drain();
    carry(a);
    buttons->primary = false;
    clock->advance(0.03);
    // The first "none" is the value the stream opens with. The second has to stand before
    // "released", so that whoever acts on a release finds the carry already over.
    EXPECT_EQ(*order, (std::vector<std::string>{"none", "carried", "none", "released"}));
    watchCarried.cancel();
    watchReleased.cancel();
    AsyncKit::MainExecutor::shared().drain();
}

TEST_F(CarryRepositoryTest, TheGuestFollowsTheCarriedRecordingAndTheList)
{
    auto open = take("Open");
    auto guest = take("Guest", 12);
    guest.sound = RodeDid::Sound{true, false};
    recordings->set({open, guest});

    Reader<std::optional<CarriedGuest>> guests(repository->carriedGuest(open.id));
    // The takes are listed but nothing is carried yet, and so the stream opens with no guest.
    EXPECT_EQ(*guests.seen, (std::vector<std::optional<CarriedGuest>>{std::nullopt}));

    carry(guest.id);
    const CarriedGuest expected{guest.id, "Guest", 12, {false, true, false, std::nullopt}};
    ASSERT_EQ(guests.seen->size(), 2u);
    EXPECT_EQ(guests.seen->back(), expected);

    // A new list in which neither recording changed gives no new guest.
    recordings->set({open, guest, take("Third")});
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(guests.seen->size(), 2u);

    // The carried recording leaves the list.
    recordings->set({open});
    AsyncKit::MainExecutor::shared().drain();
    ASSERT_EQ(guests.seen->size(), 3u);
    // The button is still held, so the carry itself goes on; the guest ends because the list no
    // longer has its take.
    EXPECT_EQ(guests.seen->back(), std::nullopt);
}

TEST_F(CarryRepositoryTest, AnOpenRecordingTheKeeperDoesNotListHasNoGuest)
{
    auto guest = take("Guest");
    recordings->set({guest});
    // The open id is a random one that is not in the list. Carrying a listed take then gives no
    // guest, and no second nullopt either, as a value equal to the last is not sent again.
    Reader<std::optional<CarriedGuest>> guests(repository->carriedGuest(Uuid::random()));
    carry(guest.id);
    EXPECT_EQ(*guests.seen, (std::vector<std::optional<CarriedGuest>>{std::nullopt}));
}

TEST_F(CarryRepositoryTest, TheOpenRecordingCarriedOverItselfIsAGuestThatKnowsIt)
{
    auto open = take("Open");
    recordings->set({open});
    Reader<std::optional<CarriedGuest>> guests(repository->carriedGuest(open.id));
    carry(open.id);
    ASSERT_EQ(guests.seen->size(), 2u);
    ASSERT_TRUE(guests.seen->back());
    // The guest is still sent when it is the open recording itself; the flag leaves it to the
    // receiver to treat that case apart.
    EXPECT_TRUE(guests.seen->back()->carried.isOpen);
}

TEST_F(CarryRepositoryTest, AGuestReaderThatStopsEndsItsPipeline)
{
    auto open = take("Open");
    recordings->set({open});
    {
        Reader<std::optional<CarriedGuest>> guests(repository->carriedGuest(open.id));
        EXPECT_EQ(recordings->lists.readerCount(), 1u);
    }
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(recordings->lists.readerCount(), 0u);
    // With the reader gone, a new carry must not bring the reading of the list back to life.
    carry(open.id);
    EXPECT_EQ(recordings->lists.readerCount(), 0u);
}
