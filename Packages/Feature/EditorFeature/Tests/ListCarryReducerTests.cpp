/*
 * Drives ListCarryReducer through a TestStore: a test sends an internal action or yields into a
 * stream, then receives the follow-up actions in order with the state changes it expects. The
 * fixture's makeStore replaces three use cases with closures that log each request and keep the
 * stream continuations for the test to yield into. Time moves when a test advances a clock, so the
 * release and picture delays are stepped through exactly. The last test puts a real
 * CarryRepository, over fake buttons and recordings, behind the same use cases and delays one of
 * its two streams, to cover both arrival orders.
 */
#include <EditorFeature/Data/Mapper/CarriedMapper.h>
#include <EditorFeature/Data/Repository/CarryRepository.h>
#include <EditorFeature/Domain/UseCase/EditorUseCases.h>
#include <EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamCarriedGuestUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamReleasedUseCase.h>
#include <EditorFeature/UI/Carrying/ListCarryReducer.h>

#include <AsyncKit/AsyncKit.h>
#include <StoreKit/TestStore.h>

#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using List = ListCarryReducer;

namespace list_carry_reducer_tests {

// The recording each store's state is created with; the two below stand for other recordings. They
// differ in their first byte, so a mixed-up id fails the comparison.
const Uuid open{{0x0e}};
const Uuid first{{0x01}};
const Uuid second{{0x02}};

// Goes through the production mapper, so an expected view model equals what the reducer makes of
// the same guest. The 65 and the flags must match the guest yielded by hand in the first test.
CarriedViewModel viewOf(Uuid id, const char* name, bool isOpen = false)
{
    return CarriedViewModelMapper().map(CarriedGuest{id, name, 65, {false, true, isOpen, std::nullopt}});
}

// QImage leaves the pixels of a new image uninitialised, so tests make one picture, keep it in
// `pictures` and compare against that one instead of calling this again.
Picture pictureOf()
{
    return Picture{std::make_shared<const QImage>(8, 8, QImage::Format_ARGB32_Premultiplied)};
}

// The form in which a carried value reaches the reducer, already mapped. Tests send it directly to
// skip the stream, or receive it after yielding a guest.
List::Action carriedUpdated(std::optional<CarriedViewModel> carried)
{
    return List::Internal{List::CarriedUpdated{std::move(carried)}};
}

List::Action releasedUpdated(Uuid id, bool kept)
{
    return List::Internal{List::ReleasedUpdated{id, kept}};
}

// Follows each carried update, even one that changes nothing, and each picture that was really
// made; a missing picture does not bring it.
const List::Action listChanged = List::Delegate{List::Changed{}};

// The use case closures capture the fixture and write to these fields, so the fixture must outlive
// the store. Each test holds its store in a local, which goes first.
struct ListCarryReducerTest : testing::Test {
    // Points into the store made by makeStore: null before that call, and not to be used once the
    // store is gone.
    AsyncKit::TestClock* clock = nullptr;
    std::vector<Uuid> streamsAsked;
    int releaseStreams = 0;
    // Keeps order and duplicates, so a second request for the same recording shows up in the
    // comparison.
    std::vector<Uuid> picturesAsked;
    std::map<Uuid, Picture> pictures;
    // Seconds the picture takes to be made.
    double pictureTakes = 0;
    // Assigned when the reducer asks for the stream. A test must therefore send OnAppear and let
    // the request run before it yields here; the same holds for `releases`.
    AsyncKit::AsyncStream<std::optional<CarriedGuest>>::Continuation guests;
    AsyncKit::AsyncStream<Released>::Continuation releases;

