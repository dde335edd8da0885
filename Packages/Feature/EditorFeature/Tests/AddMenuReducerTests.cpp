#include <EditorFeature/Domain/UseCase/AddAngleUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseFileUseCase.h>
#include <EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamAngleCandidatesUseCase.h>
#include <EditorFeature/UI/AddMenu/AddMenuReducer.h>

#include <AsyncKit/Executor.h>
#include <StoreKit/Store.h>
#include <StoreKit/TestStore.h>
#include <TestSupport.h>

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;

// Inside a namespace of their own, tests and all: twelve test files share a unit.
namespace add_menu_reducer_tests {

using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Menu = AddMenuReducer;
using Candidates = std::vector<AngleCandidate>;
using CandidatesStream = AsyncKit::AsyncStream<Candidates>;

// The first byte is what `named` shows, so these appear in `calls` as 0E, A1, A2 and A3. A new id
// needs a first byte of its own.
const Uuid openId{{0x0E}};
const Uuid firstId{{0xA1}};
const Uuid secondId{{0xA2}};
const Uuid silentId{{0xA3}};
const std::filesystem::path chosenFile = "/videos/side.mov";

// Sound goes in twice, as the candidate's own flag and in its facts, so that the two agree.
AngleCandidate angleCandidate(Uuid id, std::string name, bool hasSound = true)
{
    return AngleCandidate{id, std::move(name), 12, RecordingSourceKind::camera, std::nullopt, hasSound,
                          Carried::Recording{false, hasSound, false, std::nullopt}};
}

// The state and the update action hold mapped parts, not candidates, so expectations go through
// the same mapper.
std::vector<AngleCandidatePart> parts(const Candidates& list)
{
    std::vector<AngleCandidatePart> mapped;
    for (const auto& candidate : list) mapped.push_back(AngleCandidatePartMapper{}.map(candidate));
    return mapped;
}

// Two calls give two different images. A test that expects a still in the state must use the very
// one it put in `stills`.
Picture menuStill()
{
    return Picture{std::make_shared<const QImage>(QSize(4, 3), QImage::Format_ARGB32_Premultiplied)};
}

// What the reducer's relaid step must have made of the state.
void relay(Menu::State& s)
{
    // Reads the whole state, so a closure must set its fields first and call this last; otherwise
    // the expected view shows the old values.
    s.view = AddMenuViewModelMapper{}.map(
        AddMenuViewInput{s.part, s.input, s.candidates, s.pictures, s.showsAdd, s.isChoosing});
}

// Takes a tap such as AddTapped straight from the tests: the argument converts to View, and the
// return converts View to Action. The language won't chain two such conversions in one step.
Menu::Action view(Menu::View action)
{
    return action;
}
Menu::Action internal(Menu::Internal action)
{
    return action;
}
// What the menu tells its surroundings when the choice isn't its own to carry out.
Menu::Action chosen(AddChoice choice)
{
    return Menu::Delegate{Menu::Chosen{choice}};
}
Menu::Action updated(const Candidates& list)
{
    return Menu::Internal{Menu::CandidatesUpdated{parts(list)}};
}
// The part's angle count and the receiving state are set apart, since the item is judged by the
// first and the rows by the second.
Menu::Action laid(int angleCount, Receiving receiving, bool anglingHere = false)
{
    return Menu::Internal{Menu::Laid{AddMenuPart{angleCount}, AddMenuInput{receiving, anglingHere}}};
}
// No angles out of five, nothing being put in and no angle on its way, so nothing here refuses a
// row.
const Receiving roomy{0, 5, false, false};

// The stream is taken by value and so lives in the coroutine's frame until the task hands it over.
// By reference it could be gone before the task ran.
AsyncKit::Task<CandidatesStream> candidatesHandedOver(CandidatesStream stream)
{
    co_return std::move(stream);
}

// Stand-ins writing down each call in order: the candidates stream fed by the test; stills answering at once
// (or none); the open panel answering `choice` a second later; the add-angle call answering after
// `addSeconds` on the test clock, counted only when that wait was not cut short.
struct AddMenuReducerTest : testing::Test {
    AsyncKit::TestClock* clock = nullptr;
    std::vector<std::string> calls;
    int streamsOpened = 0;
    int streamsEnded = 0;
    // Empty until the stream is opened, so a test waits for it before yielding a list.
    std::optional<CandidatesStream::Continuation> feed;
    std::map<Uuid, Picture> stills;
    std::optional<std::filesystem::path> choice = chosenFile;
    // At zero the call ends without the clock being advanced.
    double addSeconds = 0;
    std::vector<std::string> added;

