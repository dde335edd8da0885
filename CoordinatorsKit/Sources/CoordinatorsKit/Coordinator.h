#pragma once

#include "CoordinatorsKit/CoordinatorError.h"
#include "CoordinatorsKit/StartStrategy.h"

#include <AsyncKit/Task.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace CoordinatorsKit {

// Decides what one screen shows and where, takes what the screen reports and owns the screen's lifetime.
// Coordinators form a tree: a parent holds its children, a child knows its parent weakly, and a place or
// slot knows the coordinator whose scene it shows weakly. A coordinator starts once, shows one scene or one
// child coordinator, and finishes together with its whole subtree. Always made with std::make_shared.
// GUI thread only.
class Coordinator : public std::enable_shared_from_this<Coordinator> {
public:
    Coordinator() = default;
    virtual ~Coordinator() = default;
    Coordinator(const Coordinator&) = delete;
    Coordinator& operator=(const Coordinator&) = delete;

    const std::vector<std::shared_ptr<Coordinator>>& children() const { return children_; }
    bool isActive() const { return isActive_; }
    const std::function<void()>& onFinished() const { return onFinished_; }
    // Runs once, when the coordinator has finished; one set after that is never called.
    void setOnFinished(std::function<void()> handler) { onFinished_ = std::move(handler); }

    // What this coordinator shows; throws CoordinatorError when its screen cannot be made.
    virtual StartStrategy build() = 0;
    // Runs build() and displays its answer, once, while active.
    virtual void start();
    // Runs once, when the coordinator turns inactive, before its scene leaves: cancel tasks here.
    virtual void willFinish() {}

    // Turns this coordinator and its subtree inactive (parents before children, in child order).
    void invalidate();
    // On an inactive coordinator the child is not added but finished at once, without animation.
    void addChild(const std::shared_ptr<Coordinator>& child, bool starting);
    // Finishes with the subtree: willFinish() of all, their scenes leave, then each is removed (children
    // last to first, before the parent) and its onFinished and the completions run. A second call during the
    // finish only queues its completion; on a finished coordinator the completion runs at once.
    void finish(bool animated, std::function<void()> completion = {});
    // Finishes and returns once the completions queued before it have run.
    AsyncKit::Task<void> finishAndWait(bool animated);

    // The first coordinator of that class in the subtree below, depth first in child order.
    template <class T>
    std::shared_ptr<T> findCoordinatorAmongChildren() const
    {
        for (const auto& child : children_) {
            if (auto match = std::dynamic_pointer_cast<T>(child)) return match;
            if (auto below = child->findCoordinatorAmongChildren<T>()) return below;
        }
        return nullptr;
    }

private:
    struct Placement {
        std::shared_ptr<ScenePlace> place;
        std::shared_ptr<PresentationSlot> slot;
        SceneID id;
    };

    bool launch(const DisplayType& display);
    bool show(const HostedScene& scene, const SceneTransitionStyle& transition);
    bool hasAncestorOccupying(const ScenePlace& place) const;
    void finishSteps(bool animated);
    void remove();
    void removeChild(const Coordinator* child);
    void vacateSceneOfSubtree();
    void vacateScene();

    std::vector<std::shared_ptr<Coordinator>> children_;
    bool isActive_ = true;
    std::function<void()> onFinished_;
    std::weak_ptr<Coordinator> parent_;
    std::optional<Placement> placement_;
    bool hasStarted_ = false;
    bool isFinishing_ = false;
    bool isFinished_ = false;
    std::vector<std::function<void()>> finishCompletions_;
};

// Shows one ready-made scene under the usual lifecycle.
class ContainerCoordinator : public Coordinator {
public:
    ContainerCoordinator(HostedScene scene, SceneTransitionStyle transition)
        : scene_(std::move(scene)), transition_(std::move(transition))
    {
    }
    StartStrategy build() override { return StartStrategy::sync(DisplayType::scene(scene_, transition_)); }

private:
    HostedScene scene_;
    SceneTransitionStyle transition_;
};

} // namespace CoordinatorsKit
