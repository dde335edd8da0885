/*
 * Decides what a let-go on the tracks does and starts the work for it. `Laid` keeps the latest
 * frame and receiving state; `LetGo` runs `go`, which works out what is carried, where and over
 * which lanes, asks `TrackDrop` for the target and visits it. Angles and sounds are added in
 * effects that answer with `AngleAnswered` or `SoundAnswered`; the other targets are handed to the
 * parent as delegates. A let-go that lands sets `hasLanded`, and further ones are ignored until
 * `LandedOver`.
 */
#include "EditorFeature/UI/Carrying/LetGoReducer.h"

#include "EditorFeature/Domain/Model/TrackDrop.h"
#include "EditorFeature/Domain/UseCase/AddAngleUseCase.h"
#include "EditorFeature/Domain/UseCase/AddSoundUseCase.h"
#include "EditorFeature/UI/Log/EditorLogging.h"

#include <algorithm>
#include <string>

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

LetGoReducer::State LetGoReducer::State::make(FoundationKit::Uuid id)
{
    State state;
    state.id = id;
    return state;
}

// Delegate actions are the parent's to act on.
StoreKit::Effect<LetGoReducer::Action> LetGoReducer::reduce(State& state, const Action& action) const
{
    const auto* internal = std::get_if<Internal>(&action);
    if (!internal) return {};
    return reduce(state, *internal);
}

auto LetGoReducer::reduce(State& state, const Internal& action) const -> Effect
{
    struct Visitor {
        const LetGoReducer& self;
        State& state;

        Effect operator()(const Laid& a) const
        {
            state.receiving = a.receiving;
            state.frame = a.frame;
            return {};
        }
        Effect operator()(const LetGo& a) const { return self.go(state, a.ask); }
        // The outcome is not looked at: the band is released and the parent told however the
        // adding ended, or the band would stay held.
        Effect operator()(const AngleAnswered&) const
        {
            state.heldBand = false;
            return Effect::send(Delegate{AngleAdded{}});
        }
        // Any other answer was told to the user by the data layer.
        Effect operator()(const SoundAnswered& a) const
        {
            const auto* done = std::get_if<ChangeOutcome::Done>(&a.outcome.value);
            // Only a finished change that placed a clip is reported. The order matters, as
            // `placed` may be empty and is read only after the check.
            if (!done || !done->placed || !std::holds_alternative<Placed::Clip>(done->placed->value)) return {};
            return Effect::send(Delegate{PlacedReport{*done->placed}});
        }
        Effect operator()(const LandedOver&) const
        {
            state.hasLanded = false;
            return {};
        }
        // Stops the `landed` timer only; adding that has already started is not cancelled by this
        // id.
        Effect operator()(const SceneFinished&) const { return Effect::cancel(CancelID::landed); }
    };
    return std::visit(Visitor{*this, state}, action);
}