    // The first two hex digits of the id, that is, its first byte.
    static std::string named(Uuid id) { return id.toString().substr(0, 2); }

    void prepare(DependencyValues& values)
    {
        values.set(StreamAngleCandidatesUseCase{[this](Uuid id) {
            calls.push_back("stream for " + named(id));
            // Unbounded, so that lists yielded before the reducer takes them are kept rather than
            // dropped.
            auto [stream, continuation] = CandidatesStream::makeStream(AsyncKit::BufferingPolicy::unbounded());
            ++streamsOpened;
            // Lets a test see that the reducer let go of the stream, which no state shows.
            continuation.onTermination([this] { ++streamsEnded; });
            feed = continuation;
            return candidatesHandedOver(std::move(stream));
        }});
        values.set(GetRecordingPictureUseCase{[this](Uuid id) -> AsyncKit::Task<std::optional<Picture>> {
            calls.push_back("still of " + named(id));
            const auto found = stills.find(id);
            // An id without a still is answered with none, and the reducer still receives that
            // answer as an action.
            co_return found == stills.end() ? std::nullopt : std::optional(found->second);
        }});
        values.set(ChooseFileUseCase{[this](PickedFileKind kind) -> AsyncKit::Task<std::optional<std::filesystem::path>> {
            calls.push_back(kind == PickedFileKind::angleVideo ? "panel for an angle video" : "another panel");
            // Leaves the panel open until the clock moves on by a second. `choice` is read after
            // the wait, so a test may set it up to that moment.
            co_await clock->sleep(1);
            co_return choice;
        }});
        values.set(AddAngleUseCase{[this](Guest guest, Uuid recording, std::optional<double> at,
                                          bool showImmediately) -> AsyncKit::Task<AngleOutcome> {
            // A guest is either a file, written down by its file name, or a recording, written
            // down by its id.
            const auto* file = std::get_if<Guest::File>(&guest.value);
            const std::string what = file ? file->file.filename().string()
                                          : named(std::get<Guest::Recording>(guest.value).id);
            calls.push_back("add " + what + " to " + named(recording) + (at ? " at a time" : "") +
                            (showImmediately ? ", shown" : ""));
            // The sleep gives false when it is cut short. A cancelled call therefore stands in
            // `calls` but not in `added`, and that difference is what shows whether an angle was
            // dropped.
            const bool waited = co_await clock->sleep(addSeconds);
            if (waited) added.push_back(what);
            co_return AngleOutcome::linedUp;
        }});
    }

    std::unique_ptr<TestStore<Menu>> makeStore()
    {
        auto store = std::make_unique<TestStore<Menu>>(Menu::State::make(openId), Menu{},
                                                       [this](DependencyValues& values) { prepare(values); });
        // A new store brings a new clock, so the pointer is moved along with it.
        clock = &store->clock();
        return store;
    }

