/*
 * Checks the empty editor from its rules outward: the mapper as a plain function, the reducer on a
 * TestStore, then the coordinator with a real widget. The reducer fixture swaps the use cases for
 * fakes that write down their calls, so a test sends an action, lets the started work run,
 * receives the action that comes back and compares the state. File lists come through FilesFeed,
 * whose continuation the test holds and yields to. The fakes hand out closures over their own
 * address, so they have to outlive the stores and streams built on them. Endings that arrive later
 * are polled for with waitUntil.
 */
#include <EditorFeature/Domain/UseCase/BringInFilesUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseFilesToBringInUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamFilesUnderWayUseCase.h>
#include <EditorFeature/UI/EmptyEditor/EmptyEditorCoordinator.h>
#include <EditorFeature/UI/EmptyEditor/EmptyEditorReducer.h>
#include <EditorFeature/UI/EmptyEditor/EmptyEditorViewModelMapper.h>

#include <AsyncKit/Executor.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <StoreKit/TestStore.h>
#include <TestLocales.h>
#include <TestSupport.h>

#include <QLocale>
#include <QWidget>

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;

// Failures show the view models by their fields.
namespace EditorFeature {
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads have to stay in the
// namespace of the types they print. Moved into the tests' namespace they would no longer be
// picked up.
void PrintTo(const EmptyEditorBringingIn& value, std::ostream* out) { *out << StoreKit::Testing::describe(value); }
void PrintTo(const EmptyEditorStart& value, std::ostream* out) { *out << StoreKit::Testing::describe(value); }
void PrintTo(const EmptyEditorTickViewModel& value, std::ostream* out) { *out << StoreKit::Testing::describe(value); }
} // namespace EditorFeature

// Inside a namespace of their own, tests and all: twelve test files share a unit.
namespace empty_editor_tests {

using EditorFeatureInterface::EditorFilesUnderWay;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Empty = EmptyEditorReducer;
using Lists = std::vector<std::vector<EditorFilesUnderWay>>;
using Paths = std::vector<std::filesystem::path>;

using Files = std::vector<EditorFilesUnderWay>;
using FilesStream = AsyncKit::AsyncStream<Files>;

// The defaults are the resting state: no drag, and a width of 0, which gives no ticks. The reducer
// tests build their expected views with this too, so they prove that the reducer maps its current
// fields; what the mapper makes of them is pinned by the mapper tests alone.
EmptyEditorViewModel mapped(Files files, bool isTargeted = false, double width = 0)
{
    return EmptyEditorViewModelMapper{}.map(EmptyEditorViewModelInput{std::move(files), isTargeted, width});
}

// Every text runs in the C locale and in German, for Qt and for the C library: no number may follow the
// user's locale.
class EmptyEditorMapperTest : public TestSupport::LocaleTest {};

// Wraps a stream that is already open in the Task a use case returns. The stream is taken by
// value, so the coroutine's frame owns it however late the body runs.
AsyncKit::Task<FilesStream> handedOver(FilesStream stream)
{
    co_return std::move(stream);
}

// The host's lists as a test feeds them: one stream per subscription.
struct FilesFeed {
    int subscriptions = 0;
    // Counted by the termination handler, which can run after the action that let the stream go,
    // so tests wait for this number instead of reading it straight away.
    int ended = 0;
    // Belongs to the newest stream: another open() replaces it, and the earlier stream can no
    // longer be fed from here. It is empty until the first subscription, so a test checks
    // `subscriptions` before it dereferences this.
    std::optional<FilesStream::Continuation> feed;

    FilesStream open()
    {
        // Unbounded, so lists yielded before the reducer reads them wait their turn and none is
        // dropped.
        auto [stream, continuation] = FilesStream::makeStream(AsyncKit::BufferingPolicy::unbounded());
        ++subscriptions;
        // Holds the address of this feed: it must neither move nor die while a stream is open.
        continuation.onTermination([this] { ++ended; });
        feed = continuation;
        // A structured binding is not moved implicitly on return, so without std::move this line
        // would ask for a copy of the stream.
        return std::move(stream);
    }
    StreamFilesUnderWayUseCase useCase()
    {
        // Opens a new stream per call, which makes `subscriptions` the number of times the use
        // case was run.
        return {[this] { return handedOver(open()); }};
    }
};

// A request to choose files that waits for the test's answer, and tells how it ended.
struct ChooseRequests {
    // Runs in step with `ends`: the same index in both lists is the same request, in the order
    // they were made.
    std::vector<FilesStream::Continuation> waiting;
    std::vector<std::string> ends;