auto LetGoReducer::go(State& state, const Ask& ask) const -> Effect
{
    // While the last let-go is landing, a new one is dropped whole, without even a `CarriedAway`.
    if (state.hasLanded) return {};
    const Effect away = Effect::send(Delegate{CarriedAway{}});

    // A recording wins over files on the same drag. Items whose addresses are not read yet still
    // count: no files but two providers make a carried thing of two items.
    std::optional<Carried> carried;
    if (ask.guest) carried = Carried::recording(ask.guest->carried);
    else if (!ask.files.empty() || ask.providers > 0) carried = Carried::ofFiles(Carried::files(ask.files, ask.providers));
    if (!carried) return away;

    // A let-go may come without a point of its own; the last aim's point then stands in.
    std::optional<FoundationKit::Point> point = ask.point;
    if (!point && ask.aimed) point = ask.aimed->point;
    // The aim's own lanes come first, so the target is judged on the lanes that were aimed at,
    // even if a newer frame has been laid since.
    std::optional<TrackLanes> lanes;
    if (ask.aimed) lanes = ask.aimed->lanes;
    else if (state.frame) lanes = state.frame->lanes();

    // Without a point or lanes nothing can be hit, and `off` leads to `CarriedAway` alone.
    const DropTarget target = point && lanes ? TrackDrop::target(*carried, *point, *lanes, state.receiving)
                                             : DropTarget::off();
    dependency<EditorLogging>().drag("let go " + std::string(toString(ask.way)) + ": " + target.logged());

    // Holds references to locals of `go`. That works because the visit ends before `go` returns,
    // but the effects run later and so must capture copies, never `this` or these members.
    struct Visitor {
        State& state;
        const Ask& ask;
        const std::optional<FoundationKit::Point>& point;
        const std::optional<TrackLanes>& lanes;
        const DropTarget& target;
        const Effect& away;

        // A recording from the list, else the first file.
        Guest guest() const
        {
            if (ask.guest) return Guest::recording(ask.guest->id);
            return Guest::file(ask.files.empty() ? std::filesystem::path() : ask.files.front());
        }
        // Empty without a frame or a point; the use case is then called with no time.
        std::optional<double> angleTime() const
        {
            if (!state.frame || !point) return std::nullopt;
            return state.frame->plain.time(point->x);
        }
        // Held only if the lanes had an angle band when the thing was let go; `AngleAnswered`
        // releases it.
        void holdBand() const
        {
            state.heldBand = lanes && std::any_of(lanes->bands.begin(), lanes->bands.end(), [](const auto& band) {
                                 return band.lane == TrackLanes::Lane::angleBand;
                             });
        }

        Effect operator()(const DropTarget::Between& between) const
        {
            // Only a guest from the list brings a length; for a file it stays empty. `away` is
            // left out here, unlike in the other targets, so the parent gets `LetGoBetween`
            // without a `CarriedAway`.
            const std::optional<double> length = ask.guest ? std::optional(ask.guest->length) : std::nullopt;
            return Effect::merge(landed(state), Effect::send(Delegate{LetGoBetween{between.place, guest(), length}}));
        }
        Effect operator()(const DropTarget::Angle&) const
        {
            holdBand();
            Effect adding = Effect::run([add = dependency<AddAngleUseCase>(), guest = guest(), id = state.id,
                                         at = angleTime()](Send<Action> send) -> Task<> {
                const AngleOutcome outcome = co_await add.execute(guest, id, at, true);
                send(Internal{AngleAnswered{outcome}});
            });
            return Effect::merge(away, landed(state), std::move(adding));
        }
        // One after another: each angle is lined up against the recording as the one before left it.
        Effect operator()(const DropTarget::Angles& angles) const
        {
            holdBand();
            // Clamped at both ends: a count of 3 with two files takes 2, and -1 takes none. Cast
            // unclamped, -1 would become a huge number and take them all.
            const auto count = std::min<std::size_t>(std::size_t(std::max(angles.count, 0)), ask.files.size());
            std::vector<std::filesystem::path> files(ask.files.begin(), ask.files.begin() + std::ptrdiff_t(count));
            Effect adding = Effect::run([add = dependency<AddAngleUseCase>(), files = std::move(files), id = state.id,
                                         at = angleTime()](Send<Action> send) -> Task<> {
                AngleOutcome last = AngleOutcome::notAdded;
                for (const auto& file : files) {
                    const Guest guest = Guest::file(file);
                    last = co_await add.execute(guest, id, at, true);
                }
                // One answer for the whole batch, carrying the last file's outcome; a file that
                // was not added does not stop the rest. With no files the loop is skipped and the
                // answer still goes out, so the band is released.
                send(Internal{AngleAnswered{last}});
            });
            return Effect::merge(away, landed(state), std::move(adding));
        }
        Effect operator()(const DropTarget::Sound& sound) const
        {
            // Time needs a frame and the sound needs a file. Without either the carrying just
            // ends, and `hasLanded` stays unset.
            if (!state.frame || ask.files.empty()) return away;
            // Only the first file is added, at the target's own x rather than the let-go point's.
            Effect adding = Effect::run([add = dependency<AddSoundUseCase>(), file = ask.files.front(), id = state.id,
                                         at = state.frame->plain.time(sound.x)](Send<Action> send) -> Task<> {
                const ChangeOutcome outcome = co_await add.execute(file, id, at);
                send(Internal{SoundAnswered{outcome}});
            });
            return Effect::merge(away, landed(state), std::move(adding));
        }
        Effect operator()(const DropTarget::Refused&) const
        {
            // The point and lanes fall back to defaults because the aim holds plain values. A
            // refusal does not land, so the next let-go is taken at once.
            DropAim aim{target, point.value_or(FoundationKit::Point{}), lanes.value_or(TrackLanes{})};
            return Effect::merge(away, Effect::send(Delegate{Refused{std::move(aim)}}));
        }
        Effect operator()(const DropTarget::ToBeSeen&) const
        {
            // Nothing is added yet: the parent gets the point, if there is one, to go on from.
            return Effect::merge(away, Effect::send(Delegate{ToBeSeen{point}}));
        }
        Effect operator()(const DropTarget::Off&) const { return away; }
    };
    return std::visit(Visitor{state, ask, point, lanes, target, away}, target.value);
}

auto LetGoReducer::landed(State& state) -> Effect
{
    // Set at once rather than in the effect, so the very next let-go already finds it; the timer
    // below clears it through `LandedOver`.
    state.hasLanded = true;
    return Effect::run([clock = dependency<StoreKit::EffectClock>()](Send<Action> send) -> Task<> {
               if (co_await clock->sleep(landedHeld)) send(Internal{LandedOver{}});
           })
        .cancellable(CancelID::landed, true);
}

} // namespace EditorFeature
