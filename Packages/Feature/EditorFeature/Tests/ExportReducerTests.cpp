/*
 * Drives the export sheet's reducer through a TestStore and checks the state, the derived view and
 * the calls made to the use cases. The fixture replaces those use cases with coroutines that write
 * down their arguments and hand the test the feeding end of both streams. A test usually brings
 * the sheet up with appeared(), pushes a recording and a standing through the feed helpers, sends
 * view actions, and then compares the recorded lists. Expected states are built by changing fields
 * and then calling refreshed(), because the view is derived from them. Since a subscription is
 * recorded only when its use case runs, the feed helpers need a sheet that has appeared.
 */
#include <EditorFeature/Domain/UseCase/CancelExportUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseExportDestinationUseCase.h>
#include <EditorFeature/Domain/UseCase/GetExportSettingsUseCase.h>
#include <EditorFeature/Domain/UseCase/KeepExportSettingsUseCase.h>
#include <EditorFeature/Domain/UseCase/RevealInFinderUseCase.h>
#include <EditorFeature/Domain/UseCase/StartExportUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamEditedRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamExportStandingUseCase.h>
#include <EditorFeature/UI/Export/ExportReducer.h>

#include <StoreKit/TestStore.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace export_reducer_tests {

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using R = ExportReducer;
namespace fs = std::filesystem;

// The recording every sheet in these tests is opened for. The two ids differ in their second byte
// alone, so a standing that carries the other one must be told apart by id and not by name.
const Uuid sheetRecording{{0xE5, 0x01}};
const Uuid otherRecording{{0xE5, 0x02}};

// The recording as the stream delivers it. Its id is fixed to the sheet's own, so tests vary what
// the reducer copies: name, canvas size and sound.
EditedRecording edited(const std::string& name, double width, double height, bool hasSound)
{
    EditedRecording recording;
    recording.id = sheetRecording;
    recording.name = name;
    recording.canvas = {width, height};
    recording.hasSound = hasSound;
    return recording;
}

// The same facts in the form the state keeps, without the id. Tests compare against this after an
// edited() value has gone through the stream.
ExportRecordingPart part(const std::string& name, double width, double height, bool hasSound)
{
    return {name, {width, height}, hasSound};
}

// The view the reducer must have made of the state's fields.
void refreshed(R::State& state)
{
    // Call this after the other fields are set, since it reads them. The standing goes through the
    // reducer's own shownStanding, which can hide an ended run when the choices differ from
    // endedWith, so endedWith has to be right as well.
    state.view = ExportViewModelMapper{}.map(
        {state.recording, state.height, state.fps, state.codec, state.sound, R::shownStanding(state)});
}

ExportStanding running(const Uuid& id, const std::string& name, double fraction)
{
    return {ExportStanding::Running{id, name, fraction}};
}

// Stand-ins for every use case the sheet calls, noting what each was asked. The two streams are fed by the
// test; each subscription gets a stream of its own. The save panel can be held open until the test answers.
struct ExportReducerTest : testing::Test {
    // Height, codec and sound differ from what a new state holds (no height, h264, sound on), so a
    // settings read that went missing would show up in the expected state.
    ExportSettings remembered{1080, 30, ExportCodec::hevc, false};
    std::vector<ExportSettings> kept;
    // One entry for each subscription, in order. The size therefore tells how often the sheet
    // subscribed, and back() is the feed of the latest one.
    std::vector<AsyncKit::AsyncStream<std::optional<EditedRecording>>::Continuation> recordingFeeds;
    std::vector<AsyncKit::AsyncStream<ExportStanding>::Continuation> standingFeeds;
    std::vector<std::string> suggested;
    // What the save panel answers with; nullopt plays a dismissed panel.
    std::optional<fs::path> chosen = fs::path("/videos/Demo.mp4");
    bool holdsPanel = false;
    // Set once a held panel has been reached. Tests wait for it to be open before they yield,
    // because the save runs as a task and may not have got there when send returns.
    AsyncKit::AsyncStream<bool>::Continuation panelAnswer;
    struct Start {
        Uuid id;
        ExportSettings settings;
        fs::path url;
        // Lets a whole list of starts be compared at once: id, settings and destination must all
        // match.
        bool operator==(const Start&) const = default;
    };
    std::vector<Start> starts;
    int cancels = 0;
    std::vector<std::string> revealed;

