/*
 * Drives DropReducer through a TestStore and spells out, step by step, the actions it passes
 * between its four children and the state each step changes. A view action comes in, the parent
 * hands it to a child (files, guests, aiming or letGo), the child reports back, and the parent
 * turns that report into work for another child or a report of its own. The order of the receive
 * calls is therefore part of what is tested. The use cases are replaced by fakes that write into
 * records shared with the fixture, and time moves only when a test advances the store's clock.
 */
#include "CarryingTestSupport.h"

#include <EditorFeature/Domain/UseCase/AddAngleUseCase.h>
#include <EditorFeature/Domain/UseCase/AddSoundUseCase.h>
#include <EditorFeature/Domain/UseCase/IsMouseDownUseCase.h>
#include <EditorFeature/UI/Carrying/DropReducer.h>
#include <EditorFeature/UI/Log/EditorLogging.h>

#include <StoreKit/TestStore.h>

#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace EditorFeature;
using namespace carrying_test_support;
using FoundationKit::Point;
using FoundationKit::Uuid;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Drop = DropReducer;
using Files = FilesOverReducer;
using List = ListCarryReducer;
using Aim = AimReducer;
using Let = LetGoReducer;
using FileKindOf = Carried::FileKind;
using DropPaths = std::vector<std::filesystem::path>;

namespace drop_reducer_tests {

// The recording the tracks have open, the one carried in from the list, and a third that matches
// neither.
const Uuid open{{0x0e}};
const Uuid carriedID{{0x01}};
const Uuid otherID{{0x02}};
// 600 points over 100 s, places at 0, 50 and 100 s (x 14, 300 and 586). Ruler 0-24, an angle 24-68, the screen
// 68-116, a sound 116-152.
const TrackFrame dropFrame = frameOf(600, plainRows(), {0, 50, 100});
const Receiving dropReceiving{1, 5, false, false};
// The three points share dropFrame's geometry. This one is in the screen row, 10 points from the
// place at x 300, so it aims at place 1. The next two are at x 200, which is (200 - 14) / 5.72, or
// about 32.5 s.
const Point overScreen{290, 90};
const Point overAngle{200, 40};
const Point overSound{200, 130};
const std::filesystem::path clip = "/home/me/Videos/clip.mov";
const std::filesystem::path still = "/home/me/Pictures/still.png";
const std::filesystem::path song = "/home/me/Music/song.m4a";

CarriedViewModel listRecording(Uuid id = carriedID)
{
    // Built anew on each call, so expected values are compared by content with what the reducer
    // kept. The length of 12.5 s turns up again in the aim and in the reports of a recording.
    return CarriedViewModelMapper().map(CarriedGuest{id, "Demo", 12.5, {false, true, false, std::nullopt}});
}

const Placed placedClip{Placed::Clip{Uuid{{0xc1}}}};

// These helpers wrap an action in the child's own action type and then in the parent's, so that a
// test line shows only who speaks. Names ending in "up" are for what a child reports to its
// parent, and plain names for what is handed to the child; "up" alone is what the parent reports
// further.
Drop::Action view(Drop::View action) { return action; }
Drop::Action up(Drop::Delegate action) { return action; }
Drop::Action files(Files::Internal action) { return Files::Action(std::move(action)); }
Drop::Action filesUp(Files::Delegate action) { return Files::Action(std::move(action)); }
Drop::Action guests(List::Internal action) { return List::Action(std::move(action)); }
Drop::Action guestsUp(List::Delegate action) { return List::Action(std::move(action)); }
Drop::Action aiming(Aim::Internal action) { return Aim::Action(std::move(action)); }
Drop::Action aimingUp(Aim::Delegate action) { return Aim::Action(std::move(action)); }
Drop::Action letGo(Let::Internal action) { return Let::Action(std::move(action)); }
Drop::Action letGoUp(Let::Delegate action) { return Let::Action(std::move(action)); }

DropAim aimOf(DropTarget target, Point point)
{
    // An aim carries the lanes it was taken on, so an expected aim equals the reducer's only while
    // both come from dropFrame.
    return DropAim{std::move(target), point, dropFrame.lanes()};
}

// The marks as the reducer maps them from its children.
void remapped(Drop::State& state)
{
    // Reads the aim, the refusal shown, the frame and whether files want looking at. Call it last
    // in a step that changes one of these, since it maps whatever the state holds at that moment.
    state.view = DropViewModelMapper().map(
        DropViewModelInput{state.aim(), state.aiming.refusedHere, state.frame(), state.files.wantsLookedAt()});
}

// The state after the tracks were laid once.
Drop::State laid(Drop::State state = Drop::State::make(open))
{
    // Two children keep their own copy of the frame and the receiving state, so both must be set.
    // With only the aim's copy, a let-go that has no aim would find no lanes to land on.
    state.aiming.frame = dropFrame;
    state.aiming.receiving = dropReceiving;
    state.letGo.frame = dropFrame;
    state.letGo.receiving = dropReceiving;
    remapped(state);
    return state;
}

Let::Ask askOf(std::optional<Point> point, LettingGo way, std::optional<CarriedViewModel> guest, DropPaths urls,
               int providers, std::optional<DropAim> aimed)
{
    // The point is empty when a let-go comes without an aim. The providers count is the one a drop
    // event gives, and 0 for a release of the mouse or for files looked at later.
    return Let::Ask{point, way, std::move(guest), std::move(urls), providers, std::move(aimed)};
}

// One call of the sound use case as the fake saw it: which file, under which id, at what time.
struct SoundAdded {
    std::filesystem::path file;
    Uuid id;
    double at = 0;
    bool operator==(const SoundAdded&) const = default;
};

// The records are shared pointers because the fakes hold them too. A test that makes several
// stores in a loop writes to the same records, so it has to clear them between rounds if it counts
// lines.
struct DropReducerTest : testing::Test {
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    // Starts as held down, as it is during a drag. The fake reads it on every call, so a test can
    // let the button go halfway through.
    std::shared_ptr<bool> mouseDown = std::make_shared<bool>(true);
    std::shared_ptr<std::vector<SoundAdded>> sounds = std::make_shared<std::vector<SoundAdded>>();
    std::shared_ptr<int> anglesAsked = std::make_shared<int>(0);

