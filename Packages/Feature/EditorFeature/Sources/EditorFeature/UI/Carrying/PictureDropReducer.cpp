/*
 * Works out, at each move of a drag over the picture, what the tracks would offer the carried
 * thing, and keeps the resulting line in `told`. The carry stream and `Laid` only store their
 * values; `telling` reads them at the next `OverPicture`. Leaving or dropping clears the offers,
 * the line and the logged text together.
 */
#include "EditorFeature/UI/Carrying/PictureDropReducer.h"

#include "EditorFeature/Domain/UseCase/StreamCarriedGuestUseCase.h"
#include "EditorFeature/UI/Log/EditorLogging.h"

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<PictureDropReducer::Action> PictureDropReducer::reduce(State& state, const Action& action) const
{
    // The outer visit opens the group, view or internal, and the inner one picks the `on`
    // overload, so an alternative added to either variant needs its own overload to compile.
    return std::visit([&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); },
                      action);
}

auto PictureDropReducer::on(State& state, const OverPicture& action) const -> Effect
{
    telling(state, action.urls, action.fileCount);
    return {};
}

// Started once in the life of the state; a stream that ends by itself is not asked again.
auto PictureDropReducer::on(State& state, const OnAppear&) const -> Effect
{
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    return Effect::run([streamCarried = dependency<StreamCarriedGuestUseCase>(), id = state.id](Send<Action> send) -> Task<> {
               auto guests = co_await streamCarried.execute(id);
               while (auto next = co_await guests.next()) {
                   std::optional<CarriedFacts> facts;
                   // An empty inner value is passed on as no facts, which clears `carried` and
                   // lets files on a drag count again.
                   if (*next) facts = (*next)->carried;
                   send(Internal{CarriedUpdated{facts}});
               }
           })
        .cancellable(CancelID::carried, true);
}

auto PictureDropReducer::on(State& state, const LeftPicture&) const -> Effect
{
    state.offers.reset();
    state.told.reset();
    // Forgetting the logged text makes the same thing log again when it comes back over the
    // picture.
    state.logged.reset();
    return {};
}

// Nothing is added, and the parent hears nothing of it.
auto PictureDropReducer::on(State& state, const DroppedOnPicture&) const -> Effect
{
    state.offers.reset();
    state.told.reset();
    state.logged.reset();
    dependency<EditorLogging>().drag("let go on the picture: nothing done");
    return {};
}

auto PictureDropReducer::on(State& state, const CarriedUpdated& action) const -> Effect
{
    state.carried = action.carried;
    return {};
}

auto PictureDropReducer::on(State& state, const Laid& action) const -> Effect
{
    state.receiving = action.receiving;
    state.tracksShown = action.tracksShown;
    return {};
}

auto PictureDropReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    // Keeps a later `OnAppear` from opening the stream again, which clearing `isObserving` alone
    // would allow.
    state.isFinished = true;
    return Effect::cancel(CancelID::carried);
}

// A drag with neither a carried recording nor a file leaves everything as it was, a line already told included.
void PictureDropReducer::telling(State& state, const std::vector<std::filesystem::path>& urls, int fileCount) const
{
    std::optional<Carried> thing;
    // The count decides, not the addresses: a drag of 2 files with `urls` still empty goes on to
    // the offers.
    if (state.carried) thing = Carried::recording(*state.carried);
    else if (fileCount < 1) return;
    else thing = Carried::ofFiles(Carried::files(urls, fileCount));

    // Must be set before `remap`, which reads the offers from the state.
    state.offers = TrackDrop::offers(*thing, state.receiving);
    remap(state);

    std::string text = thing->logged();
    // An empty `logged` equals no text, so the first move of a stay logs; further moves with the
    // same text stop here, after the offers and the line have been refreshed.
    if (state.logged == text) return;
    dependency<EditorLogging>().drag("over the picture: " + text + ", told to go to the tracks");
    state.logged = std::move(text);
}

void PictureDropReducer::remap(State& state) const
{
    if (!state.offers) {
        state.told.reset();
        return;
    }
    state.told = mapper_.map(PictureToldInput{*state.offers, state.tracksShown});
}

} // namespace EditorFeature