    // The closures capture the fixture and read its fields when they are called, not when they are
    // set. A test can thus change chosen or holdsPanel before the save, but the fixture must
    // outlive the store.
    std::function<void(DependencyValues&)> prepared()
    {
        return [this](DependencyValues& values) {
            values.set(GetExportSettingsUseCase{[this]() -> AsyncKit::Task<ExportSettings> { co_return remembered; }});
            values.set(KeepExportSettingsUseCase{[this](ExportSettings settings) -> AsyncKit::Task<void> {
                kept.push_back(settings);
                co_return;
            }});
            values.set(StreamEditedRecordingUseCase{
                [this](Uuid id) -> AsyncKit::Task<AsyncKit::AsyncStream<std::optional<EditedRecording>>> {
                    // Checks that the sheet asks for the recording it was opened with.
                    EXPECT_EQ(id, sheetRecording);
                    // The stream is moved out to the reducer while its feed stays in the fixture.
                    // The buffer is unbounded, so values yielded before the reducer gets to read
                    // are kept in order.
                    auto [stream, feed] = AsyncKit::AsyncStream<std::optional<EditedRecording>>::makeStream(
                        AsyncKit::BufferingPolicy::unbounded());
                    recordingFeeds.push_back(feed);
                    co_return std::move(stream);
                }});
            values.set(StreamExportStandingUseCase{[this]() -> AsyncKit::Task<AsyncKit::AsyncStream<ExportStanding>> {
                auto [stream, feed] =
                    AsyncKit::AsyncStream<ExportStanding>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                standingFeeds.push_back(feed);
                co_return std::move(stream);
            }});
            values.set(ChooseExportDestinationUseCase{
                [this](std::string name) -> AsyncKit::Task<std::optional<fs::path>> {
                    suggested.push_back(name);
                    if (holdsPanel) {
                        auto [answer, feed] = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                        // Stored before the wait, or the test would have nothing to answer with.
                        // The value yielded does not matter, it merely ends the wait.
                        panelAnswer = feed;
                        co_await answer.next();
                    }
                    // Read after the wait, so the destination is the one set at the time the panel
                    // is answered.
                    co_return chosen;
                }});
            values.set(StartExportUseCase{
                [this](Uuid id, ExportSettings settings, fs::path url) -> AsyncKit::Task<bool> {
                    starts.push_back({id, settings, url});
                    co_return true;
                }});
            values.set(CancelExportUseCase{[this]() -> AsyncKit::Task<void> {
                ++cancels;
                co_return;
            }});
            values.set(RevealInFinderUseCase{[this](std::string path) -> AsyncKit::Task<void> {
                revealed.push_back(path);
                co_return;
            }});
        };
    }

    std::unique_ptr<TestStore<R>> makeStore(bool savesAtOnce = false)
    {
        return std::make_unique<TestStore<R>>(R::State(sheetRecording, savesAtOnce), R{}, prepared());
    }

    // Shown, with the remembered settings read; nothing on the streams yet.
    std::unique_ptr<TestStore<R>> appeared(bool savesAtOnce = false)
    {
        // The order matters: observing is marked in the same step as the appear action, and the
        // settings arrive later as an action of their own.
        auto store = makeStore(savesAtOnce);
        store->send(R::View{R::OnAppear{}}, [](auto& state) { state.isObserving = true; });
        store->receive(R::Internal{R::SettingsRead{remembered}}, [this](auto& state) {
            state.height = remembered.height;
            state.fps = remembered.fps;
            state.codec = remembered.codec;
            state.sound = remembered.sound;
            // The settings read also count as those of the last run. A Done or Failed that arrives
            // before any save in this sheet is therefore shown as an end, until a choice differs.
            state.endedWith = remembered;
            refreshed(state);
        });
        return store;
    }

    // Pushes one value and takes the one action it must cause. An empty optional stands for a
    // recording that is gone and must reach the state as empty too.
    void feedRecording(TestStore<R>& store, const std::optional<EditedRecording>& recording)
    {
        recordingFeeds.back().yield(recording);
        std::optional<ExportRecordingPart> expected;
        if (recording) expected = part(recording->name, recording->canvas.width, recording->canvas.height,
                                       recording->hasSound);
        store.receive(R::Internal{R::RecordingUpdated{expected}}, [&](auto& state) {
            state.recording = expected;
            refreshed(state);
        });
    }

