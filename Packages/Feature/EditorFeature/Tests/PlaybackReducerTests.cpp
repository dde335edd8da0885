// The playhead's reducer over stand-ins of the player's three use cases: what it asks of the player, in order,
// and how it follows the player's reports.
#include "EditorRootFakes.h"

#include <EditorFeature/Data/Mapper/OpeningScriptMapper.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamPlayerStandingUseCase.h>
#include <EditorFeature/Domain/UseCase/TogglePlayingUseCase.h>
#include <EditorFeature/UI/Editor/EditorReducer.h>
#include <EditorFeature/UI/Playback/PlaybackReducer.h>

#include <FoundationKit/NumberText.h>
#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using PB = PlaybackReducer;

namespace playback_reducer_tests {

const Uuid playbackRecording{{0x20, 0x10, 0x1}};

PB::Action playbackView(PB::View action)
{
    return action;
}
PB::Action playbackInternal(PB::Internal action)
{
    return action;
}
PB::Action playbackMoved(double time, bool playing)
{
    return PB::Internal{PB::Moved{{time, playing}}};
}

std::string seekText(double time)
{
    return "seek " + FoundationKit::shortestText(time);
}

// Tracks `width` points wide over `reel` at `fps`, drawn `pace` points a second from `offset` when a pace is
// given, so x = 14 + pace × t − offset exactly.
PlayheadInputs playbackInputs(ReelMap reel, int fps = 30, double zoom = 1, double offset = 0,
                              std::optional<double> pace = std::nullopt, double width = 800)
{
    TrackFrame frame;
    // Read before the reel is moved into the frame below, which would leave no pieces to ask. It
    // is the recorded end, not the kept length: playbackCut gives 10 although it keeps 7 s. An
    // empty reel has no last piece, so it counts as 0.
    const double duration = reel.pieces.empty() ? 0 : reel.pieces.back().to;
    frame.reel = std::move(reel);
    frame.duration = duration;
    frame.fps = fps;
    frame.width = width;
    // With a pace of 100 and no offset, 4 s lies at 14 + 400 = 414; with a pace of 128 and an
    // offset of 142, at 128 × (t − 1). The tests on presses and on sight rest on these two.
    frame.drawn = TimeScale(duration, width, zoom, offset, {}, pace);
    frame.plain = frame.drawn;
    return PlayheadInputs{frame, PlayheadPart{}, std::nullopt};
}

// One uncut piece, so kept and recorded time agree. The third value of a piece is where it starts
// in kept time: 0 here, and 2 for the second piece of playbackCut, which follows 2 s of kept
// material.
ReelMap playbackWhole(double duration)
{
    return ReelMap{{ReelPiece{0, duration, 0}}};
}

// Kept 0...2 and 5...10.
const ReelMap playbackCut{{ReelPiece{0, 2, 0}, ReelPiece{5, 10, 2}}};

// The view models as the state's fields make them: every test says only which fields changed.
void remapped(PB::State& state)
{
    // Without inputs both view models stay blank whatever the playhead and isPlaying say, which is
    // why tests on an unlaid state change fields and don't call this.
    if (!state.inputs) {
        state.view = PlaybackViewModel::blank();
        state.place = PlayheadPlaceViewModel::empty();
        return;
    }
    // Uses the mappers directly, so an expectation built here tells whether the reducer remapped
    // from the right fields, not whether the mapped texts are right; those are checked as
    // literals. Call it after the last field is set, since it reads inputs, playhead and
    // isPlaying.
    const PlaybackInput input{*state.inputs, state.playhead, state.isPlaying};
    state.view = PlaybackViewModelMapper{}.map(input);
    state.place = PlayheadPlaceViewModelMapper{}.map(input);
}

PB::State playbackState(std::optional<PlayheadInputs> inputs = std::nullopt, double playhead = 0)
{
    PB::State state;
    state.id = playbackRecording;
    state.playhead = playhead;
    state.inputs = std::move(inputs);
    // Comes last because it reads the playhead and inputs set above. Without it a laid state would
    // start with view models that don't match its fields.
    remapped(state);
    return state;
}

// The player as the use cases reach it: what was asked, in order; reports the test feeds. A seek takes
// `seekTakes` seconds on the effect clock, so what starts after it can be told apart.
struct PlaybackReducerTest : testing::Test {
    std::vector<std::string> asked;
    EditorRootTests::RootFeed<PlayerStanding> reports;
    // At 0 a seek ends without waiting, and both its entries turn up in the same takeAsked().
    double seekTakes = 0;
    // Borrowed from the store made last. A second makeStore() points it at the new store's clock,
    // so what the first store was asked has to be taken before that.
    AsyncKit::TestClock* clock = nullptr;

