/*
 * Drives the sounds reducer through a test store and checks the state it leaves, the actions it
 * sends back and the calls it makes. The helpers lay out one fixed recording whose times and
 * points convert by hand, and the fixture replaces the change, seek and refusal use cases with
 * fakes that write into its own members. A test sends an action, writes the expected state in a
 * closure, receives the action that follows, and compares what the fakes noted. Expected view
 * models come from the same mappers the reducer is checked against, so a match shows that they
 * were laid again from the right fields.
 */
#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Sounds/SoundsReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Sounds = SoundsReducer;

namespace sounds_reducer_tests {

const Uuid soundsReducerRecording{{0x50, 0x60}};
const Uuid partA{{0xA1}};
const Uuid partB{{0xB2}};

// Matches the id the incrementing generator gives on its call n, counted from 0, by writing n into
// the last byte. The first drag in a store is therefore soundsGesture(0) and the second
// soundsGesture(1).
Uuid soundsGesture(std::uint8_t n)
{
    Uuid id;
    id.bytes[15] = n;
    return id;
}

// 10 s on tracks 958 points wide: 930 usable points, 93 points a second, x(t) = 14 + 93 t.
TrackFrame soundsReducerFrame()
{
    TrackFrameInput input;
    input.reel = ReelMap{{ReelPiece{0, 10, 0}}};
    input.duration = 10;
    input.width = 958;
    return TrackFrameMapper().map(input);
}

// The microphone cut at 2 and 4 s (part A 2...4 s sits at x 200...386), and the computer's sound uncut.
SoundsPart soundsReducerPart(bool systemMuted = false)
{
    OwnSoundPart system;
    system.kind = OwnSoundKind::system;
    system.muted = systemMuted;
    // This lane holds no part with the id partA, which HandleDragsThatSendNothing needs to name a
    // part that the system lane does not show.
    system.parts = {{Uuid{}, 0, 10, 1}};
    OwnSoundPart mic;
    mic.kind = OwnSoundKind::microphone;
    mic.isCut = true;
    // The parts follow each other without a gap, in order of time. Part A must stay at index 1 of
    // this lane, and the lane at index 1 of the result, because the handle test moves it through
    // lanes[1].parts[1].
    mic.parts = {{partB, 0, 2, 1}, {partA, 2, 4, 0.5}, {Uuid{{0xC3}}, 4, 10, 1}};
    return {{system, mic}, std::nullopt};
}

// The view models as the reducer lays them for a state.
void soundsRelaid(Sounds::State& s)
{
    s.names = SoundNameViewModelMapper{}.map(s.part);
    s.section = SoundSectionViewModelMapper{}.map(s.part);
    // The tracks read the part, the frame, the waveforms and the held part, so a closure has to
    // set those before it calls this. The grip is not among them, which is why the handle tests
    // change it without laying anything again. With no frame the old tracks stay as they are.
    if (s.frame) s.tracks = SoundsTrackViewModelMapper{}.map({s.part, *s.frame, s.waveforms, s.volumeHeld});
}

// A state as it stands once a lay-out has arrived: part and frame go in first, since the view
// models are made from them. Tests that need the time before any lay-out use State::make alone.
Sounds::State soundsLaidState(SoundsPart part = soundsReducerPart())
{
    Sounds::State state = Sounds::State::make(soundsReducerRecording);
    state.part = std::move(part);
    state.frame = soundsReducerFrame();
    soundsRelaid(state);
    return state;
}

// Takes two steps to reach an Action: the argument becomes a View at the call, the View an Action
// at the return. C++ does not chain two user-defined conversions implicitly, so passing the inner
// struct straight on would need both spelled out.
Sounds::Action soundsView(Sounds::View action)
{
    return action;
}
// The action the reducer sends itself once a change has been answered. The default outcome is the
// one the fake gives when no other answer is queued, so most drags simply receive
// soundsAnswered().
Sounds::Action soundsAnswered(ChangeOutcome outcome = ChangeOutcome::done())
{
    return Sounds::Internal{Sounds::Answered{std::move(outcome)}};
}
// The pick goes out as a delegate action, for whoever holds this reducer to act on. Handle drags
// and part presses both report it with the same way, pressed.
Sounds::Action soundsPickedOf(OwnSoundKind kind, Uuid part)
{
    return Sounds::Delegate{Sounds::Picked{{EditorSelection::sound(kind, part), PickWay::pressed}}};
}
RecordingChange ownSound(OwnSoundKind kind, OwnSoundChange change)
{
    return {RecordingChange::OwnSound{kind, std::move(change)}};
}
// Builds the change for the microphone lane only, the lane that holds partA and partB in the test
// part.
RecordingChange partVolume(Uuid part, double volume)
{
    return ownSound(OwnSoundKind::microphone, {OwnSoundChange::PartVolume{part, volume}});
}

// One call to the change use case, with all three arguments, so that a test can compare the whole
// list: order, repeats and gesture ids included.
struct SoundsAsked {
    RecordingChange change;
    Uuid id;
    EditStep step;
    bool operator==(const SoundsAsked&) const = default;
};

// Holds what the fakes noted. GoogleTest makes a fresh fixture for each test, but two stores
// within one test write to the same members, so a count taken after the second store includes the
// calls of the first. The fakes capture this, so a store must not outlive its fixture; the tests
// keep theirs as locals.
struct SoundsReducerTest : testing::Test {
    std::vector<SoundsAsked> asked;
    std::deque<ChangeOutcome> answers;
    std::vector<double> seeks;
    int refusals = 0;