    std::unique_ptr<TestStore<Drop>> makeStore(Drop::State initial = laid())
    {
        return std::make_unique<TestStore<Drop>>(std::move(initial), Drop{}, [this](DependencyValues& values) {
            // Only the first of the two log functions is recorded; what goes to the second is
            // dropped.
            values.set(EditorLogging{[lines = lines](const std::string& line) { lines->push_back(line); },
                                     [](const std::string&) {}});
            values.set(IsMouseDownUseCase{[down = mouseDown]() -> AsyncKit::Task<bool> { co_return *down; }});
            // Answers at once and with success, so a sound that lands is followed directly by its
            // SoundAnswered.
            values.set(AddSoundUseCase{[sounds = sounds](std::filesystem::path file, Uuid id,
                                                         double at) -> AsyncKit::Task<ChangeOutcome> {
                sounds->push_back({file, id, at});
                co_return ChangeOutcome::done(placedClip);
            }});
            // Counts the calls and answers that the angle was not lined up, which the let-go still
            // reports as an angle added.
            values.set(AddAngleUseCase{[asked = anglesAsked](Guest, Uuid, std::optional<double>,
                                                            bool) -> AsyncKit::Task<AngleOutcome> {
                ++*asked;
                co_return AngleOutcome::notLinedUp;
            }});
        });
    }

    // Counts whole lines that are equal, over everything logged since the last clear.
    int logged(const std::string& line) const { return int(std::count(lines->begin(), lines->end(), line)); }

    // Files whose addresses the drag shows enter over `point`, aimed at `target`.
    static void filesEnter(TestStore<Drop>& store, Point point, const DropPaths& urls, DropTarget target)
    {
        const std::vector<FileKindOf> kinds = Carried::files(urls, 0);
        // The drag tells the addresses and their number. The last field of Over is false here
        // because no recording is being carried at the same time.
        store.send(view(Drop::CarriedOver{point, urls, int(urls.size())}));
        store.receive(files(Files::Over{point, urls, int(urls.size()), false}), [&](auto& state) {
            state.files.isWatchingFiles = true;
            state.files.filesOver = FilesOverViewModel{urls, kinds};
        });
        // The child's two reports arrive first, and only then what the parent makes of each: the
        // carry has changed, and there is something to aim at this point.
        store.receive(filesUp(Files::CarryingChanged{}));
        store.receive(filesUp(Files::OverPoint{point}));
        store.receive(up(Drop::CarryingChanged{}));
        // Files are aimed by their kinds alone and have no length yet, hence the empty last field.
        store.receive(aiming(Aim::AimAt{point, Carried::ofFiles(kinds), std::nullopt}), [&](auto& state) {
            state.aiming.aim = aimOf(target, point);
            remapped(state);
        });
        // Only a target between pieces makes room on the tracks, so only that one reports a place.
        // For every other target the reducer reports the carry as away, which closes room made
        // earlier.
        if (const auto* between = std::get_if<DropTarget::Between>(&target.value)) {
            store.receive(aimingUp(Aim::CarriedTo{between->place, std::nullopt}));
            store.receive(up(Drop::CarriedTo{between->place, std::nullopt}));
        } else {
            store.receive(aimingUp(Aim::CarriedAway{}));
            store.receive(up(Drop::CarriedAway{}));
        }
    }

