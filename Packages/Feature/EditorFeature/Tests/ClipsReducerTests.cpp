/*
 * Drives ClipsReducer through a TestStore whose use cases are replaced by doubles that record
 * their calls on the fixture. A test sends an action, states the expected state change in a
 * closure, receives the follow-up actions in order, and then checks what was recorded. Expected
 * models are built with the same mapper types the states are compared against, so the tests pin
 * down which inputs get mapped and when, more than what the mappers produce. The add-sound flow
 * waits on the store's test clock, so a test must advance it before the chooser answers.
 */
#include <EditorFeature/Domain/UseCase/AddSoundUseCase.h>
#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseFileUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Clips/ClipsReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Clips = ClipsReducer;

namespace clips_reducer_tests {

// Fixed ids, each with its own leading bytes, so expected actions can be compared by value and a
// mixed-up clip, lane or recording shows as a failure.
const Uuid clipsRecordingId{{0x5C, 0x70}};
const Uuid reducerVoice{{0xC1}};
const Uuid reducerMusic{{0xC2}};
const Uuid voiceLane{{0x1C}};
const Uuid musicLane{{0x2C}};

// The scale is built from the same 10 s and 958 width that the frame carries. Change both places
// together, or the blocks would be laid out on a scale that disagrees with the frame.
TrackFrame clipsReducerFrame(std::optional<EditorSelection> selection = std::nullopt)
{
    TrackFrame frame;
    frame.duration = 10;
    frame.width = 958;
    frame.drawn = TimeScale(10, 958);
    frame.selection = std::move(selection);
    return frame;
}

// The reducerVoice on its lane, muted; the reducerMusic on another, audible.
ClipsPart clipsReducerPart()
{
    EditedRecording recording;
    recording.duration = 10;
    recording.reel = ReelMap{{ReelPiece{0, 10, 0}}};
    // The voice clip comes first here while its lane comes second below. Section rows follow the
    // clip order and track lanes follow the lane order, so the music is rows[1] but lanes[0], and
    // a test that confused the two would fail.
    recording.clips = {{reducerVoice, "Voice", 1, 4, 0, 4, voiceLane, 0.5, true}, {reducerMusic, "Music", 3, 6, 0, 6, musicLane, 1, false}};
    recording.lanes = {musicLane, voiceLane};
    return ClipsPartMapper{}.map(recording);
}

// The models as the reducer lays them for a state.
void clipsRelaid(Clips::State& s)
{
    // The section can be mapped without a frame, since it needs just the part and a selection that
    // may be absent. The tracks need the frame's scale, so without one they keep their former
    // value.
    s.section = ClipSectionViewModelMapper{}.map({s.part, s.frame ? s.frame->selection : std::nullopt});
    if (s.frame) s.tracks = ClipsTrackViewModelMapper{}.map({s.part, *s.frame, s.waveforms, s.volumeHeld});
}

// A state as it stands after a lay-out has been fully handled, the drag's share included. The
// lanes must be mapped before they are copied into the drag, otherwise the drag would start with
// none.
Clips::State clipsLaidState(std::optional<EditorSelection> selection = std::nullopt)
{
    Clips::State state = Clips::State::make(clipsRecordingId);
    state.part = clipsReducerPart();
    state.frame = clipsReducerFrame(std::move(selection));
    clipsRelaid(state);
    state.drag.part = state.part;
    state.drag.frame = state.frame;
    state.drag.lanes = state.tracks.lanes;
    return state;
}

// The return type does the wrapping: a bare view action converts to the reducer's whole action,
// which keeps the sends below short.
Clips::Action clipsView(Clips::View action)
{
    return action;
}
Clips::Action clipsAnswered(ChangeOutcome outcome = ChangeOutcome::done())
{
    return Clips::Internal{Clips::Answered{std::move(outcome)}};
}
// The pick as it leaves for the timeline. An empty selection means unpick.
Clips::Action clipsPickedOf(std::optional<EditorSelection> selection, PickWay way)
{
    return Clips::Delegate{Clips::Picked{{std::move(selection), way}}};
}
RecordingChange clipsChangeOf(Uuid clip, ClipChange change)
{
    return {RecordingChange::Clip{clip, std::move(change)}};
}

// One call to the change use case. The defaulted equality lets a test compare the whole list of
// calls at once, which checks their order and number too.
struct ClipsAsked {
    RecordingChange change;
    Uuid id;
    EditStep step;
    bool operator==(const ClipsAsked&) const = default;
};
struct SoundAdded {
    std::filesystem::path file;
    Uuid id;
    double at;
    bool operator==(const SoundAdded&) const = default;
};

// The doubles capture the fixture and read its fields when they run, not when the store is built.
// A test may therefore set an answer after makeStore, as long as the flow has not reached it yet.
struct ClipsReducerTest : testing::Test {
    std::vector<ClipsAsked> asked;
    // Answers for coming changes, taken from the front. Once it is empty, each further change is
    // answered as done, so a test queues entries just for the answers it cares about.
    std::deque<ChangeOutcome> answers;
    std::vector<SoundAdded> added;
    ChangeOutcome addAnswer = ChangeOutcome::done();
    std::optional<std::filesystem::path> chosen = std::filesystem::path("/reducerMusic/song.m4a");
    int choosers = 0;
    int playheadReads = 0;
    std::vector<double> seeks;
    int refusals = 0;
    // Borrowed from the store made last, so it is valid only while that store lives, and null
    // before makeStore.
    AsyncKit::TestClock* clock = nullptr;

