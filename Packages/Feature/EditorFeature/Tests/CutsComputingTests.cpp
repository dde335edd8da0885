/*
 * Checks the edits that cut, trim and cross a take by computing each change on a small sample take
 * and reading the result. A result is either a refusal or a new take, together with what was
 * placed and the time the player should look at. Most samples last 10 s with cuts at round times,
 * so expected values can be worked out by hand. The tests also separate two kinds of failure:
 * changes that are refused, and changes that succeed but return the take as it was.
 */
#include "EditsComputingSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace EditsComputingSamples;
using FoundationKit::Uuid;
using C = RecordingChange;

namespace {

// 10 s, split at 5.
Take splitTake(std::int64_t fps = 60)
{
    // A cut that starts and ends at 5 removes no time but still divides the take, giving piece 0
    // from 0 to 5 and piece 1 from 5 to 10.
    Take take = screenTake(10);
    take.fps = fps;
    take.cuts = {cutAt(5, 5)};
    return take;
}

// Reduces the cuts to their times, since ids and transitions would get in the way of the
// comparison. A take with no list of cuts gives an empty result, the same as one with an empty
// list.
std::vector<std::pair<double, double>> ranges(const Take& take)
{
    std::vector<std::pair<double, double>> list;
    // value_or returns its own vector, and the loop keeps that temporary alive until it ends.
    for (const RodeDid::Cut& cut : take.cuts.value_or(std::vector<RodeDid::Cut>{})) {
        list.emplace_back(cut.start, cut.end);
    }
    return list;
}

// Differs in each field from what a newly put transition gets (fade, 0.5 s, snappy, left,
// cross-fading), so a default that overwrites a stored field is noticed.
RodeDid::Transition slideRight()
{
    return RodeDid::Transition{RodeDid::Transition::Kind::slide, 0.9, RodeDid::Transition::Curve::linear,
                               RodeDid::Transition::Direction::right, false};
}

} // namespace

TEST(CutsComputing, RefusalsLeaveNothingChanged)
{
    // Keeps 0 to 3 as piece 0 and 5 to 10 as piece 1, so index 2 is the first past the last piece
    // and the time 4 lies in removed material.
    Take cutTake = screenTake(10);
    cutTake.cuts = {cutAt(3, 5)};
    const Take whole = screenTake(10);
    struct Case {
        const char* name;
        RecordingChange change;
        Take take;
        ChangeRefusal refusal;
    };
    // The limits behind some rows: a split at 0.1 would leave a first piece of 0.1 s, under the
    // shortest 0.2 s. A ripple trim to 0 is already at the piece's start and would take nothing
    // away. The range from 2 to 2.02 is just 0.02 s long, and the one from -1 to 11 would leave no
    // piece at all. A transition with no cut to sit on gets its own refusal, noCut.
    const Case cases[] = {
        {"split inside a cut", {C::Split{4}}, cutTake, ChangeRefusal::nothingThere},
        {"split leaving less than 0.2 s", {C::Split{0.1}}, whole, ChangeRefusal::nothingThere},
        {"split past the end", {C::Split{11}}, whole, ChangeRefusal::nothingThere},
        {"remove the only piece", {C::RemovePiece{0}}, whole, ChangeRefusal::nothingThere},
        {"remove a piece past the last", {C::RemovePiece{2}}, cutTake, ChangeRefusal::nothingThere},
        {"remove a negative piece", {C::RemovePiece{-1}}, cutTake, ChangeRefusal::nothingThere},
        {"ripple trim inside a cut", {C::RippleTrim{true, 4}}, cutTake, ChangeRefusal::nothingThere},
        {"ripple trim at a piece's start", {C::RippleTrim{true, 0}}, whole, ChangeRefusal::nothingThere},
        {"cut a range too short", {C::CutRange{2, 2.02}}, whole, ChangeRefusal::nothingThere},
        {"cut everything", {C::CutRange{-1, 11}}, whole, ChangeRefusal::nothingThere},
        {"transition without any cut", {C::PutTransition{TransitionKind::fade, std::nullopt, 3}}, whole,
         ChangeRefusal::noCut},
        {"transition on an unknown cut", {C::PutTransition{TransitionKind::fade, Uuid::random(), 3}}, cutTake,
         ChangeRefusal::noCut},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(computed(c.change, c.take)), c.refusal) << c.name;
}

