/*
 * Joins the search and notice children with the shelf's own step, which follows a stream of names,
 * trashes names on request and winds down when the scene ends. The children run first, so
 * reduceOwn works on state they have already changed. The names subscription lives under one
 * identity: appearing starts it, a new search text replaces it, and finishing the scene cancels
 * it.
 */
#include "ShelfReducer.h"

using namespace StoreKit;
using AsyncKit::Task;

Effect<ShelfReducer::Action> ShelfReducer::reduce(State& state, const Action& action) const
{
    return compose(state, action,
                   child(search_, &State::search),
                   child(notice_, &State::notice),
                   [this](State& state, const Action& action) { return reduceOwn(state, action); });
}

Effect<ShelfReducer::Action> ShelfReducer::reduceOwn(State& state, const Action& action) const
{
    if (match<View, OnAppear>(action)) {
        // A repeated appearance must not subscribe again, and isFinished keeps a late one from
        // reviving a finished scene.
        if (state.isObserving || state.isFinished) return {};
        state.isObserving = true;
        return observingNames(state.search.text);
    }
    if (const auto* tapped = match<View, TrashTapped>(action)) {
        return Effect<Action>::run([trash = dependency<TrashNameUseCase>(), name = tapped->name](Send<Action> send) -> Task<> {
                   co_await trash.execute(name);
                   send(Internal{Trashed{name}});
               })
            .cancellable(TrashID{tapped->name}, true);
    }
    if (const auto* updated = match<Internal, NamesUpdated>(action)) {
        state.names = updated->names;
        return {};
    }
    if (const auto* trashed = match<Internal, Trashed>(action)) {
        // Goes through the notice child's own action, which sets the text and starts its timer
        // together.
        return Effect<Action>::send(NoticeReducer::Action{NoticeReducer::Internal{NoticeReducer::Show{"Moved “" + trashed->name + "” to the Trash"}}});
    }
    if (match<Internal, SceneFinished>(action)) {
        // With this false, a search change that still arrives does not open a new subscription.
        state.isObserving = false;
        state.isFinished = true;
        return Effect<Action>::concatenate(
            Effect<Action>::cancel(CancelID::names),
            Effect<Action>::send(NoticeReducer::Action{NoticeReducer::Internal{NoticeReducer::SceneFinished{}}}));
    }
    // The search child has already taken the new text when its delegate action gets here.
    if (match<SearchReducer::Action, SearchReducer::Delegate, SearchReducer::DidChange>(action)) {
        // Before the first appearance the text is only kept in the state; OnAppear then subscribes
        // with it.
        if (!state.isObserving) return {};
        return observingNames(state.search.text);
    }
    return {};
}

// Restarting replaces the running subscription.
Effect<ShelfReducer::Action> ShelfReducer::observingNames(const std::string& query) const
{
    return Effect<Action>::run([streamNames = dependency<StreamNamesUseCase>(), query](Send<Action> send) -> Task<> {
               auto names = streamNames.execute(query);
               while (auto next = co_await names.next()) send(Internal{NamesUpdated{std::move(*next)}});
           })
        .cancellable(CancelID::names, true);
}