    std::unique_ptr<TestStore<Clips>> makeStore(Clips::State state = clipsLaidState())
    {
        auto store = std::make_unique<TestStore<Clips>>(std::move(state), Clips{}, [this](DependencyValues& values) {
            // Predictable ids: the drag test below counts on the first being all zero and the
            // second ending in 1.
            values.set(StoreKit::UuidGenerator::incrementing());
            values.set(ChangeRecordingUseCase{
                [this](RecordingChange change, Uuid id, EditStep step) -> AsyncKit::Task<ChangeOutcome> {
                    // Recorded before the answer is chosen, so a refused change is in the list as
                    // well.
                    asked.push_back({std::move(change), id, step});
                    ChangeOutcome answer = ChangeOutcome::done();
                    if (!answers.empty()) {
                        // Copied out before the pop, which destroys the element.
                        answer = answers.front();
                        answers.pop_front();
                    }
                    co_return answer;
                }});
            // The chooser stays open for one second of the test clock.
            values.set(ChooseFileUseCase{[this](PickedFileKind kind) -> AsyncKit::Task<std::optional<std::filesystem::path>> {
                EXPECT_EQ(kind, PickedFileKind::sound);
                // Counted before the wait, so a second chooser opened while the first is still up
                // would be noticed.
                ++choosers;
                co_await clock->sleep(1);
                co_return chosen;
            }});
            values.set(GetPlayheadUseCase{[this]() -> AsyncKit::Task<PlayheadMoment> {
                ++playheadReads;
                // Two different numbers on purpose of the check: the sound is expected at 12.5, so
                // using the other field would show.
                co_return PlayheadMoment{12.5, 13};
            }});
            values.set(AddSoundUseCase{[this](std::filesystem::path file, Uuid id, double at) -> AsyncKit::Task<ChangeOutcome> {
                added.push_back({std::move(file), id, at});
                co_return addAnswer;
            }});
            values.set(SeekUseCase{[this](double time) -> AsyncKit::Task<void> {
                seeks.push_back(time);
                co_return;
            }});
            values.set(SignalRefusalUseCase{[this]() -> AsyncKit::Task<void> {
                ++refusals;
                co_return;
            }});
        });
        // The chooser double reads this pointer when it runs, which is after the store has been
        // built, so setting it here is early enough.
        clock = &store->clock();
        return store;
    }

    // The call expected for a one-off edit: this recording's id and a single step, whatever the
    // change is.
    static ClipsAsked single(RecordingChange change) { return {std::move(change), clipsRecordingId, EditStep::single()}; }
};

} // namespace clips_reducer_tests

using namespace clips_reducer_tests;

