#include <EditorFeature/Domain/UseCase/ChangeRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayerPictureUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayerViewUseCase.h>
#include <EditorFeature/Domain/UseCase/GetPlayheadUseCase.h>
#include <EditorFeature/Domain/UseCase/SeekUseCase.h>
#include <EditorFeature/Domain/UseCase/SignalRefusalUseCase.h>
#include <EditorFeature/UI/Zooms/ZoomAimReducer.h>

#include <StoreKit/TestStore.h>

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Point;
using FoundationKit::Size;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using ZoomAim = ZoomAimReducer;
using AimDrag = ZoomAimDragReducer;

namespace zoom_aim_reducer_tests {

const Uuid aimRecordingID{{0x31, 0x01}};
const Uuid spotZoom{{0xA1}};
const Uuid followZoom{{0xA2}};

// Builds the id that the incrementing generator gives as its nth, counted from 0, with the count
// in the last byte. The first gesture of a fresh store is therefore aimGesture(0).
Uuid aimGesture(std::uint8_t n)
{
    Uuid id;
    id.bytes[15] = n;
    return id;
}

TrackFrame aimFrame(std::optional<EditorSelection> selection)
{
    TrackFrameInput input;
    // One stretch of ten seconds, which holds both zooms of aimPart. The real mapper makes the
    // frame, so the selection reaches the reducers as it does from the timeline.
    input.reel = ReelMap{{{0, 10}}};
    input.duration = 10;
    input.width = 628;
    input.selection = std::move(selection);
    return TrackFrameMapper().map(input);
}

EditorSelection placedPick(Uuid id)
{
    return EditorSelection::zoom(ZoomStretchID::placed(id));
}

// A zoom on a spot at 2...4 s (level 2) and one following the pointer at 6...8 s.
ZoomAimPart aimPart(double spotStart = 2, double spotEnd = 4, double level = 2)
{
    // The defaults put the spot zoom's middle at 3 s; the following zoom's is at 7 s. The tests
    // read these middles as the times of stills, views and seeks.
    ZoomAimPart part;
    part.placed[spotZoom] = AimPart{spotStart, spotEnd, level, Point{0.25, 0.75}};
    part.placed[followZoom] = AimPart{6, 8, 2, std::nullopt};
    part.hasPointer = true;
    part.shape = {1920, 1080};
    return part;
}

RecordingChange aimAt(Uuid zoom, std::optional<Point> spot)
{
    // A spot of nullopt is the change that makes the zoom follow the pointer again.
    return {RecordingChange::PlacedZoom{zoom, {PlacedZoomChange::Aim{spot}}}};
}

ZoomAim::Action aimView(ZoomAim::View action)
{
    return action;
}
ZoomAim::Action aimInternal(ZoomAim::Internal action)
{
    return action;
}
ZoomAim::Action toDrag(AimDrag::Action action)
{
    // Names the drag alternative outright instead of leaving the choice to a conversion.
    return ZoomAim::Action(std::in_place_type<AimDrag::Action>, std::move(action));
}
AimDrag::Action dragView(AimDrag::View action)
{
    return action;
}
AimDrag::Action dragInternal(AimDrag::Internal action)
{
    return action;
}

// Compares the recording's id and the step along with the change, so a right change under a wrong
// gesture still fails.
struct AimAsked {
    RecordingChange change;
    Uuid id;
    EditStep step;
    bool operator==(const AimAsked&) const = default;
};

// Stand-ins noting every call. The player's view and picture answer after their delays on the test clock.
struct AimStandIns {
    AsyncKit::TestClock* clock = nullptr;
    std::vector<AimAsked> asked;
    // Read when a change is asked for, so a test can set another answer between two sends on the
    // same store.
    ChangeOutcome answer = ChangeOutcome::done();
    std::vector<double> seeks;
    int refusals = 0;
    double playhead = 0;
    // The centre the camera looks at, then its scale.
    PlayerView view{{0.3, 0.6}, 2};
    // At 0 the view comes without a clock step; a test that wants moves to land before the view
    // sets a delay.
    double viewAfter = 0;
    std::vector<double> viewsAsked;
    std::vector<double> picturesAsked;
    double pictureAfter = 1;
    Picture still{std::make_shared<const QImage>(8, 8, QImage::Format_RGB32)};

