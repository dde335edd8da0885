/*
 * Runs the whole timeline reducer in a test store and follows a file from being carried over the
 * tracks to its drop and the answer. The use cases are fakes that note what they were asked in the
 * fixture's lists, so the store must not outlive the fixture. A test lays the store first, then
 * sends a carry, then the drop, and ends with finish. Time moves only when a test advances the
 * clock.
 */
#include "TimelineTestSupport.h"

#include <EditorFeature/Domain/UseCase/AddAngleUseCase.h>
#include <EditorFeature/Domain/UseCase/AddSoundUseCase.h>
#include <EditorFeature/Domain/UseCase/IsMouseDownUseCase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

using namespace timeline_support;
using StoreKit::TestStore;
using FoundationKit::Point;

namespace carrying_timeline_tests {

const Uuid carriedClipId{{0xa7}};
const std::filesystem::path carriedSong = "/home/me/Music/song.m4a";
const std::filesystem::path carriedVideo = "/home/me/Videos/other.mov";

// Wrapped in the carrying's action and then the timeline's, so it passes through both parents as a
// real event would.
TL::Action overTracks(Point point, std::filesystem::path file)
{
    return TL::child<CarryingReducer>(CarryingReducer::Action(
        std::in_place_type<DropReducer::Action>, DropReducer::View{DropReducer::CarriedOver{point, {std::move(file)}, 1}}));
}

// Names no file: the drop works from what the last carry left in the state, so overTracks has to
// be sent first.
TL::Action droppedOnTracks(Point point)
{
    return TL::child<CarryingReducer>(CarryingReducer::Action(std::in_place_type<DropReducer::Action>,
                                                              DropReducer::View{DropReducer::DroppedHere{point, 1}}));
}

bool hasBand(const TrackFrame& frame)
{
    const auto bands = frame.lanes().bands;
    return std::any_of(bands.begin(), bands.end(),
                       [](const TrackLanes::Band& band) { return band.lane == TrackLanes::Lane::angleBand; });
}

struct SoundAsked {
    std::filesystem::path file;
    Uuid id;
    double at = 0;
};

struct AngleAsked {
    Guest guest;
    Uuid id;
};

struct CarryingTimelineTest : testing::Test {
    TimelineFakes fakes;
    std::vector<SoundAsked> sounds;
    std::vector<AngleAsked> angles;
    // The angle's line-up takes this long on the test clock.
    double angleTakes = 1;

    // Tracks of a 60 s take, 1,028 points wide, laid once through the timeline's relay so the carrying's
    // children hold the frame as they would on screen.
    std::unique_ptr<TestStore<TL>> laidStore()
    {
        auto state = TL::State::make(timelineID, EditorLayout{}, std::nullopt);
        state.layout.zoom.width = 1028;
        state.parts = timelineParts(60);
        timelineLaid(state);
        // Made from the id alone after the lay-out, so it holds no frame yet. The WorkUpdated sent
        // below is what brings it one, and the check before the return proves that.
        state.carrying = CarryingReducer::State::make(timelineID);
        auto store = std::make_unique<TestStore<TL>>(std::move(state), TL(timelineStopKey), [this](StoreKit::DependencyValues& values) {
            fakes.inject(values);
            values.set(IsMouseDownUseCase{[]() -> AsyncKit::Task<bool> { co_return true; }});
            // Answers at once with a fixed clip id, so a test knows which clip should end up
            // picked.
            values.set(AddSoundUseCase{[this](std::filesystem::path file, Uuid id, double at) -> AsyncKit::Task<ChangeOutcome> {
                sounds.push_back({file, id, at});
                co_return ChangeOutcome::done(Placed{Placed::Clip{carriedClipId}});
            }});
            // Clock and duration are read when the angle is asked for, not when the fake is set:
            // the clock pointer is filled in only once the store exists. The sleep keeps the
            // answer back until the test advances that far.
            values.set(AddAngleUseCase{[this](Guest guest, Uuid id, std::optional<double>, bool) -> AsyncKit::Task<AngleOutcome> {
                angles.push_back({guest, id});
                AsyncKit::Clock* waitOn = fakes.clock;
                const double takes = angleTakes;
                co_await waitOn->sleep(takes);
                co_return AngleOutcome::linedUp;
            }});
        });
        // The pointer stays good after the return, because the store lives on the heap and only
        // its owner moves.
        fakes.clock = &store->clock();
        store->send(TL::Internal{TL::WorkUpdated{EditorWorkViewModel::idle()}});
        store->skipReceived();
        EXPECT_TRUE(store->state().carrying.drop.aiming.frame.has_value());
        return store;
    }

