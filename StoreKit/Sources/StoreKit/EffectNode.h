#pragma once

#include <AsyncKit/Task.h>
#include <StoreKit/EffectID.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The untyped form of effects that the store runtime interprets. Effect<Action> is a thin typed face over
// it, so the interpreter is compiled once, not once per screen.
namespace StoreKit::detail {

// An action whose type only the store (and the typed faces) know.
using ErasedAction = std::shared_ptr<const void>;
// Turns a child's action into its parent's (empty: unchanged).
using Lift = std::function<ErasedAction(const ErasedAction&)>;

class SendChannel;

// What a running effect sends with: back to its store on the GUI thread, dropped once the effect was
// cancelled or the store is gone.
class ErasedSend {
public:
    ErasedSend() = default;
    explicit ErasedSend(std::shared_ptr<SendChannel> channel) : channel_(std::move(channel)) {}
    void operator()(ErasedAction action) const;
    bool isCancelled() const;

private:
    std::shared_ptr<SendChannel> channel_;
};

struct EffectNode;
using NodePtr = std::shared_ptr<const EffectNode>; // empty: no effect

struct EffectNode {
    enum class Kind { send, run, merge, concatenate, cancellable, cancel, map };
    Kind kind = Kind::send;
    ErasedAction action;                                        // send
    std::function<AsyncKit::Task<void>(ErasedSend)> operation;   // run
    std::vector<NodePtr> children;                              // merge, concatenate; one for cancellable, map
    std::optional<EffectID> id;                                 // cancellable, cancel
    bool cancelInFlight = false;                                // cancellable
    Lift lift;                                                  // map
};

NodePtr makeSend(ErasedAction action);
NodePtr makeRun(std::function<AsyncKit::Task<void>(ErasedSend)> operation);
// Drops empty parts; one part stays itself.
NodePtr makeGroup(EffectNode::Kind kind, std::vector<NodePtr> parts);
NodePtr makeCancellable(NodePtr inner, EffectID id, bool cancelInFlight);
NodePtr makeCancel(EffectID id);
NodePtr makeMap(NodePtr inner, Lift lift);

} // namespace StoreKit::detail
