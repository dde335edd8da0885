#pragma once

#include "CoordinatorsKit/Coordinator.h"

#include <concepts>
#include <functional>
#include <memory>

namespace CoordinatorsKit {

// A coordinator that takes its screen's outputs.
template <class Output>
class SceneDelegating {
public:
    using SceneOutputType = Output;
    virtual ~SceneDelegating() = default;
    virtual void handle(const Output& output) = 0;
};

// Carries a screen's outputs to its coordinator; outputs before connect(), or once the coordinator is gone
// or inactive, are dropped.
template <class Output>
class SceneOutputRelay {
public:
    template <class C>
        requires std::derived_from<C, Coordinator> && std::derived_from<C, SceneDelegating<Output>>
    void connect(const std::shared_ptr<C>& coordinator)
    {
        std::weak_ptr<C> weak = coordinator;
        deliver_ = [weak](const Output& output) {
            auto target = weak.lock();
            if (target && target->isActive()) target->handle(output);
        };
    }

    void send(const Output& output) const
    {
        if (deliver_) deliver_(output);
    }

private:
    std::function<void(const Output&)> deliver_;
};

} // namespace CoordinatorsKit
