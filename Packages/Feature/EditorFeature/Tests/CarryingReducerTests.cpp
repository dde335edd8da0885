/*
 * Checks how the carrying reducer passes actions between its three children (the drop, the room
 * and the picture drop) and its parent. Tests send one action to a TestStore and compare what the
 * root sent on, sifted by `rootSends` from the children's own traffic. A laid brings the whole
 * input and the frame, and each child is sent its share only when that share changed; children's
 * reports go to the room or up as the root's own. Most tests end with `finish`, which expects
 * nothing pending when it is called.
 */
#include "CarryingTestSupport.h"

#include <EditorFeature/Domain/UseCase/AddAngleUseCase.h>
#include <EditorFeature/Domain/UseCase/AddSoundUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseFileUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/IsMouseDownUseCase.h>
#include <EditorFeature/Domain/UseCase/PutInRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamCarriedGuestUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamReleasedUseCase.h>
#include <EditorFeature/UI/Carrying/CarryingReducer.h>
#include <EditorFeature/UI/Log/EditorLogging.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;
using namespace carrying_test_support;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Root = CarryingReducer;
using Drop = DropReducer;
using Room = RoomReducer;
using PictureDrop = PictureDropReducer;
using K = Carried::FileKind;

namespace carrying_reducer_tests {

const Uuid carryingOpen{{0x0c}};
const Uuid carryingGuest{{0x0d}};
const TrackFrame carryingFrame = frameOf(600, plainRows(), {0, 50, 100});
// Differs from the frame above in one value, 800 against 600, which is enough for the drop and the
// room to count it as new.
const TrackFrame widerFrame = frameOf(800, plainRows(), {0, 50, 100});
// The receiving part reads, in order: one angle, at most five, no put-in under way, no angle being
// lined up. After it come no put-in here and the tracks shown. The tests change one of these at a
// time.
const CarryingInput carryingIdle{Receiving{1, 5, false, false}, std::nullopt, true};

// Names the variant's alternative outright, so the action lands in the drop's place without
// relying on a conversion. The two wrappers below do the same for the other children.
Root::Action toDrop(Drop::Action action)
{
    return Root::Action(std::in_place_type<Drop::Action>, std::move(action));
}
Root::Action toRoom(Room::Action action)
{
    return Root::Action(std::in_place_type<Room::Action>, std::move(action));
}
Root::Action toPicture(PictureDrop::Action action)
{
    return Root::Action(std::in_place_type<PictureDrop::Action>, std::move(action));
}
Root::Action rootLaid(CarryingInput input, TrackFrame frame)
{
    return Root::Internal{Root::Laid{std::move(input), std::move(frame)}};
}
// The drop's share of a laid is the whole receiving part and the frame. The room gets the frame
// with its cut-down input, and the picture gets the receiving part and whether the tracks are
// shown, but no frame. These shares decide whom a change reaches.
Root::Action dropLaid(const CarryingInput& input, const TrackFrame& frame)
{
    return toDrop(Drop::Internal{Drop::Laid{input.receiving, frame}});
}
Root::Action roomLaid(const CarryingInput& input, const TrackFrame& frame)
{
    return toRoom(Room::Internal{Room::Laid{RoomInput::of(input), frame}});
}
Root::Action pictureLaid(const CarryingInput& input)
{
    return toPicture(PictureDrop::Internal{PictureDrop::Laid{input.receiving, input.tracksShown}});
}
// Plays a report from the drop to its parent, so a test can set off the root's answer without
// bringing the drop into the state that would cause it.
Root::Action dropSays(Drop::Delegate action)
{
    return toDrop(Drop::Action(std::move(action)));
}
Root::Action roomSays(Room::Delegate action)
{
    return toRoom(Room::Action(std::move(action)));
}

// What the root itself sent among what the store received: its children's view and internal actions and its
// own reports. Traffic inside a child (the drop laying its aim, the room its arrival) is left out.
std::vector<Root::Action> rootSends(const std::vector<Root::Action>& received)
{
    std::vector<Root::Action> sent;
    for (const auto& action : received) {
        if (const auto* drop = std::get_if<Drop::Action>(&action)) {
            // The drop's delegate actions are left out because they travel up to the root, not
            // down from it.
            if (std::holds_alternative<Drop::View>(*drop) || std::holds_alternative<Drop::Internal>(*drop))
                sent.push_back(action);
        } else if (const auto* room = std::get_if<Room::Action>(&action)) {
            // `internal` is null for the room's delegate actions, which drops those as well.
            // Settled is the one internal action left out here; Settle, which the root sends, is
            // kept.
            const auto* internal = std::get_if<Room::Internal>(room);
            if (internal && !std::holds_alternative<Room::Settled>(*internal)) sent.push_back(action);
        } else if (const auto* picture = std::get_if<PictureDrop::Action>(&action)) {
            // The picture's actions are kept whatever their kind, so a test that sends one itself
            // may find it here too.
            sent.push_back(action);
        } else if (std::holds_alternative<Root::Delegate>(action)) {
            sent.push_back(action);
        }
    }
    return sent;
}

// Builds stores whose dependencies all have quiet answers, so that what a test sees comes from the
// reducers. The two counters are shared pointers because the closures given to the store keep
// their own copies and still have to count into the same numbers the test reads.
struct CarryingReducerTest : testing::Test {
    std::shared_ptr<int> carriedStreams = std::make_shared<int>(0);
    std::shared_ptr<int> releasedStreams = std::make_shared<int>(0);

