/*
 * Checks two pieces of timeline logic: how the relay turns timeline state into a frame input and a
 * list of messages to the child reducers, and how an action is read as a pick or as none. The
 * relay tests start from a timeline that counts as already laid, change one thing, map a new frame
 * and compare the names of what is sent, in order. Most checks are tables of named cases, each
 * built on its own fresh state or action, so no case depends on the one before it.
 */
#include "TimelineTestSupport.h"

#include <EditorFeature/UI/Timeline/TimelinePicks.h>
#include <EditorFeature/UI/Timeline/TimelineRelay.h>

#include <gtest/gtest.h>

using namespace timeline_support;

namespace timeline_relay_tests {

// A timeline laid out on a minute-long take with `angles` angle files.
TL::State laidTimeline(int angles = 0)
{
    // The angle count is written in two places, the list of files and the add menu's own number,
    // and both must agree for a realistic state: with `angles` at 2 the files are angle0.mov and
    // angle1.mov and the menu holds 2. Laying comes last, so that whatever a test alters
    // afterwards shows up as a change against what the children already hold.
    auto state = TL::State::make(timelineID, EditorLayout{}, std::nullopt);
    state.layout.zoom.width = 1028;
    auto parts = timelineParts(60);
    for (int i = 0; i < angles; ++i) parts.angleFiles.push_back("angle" + std::to_string(i) + ".mov");
    parts.addMenu.angleCount = angles;
    state.parts = parts;
    timelineLaid(state);
    return state;
}

std::vector<std::string> relaidNames(TL::State& state)
{
    // The frame has to be renewed before the actions are asked for, because the actions are worked
    // out from the frame stored in the state; with the old one, a change that moves the layout
    // would go unnoticed. The input is dereferenced unchecked, so the state must have parts.
    state.frame = TrackFrameMapper().map(*TimelineRelay::frameInput(state));
    return relayedNames(TimelineRelay::actions(state));
}

// What the drop's children hold while `carried` is over the tracks.
void carryOver(DropReducer::State& drop, const std::optional<Carried>& carried)
{
    // Both children are cleared first, so at most one of them holds something afterwards and a
    // second call replaces the first. Passing nullopt therefore means that nothing is over the
    // tracks. A value that is not a recording must be a list of file kinds, or std::get throws.
    drop.guests.carried.reset();
    drop.files.filesOver.reset();
    if (!carried) return;
    if (const auto* facts = std::get_if<Carried::Recording>(&carried->value))
        drop.guests.carried = CarriedViewModel{FoundationKit::Uuid{{0x0c}}, "carried", 10, "00:10", *facts};
    else
        drop.files.filesOver = FilesOverViewModel{{}, std::get<std::vector<Carried::FileKind>>(carried->value)};
}

Carried aVideo()
{
    return Carried::ofFiles({Carried::FileKind::video});
}

} // namespace timeline_relay_tests

using namespace timeline_relay_tests;

TEST(TimelineRelay, WithoutPartsThereIsNoInputAndWithoutAFrameNothingIsSent)
{
    // The two conditions are separate: parts are enough to produce an input, but nothing is sent
    // until a frame mapped from that input has been stored in the state, which this test never
    // does.
    auto state = TL::State::make(timelineID, std::nullopt, std::nullopt);
    EXPECT_FALSE(TimelineRelay::frameInput(state));
    state.parts = timelineParts(60);
    EXPECT_TRUE(TimelineRelay::frameInput(state));
    EXPECT_TRUE(TimelineRelay::actions(state).empty());
}

