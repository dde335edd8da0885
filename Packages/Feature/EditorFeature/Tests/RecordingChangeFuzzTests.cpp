// Random changes of every kind with a fixed seed on a take that has a bit of everything: the computation never
// throws, and every take it answers keeps the take's promises and survives being saved and read back.
#include "EditsComputingSamples.h"

#include "TakeInvariants.h"

#include <FoundationKit/Json.h>
#include <RodeDid/TakeLibrary.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>

using namespace EditsComputingSamples;
using FoundationKit::Uuid;
using C = RecordingChange;
using RodeDid::Angle;
using RodeDid::Mix;

namespace {

// Holds the one seeded engine and turns it into times, ids and whole changes that fit the take at
// hand. The id pickers lean towards something the take really has, and hand out an unknown id now
// and then, so both the working path and the refusals get exercised. Uuid::random is not given
// this engine, so ids are not governed by the seed.
class Draw {
public:
    explicit Draw(unsigned seed) : random_(seed) {}

    std::mt19937& random() { return random_; }
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    // Both bounds of the distribution are inclusive, so the result runs from 0 to n - 1. n must be
    // at least 1, because a distribution from 0 to -1 is undefined.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool coin() { return below(2) == 0; }

    template <class E>
    E pick()
    {
        const auto& cases = RodeDid::allCases<E>;
        return cases[std::size_t(below(int(cases.size())))];
    }

    template <class T>
    const T& among(const std::vector<T>& list)
    {
        // The list must not be empty, so callers test for that first. The answer refers into the
        // list, which therefore has to outlive it; the id pickers copy the id out before their
        // local list goes away.
        return list[std::size_t(below(int(list.size())))];
    }

    // Inside the take, outside it, or just around one of its edges; now and then a number that is not finite.
    double time(const Take& take)
    {
        // Of 40 equal outcomes, 0 gives NaN, 1 to 11 give a nudged edge and the other 28 give a
        // time anywhere from two seconds before the take to two seconds after it.
        const int kind = below(40);
        if (kind == 0) return std::numeric_limits<double>::quiet_NaN();
        if (kind < 12) {
            // Comparisons go wrong most easily at edges, so a time may land exactly on one (nudge
            // 0), a hair past it (0.0005) or a few tenths away. An edge at 8 with the nudge -0.005
            // gives 7.995.
            const std::vector<double> edges = edgesOf(take);
            static constexpr double nudges[] = {0, 0.0005, -0.005, 0.01, -0.01, 0.05, 0.1, -0.1, 0.2, -0.2, 0.3};
            return among(edges) + nudges[below(int(std::size(nudges)))];
        }
        return uniform(-2, take.duration + 2);
    }

    Uuid cut(const Take& take)
    {
        // One draw in five names a cut that does not exist even though there are some. The test
        // for an empty list comes first and ends the condition early, which also keeps among from
        // getting an empty list.
        if (!take.cuts || take.cuts->empty() || below(5) == 0) return Uuid::random();
        return among(*take.cuts).id;
    }
    Uuid zoom(const Take& take)
    {
        const auto placed = take.zooming().placed;
        if (placed.empty() || below(5) == 0) return Uuid::random();
        return among(placed).id;
    }
    Uuid clip(const Take& take)
    {
        const auto clips = take.levels().clips;
        if (clips.empty() || below(5) == 0) return Uuid::random();
        return among(clips).id;
    }
    Uuid part(const Take& take, OwnSoundKind kind)
    {
        // The parts come from the level of the sound asked for, so the caller must send the change
        // to that same kind, or the id would be unknown there.
        const Mix::Level level = take.levels()[kind == OwnSoundKind::system ? RodeDid::SoundKind::system
                                                                            : RodeDid::SoundKind::microphone];
        const auto parts = level.pieces(take.duration);
        if (parts.empty() || below(5) == 0) return Uuid::random();
        return among(parts).id;
    }
    Uuid anglePiece(const Take& take)
    {
        // Pieces of all angles go into one list, so each piece is equally likely, however many its
        // angle has.
        std::vector<Uuid> ids;
        for (const Angle& angle : take.angleList()) {
            for (const Angle::Piece& p : angle.pieces) ids.push_back(p.id);
        }
        if (ids.empty() || below(5) == 0) return Uuid::random();
        return among(ids);
    }
    std::string file(const Take& take)
    {
        const auto angles = take.angleList();
        // The made-up name matches neither angle of richTake, so it stands for an angle that is
        // not there.
        if (angles.empty() || below(5) == 0) return "angle-gone.mov";
        return among(angles).file;
    }