    std::unique_ptr<TestStore<List>> makeStore()
    {
        auto store = std::make_unique<TestStore<List>>(List::State{open}, List{}, [this](DependencyValues& values) {
            values.set(StreamCarriedGuestUseCase{[this](Uuid id) -> AsyncKit::Task<AsyncKit::AsyncStream<std::optional<CarriedGuest>>> {
                streamsAsked.push_back(id);
                // Unbounded, so values yielded before the reducer gets round to reading are kept
                // and not dropped.
                auto [stream, continuation] = AsyncKit::AsyncStream<std::optional<CarriedGuest>>::makeStream(
                    AsyncKit::BufferingPolicy::unbounded());
                guests = continuation;
                // `stream` is a structured binding, which co_return does not move from by itself,
                // so the move is spelled out.
                co_return std::move(stream);
            }});
            values.set(StreamReleasedUseCase{[this]() -> AsyncKit::Task<AsyncKit::AsyncStream<Released>> {
                ++releaseStreams;
                auto [stream, continuation] = AsyncKit::AsyncStream<Released>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                releases = continuation;
                co_return std::move(stream);
            }});
            values.set(GetRecordingPictureUseCase{[this](Uuid id) -> AsyncKit::Task<std::optional<Picture>> {
                picturesAsked.push_back(id);
                // With zero the picture is answered without the clock moving. `clock` is read when
                // the request runs, after makeStore has set it.
                if (pictureTakes > 0) co_await clock->sleep(pictureTakes);
                auto found = pictures.find(id);
                co_return found == pictures.end() ? std::nullopt : std::optional(found->second);
            }});
        });
        clock = &store->clock();
        return store;
    }

    // Expects both flags after the scene ends. Where OnAppear was never sent, isObserving is
    // already false and only isFinished changes.
    static void finish(TestStore<List>& store)
    {
        store.send(List::Internal{List::SceneFinished{}}, [](auto& state) {
            state.isObserving = false;
            state.isFinished = true;
        });
    }
};

} // namespace list_carry_reducer_tests

using namespace list_carry_reducer_tests;

TEST_F(ListCarryReducerTest, TheStreamsStartOnceAndNeverAfterTheSceneEnds)
{
    auto store = makeStore();
    store->send(List::Internal{List::OnAppear{}}, [](auto& state) { state.isObserving = true; });
    // isObserving is already set, so this second appearance changes no state and must not ask for
    // the streams again; the counts below check that.
    store->send(List::Internal{List::OnAppear{}});
    // Moves no time, but lets the requests started by OnAppear run before their counts are read.
    store->clock().advance(0);
    EXPECT_EQ(streamsAsked, std::vector<Uuid>{open});
    EXPECT_EQ(releaseStreams, 1);

    // What the streams bring arrives mapped.
    guests.yield(CarriedGuest{first, "First", 65, {false, true, false, std::nullopt}});
    // One yielded guest leads to three actions: the mapped update, the word to the parent and the
    // picture result. `pictured` gains the id at once, before any picture is there.
    store->receive(carriedUpdated(viewOf(first, "First")), [](auto& state) {
        state.carried = viewOf(first, "First");
        state.lastCarried = state.carried;
        state.pictured = {first};
    });
    store->receive(listChanged);
    store->receive(List::Internal{List::PictureMade{first, std::nullopt}});
    releases.yield(Released{first, false});
    // A release that is not kept is recorded and reported just like a kept one; only the flag
    // differs.
    store->receive(releasedUpdated(first, false), [](auto& state) {
        state.released = Released{first, false};
        state.isReleaseRecent = true;
    });
    store->receive(List::Delegate{List::ReleasedReport{false, viewOf(first, "First")}});

    finish(*store);
    // isFinished now blocks a new start, so no state change is expected and the stream count stays
    // at one. The second that follows also outlasts the 0.4 s release time, and no ReleaseStale
    // comes after the scene's end.
    store->send(List::Internal{List::OnAppear{}});
    store->clock().advance(1);
    EXPECT_EQ(streamsAsked.size(), 1u);
}

TEST_F(ListCarryReducerTest, NothingCarriedAtFirstStillTellsTheParent)
{
    auto store = makeStore();
    // `carried` is empty already, so the state stays as it is, yet Changed must still follow. With
    // no recording there is no picture to ask for.
    store->send(carriedUpdated(std::nullopt));
    store->receive(listChanged);
    EXPECT_TRUE(picturesAsked.empty());
}

