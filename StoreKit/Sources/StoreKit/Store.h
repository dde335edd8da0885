#pragma once

#include <StoreKit/Binding.h>
#include <StoreKit/Effect.h>
#include <StoreKit/Observation.h>
#include <StoreKit/StoreRuntime.h>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

class QObject;

namespace StoreKit {

namespace detail {

// The runtime with the state and the reducer of one screen.
template <class Reducer>
class StoreCore final : public StoreRuntime {
public:
    using State = typename Reducer::State;
    using Action = typename Reducer::Action;

    StoreCore(State initial, Reducer reducer, DependencyValues values)
        : StoreRuntime(std::move(values)), state(std::move(initial)), reducer(std::move(reducer))
    {
    }

    State state;
    Reducer reducer;
    // For the test store: told after each action, with who sent it.
    std::function<void(const Action&, Origin)> onReduced;

protected:
    NodePtr reduce(const ErasedAction& action) override
    {
        return reducer.reduce(state, *static_cast<const Action*>(action.get())).node();
    }
    void didReduce(const ErasedAction& action, Origin origin) override
    {
        if (onReduced) onReduced(*static_cast<const Action*>(action.get()), origin);
    }
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

} // namespace detail

// What a view holds: the state it reads and the actions it sends, of a whole store or of a child screen's
// part of it. Copies share the store. Reading and sending stay valid after the store's owner has dropped it
// (the last state is kept, sends are ignored). GUI thread only.
template <class State, class Action>
class ScopedStore {
public:
    ScopedStore(std::shared_ptr<detail::StoreRuntime> runtime, std::function<const State&()> read,
                std::function<void(Action)> send)
        : runtime_(std::move(runtime)), read_(std::move(read)), send_(std::move(send))
    {
    }

    const State& state() const { return read_(); }
    // Returns once the action and every action it sent at once have been applied.
    void send(Action action) const { send_(std::move(action)); }

    // The child screen kept in `field` whose actions are the case ChildAction of Action.
    template <class ChildAction, class ChildState>
    ScopedStore<ChildState, ChildAction> scope(ChildState State::*field) const
    {
        return scope<ChildState, ChildAction>(
            [field](const State& state) -> const ChildState& { return state.*field; },
            [](ChildAction action) { return Action(std::in_place_type<ChildAction>, std::move(action)); });
    }
    // Any part of the state, with any embedding of its actions.
    template <class ChildState, class ChildAction, class Read, class Embed>
    ScopedStore<ChildState, ChildAction> scope(Read read, Embed embed) const
    {
        auto parentRead = read_;
        auto parentSend = send_;
        return ScopedStore<ChildState, ChildAction>(
            runtime_, [parentRead, read]() -> const ChildState& { return read(parentRead()); },
            [parentSend, embed](ChildAction action) { parentSend(embed(std::move(action))); });
    }

    // Calls `changed(value)` after a send when `select(state)` no longer equals the value it last saw (not at
    // once: the view draws the first value itself). Equal writes notify nobody. A selector returning a const
    // reference into the state is compared in place and copied only when it changed.
    template <class Select, class Changed>
    Observation observe(Select select, Changed changed) const
    {
        return Observation(runtime_, addObserver(std::move(select), std::move(changed)));
    }
    // The same, for as long as `context` (typically the widget) lives.
    template <class Select, class Changed>
    void observe(QObject* context, Select select, Changed changed) const
    {
        runtime_->tieObserver(addObserver(std::move(select), std::move(changed)), context);
    }

    // Reads the field; a write becomes toAction(value), which gives an Action, or an optional Action (empty:
    // the write does nothing).
    template <class T, class ToAction>
    Binding<T> binding(T State::*field, ToAction toAction) const
    {
        auto read = read_;
        auto send = send_;
        return Binding<T>{[read, field] { return read().*field; },
                          [send, toAction](const T& value) {
                              auto action = toAction(value);
                              if constexpr (detail::IsOptional<decltype(action)>::value) {
                                  if (action) send(std::move(*action));
                              } else {
                                  send(std::move(action));
                              }
                          }};
    }

private:
    template <class Select, class Changed>
    std::uint64_t addObserver(Select select, Changed changed) const
    {
        using Selected = std::invoke_result_t<Select&, const State&>;
        using Value = std::decay_t<Selected>;
        auto read = read_;
        auto last = std::make_shared<Value>(select(read()));
        return runtime_->addObserver([read, select = std::move(select), changed = std::move(changed), last]() mutable {
            if constexpr (std::is_lvalue_reference_v<Selected>) {
                // A selector that hands a part of the state in place is compared there: most sends leave a
                // view's part as it was, and copying it first would cost more than the comparison.
                const Value& now = select(read());
                if (now == *last) return;
                *last = now;
            } else {
                Value now = select(read());
                if (now == *last) return;
                *last = std::move(now);
            }
            changed(*last);
        });
    }

    std::shared_ptr<detail::StoreRuntime> runtime_;
    std::function<const State&()> read_;
    std::function<void(Action)> send_;
};

// The store of one screen: holds its state on the GUI thread and applies one action at a time. Its
// dependencies are set (by the coordinator, in its fixed order) in `prepare`, before the first action.
// Dropping the store cancels its effects; effects still finishing never touch it.
template <class Reducer>
class Store {
public:
    using State = typename Reducer::State;
    using Action = typename Reducer::Action;

    explicit Store(State initial, Reducer reducer = Reducer{},
                   const std::function<void(DependencyValues&)>& prepare = {})
    {
        DependencyValues values;
        if (prepare) prepare(values);
        core_ = std::make_shared<detail::StoreCore<Reducer>>(std::move(initial), std::move(reducer), std::move(values));
    }
    ~Store()
    {
        if (core_) core_->shutDown();
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const State& state() const { return core_->state; }
    void send(Action action) { core_->send(std::make_shared<const Action>(std::move(action)), detail::StoreRuntime::Origin::outside); }

    // The whole store as a view sees it; scope() from there for child views.
    ScopedStore<State, Action> view() const
    {
        std::weak_ptr<detail::StoreCore<Reducer>> weak = core_;
        auto core = core_;
        return ScopedStore<State, Action>(
            core, [core = core.get()]() -> const State& { return core->state; },
            [weak](Action action) {
                if (auto core = weak.lock())
                    core->send(std::make_shared<const Action>(std::move(action)), detail::StoreRuntime::Origin::outside);
            });
    }
    template <class ChildAction, class ChildState>
    ScopedStore<ChildState, ChildAction> scope(ChildState State::*field) const
    {
        return view().template scope<ChildAction>(field);
    }
    template <class Select, class Changed>
    Observation observe(Select select, Changed changed) const
    {
        return view().observe(std::move(select), std::move(changed));
    }
    template <class Select, class Changed>
    void observe(QObject* context, Select select, Changed changed) const
    {
        view().observe(context, std::move(select), std::move(changed));
    }
    template <class T, class ToAction>
    Binding<T> binding(T State::*field, ToAction toAction) const
    {
        return view().binding(field, std::move(toAction));
    }

    DependencyValues& dependencies() { return core_->dependencies(); }

private:
    std::shared_ptr<detail::StoreCore<Reducer>> core_;
};

} // namespace StoreKit