    // The caller gives the expected part by hand, so the mapping itself is under test. It must
    // differ from the part before it: a repeat is filtered out and no action would arrive.
    void feedStanding(TestStore<R>& store, const ExportStanding& standing, const ExportStandingPart& expected)
    {
        standingFeeds.back().yield(standing);
        store.receive(R::Internal{R::StandingUpdated{expected}}, [&](auto& state) {
            state.standing = expected;
            refreshed(state);
        });
    }

    // Ends both subscriptions, which would otherwise stay open. Observing goes back to false, so
    // isFinished is what keeps a later appear from subscribing again.
    static void finishScene(TestStore<R>& store)
    {
        store.send(R::Internal{R::SceneFinished{}}, [](auto& state) {
            state.isObserving = false;
            state.isFinished = true;
        });
    }
};

TEST_F(ExportReducerTest, OnAppearSubscribesOnceAndNeverAfterTheSceneFinished)
{
    auto store = appeared();
    // Already observing, so no state change is expected and no second stream is asked for.
    store->send(R::View{R::OnAppear{}});
    EXPECT_EQ(recordingFeeds.size(), 1u);
    EXPECT_EQ(standingFeeds.size(), 1u);

    finishScene(*store);
    // The streams are closed by tasks being cancelled, which need not have happened when send
    // returns, hence the wait.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !recordingFeeds[0].isOpen() && !standingFeeds[0].isOpen(); }))
        << "the subscriptions stop";
    store->send(R::View{R::OnAppear{}});
    EXPECT_EQ(recordingFeeds.size(), 1u);
    EXPECT_EQ(standingFeeds.size(), 1u);
}

TEST_F(ExportReducerTest, TheRememberedSettingsReplaceAChoiceMadeBeforeThemAndAreNotStoredBack)
{
    auto store = makeStore();
    store->send(R::View{R::OnAppear{}}, [](auto& state) { state.isObserving = true; });
    store->send(R::View{R::FpsChosen{24}}, [](auto& state) {
        state.fps = 24;
        refreshed(state);
    });
    store->receive(R::Internal{R::SettingsRead{remembered}}, [this](auto& state) {
        state.height = remembered.height;
        // Written out to show the point: 24 was chosen, yet the remembered 30 wins.
        state.fps = 30;
        state.codec = remembered.codec;
        state.sound = remembered.sound;
        state.endedWith = remembered;
        refreshed(state);
    });
    store->clock().advance(0);
    // The one entry is the early choice, stored with the values a new state holds for the rest. A
    // second entry with 30 would mean that the read had been stored back.
    EXPECT_EQ(kept, (std::vector<ExportSettings>{{std::nullopt, 24, ExportCodec::h264, true}}));
    finishScene(*store);
}

// Stored as chosen: no check against the recording, and a choice equal to the last one is stored again. (Choices
// within one turn of the event loop store only the last: each store cancels the one before it.)
TEST_F(ExportReducerTest, EveryChoiceIsStoredAtOnceAsItStands)
{
    auto store = appeared();
    feedRecording(*store, edited("Small", 1280, 720, false));
    store->send(R::View{R::SizeChosen{std::nullopt}}, [](auto& state) {
        state.height = std::nullopt;
        refreshed(state);
    });
    // Gives the pending store its turn before the next choice; without it the next one would
    // cancel it and the count below would fall short of six.
    store->clock().advance(0);
    store->send(R::View{R::SizeChosen{1080}}, [](auto& state) {
        state.height = 1080;
        refreshed(state);
    });
    store->clock().advance(0);
    // Nothing changes in the state, but the choice must still be stored.
    store->send(R::View{R::SizeChosen{1080}});
    store->clock().advance(0);
    store->send(R::View{R::CodecChosen{ExportCodec::h264}}, [](auto& state) {
        state.codec = ExportCodec::h264;
        refreshed(state);
    });
    store->clock().advance(0);
    store->send(R::View{R::SoundChosen{true}}, [](auto& state) {
        state.sound = true;
        refreshed(state);
    });
    store->clock().advance(0);
    store->send(R::View{R::FpsChosen{60}}, [](auto& state) {
        state.fps = 60;
        refreshed(state);
    });
    store->clock().advance(0);
    // Six choices, six entries: no height, 1080 twice, h264, sound on, 60. The last entry holds
    // all of them together, and its height stays 1080 although the recording is just 720 high.
    ASSERT_EQ(kept.size(), 6u);
    EXPECT_EQ(kept[0], (ExportSettings{std::nullopt, 30, ExportCodec::hevc, false}));
    EXPECT_EQ(kept[1], (ExportSettings{1080, 30, ExportCodec::hevc, false}));
    EXPECT_EQ(kept[2], kept[1]);
    EXPECT_EQ(kept[5], (ExportSettings{1080, 60, ExportCodec::h264, true}));
    EXPECT_EQ(store->state().view.goesOut, "The video will be 1280 × 720.") << "720p is not offered for 1280 × 720";
    finishScene(*store);
}