TEST_F(ListCarryReducerTest, EachRecordingsPictureIsAskedForOnce)
{
    pictures[second] = pictureOf();
    auto store = makeStore();
    store->send(carriedUpdated(viewOf(first, "First")), [](auto& state) {
        state.carried = viewOf(first, "First");
        state.lastCarried = state.carried;
        state.pictured = {first};
    });
    store->receive(listChanged);
    // No picture: nothing changes, nothing is told, and it is not asked again.
    store->receive(List::Internal{List::PictureMade{first, std::nullopt}});
    // Only `carried` is cleared. `lastCarried` and `pictured` outlive the carry, which is what
    // later releases and the ask-once rule depend on.
    store->send(carriedUpdated(std::nullopt), [](auto& state) { state.carried.reset(); });
    store->receive(listChanged);
    // Carrying the first again changes `carried` alone: `lastCarried` still equals it and
    // `pictured` still holds its id. No PictureMade follows, because no second request is made.
    store->send(carriedUpdated(viewOf(first, "First")), [](auto& state) { state.carried = viewOf(first, "First"); });
    store->receive(listChanged);

    store->send(carriedUpdated(viewOf(second, "Second")), [](auto& state) {
        state.carried = viewOf(second, "Second");
        state.lastCarried = state.carried;
        state.pictured.insert(second);
    });
    store->receive(listChanged);
    // A picture that was made is stored under its recording's id and, unlike a missing one,
    // followed by Changed.
    store->receive(List::Internal{List::PictureMade{second, pictures[second]}},
                   [&](auto& state) { state.pictures[second] = pictures[second]; });
    store->receive(listChanged);
    EXPECT_EQ(picturesAsked, (std::vector<Uuid>{first, second}));
}

TEST_F(ListCarryReducerTest, APictureThatComesAfterTheCarryEndedIsKept)
{
    pictures[first] = pictureOf();
    // Timeline: picture asked for at 0 s, carry ended and released at 0 s, release stale at 0.4 s,
    // picture ready at 1 s.
    pictureTakes = 1;
    auto store = makeStore();
    store->send(carriedUpdated(viewOf(first, "First")), [](auto& state) {
        state.carried = viewOf(first, "First");
        state.lastCarried = state.carried;
        state.pictured = {first};
    });
    store->receive(listChanged);
    store->send(carriedUpdated(std::nullopt), [](auto& state) { state.carried.reset(); });
    store->receive(listChanged);
    store->send(releasedUpdated(first, true), [](auto& state) {
        state.released = Released{first, true};
        state.isReleaseRecent = true;
    });
    // Found in the last carried: the carried one was cleared before the release came.
    store->receive(List::Delegate{List::ReleasedReport{true, viewOf(first, "First")}});
    store->clock().advance(0.4);
    store->receive(List::Internal{List::ReleaseStale{}}, [](auto& state) {
        state.released.reset();
        state.isReleaseRecent = false;
    });
    // 0.4 + 0.7 = 1.1 s, past the picture's 1 s. It is stored although nothing is carried and the
    // release has already been cleared.
    store->clock().advance(0.7);
    store->receive(List::Internal{List::PictureMade{first, pictures[first]}},
                   [&](auto& state) { state.pictures[first] = pictures[first]; });
    store->receive(listChanged);
}

TEST_F(ListCarryReducerTest, AReleaseOfARecordingNeverCarriedHereComesUpWithout)
{
    auto store = makeStore();
    // This id matches neither `carried` nor `lastCarried`, both empty here, so the report goes out
    // with no view model instead of being held back.
    store->send(releasedUpdated(second, true), [](auto& state) {
        state.released = Released{second, true};
        state.isReleaseRecent = true;
    });
    store->receive(List::Delegate{List::ReleasedReport{true, std::nullopt}});
    // A second release 0.3 s later holds it recent until 0.4 s after itself.
    store->clock().advance(0.3);
    // isReleaseRecent is already true, so only the release itself is replaced.
    store->send(releasedUpdated(first, false), [](auto& state) { state.released = Released{first, false}; });
    store->receive(List::Delegate{List::ReleasedReport{false, std::nullopt}});
    // The first release alone would go stale at 0.4 s. The second, at 0.3 s, moves that to 0.7 s:
    // at 0.69 s it is still recent, at 0.71 s the single ReleaseStale has come.
    store->clock().advance(0.39);
    EXPECT_TRUE(store->state().isReleaseRecent);
    store->clock().advance(0.02);
    store->receive(List::Internal{List::ReleaseStale{}}, [](auto& state) {
        state.released.reset();
        state.isReleaseRecent = false;
    });
}

