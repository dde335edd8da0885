/*
 * Runs TracksLayoutReducer in a TestStore, one action at a time, and states the whole expected
 * change after each. Effects are replaced by closures that record log lines, writes, reads and
 * what the host is told. Nearly every change of layout also changes the derived view model, so the
 * expectation closures set the fields first and then remap the view. The tests cover single events
 * in a table, then the sequences a table cannot show: reading once, drags, cancelled writes, the
 * zoom child and the keys help.
 */
#include <EditorFeature/Domain/UseCase/GetEditorLayoutUseCase.h>
#include <EditorFeature/Domain/UseCase/KeepEditorLayoutUseCase.h>
#include <EditorFeature/UI/Log/EditorLogging.h>
#include <EditorFeature/UI/SceneOutput/EditorSceneDelegate.h>
#include <EditorFeature/UI/TracksLayout/TracksLayoutReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;
using StoreKit::TestStore;
using L = TracksLayoutReducer;
using Z = TracksZoomReducer;

namespace {

const char* const layoutStopKey = "Ctrl+Alt+Meta+R";
const FoundationKit::Uuid layoutID = *FoundationKit::Uuid::parse("00000000-0000-0000-0000-0000000000AB");

// What went out of the reducer: log lines, writes, what the host was told, reads of the remembered layout.
struct LayoutTraces {
    std::vector<std::string> lines;
    std::vector<EditorLayout> written;
    std::vector<bool> told;
    int reads = 0;
    EditorLayout remembered;
    // Writes wait this long on the test clock first, so a newer one can cancel them.
    double writeTakes = 0;
    // A box for the clock, since the dependencies are prepared before the store that owns the
    // clock exists. It holds null until a test fills it, and is followed only when writeTakes is
    // above zero.
    std::shared_ptr<AsyncKit::Clock*> clock = std::make_shared<AsyncKit::Clock*>(nullptr);

    std::function<void(StoreKit::DependencyValues&)> prepare()
    {
        // The closures keep a bare pointer to this object, so it must stay in place and outlive
        // the store. The tests declare it before the store for that reason.
        return [this](StoreKit::DependencyValues& values) {
            values.set(EditorLogging{[](const std::string&) {}, [this](const std::string& line) { lines.push_back(line); }});
            values.set(EditorSceneDelegate{[this](const EditorSceneOutput& output) {
                // std::get throws if the output is any other kind, so an unexpected message to the
                // host does not pass unseen.
                told.push_back(std::get<EditorSceneOutput::PictureAlone>(output.value).alone);
            }});
            values.set(GetEditorLayoutUseCase{[this]() -> AsyncKit::Task<EditorLayout> {
                ++reads;
                co_return remembered;
            }});
            values.set(KeepEditorLayoutUseCase{[this](EditorLayout layout) -> AsyncKit::Task<void> {
                // With the default of 0 a write is recorded without waiting, and a test need not
                // move the clock.
                if (writeTakes > 0) {
                    const bool slept = co_await (*clock)->sleep(writeTakes);
                    // A sleep that was cut short leaves before the recording, so a cancelled write
                    // leaves no trace in the list.
                    if (!slept) co_return;
                }
                written.push_back(layout);
            }});
        };
    }
};

// A frame of a 100 s take whose rows ask for `needed` points.
TrackFrame layoutFrame(double needed = 400)
{
    TrackFrameInput input;
    input.reel = ReelMap{{{0, 100}}};
    input.duration = 100;
    input.width = 1028;
    TrackFrame frame = TrackFrameMapper().map(input);
    // Replaces the mapper's own figure, so the cap on the height is the number the test chose.
    frame.needed = needed;
    return frame;
}

// Rebuilds the view model from the other fields, as the reducer is expected to after a change. It
// reads the layout, height, zoom, keys and frame, so it has to be the last step of an expectation;
// called earlier it would leave an out-of-date view.
void layoutRemap(L::State& s)
{
    s.view = TracksLayoutViewModelMapper(layoutStopKey)
                 .map(TracksLayoutInput{s.layout, s.available, s.width(), s.magnified(), s.showsKeys, s.frame});
}

// A handed layout, measured 800 points tall, with a frame needing 400 when asked.
L::State layoutStart(EditorLayout layout, bool withFrame = true)
{
    L::State state = L::State::make(layoutID, layout);
    state.available = 800;
    if (withFrame) {
        // The marks and the zoom are filled from this same frame, so the start state is already
        // consistent and an action shows only its own change.
        state.frame = layoutFrame();
        state.marks = TrackMarksViewModelMapper().map(state.frame);
        state.zoom.frame = state.frame;
        // The same width the frame was mapped with.
        state.zoom.width = 1028;
    }
    layoutRemap(state);
    return state;
}

// The fourth field is the same in every layout made here, so the layouts differ only in the three
// values given.
EditorLayout layoutWith(std::optional<double> tracks, bool folded = false, bool alone = false)
{
    return {tracks, folded, alone, true};
}

template <class Case>
L::Action layoutView(Case c)
{
    return L::View{c};
}

const L::Action layoutLaidOut = L::Delegate{L::LaidOut{}};

} // namespace

