/*
 * Carries a coordinator from start to removal. Starting builds a display and either hands over to
 * a child or puts a scene into a place or slot; finishing turns the subtree inactive, takes its
 * scenes away and then detaches it from the bottom up. Handlers called on the way may call back in
 * or drop the last reference, so flags are set before such calls, methods hold a reference to
 * themselves, and loops run over copies of the child list.
 */
#include "CoordinatorsKit/Coordinator.h"

#include "CoordinatorsKit/PresentationSlot.h"
#include "CoordinatorsKit/ScenePlace.h"

#include <AsyncKit/TaskState.h>

#include <algorithm>
#include <utility>

namespace CoordinatorsKit {

void Coordinator::start()
{
    if (hasStarted_ || !isActive_) return;
    auto self = weak_from_this().lock(); // a handler below may drop the last other reference
    // Set before build(), so a start() from inside it does nothing and a failed build is not tried
    // again.
    hasStarted_ = true;
    std::optional<StartStrategy> strategy;
    try {
        strategy.emplace(build());
    } catch (const CoordinatorError&) {
        finish(true);
        return;
    }
    // When launch() returns false the coordinator has already finished itself, and onFinish is
    // skipped.
    if (launch(strategy->display) && strategy->onFinish) strategy->onFinish();
}

// A child display counts as launched even if the child finishes during its own start; only a scene
// that finds no place gives false.
bool Coordinator::launch(const DisplayType& display)
{
    if (const auto* child = std::get_if<DisplayType::Child>(&display.value)) {
        addChild(child->coordinator, true);
        return true;
    }
    const auto& scene = std::get<DisplayType::Scene>(display.value);
    return show(scene.scene, scene.transition);
}

bool Coordinator::show(const HostedScene& scene, const SceneTransitionStyle& transition)
{
    if (const auto* present = std::get_if<SceneTransitionStyle::Present>(&transition.value)) {
        // A refusal leaves placement_ empty, so the finish has no scene to take away.
        if (!present->slot->present(scene, shared_from_this())) {
            finish(false);
            return false;
        }
        placement_ = Placement{nullptr, present->slot, scene.id()};
        return true;
    }
    const auto& place = std::get<SceneTransitionStyle::Place>(transition.value).place;
    // A child must not push aside the scene of one of its own ancestors.
    if (hasAncestorOccupying(*place)) {
        finish(false);
        return false;
    }
    // The former occupant finishes only once the new scene is in and recorded. It vacates with its
    // own scene's id, not the new one.
    auto previous = place->put(scene, shared_from_this());
    placement_ = Placement{place, nullptr, scene.id()};
    if (previous) previous->finish(true);
    return true;
}

// Compares by coordinator, from the parent upwards. Without this check, show() would finish the
// ancestor as the former occupant, and this coordinator along with its subtree.
bool Coordinator::hasAncestorOccupying(const ScenePlace& place) const
{
    for (auto ancestor = parent_.lock(); ancestor; ancestor = ancestor->parent_.lock()) {
        if (place.occupant() == ancestor) return true;
    }
    return false;
}

void Coordinator::invalidate()
{
    if (!isActive_) return;
    auto self = weak_from_this().lock();
    // Cleared before willFinish(), so a nested call returns at once and willFinish() runs once.
    isActive_ = false;
    willFinish();
    const auto children = children_;
    for (const auto& child : children) child->invalidate();
}

void Coordinator::addChild(const std::shared_ptr<Coordinator>& child, bool starting)
{
    if (!isActive_) {
        if (!child->isFinished_ && !child->isFinishing_) child->finishSteps(false);
        return;
    }
    // Listed and linked before it starts: the child looks up its ancestors while showing its
    // scene, and may finish at once, which removes it from this list again.
    children_.push_back(child);
    child->parent_ = weak_from_this();
    if (starting) child->start();
}

void Coordinator::finish(bool animated, std::function<void()> completion)
{
    if (isFinished_) {
        if (completion) completion();
        return;
    }
    // Queued before the check below, so a call made during a running finish still gets its
    // completion from remove().
    if (completion) finishCompletions_.push_back(std::move(completion));
    if (isFinishing_) return;
    finishSteps(animated);
}

void Coordinator::finishSteps(bool /*animated*/)
{
    auto self = weak_from_this().lock();
    // Set before invalidate(), so a finish() from inside willFinish() queues its completion
    // instead of starting a second round.
    isFinishing_ = true;
    invalidate();
    // Qt's sheets and popovers close without an animation of their own, so an animated and a plain finish
    // take the same path here.
    vacateSceneOfSubtree();
    remove();
}

void Coordinator::vacateSceneOfSubtree()
{
    vacateScene();
    const auto children = children_;
    for (const auto& child : children) child->vacateSceneOfSubtree();
}

void Coordinator::vacateScene()
{
    if (!placement_) return;
    // The copy keeps the place or slot alive through the call, and the cleared member turns a
    // nested call into a no-op.
    const Placement placement = *placement_;
    placement_.reset();
    if (placement.place) placement.place->vacate(placement.id);
    if (placement.slot) placement.slot->vacate(placement.id);
}

void Coordinator::remove()
{
    if (isFinished_) return;
    auto self = weak_from_this().lock();
    invalidate();
    isFinished_ = true;
    vacateScene();
    // Each child takes itself out of children_ as it goes, so the loop needs its own list.
    const auto children = children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->remove();
    // The parent may hold the last other reference; `self` keeps this object alive for the
    // handlers below.
    if (auto parent = parent_.lock()) parent->removeChild(this);
    parent_.reset();
    if (auto handler = std::exchange(onFinished_, nullptr)) handler();
    // Moved out first. A completion that calls finish() again finds isFinished_ set and has its
    // own completion run at once, so this list does not grow during the loop.
    auto completions = std::exchange(finishCompletions_, {});
    for (auto& completion : completions) completion();
}

void Coordinator::removeChild(const Coordinator* child)
{
    std::erase_if(children_, [child](const std::shared_ptr<Coordinator>& listed) { return listed.get() == child; });
}

namespace {

// Suspends the awaiting task until the finish's completion runs; does not suspend when it ran at once.
struct FinishAwaiter {
    Coordinator* coordinator;
    bool animated;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        auto* current = AsyncKit::detail::currentTask();
        // Outside a task there is nothing to schedule on later, so the coroutine carries on
        // without waiting.
        if (!current) {
            coordinator->finish(animated);
            return false;
        }
        auto state = current->shared_from_this();
        // Shared, because a late completion runs after this function has returned. Run at once, it
        // goes from 0 to 2 and nothing is suspended; run later, it finds 1 and schedules the
        // handle.
        auto phase = std::make_shared<int>(0); // 0 calling, 1 suspended, 2 completed while calling
        coordinator->finish(animated, [state, handle, phase] {
            if (*phase == 1) state->schedule(handle);
            *phase = 2;
        });
        if (*phase == 2) return false;
        *phase = 1;
        return true;
    }
    void await_resume() const noexcept {}
};

} // namespace

AsyncKit::Task<void> Coordinator::finishAndWait(bool animated)
{
    // Lives in the coroutine's frame and keeps the coordinator alive while suspended; the awaiter
    // holds only a bare pointer.
    auto self = weak_from_this().lock();
    FinishAwaiter awaiter{this, animated};
    co_await awaiter;
}

} // namespace CoordinatorsKit