    std::unique_ptr<TestStore<Sounds>> makeStore(Sounds::State state = soundsLaidState())
    {
        return std::make_unique<TestStore<Sounds>>(std::move(state), Sounds{}, [this](DependencyValues& values) {
            // Each store gets a generator of its own, so gesture ids start from 0 again with every
            // makeStore().
            values.set(StoreKit::UuidGenerator::incrementing());
            values.set(ChangeRecordingUseCase{
                [this](RecordingChange change, Uuid id, EditStep step) -> AsyncKit::Task<ChangeOutcome> {
                    // The coroutine's parameters are copied or moved into its frame and may be
                    // moved from here. The captured this stays in the lambda object, which must
                    // live until the task has finished.
                    asked.push_back({std::move(change), id, step});
                    // An empty queue means done(), without a time to seek to.
                    ChangeOutcome answer = ChangeOutcome::done();
                    if (!answers.empty()) {
                        answer = answers.front();
                        answers.pop_front();
                    }
                    co_return answer;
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
    }

    // For a change that stands alone, such as a mute tap or a panel slider value: no gesture ties
    // it to the ones around it.
    static SoundsAsked single(RecordingChange change) { return {std::move(change), soundsReducerRecording, EditStep::single()}; }
    // For a change sent within a drag. Every change of one drag, the one at letting go included,
    // must carry the same gesture id.
    static SoundsAsked during(RecordingChange change, std::uint8_t gesture)
    {
        return {std::move(change), soundsReducerRecording, EditStep{soundsGesture(gesture)}};
    }
};

} // namespace sounds_reducer_tests

using namespace sounds_reducer_tests;

// y to volume within one drag: the band runs from 4 (full) to 22 (silence), sent in hundredths.
TEST_F(SoundsReducerTest, AVolumeDragSendsTheVolumeOfEachY)
{
    auto store = makeStore();
    const SoundPartKey key{OwnSoundKind::microphone, partA};
    // The first event has moved 0 points: it marks the part as held and takes a gesture id, but
    // sends no change, so there is no answer to receive.
    store->send(soundsView(Sounds::PartVolumeDragged{OwnSoundKind::microphone, partA, 13, 0}), [&](Sounds::State& s) {
        s.volumeHeld = key;
        s.gesture = soundsGesture(0);
        soundsRelaid(s);
    });
    ASSERT_TRUE(store->state().tracks.lane(OwnSoundKind::microphone)->block(partA)->isHeld);
    struct Row {
        double y;
        double volume;
    };
    // The volume is (22 - y) / 18, rounded to hundredths and kept within 0...1. At y 5 that is 17
    // / 18 = 0.944, sent as 0.94; at 21.9 it is 0.1 / 18 = 0.0056, sent as 0.01. The rows outside
    // the band, from -400 to 500, stop at full or silence.
    const std::vector<Row> rows{{4, 1},     {5, 0.94},   {8.5, 0.75}, {13, 0.5}, {20, 0.11}, {21.9, 0.01},
                                {22, 0},    {3.99, 1},   {-400, 1},   {22.01, 0}, {500, 0}};
    std::vector<SoundsAsked> expected;
    for (const Row& row : rows) {
        const RecordingChange change = partVolume(partA, row.volume);
        // The last number, the distance from the press, stays at -9 for every row. It only has to
        // be past the slack for the drag to send; the volume follows from y alone.
        store->send(soundsView(Sounds::PartVolumeDragged{OwnSoundKind::microphone, partA, row.y, -9}),
                    [&](Sounds::State& s) { s.lastSent = change; });
        store->receive(soundsAnswered());
        // Neighbouring rows such as 3.99 and -400 give the same volume, and both are expected: an
        // event is sent even when its value repeats the last one.
        expected.push_back(during(change, 0));
    }
    EXPECT_EQ(asked, expected);
    store->send(soundsView(Sounds::PartVolumeLetGo{}), [](Sounds::State& s) {
        s.volumeHeld.reset();
        s.gesture.reset();
        s.lastSent.reset();
        soundsRelaid(s);
    });
    store->receive(soundsAnswered());
    // Letting go sends the last change once more, here the 0 from y 500, still under the drag's
    // own gesture. That makes 11 rows and 1 repeat, 12 calls.
    EXPECT_EQ(asked.back(), during(partVolume(partA, 0), 0));
    EXPECT_EQ(asked.size(), rows.size() + 1);
}

// Within 1 point of the press the drag holds the part and sends nothing, not even at letting go; past it
// each event sends, and the let-go the last again.
TEST_F(SoundsReducerTest, AVolumeDragSendsOnlyPastOnePoint)
{
    auto store = makeStore();
    const SoundPartKey key{OwnSoundKind::microphone, partA};
    store->send(soundsView(Sounds::PartVolumeDragged{OwnSoundKind::microphone, partA, 13, 0}), [&](Sounds::State& s) {
        s.volumeHeld = key;
        s.gesture = soundsGesture(0);
        soundsRelaid(s);
    });
    // Exactly 1 point either way still counts as within the slack. Neither event has a state
    // change to state or an answer to receive.
    store->send(soundsView(Sounds::PartVolumeDragged{OwnSoundKind::microphone, partA, 14, 1}));
    store->send(soundsView(Sounds::PartVolumeDragged{OwnSoundKind::microphone, partA, 12, -1}));
    // With no lastSent there is nothing to repeat, so letting go just clears the held part and the
    // gesture.
    store->send(soundsView(Sounds::PartVolumeLetGo{}), [](Sounds::State& s) {
        s.volumeHeld.reset();
        s.gesture.reset();
        soundsRelaid(s);
    });
    EXPECT_TRUE(asked.empty());

    // A fast first event past the slack holds and sends at once, with a gesture of its own.
    store->send(soundsView(Sounds::PartVolumeDragged{OwnSoundKind::microphone, partB, 8.5, 4.5}), [&](Sounds::State& s) {
        s.volumeHeld = SoundPartKey{OwnSoundKind::microphone, partB};
        // The id is 1 although the first drag sent nothing: an id is taken when a drag begins, not
        // when its first change goes out.
        s.gesture = soundsGesture(1);
        s.lastSent = partVolume(partB, 0.75);
        soundsRelaid(s);
    });
    store->receive(soundsAnswered());
    // 1.01 is just past the slack. The volume is 12.5 / 18 = 0.694, rounded to 0.69.
    store->send(soundsView(Sounds::PartVolumeDragged{OwnSoundKind::microphone, partB, 9.5, 1.01}),
                [&](Sounds::State& s) { s.lastSent = partVolume(partB, 0.69); });
    store->receive(soundsAnswered());
    store->send(soundsView(Sounds::PartVolumeLetGo{}), [](Sounds::State& s) {
        s.volumeHeld.reset();
        s.gesture.reset();
        s.lastSent.reset();
        soundsRelaid(s);
    });
    store->receive(soundsAnswered());
    EXPECT_EQ(asked, (std::vector<SoundsAsked>{during(partVolume(partB, 0.75), 1), during(partVolume(partB, 0.69), 1),
                                               during(partVolume(partB, 0.69), 1)}));
}

// The edge keeps its distance to the pointer: an edge at 200 pressed at 203 asks, with the pointer at 250,
// for the time drawn at 247. A lay-out mid-drag does not end it.
TEST_F(SoundsReducerTest, AHandleDragHoldsItsDistanceToTheEdge)
{
    auto store = makeStore();
    // Binding a const reference to a member of the temporary frame keeps the whole frame alive to
    // the end of the test.
    const TimeScale& scale = soundsReducerFrame().drawn;
    ASSERT_EQ(store->state().tracks.lane(OwnSoundKind::microphone)->block(partA)->x, 200);
    // The two numbers are the x of the press and the x of the pointer now. The grip keeps 203 -
    // 200 = 3, and although the pointer is already at 210, the first event only grips and picks;
    // it asks for no change.
    store->send(soundsView(Sounds::PartEndDragged{OwnSoundKind::microphone, partA, true, 203, 210}), [](Sounds::State& s) {
        s.grip = Sounds::SoundGrip{OwnSoundKind::microphone, partA, true, 3};
        s.gesture = soundsGesture(0);
    });
    store->receive(soundsPickedOf(OwnSoundKind::microphone, partA));
    EXPECT_TRUE(asked.empty());

    const RecordingChange first = ownSound(OwnSoundKind::microphone, {OwnSoundChange::MovePartEnd{partA, true, scale.time(247)}});
    // Later events' own sound, part and side are ignored.
    store->send(soundsView(Sounds::PartEndDragged{OwnSoundKind::system, partB, false, 0, 250}),
                [&](Sounds::State& s) { s.lastSent = first; });
    store->receive(soundsAnswered());

    SoundsPart moved = soundsReducerPart();
    // Moves the edge under the drag from x 200 to 14 + 93 * 2.5 = 246.5. If the distance were
    // measured anew from it, the next request would come out different.
    moved.lanes[1].parts[1].start = 2.5;
    store->send(Sounds::Internal{Sounds::Laid{moved, soundsReducerFrame()}}, [&](Sounds::State& s) {
        s.part = moved;
        soundsRelaid(s);
    });
    // The pointer at 153 less the kept 3 gives x 150, which is 136 / 93 = about 1.46 s. Part B
    // runs to 2 s, yet the reducer asks for that time as it is and does not stop at the neighbour.
    const RecordingChange second = ownSound(OwnSoundKind::microphone, {OwnSoundChange::MovePartEnd{partA, true, scale.time(150)}});
    store->send(soundsView(Sounds::PartEndDragged{OwnSoundKind::microphone, partA, true, 203, 153}),
                [&](Sounds::State& s) { s.lastSent = second; });
    store->receive(soundsAnswered());
    store->send(soundsView(Sounds::PartEndLetGo{}), [](Sounds::State& s) {
        s.grip.reset();
        s.gesture.reset();
        s.lastSent.reset();
    });
    store->receive(soundsAnswered());
    EXPECT_EQ(asked, (std::vector<SoundsAsked>{during(first, 0), during(second, 0), during(second, 0)}));
}

// The end handle measures from the block's right edge (x 386).
TEST_F(SoundsReducerTest, TheEndHandleHoldsFromTheRightEdge)
{
    auto store = makeStore(soundsLaidState(soundsReducerPart()));
    const TimeScale& scale = soundsReducerFrame().drawn;
    // The distance may be negative: pressed at 380 with the edge at 386 gives -6. With the pointer
    // at 400 the time asked for is then the one at 400 + 6 = 406.
    store->send(soundsView(Sounds::PartEndDragged{OwnSoundKind::microphone, partA, false, 380, 380}), [](Sounds::State& s) {
        s.grip = Sounds::SoundGrip{OwnSoundKind::microphone, partA, false, -6};
        s.gesture = soundsGesture(0);
    });
    store->receive(soundsPickedOf(OwnSoundKind::microphone, partA));
    const RecordingChange change = ownSound(OwnSoundKind::microphone, {OwnSoundChange::MovePartEnd{partA, false, scale.time(406)}});
    store->send(soundsView(Sounds::PartEndDragged{OwnSoundKind::microphone, partA, false, 380, 400}),
                [&](Sounds::State& s) { s.lastSent = change; });
    store->receive(soundsAnswered());
    store->send(soundsView(Sounds::PartEndLetGo{}), [](Sounds::State& s) {
        s.grip.reset();
        s.gesture.reset();
        s.lastSent.reset();
    });
    store->receive(soundsAnswered());
    EXPECT_EQ(asked, (std::vector<SoundsAsked>{during(change, 0), during(change, 0)}));
}

// A handle press that never moves, a part the track does not show, and no frame yet: nothing is sent.
TEST_F(SoundsReducerTest, HandleDragsThatSendNothing)
{
    {
        auto store = makeStore();
        // The press alone still takes the grip, a gesture and the pick. Without a change sent,
        // letting go has nothing to repeat.
        store->send(soundsView(Sounds::PartEndDragged{OwnSoundKind::microphone, partA, true, 203, 203}), [](Sounds::State& s) {
            s.grip = Sounds::SoundGrip{OwnSoundKind::microphone, partA, true, 3};
            s.gesture = soundsGesture(0);
        });
        store->receive(soundsPickedOf(OwnSoundKind::microphone, partA));
        store->send(soundsView(Sounds::PartEndLetGo{}), [](Sounds::State& s) {
            s.grip.reset();
            s.gesture.reset();
        });
        // A part the lanes do not show starts no gesture.
        store->send(soundsView(Sounds::PartEndDragged{OwnSoundKind::system, partA, true, 203, 260}));
        // No grip was taken, so this let-go finds nothing to clear and nothing to send.
        store->send(soundsView(Sounds::PartEndLetGo{}));
    }
    {
        // State::make leaves the frame empty. Without a frame no x can be turned into a time, so
        // the handle is not gripped and the press neither picks nor seeks.
        auto store = makeStore(Sounds::State::make(soundsReducerRecording));
        store->send(soundsView(Sounds::PartEndDragged{OwnSoundKind::microphone, partA, true, 203, 260}));
        store->send(soundsView(Sounds::PartPressed{OwnSoundKind::microphone, partA, 203, true}));
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(seeks.empty());
}

// The first event of a press picks and seeks; moving it seeks without picking.
TEST_F(SoundsReducerTest, APressPicksOnceAndSeeksOnEveryMove)
{
    auto store = makeStore();
    // The last value tells the first event of a press from its later moves. The x of 200 is (200 -
    // 14) / 93 = 2 s, and 293 below is 3 s.
    store->send(soundsView(Sounds::PartPressed{OwnSoundKind::microphone, partA, 200, true}));
    store->receive(soundsPickedOf(OwnSoundKind::microphone, partA));
    store->send(soundsView(Sounds::PartPressed{OwnSoundKind::microphone, partA, 293, false}));
    // A seek sends no action back that the test could receive, so the store has to finish its
    // effects before the seeks are read.
    store->finish();
    EXPECT_EQ(seeks, (std::vector<double>{2, 3}));
    EXPECT_TRUE(asked.empty());
}

// Both mute buttons flip what was last laid: two taps without a lay-out between send the same value.
TEST_F(SoundsReducerTest, MuteTapsFlipWhatWasLastLaid)
{
    const RecordingChange mute = ownSound(OwnSoundKind::system, {OwnSoundChange::Muted{true}});
    const RecordingChange unmute = ownSound(OwnSoundKind::system, {OwnSoundChange::Muted{false}});
    struct Row {
        const char* name;
        Sounds::View tap;
    };
    const std::vector<Row> rows{{"track", Sounds::TrackMuteTapped{OwnSoundKind::system}},
                                {"panel", Sounds::PanelMuteTapped{OwnSoundKind::system}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        asked.clear();
        auto store = makeStore();
        // The tap changes no state: the lane is still unmuted when the second tap comes, so that
        // one asks for Muted{true} as well. Only the lay-out below, with the lane muted, makes the
        // third tap ask for Muted{false}.
        store->send(row.tap);
        store->receive(soundsAnswered());
        store->send(row.tap);
        store->receive(soundsAnswered());
        const SoundsPart muted = soundsReducerPart(true);
        store->send(Sounds::Internal{Sounds::Laid{muted, soundsReducerFrame()}}, [&](Sounds::State& s) {
            s.part = muted;
            soundsRelaid(s);
        });
        store->send(row.tap);
        store->receive(soundsAnswered());
        EXPECT_EQ(asked, (std::vector<SoundsAsked>{single(mute), single(mute), single(unmute)}));
    }
    // No lane of that sound: nothing.
    auto store = makeStore(soundsLaidState(SoundsPart{}));
    store->send(soundsView(Sounds::TrackMuteTapped{OwnSoundKind::microphone}));
    store->send(soundsView(Sounds::PanelMuteTapped{OwnSoundKind::microphone}));
    // The 3 calls are those left by the last row of the loop. An unchanged count shows that the
    // two taps on a part without lanes sent nothing.
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(SoundsReducerTest, ThePanelSliderSendsItsValueUnchanged)
{
    auto store = makeStore();
    // 0.333 goes out as it is, while a drag on the track would have sent 0.33. The change is a
    // single step, without a gesture.
    store->send(soundsView(Sounds::PanelVolumeChanged{OwnSoundKind::system, 0.333}));
    store->receive(soundsAnswered());
    EXPECT_EQ(asked, std::vector<SoundsAsked>{single(ownSound(OwnSoundKind::system, {OwnSoundChange::Volume{0.333}}))});
}

TEST_F(SoundsReducerTest, TheFourAnswers)
{
    auto store = makeStore();
    // The answers are sent straight in, with no change asked for before. A time in a done outcome
    // makes the reducer seek there; done without one does nothing further.
    store->send(soundsAnswered(ChangeOutcome::done(std::nullopt, 12.5)));
    store->send(soundsAnswered(ChangeOutcome::done()));
    store->send(soundsAnswered(ChangeOutcome::refused(ChangeRefusal::nothingThere)));
    store->send(soundsAnswered(ChangeOutcome::refused(ChangeRefusal::told)));
    store->send(soundsAnswered(ChangeOutcome::refused(ChangeRefusal::noCut)));
    store->finish();
    EXPECT_EQ(seeks, std::vector<double>{12.5});
    // The three refusals together raise a single signal, so a refusal does not signal by itself;
    // its reason decides.
    EXPECT_EQ(refusals, 1);
}

// Waveforms lay the lanes again; without a frame only the names and the section are made.
TEST_F(SoundsReducerTest, PicturesAndLayOutsBuildTheViewModels)
{
    auto store = makeStore(Sounds::State::make(soundsReducerRecording));
    const std::map<OwnSoundKind, std::vector<float>> waves{{OwnSoundKind::microphone, std::vector<float>(100, 0.5f)}};
    // Waveforms that arrive before any frame are only stored. The lay-out that follows must pick
    // them up, which the bars of part A show further down.
    store->send(Sounds::Internal{Sounds::Pictured{waves}}, [&](Sounds::State& s) { s.waveforms = waves; });
    const SoundsPart part = soundsReducerPart();
    store->send(Sounds::Internal{Sounds::Laid{part, soundsReducerFrame()}}, [&](Sounds::State& s) {
        s.part = part;
        s.frame = soundsReducerFrame();
        soundsRelaid(s);
    });
    EXPECT_FALSE(store->state().tracks.lane(OwnSoundKind::microphone)->block(partA)->bars.empty());
    EXPECT_EQ(store->state().section.rows.size(), 2u);
    EXPECT_EQ(store->state().waveforms, waves);
}