    // Stays suspended until the test yields to this request's stream or the request is cancelled.
    // It takes an index and not a reference into `ends`, because the next request grows that
    // vector and may move its strings.
    AsyncKit::Task<> asking(FilesStream answer, std::size_t index)
    {
        auto next = answer.next();
        auto files = co_await std::move(next);
        // Cancellation is asked about first, so a request that was called off is not mistaken for
        // one whose stream ran out. An empty list is still an answer: the optional holds a value,
        // and only a missing value reads as "ended".
        ends[index] = AsyncKit::isCancelled() ? "cancelled" : files ? "answered" : "ended";
    }
    ChooseFilesToBringInUseCase useCase()
    {
        return {[this] {
            auto [stream, continuation] = FilesStream::makeStream(AsyncKit::BufferingPolicy::unbounded());
            // Both lists grow before the coroutine is made, so size() - 1 below is this request's
            // own slot: 0 for the first, 1 for the second.
            waiting.push_back(continuation);
            ends.push_back("waiting");
            return asking(std::move(stream), ends.size() - 1);
        }};
    }
};

// Writes one call down as one list, with file names in place of paths: "/home/me/b.mov" becomes
// {"b.mov", nullopt}. A call without files leaves an empty list, so it still counts. `calls` is a
// plain pointer and has to outlive the task.
AsyncKit::Task<> noted(Lists* calls, Paths files)
{
    Files names;
    for (const auto& file : files) names.push_back({file.filename().string(), std::nullopt});
    calls->push_back(std::move(names));
    co_return;
}

// Collects the issues StoreKit reports while it lives, for a test that expects one. Declare it
// before the store: locals die in reverse order, so issues raised while the store goes away still
// land here.
class EmptyEditorIssues {
public:
    EmptyEditorIssues()
    {
        StoreKit::setTestIssueSink([this](std::string_view text) { issues.emplace_back(text); });
    }
    ~EmptyEditorIssues()
    {
        // From here on an issue fails the running test. Leaving the old sink in place would let it
        // write into a destroyed vector.
        StoreKit::setTestIssueSink([](std::string_view text) { ADD_FAILURE() << text; });
    }
    // The sink holds this object's address, so a copy would share one sink and reset it twice.
    EmptyEditorIssues(const EmptyEditorIssues&) = delete;
    EmptyEditorIssues& operator=(const EmptyEditorIssues&) = delete;

    std::vector<std::string> issues;
};

// The fakes are members and the stores are locals of the test body, so the fakes live longer. Two
// stores made in one test share these counters and lists.
struct EmptyEditorReducerTest : testing::Test {
    FilesFeed files;
    ChooseRequests choose;
    Lists broughtIn;
    std::vector<EmptyEditorSceneOutput> told;
    // Runs in step with `told`: one entry per output, true if it was delivered on the main thread.
    std::vector<bool> toldOnGuiThread;