    // The closures hold a pointer to this object, so it has to outlive the store. The fixtures
    // inherit from it and the stores are locals of the test bodies, which keeps that order.
    void inject(DependencyValues& values)
    {
        // Each store gets a generator of its own, so gesture ids start again at 0 in every turn of
        // a loop that makes stores.
        values.set(StoreKit::UuidGenerator::incrementing());
        values.set(ChangeRecordingUseCase{[this](RecordingChange change, Uuid id, EditStep step) -> AsyncKit::Task<ChangeOutcome> {
            asked.push_back({std::move(change), id, step});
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
        values.set(GetPlayheadUseCase{[this]() -> AsyncKit::Task<PlayheadMoment> { co_return PlayheadMoment{playhead, playhead}; }});
        values.set(GetPlayerViewUseCase{[this](double time) -> AsyncKit::Task<PlayerView> {
            viewsAsked.push_back(time);
            if (viewAfter > 0) co_await clock->sleep(viewAfter);
            co_return view;
        }});
        values.set(GetPlayerPictureUseCase{[this](double time) -> AsyncKit::Task<std::optional<Picture>> {
            picturesAsked.push_back(time);
            if (pictureAfter > 0) co_await clock->sleep(pictureAfter);
            co_return still;
        }});
    }

    // The step of a change that stands alone, as the mode chips and the choose button send it. The
    // next helper gives the step of a change made within a gesture.
    static AimAsked single(RecordingChange change) { return {std::move(change), aimRecordingID, EditStep::single()}; }
    static AimAsked during(RecordingChange change, std::uint8_t gesture)
    {
        return {std::move(change), aimRecordingID, EditStep{aimGesture(gesture)}};
    }
};

// The aim reducer laid with a part and a frame, as after the timeline's relay.
ZoomAim::State aimLaid(std::optional<EditorSelection> selection, ZoomAimPart part = aimPart(), Size aimSize = {})
{
    ZoomAim::State state = ZoomAim::State::make(aimRecordingID);
    state.part = part;
    state.frame = aimFrame(selection);
    state.aimSize = aimSize;
    // Made with the mapper the reducer is expected to use, so the first send starts from a view
    // that agrees with the part. The drag state below gets the same part, frame and size, as the
    // relay would leave them.
    state.view = ZoomAimViewModelMapper{}.map({part, selection, aimSize, std::nullopt});
    state.drag.part = part;
    state.drag.frame = state.frame;
    state.drag.aimSize = aimSize;
    return state;
}

AimDrag::State dragLaid(std::optional<EditorSelection> selection, ZoomAimPart part = aimPart(), Size aimSize = {200, 100})
{
    // With the default area of 200 × 100, a drag to (100, 50) is the middle of the picture.
    AimDrag::State state;
    state.id = aimRecordingID;
    state.part = std::move(part);
    state.frame = aimFrame(std::move(selection));
    state.aimSize = aimSize;
    return state;
}

struct ZoomAimReducerTest : testing::Test, AimStandIns {
    std::unique_ptr<TestStore<ZoomAim>> makeStore(ZoomAim::State state)
    {
        auto store = std::make_unique<TestStore<ZoomAim>>(std::move(state), ZoomAim{},
                                                          [this](DependencyValues& values) { inject(values); });
        // Points the delays at this store's clock. A loop that makes a store per turn relies on
        // this being set anew each time.
        clock = &store->clock();
        return store;
    }
};

struct ZoomAimDragTest : testing::Test, AimStandIns {
    std::unique_ptr<TestStore<AimDrag>> makeStore(AimDrag::State state)
    {
        auto store = std::make_unique<TestStore<AimDrag>>(std::move(state), AimDrag{},
                                                          [this](DependencyValues& values) { inject(values); });
        clock = &store->clock();
        return store;
    }
};

} // namespace zoom_aim_reducer_tests

using namespace zoom_aim_reducer_tests;

// A click zoom or nothing picked: the empty model, and the chips and the choose button do nothing.
TEST_F(ZoomAimReducerTest, WithoutAPickedPlacedZoomNothingIsAimed)
{
    for (const auto& selection : {std::optional<EditorSelection>{}, std::optional(EditorSelection::zoom(ZoomStretchID::clicks(2))),
                                  std::optional(placedPick(Uuid{{0xEE}}))}) {
        // The fresh state already has the empty view, so the closure for Laid states the part and
        // the frame alone.
        auto store = makeStore(ZoomAim::State::make(aimRecordingID));
        const TrackFrame frame = aimFrame(selection);
        store->send(aimInternal(ZoomAim::Laid{aimPart(), frame}), [&](ZoomAim::State& s) {
            s.part = aimPart();
            s.frame = frame;
        });
        // The relay to the drag reducer takes place even when nothing can be aimed.
        store->receive(toDrag(dragInternal(AimDrag::Laid{aimPart(), frame})), [&](ZoomAim::State& s) {
            s.drag.part = aimPart();
            s.drag.frame = frame;
        });
        EXPECT_EQ(store->state().view, ZoomAimViewModel::empty());
        // Sent without a closure: the state must stay as it is, and no answer is received because
        // nothing was asked.
        store->send(aimView(ZoomAim::ModeChosen{true}));
        store->send(aimView(ZoomAim::ModeChosen{false}));
        store->send(aimView(ZoomAim::ChooseTapped{}));
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(picturesAsked.empty());
    EXPECT_TRUE(viewsAsked.empty());
}

// Each mode is sent again whatever the zoom does now; the spot is where the camera looked at the middle.
TEST_F(ZoomAimReducerTest, ModesAndChooseSendOneSingleChangeEach)
{
    auto store = makeStore(aimLaid(placedPick(followZoom)));
    // A spot asks for the view at the zoom's middle, (6 + 8) / 2 = 7 s, and takes its centre (0.3,
    // 0.6). Following needs no view, and choosing goes straight to the middle of the picture, so 7
    // is the one time noted.
    store->send(aimView(ZoomAim::ModeChosen{true}));
    store->receive(aimInternal(ZoomAim::Answered{ChangeOutcome::done()}));
    store->send(aimView(ZoomAim::ModeChosen{false}));
    store->receive(aimInternal(ZoomAim::Answered{ChangeOutcome::done()}));
    store->send(aimView(ZoomAim::ChooseTapped{}));
    store->receive(aimInternal(ZoomAim::Answered{ChangeOutcome::done()}));
    EXPECT_EQ(viewsAsked, std::vector<double>{7});
    EXPECT_EQ(asked, (std::vector<AimAsked>{single(aimAt(followZoom, Point{0.3, 0.6})), single(aimAt(followZoom, std::nullopt)),
                                            single(aimAt(followZoom, Point{0.5, 0.5}))}));

    // A look-at seeks; a refusal of a recording that is gone sounds, the others pass silently.
    answer = ChangeOutcome::done(std::nullopt, 12.5);
    store->send(aimView(ZoomAim::ChooseTapped{}));
    store->receive(aimInternal(ZoomAim::Answered{answer}));
    for (const auto refusal : {ChangeRefusal::nothingThere, ChangeRefusal::noCut, ChangeRefusal::told}) {
        answer = ChangeOutcome::refused(refusal);
        store->send(aimView(ZoomAim::ModeChosen{false}));
        store->receive(aimInternal(ZoomAim::Answered{answer}));
    }
    // The seeks and the refusal sounds come from effects that return no action, so the store is
    // finished before they are counted.
    store->finish();
    EXPECT_EQ(seeks, std::vector<double>{12.5});
    EXPECT_EQ(refusals, 1);
}

// One still per middle: made once, remade when the middle moves, dropped when the zoom follows; a still that
// comes late is ignored, and the scene's end cancels one on its way.
TEST_F(ZoomAimReducerTest, TheAimPictureIsMadeOncePerMiddle)
{
    const auto pick = placedPick(spotZoom);
    const TrackFrame frame = aimFrame(pick);
    auto store = makeStore(ZoomAim::State::make(aimRecordingID));
    // Sends Laid and takes its relay. The moment is the zoom's middle, or nullopt when no still is
    // wanted; when it differs from the one before, the old still goes and the view is rebuilt
    // without it.
    auto laid = [&](ZoomAimPart part, std::optional<double> moment) {
        store->send(aimInternal(ZoomAim::Laid{part, frame}), [&](ZoomAim::State& s) {
            s.part = part;
            s.frame = frame;
            if (s.aimMoment != moment) s.aimPicture.reset();
            s.aimMoment = moment;
            s.view = ZoomAimViewModelMapper{}.map({part, pick, s.aimSize, s.aimPicture});
        });
        store->receive(toDrag(dragInternal(AimDrag::Laid{part, frame})), [&](ZoomAim::State& s) {
            s.drag.part = part;
            s.drag.frame = frame;
        });
    };
    laid(aimPart(), 3);
    EXPECT_FALSE(store->state().view.aim->picture.has_value());
    // The middle is still 3 s, so no second still is asked for; the list checked below has one 3.
    laid(aimPart(), 3);
    // The ends move, the middle with them: the first still never arrives.
    laid(aimPart(2, 5), 3.5);
    clock->advance(1);
    store->receive(aimInternal(ZoomAim::AimPictureMade{3.5, still}), [&](ZoomAim::State& s) {
        s.aimPicture = still;
        s.view.aim->picture = still;
    });
    EXPECT_EQ(picturesAsked, (std::vector<double>{3, 3.5}));

    // The same middle by other ends keeps the still.
    laid(aimPart(1, 6), 3.5);
    EXPECT_EQ(store->state().view.aim->picture, still);

    // Following the pointer drops it; a late still is ignored.
    ZoomAimPart following = aimPart(1, 6);
    following.placed[spotZoom].focus.reset();
    laid(following, std::nullopt);
    // There is no moment now, so a still for 3.5 s matches nothing and the state stays as it is.
    store->send(aimInternal(ZoomAim::AimPictureMade{3.5, still}));

    // Picked again on a spot, then the scene ends before the still arrives.
    laid(aimPart(), 3);
    store->send(aimInternal(ZoomAim::SceneFinished{}));
    clock->advance(2);
    store->send(aimInternal(ZoomAim::SceneFinished{}));
    store->finish();
    EXPECT_EQ(picturesAsked, (std::vector<double>{3, 3.5, 3}));
}

TEST_F(ZoomAimReducerTest, TheSizeIsForwardedEvenWhenEqual)
{
    auto store = makeStore(aimLaid(placedPick(spotZoom)));
    // The second turn sends the size the state already has. Its closures change nothing then; what
    // counts is that the relay to the drag reducer still comes.
    for (int turn = 0; turn < 2; ++turn) {
        store->send(aimView(ZoomAim::AimSized{{320, 180}}), [](ZoomAim::State& s) {
            s.aimSize = {320, 180};
            s.view = ZoomAimViewModelMapper{}.map({s.part, placedPick(spotZoom), s.aimSize, std::nullopt});
        });
        store->receive(toDrag(dragInternal(AimDrag::AimSized{{320, 180}})), [](ZoomAim::State& s) { s.drag.aimSize = {320, 180}; });
    }
    // The frame follows the size: level 2 at (0.25, 0.75).
    EXPECT_EQ(store->state().view.aim->frame, (FoundationKit::Rect{{0, 90}, {160, 90}}));
}

// The place is divided by the area and then kept half a frame from the edges, between 1 / (2 ×
// level) and 1 minus that. At level 2, (190, 10) in 200 × 100 is (0.95, 0.1), which becomes (0.75,
// 0.25). At level 1 both limits are 0.5, and a lower level counts as 1. With no area the place is
// used undivided, and the limits still hold.
TEST_F(ZoomAimDragTest, TheAimPictureMapsToTheSpotByTable)
{
    struct Row {
        const char* name;
        Size area;
        double level;
        Point at;
        Point spot;
    };
    const std::vector<Row> rows{
        {"left middle", {200, 100}, 2, {50, 50}, {0.25, 0.5}},
        {"near the top right", {200, 100}, 2, {190, 10}, {0.75, 0.25}},
        {"no area yet: undivided, clamped", {0, 0}, 2, {30, 40}, {0.75, 0.75}},
        {"level 1", {200, 100}, 1, {10, 90}, {0.5, 0.5}},
        {"level below 1", {200, 100}, 0.5, {10, 90}, {0.5, 0.5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The log belongs to the fixture and would otherwise carry over from the row before.
        asked.clear();
        // Inside the zoom's 2...4 s, so the drag has no cause to seek.
        playhead = 3;
        auto store = makeStore(dragLaid(placedPick(spotZoom), aimPart(2, 4, row.level), row.area));
        store->send(dragView(AimDrag::AimDragged{row.at}), [&](AimDrag::State& s) {
            s.gesture = aimGesture(0);
            s.lastSent = aimAt(spotZoom, row.spot);
        });
        store->receive(dragInternal(AimDrag::Answered{ChangeOutcome::done()}));
        store->finish();
        EXPECT_EQ(asked, std::vector<AimAsked>{during(aimAt(spotZoom, row.spot), 0)});
    }
}

// The player goes to the zoom's middle while the playhead is outside it, the ends counting as outside.
TEST_F(ZoomAimDragTest, AnAimDragSeeksOnlyFromOutsideTheZoom)
{
    // 2.01 and 3.99 lie just inside the zoom, 2 and 4 exactly on its ends. From the ends, as from
    // 0 and 9, the player is sent to 3 s.
    for (const double at : {0.0, 2.0, 2.01, 3.99, 4.0, 9.0}) {
        SCOPED_TRACE(at);
        seeks.clear();
        playhead = at;
        auto store = makeStore(dragLaid(placedPick(spotZoom)));
        store->send(dragView(AimDrag::AimDragged{{100, 50}}), [](AimDrag::State& s) {
            s.gesture = aimGesture(0);
            s.lastSent = aimAt(spotZoom, Point{0.5, 0.5});
        });
        store->receive(dragInternal(AimDrag::Answered{ChangeOutcome::done()}));
        store->finish();
        EXPECT_EQ(seeks, (at > 2 && at < 4) ? std::vector<double>{} : std::vector<double>{3});
    }
}

TEST_F(ZoomAimDragTest, ThreeMovesAndALetGoSendFourUnderOneGesture)
{
    playhead = 3;
    auto store = makeStore(dragLaid(placedPick(spotZoom)));
    const Point spots[] = {{0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}};
    // The spots multiplied by the 200 × 100 area, all within the limits for level 2, so none is
    // moved.
    const Point places[] = {{50, 25}, {100, 50}, {150, 75}};
    for (int i = 0; i < 3; ++i) {
        store->send(dragView(AimDrag::AimDragged{places[i]}), [&](AimDrag::State& s) {
            // The id is drawn at the first move and kept for the next two, which is what ties the
            // changes to one gesture.
            s.gesture = aimGesture(0);
            s.lastSent = aimAt(spotZoom, spots[i]);
        });
        store->receive(dragInternal(AimDrag::Answered{ChangeOutcome::done()}));
    }
    // The let-go sends the last change once more under the same gesture, and then forgets both.
    // That is why the third spot is listed twice below.
    store->send(dragView(AimDrag::AimLetGo{}), [](AimDrag::State& s) {
        s.gesture.reset();
        s.lastSent.reset();
    });
    store->receive(dragInternal(AimDrag::Answered{ChangeOutcome::done()}));
    EXPECT_EQ(asked, (std::vector<AimAsked>{during(aimAt(spotZoom, spots[0]), 0), during(aimAt(spotZoom, spots[1]), 0),
                                            during(aimAt(spotZoom, spots[2]), 0), during(aimAt(spotZoom, spots[2]), 0)}));

    // Nothing picked, or a click zoom: no gesture, no change, no seek; a let-go then sends nothing.
    for (const auto& selection : {std::optional<EditorSelection>{}, std::optional(EditorSelection::zoom(ZoomStretchID::clicks(2)))}) {
        // No drag could start here, so there is no last change for the let-go to repeat.
        auto idle = makeStore(dragLaid(selection));
        idle->send(dragView(AimDrag::AimDragged{{50, 50}}));
        idle->send(dragView(AimDrag::AimLetGo{}));
    }
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_TRUE(seeks.empty());
}

// Held centre (0.5, 0.5) at scale 2 over 800 × 450 points: a translation of (100, −45) aims at (0.4375, 0.55).
TEST_F(ZoomAimDragTest, TheStagePictureIsGrabbedFromTheViewHeldAtItsStart)
{
    view = {{0.5, 0.5}, 2};
    // Leaves time for a second move to come in before the view does.
    viewAfter = 1;
    playhead = 3;
    auto store = makeStore(dragLaid(placedPick(spotZoom)));
    const Size across{800, 450};
    // The spot is the held centre minus the translation divided by scale × size: 100 / (2 × 800)
    // is 0.0625 and -45 / (2 × 450) is -0.05. Pulling the picture to the right therefore aims
    // further left.
    const Point example{0.5 - 100.0 / 1600, 0.5 + 45.0 / 900};
    EXPECT_DOUBLE_EQ(example.x, 0.4375);
    EXPECT_DOUBLE_EQ(example.y, 0.55);
    // The translation (-200, 90) counted from the held centre gives (0.625, 0.4). Counted from the
    // spot just sent, x would be 0.5625.
    const Point later{0.5 + 200.0 / 1600, 0.5 - 90.0 / 900};
    // The gesture opens with the first move although nothing can be sent yet; the move waits in
    // pendingDrag for the view.
    store->send(dragView(AimDrag::PictureDragged{spotZoom, {10, 10}, across}), [&](AimDrag::State& s) {
        s.gesture = aimGesture(0);
        s.pendingDrag = AimDrag::PendingAim{spotZoom, {10, 10}, across};
    });
    // A second move before the view: one view asked, only the latest applied, once.
    store->send(dragView(AimDrag::PictureDragged{spotZoom, {100, -45}, across}),
                [&](AimDrag::State& s) { s.pendingDrag->by = {100, -45}; });
    clock->advance(1);
    // The view becomes the hold, the waiting move is applied with its latest translation, and one
    // change goes out for the two moves.
    store->receive(dragInternal(AimDrag::AimHeld{spotZoom, view}), [&](AimDrag::State& s) {
        s.held = AimDrag::AimHold{spotZoom, {0.5, 0.5}, 2};
        s.pendingDrag.reset();
        s.lastSent = aimAt(spotZoom, example);
    });
    store->receive(dragInternal(AimDrag::Answered{ChangeOutcome::done()}));
    EXPECT_EQ(viewsAsked, std::vector<double>{3});

    // Later moves are counted from the held view, without asking again; another zoom's moves change nothing.
    store->send(dragView(AimDrag::PictureDragged{spotZoom, {-200, 90}, across}),
                [&](AimDrag::State& s) { s.lastSent = aimAt(spotZoom, later); });
    store->receive(dragInternal(AimDrag::Answered{ChangeOutcome::done()}));
    // The hold belongs to spotZoom, so a move that names another zoom neither sends a change nor
    // replaces the hold.
    store->send(dragView(AimDrag::PictureDragged{followZoom, {5, 5}, across}));
    // As with the aim picture, the last change is sent again to close the gesture; the hold goes
    // as well, so the next drag has to ask for a view of its own.
    store->send(dragView(AimDrag::PictureLetGo{}), [](AimDrag::State& s) {
        s.held.reset();
        s.gesture.reset();
        s.lastSent.reset();
    });
    store->receive(dragInternal(AimDrag::Answered{ChangeOutcome::done()}));
    EXPECT_EQ(asked, (std::vector<AimAsked>{during(aimAt(spotZoom, example), 0),
                                            during(aimAt(spotZoom, later), 0),
                                            during(aimAt(spotZoom, later), 0)}));
    EXPECT_EQ(viewsAsked.size(), 1u);
}

// A stage area without width, a view of scale 0, and a view that comes after the let-go send nothing.
TEST_F(ZoomAimDragTest, StageDragsThatCannotBeMeasuredSendNothing)
{
    auto store = makeStore(dragLaid(placedPick(spotZoom)));
    // An area with a side of 0 or less is turned away before anything starts: no gesture id is
    // drawn and no view is asked for.
    store->send(dragView(AimDrag::PictureDragged{spotZoom, {10, 10}, {0, 450}}));
    store->send(dragView(AimDrag::PictureDragged{spotZoom, {10, 10}, {800, -1}}));

    // Scale × size is the divisor of a translation, so from a view of scale 0 no spot can be
    // counted.
    view = {{0.5, 0.5}, 0};
    store->send(dragView(AimDrag::PictureDragged{spotZoom, {10, 10}, {800, 450}}), [](AimDrag::State& s) {
        s.gesture = aimGesture(0);
        s.pendingDrag = AimDrag::PendingAim{spotZoom, {10, 10}, {800, 450}};
    });
    // The hold is kept even with scale 0. The next move finds it and sends nothing, rather than
    // asking for another view.
    store->receive(dragInternal(AimDrag::AimHeld{spotZoom, view}), [](AimDrag::State& s) {
        s.held = AimDrag::AimHold{spotZoom, {0.5, 0.5}, 0};
        s.pendingDrag.reset();
    });
    store->send(dragView(AimDrag::PictureDragged{spotZoom, {20, 20}, {800, 450}}));
    // No change was sent in this gesture, so there is none to repeat and the let-go just clears
    // the state.
    store->send(dragView(AimDrag::PictureLetGo{}), [](AimDrag::State& s) {
        s.held.reset();
        s.gesture.reset();
    });

    // Let go before the view arrives: the view is dropped and nothing is sent.
    view = {{0.5, 0.5}, 2};
    viewAfter = 1;
    store->send(dragView(AimDrag::PictureDragged{spotZoom, {10, 10}, {800, 450}}), [](AimDrag::State& s) {
        // The second gesture of this store. The id is 1, not 3, because the two drags without a
        // measurable area drew none.
        s.gesture = aimGesture(1);
        s.pendingDrag = AimDrag::PendingAim{spotZoom, {10, 10}, {800, 450}};
    });
    store->send(dragView(AimDrag::PictureLetGo{}), [](AimDrag::State& s) {
        s.pendingDrag.reset();
        s.gesture.reset();
    });
    clock->advance(1);
    // The let-go does not stop the view from arriving; with no pending drag left to apply it to,
    // it changes nothing.
    store->receive(dragInternal(AimDrag::AimHeld{spotZoom, view}));
    store->finish();
    EXPECT_TRUE(asked.empty());
}