    static void finish(TestStore<TL>& store)
    {
        // Advancing by 0 runs the work that is ready without letting time pass.
        store.send(TL::Internal{TL::SceneFinished{}});
        store.clock().advance(0);
        store.skipReceived();
    }
};

} // namespace carrying_timeline_tests

using namespace carrying_timeline_tests;

TEST_F(CarryingTimelineTest, ASoundFileLetGoOnTheTracksBecomesThePickedClipAndAsksForTheAudioTab)
{
    auto store = laidStore();
    const Point point{400, 50};
    store->send(overTracks(point, carriedSong));
    store->skipReceived();
    EXPECT_TRUE(store->state().carrying.drop.carrying().has_value());
    store->send(droppedOnTracks(point));
    store->clock().advance(0);

    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].file, carriedSong);
    EXPECT_EQ(sounds[0].id, timelineID);
    // Where it was let go, on the time scale the frame lays.
    EXPECT_DOUBLE_EQ(sounds[0].at, store->state().frame->plain.time(point.x));

    // Read before skipReceived, which would take these actions off the list and lose their order.
    const auto pending = store->pending();
    const TL::Action placed = TL::child<CarryingReducer>(
        CarryingReducer::Delegate{CarryingReducer::PlacedReport{Placed{Placed::Clip{carriedClipId}}}});
    const TL::Action tab = TL::Delegate{TL::TabOpened{PanelTab::audio}};
    const auto placedAt = std::find(pending.begin(), pending.end(), placed);
    const auto tabAt = std::find(pending.begin(), pending.end(), tab);
    // Both must be found before they are compared: a missing tab would sit at the end, and the
    // order check would pass for nothing.
    ASSERT_NE(placedAt, pending.end());
    ASSERT_NE(tabAt, pending.end());
    EXPECT_LT(placedAt, tabAt);
    EXPECT_EQ(std::count(pending.begin(), pending.end(), tab), 1);
    store->skipReceived();
    // The selection is kept twice, in the timeline's state and in the frame, and both must follow
    // the new clip.
    EXPECT_EQ(store->state().selection, EditorSelection::clip(carriedClipId));
    EXPECT_EQ(store->state().frame->selection, EditorSelection::clip(carriedClipId));
    EXPECT_FALSE(store->state().carrying.drop.carrying().has_value());
    finish(*store);
}

TEST_F(CarryingTimelineTest, AVideoLetGoOnTheBandKeepsItStandingUntilTheAngleAnswers)
{
    auto store = laidStore();
    EXPECT_FALSE(hasBand(*store->state().frame));
    store->send(overTracks({400, 50}, carriedVideo));
    store->skipReceived();
    // A video that could be an angle brings the band up.
    ASSERT_TRUE(hasBand(*store->state().frame));
    // The band's place is read from the frame, since it exists only after the first carry. A band
    // at 24 with height 32 would give y 40, its middle.
    const auto bands = store->state().frame->lanes().bands;
    const auto band = std::find_if(bands.begin(), bands.end(),
                                   [](const TrackLanes::Band& b) { return b.lane == TrackLanes::Lane::angleBand; });
    const Point onBand{400, band->top + band->height / 2};

    store->send(overTracks(onBand, carriedVideo));
    store->skipReceived();
    EXPECT_TRUE((std::holds_alternative<DropTarget::Angle>(store->state().carrying.drop.aim()->target.value)));
    store->send(droppedOnTracks(onBand));
    // Starts the line-up but leaves it asleep, as none of its 1 second has passed; the held band
    // can be seen only in this gap.
    store->clock().advance(0);
    store->skipReceived();
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_EQ(angles[0].guest, Guest::file(carriedVideo));
    // Nothing is carried any more, and still the band stands, held, while the line-up runs.
    EXPECT_FALSE(store->state().carrying.drop.carrying().has_value());
    EXPECT_TRUE(store->state().carrying.drop.letGo.heldBand);
    EXPECT_TRUE(store->state().frame->bandIsHeld);
    EXPECT_TRUE(hasBand(*store->state().frame));

    // Reaches the end of the sleep exactly, so the angle answers. The carrying's flag, the frame's
    // flag and the band itself must then all be gone.
    store->clock().advance(angleTakes);
    store->skipReceived();
    EXPECT_FALSE(store->state().carrying.drop.letGo.heldBand);
    EXPECT_FALSE(store->state().frame->bandIsHeld);
    EXPECT_FALSE(hasBand(*store->state().frame));
    finish(*store);
}