TEST(CutsComputing, ChangesCarryingANumberThatIsNotFiniteAreRefused)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The take is given a cut, a placed zoom and sound, so changes that name one of these have a
    // real target and the number is what gets them refused.
    Take take = splitTake();
    RodeDid::ZoomStyle style;
    const Uuid zoom = Uuid::random();
    style.placed = {{zoom, 1, 3, std::nullopt, std::nullopt, std::nullopt}};
    take.zoom = style;
    take.sound = RodeDid::Sound{true, true};
    // A NaN compares false with everything, so an ordinary range check can let it through. The
    // list therefore reaches beyond cuts, into zoom, sound, cursor, camera and angle changes, and
    // mixes NaN with both infinities.
    const RecordingChange changes[] = {
        {C::Split{nan}},
        {C::TrimStart{inf}},
        {C::TrimEnd{-inf}},
        {C::CutRange{3, nan}},
        {C::MovePieceEnd{0, false, inf}},
        {C::TransitionLength{nan, (*take.cuts)[0].id}},
        {C::ZoomStyle{{ZoomStyleChange::Level{nan}}}},
        {C::PlacedZoom{zoom, {PlacedZoomChange::Aim{FoundationKit::Point{0.5, inf}}}}},
        {C::OwnSound{OwnSoundKind::microphone, {OwnSoundChange::Volume{inf}}}},
        {C::Cursor{{CursorChange::Size{nan}}}},
        {C::Camera{{CameraChange::Moved{{1, 1}, {nan, 100}}}}},
        {C::SlideAngle{"angle.mov", -inf}},
    };
    for (const RecordingChange& change : changes) {
        // These cases have no names, so a failure prints the index of the change's kind instead.
        EXPECT_EQ(refusal(computed(change, take)), ChangeRefusal::nothingThere) << change.value.index();
    }
}

TEST(CutsComputing, SplitRemoveRippleAndCutRange)
{
    const Take whole = screenTake(10);
    // A split is stored as a cut of no length. It takes no time away, so the player has no reason
    // to move.
    const auto split = computed({C::Split{6}}, whole);
    EXPECT_EQ(ranges(newTake(split)), (std::vector<std::pair<double, double>>{{6, 6}}));
    EXPECT_EQ(changed(split).lookAt, std::nullopt);

    // Leaving out the last piece trims the end; the player goes back to the kept time nearest its start.
    const auto removed = computed({C::RemovePiece{1}}, splitTake());
    EXPECT_EQ(newTake(removed).trimEnd, 5);
    EXPECT_EQ(changed(removed).lookAt, 5);

    // The trim lies in the piece from 5 to 10 and removes its first 2 s. The removed range touches
    // the split at 5, and the two end up as one cut from 5 to 7. The player goes to 7, where the
    // piece now begins.
    const auto rippled = computed({C::RippleTrim{true, 7}}, splitTake());
    EXPECT_EQ(ranges(newTake(rippled)), (std::vector<std::pair<double, double>>{{5, 7}}));
    EXPECT_EQ(changed(rippled).lookAt, 7);

    // Either order cuts the same range; the player shows the kept time nearest the earlier time.
    const auto forwards = computed({C::CutRange{3, 5}}, whole);
    const auto backwards = computed({C::CutRange{5, 3}}, whole);
    EXPECT_EQ(ranges(newTake(backwards)), (std::vector<std::pair<double, double>>{{3, 5}}));
    EXPECT_EQ(ranges(newTake(backwards)), ranges(newTake(forwards)));
    // 3 is the earlier edge whichever way round the range was given.
    EXPECT_EQ(changed(backwards).lookAt, 3);
    EXPECT_EQ(changed(forwards).lookAt, 3);
}

TEST(CutsComputing, JoiningAnUnknownCutChangesNothing)
{
    // Stored untidy (out of order): only a real join tidies it.
    Take take = screenTake(10);
    // Listed with the later cut first, so a tidied copy would differ from the original and the
    // equality below would fail.
    take.cuts = {cutAt(6, 6), cutAt(2, 3)};
    EXPECT_EQ(newTake(computed({C::Join{Uuid::random()}}, take)), take);
    // The id at index 0 belongs to the split at 6, so the cut from 2 to 3 is the one that stays.
    const Take joined = newTake(computed({C::Join{(*take.cuts)[0].id}}, take));
    EXPECT_EQ(ranges(joined), (std::vector<std::pair<double, double>>{{2, 3}}));
}

