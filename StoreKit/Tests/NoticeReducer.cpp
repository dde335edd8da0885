/*
 * Shows a notice text and takes it away when its time runs out or the close action arrives. The
 * timer is a single cancellable run, and each path that ends it early cancels it by the same
 * identity.
 */
#include "NoticeReducer.h"

using namespace StoreKit;

Effect<NoticeReducer::Action> NoticeReducer::reduce(State& state, const Action& action) const
{
    if (const auto* show = match<Internal, Show>(action)) {
        state.text = show->text;
        // A newer notice starts its own time.
        return Effect<Action>::run([clock = dependency<EffectClock>()](Send<Action> send) -> AsyncKit::Task<> {
                   if (co_await clock->sleep(shownSeconds)) send(Internal{Expired{}});
               })
            .cancellable(CancelID::expiry, true);
    }
    if (match<Internal, Expired>(action)) {
        state.text.reset();
        return {};
    }
    if (match<View, CloseTapped>(action)) {
        state.text.reset();
        return Effect<Action>::cancel(CancelID::expiry);
    }
    // Only the timer ends here; the text stays as it was.
    if (match<Internal, SceneFinished>(action)) return Effect<Action>::cancel(CancelID::expiry);
    return {};
}