    // Laid with room, two candidates listed (their stills asked), the popover on the picker.
    std::unique_ptr<TestStore<Menu>> pickerStore(const Candidates& list)
    {
        auto store = makeStore();
        store->send(laid(0, roomy), [](auto& s) {
            s.part = {0};
            s.input = AddMenuInput{roomy, false};
            relay(s);
        });
        store->send(updated(list), [&](auto& s) {
            s.candidates = parts(list);
            // Expects a still to be asked for each listed candidate at once, so the list must not
            // be longer than Menu::askedAhead.
            for (const auto& c : list) s.asked.insert(c.id);
            relay(s);
        });
        // The answers come in the order of the list, and without a picture, so `stills` must hold
        // none for these candidates.
        for (const auto& c : list) store->receive(internal(Menu::CandidatePicture{c.id, std::nullopt}), relay);
        store->send(view(Menu::AddTapped{}), [](auto& s) {
            s.showsAdd = true;
            relay(s);
        });
        store->send(view(Menu::AngleTapped{}), [](auto& s) {
            s.isChoosing = true;
            relay(s);
        });
        // Drops the asked stills, leaving a test with just the calls it causes itself.
        calls.clear();
        return store;
    }

    // Both flags go down together; were isChoosing left up, the next opening would land on the
    // picker.
    static void closedAndRelaid(Menu::State& s)
    {
        s.showsAdd = false;
        s.isChoosing = false;
        relay(s);
    }
};

// A tap is looked up in the view. Before the first mapping it has no items and no rows, so the
// first two taps change nothing; opening the popover maps the view, and the angle item is then
// there to be tapped.
TEST_F(AddMenuReducerTest, TapsBeforeTheFirstLayingFindNothingThenTheAngleItemCountsAgainstFive)
{
    auto store = makeStore();
    store->send(view(Menu::AngleTapped{}));
    store->send(view(Menu::CandidateTapped{firstId}));
    store->send(view(Menu::AddTapped{}), [](auto& s) {
        s.showsAdd = true;
        relay(s);
    });
    ASSERT_EQ(store->state().view.items.size(), 4u);
    EXPECT_FALSE(store->state().view.items[0].isDimmed);
    store->send(view(Menu::AngleTapped{}), [](auto& s) {
        s.isChoosing = true;
        relay(s);
    });
    EXPECT_TRUE(calls.empty());
}

// The angle item is dimmed with all the angles, or while an angle is added here; a tap on it stays on the items.
// An angle added elsewhere leaves the item, but refuses every row.
TEST_F(AddMenuReducerTest, AnglingIsRefusedWhenFullOrBusy)
{
    struct Case {
        const char* name;
        int angleCount;
        Receiving receiving;
        bool anglingHere;
        bool opensPicker;
    };
    // The last two differ in anglingHere alone: the same angle on its way dims the item in one and
    // leaves the picker open to a tap in the other.
    const std::vector<Case> cases{
        {"five angles", 5, Receiving{5, 5, false, false}, false, false},
        {"angling here", 1, Receiving{1, 5, false, true}, true, false},
        {"angling elsewhere", 1, Receiving{1, 5, false, true}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all the cases, so calls left by the one before must go.
        calls.clear();
        auto store = makeStore();
        const Candidates list{angleCandidate(firstId, "Side")};
        store->send(laid(c.angleCount, c.receiving, c.anglingHere), [&](auto& s) {
            s.part = {c.angleCount};
            s.input = AddMenuInput{c.receiving, c.anglingHere};
            relay(s);
        });
        store->send(updated(list), [&](auto& s) {
            s.candidates = parts(list);
            s.asked = {firstId};
            relay(s);
        });
        store->receive(internal(Menu::CandidatePicture{firstId, std::nullopt}), relay);
        store->send(view(Menu::AddTapped{}), [](auto& s) {
            s.showsAdd = true;
            relay(s);
        });
        EXPECT_EQ(store->state().view.items[0].isDimmed, !c.opensPicker);
        if (!c.opensPicker) {
            // Without a closure the tap must change nothing: the popover stays open on its items.
            store->send(view(Menu::AngleTapped{}));
            continue;
        }
        store->send(view(Menu::AngleTapped{}), [](auto& s) {
            s.isChoosing = true;
            relay(s);
        });
        EXPECT_EQ(store->state().view.picker.rows.at(0).detail, "Wait · a video track is being added");
        store->send(view(Menu::CandidateTapped{firstId}));
        // The one call is the still asked for by the list. The tap on the refused row added
        // nothing.
        EXPECT_EQ(calls, (std::vector<std::string>{"still of A1"}));
    }
}

TEST_F(AddMenuReducerTest, ASilentCandidateIsAddedAsARecordingOfThisOne)
{
    auto store = pickerStore({angleCandidate(firstId, "Side"), angleCandidate(silentId, "Quiet", false)});
    // Silence turns the detail into a warning but doesn't stop the choice.
    const auto& row = store->state().view.picker.rows.at(1);
    EXPECT_TRUE(row.isChoosable);
    EXPECT_TRUE(row.detailIsWarning);
    store->send(view(Menu::CandidateTapped{silentId}), closedAndRelaid);
    // The add call runs as an effect and needn't have ended when `send` returns, hence the wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !added.empty(); }));
    // No " at a time" in the text: the call is given no position, and is asked to show the angle
    // at once.
    EXPECT_EQ(calls, (std::vector<std::string>{"add A3 to 0E, shown"}));
    EXPECT_EQ(added, (std::vector<std::string>{"A3"}));
}

TEST_F(AddMenuReducerTest, AnUnknownIdChangesNothingAndAddsNothing)
{
    auto store = pickerStore({angleCandidate(firstId, "Side")});
    // The id is not in the list, so the popover stays open and no call is made.
    store->send(view(Menu::CandidateTapped{secondId}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(AddMenuReducerTest, AddWhilePickingClosesAndTheNextAddShowsTheItems)
{
    auto store = pickerStore({angleCandidate(firstId, "Side")});
    // The add button toggles. Closing also leaves the picker, so the next tap opens on the items,
    // and a dismissal ends in the same state as the tap.
    store->send(view(Menu::AddTapped{}), closedAndRelaid);
    store->send(view(Menu::AddTapped{}), [](auto& s) {
        s.showsAdd = true;
        relay(s);
    });
    store->send(view(Menu::AddDismissed{}), closedAndRelaid);
}

TEST_F(AddMenuReducerTest, SoundZoomAndMediaCloseThePopoverAndGoToTheTimeline)
{
    for (const auto& [tap, choice] : std::vector<std::pair<Menu::View, AddChoice>>{
             {Menu::SoundTapped{}, AddChoice::sound},
             {Menu::ZoomTapped{}, AddChoice::zoom},
             {Menu::MediaTapped{}, AddChoice::media}}) {
        // A store per choice, as each tap starts from a popover just opened. The state closes
        // first, and the choice goes out after it as an action of its own.
        auto store = makeStore();
        store->send(view(Menu::AddTapped{}), [](auto& s) {
            s.showsAdd = true;
            relay(s);
        });
        store->send(view(tap), closedAndRelaid);
        store->receive(chosen(choice));
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(AddMenuReducerTest, AChosenVideoFileIsAddedAndACancelledPanelAddsNothing)
{
    auto store = pickerStore({angleCandidate(firstId, "Side")});
    store->send(view(Menu::FileTapped{}), closedAndRelaid);
    // The clock may move only once the panel is asleep on it. A sleep that began after the advance
    // would wait for another second that never comes.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return clock->sleeperCount() == 1; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"panel for an angle video"}));
    store->clock().advance(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"panel for an angle video", "add side.mov to 0E, shown"}));

    choice.reset();
    calls.clear();
    // The popover is already closed, so no change is expected, yet the panel opens again. With no
    // file chosen the add call never begins, and `added` keeps just the first file.
    store->send(view(Menu::FileTapped{}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return clock->sleeperCount() == 1; }));
    store->clock().advance(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"panel for an angle video"}));
    EXPECT_EQ(added, (std::vector<std::string>{"side.mov"}));
}

// The stream opens with the first appearance, once, and never after the scene finished; each still is asked for
// by the first list that holds its candidate, and a returning candidate shows the still it had.
TEST_F(AddMenuReducerTest, OneStreamAndOneStillPerCandidateInTheMenusLife)
{
    auto store = makeStore();
    const Picture side = menuStill();
    stills[firstId] = side;
    store->send(view(Menu::OnAppear{}), [](auto& s) { s.isObserving = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return feed.has_value(); }));
    store->send(view(Menu::OnAppear{}));
    // Runs what is still queued, so that a second stream, if one were opened, would be counted
    // before the check.
    StoreKit::detail::drainMainExecutor();
    EXPECT_EQ(streamsOpened, 1);

    // An empty list is still an update and maps the view again, but asks for no stills.
    feed->yield({});
    store->receive(updated({}), relay);
    EXPECT_EQ(calls, (std::vector<std::string>{"stream for 0E"}));

    const Candidates both{angleCandidate(firstId, "Side"), angleCandidate(secondId, "Top")};
    feed->yield(both);
    store->receive(updated(both), [&](auto& s) {
        s.candidates = parts(both);
        s.asked = {firstId, secondId};
        relay(s);
    });
    store->receive(internal(Menu::CandidatePicture{firstId, side}), [&](auto& s) {
        s.pictures[firstId] = side;
        relay(s);
    });
    store->receive(internal(Menu::CandidatePicture{secondId, std::nullopt}), relay);

    // The first candidate leaves the list, while `asked` and `pictures` keep what they hold for
    // it. That is how it returns below with its still and without a second request.
    const Candidates second{angleCandidate(secondId, "Top")};
    feed->yield(second);
    store->receive(updated(second), [&](auto& s) {
        s.candidates = parts(second);
        relay(s);
    });
    feed->yield(both);
    store->receive(updated(both), [&](auto& s) {
        s.candidates = parts(both);
        relay(s);
    });
    EXPECT_EQ(store->state().view.picker.rows.at(0).picture, side);
    EXPECT_EQ(calls, (std::vector<std::string>{"stream for 0E", "still of A1", "still of A2"}));

    // Ending the scene sets isObserving back to false, which alone would let the next appearance
    // open a stream. isFinished is what holds it shut.
    store->send(internal(Menu::SceneFinished{}), [](auto& s) {
        s.isObserving = false;
        s.isFinished = true;
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return streamsEnded == 1; }));
    store->send(view(Menu::OnAppear{}));
    StoreKit::detail::drainMainExecutor();
    EXPECT_EQ(streamsOpened, 1);
}