TEST(CutsComputing, MovingAPieceEndLooksAtItsFirstOrLastFrame)
{
    struct Case {
        std::int64_t fps;
        int piece;
        bool starts;
        double to;
        std::optional<double> lookAt;
    };
    // Piece 0 runs from 0 to 5. Moving its end to 4 shows the last frame before 4, one frame
    // length earlier: 4 - 1/60 at 60 a second, and 4 - 1 = 3 when the rate is 0. Moving the end to
    // 0 stops at the shortest piece, 0.2 s, and the frame is counted back from there. A moved
    // start shows the new start itself.
    const Case cases[] = {
        {60, 0, false, 4, 4 - 1.0 / 60}, // the last frame at 60 a second
        {0, 0, false, 4, 3},             // no frame rate counts as one a second
        {60, 1, true, 6, 6},             // the first frame
        {60, 0, false, 0, 0.2 - 1.0 / 60},
        {60, 3, true, 6, std::nullopt}, // no such piece: nothing moves, nothing to look at
    };
    for (const Case& c : cases) {
        const auto result = computed({C::MovePieceEnd{c.piece, c.starts, c.to}}, splitTake(c.fps));
        // An exact comparison of doubles. It holds because the expected values are written as the
        // same subtraction, so a rounded decimal in the table would fail.
        EXPECT_EQ(changed(result).lookAt, c.lookAt) << c.fps << " " << c.piece << " " << c.to;
    }
    // The missing piece is not a refusal: a take comes back, equal to the one put in.
    const Take take = splitTake();
    EXPECT_EQ(newTake(computed({C::MovePieceEnd{3, true, 6}}, take)), take);
}

