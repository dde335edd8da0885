#pragma once

#include <StoreKit/EffectNode.h>
#include <StoreKit/Send.h>

#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace StoreKit {

// What a reducer asks to happen after it changed the state. A value: building one does nothing; the store
// that runs the reducer runs it.
//
// - none(): nothing.
// - send(a): `a` is applied right after the current action, before anything asynchronous; several sends
//   (merged or concatenated) arrive in the order listed.
// - run(op): `op(Send<Action>)` is a coroutine (returning AsyncKit::Task<>) started on the GUI thread's
//   executor. The lambda is kept alive until its coroutine ends, so its captures are safe; capture what it
//   needs (use cases read with dependency<T>()) by value. Sends after its cancellation are dropped.
// - merge(...): side by side. concatenate(...): one after another, each starting when the one before ended.
// - cancellable(id, cancelInFlight): cancel(id) cancels it; with cancelInFlight, starting it first cancels
//   what runs under an equal id.
// - map<Parent>(): into the parent's action case (what compose() does with a child's effects).
template <class Action>
class [[nodiscard]] Effect {
public:
    Effect() = default;
    explicit Effect(detail::NodePtr node) : node_(std::move(node)) {}

    static Effect none() { return Effect(); }

    static Effect send(Action action)
    {
        return Effect(detail::makeSend(std::make_shared<const Action>(std::move(action))));
    }

    template <class Operation>
    static Effect run(Operation operation)
    {
        if constexpr (std::is_invocable_v<Operation&, Send<Action>>) {
            return Effect(detail::makeRun([op = std::move(operation)](detail::ErasedSend send) {
                return op(Send<Action>(std::move(send)));
            }));
        } else {
            return Effect(detail::makeRun([op = std::move(operation)](detail::ErasedSend) { return op(); }));
        }
    }

    template <class... Effects>
    static Effect merge(Effects... effects)
    {
        return Effect(detail::makeGroup(detail::EffectNode::Kind::merge, {std::move(effects.node_)...}));
    }
    static Effect merge(std::vector<Effect> effects) { return group(detail::EffectNode::Kind::merge, std::move(effects)); }

    template <class... Effects>
    static Effect concatenate(Effects... effects)
    {
        return Effect(detail::makeGroup(detail::EffectNode::Kind::concatenate, {std::move(effects.node_)...}));
    }
    static Effect concatenate(std::vector<Effect> effects)
    {
        return group(detail::EffectNode::Kind::concatenate, std::move(effects));
    }

    static Effect cancel(EffectID id) { return Effect(detail::makeCancel(std::move(id))); }

    Effect cancellable(EffectID id, bool cancelInFlight = false) const
    {
        if (!node_) return Effect();
        return Effect(detail::makeCancellable(node_, std::move(id), cancelInFlight));
    }

    // This effect's actions wrapped by `embed` (child action in, parent action out).
    template <class Parent, class Embed>
    Effect<Parent> map(Embed embed) const
    {
        if (!node_) return Effect<Parent>();
        return Effect<Parent>(detail::makeMap(node_, [embed = std::move(embed)](const detail::ErasedAction& child) {
            return detail::ErasedAction(std::make_shared<const Parent>(embed(*static_cast<const Action*>(child.get()))));
        }));
    }
    // Into the parent's case of this action type (the parent's Action is a variant holding Action).
    template <class Parent>
    Effect<Parent> map() const
    {
        return map<Parent>([](const Action& action) { return Parent(std::in_place_type<Action>, action); });
    }

    bool isNone() const { return !node_; }
    const detail::NodePtr& node() const { return node_; }

private:
    template <class>
    friend class Effect;

    static Effect group(detail::EffectNode::Kind kind, std::vector<Effect> effects)
    {
        std::vector<detail::NodePtr> parts;
        parts.reserve(effects.size());
        for (auto& effect : effects) parts.push_back(std::move(effect.node_));
        return Effect(detail::makeGroup(kind, std::move(parts)));
    }

    detail::NodePtr node_;
};

} // namespace StoreKit