// A long library: the first list asks the stills of the picker's first rows only; the rows the picker shows ask
// theirs, each once.
TEST_F(AddMenuReducerTest, ALongListAsksTheFirstRowsStillsAndTheRestAsThePickerShowsThem)
{
    auto store = makeStore();
    Candidates many;
    // First bytes run from 0x10 to 0x37, so the forty names written to `calls` are all different.
    for (int i = 0; i < 40; ++i) many.push_back(angleCandidate(Uuid{{std::uint8_t(0x10 + i)}}, "Take " + std::to_string(i)));
    store->send(updated(many), [&](auto& s) {
        s.candidates = parts(many);
        // Only the first askedAhead ids count as asked, though all forty candidates are in the
        // state.
        for (std::size_t i = 0; i < Menu::askedAhead; ++i) s.asked.insert(many[i].id);
        relay(s);
    });
    for (std::size_t i = 0; i < Menu::askedAhead; ++i)
        store->receive(internal(Menu::CandidatePicture{many[i].id, std::nullopt}), relay);
    EXPECT_EQ(calls.size(), Menu::askedAhead);
    EXPECT_EQ(calls.back(), "still of " + named(many[Menu::askedAhead - 1].id));
    calls.clear();

    // Rows 10 to 14 in sight: the three not asked yet are.
    store->send(view(Menu::RowsShown{{many[10].id, many[11].id, many[12].id, many[13].id, many[14].id}}),
                [&](auto& s) {
                    // Rows 10 and 11 were asked with the list, which fits an askedAhead of 12;
                    // with another value these row numbers must change too. Showing rows alters
                    // `asked` alone, so the view isn't mapped again until an answer arrives.
                    for (int i : {12, 13, 14}) s.asked.insert(many[std::size_t(i)].id);
                });
    for (int i : {12, 13, 14}) store->receive(internal(Menu::CandidatePicture{many[std::size_t(i)].id, std::nullopt}), relay);
    EXPECT_EQ(calls, (std::vector<std::string>{"still of " + named(many[12].id), "still of " + named(many[13].id),
                                               "still of " + named(many[14].id)}));
    // Both rows were asked a moment ago. The queue is run to the end before counting, so a
    // repeated request would show.
    store->send(view(Menu::RowsShown{{many[13].id, many[14].id}}));
    StoreKit::detail::drainMainExecutor();
    EXPECT_EQ(calls.size(), 3u);
}