// An empty trim means that side is untrimmed.
TEST(CutsComputing, TrimsKeepAtLeastTheShortestPieceAndGiveWayOnTheOtherEnd)
{
    struct Case {
        const char* name;
        double duration;
        std::optional<double> start;
        std::optional<double> end;
        RecordingChange change;
        std::optional<double> newStart;
        std::optional<double> newEnd;
    };
    // The dragged end and the other end share the work in two ways. Dragged beyond the other end,
    // it wins and pushes: an end at 4.9 moves the start from 5 to 4.9 - 0.2 = 4.7. Dragged close
    // but not beyond, it is held back: with the start at 5, an end at 5.1 becomes 5.2 and the
    // start stays. The take's own limits hold back too, so a start at 9.95 of 10 becomes 9.8.
    // Within 0.005 s of the take's edge, the trim is cleared.
    const Case cases[] = {
        {"a start near 0 clears", 10, 2, std::nullopt, {C::TrimStart{0.005}}, std::nullopt, std::nullopt},
        {"an end near D clears", 10, std::nullopt, 8, {C::TrimEnd{9.995}}, std::nullopt, std::nullopt},
        {"an end dragged before the start", 20, 5, std::nullopt, {C::TrimEnd{4.9}}, 4.7, 4.9},
        {"a start dragged past the end", 20, std::nullopt, 8, {C::TrimStart{9}}, 9, 9.2},
        {"an end dragged close after the start", 20, 5, std::nullopt, {C::TrimEnd{5.1}}, 5, 5.2},
        {"a start dragged close before the end", 20, std::nullopt, 8, {C::TrimStart{7.9}}, 7.8, 8},
        {"a start within 0.2 s of the end", 10, std::nullopt, std::nullopt, {C::TrimStart{9.95}}, 9.8,
         std::nullopt},
        {"an end below 0.2 s", 10, std::nullopt, std::nullopt, {C::TrimEnd{0.1}}, std::nullopt, 0.2},
        {"a plain start", 10, std::nullopt, 8, {C::TrimStart{2}}, 2, 8},
        {"reset", 10, 2, 8, {C::TrimReset{}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Take take = screenTake(c.duration);
        take.trimStart = c.start;
        take.trimEnd = c.end;
        const auto result = computed(c.change, take);
        const Take trimmed = newTake(result);
        // Presence is asserted first, since the lines below read through the optionals.
        ASSERT_EQ(trimmed.trimStart.has_value(), c.newStart.has_value()) << c.name;
        ASSERT_EQ(trimmed.trimEnd.has_value(), c.newEnd.has_value()) << c.name;
        // Compared with a tolerance, because values such as 4.9 - 0.2 need not equal the written
        // decimal exactly.
        if (c.newStart) EXPECT_DOUBLE_EQ(*trimmed.trimStart, *c.newStart) << c.name;
        if (c.newEnd) EXPECT_DOUBLE_EQ(*trimmed.trimEnd, *c.newEnd) << c.name;
        EXPECT_EQ(changed(result).lookAt, std::nullopt) << c.name;
    }
}

TEST(CutsComputing, TrimmingDropsCutsLeftOutside)
{
    Take take = screenTake(10);
    take.cuts = {cutAt(2, 2), cutAt(7, 8)};
    // The cut from 7 to 8 lies wholly past the new end at 6 and goes. The split at 2 is still
    // inside and stays.
    EXPECT_EQ(ranges(newTake(computed({C::TrimEnd{6}}, take))), (std::vector<std::pair<double, double>>{{2, 2}}));
}

TEST(TransitionsComputing, PutOnTheNearestCutEarlierOnATie)
{
    Take take = screenTake(10);
    // The time 5 is 1 s from both cuts, which makes it a true tie.
    take.cuts = {cutAt(4, 4), cutAt(6, 6)};
    const Uuid early = (*take.cuts)[0].id;
    const auto result = computed({C::PutTransition{TransitionKind::fade, std::nullopt, 5}}, take);
    const Take crossed = newTake(result);
    EXPECT_EQ((*crossed.cuts)[0].transition,
              (RodeDid::Transition{RodeDid::Transition::Kind::fade, 0.5, RodeDid::Transition::Curve::snappy,
                                   RodeDid::Transition::Direction::left, true}));
    // Putting a transition touches one cut and leaves its neighbour bare.
    EXPECT_EQ((*crossed.cuts)[1].transition, std::nullopt);
    EXPECT_EQ(changed(result).placed, (Placed{Placed::Transition{early}}));
    // The middle of the 0.5 s the transition plays into the piece after the cut.
    EXPECT_EQ(changed(result).lookAt, 4.25);

    // A time nearer the later cut, and a cut named outright.
    EXPECT_EQ(changed(computed({C::PutTransition{TransitionKind::fade, std::nullopt, 5.5}}, take)).placed,
              (Placed{Placed::Transition{(*take.cuts)[1].id}}));
    // The named cut wins over the time: 9 is nearer to the cut at 6, yet the transition goes to
    // the one at 4.
    EXPECT_EQ(changed(computed({C::PutTransition{TransitionKind::fade, early, 9}}, take)).placed,
              (Placed{Placed::Transition{early}}));
}

TEST(TransitionsComputing, PuttingAKindOnACrossedCutKeepsTheOtherFields)
{
    Take take = splitTake();
    (*take.cuts)[0].transition = slideRight();
    const Take changedKind = newTake(computed({C::PutTransition{TransitionKind::wipe, std::nullopt, 1}}, take));
    RodeDid::Transition expected = slideRight();
    // The kind is the one field that may differ. The 0.9 s, the curve, the direction and the sound
    // setting must survive the change.
    expected.kind = RodeDid::Transition::Kind::wipe;
    EXPECT_EQ((*changedKind.cuts)[0].transition, expected);
}

TEST(TransitionsComputing, LengthsInStepsOfAFiftiethBetweenTheShortestAndTheLongest)
{
    // Lengths go to the nearest 0.05 s: 0.73 is 14.6 steps and becomes 15, or 0.75, while 0.625 is
    // 12.5 steps and the half goes up to 0.65. The result is then kept from 0.2 to 1.5, so 3 gives
    // 1.5 and -1 gives 0.2.
    const std::pair<double, double> cases[] = {{0.73, 0.75}, {0.625, 0.65}, {0.21, 0.2}, {0.2, 0.2},
                                               {3, 1.5},     {-1, 0.2},     {1.5, 1.5}};
    Take take = splitTake();
    (*take.cuts)[0].transition = slideRight();
    const Uuid cut = (*take.cuts)[0].id;
    for (const auto& [requested, length] : cases) {
        const Take result = newTake(computed({C::TransitionLength{requested, cut}}, take));
        EXPECT_DOUBLE_EQ((*result.cuts)[0].transition->duration, length) << requested;
    }
}

TEST(TransitionsComputing, SingleFieldChangesLookAtTheMidpointButTheCrossFade)
{
    Take take = splitTake();
    (*take.cuts)[0].transition = slideRight();
    const Uuid cut = (*take.cuts)[0].id;
    // 5 + min(0.9 × 5, 0.9) / 2.
    const double middle = 5.45;
    struct Case {
        const char* name;
        RecordingChange change;
        std::optional<double> lookAt;
        RodeDid::Transition transition;
    };
    // Builds an expected transition from the starting one with a single field set, so each case
    // also checks that the other fields are kept.
    auto with = [](auto set) {
        RodeDid::Transition t = slideRight();
        set(t);
        return t;
    };
    // The length case shows that the midpoint uses the new length: 5 + 0.4 / 2 = 5.2, not the 5.45
    // of the old 0.9 s. The cross-fade changes what is heard and not the picture, so it expects no
    // time to look at.
    const Case cases[] = {
        {"kind", {C::TransitionKind{TransitionKind::zoom, cut}}, middle,
         with([](auto& t) { t.kind = RodeDid::Transition::Kind::zoom; })},
        {"curve", {C::TransitionCurve{TransitionCurve::smooth, cut}}, middle,
         with([](auto& t) { t.curve = RodeDid::Transition::Curve::smooth; })},
        {"direction", {C::TransitionDirection{TransitionDirection::down, cut}}, middle,
         with([](auto& t) { t.direction = RodeDid::Transition::Direction::down; })},
        {"length", {C::TransitionLength{0.4, cut}}, 5.2, with([](auto& t) { t.duration = 0.4; })},
        {"cross-fade", {C::TransitionCrossfadesAudio{true, cut}}, std::nullopt,
         with([](auto& t) { t.crossfadesAudio = true; })},
    };
    for (const Case& c : cases) {
        const auto result = computed(c.change, take);
        EXPECT_EQ((*newTake(result).cuts)[0].transition, c.transition) << c.name;
        ASSERT_EQ(changed(result).lookAt.has_value(), c.lookAt.has_value()) << c.name;
        if (c.lookAt) EXPECT_DOUBLE_EQ(*changed(result).lookAt, *c.lookAt) << c.name;
        // Changing a field of an existing transition places nothing new, so no item is reported.
        EXPECT_EQ(changed(result).placed, std::nullopt) << c.name;
    }

    // A bare cut or an unknown one: unchanged, nothing to look at.
    const Take bare = splitTake();
    // Unlike putting a transition on an unknown cut, which is refused with noCut, these changes
    // succeed and hand the take back as it was.
    for (const auto& change : {RecordingChange{C::TransitionKind{TransitionKind::zoom, (*bare.cuts)[0].id}},
                               RecordingChange{C::TransitionLength{1, Uuid::random()}}}) {
        const auto result = computed(change, bare);
        EXPECT_EQ(newTake(result), bare);
        EXPECT_EQ(changed(result).lookAt, std::nullopt);
    }
}

TEST(TransitionsComputing, MoveApplyToAllAndRemove)
{
    Take take = screenTake(10);
    take.cuts = {cutAt(3, 3, slideRight()), cutAt(6, 6)};
    const Uuid first = (*take.cuts)[0].id;
    const Uuid second = (*take.cuts)[1].id;
    // The look travels with the move and differs from the slide stored on the first cut, so the
    // test can tell which of the two ends up on the target.
    const TransitionLook look{TransitionKind::fade, 0.6, TransitionCurve::smooth, TransitionDirection::left, true};

    // Onto a cut that is gone: unchanged, not refused.
    const auto nowhere = computed({C::MoveTransition{look, first, Uuid::random()}}, take);
    // The whole take is equal, so the first cut still has its transition: it must not be taken off
    // the source before the target is known to exist.
    EXPECT_EQ(newTake(nowhere), take);
    EXPECT_EQ(changed(nowhere).placed, std::nullopt);

    const auto moved = computed({C::MoveTransition{look, first, second}}, take);
    const Take after = newTake(moved);
    EXPECT_EQ((*after.cuts)[0].transition, std::nullopt);
    EXPECT_EQ((*after.cuts)[1].transition->kind, RodeDid::Transition::Kind::fade);
    EXPECT_EQ(changed(moved).placed, (Placed{Placed::Transition{second}}));
    // The midpoint at the new cut, taken from the look's length: 6 + 0.6 / 2 = 6.3.
    EXPECT_DOUBLE_EQ(*changed(moved).lookAt, 6.3);

    // From a bare cut nothing spreads; from a crossed one every cut gets its transition.
    EXPECT_EQ(newTake(computed({C::ApplyTransitionToAll{second}}, take)), take);
    // Computed from the original take, not from the moved one, so the first cut still carries its
    // slide.
    const Take all = newTake(computed({C::ApplyTransitionToAll{first}}, take));
    EXPECT_EQ((*all.cuts)[1].transition, slideRight());

    const Take removed = newTake(computed({C::RemoveTransition{first}}, take));
    EXPECT_EQ((*removed.cuts)[0].transition, std::nullopt);
    // Removing from an unknown cut is accepted and changes nothing.
    EXPECT_EQ(newTake(computed({C::RemoveTransition{Uuid::random()}}, take)), take);
}
