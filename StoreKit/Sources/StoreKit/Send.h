#pragma once

#include <StoreKit/EffectNode.h>

#include <memory>
#include <utility>

namespace StoreKit {

// Given to a run effect: `send(action)` hands an action back to the store. From the GUI thread it is applied
// at once; from another thread it is posted to the GUI thread. Either way it is dropped when the effect has
// been cancelled by then, or its store is gone.
template <class Action>
class Send {
public:
    explicit Send(detail::ErasedSend send) : send_(std::move(send)) {}

    void operator()(Action action) const { send_(std::make_shared<const Action>(std::move(action))); }
    bool isCancelled() const { return send_.isCancelled(); }

private:
    detail::ErasedSend send_;
};

} // namespace StoreKit
