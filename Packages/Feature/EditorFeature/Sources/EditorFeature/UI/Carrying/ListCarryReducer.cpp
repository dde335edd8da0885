/*
 * Feeds two streams from the carry repository, the carried recording and its release, into the
 * reducer's state, and reports to the parent through delegate actions. Effects never touch the
 * state: each sends an internal action back, and the matching `on` overload applies it. `OnAppear`
 * starts both streams, and `SceneFinished` stops them along with the release timer.
 */
#include "EditorFeature/UI/Carrying/ListCarryReducer.h"

#include "EditorFeature/Domain/UseCase/GetRecordingPictureUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamCarriedGuestUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamReleasedUseCase.h"

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<ListCarryReducer::Action> ListCarryReducer::reduce(State& state, const Action& action) const
{
    // Delegate actions are addressed to the parent, so here they change nothing and start nothing.
    const auto* internal = std::get_if<Internal>(&action);
    if (!internal) return {};
    return std::visit([&](const auto& a) { return on(state, a); }, *internal);
}

// Started once in the life of the state; a stream that ends is not asked again.
auto ListCarryReducer::on(State& state, const OnAppear&) const -> Effect
{
    // `isFinished` is never set back, so an `OnAppear` that comes after `SceneFinished` cannot
    // start the streams again.
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    Effect carried = Effect::run([streamCarried = dependency<StreamCarriedGuestUseCase>(), mapper = mapper_,
                                  id = state.id](Send<Action> send) -> Task<> {
                         auto guests = co_await streamCarried.execute(id);
                         while (auto next = co_await guests.next()) {
                             // Two levels of optional: an empty `next` ends the loop, while a
                             // `next` holding nothing means that nothing is carried now and is
                             // sent on as an empty update.
                             std::optional<CarriedViewModel> mapped;
                             if (*next) mapped = mapper.map(**next);
                             send(Internal{CarriedUpdated{std::move(mapped)}});
                         }
                     }).cancellable(CancelID::carried, true);
    Effect released = Effect::run([streamReleased = dependency<StreamReleasedUseCase>()](Send<Action> send) -> Task<> {
                          auto releases = co_await streamReleased.execute();
                          while (auto next = co_await releases.next())
                              send(Internal{ReleasedUpdated{next->id, next->kept}});
                      }).cancellable(CancelID::released, true);
    return Effect::merge(std::move(carried), std::move(released));
}

// The picture request has no identity: it outlives the carry, and its answer is kept.
auto ListCarryReducer::on(State& state, const CarriedUpdated& action) const -> Effect
{
    state.carried = action.carried;
    Effect changed = Effect::send(Delegate{Changed{}});
    // The end of a carry leaves `lastCarried` alone, because a release arriving later still has to
    // be matched against it.
    if (!action.carried) return changed;
    state.lastCarried = action.carried;
    const FoundationKit::Uuid id = action.carried->id;
    // `insert` gives false for an id already asked for, so carrying A, then B, then A again makes
    // two requests, not three.
    if (!state.pictured.insert(id).second) return changed;
    Effect asking = Effect::run([getPicture = dependency<GetRecordingPictureUseCase>(), id](Send<Action> send) -> Task<> {
        std::optional<Picture> picture = co_await getPicture.execute(id);
        send(Internal{PictureMade{id, std::move(picture)}});
    });
    return Effect::merge(std::move(changed), std::move(asking));
}

auto ListCarryReducer::on(State& state, const PictureMade& action) const -> Effect
{
    // With no picture the id still stays in `pictured`, so a failed request is not repeated and no
    // change is told.
    if (!action.picture) return {};
    state.pictures[action.id] = *action.picture;
    return Effect::send(Delegate{Changed{}});
}

// The repository clears the carried recording before it tells the release, and the two come on separate
// streams: the released recording may already be gone from `carried` and only in `lastCarried`.
auto ListCarryReducer::on(State& state, const ReleasedUpdated& action) const -> Effect
{
    state.released = Released{action.id, action.kept};
    state.isReleaseRecent = true;
    std::optional<CarriedViewModel> found;
    if (state.carried && state.carried->id == action.id) found = state.carried;
    else if (state.lastCarried && state.lastCarried->id == action.id) found = state.lastCarried;
    // A new release replaces the running timer: with releases at 0 s and 0.3 s, the stale action
    // comes at 0.7 s, not at 0.4 s.
    Effect stale = Effect::run([clock = dependency<StoreKit::EffectClock>()](Send<Action> send) -> Task<> {
                       if (co_await clock->sleep(releaseRecent)) send(Internal{ReleaseStale{}});
                   }).cancellable(CancelID::release, true);
    // The report goes out even when neither recording matches; it then carries `kept` alone.
    return Effect::merge(std::move(stale), Effect::send(Delegate{ReleasedReport{action.kept, std::move(found)}}));
}

auto ListCarryReducer::on(State& state, const ReleaseStale&) const -> Effect
{
    state.isReleaseRecent = false;
    state.released.reset();
    return {};
}

// A picture request under way goes on.
auto ListCarryReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    state.isFinished = true;
    return Effect::merge(Effect::cancel(CancelID::carried), Effect::cancel(CancelID::released),
                         Effect::cancel(CancelID::release));
}

} // namespace EditorFeature