    static std::vector<double> edgesOf(const Take& take)
    {
        // The start and the end of the take are put in first, so the list is never empty, as among
        // requires. Repeated values stay in, which makes a time shared by several things more
        // likely. Clips add their start only.
        std::vector<double> edges{0, take.duration};
        for (const RodeDid::Reel::Piece& p : take.reel().pieces()) {
            edges.push_back(p.from);
            edges.push_back(p.to);
        }
        for (const auto& zoom : take.zooming().placed) {
            edges.push_back(zoom.start);
            edges.push_back(zoom.end);
        }
        for (const Mix::Clip& clip : take.levels().clips) edges.push_back(clip.start);
        for (const Angle& angle : take.angleList()) {
            for (const Angle::Piece& p : angle.pieces) {
                edges.push_back(p.start);
                edges.push_back(p.end);
            }
        }
        return edges;
    }

    RecordingChange change(const Take& take)
    {
        // Drawn before the case is chosen, so a case that has no use for a time still spends these
        // numbers. Adding or moving a draw here changes the whole sequence that follows for the
        // same seed.
        const double t = time(take);
        // The labels run from 0 to 37 and default takes 38. They only pick what to build; the test
        // counts by the index of the variant in the change, not by these labels.
        switch (below(39)) {
        case 0: return {C::Split{t}};
        // Reaches one index beyond the list at either end: with 3 pieces, below(5) gives 0 to 4,
        // and less 1 that is -1 to 3.
        case 1: return {C::RemovePiece{below(int(take.reel().pieces().size()) + 2) - 1}};
        case 2: return {C::MovePieceEnd{below(int(take.reel().pieces().size()) + 2) - 1, coin(), t}};
        case 3: return {C::Join{cut(take)}};
        case 4: return {C::RippleTrim{coin(), t}};
        // The two times are drawn independently, so the range may be backwards or empty, or have a
        // NaN at either end.
        case 5: return {C::CutRange{t, time(take)}};
        case 6: return {C::PutTransition{pick<TransitionKind>(), coin() ? std::optional(cut(take)) : std::nullopt, t}};
        case 7: {
            const TransitionLook look{pick<TransitionKind>(), uniform(0.2, 1.5), pick<TransitionCurve>(),
                                      pick<TransitionDirection>(), coin()};
            // The two cuts are drawn separately, so they may be the same one, or either may be
            // unknown. Without the first, the time is no help here, since this change carries
            // none.
            return {C::MoveTransition{look, coin() ? std::optional(cut(take)) : std::nullopt, cut(take)}};
        }
        case 8: return {C::TransitionKind{pick<TransitionKind>(), cut(take)}};
        // Goes below zero and above the 1.5 that a look drawn in the case for moving a transition
        // can have, so lengths out of bounds are tried too.
        case 9: return {C::TransitionLength{uniform(-1, 3), cut(take)}};
        case 10: return {C::TransitionCurve{pick<TransitionCurve>(), cut(take)}};
        case 11: return {C::TransitionDirection{pick<TransitionDirection>(), cut(take)}};
        case 12: return {C::TransitionCrossfadesAudio{coin(), cut(take)}};
        case 13: return {C::ApplyTransitionToAll{cut(take)}};
        case 14: return {C::RemoveTransition{cut(take)}};
        case 15: return {C::TrimStart{t}};
        case 16: return {C::TrimEnd{t}};
        case 17: return {C::PlaceZoom{t}};
        case 18: {
            const Uuid id = zoom(take);
            // A stretch made up from t serves for an unknown id. If the id belongs to a placed
            // zoom, the loop below replaces it with where that zoom really is, as it would be at
            // the start of a drag.
            RodeDid::ClosedRange held{t, t + uniform(0.8, 5)};
            for (const auto& p : take.zooming().placed) {
                if (p.id == id) held = {p.start, p.end};
            }
            const ZoomGrip grips[] = {ZoomGrip::whole, ZoomGrip::start, ZoomGrip::end};
            return {C::MoveZoom{id, grips[below(3)], held, uniform(-30, 30)}};
        }
        case 19: return {C::RemoveZoom{coin() ? ZoomStretchID::placed(zoom(take)) : ZoomStretchID::clicks(t)}};
        case 20:
            if (coin()) return {C::ZoomStyle{{ZoomStyleChange::ClicksOn{coin()}}}};
            return {C::ZoomStyle{{ZoomStyleChange::Level{uniform(1, 4)}}}};
        case 21:
            // The coins split this case into one half for the level, one quarter for clearing the
            // aim and one quarter for a point, which may lie outside 0 to 1 on either axis.
            if (coin()) return {C::PlacedZoom{zoom(take), {PlacedZoomChange::Level{uniform(0.5, 4)}}}};
            if (coin()) return {C::PlacedZoom{zoom(take), {PlacedZoomChange::Aim{std::nullopt}}}};
            return {C::PlacedZoom{
                zoom(take), {PlacedZoomChange::Aim{FoundationKit::Point{uniform(-0.5, 1.5), uniform(-0.5, 1.5)}}}}};
        case 22: {
            // The whole array is built before one entry is chosen, so the draws of all entries are
            // spent each time. The arrays in the cases below work the same way.
            const CursorChange changes[] = {{CursorChange::Visible{coin()}},
                                            {CursorChange::Preset{pick<CursorPreset>()}},
                                            {CursorChange::Shape{pick<CursorShape>()}},
                                            {CursorChange::Picture{"/pictures/p.png"}},
                                            {CursorChange::Size{uniform(0.5, 3)}},
                                            {CursorChange::Tint{pick<CursorTint>()}},
                                            {CursorChange::Click{pick<ClickEffect>()}},
                                            {CursorChange::Reset{}}};
            return {C::Cursor{changes[below(int(std::size(changes)))]}};
        }
        case 23: {
            const BackdropChange changes[] = {{BackdropChange::On{coin()}},
                                              {BackdropChange::Ground{pick<BackdropGround>()}},
                                              {BackdropChange::Picture{"/pictures/b.png"}},
                                              {BackdropChange::Margin{uniform(0, 0.2)}},
                                              {BackdropChange::Shape{pick<BackdropShape>()}},
                                              {BackdropChange::Preset{pick<BackdropPreset>()}},
                                              {BackdropChange::Reset{}}};
            return {C::Backdrop{changes[below(int(std::size(changes)))]}};
        }
        case 24: {
            const CameraChange changes[] = {{CameraChange::Shown{coin()}},
                                            {CameraChange::Shape{pick<CameraShape>()}},
                                            {CameraChange::Size{uniform(0.08, 0.5)}},
                                            {CameraChange::Place{uniform(0, 1), uniform(0, 1)}},
                                            {CameraChange::Moved{{uniform(0, 1920), uniform(0, 1080)}, {1920, 1080}}},
                                            {CameraChange::Reset{}},
                                            {CameraChange::RemoveWebcam{}}};
            return {C::Camera{changes[below(int(std::size(changes)))]}};
        }
        case 25: return {C::ApplyLookPreset{pick<LookPreset>()}};
        case 26: {
            // Chosen once, before the array, so that the part ids and the change itself speak of
            // the same sound.
            const OwnSoundKind kind = pick<OwnSoundKind>();
            const OwnSoundChange changes[] = {{OwnSoundChange::Volume{uniform(0, 1)}},
                                              {OwnSoundChange::Muted{coin()}},
                                              {OwnSoundChange::Split{t}},
                                              {OwnSoundChange::RemovePart{part(take, kind)}},
                                              {OwnSoundChange::MovePartEnd{part(take, kind), coin(), t}},
                                              {OwnSoundChange::PartVolume{part(take, kind), uniform(0, 1)}}};
            return {C::OwnSound{kind, changes[below(int(std::size(changes)))]}};
        }
        case 27: {
            const ClipChange changes[] = {{ClipChange::Split{t}},           {ClipChange::Move{t}},
                                          {ClipChange::Trim{coin(), t}},    {ClipChange::Volume{uniform(0, 1)}},
                                          {ClipChange::Muted{coin()}},      {ClipChange::Remove{}}};
            return {C::Clip{clip(take), changes[below(int(std::size(changes)))]}};
        }
        case 28: return {C::LaneMuted{clip(take), coin()}};
        case 29: return {C::ShowAngle{coin() ? std::optional(file(take)) : std::nullopt, t}};
        case 30: return {C::ToggleAngleHidden{file(take)}};
        case 31: return {C::SplitAnglePiece{anglePiece(take), t}};
        case 32: return {C::RemoveAnglePiece{anglePiece(take)}};
        case 33: return {C::MoveAnglePieceEnd{anglePiece(take), coin(), t}};
        case 34: return {C::MoveAnglePiece{anglePiece(take), t}};
        case 35: return {C::SlideAngle{file(take), uniform(-5, 5)}};
        case 36: return {C::RemoveAngle{file(take)}};
        case 37: return {C::TrimReset{}};
        default: return {C::ClearAnglePieces{}};
        }
    }

private:
    std::mt19937 random_;
};

// 40 s with cuts and a transition, zooms, both sounds cut into parts, clips on two lanes, two angles and a
// camera video; whole seconds where the file would round.
Take richTake()
{
    Take take = screenTake(40);
    take.created = FoundationKit::Date{1714555800};
    take.sound = RodeDid::Sound{true, true};
    // The first and last cuts start and end at the same time, so they divide the take without
    // removing anything; the middle one takes out 15 to 17. Only the first carries a transition.
    take.cuts = {cutAt(8, 8, RodeDid::Transition{}), cutAt(15, 17), cutAt(25, 25)};
    take.trimStart = 1;
    RodeDid::ZoomStyle zoom;
    // One zoom has its level and aim filled in and the other leaves them empty, so both forms go
    // through saving and reading back.
    zoom.placed = {{Uuid::random(), 3, 6, 2.0, 0.3, 0.4},
                   {Uuid::random(), 20, 23, std::nullopt, std::nullopt, std::nullopt}};
    take.zoom = zoom;
    Mix mix;
    // Only the system sound is split here. The microphone starts out whole, with a volume of its
    // own.
    mix.system.split(10, 40);
    mix.microphone.volume = 0.7;
    Mix::Clip a;
    a.file = "a.m4a";
    a.name = "A";
    a.start = 4;
    a.duration = 12;
    // Copying a brings its id along, so b and c each need a new one, or a lookup by id could not
    // tell them apart. Only b names a as its track; c is copied from a, not from b, and so does
    // not inherit that.
    Mix::Clip b = a;
    b.id = Uuid::random();
    b.start = 20;
    b.track = a.id;
    Mix::Clip c = a;
    c.id = Uuid::random();
    c.start = 30;
    c.from = 2;
    mix.clips = {a, b, c};
    take.mix = mix;
    Angle first("angle-a.mov", "A", 25, 1280, 720, 3, true, false, std::nullopt);
    // Only the first angle is shown at the start, so piece changes have a target from the first
    // step while the second angle is still waiting to be shown.
    first.show(6, 40);
    Angle second("angle-b.mov", "B", 15, 1280, 720, 18, true, false, std::nullopt);
    take.angles = {first, second};
    take.webcam = RodeDid::Webcam{};
    return take;
}

std::string described(const Take& take)
{
    // Gives only cuts and trims, for the failure message. A trim that is not set prints as -1, and
    // a take without a cut list prints none.
    std::ostringstream text;
    for (const auto& cut : take.cuts.value_or(std::vector<RodeDid::Cut>{})) {
        text << " cut " << cut.start << ".." << cut.end;
    }
    text << " trim " << take.trimStart.value_or(-1) << ".." << take.trimEnd.value_or(-1);
    return text.str();
}

} // namespace