    std::unique_ptr<TestStore<PB>> makeStore(PB::State initial)
    {
        auto store = std::make_unique<TestStore<PB>>(std::move(initial), PB{}, [this](DependencyValues& values) {
            using AsyncKit::Task;
            values.set(StreamPlayerStandingUseCase{[this]() -> Task<AsyncKit::AsyncStream<PlayerStanding>> {
                asked.push_back("standing");
                co_return reports.make();
            }});
            values.set(SeekUseCase{[this](double time) -> Task<void> {
                asked.push_back(seekText(time));
                // The log shows "seek" before this wait and "sought" after it. With seekTakes at
                // 1, a toggle that didn't wait for the seek would land between the two.
                if (seekTakes > 0) {
                    AsyncKit::TestClock* waitOn = clock;
                    const double takes = seekTakes;
                    co_await waitOn->sleep(takes);
                }
                asked.push_back("sought");
            }});
            values.set(TogglePlayingUseCase{[this]() -> Task<void> {
                asked.push_back("toggle");
                co_return;
            }});
        });
        clock = &store->clock();
        return store;
    }

    // What was asked since the last call, once every effect that could start has.
    std::vector<std::string> takeAsked()
    {
        // Moves time by nothing, yet gives waiting effects their turn. A seek that sleeps for a
        // second stays asleep and shows only its first entry.
        clock->advance(0);
        auto taken = std::move(asked);
        // A moved-from vector may hold anything, so it is emptied explicitly before the next round
        // is logged.
        asked.clear();
        return taken;
    }
};

using PlaybackAsked = std::vector<std::string>;

} // namespace playback_reducer_tests

using namespace playback_reducer_tests;

// Runs the whole life of the subscription: a first appearance, a repeated one, reports, the
// scene's end and an appearance after it. The seek is made to last a second so that a toggle
// started too early would show in the log.
TEST_F(PlaybackReducerTest, TheFirstAppearanceFollowsThePlayerAndSeeksThenPlaysOnce)
{
    auto initial = playbackState();
    initial.seekOnOpen = 12.5;
    initial.playsOnOpen = true;
    seekTakes = 1;
    auto store = makeStore(initial);
    // The opening orders are wiped in the same step that reads them, so the second appearance
    // below finds nothing left to seek or play.
    store->send(playbackView(PB::OnAppear{}), [](PB::State& s) {
        s.isObserving = true;
        s.seekOnOpen.reset();
        s.playsOnOpen = false;
    });
    // The toggle waits for the seek to end.
    EXPECT_EQ(takeAsked(), (PlaybackAsked{"standing", "seek 12.5"}));
    store->send(playbackView(PB::OnAppear{}));
    EXPECT_EQ(takeAsked(), PlaybackAsked{});
    // Exactly the seek's length: it wakes, logs "sought", and the toggle chained behind it
    // follows.
    clock->advance(1);
    EXPECT_EQ(takeAsked(), (PlaybackAsked{"sought", "toggle"}));
    EXPECT_EQ(reports.made(), 1u);

    // The state follows the reports, not the requests.
    reports.yield({12.5, false});
    store->receive(playbackMoved(12.5, false), [](PB::State& s) { s.playhead = 12.5; });
    reports.yield({12.5, true});
    store->receive(playbackMoved(12.5, true), [](PB::State& s) { s.isPlaying = true; });
    EXPECT_EQ(store->state().view.playSymbol, "play.fill"); // not laid yet: the blank view

    // The end cancels the subscription and keeps the last standing; nothing starts it again.
    store->send(playbackInternal(PB::SceneFinished{}), [](PB::State& s) {
        s.isObserving = false;
        s.isFinished = true;
    });
    // Fed after the subscription was cancelled, so no receive follows it and the playhead stays at
    // 12.5.
    reports.yield({13, true});
    store->send(playbackView(PB::OnAppear{}));
    EXPECT_EQ(takeAsked(), PlaybackAsked{});
    EXPECT_EQ(reports.made(), 1u);
}

