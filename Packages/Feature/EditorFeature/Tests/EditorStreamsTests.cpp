/*
 * Drives the editor's streams through a test store, with a small probe reducer in place of the
 * editor's own. A sent action starts or cancels a stream, the fakes yield values into it, and the
 * test receives the actions that come out, in order. The fixture owns the fakes and makeStore
 * injects them, so both ends of a stream are in the test's hands. A test starts the streams and
 * advances the clock by zero before it yields anything.
 */
#include "EditorRootFakes.h"

#include <EditorFeature/UI/Editor/EditorStreams.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

using namespace EditorFeature;
using FoundationKit::Uuid;
using StoreKit::match;
using StoreKit::TestStore;

namespace {

const Uuid streamsRecording{{0x90, 0x20}};
const Uuid streamsOther{{0x90, 0x21}};

// Starts the editor's streams on the root's own actions, so each can be started, restarted and stopped alone:
// appearing starts the recording, a reset tap the pictures, a tab tap the work, the scene's end cancels.
// It keeps nothing: what the streams deliver is checked as it is received.
struct EditorStreamsProbe {
    // Empty, and therefore equal to any other: sends and receives need no expected state change,
    // and the tests look at actions alone.
    struct State {
        bool operator==(const State&) const = default;
    };
    using Action = EditorReducer::Action;

    EditorStreams streams;

    // Actions not matched here, among them the ones the streams deliver, start nothing, so a
    // received update cannot set off another stream.
    StoreKit::Effect<Action> reduce(State&, const Action& action) const
    {
        if (match<EditorReducer::View, EditorReducer::OnAppear>(action)) return streams.recording(streamsRecording);
        if (match<EditorReducer::View, EditorReducer::ResetTabTapped>(action)) return streams.pictures();
        if (match<EditorReducer::View, EditorReducer::TabTapped>(action)) return streams.work(streamsRecording);
        if (match<EditorReducer::Internal, EditorReducer::SceneFinished>(action)) return streams.cancelling();
        return {};
    }
};

using StreamsAction = EditorReducer::Action;

StreamsAction streamsStartRecording()
{
    return EditorReducer::View{EditorReducer::OnAppear{}};
}
StreamsAction streamsStartPictures()
{
    return EditorReducer::View{EditorReducer::ResetTabTapped{}};
}
StreamsAction streamsStartWork()
{
    return EditorReducer::View{EditorReducer::TabTapped{}};
}
StreamsAction streamsCancel()
{
    return EditorReducer::Internal{EditorReducer::SceneFinished{}};
}
// Goes through the editor's own mapper, so these tests check which recordings arrive and in what
// order, not how a recording is mapped.
StreamsAction streamsRecordingUpdated(const EditedRecording& recording)
{
    return EditorReducer::Internal{EditorReducer::RecordingUpdated{EditorViewModelsMapper{}.map(recording)}};
}

struct EditorStreamsTest : testing::Test {
    EditorRootTests::EditorRootFakes fakes;

    std::unique_ptr<TestStore<EditorStreamsProbe>> makeStore()
    {
        auto store = std::make_unique<TestStore<EditorStreamsProbe>>(
            EditorStreamsProbe::State{}, EditorStreamsProbe{},
            [this](StoreKit::DependencyValues& values) { fakes.inject(values); });
        // The clock belongs to the store, so it can be handed to the fakes only once the store
        // exists. The store lives on the heap, which keeps this address good when the pointer is
        // returned, for as long as the test holds the store.
        fakes.clock = &store->clock();
        return store;
    }
};

} // namespace