// Walks through takes: each accepted answer becomes the input of the next step, so the checks also
// meet states that only a long run of edits can produce. A refusal leaves the take as it was.
TEST(RecordingChangeFuzz, EveryAnsweredTakeKeepsItsPromisesAndSavesWhole)
{
    constexpr int steps = 4000;
    Draw draw(64);
    Take take = richTake();
    const auto pointer = pointerWith({clickAt(2), clickAt(9.3), clickAt(18), clickAt(31)}, {12});
    // One counter for each alternative of RecordingChange, indexed by the variant. A new
    // alternative needs a larger count here, a wider draw and a case in Draw::change; otherwise
    // its index would fall outside this vector or it would never be tried.
    std::vector<int> changedCases(39, 0);
    int refusals = 0;
    for (int step = 0; step < steps; ++step) {
        const RecordingChange change = draw.change(take);
        // Kept to prove that the computation leaves its input alone, and to describe the state
        // before a failing step.
        const Take before = take;
        // Declared outside the try block because the checks below point into it until the end of
        // the step.
        std::optional<EditsComputing::Computed> result;
        try {
            // The pointer record is left out about half the time, so changes are computed both
            // with and without known clicks.
            result = EditsComputing::compute(change, take, draw.coin() ? std::optional(pointer) : std::nullopt);
        } catch (const std::exception& error) {
            FAIL() << "step " << step << " case " << change.value.index() << " threw " << error.what();
        }
        ASSERT_EQ(take, before) << "step " << step;
        const auto* changed = std::get_if<EditsComputing::Computed::Changed>(&result->value);
        if (!changed) {
            ++refusals;
            continue;
        }
        const Take& next = changed->take;
        // An accepted change may answer an equal take, for instance when it sets a value that is
        // already there. Such an answer does not count as proof that the case can change
        // something.
        if (!(next == take)) ++changedCases[std::size_t(change.value.index())];
        // A change that tells whether its take differs spares the keeper comparing the two: it must be right.
        if (changed->differs) EXPECT_EQ(*changed->differs, !(next == take)) << "step " << step;

        TakeInvariants::expectTidy(next);
        // Gets the same engine as the changes, so whatever it draws shifts the steps that come
        // after.
        TakeInvariants::expectSoundReel(next, draw.random());
        const Mix mix = next.levels();
        TakeInvariants::expectSoundLevel(mix.system, next.duration);
        TakeInvariants::expectSoundLevel(mix.microphone, next.duration);
        TakeInvariants::expectAnglePieces(next.angleList(), next.duration);
        for (const Mix::Clip& clip : mix.clips) {
            EXPECT_GE(clip.start, 0);
            // A start right at the end of the take is allowed, and so is a clip with nothing left
            // to hear.
            EXPECT_LE(clip.start, next.duration);
            EXPECT_GE(clip.heard(), 0);
        }
        std::string bytes;
        try {
            // Equality after parsing catches a field that is not written, not read, or rounded on
            // the way.
            bytes = RodeDid::TakeLibrary::encoded(next);
            EXPECT_EQ(Take::fromJson(FoundationKit::Json::parse(bytes)), next) << "lost on reload";
        } catch (const std::exception& error) {
            // Does not leave the test, so the block below can still add the step and both takes to
            // the report.
            ADD_FAILURE() << "cannot be saved: " << error.what();
        }
        // Collects what the checks above reported without stopping. Ending here keeps one broken
        // take from being fed onward and failing again in later steps.
        if (HasFailure()) {
            FAIL() << "step " << step << " case " << change.value.index() << "; before:" << described(before)
                   << "; after:" << described(next);
        }
        take = next;
        // Removals use up clips, angles and the webcam, and later changes would find little to
        // work on. A fresh take about once in 300 accepted steps brings them back. Refused steps
        // do not get this far.
        if (draw.below(300) == 0) take = richTake();
    }
    // The run must have changed takes through every case that can change one, and met refusals.
    for (std::size_t i = 0; i < changedCases.size(); ++i) EXPECT_GT(changedCases[i], 0) << "case " << i;
    // Without a single refusal, the unknown ids and impossible times would not have been tested at
    // all.
    EXPECT_GT(refusals, 0);
}