    std::unique_ptr<TestStore<Root>> makeStore(Root::State state = Root::State::make(carryingOpen))
    {
        return std::make_unique<TestStore<Root>>(
            std::move(state), Root{}, [carried = carriedStreams, released = releasedStreams](DependencyValues& values) {
                values.set(EditorLogging{[](const std::string&) {}, [](const std::string&) {}});
                // The mouse reads as held, no file is chosen, no recording is put in and no
                // picture is found: none of these answers moves a carry along by itself.
                values.set(IsMouseDownUseCase{[]() -> AsyncKit::Task<bool> { co_return true; }});
                values.set(ChooseFileUseCase{
                    [](PickedFileKind) -> AsyncKit::Task<std::optional<std::filesystem::path>> { co_return std::nullopt; }});
                values.set(GetPlayheadUseCase{[]() -> AsyncKit::Task<PlayheadMoment> { co_return PlayheadMoment{}; }});
                values.set(PutInRecordingUseCase{
                    [](Guest, Uuid, double) -> AsyncKit::Task<PutInOutcome> { co_return PutInOutcome::notPutIn(); }});
                values.set(GetRecordingPictureUseCase{
                    [](Uuid) -> AsyncKit::Task<std::optional<Picture>> { co_return std::nullopt; }});
                // Streams that stay open until the scene ends, as the live ones do.
                values.set(StreamCarriedGuestUseCase{
                    [carried](Uuid) -> AsyncKit::Task<AsyncKit::AsyncStream<std::optional<CarriedGuest>>> {
                        // Counts the requests for a stream, one for each child that begins to
                        // follow the carried recording.
                        ++*carried;
                        auto [stream, continuation] = AsyncKit::AsyncStream<std::optional<CarriedGuest>>::makeStream(
                            AsyncKit::BufferingPolicy::unbounded());
                        (void)continuation;
                        // A structured binding is not moved implicitly on return, so the move has
                        // to be written out.
                        co_return std::move(stream);
                    }});
                values.set(StreamReleasedUseCase{[released]() -> AsyncKit::Task<AsyncKit::AsyncStream<Released>> {
                    ++*released;
                    auto [stream, continuation] =
                        AsyncKit::AsyncStream<Released>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                    (void)continuation;
                    co_return std::move(stream);
                }});
            });
    }