    // With `withDelegate` false the scene delegate keeps its default, which reports an issue when
    // it is used.
    std::unique_ptr<TestStore<Empty>> makeStore(bool withDelegate = true)
    {
        return std::make_unique<TestStore<Empty>>(Empty::State{}, Empty{}, [this, withDelegate](DependencyValues& values) {
            values.set(files.useCase());
            values.set(choose.useCase());
            values.set(BringInFilesUseCase{[this](Paths paths) { return noted(&broughtIn, std::move(paths)); }});
            if (withDelegate)
                values.set(EmptyEditorSceneDelegate{[this](EmptyEditorSceneOutput output) {
                    told.push_back(output);
                    toldOnGuiThread.push_back(AsyncKit::isMainThread());
                }});
        });
    }
    // Ends the scene and expects both flags to change. For a store that never observed, setting
    // isObserving to false changes nothing, so the same expectation fits. This is not TestStore's
    // own finish(), which some tests call as well.
    static void finish(TestStore<Empty>& store)
    {
        store.send(Empty::Internal{Empty::SceneFinished{}}, [](auto& state) {
            state.isObserving = false;
            state.isFinished = true;
        });
    }
};

// Out of alphabetical order on purpose of the checks: a reducer or mapper that sorted would put
// a.mov first. Only the first file has a fraction, the other two are waiting.
const Files three = {{"b.mov", 0.25}, {"a.mov", std::nullopt}, {"c.mp4", std::nullopt}};


TEST_P(EmptyEditorMapperTest, TheStageShowsTheFirstFileWithAnHonestPercentage)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Files files;
        EmptyEditorStageViewModel stage;
    };
    // The case 0.29 guards the rounding: 0.29 * 100 is 28.999999999999996 in doubles, so bare
    // truncation would say 28%. Yet 0.999 has to stay at 99%, so rounding to the nearest is wrong
    // too. Finite values are clamped, 1.5 to 1 and -0.2 to 0, while NaN and infinity both count as
    // no progress.
    const Case cases[] = {
        {"no files", {}, EmptyEditorStart{}},
        {"half", {{"clip.mov", 0.5}}, EmptyEditorBringingIn{"clip.mov", 0.5, "50%"}},
        {"truncated, not rounded", {{"clip.mov", 0.999}}, EmptyEditorBringingIn{"clip.mov", 0.999, "99%"}},
        {"just below 29 in doubles", {{"clip.mov", 0.29}}, EmptyEditorBringingIn{"clip.mov", 0.29, "29%"}},
        {"done", {{"clip.mov", 1.0}}, EmptyEditorBringingIn{"clip.mov", 1.0, "100%"}},
        {"waiting its turn", {{"clip.mov", std::nullopt}}, EmptyEditorBringingIn{"clip.mov", 0, "0%"}},
        {"three files", three, EmptyEditorBringingIn{"b.mov, and 2 more after it", 0.25, "25%"}},
        // Broken reports are held to 0...1, the dots as the text.
        {"not a number", {{"clip.mov", nan}}, EmptyEditorBringingIn{"clip.mov", 0, "0%"}},
        {"infinite", {{"clip.mov", infinity}}, EmptyEditorBringingIn{"clip.mov", 0, "0%"}},
        {"past the end", {{"clip.mov", 1.5}}, EmptyEditorBringingIn{"clip.mov", 1, "100%"}},
        {"below nothing", {{"clip.mov", -0.2}}, EmptyEditorBringingIn{"clip.mov", 0, "0%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mapped(c.files).stage, c.stage);
    }
}

TEST_P(EmptyEditorMapperTest, TheRulerTicksEveryThirteenPointsInsideItsEnds)
{
    using Ticks = std::vector<EmptyEditorTickViewModel>;
    struct Case {
        double width;
        Ticks ticks;
    };
    // Ticks stand at 14, 27, 40 and so on while they are less than width - 14. At 28 the limit is
    // 14 and the first tick falls out; at 28.5 it is 14.5 and one fits. At 100 the limit is 86, so
    // 79 is the last and 92 is left out. The first and the fifth after it, 14 + 5 * 13 = 79, are 8
    // long.
    const Case cases[] = {
        {0, {}},
        {28, {}},
        {28.5, {{14, 8}}},
        {100, {{14, 8}, {27, 4}, {40, 4}, {53, 4}, {66, 4}, {79, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(mapped({}, false, c.width).ticks, c.ticks);
    }
}

TEST_P(EmptyEditorMapperTest, ADragOverTheWindowChangesOnlyItsLine)
{
    const auto resting = mapped({{"clip.mov", 0.5}}, false, 100);
    const auto targeted = mapped({{"clip.mov", 0.5}}, true, 100);
    EXPECT_TRUE(targeted.isTargeted);
    EXPECT_EQ(targeted.targetedText, "Let go, and it opens here");
    EXPECT_EQ(resting.targetedText, "or drop them anywhere in this window");
    // Puts the two expected differences back and compares the whole, so a change in some other
    // field shows without being listed here.
    auto same = targeted;
    same.isTargeted = resting.isTargeted;
    same.targetedText = resting.targetedText;
    EXPECT_EQ(same, resting);
}

TEST_P(EmptyEditorMapperTest, TheFirstViewModelInEveryField)
{
    const EmptyEditorViewModel& empty = EmptyEditorViewModel::empty();
    // Compares addresses, not values: both calls have to return the same object.
    EXPECT_EQ(&empty, &EmptyEditorViewModel::empty()) << "made once";
    EXPECT_EQ(empty, mapped({}));
    EXPECT_EQ(empty.stage, EmptyEditorStageViewModel{EmptyEditorStart{}});
    EXPECT_FALSE(empty.isTargeted);
    EXPECT_EQ(empty.targetedText, "or drop them anywhere in this window");
    EXPECT_EQ(empty.tabTitles, (std::vector<std::string>{"Cursor", "Zoom", "Backdrop", "Audio", "Camera"}));
    EXPECT_EQ(empty.steps,
              (std::vector<EmptyEditorStepViewModel>{
                  {1, "1", "Put something in",
                   "Record your screen with the Record button, or drop in videos and pictures from anywhere.",
                   "Step 1"},
                  {2, "2", "Make it yours",
                   "Cut it, join it with others, add other angles, zooms, a backdrop, music. Each thing has its tab up "
                   "here and its track under the picture.",
                   "Step 2"},
                  {3, "3", "Save it",
                   "The Export button above the picture saves it as a video. Nothing you do here changes the file you "
                   "started from.",
                   "Step 3"},
              }));
    // The heights 48, 34 and 36 are the ones the view tests measure on the rows, and the flag set
    // for Video alone goes with the row they expect to be outlined. Change them together.
    EXPECT_EQ(empty.tracks,
              (std::vector<EmptyEditorTrackViewModel>{
                  {"film", "Video", 48,
                   "Your video goes here, from end to end: cut it, trim it by its ends, put others in between.", true},
                  {"plus.magnifyingglass", "Zoom", 34, "Where the picture closes in.", false},
                  {"speaker.wave.2", "Audio", 36, "Its sound, and the music or the voice you add.", false},
              }));
    // Nothing has been measured yet, so the width is 0 and the ruler has no ticks.
    EXPECT_TRUE(empty.ticks.empty());
}

// Runs the mapper tests above once per locale; a further TEST_P on this fixture gets both runs
// without more work.
INSTANTIATE_TEST_SUITE_P(Locales, EmptyEditorMapperTest, testing::Values("C", "de_DE.UTF-8"));

TEST_F(EmptyEditorReducerTest, AppearingSubscribesOnceAndKeepsTheLastListAfterTheStreamEnds)
{
    auto store = makeStore();
    EXPECT_EQ(store->state().view, EmptyEditorViewModel::empty());
    store->send(Empty::View{Empty::OnAppear{}}, [](auto& state) { state.isObserving = true; });
    // Sent without a closure, so the state is expected to stay as it is: isObserving is already
    // true and a second appearance must not subscribe again.
    store->send(Empty::View{Empty::OnAppear{}});
    // Moves no time; it gives the started work its turn before the count is read.
    store->clock().advance(0);
    ASSERT_EQ(files.subscriptions, 1);

    files.feed->yield(three);
    store->receive(Empty::Internal{Empty::FilesUpdated{three}}, [](auto& state) {
        state.files = three;
        state.view = mapped(three);
    });
    // Nothing left under way: the stage invites again.
    files.feed->yield({});
    // With width 0 and no drag, mapping an empty list gives the same view model as empty(), so
    // either may stand here.
    store->receive(Empty::Internal{Empty::FilesUpdated{{}}}, [](auto& state) {
        state.files = {};
        state.view = EmptyEditorViewModel::empty();
    });
    const Files last = {{"clip.mov", 0.5}};
    files.feed->yield(last);
    store->receive(Empty::Internal{Empty::FilesUpdated{last}}, [&](auto& state) {
        state.files = last;
        state.view = mapped(last);
    });

    files.feed->finish();
    store->clock().advance(0);
    // isObserving stays true after the host's stream has ended, so appearing again neither
    // subscribes nor clears the last list.
    store->send(Empty::View{Empty::OnAppear{}});
    store->clock().advance(0);
    EXPECT_EQ(files.subscriptions, 1);
    EXPECT_EQ(store->state().files, last);
    finish(*store);
}

TEST_F(EmptyEditorReducerTest, AFinishedScreenSubscribesNoMore)
{
    // Finished first: nothing to cancel, and nothing starts after.
    auto first = makeStore();
    finish(*first);
    first->send(Empty::View{Empty::OnAppear{}});
    // Without this turn the count of 0 would prove nothing: a wrong subscription might just not
    // have run yet.
    first->clock().advance(0);
    EXPECT_EQ(files.subscriptions, 0);
    first->finish();

    // Finished while observing: the host's stream is let go.
    auto second = makeStore();
    second->send(Empty::View{Empty::OnAppear{}}, [](auto& state) { state.isObserving = true; });
    second->clock().advance(0);
    // The first store shares this feed and added nothing, so 1 is the second store's own
    // subscription.
    ASSERT_EQ(files.subscriptions, 1);
    finish(*second);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return files.ended == 1; }));
    second->send(Empty::View{Empty::OnAppear{}});
    second->clock().advance(0);
    EXPECT_EQ(files.subscriptions, 1);
}

TEST_F(EmptyEditorReducerTest, EveryDropIsOneCallWithItsFilesInDropOrder)
{
    auto store = makeStore();
    // None of the three sends carries a closure: a drop changes no state, it only starts a call.
    store->send(Empty::View{Empty::FilesDropped{{"/home/me/b.mov", "/home/me/a.mov", "/home/me/c.mp4"}}});
    store->send(Empty::View{Empty::FilesDropped{{}}});
    store->send(Empty::View{Empty::FilesDropped{{"/home/me/a.mov"}}});
    store->clock().advance(0);
    // The drop without files is still a call, and a.mov dropped a second time is handed over
    // again: nothing is merged or filtered across drops.
    EXPECT_EQ(broughtIn, (Lists{{{"b.mov", std::nullopt}, {"a.mov", std::nullopt}, {"c.mp4", std::nullopt}},
                                {},
                                {{"a.mov", std::nullopt}}}));
}

TEST_F(EmptyEditorReducerTest, ASecondTapOnAddVideosReplacesTheFirstRequest)
{
    auto store = makeStore();
    store->send(Empty::View{Empty::AddVideosTapped{}});
    // Lets the first request start and take slot 0 before the second tap; the checks below rely on
    // that order.
    store->clock().advance(0);
    store->send(Empty::View{Empty::AddVideosTapped{}});
    store->clock().advance(0);
    // The size is tested first, so ends[0] is not read while the list is still too short.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return choose.ends.size() == 2 && choose.ends[0] != "waiting"; }));
    EXPECT_EQ(choose.ends, (std::vector<std::string>{"cancelled", "waiting"}));

    // An empty list is enough to answer. It goes to the second request, the one still waiting.
    choose.waiting[1].yield({});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return choose.ends[1] != "waiting"; }));
    EXPECT_EQ(choose.ends[1], "answered");
}