// A lay-out maps the section and the lanes, then hands the drag the part, frame and the lanes just mapped.
TEST_F(ClipsReducerTest, ALayOutMapsAndTellsTheDrag)
{
    // Starts from a state with nothing laid, unlike the default of makeStore, so that the mapping
    // seen here comes from the action alone.
    auto store = makeStore(Clips::State::make(clipsRecordingId));
    const Clips::State laid = clipsLaidState(EditorSelection::clip(reducerMusic));
    store->send(Clips::Internal{Clips::Laid{laid.part, *laid.frame}}, [&](Clips::State& s) {
        s.part = laid.part;
        s.frame = laid.frame;
        clipsRelaid(s);
    });
    // An assertion that stops the test, because the next line indexes the list.
    ASSERT_EQ(store->state().tracks.lanes.size(), 2u);
    EXPECT_EQ(store->state().tracks.lanes[0].lane, musicLane);
    EXPECT_TRUE(store->state().section.rows[1].isPicked);
    // The drag's copies change when this second action arrives, not during the first, so the
    // closure above leaves them alone.
    store->receive(ClipDragReducer::Action{ClipDragReducer::Internal{
                       ClipDragReducer::Laid{laid.part, *laid.frame, store->state().tracks.lanes}}},
                   [&](Clips::State& s) {
                       s.drag.part = s.part;
                       s.drag.frame = s.frame;
                       s.drag.lanes = s.tracks.lanes;
                   });
}

// Waveforms before any lay-out change the section's input but not the lanes.
TEST_F(ClipsReducerTest, WaveformsWithoutAFrame)
{
    // A part but no frame, which is the state clipsRelaid handles by mapping the section and
    // skipping the tracks.
    Clips::State unlaid = Clips::State::make(clipsRecordingId);
    unlaid.part = clipsReducerPart();
    auto store = makeStore(unlaid);
    store->send(Clips::Internal{Clips::Pictured{{{reducerMusic, std::vector<float>(60, 1)}}}}, [](Clips::State& s) {
        s.waveforms = {{reducerMusic, std::vector<float>(60, 1)}};
        clipsRelaid(s);
    });
    EXPECT_EQ(store->state().tracks, ClipsTrackViewModel::empty());
    EXPECT_EQ(store->state().section.rows.size(), 2u);
}

// The drag's line held and let go shows on the lanes; its picks go on to the timeline unchanged.
TEST_F(ClipsReducerTest, TheDragsLineAndPicks)
{
    auto store = makeStore();
    using Drag = ClipDragReducer;
    store->send(Drag::Action{Drag::View{Drag::ClipVolumeDragged{reducerMusic, 10, 0}}}, [](Clips::State& s) {
        s.drag.lineHeld = reducerMusic;
        // The first id from the incrementing generator, which names this gesture.
        s.drag.gesture = Uuid{};
    });
    // Two stages: the drag marks its own line at once, but the lanes show it as held only after
    // the drag's report has set volumeHeld and the tracks are mapped again.
    store->receive(Drag::Action{Drag::Delegate{Drag::LineHeld{reducerMusic}}}, [](Clips::State& s) {
        s.volumeHeld = reducerMusic;
        clipsRelaid(s);
    });
    EXPECT_TRUE(store->state().tracks.lane(musicLane)->blocks[0].isHeld);
    store->send(Drag::Action{Drag::View{Drag::ClipVolumeLetGo{}}}, [](Clips::State& s) {
        s.drag.lineHeld.reset();
        s.drag.gesture.reset();
    });
    store->receive(Drag::Action{Drag::Delegate{Drag::LineHeld{std::nullopt}}}, [](Clips::State& s) {
        s.volumeHeld.reset();
        clipsRelaid(s);
    });
    store->send(Drag::Action{Drag::View{Drag::ClipEndDragged{reducerVoice, true, 110, 110}}}, [](Clips::State& s) {
        // The second generated id. The volume gesture used up the first, so a new drag must ask
        // for a fresh one instead of reusing it.
        Uuid second;
        second.bytes[15] = 1;
        s.drag.grip = Drag::ClipGrip{reducerVoice, true, 3};
        s.drag.gesture = second;
    });
    store->receive(Drag::Action{Drag::Delegate{Drag::Picked{{EditorSelection::clip(reducerVoice), PickWay::pressed}}}});
    store->receive(clipsPickedOf(EditorSelection::clip(reducerVoice), PickWay::pressed));
}