// A candidate chosen is never dropped: the add-angle call outlives both a later tap and the store.
TEST_F(AddMenuReducerTest, AnAngleOnItsWayIsCancelledNeitherByASecondTapNorByTheStoresEnd)
{
    // Long enough on the test clock for the first add to be still waiting when the second is
    // tapped.
    addSeconds = 5;
    {
        auto store = pickerStore({angleCandidate(firstId, "Side"), angleCandidate(secondId, "Top")});
        store->send(view(Menu::CandidateTapped{firstId}), closedAndRelaid);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return clock->sleeperCount() == 1; }));
        store->send(view(Menu::AddTapped{}), [](auto& s) {
            s.showsAdd = true;
            relay(s);
        });
        // The picker opens again because no new Laid has come: the input still says that no angle
        // is on its way.
        store->send(view(Menu::AngleTapped{}), [](auto& s) {
            s.isChoosing = true;
            relay(s);
        });
        store->send(view(Menu::CandidateTapped{secondId}), closedAndRelaid);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return clock->sleeperCount() == 2; }));
        // Both sleeps began at the same clock time, so one advance ends the two. Had the second
        // tap cancelled the first, A1 would be missing from `added`.
        store->clock().advance(5);
        EXPECT_EQ(added, (std::vector<std::string>{"A1", "A2"}));
    }

    added.clear();
    // Held by the test, not by the store, so it can still be advanced after the store is gone.
    // `clock` has to be pointed at it, as the one it had went with the first store.
    auto testClock = std::make_shared<AsyncKit::TestClock>();
    clock = testClock.get();
    {
        // A plain store, so no expected states are given; what counts here is the call that
        // outlives it.
        StoreKit::Store<Menu> store(Menu::State::make(openId), Menu{}, [&](DependencyValues& values) {
            values.set(StoreKit::EffectClock{testClock});
            prepare(values);
        });
        store.send(updated({angleCandidate(firstId, "Side")}));
        store.send(view(Menu::AddTapped{}));
        store.send(view(Menu::AngleTapped{}));
        store.send(view(Menu::CandidateTapped{firstId}));
        // The store may end only after the call has begun to wait, or there would be nothing on
        // its way to outlive it.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return testClock->sleeperCount() == 1; }));
    }
    // The store no longer exists. A1 appears only if its end didn't cut the sleep short.
    testClock->advance(5);
    EXPECT_EQ(added, (std::vector<std::string>{"A1"}));
    testClock->advance(5);
    EXPECT_EQ(added, (std::vector<std::string>{"A1"})) << "answered once";
}

} // namespace add_menu_reducer_tests