TEST_F(EditorStreamsTest, EveryRecordingIsSentInOrderAndAGoneOneIsSkipped)
{
    auto store = makeStore();
    store->send(streamsStartRecording());
    // Lets the started effect run as far as asking for its stream, without time passing; the next
    // line depends on it.
    store->clock().advance(0);
    EXPECT_EQ(fakes.recordingsAsked, std::vector<Uuid>{streamsRecording});
    auto renamed = EditedRecording::preview();
    renamed.name = "Renamed";
    renamed.videoID = "";
    fakes.recordings.yield(std::nullopt);
    fakes.recordings.yield(EditedRecording::preview());
    fakes.recordings.yield(std::nullopt);
    fakes.recordings.yield(renamed);
    // Four values were yielded and two actions are due: the missing recordings leave no trace and
    // do not end the stream.
    store->receive(streamsRecordingUpdated(EditedRecording::preview()));
    store->receive(streamsRecordingUpdated(renamed));

    // Equal recordings are not merged here.
    fakes.recordings.yield(renamed);
    fakes.recordings.yield(renamed);
    store->receive(streamsRecordingUpdated(renamed));
    store->receive(streamsRecordingUpdated(renamed));

    // A stream that ends ends its effect, saying nothing.
    fakes.recordings.finish();
}

TEST_F(EditorStreamsTest, EveryPictureSetAndWorkReportIsSentAsThisRecordingSeesIt)
{
    auto store = makeStore();
    store->send(streamsStartPictures());
    store->send(streamsStartWork());
    store->clock().advance(0);
    const PlayerPictures clicks{.clicks = {0.5, 2}};
    fakes.pictures.yield(clicks);
    fakes.pictures.yield(clicks);
    // Two equal sets give two actions, so pictures are not merged here either.
    for (int time = 0; time < 2; ++time)
        store->receive(EditorReducer::Internal{EditorReducer::PicturesUpdated{PicturesViewModel{.clicks = {0.5, 2}}}});

    // The guest goes into another recording. The first flag still reports work, but the guest's
    // details are left out; once the host is this recording they appear, with the progress of 0.5
    // told as 50.
    const PutInWork elsewhere{.host = streamsOther, .name = "Guest", .progress = 0.5};
    fakes.works.yield(EditWork{elsewhere, std::nullopt});
    store->receive(EditorReducer::Internal{EditorReducer::WorkUpdated{{true, false, std::nullopt, std::nullopt}}});
    auto here = elsewhere;
    here.host = streamsRecording;
    fakes.works.yield(EditWork{here, std::nullopt});
    store->receive(EditorReducer::Internal{
        EditorReducer::WorkUpdated{{true, false, PutInWorkViewModel{std::nullopt, "Guest", false, 50}, std::nullopt}}});
    // The fakes have not ended these two streams, so the test stops them itself.
    store->send(streamsCancel());
}

TEST_F(EditorStreamsTest, CancellingStopsAllThreeAndIsHarmlessWithNothingRunning)
{
    auto store = makeStore();
    store->send(streamsCancel());

    store->send(streamsStartRecording());
    store->send(streamsStartPictures());
    store->send(streamsStartWork());
    store->clock().advance(0);
    store->send(streamsCancel());
    // Yielded after the cancel, so none of the three may come out as an action. The clock then
    // moves on to give anything left over its chance to run before the store is finished.
    fakes.recordings.yield(EditedRecording::preview());
    fakes.pictures.yield(PlayerPictures{});
    fakes.works.yield(EditWork::idle());
    store->clock().advance(1);
    store->finish(); // nothing received, nothing running
}

TEST_F(EditorStreamsTest, AStartedRecordingStreamReplacesTheOneBefore)
{
    auto store = makeStore();
    store->send(streamsStartRecording());
    store->send(streamsStartRecording());
    store->clock().advance(0);
    // Both starts must have asked for a stream before the next lines address them by index. Both
    // streams then yield the same recording, so it is the count that tells: one action arrives,
    // not two.
    ASSERT_EQ(fakes.recordings.made(), 2u);
    fakes.recordings.yield(EditedRecording::preview(), 0);
    fakes.recordings.yield(EditedRecording::preview(), 1);
    store->receive(streamsRecordingUpdated(EditedRecording::preview()));
    store->send(streamsCancel());
}