    // The state after the tracks were laid once with `input`, the children's traffic left to their own tests.
    std::unique_ptr<TestStore<Root>> laidStore(const CarryingInput& input = carryingIdle,
                                               Root::State state = Root::State::make(carryingOpen))
    {
        // Gives later laids something to be compared with. On a store that was never laid, the
        // first one reaches all three children and would hide which share had changed.
        auto store = makeStore(std::move(state));
        store->send(rootLaid(input, carryingFrame), [&](auto& s) {
            s.input = input;
            s.frame = carryingFrame;
        });
        store->skipReceived();
        return store;
    }

    // Ends the scene and checks that the drop, the room and the picture hear of it in that order.
    // Whatever the root sent earlier would be compared as well, so callers first skip what was
    // received.
    static void finish(TestStore<Root>& store)
    {
        store.send(Root::Internal{Root::SceneFinished{}});
        EXPECT_EQ(rootSends(store.pending()),
                  (std::vector<Root::Action>{toDrop(Drop::Internal{Drop::SceneFinished{}}),
                                             toRoom(Room::Internal{Room::SceneFinished{}}),
                                             toPicture(PictureDrop::Internal{PictureDrop::SceneFinished{}})}));
        // Answers of work that outlives the scene (a picture asked for, a file chosen) are the children's.
        store.clock().advance(0);
        store.skipReceived();
    }
};

} // namespace carrying_reducer_tests

using namespace carrying_reducer_tests;

TEST_F(CarryingReducerTest, TheFirstLaidReachesEveryChildInOrderAndAnEqualOneNone)
{
    auto store = makeStore();
    // The closure writes the two fields the root keeps for itself. The children's copies change
    // later, through the actions the root sends them.
    store->send(rootLaid(carryingIdle, carryingFrame), [](auto& s) {
        s.input = carryingIdle;
        s.frame = carryingFrame;
    });
    // Sifted for the count, while the order below is read from the unsifted list: that shows that
    // no child's own action slipped in between the three.
    const auto sent = rootSends(store->pending());
    ASSERT_EQ(sent.size(), 3u);
    // The three come first, before any child's own traffic.
    EXPECT_EQ(store->pending()[0], dropLaid(carryingIdle, carryingFrame));
    EXPECT_EQ(store->pending()[1], roomLaid(carryingIdle, carryingFrame));
    EXPECT_EQ(store->pending()[2], pictureLaid(carryingIdle));
    store->skipReceived();
    // Each child now holds its share, which shows that the actions were taken in and not just
    // sent.
    EXPECT_EQ(store->state().picture.receiving, carryingIdle.receiving);
    EXPECT_EQ(store->state().drop.aiming.frame, carryingFrame);
    EXPECT_EQ(store->state().room.frame, carryingFrame);

    // Equal input and an equal frame stop at the root, so not even a child's own traffic follows.
    store->send(rootLaid(carryingIdle, carryingFrame));
    EXPECT_TRUE(store->pending().empty());
    finish(*store);
}

