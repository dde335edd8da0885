/*
 * Builds the immutable tree that the store runtime walks to start an effect. Each builder fills
 * only the fields its kind uses and hands the node out as a pointer to const.
 */
#include <StoreKit/EffectNode.h>

#include <algorithm>

namespace StoreKit::detail {

NodePtr makeSend(ErasedAction action)
{
    auto node = std::make_shared<EffectNode>();
    node->kind = EffectNode::Kind::send;
    node->action = std::move(action);
    return node;
}

NodePtr makeRun(std::function<AsyncKit::Task<void>(ErasedSend)> operation)
{
    auto node = std::make_shared<EffectNode>();
    node->kind = EffectNode::Kind::run;
    node->operation = std::move(operation);
    return node;
}

NodePtr makeGroup(EffectNode::Kind kind, std::vector<NodePtr> parts)
{
    // Empty parts go first, so the shortcuts below count real effects: {null, A, null} becomes A
    // itself, {null, null} becomes null. A group node thus has at least two children, and the
    // runtime's merge counter never starts at zero.
    std::erase_if(parts, [](const NodePtr& part) { return !part; });
    if (parts.empty()) return nullptr;
    if (parts.size() == 1) return std::move(parts.front());
    auto node = std::make_shared<EffectNode>();
    node->kind = kind;
    node->children = std::move(parts);
    return node;
}

NodePtr makeCancellable(NodePtr inner, EffectID id, bool cancelInFlight)
{
    auto node = std::make_shared<EffectNode>();
    node->kind = EffectNode::Kind::cancellable;
    // The inner effect may be null: starting it ends at once, but cancelInFlight still cancels
    // earlier effects of the id.
    node->children.push_back(std::move(inner));
    node->id.emplace(std::move(id));
    node->cancelInFlight = cancelInFlight;
    return node;
}

NodePtr makeCancel(EffectID id)
{
    auto node = std::make_shared<EffectNode>();
    node->kind = EffectNode::Kind::cancel;
    node->id.emplace(std::move(id));
    return node;
}

NodePtr makeMap(NodePtr inner, Lift lift)
{
    auto node = std::make_shared<EffectNode>();
    node->kind = EffectNode::Kind::map;
    node->children.push_back(std::move(inner));
    node->lift = std::move(lift);
    return node;
}

} // namespace StoreKit::detail