// Lane mutes flip the lane as laid; a lane the part lacks does nothing.
TEST_F(ClipsReducerTest, LaneAndRowMutes)
{
    auto store = makeStore();
    // The voice is the lane's one clip and is muted, so the tap asks for LaneMuted false. The
    // music lane is audible and asks for true.
    store->send(clipsView(Clips::LaneMuteTapped{voiceLane}));
    store->receive(clipsAnswered());
    store->send(clipsView(Clips::LaneMuteTapped{musicLane}));
    store->receive(clipsAnswered());
    // No action is received after this, and the list at the end has no entry for it.
    store->send(clipsView(Clips::LaneMuteTapped{Uuid{{0xEE}}}));
    store->send(clipsView(Clips::PanelMuteTapped{reducerVoice}));
    store->receive(clipsAnswered());
    store->send(clipsView(Clips::PanelMuteTapped{reducerMusic}));
    store->receive(clipsAnswered());
    store->send(clipsView(Clips::PanelMuteTapped{Uuid{{0xEE}}}));
    // The slider's value as it is, and for a clip the part lacks too.
    store->send(clipsView(Clips::PanelVolumeChanged{reducerVoice, 0.37}));
    store->receive(clipsAnswered());
    // Neither looked up nor clamped here: the unknown clip and the 1.7 are expected to reach the
    // use case as they are, unlike the mute taps, which need the part to know what to flip.
    store->send(clipsView(Clips::PanelVolumeChanged{Uuid{{0xEE}}, 1.7}));
    store->receive(clipsAnswered());
    EXPECT_EQ(asked, (std::vector<ClipsAsked>{
                         single({RecordingChange::LaneMuted{voiceLane, false}}),
                         single({RecordingChange::LaneMuted{musicLane, true}}),
                         single(clipsChangeOf(reducerVoice, {ClipChange::Muted{false}})),
                         single(clipsChangeOf(reducerMusic, {ClipChange::Muted{true}})),
                         single(clipsChangeOf(reducerVoice, {ClipChange::Volume{0.37}})),
                         single(clipsChangeOf(Uuid{{0xEE}}, {ClipChange::Volume{1.7}})),
                     }));
}

// A row tap only picks, as pressed.
TEST_F(ClipsReducerTest, ARowTapOnlyPicks)
{
    auto store = makeStore();
    store->send(clipsView(Clips::RowTapped{reducerMusic}));
    store->receive(clipsPickedOf(EditorSelection::clip(reducerMusic), PickWay::pressed));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(seeks.empty());
}

// Removing the picked clip unpicks it once the removal is done; another clip, or a refusal, keeps the pick.
TEST_F(ClipsReducerTest, RemovingThePickedClip)
{
    auto store = makeStore(clipsLaidState(EditorSelection::clip(reducerVoice)));
    store->send(clipsView(Clips::RemoveTapped{reducerVoice}));
    // The answer carries the clip's id, so it can be compared with the current selection when the
    // removal is over, not when the tap happened.
    store->receive(Clips::Internal{Clips::Removed{reducerVoice, ChangeOutcome::done()}});
    // Unpicking is asked of the timeline and no state change is expected here. The frame still
    // holds the voice as picked, which is why the refused removal further down really tests the
    // picked clip.
    store->receive(clipsPickedOf(std::nullopt, PickWay::pressed));
    store->send(clipsView(Clips::RemoveTapped{reducerMusic}));
    store->receive(Clips::Internal{Clips::Removed{reducerMusic, ChangeOutcome::done()}});
    // Queued just before the third removal. The first two found the queue empty and were answered
    // as done.
    answers.push_back(ChangeOutcome::refused(ChangeRefusal::nothingThere));
    store->send(clipsView(Clips::RemoveTapped{reducerVoice}));
    store->receive(Clips::Internal{Clips::Removed{reducerVoice, ChangeOutcome::refused(ChangeRefusal::nothingThere)}});
    // Signalling a refusal sends no action back to wait for, so the store is finished before the
    // counter is read.
    store->finish();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(asked, (std::vector<ClipsAsked>{single(clipsChangeOf(reducerVoice, {ClipChange::Remove{}})),
                                              single(clipsChangeOf(reducerMusic, {ClipChange::Remove{}})),
                                              single(clipsChangeOf(reducerVoice, {ClipChange::Remove{}}))}));
}