TEST(TimelineRelay, TheBandIsHeldByTheLetGoOrByWhatCouldBecomeANewAngle)
{
    const AngleWorkViewModel angle{"side.mov", true, 10};
    // `held` and `stands` differ in one direction here: a held band also stands, while a band can
    // stand without being held, when an angle is being added to this very recording.
    struct Case {
        const char* name;
        int angles;
        std::optional<Carried> carried;
        bool letGoHolds;
        EditorWorkViewModel work;
        bool held;
        bool stands;
    };
    // Without a let-go, the band is held only if a video is carried, there is room for another
    // angle and no work is running. Room ends at five: with 4 angles a video still holds the band,
    // with 5 it does not. The let-go overrides all of this, holding the band with five angles
    // present or while an angle is being added.
    const std::vector<Case> cases{
        {"nothing carried", 0, std::nullopt, false, {}, false, false},
        {"a video carried", 0, aVideo(), false, {}, true, true},
        {"a picture carried", 0, Carried::ofFiles({Carried::FileKind::picture}), false, {}, false, false},
        {"a file not yet seen", 0, Carried::ofFiles({Carried::FileKind::unknown}), false, {}, false, false},
        {"two videos", 0, Carried::ofFiles({Carried::FileKind::video, Carried::FileKind::video}), false, {}, true, true},
        {"four angles take a fifth", 4, aVideo(), false, {}, true, true},
        {"five angles take none", 5, aVideo(), false, {}, false, false},
        {"an angle added elsewhere", 0, aVideo(), false, {false, true, std::nullopt, std::nullopt}, false, false},
        {"a put-in elsewhere refuses", 0, aVideo(), false, {true, false, std::nullopt, std::nullopt}, false, false},
        {"the let-go holds it with nothing carried", 5, std::nullopt, true, {}, true, true},
        {"the let-go holds it while angling", 0, std::nullopt, true, {false, true, std::nullopt, std::nullopt}, true,
         true},
        {"an angle added here stands it", 0, std::nullopt, false, {false, true, std::nullopt, angle}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = laidTimeline(c.angles);
        carryOver(state.carrying.drop, c.carried);
        // Set directly rather than by playing out a drop, and after `carryOver`, which leaves this
        // flag alone. That lets a case have the let-go hold the band with nothing carried.
        state.carrying.drop.letGo.heldBand = c.letGoHolds;
        state.work = c.work;
        const auto input = TimelineRelay::frameInput(state);
        // Ends the test at the first missing input, since the lines below dereference it.
        ASSERT_TRUE(input);
        EXPECT_EQ(input->bandIsHeld, c.held);
        EXPECT_EQ(input->bandStands, c.stands);
    }
}

TEST(TimelineRelay, PartingWhileAnythingIsCarriedOrPutInAnywhere)
{
    auto state = laidTimeline();
    EXPECT_FALSE(TimelineRelay::frameInput(state)->isParting);
    // A sound is enough for parting, though it is no candidate for an angle. Clearing it again
    // before the work flag is set makes the last expectation rest on that flag alone.
    carryOver(state.carrying.drop, Carried::ofFiles({Carried::FileKind::sound}));
    EXPECT_TRUE(TimelineRelay::frameInput(state)->isParting);
    carryOver(state.carrying.drop, std::nullopt);
    state.work.anyPuttingIn = true; // in another recording
    EXPECT_TRUE(TimelineRelay::frameInput(state)->isParting);
}

TEST(TimelineRelay, LaysOnlyTheChildrenWhoseInputsChanged)
{
    // Order counts, as the lists are compared element by element. The add menu is absent because a
    // selection does not enter its input.
    const std::vector<std::string> alongTime{"layout.laid", "playback.laid", "pieces.laid", "transitions.laid",
                                             "zooms.laid",  "zoomAim.laid",  "sounds.laid", "clips.laid",
                                             "angles.laid", "carrying.laid"};
    struct Case {
        const char* name;
        std::function<void(TL::State&)> change;
        std::vector<std::string> sent;
    };
    // A standing band changes the frame, so the children laid from the affected parts of it are
    // sent again, while zooms, sounds and clips stay quiet. The angles then get `angles.working`
    // in place of `angles.laid`. Pictures travel by a message of their own, so new ones cause no
    // re-lay.
    const std::vector<Case> cases{
        {"nothing changed", [](TL::State&) {}, {}},
        {"the selection: every child but the add menu",
         [](TL::State& s) { s.selection = EditorSelection::piece(0); }, alongTime},
        {"an angle added here: the band stands",
         [](TL::State& s) {
             s.work = {false, true, std::nullopt, AngleWorkViewModel{"side.mov", false, 40}};
         },
         {"layout.laid", "playback.laid", "pieces.laid", "transitions.laid", "angles.working", "addMenu.laid",
          "carrying.laid"}},
        {"a put-in here: parting, and the carrying's chip",
         [](TL::State& s) {
             s.work = {true, false, PutInWorkViewModel{std::nullopt, "guest", true, 5}, std::nullopt};
         },
         {"layout.laid", "playback.laid", "pieces.laid", "transitions.laid", "addMenu.laid", "carrying.laid"}},
        {"folded: the carrying is told the tracks are not shown",
         [](TL::State& s) { s.layout.layout.folded = true; }, {"carrying.laid"}},
        {"new pictures: only the pictured, after any laid",
         [](TL::State& s) {
             s.pictures.clicks = {3};
             s.pictures.waveforms[OwnSoundKind::system] = {0.5f};
         },
         {"pieces.pictured", "sounds.pictured"}},
        {"a part of one child", [](TL::State& s) { s.parts->sounds.noSoundNote = "none"; }, {"sounds.laid"}},
        {"the add menu's angle count", [](TL::State& s) { s.parts->addMenu.angleCount = 1; }, {"addMenu.laid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = laidTimeline();
        c.change(state);
        EXPECT_EQ(relaidNames(state), c.sent);
        // Laid as sent, the next re-lay sends nothing.
        timelineLaid(state);
        // Guards against a relay that keeps resending: once the children hold the current inputs,
        // comparing again must find no difference.
        EXPECT_EQ(relaidNames(state), std::vector<std::string>{});
    }
}

TEST(TimelineRelay, TheInputsOfTheChildrenThatTakeMoreThanAPart)
{
    // Everything is changed before the timeline is laid, because the expectations read the inputs
    // stored in the children. The selected zoom and the aim part share one id, which is how
    // playback gets an aimable zoom running from 4 to 9, the first two numbers of that part. The 2
    // in `receiving` is the number of angles laid.
    auto state = laidTimeline(2);
    const Uuid zoom{{0x51}};
    state.parts->zoomAim.placed[zoom] = AimPart{4, 9, 2, FoundationKit::Point{0.5, 0.5}};
    state.selection = EditorSelection::zoom(ZoomStretchID::placed(zoom));
    state.work = {true, true, PutInWorkViewModel{Uuid{{3}}, "guest", false, 45}, std::nullopt};
    state.layout.layout.alone = true;
    timelineLaid(state);
    EXPECT_EQ(state.playback.inputs->aimable, (AimableZoom{zoom, 4, 9}));
    EXPECT_EQ(state.playback.inputs->frame, *state.frame);
    const Receiving receiving{2, 5, true, true};
    EXPECT_EQ(state.addMenu.input, (AddMenuInput{receiving, false}));
    EXPECT_EQ(state.carrying.input, (CarryingInput{receiving, state.work.puttingInHere, false}));
}

TEST(TimelinePicks, OnlyTheChildrensDirectPicksAndPlacementsArePicks)
{
    const Uuid id{{0x71}};
    const TimelinePick pressed{EditorSelection::cut(id), PickWay::pressed};
    struct Case {
        const char* name;
        TL::Action action;
        std::optional<TimelinePick> pick;
    };
    // A child's own pick passes through unchanged, keeping its way, here `pressed`. A placement
    // becomes a pick of the thing placed, with the way `moved`: a placed clip with `id` gives the
    // selection of that clip. Other reports, internal actions and the timeline's own delegate give
    // nullopt. A pick of nothing is still a pick: the outer optional is filled and only the
    // selection inside it is empty, so it must not be confused with no pick at all.
    const std::vector<Case> cases{
        {"playback picked", TL::child<PlaybackReducer>(PlaybackReducer::Delegate{PlaybackReducer::Picked{pressed}}), pressed},
        {"playback left sight", TL::child<PlaybackReducer>(PlaybackReducer::Delegate{PlaybackReducer::LeftSight{3}}),
         std::nullopt},
        {"pieces picked", TL::child<PiecesReducer>(PiecesReducer::Delegate{PiecesReducer::Picked{pressed}}), pressed},
        {"pieces opened changed", TL::child<PiecesReducer>(PiecesReducer::Delegate{PiecesReducer::OpenedChanged{}}),
         std::nullopt},
        {"pieces cut chosen", TL::child<PiecesReducer>(PiecesReducer::Delegate{PiecesReducer::CutChosen{}}), std::nullopt},
        {"transitions picked",
         TL::child<TransitionsReducer>(TransitionsReducer::Delegate{TransitionsReducer::Picked{pressed}}), pressed},
        {"transition placed",
         TL::child<TransitionsReducer>(
             TransitionsReducer::Delegate{TransitionsReducer::PlacedReport{{Placed::Transition{id}}}}),
         TimelinePick{EditorSelection::transition(id), PickWay::moved}},
        {"zoom placed", TL::child<ZoomsReducer>(ZoomsReducer::Delegate{ZoomsReducer::PlacedReport{{Placed::Zoom{id}}}}),
         TimelinePick{EditorSelection::zoom(ZoomStretchID::placed(id)), PickWay::moved}},
        {"sounds picked", TL::child<SoundsReducer>(SoundsReducer::Delegate{SoundsReducer::Picked{pressed}}), pressed},
        {"clip placed", TL::child<ClipsReducer>(ClipsReducer::Delegate{ClipsReducer::PlacedReport{{Placed::Clip{id}}}}),
         TimelinePick{EditorSelection::clip(id), PickWay::moved}},
        {"angles picked", TL::child<AnglesReducer>(AnglesReducer::Delegate{AnglesReducer::Picked{pressed}}), pressed},
        {"angle shown", TL::child<AnglesReducer>(AnglesReducer::Delegate{AnglesReducer::AngleShown{id}}), std::nullopt},
        {"carrying's angle piece placed",
         TL::child<CarryingReducer>(CarryingReducer::Delegate{CarryingReducer::PlacedReport{{Placed::AnglePiece{id}}}}),
         TimelinePick{EditorSelection::angle(id), PickWay::moved}},
        {"carrying joined", TL::child<CarryingReducer>(CarryingReducer::Delegate{CarryingReducer::Joined{{1, 2, 3}}}),
         std::nullopt},
        {"carrying changed", TL::child<CarryingReducer>(CarryingReducer::Delegate{CarryingReducer::CarryingChanged{}}),
         std::nullopt},
        {"the keys", TL::child<KeysReducer>(KeysReducer::Delegate{KeysReducer::PickingCleared{}}), std::nullopt},
        {"the timeline's own delegate", TL::Delegate{TL::TabOpened{PanelTab::zoom}}, std::nullopt},
        {"a child's laid", TL::child<ZoomsReducer>(ZoomsReducer::Internal{ZoomsReducer::AddAsked{}}), std::nullopt},
        {"a pick of nothing",
         TL::child<ClipsReducer>(ClipsReducer::Delegate{ClipsReducer::Picked{{std::nullopt, PickWay::pressed}}}),
         TimelinePick{std::nullopt, PickWay::pressed}},
    };
    for (const auto& c : cases) EXPECT_EQ(TimelinePicks::pick(c.action), c.pick) << c.name;
}