TEST_F(EmptyEditorReducerTest, WidthAndDragRedrawOnlyWhenTheyChange)
{
    auto store = makeStore();
    store->send(Empty::View{Empty::WidthMeasured{100}}, [](auto& state) {
        state.width = 100;
        state.view = mapped({}, false, 100);
    });
    // The same width again: no closure, so no redraw is expected.
    store->send(Empty::View{Empty::WidthMeasured{100}});
    // The width of 100 stays in the expected view, so a reducer that mapped from the drag alone
    // and lost the ticks would fail here.
    store->send(Empty::View{Empty::TargetedChanged{true}}, [](auto& state) {
        state.isTargeted = true;
        state.view = mapped({}, true, 100);
    });
    store->send(Empty::View{Empty::TargetedChanged{false}}, [](auto& state) {
        state.isTargeted = false;
        state.view = mapped({}, false, 100);
    });
}

TEST_F(EmptyEditorReducerTest, RecordAsksOnceForANewRecordingAndChangesNothing)
{
    {
        auto store = makeStore();
        store->send(Empty::View{Empty::RecordTapped{}});
        store->clock().advance(0);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !told.empty(); }));
        store->finish();
        EXPECT_EQ(told, std::vector<EmptyEditorSceneOutput>{EmptyEditorSceneOutput::startRecording});
        EXPECT_EQ(toldOnGuiThread, std::vector<bool>{true});
    }
    // Made after the first store is gone and before the second, so it catches the issues of the
    // store without a delegate alone.
    EmptyEditorIssues capture;
    auto store = makeStore(false);
    store->send(Empty::View{Empty::RecordTapped{}});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !capture.issues.empty(); }));
    store->finish();
    EXPECT_EQ(capture.issues, std::vector<std::string>{"EmptyEditorSceneDelegate was used without being overridden."});
}

