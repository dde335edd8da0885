/*
 * Swaps or clears the one scene of a place, and sends sceneChanged() only after the new state is
 * stored.
 */
#include "CoordinatorsKit/ScenePlace.h"

namespace CoordinatorsKit {

ScenePlace::ScenePlace(std::string name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

std::shared_ptr<Coordinator> ScenePlace::put(HostedScene scene, const std::shared_ptr<Coordinator>& by)
{
    // Read before `occupant_` is overwritten below, or the displaced coordinator could no longer
    // be answered.
    std::shared_ptr<Coordinator> previous = scene_ ? occupant_.lock() : nullptr;
    scene_ = std::move(scene);
    occupant_ = by;
    emit sceneChanged();
    if (previous == by) return nullptr;
    return previous;
}

void ScenePlace::vacate(const SceneID& id)
{
    if (!scene_ || scene_->id() != id) return;
    scene_.reset();
    occupant_.reset();
    emit sceneChanged();
}

} // namespace CoordinatorsKit