// Two taps and the add menu's ask while the chooser is open open one chooser; the sound goes in at the
// playhead's 12.5 s, and the clip it placed is the timeline's to pick, with no seek.
TEST_F(ClipsReducerTest, ASoundAddedAtThePlayhead)
{
    auto store = makeStore();
    // Hides the fixture's list of the same name, which is why the check below writes this->added.
    const Uuid added{{0xAD}};
    addAnswer = ChangeOutcome::done(Placed{Placed::Clip{added}});
    // The flag goes up with the first tap and stays up until AddEnded. It is what turns the next
    // tap and the menu's ask into nothing.
    store->send(clipsView(Clips::AddTapped{}), [](Clips::State& s) { s.isAdding = true; });
    store->send(clipsView(Clips::AddTapped{}));
    store->send(Clips::Internal{Clips::SoundAsked{}});
    // Lets the chooser's one-second wait end. Without it none of the actions below would arrive.
    clock->advance(1);
    store->receive(clipsAnswered(addAnswer));
    store->receive(Clips::Delegate{Clips::PlacedReport{Placed{Placed::Clip{added}}}});
    store->receive(Clips::Internal{Clips::AddEnded{}}, [](Clips::State& s) { s.isAdding = false; });
    store->finish();
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(this->added, (std::vector<SoundAdded>{{"/reducerMusic/song.m4a", clipsRecordingId, 12.5}}));
    EXPECT_TRUE(seeks.empty());
}

// A cancelled chooser ends the flow quietly: no playhead read, nothing added.
TEST_F(ClipsReducerTest, ACancelledChooser)
{
    chosen.reset();
    auto store = makeStore();
    // The menu's ask starts the same flow as the tap and raises the same flag.
    store->send(Clips::Internal{Clips::SoundAsked{}}, [](Clips::State& s) { s.isAdding = true; });
    clock->advance(1);
    // AddEnded follows directly, with no answer before it, because no sound was handed on. The
    // flag must still drop, or later taps would be ignored.
    store->receive(Clips::Internal{Clips::AddEnded{}}, [](Clips::State& s) { s.isAdding = false; });
    store->finish();
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(playheadReads, 0);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(refusals, 0);
}

// A told refusal of an added sound is silent and still ends the flow.
TEST_F(ClipsReducerTest, ARefusedSoundEndsTheFlow)
{
    // A told refusal leaves the refusal counter at 0, where nothingThere would raise it to 1.
    addAnswer = ChangeOutcome::refused(ChangeRefusal::told);
    auto store = makeStore();
    store->send(clipsView(Clips::AddTapped{}), [](Clips::State& s) { s.isAdding = true; });
    clock->advance(1);
    store->receive(clipsAnswered(addAnswer));
    store->receive(Clips::Internal{Clips::AddEnded{}}, [](Clips::State& s) { s.isAdding = false; });
    store->finish();
    EXPECT_EQ(refusals, 0);
}

// lookAt seeks and sends nothing to the timeline; nothing to do does nothing; nothingThere sounds once.
TEST_F(ClipsReducerTest, Answers)
{
    auto store = makeStore();
    // No placed item but a time to look at, so the one expected effect is a seek to 3.0.
    store->send(clipsAnswered(ChangeOutcome::done(std::nullopt, 3.0)));
    store->send(clipsAnswered(ChangeOutcome::done()));
    // Not signalled either: the count of 1 below has to come from the nothingThere that follows.
    store->send(clipsAnswered(ChangeOutcome::refused(ChangeRefusal::noCut)));
    store->send(clipsAnswered(ChangeOutcome::refused(ChangeRefusal::nothingThere)));
    store->finish();
    EXPECT_EQ(seeks, (std::vector<double>{3.0}));
    EXPECT_EQ(refusals, 1);
}