TEST(EmptyEditorCoordinator, TheHostsListReachesTheStageUntilTheSceneFinishes)
{
    // Declared before the coordinator and so destroyed after it: the open stream's termination
    // handler points back here.
    FilesFeed feed;
    auto place = std::make_shared<CoordinatorsKit::ScenePlace>("main");
    EditorFeatureInterface::EditorHost host;
    host.filesUnderWay = [&feed] { return feed.open(); };
    auto empty = EmptyEditorCoordinator::make(place, host);
    empty->start();
    // The screen follows the host's list once it is shown.
    ASSERT_TRUE(place->scene().has_value());
    QWidget* shown = place->scene()->content();
    ASSERT_NE(shown, nullptr);
    // Starting builds the scene but does not subscribe; that waits until the widget is shown.
    EXPECT_EQ(feed.subscriptions, 0);
    shown->show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return feed.subscriptions == 1; }));

    feed.feed->yield({{"clip.mov", 0.5}, {"more.mov", std::nullopt}});
    // This is the coordinator's own store, with no receive() to step through, so the test polls
    // its state until the list has arrived.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return empty->store().state().files.size() == 2; }));
    EXPECT_EQ(empty->store().state().view.stage,
              (EmptyEditorStageViewModel{EmptyEditorBringingIn{"clip.mov, and 1 more after it", 0.5, "50%"}}));

    empty->finish(false);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return feed.ended == 1; })) << "the subscription ends with the scene";
}

} // namespace empty_editor_tests