TEST_F(ExportReducerTest, NoSaveWithoutARecordingOrWhileAnyExportRuns)
{
    auto store = appeared();
    // The settings are known here but no recording has come, so the tap must change nothing.
    store->send(R::View{R::SaveTapped{}});

    feedRecording(*store, edited("Demo", 1920, 1080, true));
    // The fraction 0.25 becomes 25 percent, and the fraction itself is kept beside it.
    feedStanding(*store, running(sheetRecording, "Demo", 0.25), {ExportStandingPart::Running{25, 0.25}});
    store->send(R::View{R::SaveTapped{}});
    // Another recording's run reads as idle here, but carries that recording's name. The name is
    // what blocks the save and fills the waiting note.
    feedStanding(*store, running(otherRecording, "Notes", 0.5), {ExportStandingPart::Idle{"Notes"}});
    store->send(R::View{R::SaveTapped{}});
    EXPECT_EQ(std::get<ExportStandingViewModel::Idle>(store->state().view.standing.value).waitingNote,
              "Notes is being exported. This one can be saved as soon as that is done.");

    // The recording gone: nothing to save again.
    feedStanding(*store, ExportStanding::idle(), ExportStandingPart::idle());
    feedRecording(*store, std::nullopt);
    store->send(R::View{R::SaveTapped{}});
    store->clock().advance(0);
    // Empty after four taps: the refusal comes before the panel is opened, not merely before the
    // start.
    EXPECT_TRUE(suggested.empty());
    EXPECT_TRUE(starts.empty());
    finishScene(*store);
}

TEST_F(ExportReducerTest, ASaveAfterDoneOrFailedStartsWithTheSettingsOfItsStart)
{
    for (const ExportStanding& ended : {ExportStanding{ExportStanding::Done{sheetRecording, "/videos/Old.mp4"}},
                                        ExportStanding{ExportStanding::Failed{sheetRecording, "The disk is full."}}}) {
        // Both passes share one fixture, so what the first recorded must go, or the comparison of
        // starts would find two entries.
        starts.clear();
        recordingFeeds.clear();
        standingFeeds.clear();
        holdsPanel = true;
        auto store = appeared();
        feedRecording(*store, edited("Demo", 1920, 1080, true));
        const ExportStandingPart endedPart = std::holds_alternative<ExportStanding::Done>(ended.value)
                                                 ? ExportStandingPart{ExportStandingPart::Done{"/videos/Old.mp4", "Old.mp4"}}
                                                 : ExportStandingPart{ExportStandingPart::Failed{"The disk is full."}};
        feedStanding(*store, ended, endedPart);
        store->send(R::View{R::SaveTapped{}}, [](auto& state) {
        state.isSaving = true;
        // The settings are taken at the tap, before the panel answers. That is why the rate chosen
        // below, 60, is missing from the start, which still has 30.
        state.endedWith = state.settings();
    });
        // A save is already under way, so this tap is ignored.
        store->send(R::View{R::SaveTapped{}});
        // A choice made while the panel is open does not reach the run already asked for.
        store->send(R::View{R::FpsChosen{60}}, [](auto& state) {
            state.fps = 60;
            refreshed(state);
        });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return panelAnswer.isOpen(); }));
        panelAnswer.yield(true);
        store->receive(R::Internal{R::SaveEnded{}}, [](auto& state) { state.isSaving = false; });
        EXPECT_EQ(suggested.size(), 1u) << "one panel for two taps";
        EXPECT_EQ(starts, (std::vector<Start>{{sheetRecording, remembered, "/videos/Demo.mp4"}}));
        finishScene(*store);
        // Cleared for the next pass, which again expects exactly one panel.
        suggested.clear();
    }
}