    // One file whose address the drag does not show yet enters over `point`: its kind is still to be seen.
    static void unknownFileEnters(TestStore<Drop>& store, Point point)
    {
        // No address but a count of 1, from which the files child makes one entry of unknown kind.
        store.send(view(Drop::CarriedOver{point, {}, 1}));
        store.receive(files(Files::Over{point, {}, 1, false}), [](auto& state) {
            state.files.isWatchingFiles = true;
            state.files.filesOver = FilesOverViewModel{{}, {FileKindOf::unknown}};
            // Waiting for addresses is one of the things the marks are mapped from, so the view
            // changes here already, before there is an aim.
            state.files.awaitingFiles = AwaitingFiles::whileOver();
            remapped(state);
        });
        store.receive(filesUp(Files::CarryingChanged{}));
        store.receive(filesUp(Files::OverPoint{point}));
        store.receive(up(Drop::CarryingChanged{}));
        store.receive(aiming(Aim::AimAt{point, Carried::ofFiles({FileKindOf::unknown}), std::nullopt}), [&](auto& state) {
            state.aiming.aim = aimOf(DropTarget::toBeSeen(), point);
            remapped(state);
        });
        store.receive(aimingUp(Aim::CarriedAway{}));
        store.receive(up(Drop::CarriedAway{}));
    }

    // A drop of files over the tracks: the files child forgets them, then the aim is cleared for the let-go.
    static void takenAndCleared(TestStore<Drop>& store)
    {
        // With the watch off, the button coming up after the drop does not count as a second
        // let-go. What is awaited is left as it was, since a drop may still need the addresses.
        store.receive(files(Files::Taken{}), [](auto& state) {
            state.files.isWatchingFiles = false;
            state.files.filesOver.reset();
        });
        store.receive(aiming(Aim::Cleared{}), [](auto& state) {
            state.aiming.aim.reset();
            remapped(state);
        });
    }

    // Ends the children's waits: the button watch, the windows and the landed mark.
    static void finish(TestStore<Drop>& store)
    {
        // The parent tells all four children, in this order. A test that leaves a watch or a
        // window running has to end with this, or with the end of the one child concerned.
        store.send(Drop::Internal{Drop::SceneFinished{}});
        store.receive(files(Files::SceneFinished{}), [](auto& state) { state.files.isWatchingFiles = false; });
        store.receive(guests(List::SceneFinished{}), [](auto& state) {
            state.guests.isObserving = false;
            state.guests.isFinished = true;
        });
        store.receive(aiming(Aim::SceneFinished{}));
        store.receive(letGo(Let::SceneFinished{}));
    }
};

} // namespace drop_reducer_tests

using namespace drop_reducer_tests;