TEST_F(ListCarryReducerTest, TheSceneEndWithinTheReleaseTimeKeepsTheRelease)
{
    auto store = makeStore();
    store->send(releasedUpdated(first, true), [](auto& state) {
        state.released = Released{first, true};
        state.isReleaseRecent = true;
    });
    store->receive(List::Delegate{List::ReleasedReport{true, std::nullopt}});
    store->clock().advance(0.2);
    finish(*store);
    // The clock reaches 1.2 s, well past the 0.4 s limit, but the scene's end stopped the wait, so
    // no ReleaseStale arrives and the release stays in the state.
    store->clock().advance(1);
    EXPECT_TRUE(store->state().isReleaseRecent);
    EXPECT_EQ(store->state().released, (Released{first, true}));
}

TEST_F(ListCarryReducerTest, TheOpenRecordingOverItsOwnEditorIsCarriedLikeAnyOther)
{
    auto store = makeStore();
    // Same id as the store's own recording, with isOpen set. The reducer makes no exception for
    // it: it is stored, told to the parent and asked for a picture as usual.
    const CarriedViewModel itself = viewOf(open, "Open", true);
    store->send(carriedUpdated(itself), [&](auto& state) {
        state.carried = itself;
        state.lastCarried = itself;
        state.pictured = {open};
    });
    store->receive(listChanged);
    store->receive(List::Internal{List::PictureMade{open, std::nullopt}});
    EXPECT_TRUE(store->state().carried->carried.isOpen);
    EXPECT_EQ(picturesAsked, std::vector<Uuid>{open});
}

namespace list_carry_reducer_tests {

// The primary button is held from the start, and a test ends the carry by setting `primary` to
// false. Escape never reports a press, so it cannot be what ends the carry.
struct ListCarryButtons final : PointerButtonsLocalDataSourcing {
    bool primary = true;
    bool isPrimaryDown() override { return primary; }
    bool isEscapeDown() override { return false; }
    int escapePresses() override { return 0; }
};

// The keeper's list of takes and its stream; nothing else is asked of it here.
struct ListCarryRecordings final : RecordingsLocalDataSourcing {
    // Filled by the test before the repository is made. Nothing is sent through `lists`
    // afterwards, so later edits here would not reach a stream already handed out.
    std::vector<RodeDid::Take> list;
    AsyncKit::Fanout<std::shared_ptr<const TakeKeeperKit::TakeKeeper::SharedTakes>> lists;

