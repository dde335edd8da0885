/*
 * Keeps the search field's text and open flag, and sends the parent a delegate action when the
 * text has really changed.
 */
#include "SearchReducer.h"

using namespace StoreKit;

Effect<SearchReducer::Action> SearchReducer::reduce(State& state, const Action& action) const
{
    if (match<View, Toggled>(action)) {
        state.isOpen = !state.isOpen;
        // Closing the field drops the search.
        if (state.isOpen || state.text.empty()) return {};
        state.text.clear();
        return Effect<Action>::send(Delegate{DidChange{""}});
    }
    if (const auto* changed = match<View, TextChanged>(action)) {
        // An equal text sends nothing, so the parent does not restart its subscription for it.
        if (changed->text == state.text) return {};
        state.text = changed->text;
        return Effect<Action>::send(Delegate{DidChange{state.text}});
    }
    return {};
}