TEST(DropReducerState, WhatIsCarriedAndWhatWouldArriveComeFromTheChildren)
{
    // The picture put into the state is the same one expected back, so the last case shows that it
    // is found by the recording's id.
    const Picture picture{std::make_shared<const QImage>(4, 4, QImage::Format_ARGB32_Premultiplied)};
    struct Case {
        const char* name;
        std::optional<CarriedViewModel> carried;
        std::optional<FilesOverViewModel> filesOver;
        bool pictured;
        std::optional<Carried> carrying;
        std::optional<ComingViewModel> coming;
    };
    const CarriedViewModel recording = listRecording();
    // Files alone are announced by the name of the first one, without its ending: clip.mov and
    // song.m4a give "clip". Files of unknown kind are carried but announce nothing. When a
    // recording and files are both there, the recording decides both answers.
    const Case cases[] = {
        {"nothing", std::nullopt, std::nullopt, false, std::nullopt, std::nullopt},
        {"files not read yet", std::nullopt, FilesOverViewModel{{}, {FileKindOf::unknown, FileKindOf::unknown}}, false,
         Carried::ofFiles({FileKindOf::unknown, FileKindOf::unknown}), std::nullopt},
        {"files read", std::nullopt, FilesOverViewModel{{clip, song}, {FileKindOf::video, FileKindOf::sound}}, false,
         Carried::ofFiles({FileKindOf::video, FileKindOf::sound}), ComingViewModel{std::nullopt, std::nullopt, std::nullopt, "clip"}},
        {"a recording, before its picture", recording, std::nullopt, false, Carried::recording(recording.carried),
         ComingViewModel{carriedID, recording.lengthText, std::nullopt, std::nullopt}},
        {"a recording wins over files, with its picture", recording, FilesOverViewModel{{clip}, {FileKindOf::video}}, true,
         Carried::recording(recording.carried), ComingViewModel{carriedID, recording.lengthText, picture, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drop::State state = Drop::State::make(open);
        state.guests.carried = c.carried;
        state.files.filesOver = c.filesOver;
        if (c.pictured) state.guests.pictures[carriedID] = picture;
        // Both answers are worked out from the children's state on request, so setting that state
        // is enough and no action is sent.
        EXPECT_EQ(state.carrying(), c.carrying);
        EXPECT_EQ(state.coming(), c.coming);
    }
}

TEST(DropReducerState, MadeForTheOpenRecording)
{
    // The id goes to the list carry and the let-go as well as to the parent itself, and nothing is
    // carried or marked at the start.
    const Drop::State state = Drop::State::make(open);
    EXPECT_EQ(state.id, open);
    EXPECT_EQ(state.guests.id, open);
    EXPECT_EQ(state.letGo.id, open);
    EXPECT_EQ(state.view, DropViewModel{});
    EXPECT_FALSE(state.carrying());
}

TEST_F(DropReducerTest, LaidReachesTheAimAndTheLetGoOnly)
{
    // Starts from a state that was not laid yet, because laid() would already hold the values and
    // the steps below would change nothing.
    const Drop::State fresh = Drop::State::make(open);
    auto store = makeStore(fresh);
    store->send(Drop::Internal{Drop::Laid{dropReceiving, dropFrame}});
    store->receive(aiming(Aim::Laid{dropReceiving, dropFrame}), [](auto& state) {
        state.aiming.receiving = dropReceiving;
        state.aiming.frame = dropFrame;
        // The frame is part of what the marks are mapped from, so the view is mapped again with
        // the first of the two children.
        remapped(state);
    });
    store->receive(letGo(Let::Laid{dropReceiving, dropFrame}), [](auto& state) {
        state.letGo.receiving = dropReceiving;
        state.letGo.frame = dropFrame;
    });
    EXPECT_EQ(store->state().files, fresh.files);
    EXPECT_EQ(store->state().guests, fresh.guests);
}

TEST_F(DropReducerTest, AppearingStartsTheListCarryAndTheScenesEndReachesAllFour)
{
    auto store = makeStore();
    // Already following (as after an earlier appearance): the child starts nothing twice.
    store->send(Drop::Internal{Drop::SceneFinished{}});
    store->receive(files(Files::SceneFinished{}));
    store->receive(guests(List::SceneFinished{}), [](auto& state) { state.guests.isFinished = true; });
    store->receive(aiming(Aim::SceneFinished{}));
    store->receive(letGo(Let::SceneFinished{}));
    // The list carry is finished by now, so it is told of the appearing but changes none of its
    // state.
    store->send(view(Drop::OnAppear{}));
    store->receive(guests(List::OnAppear{}));
}

TEST_F(DropReducerTest, FilesFollowedOverTheTracksUntilTheyLeave)
{
    auto store = makeStore();
    // A single video near the middle place: place 1 of the 3 that dropFrame has.
    filesEnter(*store, overScreen, {clip}, DropTarget::between(1, 3));
    EXPECT_TRUE(store->state().view.proposesCopy);
    EXPECT_EQ(store->state().coming()->fileName, "clip");

    lines->clear();
    store->send(view(Drop::LeftTracks{}));
    // What was over the tracks is kept for a while and not thrown away, since a let-go can be
    // reported just after the leaving. The button watch is not ended here either; finish does that
    // at the end.
    store->receive(files(Files::Left{}), [](auto& state) {
        state.files.lastFiles = state.files.filesOver;
        state.files.filesOver.reset();
        state.files.isLastFilesRecent = true;
    });
    // The aim is kept in the same way, but it no longer counts as the current one, so the marks go
    // at once.
    store->receive(aiming(Aim::Left{}), [](auto& state) {
        state.aiming.lastAim = state.aiming.aim;
        state.aiming.aim.reset();
        state.aiming.isLastAimRecent = true;
        remapped(state);
    });
    store->receive(up(Drop::CarriedAway{}));
    store->receive(up(Drop::CarryingChanged{}));
    EXPECT_EQ(*lines, std::vector<std::string>{"left the tracks, or so they are told"});
    EXPECT_FALSE(store->state().carrying());

    // The kept aim and the kept files each run out after their own time and are then cleared by
    // their own child.
    store->clock().advance(Aim::lastAimKept);
    store->receive(aiming(Aim::LastAimStale{}), [](auto& state) {
        state.aiming.isLastAimRecent = false;
        state.aiming.lastAim.reset();
    });
    store->clock().advance(Files::lastFilesKept);
    store->receive(files(Files::LastFilesStale{}), [](auto& state) {
        state.files.isLastFilesRecent = false;
        state.files.lastFiles.reset();
    });
    finish(*store);
}

// Two videos over the screen row cannot go between pieces: the refusal is shown where they were let go.
TEST_F(DropReducerTest, ADropOfFilesTakesThemBeforeTheLetGoAndEndsTheCarry)
{
    auto store = makeStore();
    const DropPaths two{clip, "/home/me/Videos/other.mov"};
    const DropAim refused = aimOf(DropTarget::refused(DropRefusal::several(2)), overScreen);
    filesEnter(*store, overScreen, two, refused.target);
    lines->clear();

    // The drop brings only a point and a count. The addresses and the aim in the ask below come
    // from the children's state, so the parent has to read them before Taken and Cleared empty it.
    store->send(view(Drop::DroppedHere{overScreen, 2}));
    takenAndCleared(*store);
    store->receive(letGo(Let::LetGo{askOf(overScreen, LettingGo::drop, std::nullopt, two, 2, refused)}));
    // Nothing is carried any more, whatever the let-go makes of it.
    store->receive(up(Drop::CarryingChanged{}));
    EXPECT_FALSE(store->state().carrying());
    // The let-go reports the room as gone first and the refusal second. The parent passes the
    // first one up and gives the second to the aim, which is the child that shows it.
    store->receive(letGoUp(Let::CarriedAway{}));
    store->receive(letGoUp(Let::Refused{refused}));
    store->receive(up(Drop::CarriedAway{}));
    store->receive(aiming(Aim::Refused{refused}), [&](auto& state) {
        state.aiming.refusedHere = refused;
        remapped(state);
    });
    EXPECT_TRUE(store->state().view.chip && store->state().view.chip->refuses);
    EXPECT_EQ(logged("dropped on the tracks: files, no longer carried"), 1);

    // The refusal is shown for a fixed time. The action that ends it names the refusal it belongs
    // to.
    store->clock().advance(Aim::refusalShown);
    store->receive(aiming(Aim::RefusalOver{refused}), [](auto& state) {
        state.aiming.refusedHere.reset();
        remapped(state);
    });
    finish(*store);
}

TEST_F(DropReducerTest, ADropWhileARecordingIsCarriedLetsItGoBetweenPieces)
{
    Drop::State initial = laid();
    // Set directly, as if the list had already reported the start of the drag.
    initial.guests.carried = listRecording();
    auto store = makeStore(initial);

    // The list's drag carries no files: it aims as the recording, with its length.
    store->send(view(Drop::CarriedOver{overScreen, {}, 0}));
    // The last field is true because a recording is carried. The files child then keeps nothing,
    // starts no watch and passes on only the point.
    store->receive(files(Files::Over{overScreen, {}, 0, true}));
    store->receive(filesUp(Files::OverPoint{overScreen}));
    const DropAim between = aimOf(DropTarget::between(1, 3), overScreen);
    store->receive(aiming(Aim::AimAt{overScreen, Carried::recording(listRecording().carried), 12.5}),
                   [&](auto& state) {
                       state.aiming.aim = between;
                       remapped(state);
                   });
    // The length goes along with the place, so whoever makes room knows how much: 12.5 s at place
    // 1.
    store->receive(aimingUp(Aim::CarriedTo{1, 12.5}));
    store->receive(up(Drop::CarriedTo{1, 12.5}));

    store->send(view(Drop::DroppedHere{overScreen, 0}));
    store->receive(files(Files::Taken{}));
    store->receive(aiming(Aim::Cleared{}), [](auto& state) {
        state.aiming.aim.reset();
        remapped(state);
    });
    // The guest comes from the list carry, which still holds it, and the aim is the one from
    // before the clearing. The landing is marked in the same step.
    store->receive(letGo(Let::LetGo{askOf(overScreen, LettingGo::drop, listRecording(), {}, 0, between)}),
                   [](auto& state) { state.letGo.hasLanded = true; });
    // A recording let go between pieces is handed up with its place and length, and this reducer
    // calls no use case for it. The room is not reported as away in this case.
    store->receive(letGoUp(Let::LetGoBetween{1, Guest::recording(carriedID), 12.5}));
    store->receive(up(Drop::LetGoBetween{1, Guest::recording(carriedID), 12.5}));
    EXPECT_EQ(logged("dropped on the tracks: a recording, still carried"), 1);

    // While the landing shows, a second let-go (the list's release) is handed over without clearing the aim.
    store->send(guestsUp(List::ReleasedReport{true, listRecording()}));
    store->receive(letGo(Let::LetGo{askOf(std::nullopt, LettingGo::mouse, listRecording(), {}, 0, std::nullopt)}));
    EXPECT_TRUE(sounds->empty());
    EXPECT_EQ(*anglesAsked, 0);

    // Once this time has passed, the mark is taken off and a new let-go counts again.
    store->clock().advance(Let::landedHeld);
    store->receive(letGo(Let::LandedOver{}), [](auto& state) { state.letGo.hasLanded = false; });
}

// A drop that comes just after the list reported the carry let go.
TEST_F(DropReducerTest, ADropAfterTheReleaseTakesTheLastRecordingOnlyWhileThatReleaseCounts)
{
    struct Case {
        const char* name;
        Uuid released;
        bool kept;
        bool recent;
        bool guest;
    };
    // The last recording counts only if the release names the same id, was kept and is recent.
    // Each later case breaks exactly one of the three and gets no guest.
    const Case cases[] = {
        {"the released recording, kept, a moment ago", carriedID, true, true, true},
        {"another recording released", otherID, true, true, false},
        {"given up with Escape", carriedID, false, true, false},
        {"the moment has passed", carriedID, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drop::State initial = laid();
        // Nothing is carried now, only remembered, so the log says "no longer carried" in each
        // case, even where the recording is still taken.
        initial.guests.lastCarried = listRecording();
        initial.guests.released = Released{c.released, c.kept};
        initial.guests.isReleaseRecent = c.recent;
        // The last aim still counts just after the drag went.
        initial.aiming.lastAim = aimOf(DropTarget::between(1, 3), overScreen);
        initial.aiming.isLastAimRecent = true;
        auto store = makeStore(initial);
        store->send(view(Drop::DroppedHere{overScreen, 0}));
        store->receive(files(Files::Taken{}));
        store->receive(aiming(Aim::Cleared{}));
        const auto guest = c.guest ? std::optional(listRecording()) : std::nullopt;
        // There is no current aim, so the ask carries the last one. Without a guest and without
        // files nothing lands, and the carry is only reported as away.
        store->receive(letGo(Let::LetGo{askOf(overScreen, LettingGo::drop, guest, {}, 0, initial.aiming.lastAim)}),
                       [&](auto& state) { state.letGo.hasLanded = c.guest; });
        if (c.guest) {
            store->receive(letGoUp(Let::LetGoBetween{1, Guest::recording(carriedID), 12.5}));
            store->receive(up(Drop::LetGoBetween{1, Guest::recording(carriedID), 12.5}));
            // Only this branch has a landing under way; its wait is ended here before the store
            // goes.
            store->send(letGo(Let::SceneFinished{}));
        } else {
            store->receive(letGoUp(Let::CarriedAway{}));
            store->receive(up(Drop::CarriedAway{}));
        }
        EXPECT_EQ(logged("dropped on the tracks: a recording, no longer carried"), 1);
        // The record is shared between the rounds, so without this the second round would count
        // two lines.
        lines->clear();
    }
}

TEST_F(DropReducerTest, TheListsReleaseLetsGoAtTheAimOrGivesUp)
{
    Drop::State initial = laid();
    initial.aiming.aim = aimOf(DropTarget::angle(3, true), overAngle);
    remapped(initial);
    auto store = makeStore(initial);
    // False means the recording was given up. The aim is cleared and the room closed, but the
    // let-go is not asked at all.
    store->send(guestsUp(List::ReleasedReport{false, listRecording()}));
    store->receive(aiming(Aim::Cleared{}), [](auto& state) {
        state.aiming.aim.reset();
        remapped(state);
    });
    store->receive(up(Drop::CarriedAway{}));
    EXPECT_EQ(*lines, std::vector<std::string>{"given up: nothing done"});

    // Let go over the angle lane: the recording becomes an angle at the time under the point.
    store->send(aiming(Aim::AimAt{overAngle, Carried::recording(listRecording().carried), 12.5}), [](auto& state) {
        state.aiming.aim = aimOf(DropTarget::angle(3, true), overAngle);
        remapped(state);
    });
    store->receive(aimingUp(Aim::CarriedAway{}));
    store->receive(up(Drop::CarriedAway{}));
    // The report holds no point. The ask takes it from the aim, which is read before it is
    // cleared.
    store->send(guestsUp(List::ReleasedReport{true, listRecording()}));
    store->receive(aiming(Aim::Cleared{}), [](auto& state) {
        state.aiming.aim.reset();
        remapped(state);
    });
    const DropAim angle = aimOf(DropTarget::angle(3, true), overAngle);
    store->receive(letGo(Let::LetGo{askOf(overAngle, LettingGo::mouse, listRecording(), {}, 0, angle)}),
                   [](auto& state) { state.letGo.hasLanded = true; });
    store->receive(letGoUp(Let::CarriedAway{}));
    store->receive(up(Drop::CarriedAway{}));
    // The answer comes later than the let-go itself, so the room is closed first. Even an angle
    // that was not lined up is reported as added and sent up as a changed carry.
    store->receive(letGo(Let::AngleAnswered{AngleOutcome::notLinedUp}));
    store->receive(letGoUp(Let::AngleAdded{}));
    store->receive(up(Drop::CarryingChanged{}));
    EXPECT_EQ(*anglesAsked, 1);
    finish(*store);
}

// The files child saw the button come up.
TEST_F(DropReducerTest, TheMouseLetGoLandsAtTheAimOrOnlyEndsTheCarry)
{
    auto store = makeStore();
    // Without an aim the files were not over the tracks. The carry ends, but nothing is let go and
    // nothing is logged.
    store->send(filesUp(Files::MouseLetGo{{clip, still, song}}));
    store->receive(up(Drop::CarryingChanged{}));
    EXPECT_TRUE(lines->empty());

    const DropPaths three{song, clip, still};
    const DropAim sound = aimOf(DropTarget::sound(overSound.x), overSound);
    // Aimed as one sound file, so that the target is a plain sound. The three files that follow
    // show that the let-go judges what it is given and not just the aim: the target is a sound,
    // yet the answer is a refusal of 3.
    store->send(aiming(Aim::AimAt{overSound, Carried::ofFiles({FileKindOf::sound}), std::nullopt}), [&](auto& state) {
        state.aiming.aim = sound;
        remapped(state);
    });
    store->receive(aimingUp(Aim::CarriedAway{}));
    store->receive(up(Drop::CarriedAway{}));
    store->send(filesUp(Files::MouseLetGo{three}));
    store->receive(aiming(Aim::Cleared{}), [](auto& state) {
        state.aiming.aim.reset();
        remapped(state);
    });
    // The addresses come with the child's report and not from a drop, so the providers count is 0.
    store->receive(letGo(Let::LetGo{askOf(overSound, LettingGo::mouse, std::nullopt, three, 0, sound)}));
    store->receive(up(Drop::CarryingChanged{}));
    // Three files go nowhere but on an angle lane.
    const DropAim refused = aimOf(DropTarget::refused(DropRefusal::several(3)), overSound);
    store->receive(letGoUp(Let::CarriedAway{}));
    store->receive(letGoUp(Let::Refused{refused}));
    store->receive(up(Drop::CarriedAway{}));
    store->receive(aiming(Aim::Refused{refused}), [&](auto& state) {
        state.aiming.refusedHere = refused;
        remapped(state);
    });
    EXPECT_EQ(logged("mouse let go of 3 files over the tracks"), 1);
    finish(*store);
}

// As the user does it: a picture cannot become an angle; once let go, the tracks must stop drawing the carry.
TEST_F(DropReducerTest, APictureLetGoOnAnAngleLaneEndsTheCarryByDropAndByMouse)
{
    const DropAim refused = aimOf(DropTarget::refused(DropRefusal::pictureAsAngle()), overAngle);
    // Both ways must end in the same steps. Only the start differs: a drop is told by the view,
    // while a release is found by the watch.
    for (const bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse ? "by the mouse" : "by the drop");
        auto store = makeStore();
        *mouseDown = true;
        filesEnter(*store, overAngle, {still}, refused.target);
        LettingGo way = LettingGo::drop;
        if (byMouse) {
            way = LettingGo::mouse;
            *mouseDown = false;
            // The watch looks at the button at this interval. It has to pass once after the button
            // went up before the child notices.
            store->clock().advance(Files::watchEvery);
            store->receive(files(Files::MouseUp{}), [](auto& state) {
                state.files.isWatchingFiles = false;
                state.files.filesOver.reset();
            });
            // The child has forgotten its files in the step before, so the report brings the
            // addresses with it.
            store->receive(filesUp(Files::MouseLetGo{{still}}));
        } else {
            store->send(view(Drop::DroppedHere{overAngle, 1}));
            store->receive(files(Files::Taken{}), [](auto& state) {
                state.files.isWatchingFiles = false;
                state.files.filesOver.reset();
            });
        }
        store->receive(aiming(Aim::Cleared{}), [](auto& state) {
            state.aiming.aim.reset();
            remapped(state);
        });
        // The drop counted 1 provider and the mouse none; everything else in the ask is the same.
        store->receive(letGo(Let::LetGo{askOf(overAngle, way, std::nullopt, {still}, byMouse ? 0 : 1, refused)}));
        store->receive(up(Drop::CarryingChanged{}));
        EXPECT_FALSE(store->state().carrying());
        store->receive(letGoUp(Let::CarriedAway{}));
        store->receive(letGoUp(Let::Refused{refused}));
        store->receive(up(Drop::CarriedAway{}));
        store->receive(aiming(Aim::Refused{refused}), [&](auto& state) {
            state.aiming.refusedHere = refused;
            remapped(state);
        });
        finish(*store);
    }
}

// The drag showed no addresses: the aim waits for the kinds, and a let-go before them waits for the addresses.
TEST_F(DropReducerTest, FilesSeenOnlyLaterAimAgainAndLetGoOnceLookedAt)
{
    auto store = makeStore();
    unknownFileEnters(*store, overSound);
    // This flag asks the view to read the addresses. It goes off as soon as the reading starts, so
    // that the same files are not read twice.
    EXPECT_TRUE(store->state().view.wantsFilesLookedAt);
    EXPECT_FALSE(store->state().coming());

    store->send(view(Drop::LookingAtFiles{}));
    store->receive(files(Files::LookingAt{}), [](auto& state) {
        state.files.isLookingAtFiles = true;
        remapped(state);
    });
    // The reading brings the address, and the kind follows from it: song.m4a turns the unknown
    // entry into a sound.
    store->send(view(Drop::FilesLookedAt{{song}}));
    const DropAim sound = aimOf(DropTarget::sound(overSound.x), overSound);
    store->receive(files(Files::LookedAt{{song}}), [](auto& state) {
        state.files.isLookingAtFiles = false;
        state.files.awaitingFiles.reset();
        state.files.filesOver = FilesOverViewModel{{song}, {FileKindOf::sound}};
        remapped(state);
    });
    store->receive(filesUp(Files::Known{}));
    store->receive(up(Drop::CarryingChanged{}));
    // The pointer has not moved. The parent aims again at the point of the aim it already has, now
    // with the known kind, and the target changes from "to be seen" to a sound.
    store->receive(aiming(Aim::AimAt{overSound, Carried::ofFiles({FileKindOf::sound}), std::nullopt}), [&](auto& state) {
        state.aiming.aim = sound;
        remapped(state);
    });
    store->receive(aimingUp(Aim::CarriedAway{}));
    store->receive(up(Drop::CarriedAway{}));
    finish(*store);
}

TEST_F(DropReducerTest, ALetGoBeforeTheAddressesWaitsForThemAndLandsByTheirKind)
{
    auto store = makeStore();
    const DropAim toBeSeen = aimOf(DropTarget::toBeSeen(), overSound);
    // Over the tracks with one file not read yet, its reading already under way.
    unknownFileEnters(*store, overSound);
    // Sent straight to the child, because only its state matters here: a reading has begun and has
    // not answered yet.
    store->send(files(Files::LookingAt{}), [](auto& state) {
        state.files.isLookingAtFiles = true;
        remapped(state);
    });

    store->send(view(Drop::DroppedHere{overSound, 1}));
    takenAndCleared(*store);
    // One provider but no address, so the let-go cannot tell what it got. It reports ToBeSeen with
    // the point, and neither lands nor refuses anything.
    store->receive(letGo(Let::LetGo{askOf(overSound, LettingGo::drop, std::nullopt, {}, 1, toBeSeen)}));
    store->receive(up(Drop::CarryingChanged{}));
    store->receive(letGoUp(Let::CarriedAway{}));
    store->receive(letGoUp(Let::ToBeSeen{overSound}));
    store->receive(up(Drop::CarriedAway{}));
    // The reading under way brings them: no second reading is asked for.
    store->receive(files(Files::AwaitLetGo{overSound}), [](auto& state) {
        // From here on the addresses belong to a let-go at this point and no longer to files over
        // the tracks.
        state.files.awaitingFiles = AwaitingFiles::letGo(overSound);
    });
    EXPECT_FALSE(store->state().view.wantsFilesLookedAt);

    store->send(view(Drop::FilesLookedAt{{song}}));
    // The files are not put back as being over the tracks, since they were let go already. They go
    // straight on with the point that was kept.
    store->receive(files(Files::LookedAt{{song}}), [](auto& state) {
        state.files.isLookingAtFiles = false;
        state.files.awaitingFiles.reset();
        remapped(state);
    });
    store->receive(filesUp(Files::LookedAfterLetGo{overSound, {song}}));
    // The aim was cleared at the drop: the let-go finds its lanes on the frame.
    store->receive(aiming(Aim::Cleared{}));
    // With no aim in the ask, the let-go uses its own copy of the frame: y 130 lies in the sound
    // row, 116-152.
    store->receive(letGo(Let::LetGo{askOf(overSound, LettingGo::lookedAt, std::nullopt, {song}, 0, std::nullopt)}),
                   [](auto& state) { state.letGo.hasLanded = true; });
    store->receive(letGoUp(Let::CarriedAway{}));
    store->receive(up(Drop::CarriedAway{}));
    store->receive(letGo(Let::SoundAnswered{ChangeOutcome::done(placedClip)}));
    store->receive(letGoUp(Let::PlacedReport{placedClip}));
    store->receive(up(Drop::PlacedReport{placedClip}));
    // Stops the test here if the list is empty, as front() below needs an entry.
    ASSERT_EQ(sounds->size(), 1u);
    EXPECT_EQ(sounds->front().file, song);
    // The time comes from the x of the point where the file was let go, not from when its address
    // was read: x 200 is about 32.5 s.
    EXPECT_EQ(sounds->front().at, dropFrame.plain.time(overSound.x));
    finish(*store);
}

TEST_F(DropReducerTest, TheAimsRoomReportsGoUpUnchanged)
{
    auto store = makeStore();
    // Sent as if from the child, with values no other step would produce, so the report above it
    // must be a plain copy.
    store->send(aimingUp(Aim::CarriedTo{2, 12.5}));
    store->receive(up(Drop::CarriedTo{2, 12.5}));
    store->send(aimingUp(Aim::CarriedAway{}));
    store->receive(up(Drop::CarriedAway{}));
    // A change in the list carry goes up as the same report that a change in the files gives, so
    // the receiver need not know which of the two it was.
    store->send(guestsUp(List::Changed{}));
    store->receive(up(Drop::CarryingChanged{}));
}