    std::shared_ptr<const TakeKeeperKit::TakeKeeper::SharedTakes> shared() const
    {
        // Copies every take, so a snapshot handed out stays as it was even if `list` changes.
        auto each = std::make_shared<TakeKeeperKit::TakeKeeper::SharedTakes>();
        for (const auto& take : list) each->push_back(std::make_shared<const RodeDid::Take>(take));
        return each;
    }
    std::optional<RodeDid::Take> take(const Uuid& id) const override
    {
        for (const auto& take : list)
            if (take.id == id) return take;
        return std::nullopt;
    }
    AsyncKit::AsyncStream<std::optional<RodeDid::Take>> takeStream(const Uuid&) const override { return {}; }
    const std::vector<RodeDid::Take>& takes() const override { return list; }
    AsyncKit::AsyncStream<std::shared_ptr<const TakeKeeperKit::TakeKeeper::SharedTakes>> takesStream() const override
    {
        return lists.stream(AsyncKit::BufferingPolicy::newest(1), shared());
    }
    // The writing calls from here on do nothing and answer with false, an empty result or null, so
    // the recordings stay exactly as the test set them.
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

// A stream handed on a little late, each value after `seconds` on the clock: one of the two streams of a
// carry made slower than the other.
template <class T>
AsyncKit::AsyncStream<T> listCarryLate(AsyncKit::AsyncStream<T> source, std::shared_ptr<AsyncKit::Clock> clock,
                                       double seconds)
{
    // A pump task reads the source and feeds this second stream. A delay of zero goes through the
    // same loop, so all variants take the same path.
    auto [stream, continuation] = AsyncKit::AsyncStream<T>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    auto task = AsyncKit::spawn(AsyncKit::mainExecutor(), [source = std::move(source), continuation = continuation, clock,
                                                           seconds]() mutable -> AsyncKit::Task<void> {
        while (auto next = co_await source.next()) {
            // Sleeps before each value in turn, so delays add up: two values waiting together come
            // out at 0.01 s and 0.02 s. Order is kept. A sleep that returns false ends the loop,
            // and the value in hand is dropped.
            if (!co_await clock->sleep(seconds)) break;
            continuation.yield(std::move(*next));
        }
        continuation.finish();
    });
    // Once the reader is done with the delayed stream, the pump is cancelled; otherwise it would
    // go on waiting for the source.
    continuation.onTermination([task] { task.cancel(); });
    return std::move(stream);
}

// A free coroutine with parameters by value: they are copied into its frame and last across the
// co_await. Captures of a coroutine lambda would last only as long as the lambda object.
AsyncKit::Task<AsyncKit::AsyncStream<std::optional<CarriedGuest>>> listCarryLateGuests(
    StreamCarriedGuestUseCase live, Uuid id, std::shared_ptr<AsyncKit::Clock> clock, double seconds)
{
    auto stream = co_await live.execute(id);
    co_return listCarryLate(std::move(stream), std::move(clock), seconds);
}

AsyncKit::Task<AsyncKit::AsyncStream<Released>> listCarryLateReleases(StreamReleasedUseCase live,
                                                                      std::shared_ptr<AsyncKit::Clock> clock,
                                                                      double seconds)
{
    auto stream = co_await live.execute();
    co_return listCarryLate(std::move(stream), std::move(clock), seconds);
}

} // namespace list_carry_reducer_tests

// The repository clears the carried recording and then tells the release, on two streams: whichever reaches
// the reducer first, the parent hears of one kept release with the recording's view model.
TEST(ListCarryReducer, ACarryFromTheRealRepositoryEndsInOneKeptRelease)
{
    // At most one stream is late at a time. The 0.01 s delay is shorter than each clock step below
    // (0.02 and 0.05 s), so a late value still arrives within its step.
    struct Variant {
        const char* name;
        double guestsLate;
        double releasesLate;
    };
    for (const Variant& variant : {Variant{"as they come", 0, 0}, Variant{"the carried recording late", 0.01, 0},
                                   Variant{"the release late", 0, 0.01}}) {
        SCOPED_TRACE(variant.name);
        auto recordings = std::make_shared<ListCarryRecordings>();
        RodeDid::Take openTake;
        openTake.id = open;
        openTake.name = "Open";
        openTake.duration = 30;
        RodeDid::Take carriedTake;
        carriedTake.id = first;
        carriedTake.name = "Carried";
        carriedTake.duration = 12;
        recordings->list = {openTake, carriedTake};
        auto buttons = std::make_shared<ListCarryButtons>();
        // Separate from the store's own clock, which this test never advances. The 0.4 s release
        // time therefore never runs out, and no ReleaseStale mixes with the actions counted below.
        auto repositoryClock = std::make_shared<AsyncKit::TestClock>();
        auto repository = std::make_shared<CarryRepository>(recordings, buttons, repositoryClock);
        const EditorUseCases live = EditorUseCases::live(nullptr, repository, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                         recordings, buttons, nullptr, nullptr, nullptr, nullptr, {},
                                                         std::nullopt);
        // Built from the same two takes the repository is given, so the relation between carried
        // and open recording is worked out by the mapper, not written by hand.
        const CarriedViewModel expected = CarriedViewModelMapper().map(
            CarriedGuest{first, "Carried", carriedTake.length(), CarriedMapper::map(carriedTake, openTake)});
        {
            // The enclosing block destroys the store before the repository pointer is reset at the
            // end of the round.
            TestStore<List> store(List::State{open}, List{}, [&](DependencyValues& values) {
                // Must come before the sets below, which replace the injected versions of these
                // three use cases; in the other order the delays would be lost.
                live.inject(values);
                values.set(StreamCarriedGuestUseCase{[&variant, live, repositoryClock](Uuid id) {
                    return listCarryLateGuests(live.streamCarriedGuest, id, repositoryClock, variant.guestsLate);
                }});
                values.set(StreamReleasedUseCase{[&variant, live, repositoryClock] {
                    return listCarryLateReleases(live.streamReleased, repositoryClock, variant.releasesLate);
                }});
                values.set(GetRecordingPictureUseCase{[](Uuid) -> AsyncKit::Task<std::optional<Picture>> { co_return std::nullopt; }});
            });
            store.send(List::Internal{List::OnAppear{}}, [](auto& state) { state.isObserving = true; });
            // Nothing is carried yet: whatever the streams say of that first is not this test's matter.
            repositoryClock->advance(0.02);
            // The 0.02 s step outlasts the 0.01 s delay, so a held-back first value comes through
            // now and is skipped. Left over, it would stand ahead of the update expected after
            // carry().
            AsyncKit::MainExecutor::shared().drain();
            store.skipReceived();

            repository->carry(first);
            repositoryClock->advance(0.02);
            store.receive(carriedUpdated(expected), [&](auto& state) {
                state.carried = expected;
                state.lastCarried = expected;
                state.pictured = {first};
            });
            store.receive(listChanged);
            store.receive(List::Internal{List::PictureMade{first, std::nullopt}});

            // Letting go of the button ends the carry. The step that follows gives the repository
            // time to notice and a late stream time to deliver.
            buttons->primary = false;
            repositoryClock->advance(0.05);
            // Stops as soon as four actions are pending. The limit of ten turns makes a missing
            // action fail the assertion below instead of looping forever.
            for (int turn = 0; turn < 10 && store.pending().size() < 4; ++turn) AsyncKit::MainExecutor::shared().drain();
            // A copy, because each receive takes an action out of the store while the loop is
            // still walking the list.
            const std::vector<List::Action> arrived = store.pending();
            // The four are the cleared carry, its Changed, the release and its report. Their order
            // depends on the variant, so the loop picks the expectation by action, not by
            // position.
            ASSERT_EQ(arrived.size(), 4u);
            int reports = 0;
            bool releaseFirst = false;
            for (std::size_t i = 0; i < arrived.size(); ++i) {
                const List::Action& action = arrived[i];
                if (action == carriedUpdated(std::nullopt)) {
                    store.receive(action, [](auto& state) { state.carried.reset(); });
                } else if (action == releasedUpdated(first, true)) {
                    // True only if the release is the very first arrival. With the carried stream
                    // late it is at index 0; with the release late the cleared carry is there
                    // instead.
                    releaseFirst = releaseFirst || i == 0;
                    store.receive(action, [](auto& state) {
                        state.released = Released{first, true};
                        state.isReleaseRecent = true;
                    });
                } else if (const auto* report = StoreKit::match<List::Delegate, List::ReleasedReport>(action)) {
                    ++reports;
                    // Must name the recording in either order: from `carried` if the release comes
                    // first, from `lastCarried` if the carry was already cleared.
                    EXPECT_EQ(*report, (List::ReleasedReport{true, expected}));
                    store.receive(action);
                } else {
                    // Whatever is left has to be the Changed of the cleared carry; any other
                    // action fails here.
                    store.receive(listChanged);
                }
            }
            EXPECT_EQ(reports, 1);
            // These two checks prove that the delays really produced both orders. The undelayed
            // variant may arrive either way, so its order is not checked.
            if (variant.guestsLate > 0) EXPECT_TRUE(releaseFirst);
            if (variant.releasesLate > 0) EXPECT_FALSE(releaseFirst);
            store.send(List::Internal{List::SceneFinished{}}, [](auto& state) {
                state.isObserving = false;
                state.isFinished = true;
            });
        }
        repository.reset();
        // The main executor is shared by all rounds, so work still queued gets its turn here
        // before the next variant starts.
        AsyncKit::MainExecutor::shared().drain();
    }
}
