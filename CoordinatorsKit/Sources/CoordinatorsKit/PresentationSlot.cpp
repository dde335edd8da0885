/*
 * Keeps one scene together with a weak link to the coordinator that presented it, and sends
 * sceneChanged() once the new state is stored. A window's closing arrives through a binding's
 * setter and is passed on to that coordinator.
 */
#include "CoordinatorsKit/PresentationSlot.h"

#include "CoordinatorsKit/Coordinator.h"

#include <QPointer>

namespace CoordinatorsKit {

PresentationSlot::PresentationSlot(std::string name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

bool PresentationSlot::present(HostedScene scene, const std::shared_ptr<Coordinator>& by)
{
    if (scene_) return false;
    scene_ = std::move(scene);
    occupant_ = by;
    emit sceneChanged();
    return true;
}

void PresentationSlot::vacate(const SceneID& id)
{
    if (!scene_ || scene_->id() != id) return;
    scene_.reset();
    occupant_.reset();
    emit sceneChanged();
}

void PresentationSlot::closedByUser(const SceneID& id)
{
    if (!scene_ || scene_->id() != id) return;
    if (auto occupant = occupant_.lock()) {
        // The slot is not emptied here, since finishing the coordinator does that.
        occupant->finish(true);
        return;
    }
    // The weak link has already expired at this point, so only the scene is cleared.
    scene_.reset();
    emit sceneChanged();
}

PresentationSlot::Binding PresentationSlot::presented(std::optional<SceneID> showing)
{
    // A binding may outlive the slot; its getter then answers none and its setter does nothing.
    QPointer<PresentationSlot> self(this);
    Binding binding;
    binding.get = [self, showing]() -> std::optional<HostedScene> {
        if (!self || !showing || !self->scene_ || self->scene_->id() != *showing) return std::nullopt;
        return self->scene_;
    };
    binding.set = [self, showing](std::optional<HostedScene> value) {
        if (self && !value && showing) self->closedByUser(*showing);
    };
    return binding;
}

} // namespace CoordinatorsKit