TEST(TracksLayout, EachEventMovesTheLayoutAndTellsWhatItShould)
{
    // One event per row. The expected write is `after` itself, so a row needs only a flag for it,
    // and an empty `logged` or `told` means that nothing at all may go out.
    struct Row {
        const char* event;
        EditorLayout before;
        L::Action action;
        EditorLayout after;
        std::optional<std::string> logged;
        bool written;
        std::optional<bool> told;
        bool laidOut;
        // Sets fields besides the layout, such as the held height or the finished flag. It runs
        // before the view is remapped.
        std::function<void(L::State&)> also = {};
    };
    // The drag row starts with no height and so from the shown 262: 262 + 50 = 312. Letting go at
    // 300.7 logs 300 but writes 300.7. Folding while the picture is alone changes nothing. Turning
    // the picture alone on or off tells the host but is not written, while a fold is written and
    // not told. When the scene finishes, the host is told false but no LaidOut follows.
    const std::vector<Row> rows{
        {"drag step", layoutWith(std::nullopt), layoutView(L::LineDragged{-50}), layoutWith(312), {}, false, {}, false,
         [](L::State& s) { s.heldTracks = 262; }},
        {"let go, height set", layoutWith(300.7), layoutView(L::LineLetGo{}), layoutWith(300.7),
         "tracks line let go at 300 points", true, {}, false},
        {"let go, no height", layoutWith(std::nullopt), layoutView(L::LineLetGo{}), layoutWith(std::nullopt), {}, false,
         {}, false},
        {"double click", layoutWith(300), layoutView(L::LineDoubleClicked{}), layoutWith(std::nullopt),
         "tracks line put back to the default", true, {}, false},
        {"double click, no height", layoutWith(std::nullopt), layoutView(L::LineDoubleClicked{}),
         layoutWith(std::nullopt), "tracks line put back to the default", true, {}, false},
        {"fold, not alone", layoutWith(300), layoutView(L::FoldTapped{}), layoutWith(300, true), "tracks folded: true",
         true, {}, true},
        {"unfold", layoutWith(300, true), layoutView(L::FoldTapped{}), layoutWith(300, false), "tracks folded: false",
         true, {}, true},
        {"fold, alone", layoutWith(300, false, true), layoutView(L::FoldTapped{}), layoutWith(300, false, true), {},
         false, {}, false},
        {"alone key", layoutWith(300), layoutView(L::AloneTapped{}), layoutWith(300, false, true),
         "picture alone: true", false, true, true},
        {"alone key, alone", layoutWith(300, true, true), layoutView(L::AloneTapped{}), layoutWith(300, true, false),
         "picture alone: false", false, false, true},
        {"Escape, alone", layoutWith(300, false, true), layoutView(L::EscapePressed{}), layoutWith(300),
         "picture alone: false", false, false, true},
        {"Escape, not alone", layoutWith(300), layoutView(L::EscapePressed{}), layoutWith(300), {}, false, {}, false},
        {"layout read", layoutWith(std::nullopt), L::Internal{L::LayoutRead{layoutWith(200, true)}},
         layoutWith(200, true), {}, false, {}, true},
        {"layout read, alone", layoutWith(std::nullopt), L::Internal{L::LayoutRead{layoutWith(200, false, true)}},
         layoutWith(200, false, true), {}, false, true, true},
        {"scene finished, alone", layoutWith(300, false, true), L::Internal{L::SceneFinished{}}, layoutWith(300),
         "picture alone: false", false, false, false, [](L::State& s) { s.isFinished = true; }},
        {"scene finished, not alone", layoutWith(300), L::Internal{L::SceneFinished{}}, layoutWith(300), {}, false, {},
         false, [](L::State& s) { s.isFinished = true; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // Fresh for each row, so no record carries over.
        LayoutTraces traces;
        {
            // The store lives in an inner block and is gone before the records are read.
            TestStore<L> store(layoutStart(row.before), L(layoutStopKey), traces.prepare());
            store.send(row.action, [&](L::State& s) {
                s.layout = row.after;
                if (row.also) row.also(s);
                layoutRemap(s);
            });
            if (row.laidOut) store.receive(layoutLaidOut);
            store.finish();
        }
        // Whole lists are compared, so a line logged twice fails as much as a missing one.
        EXPECT_EQ(traces.lines, row.logged ? std::vector<std::string>{*row.logged} : std::vector<std::string>{});
        EXPECT_EQ(traces.written, row.written ? std::vector<EditorLayout>{row.after} : std::vector<EditorLayout>{});
        EXPECT_EQ(traces.told, row.told ? std::vector<bool>{*row.told} : std::vector<bool>{});
    }
}

TEST(TracksLayout, TheRememberedLayoutIsReadOnceAndNeverWhenHanded)
{
    LayoutTraces traces;
    traces.remembered = layoutWith(180, true);
    // Made without a layout, unlike layoutStart, and that is what makes the reducer read the
    // remembered one.
    L::State initial = L::State::make(layoutID);
    layoutRemap(initial);
    TestStore<L> store(initial, L(layoutStopKey), traces.prepare());
    store.send(layoutView(L::OnAppear{}), [](L::State& s) { s.isObserving = true; });
    // No closure means no change of state is expected. The view may appear again, and isObserving,
    // set by the first time, keeps it from reading twice.
    store.send(layoutView(L::OnAppear{}));
    store.receive(L::Internal{L::LayoutRead{traces.remembered}}, [&](L::State& s) {
        s.layout = traces.remembered;
        layoutRemap(s);
    });
    store.receive(layoutLaidOut);
    store.finish();
    EXPECT_EQ(traces.reads, 1);
    EXPECT_TRUE(traces.lines.empty());
    // Taking over the layout just read does not write it back.
    EXPECT_TRUE(traces.written.empty());

    LayoutTraces handed;
    {
        TestStore<L> other(layoutStart(layoutWith(std::nullopt)), L(layoutStopKey), handed.prepare());
        // With a layout handed in, appearing neither reads nor sets isObserving.
        other.send(layoutView(L::OnAppear{}));
    }
    EXPECT_EQ(handed.reads, 0);
}

TEST(TracksLayout, AfterTheSceneEndsNothingIsReadOrTaken)
{
    LayoutTraces traces;
    TestStore<L> store(L::State::make(layoutID), L(layoutStopKey), traces.prepare());
    store.send(L::Internal{L::SceneFinished{}}, [](L::State& s) { s.isFinished = true; });
    store.send(layoutView(L::OnAppear{}));
    // A read that arrives late. This layout has the picture alone, so taking it would tell the
    // host, which the empty list below rules out.
    store.send(L::Internal{L::LayoutRead{layoutWith(100, false, true)}});
    store.finish();
    EXPECT_EQ(traces.reads, 0);
    EXPECT_TRUE(traces.told.empty());
}

TEST(TracksLayout, DragsStartFromTheShownHeightAndStayWithinTheRule)
{
    LayoutTraces traces;
    TestStore<L> store(layoutStart(layoutWith(std::nullopt)), L(layoutStopKey), traces.prepare());
    // The first step stores the shown height of 262 as the start, and later steps count from
    // there: 262 + 50 = 312.
    store.send(layoutView(L::LineDragged{-50}), [](L::State& s) {
        s.heldTracks = 262;
        s.layout.tracks = 312;
        layoutRemap(s);
    });
    store.send(layoutView(L::LineDragged{300}), [](L::State& s) {
        // 262 - 300 is below zero, so the height stops at 84.
        s.layout.tracks = 84; // the floor
        layoutRemap(s);
    });
    store.send(layoutView(L::LineDragged{-1000}), [](L::State& s) {
        // 262 + 1000 = 1262 is cut to the 400 points the frame needs, less than the 800 available.
        s.layout.tracks = 400; // what is needed caps it
        layoutRemap(s);
    });
    EXPECT_EQ(store.state().view.shownHeight, 400);
    // Clearing the held height is what makes the next drag take a new start. Kept, it would count
    // the next 100 from 262 and not from 400.
    store.send(layoutView(L::LineLetGo{}), [](L::State& s) { s.heldTracks.reset(); });
    // The second drag starts from 400.
    store.send(layoutView(L::LineDragged{100}), [](L::State& s) {
        s.heldTracks = 400;
        // 400 - 100 = 300.
        s.layout.tracks = 300;
        layoutRemap(s);
    });
    store.send(layoutView(L::LineLetGo{}), [](L::State& s) { s.heldTracks.reset(); });
    store.finish();
    EXPECT_EQ(traces.lines, (std::vector<std::string>{"tracks line let go at 400 points", "tracks line let go at 300 points"}));
    // Four drag steps but two writes, one for each release.
    EXPECT_EQ(traces.written, (std::vector<EditorLayout>{layoutWith(400), layoutWith(300)}));

    // Without a frame a drag does nothing, and letting go of it logs and writes nothing.
    LayoutTraces bare;
    {
        // Without a frame there is no shown height to start from, so both actions are sent with no
        // change expected.
        TestStore<L> empty(layoutStart(layoutWith(std::nullopt), false), L(layoutStopKey), bare.prepare());
        empty.send(layoutView(L::LineDragged{-50}));
        empty.send(layoutView(L::LineLetGo{}));
    }
    EXPECT_TRUE(bare.lines.empty());
    EXPECT_TRUE(bare.written.empty());
}

TEST(TracksLayout, ANewerWriteCancelsOneUnderWay)
{
    LayoutTraces traces;
    // Any time above zero makes the write wait on the test clock, and so leaves a moment in which
    // it can be cancelled.
    traces.writeTakes = 0.1;
    TestStore<L> store(layoutStart(layoutWith(300)), L(layoutStopKey), traces.prepare());
    *traces.clock = &store.clock();
    // This starts a write that is now asleep; the clock does not move until both folds are sent.
    store.send(layoutView(L::FoldTapped{}), [](L::State& s) {
        s.layout.folded = true;
        layoutRemap(s);
    });
    store.receive(layoutLaidOut);
    store.send(layoutView(L::FoldTapped{}), [](L::State& s) {
        s.layout.folded = false;
        layoutRemap(s);
    });
    store.receive(layoutLaidOut);
    // Long enough for either write to finish, so the first one is missing because it was cancelled
    // and not because it was still waiting.
    store.clock().advance(0.1);
    store.finish();
    // Only the later, unfolded layout is written, yet both folds are logged: cancelling reaches
    // the write and not the log line.
    EXPECT_EQ(traces.written, std::vector<EditorLayout>{layoutWith(300)});
    EXPECT_EQ(traces.lines, (std::vector<std::string>{"tracks folded: true", "tracks folded: false"}));
}

TEST(TracksLayout, TheZoomIsItsChildAndEveryChangeBecomesOneLaidOut)
{
    TestStore<L> store(layoutStart(layoutWith(std::nullopt)), L(layoutStopKey));
    // The width goes to the zoom, which tells of it.
    store.send(layoutView(L::WidthMeasured{900}));
    store.receive(Z::Action{Z::Internal{Z::WidthMeasured{900}}}, [](L::State& s) {
        s.zoom.width = 900;
        layoutRemap(s);
    });
    store.receive(Z::Action{Z::Delegate{Z::Changed{}}});
    store.receive(layoutLaidOut);
    // A scroll from the lanes.
    store.send(Z::Action{Z::View{Z::Scrolled{0}}});
    store.receive(Z::Action{Z::Delegate{Z::Changed{}}});
    store.receive(layoutLaidOut);
    // A new frame: marks and view model made, handed to the zoom; its laid causes no re-lay.
    TrackFrame frame = layoutFrame(210);
    // The parent takes the frame first and the zoom gets it one action later, so s.zoom.frame is
    // still the old one in this expectation.
    store.send(L::Internal{L::Laid{frame}}, [&](L::State& s) {
        s.frame = frame;
        s.marks = TrackMarksViewModelMapper().map(frame);
        layoutRemap(s);
    });
    EXPECT_FALSE(store.state().marks.ruler.empty());
    // The new frame needs 210, less than the 262 shown before, so the height shrinks to 210.
    EXPECT_EQ(store.state().view.shownHeight, 210);
    // No Changed is expected after this one, unlike after a new width or a scroll.
    store.receive(Z::Action{Z::Internal{Z::Laid{frame}}}, [&](L::State& s) { s.zoom.frame = frame; });
    // Following a moment goes to the zoom.
    store.send(L::Internal{L::Follow{0}});
    store.receive(Z::Action{Z::Internal{Z::Follow{0}}});
    store.receive(Z::Action{Z::Delegate{Z::Changed{}}});
    store.receive(layoutLaidOut);
}

TEST(TracksLayout, TheKeysHelpOpensAndCloses)
{
    TestStore<L> store(layoutStart(layoutWith(std::nullopt)), L(layoutStopKey));
    store.send(layoutView(L::KeysTapped{}), [](L::State& s) {
        s.showsKeys = true;
        layoutRemap(s);
    });
    EXPECT_TRUE(store.state().view.showsKeys);
    // The key text given to the reducer has to come out as the last entry of the help.
    EXPECT_EQ(store.state().view.keys.back().key, layoutStopKey);
    store.send(layoutView(L::KeysTapped{}), [](L::State& s) {
        s.showsKeys = false;
        layoutRemap(s);
    });
    // Opened once more so the dismissal below has something to close; dismissing is a separate
    // action from the toggling tap.
    store.send(layoutView(L::KeysTapped{}), [](L::State& s) {
        s.showsKeys = true;
        layoutRemap(s);
    });
    store.send(layoutView(L::KeysDismissed{}), [](L::State& s) {
        s.showsKeys = false;
        layoutRemap(s);
    });
    // A new height changes what is available, and the view is worked out again from 500 instead of
    // 800.
    store.send(layoutView(L::HeightMeasured{500}), [](L::State& s) {
        s.available = 500;
        layoutRemap(s);
    });
}