// After a run ended, a changed size, rate, format or sound shows the plain save, not the old file's end; the
// choices it was made with show it again.
TEST_F(ExportReducerTest, AChoiceChangedAfterARunEndedOffersAPlainSave)
{
    for (const ExportStanding& ended : {ExportStanding{ExportStanding::Done{sheetRecording, "/videos/Old.mp4"}},
                                        ExportStanding{ExportStanding::Failed{sheetRecording, "The disk is full."}}}) {
        recordingFeeds.clear();
        standingFeeds.clear();
        auto store = appeared();
        feedRecording(*store, edited("Demo", 1920, 1080, true));
        const bool done = std::holds_alternative<ExportStanding::Done>(ended.value);
        const ExportStandingPart endedPart = done ? ExportStandingPart{ExportStandingPart::Done{"/videos/Old.mp4", "Old.mp4"}}
                                                  : ExportStandingPart{ExportStandingPart::Failed{"The disk is full."}};
        feedStanding(*store, ended, endedPart);
        const auto shown = [&] { return store->state().view.standing.value.index(); };
        // The position of the alternative in the view's standing, so one comparison serves both
        // kinds of end.
        const std::size_t endShown = done ? 2 : 3;  // Done, Failed
        EXPECT_EQ(shown(), endShown);
        // Each choice changed from the remembered one, then back to it.
        const auto choose = [&](const R::View& change) {
            store->send(change, [&](auto& state) {
                std::visit(
                    [&](const auto& a) {
                        using A = std::decay_t<decltype(a)>;
                        // Each action has a field of its own name, so the branch must be picked at
                        // compile time. Any other view action would match none and leave the
                        // choices alone.
                        if constexpr (std::is_same_v<A, R::SizeChosen>) state.height = a.height;
                        else if constexpr (std::is_same_v<A, R::FpsChosen>) state.fps = a.fps;
                        else if constexpr (std::is_same_v<A, R::CodecChosen>) state.codec = a.codec;
                        else if constexpr (std::is_same_v<A, R::SoundChosen>) state.sound = a.sound;
                    },
                    change);
                refreshed(state);
            });
        };
        // Each first value differs from the remembered 1080, 30, hevc and no sound, and each
        // second one restores it, so one setting at a time is off.
        const std::vector<std::pair<R::View, R::View>> changes{
            {R::SizeChosen{720}, R::SizeChosen{remembered.height}},
            {R::FpsChosen{60}, R::FpsChosen{remembered.fps}},
            {R::CodecChosen{ExportCodec::h264}, R::CodecChosen{remembered.codec}},
            {R::SoundChosen{true}, R::SoundChosen{remembered.sound}}};
        for (const auto& [change, back] : changes) {
            choose(change);
            EXPECT_TRUE(std::holds_alternative<ExportStandingViewModel::Idle>(store->state().view.standing.value))
                << change.index();
            // Going back must bring the end back. The choices are compared by value with those of
            // the run, so a mark that something had once been changed would not do.
            choose(back);
            EXPECT_EQ(shown(), endShown) << change.index();
        }
        store->clock().advance(0);
        finishScene(*store);
    }
}

TEST_F(ExportReducerTest, ADismissedPanelStartsNothing)
{
    chosen = std::nullopt;
    auto store = appeared();
    feedRecording(*store, edited("Demo", 1920, 1080, true));
    store->send(R::View{R::SaveTapped{}}, [](auto& state) {
        state.isSaving = true;
        // Set at the tap, even though the panel is then dismissed and no run follows.
        state.endedWith = state.settings();
    });
    // The end of the save is reported without a start too; otherwise isSaving would stay true and
    // block later taps.
    store->receive(R::Internal{R::SaveEnded{}}, [](auto& state) { state.isSaving = false; });
    // The panel is offered the recording's name as it is, without an extension.
    EXPECT_EQ(suggested, std::vector<std::string>{"Demo"});
    EXPECT_TRUE(starts.empty());
    finishScene(*store);
}