// Here the end comes before any appearance. The appearance then changes nothing at all: the
// scripted seek is still 3 afterwards, neither run nor wiped.
TEST_F(PlaybackReducerTest, AFinishedSceneNeverFollowsThePlayer)
{
    auto initial = playbackState();
    initial.seekOnOpen = 3;
    auto store = makeStore(initial);
    store->send(playbackInternal(PB::SceneFinished{}), [](PB::State& s) { s.isFinished = true; });
    store->send(playbackView(PB::OnAppear{}));
    EXPECT_EQ(takeAsked(), PlaybackAsked{});
    EXPECT_EQ(store->state().seekOnOpen, 3);
}

TEST_F(PlaybackReducerTest, AnOpeningSeeksOrPlaysOnlyAsScripted)
{
    struct Case {
        const char* name;
        std::optional<double> seek;
        bool plays;
        PlaybackAsked asked;
    };
    // Seeks take no time here, so one takeAsked() holds the whole sequence, and the order within a
    // row is part of the expectation. Following comes first in each row.
    const std::vector<Case> cases{
        {"no script", std::nullopt, false, {"standing"}},
        {"a seek alone", 2.5, false, {"standing", "seek 2.5", "sought"}},
        {"play alone", std::nullopt, true, {"standing", "toggle"}},
        {"a seek, then play", 2.5, true, {"standing", "seek 2.5", "sought", "toggle"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto initial = playbackState();
        initial.seekOnOpen = c.seek;
        initial.playsOnOpen = c.plays;
        auto store = makeStore(initial);
        store->send(playbackView(PB::OnAppear{}), [](PB::State& s) {
            s.isObserving = true;
            s.seekOnOpen.reset();
            s.playsOnOpen = false;
        });
        EXPECT_EQ(takeAsked(), c.asked);
        // Ends the subscription, which would otherwise still wait on the open feed when this
        // round's store is destroyed.
        store->send(playbackInternal(PB::SceneFinished{}), [](PB::State& s) {
            s.isObserving = false;
            s.isFinished = true;
        });
    }
}

// A report stream that ends (the scene's player slot cleared) is not followed again.
TEST_F(PlaybackReducerTest, AnEndedReportStreamIsNotStartedAgain)
{
    auto store = makeStore(playbackState());
    store->send(playbackView(PB::OnAppear{}), [](PB::State& s) { s.isObserving = true; });
    EXPECT_EQ(takeAsked(), PlaybackAsked{"standing"});
    reports.finish();
    // Lets the following effect notice that its stream is over before the view appears again.
    clock->advance(0);
    store->send(playbackView(PB::OnAppear{}));
    EXPECT_EQ(takeAsked(), PlaybackAsked{});
    // The flag outlives the stream, and that is what keeps the second appearance from subscribing
    // again. It means that following was begun, not that reports still come.
    EXPECT_TRUE(store->state().isObserving);
}

// A step goes through kept time: the playhead is turned into kept time, moved by one frame, held
// between 0 and the kept length, and turned back into recorded time.
TEST_F(PlaybackReducerTest, AFrameStepIsOneFrameOfKeptTimeAcrossCutsAndWithinTheKeptLength)
{
    struct Case {
        const char* name;
        ReelMap reel;
        int fps;
        double playhead;
        // 1 steps forward, -1 back.
        double way;
        double sought;
    };
    // At 4 fps a frame is 0.25 s: from 1.875 the kept time becomes 2.125, which is 0.125 into the
    // second piece, so 5.125 recorded. From 9.9, kept 6.9, a one-second frame would reach 7.9; it
    // is held to 7, which is recorded 10. A rate of 0 steps like 1 fps instead of dividing by
    // zero.
    const std::vector<Case> cases{
        {"60 fps", playbackWhole(20), 60, 2, 1, 2 + 1.0 / 60},
        {"60 fps back", playbackWhole(20), 60, 2, -1, 2 - 1.0 / 60},
        {"1 fps: a second", playbackWhole(20), 1, 2, 1, 3},
        {"0 fps: a second too", playbackWhole(20), 0, 2, 1, 3},
        {"over a cut", playbackCut, 4, 1.875, 1, 5.125},
        {"back over a cut", playbackCut, 4, 5.125, -1, 1.875},
        {"held to the kept end", playbackCut, 1, 9.9, 1, 10},
        {"held to the start", playbackCut, 1, 0.5, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = makeStore(playbackState(playbackInputs(c.reel, c.fps), c.playhead));
        store->send(playbackView(PB::FramePressed{c.way}));
        EXPECT_EQ(takeAsked(), (PlaybackAsked{seekText(c.sought), "sought"}));
    }
}

TEST_F(PlaybackReducerTest, ASecondStepCrossesCutsAndRunsEvenBeforeTheTracksAreLaid)
{
    // 1.5 + 1 is 2.5 in kept time, half a second into the piece that starts at 5, hence 5.5.
    auto store = makeStore(playbackState(playbackInputs(playbackCut), 1.5));
    store->send(playbackView(PB::SecondPressed{1}));
    EXPECT_EQ(takeAsked(), (PlaybackAsked{seekText(5.5), "sought"}));

    // Before any lay-out a second step is a plain addition, for the player to clamp; the rest wait.
    auto unlaid = makeStore(playbackState(std::nullopt, 5));
    unlaid->send(playbackView(PB::SecondPressed{-1}));
    EXPECT_EQ(takeAsked(), (PlaybackAsked{seekText(4), "sought"}));
    // No report has come in between, so the playhead is still 5 and this step asks for 6, not for
    // 5 again.
    unlaid->send(playbackView(PB::SecondPressed{1}));
    EXPECT_EQ(takeAsked(), (PlaybackAsked{seekText(6), "sought"}));
    // A frame step needs the frame rate and a press on the ground needs the scale. Both come with
    // the inputs, so neither asks the player for anything yet.
    unlaid->send(playbackView(PB::FramePressed{1}));
    unlaid->send(playbackView(PB::GroundPressed{400, true}));
    EXPECT_EQ(takeAsked(), PlaybackAsked{});
}

// Asking for a seek doesn't move the state's playhead; a report does. Both presses therefore
// compute 3 + 0.25 from the same 3, and the second doesn't add up to 3.5.
TEST_F(PlaybackReducerTest, TwoArrowsBeforeTheNextReportBothStepFromTheSamePlayhead)
{
    auto store = makeStore(playbackState(playbackInputs(playbackWhole(20), 4), 3));
    store->send(playbackView(PB::FramePressed{1}));
    store->send(playbackView(PB::FramePressed{1}));
    PlaybackAsked seeks = takeAsked();
    // Where the ends of the two seeks fall in the log is left open; the test is about the times
    // asked for.
    std::erase(seeks, "sought");
    EXPECT_EQ(seeks, (PlaybackAsked{seekText(3.25), seekText(3.25)}));
}

TEST_F(PlaybackReducerTest, AGroundPressClearsThePickBeforeTheSeekAndADragOnlySeeks)
{
    // 100 points a second from the left inset: x 414 is 4 s.
    auto store = makeStore(playbackState(playbackInputs(playbackWhole(20), 30, 1, 0, 100)));
    // The flag tells a press from a drag. With true the pick is cleared through a delegate action
    // as well; with false, as below, only the seek remains.
    store->send(playbackView(PB::GroundPressed{414, true}));
    // Delivered at once, while the seek has not started.
    EXPECT_TRUE(asked.empty());
    store->receive(PB::Delegate{PB::Picked{{std::nullopt, PickWay::pressed}}});
    EXPECT_EQ(takeAsked(), (PlaybackAsked{seekText(4), "sought"}));

    // (464 − 14) / 100 is 4.5 s.
    store->send(playbackView(PB::GroundPressed{464, false}));
    EXPECT_EQ(takeAsked(), (PlaybackAsked{seekText(4.5), "sought"}));
}

TEST_F(PlaybackReducerTest, EveryLayAndReportRemapsBothViewModels)
{
    auto store = makeStore(playbackState());
    auto inputs = playbackInputs(playbackCut);
    // Set by hand because playbackInputs() leaves the part at its defaults; the help text checked
    // below needs both the flag and the recorded length.
    inputs.part.isTrimmed = true;
    inputs.part.recordedText = "00:10.0";
    store->send(playbackInternal(PB::Laid{inputs}), [&](PB::State& s) {
        s.inputs = inputs;
        remapped(s);
    });
    EXPECT_EQ(store->state().view.clock, "00:00.0");
    // The kept length, 2 + 5 s, beside the 10 s recorded.
    EXPECT_EQ(store->state().view.length, "of 00:07.0");
    EXPECT_EQ(store->state().view.lengthHelp, "Length once trimmed, of 00:10.0 recorded");
    // At 0 the playhead stands on the edge of the first piece, and no piece is offered for
    // cutting. At 6.5, further down, it is inside the second, index 1.
    EXPECT_EQ(store->state().place.cuttablePieces, std::set<int>{});

    store->send(playbackMoved(6.5, false), [](PB::State& s) {
        s.playhead = 6.5;
        remapped(s);
    });
    // The clock shows kept time: 2 s of the first piece plus 6.5 − 5 of the second.
    EXPECT_EQ(store->state().view.clock, "00:03.5");
    EXPECT_EQ(store->state().place.cuttablePieces, std::set<int>{1});
    store->send(playbackMoved(6.5, true), [](PB::State& s) {
        s.isPlaying = true;
        remapped(s);
    });
    EXPECT_EQ(store->state().view.playSymbol, "pause.fill");
}

TEST_F(PlaybackReducerTest, APlayingPlayheadOutOfTheMagnifiedTracksAsksThemToFollow)
{
    // x = 128 × (t − 1) on tracks 800 points wide: in sight from x 0 to x 792, both included.
    struct Case {
        double zoom;
        double x;
        bool playing;
        bool leaves;
    };
    // Only a playing playhead on magnified tracks can leave sight. The rows go half a point past
    // either edge and onto the edges themselves; a zoom of 1.001 still counts as not magnified,
    // and a paused playhead asks for nothing.
    const std::vector<Case> cases{
        {1.5, -0.5, true, true},  {1.5, 0, true, false},    {1.5, 400, true, false},
        {1.5, 792, true, false},  {1.5, 792.5, true, true}, {1.5, 2000, true, true},
        {1.001, -0.5, true, false}, {1.001, 792.5, true, false},
        {1.5, -0.5, false, false}, {1.5, 792.5, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " x " << c.x << (c.playing ? " playing" : " paused"));
        auto store = makeStore(playbackState(playbackInputs(playbackWhole(30), 30, c.zoom, 142, 128)));
        // The inverse of the formula above. 128 is a power of two, so for these positions the
        // division and the way back are exact and x can be compared with ==: 792.5 gives t =
        // 7.19140625 and returns as 792.5.
        const double t = 1 + c.x / 128;
        store->send(playbackMoved(t, c.playing), [&](PB::State& s) {
            s.playhead = t;
            s.isPlaying = c.playing;
            remapped(s);
        });
        EXPECT_EQ(store->state().view.x, c.x);
        // The delegate carries the time that was reported, not the position on the tracks.
        if (c.leaves) store->receive(PB::Delegate{PB::LeftSight{t}});
    }

    // Not laid: nothing to measure against.
    auto unlaid = makeStore(playbackState());
    unlaid->send(playbackMoved(1000, true), [](PB::State& s) {
        s.playhead = 1000;
        s.isPlaying = true;
    });
}

TEST_F(PlaybackReducerTest, ThePlayButtonOnlyAsksThePlayerToToggle)
{
    auto store = makeStore(playbackState(playbackInputs(playbackWhole(20))));
    // Sent without an expected change: isPlaying waits for the player's report, so the button
    // can't get ahead of it.
    store->send(playbackView(PB::PlayTapped{}));
    EXPECT_EQ(takeAsked(), PlaybackAsked{"toggle"});
    // A delegate action is meant for whoever holds this reducer; coming back in, it changes no
    // state and asks nothing.
    store->send(PB::Delegate{PB::LeftSight{3}});
    EXPECT_EQ(takeAsked(), PlaybackAsked{});
}

// From the scripted values through the mapper, the root's and the timeline's set-up, to the playback state,
// the zooms' pick and what the player is asked when the timeline first shows.
TEST_F(PlaybackReducerTest, AScriptedOpeningReachesTheTimelineAndThePlayer)
{
    using EditorFeatureInterface::EditorScripted;
    using EditorFeatureInterface::EditorScriptedCarry;
    // The scripted values go in; the remaining fields are what has to be found at the timeline,
    // the transitions, the selection and the player.
    struct Case {
        const char* name;
        std::optional<EditorScripted> scripted;
        double magnified;
        double offset;
        std::optional<ScriptedCarry> carry;
        bool picksZoom;
        PlaybackAsked asked;
    };
    // Builds one row's script from defaults, so a row names just the values it sets.
    auto with = [](auto set) {
        EditorScripted scripted;
        set(scripted);
        return std::optional<EditorScripted>(scripted);
    };
    const Uuid firstZoom{{0x18, 0x10, 0x7}};
    const std::vector<Case> cases{
        {"no script", std::nullopt, 1, 0, std::nullopt, false, {"standing"}},
        {"a magnification alone", with([](EditorScripted& s) { s.tracksMagnified = 3; }), 3, 0, std::nullopt, false,
         {"standing"}},
        {"a magnification and an offset",
         with([](EditorScripted& s) {
             s.tracksMagnified = 2.5;
             s.tracksOffset = 120;
         }),
         2.5, 120, std::nullopt, false, {"standing"}},
        {"a carry held", with([](EditorScripted& s) { s.carry = EditorScriptedCarry{"wipe", 10, 20, false}; }), 1, 0,
         ScriptedCarry{TransitionKind::wipe, {10, 20}, false}, false, {"standing"}},
        {"a carry let go", with([](EditorScripted& s) { s.carry = EditorScriptedCarry{"fade", 5, 6, true}; }), 1, 0,
         ScriptedCarry{TransitionKind::fade, {5, 6}, true}, false, {"standing"}},
        {"a carry of no kind, the rest in force",
         with([](EditorScripted& s) {
             // A kind the mapper doesn't know drops the carry alone; the magnification and the
             // seek of the same script still arrive.
             s.carry = EditorScriptedCarry{"spin", 5, 6, true};
             s.tracksMagnified = 2;
             s.seek = 1;
         }),
         2, 0, std::nullopt, false, {"standing", "seek 1", "sought"}},
        {"the first zoom picked", with([](EditorScripted& s) { s.picksFirstZoom = true; }), 1, 0, std::nullopt, true,
         {"standing"}},
        {"a seek without play", with([](EditorScripted& s) { s.seek = 2.5; }), 1, 0, std::nullopt, false,
         {"standing", "seek 2.5", "sought"}},
        {"a seek and play",
         with([](EditorScripted& s) {
             s.seek = 2.5;
             s.playsOnOpen = true;
         }),
         1, 0, std::nullopt, false, {"standing", "seek 2.5", "sought", "toggle"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<OpeningScript> opening;
        if (c.scripted) opening = OpeningScriptMapper::map(*c.scripted);
        auto root = EditorReducer::State::make(playbackRecording, std::nullopt, opening);
        // A reference into the root's state, so the reduce call below changes the same timeline
        // that is checked after it.
        auto& timeline = root.timeline;
        EXPECT_EQ(timeline.layout.zoom.magnified, c.magnified);
        EXPECT_EQ(timeline.layout.zoom.offset, c.offset);
        EXPECT_EQ(timeline.transitions.carry.scriptedCarry, c.carry);

        // The recording's parts arrive first: the pick is made then, once.
        TimelineParts parts;
        parts.duration = 10;
        parts.fps = 30;
        parts.reel = playbackWhole(10);
        // Given in every case, also where no pick is scripted, so an empty selection there comes
        // from the script and not from a lack of zooms.
        parts.zooms.firstPlaced = firstZoom;
        (void)TimelineReducer().reduce(timeline, TimelineReducer::Action(TimelineReducer::Internal{
                                                     TimelineReducer::RecordingUpdated{parts}}));
        // Holds in all cases: where the pick was scripted the flag is used up by this first
        // update, so a later one can't pick again.
        EXPECT_FALSE(timeline.picksFirstZoom);
        if (c.picksZoom) EXPECT_EQ(timeline.selection, EditorSelection::zoom(ZoomStretchID::placed(firstZoom)));
        else EXPECT_FALSE(timeline.selection);

        // The store starts from the playback state the script produced, so a seek or play lost on
        // the way would be missing from the log.
        auto store = makeStore(timeline.playback);
        store->send(playbackView(PB::OnAppear{}), [](PB::State& s) {
            s.isObserving = true;
            s.seekOnOpen.reset();
            s.playsOnOpen = false;
        });
        EXPECT_EQ(takeAsked(), c.asked);
        store->send(playbackInternal(PB::SceneFinished{}), [](PB::State& s) {
            s.isObserving = false;
            s.isFinished = true;
        });
    }
}