TEST_F(CarryingReducerTest, ALaidReachesOnlyTheChildrenWhoseShareChanged)
{
    // One bit for each child, so a case can name several at once: `drop | picture` is 1 + 4 = 5,
    // and a put-in anywhere reaches all three, 7.
    enum Child { drop = 1, room = 2, picture = 4 };
    struct Case {
        const char* name;
        CarryingInput input;
        TrackFrame frame;
        int reaches;
    };
    // Starts from the idle input that `laidStore` lays first, so each case differs from it in just
    // the field it names.
    const auto changed = [](auto change) {
        CarryingInput input = carryingIdle;
        change(input);
        return input;
    };
    // The drop and the picture take the receiving part whole, so any change in it reaches both.
    // The room takes only its put-in flag, so angles going from 1 to 2 pass it by while the flag
    // turning true does not. The frame is no part of the picture's share, and the tracks shown are
    // part of no other.
    const Case cases[] = {
        {"only the put-in here", changed([](auto& i) { i.puttingInHere = PutInWorkViewModel{carryingGuest, "Demo", false, 40}; }),
         carryingFrame, room},
        {"only the tracks shown", changed([](auto& i) { i.tracksShown = false; }), carryingFrame, picture},
        {"only the frame", carryingIdle, widerFrame, drop | room},
        {"only the angles", changed([](auto& i) { i.receiving.angles = 2; }), carryingFrame, drop | picture},
        {"only the most", changed([](auto& i) { i.receiving.most = 4; }), carryingFrame, drop | picture},
        {"only the angling", changed([](auto& i) { i.receiving.angling = true; }), carryingFrame, drop | picture},
        {"a put-in anywhere", changed([](auto& i) { i.receiving.puttingIn = true; }), carryingFrame, drop | room | picture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = laidStore();
        store->send(rootLaid(c.input, c.frame), [&](auto& s) {
            s.input = c.input;
            s.frame = c.frame;
        });
        // Built in the order drop, room, picture, so the comparison checks the order of sending
        // along with the choice of children.
        std::vector<Root::Action> expected;
        if (c.reaches & drop) expected.push_back(dropLaid(c.input, c.frame));
        if (c.reaches & room) expected.push_back(roomLaid(c.input, c.frame));
        if (c.reaches & picture) expected.push_back(pictureLaid(c.input));
        EXPECT_EQ(rootSends(store->pending()), expected);
        store->skipReceived();
        finish(*store);
    }
}

TEST_F(CarryingReducerTest, CarryingChangedTellsTheRoomWhatComesAndWhetherBetweenIsOffered)
{
    struct Case {
        const char* name;
        Receiving receiving;
        std::optional<CarriedViewModel> guest;
        std::optional<FilesOverViewModel> files;
        bool offersBetween;
    };
    const Receiving idle{1, 5, false, false};
    const Receiving puttingIn{1, 5, true, false};
    const Receiving angling{1, 5, false, true};
    const auto guest = CarriedViewModelMapper().map(CarriedGuest{carryingGuest, "Demo", 65, {false, true, false, std::nullopt}});
    const FilesOverViewModel video{{"/m/clip.mov"}, {K::video}};
    const FilesOverViewModel still{{"/m/still.png"}, {K::picture}};
    const FilesOverViewModel song{{"/m/song.m4a"}, {K::sound}};
    // Between is offered when something other than a sound file comes and neither a put-in nor an
    // angle is in the way. A video with {1, 5, false, false} gives true; the same video with the
    // third value true gives false.
    const Case cases[] = {
        {"nothing carried", idle, std::nullopt, std::nullopt, false},
        {"a recording", idle, guest, std::nullopt, true},
        {"a recording, a put-in under way", puttingIn, guest, std::nullopt, false},
        {"a recording, an angle lined up", angling, guest, std::nullopt, false},
        {"a video file", idle, std::nullopt, video, true},
        {"a video file, a put-in under way", puttingIn, std::nullopt, video, false},
        {"a picture file", idle, std::nullopt, still, true},
        {"a picture file, an angle lined up", angling, std::nullopt, still, false},
        {"a sound file goes on the tracks as a sound", idle, std::nullopt, song, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = Root::State::make(carryingOpen);
        // The drop's state is filled in directly, before the store exists, so the report sent
        // below is the first action to run.
        state.drop.aiming.receiving = c.receiving;
        state.drop.guests.carried = c.guest;
        state.drop.files.filesOver = c.files;
        auto store = makeStore(state);
        store->send(dropSays(Drop::CarryingChanged{}));
        // Worked out from the test's own state, as the store was given a copy. The room is
        // expected to get this value, followed by the root's report upwards.
        const auto coming = state.drop.coming();
        EXPECT_EQ(rootSends(store->pending()),
                  (std::vector<Root::Action>{toRoom(Room::Internal{Room::Coming{coming, c.offersBetween}}),
                                             Root::Delegate{Root::CarryingChanged{}}}));
        store->skipReceived();
        EXPECT_EQ(store->state().room.offersBetween, c.offersBetween);
        EXPECT_EQ(store->state().room.coming, coming);
    }
}

TEST_F(CarryingReducerTest, TheChildrensAnswersGoToTheRoomOrUp)
{
    const Guest guest{Guest::Recording{carryingGuest}};
    const Placed placed{Placed::Clip{Uuid{{0xc1}}}};
    const JoinedSpan span{20, 35, 90};
    struct Case {
        const char* name;
        Root::Action says;
        std::vector<Root::Action> sends;
    };
    // Values pass through untouched: CarriedTo with 1 and 12.5 reaches the room as 1 and 12.5, and
    // LetGoBetween becomes Land with the same three values.
    const Case cases[] = {
        {"aimed between", dropSays(Drop::CarriedTo{1, 12.5}), {toRoom(Room::Internal{Room::CarriedTo{1, 12.5}})}},
        {"let go between", dropSays(Drop::LetGoBetween{1, guest, 12.5}), {toRoom(Room::Internal{Room::Land{1, guest, 12.5}})}},
        {"placed", dropSays(Drop::PlacedReport{placed}), {Root::Delegate{Root::PlacedReport{placed}}}},
        // Settling the room is all: nothing goes up.
        {"carried away", dropSays(Drop::CarriedAway{}), {toRoom(Room::Internal{Room::Settle{}})}},
        {"joined", roomSays(Room::Joined{span}), {Root::Delegate{Root::Joined{span}}}},
        {"rooms changed", roomSays(Room::RoomsChanged{}), {Root::Delegate{Root::RoomsChanged{}}}},
        {"arrival changed", roomSays(Room::ArrivalChanged{}), {Root::Delegate{Root::ArrivalChanged{}}}},
        {"media asked", Root::Internal{Root::MediaAsked{}}, {toRoom(Room::Internal{Room::MediaAsked{}})}},
        {"arrive", Root::Internal{Root::Arrive{}}, {toRoom(Room::Internal{Room::Arrive{}})}},
        {"not shown", Root::Internal{Root::NotShown{}}, {toRoom(Room::Internal{Room::NotShown{}})}},
        {"a picture's action", toPicture(PictureDrop::View{PictureDrop::LeftPicture{}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = makeStore();
        store->send(c.says);
        const auto sent = rootSends(store->pending());
        // Has to stop the test when it fails, since the range below would otherwise run past the
        // end of `sent`. Only the beginning is compared, because the children may cause further
        // actions after the root's answer.
        ASSERT_GE(sent.size(), c.sends.size());
        EXPECT_EQ(std::vector<Root::Action>(sent.begin(), sent.begin() + std::ptrdiff_t(c.sends.size())), c.sends);
        // The root never says `picked`, and what comes next is the children's own.
        for (const auto& action : store->pending())
            EXPECT_FALSE((StoreKit::match<Root::Delegate, Root::Picked>(action)));
        store->skipReceived();
        finish(*store);
    }
}

TEST_F(CarryingReducerTest, AppearingReachesTheDropAndThePictureAndFinishingAllThree)
{
    auto store = makeStore();
    // The room is not told of the appearing; it has no entry in the expected list.
    store->send(Root::View{Root::OnAppear{}});
    EXPECT_EQ(rootSends(store->pending()),
              (std::vector<Root::Action>{toDrop(Drop::View{Drop::OnAppear{}}),
                                         toPicture(PictureDrop::View{PictureDrop::OnAppear{}})}));
    store->skipReceived();
    // The streams are asked for in tasks, so the clock is moved by nothing to let them run before
    // the flags and counters are read.
    store->clock().advance(0);
    EXPECT_TRUE(store->state().drop.guests.isObserving);
    EXPECT_TRUE(store->state().picture.isObserving);
    // The list's carry and the picture's each follow the carried recording.
    EXPECT_EQ(*carriedStreams, 2);
    EXPECT_EQ(*releasedStreams, 1);
    // A copy, so that finishing cannot change what the state is compared with. The id and the last
    // input have to outlast the scene.
    const Root::State before = store->state();
    finish(*store);
    EXPECT_EQ(store->state().id, before.id);
    EXPECT_EQ(store->state().input, before.input);
    EXPECT_TRUE(store->state().picture.isFinished);
}