TEST_F(ExportReducerTest, ASaveUnderWayOutlivesTheSceneAndOnlyClearsItsMark)
{
    holdsPanel = true;
    auto store = appeared();
    feedRecording(*store, edited("Demo", 1920, 1080, true));
    store->send(R::View{R::SaveTapped{}}, [](auto& state) {
        state.isSaving = true;
        state.endedWith = state.settings();
    });
    // Sent right after the tap, without waiting for the panel. Ending the scene stops the two
    // streams but must leave the save running.
    finishScene(*store);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return panelAnswer.isOpen(); }));
    panelAnswer.yield(true);
    // With the scene finished, the action clears isSaving and changes nothing else, yet the export
    // was started.
    store->receive(R::Internal{R::SaveEnded{}}, [](auto& state) { state.isSaving = false; });
    EXPECT_EQ(starts.size(), 1u);
}

TEST_F(ExportReducerTest, SavesAtOnceWithTheFirstKnownRecordingOnly)
{
    auto store = appeared(true);
    feedRecording(*store, std::nullopt);
    EXPECT_TRUE(store->state().savesAtOnce) << "no recording does not use it up";

    // Fed by hand and not through feedRecording, because this one action also begins the save.
    recordingFeeds.back().yield(edited("Demo", 1920, 1080, true));
    store->receive(R::Internal{R::RecordingUpdated{part("Demo", 1920, 1080, true)}}, [](auto& state) {
        state.recording = part("Demo", 1920, 1080, true);
        refreshed(state);
        // Used up in the same step that begins the save, so a later update of the recording, such
        // as the new name below, cannot begin another.
        state.savesAtOnce = false;
        state.isSaving = true;
        state.endedWith = state.settings();
    });
    store->receive(R::Internal{R::SaveEnded{}}, [](auto& state) { state.isSaving = false; });
    feedRecording(*store, edited("Demo 2", 1920, 1080, true));
    store->clock().advance(0);
    EXPECT_EQ(starts.size(), 1u);
    finishScene(*store);
}

TEST_F(ExportReducerTest, TheStandingPassesWithoutRepeatsAndShowInFilesRevealsOnlyADoneFile)
{
    auto store = appeared();
    // Nothing is done yet, so there is no file to reveal.
    store->send(R::View{R::ShowInFinderTapped{}});
    feedStanding(*store, running(otherRecording, "Demo", 0.5), {ExportStandingPart::Idle{"Demo"}});
    // The other recording's end, done or failed, reads as plain idle: the second is a repeat and passes not.
    standingFeeds.back().yield({ExportStanding::Done{otherRecording, "/videos/Demo.mp4"}});
    store->receive(R::Internal{R::StandingUpdated{ExportStandingPart::idle()}}, [](auto& state) {
        state.standing = ExportStandingPart::idle();
        refreshed(state);
    });
    // Maps to plain idle again. No action is taken for it here: had it passed, it would arrive
    // ahead of the running one expected next.
    standingFeeds.back().yield({ExportStanding::Failed{otherRecording, "No room."}});
    // The percent is cut off, not rounded: 0.999 gives 99, so a run still going does not read as
    // 100.
    feedStanding(*store, running(sheetRecording, "Clip", 0.999), {ExportStandingPart::Running{99, 0.999}});
    store->send(R::View{R::ShowInFinderTapped{}});
    // Asks the use case to cancel and expects no state change; the standing changes when the
    // stream says so.
    store->send(R::View{R::CancelTapped{}});
    // The full path is kept for revealing, and its last component, Clip.mp4, is the name to show.
    feedStanding(*store, {ExportStanding::Done{sheetRecording, "/Users/x/Videos/Clip.mp4"}},
                 {ExportStandingPart::Done{"/Users/x/Videos/Clip.mp4", "Clip.mp4"}});
    store->send(R::View{R::ShowInFinderTapped{}});
    store->clock().advance(0);
    EXPECT_EQ(cancels, 1);
    // One entry for three taps: those before any export and during the run revealed nothing.
    EXPECT_EQ(revealed, std::vector<std::string>{"/Users/x/Videos/Clip.mp4"});
    finishScene(*store);
}

} // namespace export_reducer_tests
